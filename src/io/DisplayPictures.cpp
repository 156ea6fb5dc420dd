/*
 * Paints both pictures in code at fixed pixel sizes on a transparent ground.
 */
#include "io/DisplayPictures.h"

#include <QPainter>

namespace displays {

QPixmap EmptyPositionPicture() {
    QPixmap picture(160, 56);
    // A new pixmap has undefined content, so it is cleared before painting.
    picture.fill(Qt::transparent);
    QPainter p(&picture);
    p.setPen(QPen(Qt::gray, 2, Qt::DashLine));
    // The inset keeps the two-pixel pen inside the picture.
    p.drawRoundedRect(picture.rect().adjusted(2, 2, -2, -2), 6, 6);
    return picture;
}

QPixmap CardSlotPicture(bool cardInserted) {
    QPixmap picture(60, 72);
    picture.fill(Qt::transparent);
    QPainter p(&picture);
    p.setRenderHint(QPainter::Antialiasing);
    p.setPen(QPen(Qt::darkGray, 2));
    p.drawRect(4, 30, 52, 38); // the slot
    // Drawn after the slot, so the card covers part of its upper edge.
    if (cardInserted) {
        const QPolygon card({QPoint(14, 4), QPoint(40, 4), QPoint(46, 10), QPoint(46, 50), QPoint(14, 50)});
        p.setBrush(QColor(40, 90, 160));
        p.drawPolygon(card);
    }
    return picture;
}

} // namespace displays
