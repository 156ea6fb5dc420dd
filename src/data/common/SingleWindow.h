#pragma once

#include <QApplication>
#include <QWidget>

// Windows of which the program keeps one: opening again brings the open one forward.
template <typename Window> Window* ShowSingleWindow(QWidget* parent) {
    for (QWidget* w : QApplication::topLevelWidgets())
        if (auto* open = qobject_cast<Window*>(w)) {
            open->showNormal();
            open->raise();
            open->activateWindow();
            return open;
        }
    auto* window = new Window(parent);
    window->setAttribute(Qt::WA_DeleteOnClose);
    window->show();
    window->activateWindow();
    return window;
}
