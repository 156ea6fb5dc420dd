#pragma once

#include <QCursor>
#include <QGuiApplication>

// Shows a mouse pointer for the lifetime of the object and puts the previous one back.
// Without a GUI application (command-line tools) it does nothing.
class PointerScope {
public:
    explicit PointerScope(Qt::CursorShape shape)
        : active_(qobject_cast<QGuiApplication*>(QCoreApplication::instance()) != nullptr) {
        if (active_)
            QGuiApplication::setOverrideCursor(QCursor(shape));
    }
    ~PointerScope() {
        if (active_)
            QGuiApplication::restoreOverrideCursor();
    }
    PointerScope(const PointerScope&) = delete;
    PointerScope& operator=(const PointerScope&) = delete;

private:
    bool active_;
};
