/*
 * Paints the small shapes that the pictures are built from, using the caller's painter. Each
 * function saves and restores the painter, so its pen, brush and font don't leak into the caller's
 * next strokes. Meter puts its unit on through Caption.
 */
#include "Symbols.h"

#include <QFont>

namespace symbols {

void Terminal(QPainter& p, QPointF at, const QColor& ink) {
    p.save();
    p.setPen(QPen(ink, 2));
    // The white fill covers line ends underneath, so draw terminals after the lines they join.
    p.setBrush(Qt::white);
    p.drawEllipse(at, 4, 4);
    p.restore();
}

void Lamp(QPainter& p, QPointF centre, double radius, bool lit) {
    p.save();
    QRadialGradient glow(centre - QPointF(radius / 3, radius / 3), radius * 1.4);
    const QColor base = lit ? LampOn : LampOff;
    glow.setColorAt(0, base.lighter(lit ? 160 : 130));
    glow.setColorAt(1, base);
    p.setPen(QPen(Ink, 1.5));
    p.setBrush(glow);
    p.drawEllipse(centre, radius, radius);
    p.restore();
}

void Caption(QPainter& p, const QRectF& box, const QString& text, int pixelSize, const QColor& ink) {
    p.save();
    QFont font(QStringLiteral("DejaVu Sans"));
    font.setPixelSize(pixelSize);
    font.setBold(true);
    p.setFont(font);
    p.setPen(ink);
    p.drawText(box, Qt::AlignCenter, text);
    p.restore();
}

void Meter(QPainter& p, QPointF centre, double radius, const QString& unit, const QColor& ink) {
    p.save();
    p.setPen(QPen(ink, 2));
    p.setBrush(Qt::white);
    p.drawEllipse(centre, radius, radius);
    p.restore();
    // Longer units get smaller type: at radius 18, "mA" is 14 pixels high and "V" 19.
    Caption(p, QRectF(centre.x() - radius, centre.y() - radius, 2 * radius, 2 * radius), unit,
            int(radius * (unit.size() > 1 ? 0.8 : 1.1)), ink);
}

} // namespace symbols
