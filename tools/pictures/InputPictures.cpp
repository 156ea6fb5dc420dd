// The analogue-input module's input pictures: picture n + 1 shows input n + 1 as a voltage
// input, picture n + 9 as a current input. A meter symbol, no terminals of the module.
#include "DrawnPicture.h"
#include "Symbols.h"

namespace {

using namespace symbols;

constexpr QSize InputSize{64, 48};
constexpr int Inputs = 8;

DrawnPicture InputPicture(int input, bool current) {
    const int number = input + 1 + (current ? Inputs : 0);
    return {QStringLiteral("AnaIn_%1.png").arg(number, 2, 10, QChar(u'0')), InputSize,
            [input, current](QPainter& p) {
                const QColor ink = current ? QColor(30, 70, 160) : QColor(150, 60, 20);
                Caption(p, QRectF(0, 0, 24, 48), QString::number(input + 1), 18, ink);
                Meter(p, QPointF(42, 24), 18, current ? QStringLiteral("mA") : QStringLiteral("V"), ink);
            }};
}

} // namespace

QList<DrawnPicture> InputPictures() {
    QList<DrawnPicture> pictures;
    for (bool current : {false, true})
        for (int input = 0; input < Inputs; ++input)
            pictures << InputPicture(input, current);
    return pictures;
}
