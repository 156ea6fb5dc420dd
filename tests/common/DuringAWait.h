#pragma once

#include "core/Waits.h"

#include <QTimer>

#include <chrono>
#include <functional>

// Handles `event` as the event loop does during a wait of the code running now (a click that
// comes while a window sequence waits for an answer), and returns once it has run.
inline void AsEventDuringAWait(const std::function<void()>& event) {
    bool ran = false;
    QTimer::singleShot(0, [&] {
        event();
        ran = true;
    });
    modMain::WaitUntil([&] { return ran; }, std::chrono::seconds(30));
}
