#pragma once

#include "core/Waits.h"

#include <QElapsedTimer>

// Lets queued window events run during a long loop over rows, at most once an interval: the
// window stays responsive without an event-loop turn for every row.
class EventTurns {
public:
    explicit EventTurns(qint64 intervalMs = 40) : intervalMs_(intervalMs) { clock_.start(); }
    void operator()() {
        if (clock_.elapsed() < intervalMs_)
            return;
        modMain::RunQueuedEvents();
        clock_.restart();
    }

private:
    qint64 intervalMs_;
    QElapsedTimer clock_;
};
