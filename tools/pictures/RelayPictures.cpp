// The relay outputs' state pictures. Every kind of device gets the same symbols: the pictures
// show the output's state, not the device's terminals, which they do not know.
#include "DrawnPicture.h"
#include "Symbols.h"

#include <QPainterPath>

namespace {

using namespace symbols;

constexpr QSize RelaySize{160, 120};

// A relay: the coil on the left, linked to the blade of its contact on the right.
void Relay(QPainter& p, bool on, const QColor& ink) {
    p.setPen(QPen(ink, 2));
    p.setBrush(Qt::NoBrush);
    const QRectF coil(18, 46, 30, 40);
    p.drawRect(coil);
    p.drawLine(coil.bottomLeft(), coil.topRight());
    const QPointF pivot(86, 98), contact(136, 56);
    const QPointF bladeEnd = on ? QPointF(132, 58) : QPointF(124, 34);
    p.setPen(QPen(ink, 1.5, Qt::DashLine));
    p.drawLine(QPointF(coil.right(), coil.center().y()), (pivot + bladeEnd) / 2);
    p.setPen(QPen(ink, 3));
    p.drawLine(pivot, bladeEnd);
    Terminal(p, pivot, ink);
    Terminal(p, contact, ink);
}

// An open-drain output: a switching transistor whose channel conducts while the output is on.
void OpenDrain(QPainter& p, bool on, const QColor& ink) {
    p.setPen(QPen(ink, 2));
    p.drawLine(QPointF(30, 70), QPointF(66, 70)); // gate lead
    p.drawLine(QPointF(66, 50), QPointF(66, 90)); // gate plate
    const double x = 74;
    if (on) {
        p.setPen(QPen(LampOn.darker(130), 4));
        p.drawLine(QPointF(x, 46), QPointF(x, 94));
    } else {
        p.setPen(QPen(ink, 3));
        for (double y : {46.0, 64.0, 82.0})
            p.drawLine(QPointF(x, y), QPointF(x, y + 12));
    }
    p.setPen(QPen(ink, 2));
    p.drawLine(QPointF(x, 52), QPointF(110, 52));
    p.drawLine(QPointF(110, 52), QPointF(110, 28)); // drain, the output
    p.drawLine(QPointF(x, 88), QPointF(110, 88));
    p.drawLine(QPointF(110, 88), QPointF(110, 100)); // source, to ground
    for (int i = 0; i < 3; ++i)
        p.drawLine(QPointF(100 + 3 * i, 100 + 4 * i), QPointF(120 - 3 * i, 100 + 4 * i));
    Terminal(p, QPointF(110, 24), ink);
}

DrawnPicture StatePicture(int output, const QString& kind, bool on) {
    const QString file = QStringLiteral("R%1_%2_%3.jpg")
                             .arg(output)
                             .arg(kind, on ? QStringLiteral("on") : QStringLiteral("off"));
    return {file, RelaySize, [output, on](QPainter& p) {
                static const char* const names[] = {"#1", "#2", "PV3"};
                Caption(p, QRectF(4, 4, 60, 24), QString::fromLatin1(names[output]), 16);
                Lamp(p, QPointF(140, 18), 10, on);
                if (output < 2)
                    Relay(p, on, Ink);
                else
                    OpenDrain(p, on, Ink);
            }};
}

} // namespace

QList<DrawnPicture> RelayPictures() {
    // The kinds the relays window chooses by pin layout and module type.
    static const char* const kinds[] = {"orvix", "miniorvix", "velird", "velirE", "orvixIII"};
    QList<DrawnPicture> pictures;
    for (const char* kind : kinds)
        for (int output = 0; output < 3; ++output)
            for (bool on : {false, true})
                pictures << StatePicture(output, QString::fromLatin1(kind), on);
    // A device without known relays: a faint relay, struck through.
    pictures << DrawnPicture{QStringLiteral("NoRelays.jpg"), RelaySize, [](QPainter& p) {
                                 Relay(p, false, Faint);
                                 p.setPen(QPen(Faint.darker(120), 3));
                                 p.drawLine(QPointF(12, 110), QPointF(148, 10));
                             }};
    return pictures;
}
