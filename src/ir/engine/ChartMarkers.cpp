/*
 * Draws a small marker in the given colour on a transparent square and returns it as an image,
 * with one branch for each shape.
 */
#include "ir/engine/ChartMarkers.h"

#include <QPainter>
#include <QPolygonF>

namespace ir {

QImage MarkerImage(MarkerShape shape, const QColor& colour) {
    QImage image(MarkerPixels, MarkerPixels, QImage::Format_ARGB32_Premultiplied);
    // A new QImage has undefined contents, so it is cleared before anything is drawn.
    image.fill(Qt::transparent);
    QPainter painter(&image);
    painter.setRenderHint(QPainter::Antialiasing);
    painter.setPen(QPen(colour, 2));
    // With 11 pixels end is 10 and mid is 5, the centre. The cross and the triangle keep to 1 to
    // 9, which leaves room for the pen of width 2.
    const double end = MarkerPixels - 1, mid = end / 2;
    switch (shape) {
    case MarkerShape::Cross:
        painter.drawLine(QPointF(1, 1), QPointF(end - 1, end - 1));
        painter.drawLine(QPointF(1, end - 1), QPointF(end - 1, 1));
        break;
    case MarkerShape::Plus:
        painter.drawLine(QPointF(mid, 0), QPointF(mid, end));
        painter.drawLine(QPointF(0, mid), QPointF(end, mid));
        break;
    case MarkerShape::DownTriangle:
        painter.setBrush(colour);
        painter.drawPolygon(QPolygonF({QPointF(1, 1), QPointF(end - 1, 1), QPointF(mid, end - 1)}));
        break;
    }
    return image;
}

} // namespace ir
