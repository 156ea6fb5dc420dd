#pragma once

#include <QCoreApplication>
#include <QMouseEvent>
#include <QWidget>

// A left click near the left edge of a control, as the mouse gives it: press and release, so
// that a control telling the mouse from the keyboard sees the mouse.
inline void MouseClick(QWidget* control) {
    const QPointF at(4, control->height() / 2.0);
    QMouseEvent press(QEvent::MouseButtonPress, at, control->mapToGlobal(at), Qt::LeftButton, Qt::LeftButton,
                      Qt::NoModifier);
    QMouseEvent release(QEvent::MouseButtonRelease, at, control->mapToGlobal(at), Qt::LeftButton,
                        Qt::NoButton, Qt::NoModifier);
    QCoreApplication::sendEvent(control, &press);
    QCoreApplication::sendEvent(control, &release);
}
