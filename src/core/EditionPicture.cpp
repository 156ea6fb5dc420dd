/*
 * Paints a title picture in code: a rounded box with a colour gradient, a wave line and the title
 * text above it. The enum value picks colours and size, and the text and line positions follow
 * from that size. Like any QPixmap work it needs a running GUI application.
 */
#include "core/EditionPicture.h"

#include <QLinearGradient>
#include <QPainter>
#include <QPainterPath>

namespace modMain {

QPixmap PaintEditionPicture(EditionPicture which, const QString& title) {
    struct Look {
        QColor from;
        QColor to;
        QSize size;
    };
    // Indexed by the enum's value, so the rows must stay in the order of EditionPicture.
    const Look looks[] = {
        {QColor(0x1F, 0x4E, 0x79), QColor(0x6F, 0xA8, 0xDC), QSize(300, 64)},
        {QColor(0x27, 0x6E, 0x3A), QColor(0x8B, 0xC3, 0x4A), QSize(300, 64)},
        {QColor(0x7A, 0x2E, 0x1E), QColor(0xE0, 0x8A, 0x3C), QSize(300, 64)},
        {QColor(0x3B, 0x3B, 0x6D), QColor(0x9F, 0x9F, 0xD9), QSize(96, 96)},
    };
    const Look& look = looks[int(which)];
    QPixmap picture(look.size);
    // A new pixmap has undefined content, which would show in the corners outside the rounded box.
    picture.fill(Qt::transparent);
    QPainter painter(&picture);
    painter.setRenderHint(QPainter::Antialiasing);
    QLinearGradient gradient(0, 0, look.size.width(), look.size.height());
    gradient.setColorAt(0, look.from);
    gradient.setColorAt(1, look.to);
    QPainterPath outline;
    outline.addRoundedRect(QRectF(QPointF(0, 0), look.size).adjusted(1, 1, -1, -1), 10, 10);
    painter.fillPath(outline, gradient);
    // A stylised gas-flow line under the name.
    painter.setPen(QPen(QColor(255, 255, 255, 150), 3));
    const double w = look.size.width();
    const double y = look.size.height() * 0.78;
    QPainterPath wave(QPointF(w * 0.1, y));
    wave.cubicTo(QPointF(w * 0.35, y - 10), QPointF(w * 0.65, y + 10), QPointF(w * 0.9, y));
    painter.drawPath(wave);
    QFont font = painter.font();
    font.setBold(true);
    font.setPixelSize(look.size.height() / 3);
    painter.setFont(font);
    painter.setPen(Qt::white);
    // Leaves out the bottom quarter to keep the centred title off the wave: at height 64 the text
    // area ends at 48 and the wave runs around 49.9.
    painter.drawText(QRectF(QPointF(0, 0), look.size).adjusted(4, 0, -4, -look.size.height() / 4),
                     Qt::AlignCenter | Qt::TextWordWrap, title);
    return picture;
}

} // namespace modMain
