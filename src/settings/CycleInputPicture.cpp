#include "settings/CycleInputPicture.h"

#include <QPainter>
#include <QPainterPath>

#include <algorithm>

namespace modSettings {

QPixmap CycleInputPicture(const QString& inputName, int size) {
    QPixmap picture(size, size);
    picture.fill(Qt::transparent);
    QPainter p(&picture);
    p.setRenderHint(QPainter::Antialiasing);
    const qreal s = size;

    // The analyser: a box on the right holding the input's name.
    const QRectF analyser(s * 0.45, s * 0.15, s * 0.5, s * 0.7);
    p.setPen(QPen(Qt::black, 1.5));
    p.setBrush(QColor(235, 235, 235));
    p.drawRoundedRect(analyser, s * 0.06, s * 0.06);
    QFont font = p.font();
    font.setPixelSize(std::max(8, int(s * 0.2)));
    font.setBold(true);
    p.setFont(font);
    p.drawText(analyser, Qt::AlignCenter, inputName);

    // The signal: a rising edge on the left, and an arrow into the box.
    p.setPen(QPen(QColor(0, 0, 205), 2));
    QPainterPath edge;
    edge.moveTo(s * 0.04, s * 0.62);
    edge.lineTo(s * 0.16, s * 0.62);
    edge.lineTo(s * 0.16, s * 0.38);
    edge.lineTo(s * 0.28, s * 0.38);
    p.setBrush(Qt::NoBrush);
    p.drawPath(edge);
    p.drawLine(QPointF(s * 0.28, s * 0.5), QPointF(s * 0.43, s * 0.5));
    QPainterPath head;
    head.moveTo(s * 0.45, s * 0.5);
    head.lineTo(s * 0.38, s * 0.45);
    head.lineTo(s * 0.38, s * 0.55);
    head.closeSubpath();
    p.setBrush(QColor(0, 0, 205));
    p.drawPath(head);
    return picture;
}

} // namespace modSettings
