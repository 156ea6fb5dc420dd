#include "io/HysteresisPicture.h"

#include "io/RelayEditor.h"

#include <QPainter>
#include <QPainterPath>

HysteresisPicture::HysteresisPicture(QWidget* parent) : QWidget(parent) {
    setMinimumSize(100, 100);
}

void HysteresisPicture::setSliders(int onValue, int offValue) {
    if (onValue == on_ && offValue == off_)
        return;
    on_ = onValue;
    off_ = offValue;
    update();
}

void HysteresisPicture::paintEvent(QPaintEvent*) {
    QPainter p(this);
    p.setRenderHint(QPainter::Antialiasing);
    const int h = std::min(width(), height()) - 8;
    const double x0 = 4, y0 = 4;
    const double q = double(h) / relays::SliderMaximum;
    p.setPen(QPen(palette().color(QPalette::Mid), 1));
    p.drawRect(QRectF(x0, y0, h, h));

    // A slider of value v draws its line at y0 + v q, from the slider side to the threshold's
    // vertical line at x0 + (1000 - v) q; the arrow (4 px, the design's 60 twips) shows where
    // the output switches.
    const auto thresholdLine = [&](int v, const QColor& colour, bool up) {
        const double y = y0 + v * q;
        const double x = x0 + h - v * q;
        p.setPen(QPen(colour, 2));
        p.drawLine(QPointF(x0, y), QPointF(x, y));
        p.drawLine(QPointF(x, y0), QPointF(x, y0 + h));
        const double tip = y0 + h / 2.0;
        const double dir = up ? -4 : 4;
        p.drawLine(QPointF(x, tip), QPointF(x - 4, tip - dir));
        p.drawLine(QPointF(x, tip), QPointF(x + 4, tip - dir));
    };
    thresholdLine(off_, QColor(0, 0, 200), false);
    thresholdLine(on_, QColor(200, 0, 0), true);
    // The loop's top and bottom joining the two vertical lines.
    p.setPen(QPen(palette().color(QPalette::WindowText), 1, Qt::DashLine));
    const double xOn = x0 + h - on_ * q, xOff = x0 + h - off_ * q;
    p.drawLine(QPointF(xOff, y0 + h), QPointF(xOn, y0 + h));
    p.drawLine(QPointF(xOff, y0), QPointF(xOn, y0));
}
