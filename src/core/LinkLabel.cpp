/*
 * A label that works as a hyperlink: setLink stores the address, and a left click hands it to
 * OpenLink and emits the result.
 */
#include "core/LinkLabel.h"

#include "core/Links.h"

#include <QMouseEvent>

LinkLabel::LinkLabel(QWidget* parent) : QLabel(parent) {
    QFont f;
    f.setBold(true);
    f.setUnderline(true);
    setFont(f);
    QPalette p = palette();
    p.setColor(QPalette::WindowText, Qt::blue);
    setPalette(p);
    setCursor(Qt::PointingHandCursor);
}

void LinkLabel::setLink(const QString& text, const QUrl& url) {
    setText(text);
    url_ = url;
}

void LinkLabel::mouseReleaseEvent(QMouseEvent* event) {
    QLabel::mouseReleaseEvent(event);
    // Releasing the button outside the label opens nothing, so a press can be taken back by
    // dragging away.
    if (event->button() == Qt::LeftButton && rect().contains(event->position().toPoint()))
        emit opened(modMain::OpenLink(url_));
}
