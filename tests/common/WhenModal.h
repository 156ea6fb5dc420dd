#pragma once

#include <QApplication>
#include <QTimer>
#include <QWidget>

#include <functional>

// Acts on the next modal window of type Window once it is up: a window that reads the analyser
// before it shows itself runs the event loop meanwhile, so the check repeats until the window is
// the active modal one. Call before the action that opens the window.
template <typename Window> void WhenModal(const std::function<void(Window&)>& act) {
    auto* poll = new QTimer;
    poll->setInterval(5);
    QObject::connect(poll, &QTimer::timeout, [poll, act] {
        auto* window = qobject_cast<Window*>(QApplication::activeModalWidget());
        if (!window || !window->isVisible())
            return;
        poll->stop();
        poll->deleteLater();
        act(*window);
    });
    poll->start();
}
