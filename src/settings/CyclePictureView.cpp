/*
 * Paints a PictureModel and lays a time cursor, made of child frames, over it. The bars come from
 * model_ in paintEvent, while the cursor is placed from cursorSeconds_, the model's scale and the
 * widget's size. A change to any of these, or to the clock text, therefore ends in placeCursor.
 * The model is built elsewhere for a given width, so resized() tells the owner when that width may
 * have changed.
 */
#include "settings/CyclePictureView.h"

#include "core/Twips.h"

#include <QFontMetrics>
#include <QFrame>
#include <QLabel>
#include <QPainter>

#include <algorithm>

namespace {

// Room for the hour axis above the bars and for the numbers and the clock box below them.
constexpr int AxisTwips = 330;
constexpr int BelowTwips = 600;
// The first hour label starts 70 twips left of the picture (15 - 85), so this margin keeps it
// inside the widget.
constexpr int SideTwips = 150;

// Truncates to whole pixels: at 15 twips a pixel, 930 gives 62 and 25 gives 1. Anything below 15
// gives 0, which is why thin parts get a minimum elsewhere.
int px(double twips) {
    return int(twips / TwipsPerPixel);
}

// A child widget does not paint its own palette background unless auto-fill is on.
void fillBlack(QFrame* frame) {
    frame->setAutoFillBackground(true);
    QPalette p = frame->palette();
    p.setColor(QPalette::Window, Qt::black);
    frame->setPalette(p);
}

} // namespace

const QColor CyclePictureView::WarmingColour(255, 127, 80);
const QColor CyclePictureView::PurgeColour(0, 255, 0);
const QColor CyclePictureView::MeasurementColour(30, 144, 255);
const QColor CyclePictureView::AuxiliaryColour(0, 0, 205);
const QColor CyclePictureView::StandbyColour(255, 255, 255);

QColor CyclePictureView::PhaseColour(int phase) {
    switch (phase) {
    case 0:
        return WarmingColour;
    case 1:
        return PurgeColour;
    case 2:
        return MeasurementColour;
    default:
        return StandbyColour;
    }
}

CyclePictureView::CyclePictureView(QWidget* parent) : QWidget(parent) {
    setObjectName(QStringLiteral("picCycle"));
    setMinimumSize(400, 100);
    setSizePolicy(QSizePolicy::Expanding, QSizePolicy::Fixed);
    picCycleTime1 = new QFrame(this);
    picCycleTime1->setObjectName(QStringLiteral("picCycleTime1"));
    picCycleTime2 = new QFrame(this);
    picCycleTime2->setObjectName(QStringLiteral("picCycleTime2"));
    lblCycleTime3 = new QLabel(QStringLiteral("12:00:00"), picCycleTime2);
    lblCycleTime3->setObjectName(QStringLiteral("lblCycleTime3"));
    lblCycleTime3->setAlignment(Qt::AlignCenter);
    lblCycleTime3->setAutoFillBackground(true);
    fillBlack(picCycleTime1);
    fillBlack(picCycleTime2);
    // Starts hidden, in the standby colour. The frames and the label must exist by now, as the
    // call uses all three.
    ShowTimeCursor(-1, 15);
}

QSize CyclePictureView::sizeHint() const {
    return {800, 140};
}

int CyclePictureView::pictureLeftTwips() const {
    return SideTwips;
}

int CyclePictureView::pictureWidthTwips() const {
    // A widget 800 pixels wide gives 800 * 15 - 300 = 11700 twips. One narrower than its margins
    // gives 0, not a negative width.
    return std::max(0, width() * TwipsPerPixel - 2 * SideTwips);
}

int CyclePictureView::pictureHeightTwips() const {
    return std::max(0, height() * TwipsPerPixel - AxisTwips - BelowTwips);
}

void CyclePictureView::setModel(const modSettings::PictureModel& model) {
    model_ = model;
    // The cursor's x depends on the model's scale, so a new model moves it even when the time
    // stays the same.
    placeCursor();
    update();
}

void CyclePictureView::ShowTimeCursor(qint64 seconds, int phase) {
    cursorSeconds_ = seconds;
    const bool shown = seconds >= 0;
    picCycleTime1->setVisible(shown);
    picCycleTime2->setVisible(shown);
    lblCycleTime3->setVisible(shown);
    QPalette p = lblCycleTime3->palette();
    p.setColor(QPalette::Window, PhaseColour(phase));
    lblCycleTime3->setPalette(p);
    placeCursor();
}

void CyclePictureView::setClockText(const QString& text) {
    lblCycleTime3->setText(text);
    placeCursor();
}

void CyclePictureView::placeCursor() {
    // A hidden cursor keeps its old geometry; ShowTimeCursor places it again when a time is set.
    if (cursorSeconds_ < 0)
        return;
    const int h = pictureHeightTwips();
    const double x = double(cursorSeconds_) * model_.scale.twipsPerSecond + pictureLeftTwips();
    picCycleTime1->setGeometry(px(x), px(AxisTwips - 60), std::max(2, px(25)), px(h + 300 - 240));
    // The clock text ("18:37:25 (O)") is wider than the design's 930 x 220 twips in a readable
    // font: the box grows to the text, keeps its 25-twip black rim and its place on the cursor.
    const QFontMetrics metrics(lblCycleTime3->font());
    const int textWidth = std::max(px(930), metrics.horizontalAdvance(lblCycleTime3->text()) + 6);
    const int textHeight = std::max(px(220), metrics.height());
    const int rim = std::max(1, px(25));
    // The cursor line meets the box about two fifths along its width. The inner max keeps the
    // upper bound of the clamp from falling below 0 when the box is wider than the widget, as
    // std::clamp needs ordered bounds.
    const int boxWidth = textWidth + 2 * rim;
    // Near either end of the day the box stays within the picture.
    const int boxLeft = std::clamp(px(x) - boxWidth * 400 / 990, 0, std::max(0, width() - boxWidth));
    picCycleTime2->setGeometry(boxLeft, px(AxisTwips + h + 240 - 60), boxWidth, textHeight + 2 * rim);
    lblCycleTime3->setGeometry(rim, rim, textWidth, textHeight);
    picCycleTime1->raise();
    picCycleTime2->raise();
}

void CyclePictureView::resizeEvent(QResizeEvent* event) {
    QWidget::resizeEvent(event);
    // Until the owner sets a new model, the cursor and the bars still use the scale of the old
    // width.
    placeCursor();
    emit resized();
}

void CyclePictureView::paintEvent(QPaintEvent*) {
    QPainter p(this);
    const int left = pictureLeftTwips(), top = AxisTwips;
    const int w = pictureWidthTwips(), h = pictureHeightTwips();
    p.fillRect(QRect(px(left), px(top), px(w), px(h)), StandbyColour);
    p.setPen(Qt::black);
    p.drawRect(QRect(px(left), px(top), px(w), px(h)));

    const int hourWidth = model_.scale.hourWidth;
    QFont small = font();
    small.setPointSizeF(7);
    p.setFont(small);
    for (const modSettings::HourMark& mark : model_.hours) {
        // Ticks are one pixel wide by a fixed number, since a width of 10 twips would truncate to
        // 0.
        p.fillRect(QRect(px(left + mark.tickX), px(top - 100), 1, px(100)), Qt::black);
        p.fillRect(QRect(px(left + mark.tickX + hourWidth / 2), px(top - 50), 1, px(50)), Qt::black);
        p.drawText(QRect(px(left + mark.labelX), px(top - 300), px(180), px(200)), Qt::AlignCenter,
                   QString::number(mark.hour));
    }

    p.save();
    // Bars may start left of the picture or run past its right edge, and the clip cuts them there.
    // The restore below must come before the numbers, which lie under the clipped area.
    p.setClipRect(QRect(px(left), px(top), px(w), px(h)));
    // Divides without truncating, unlike px(). A width of 0 or less draws nothing, as when warming
    // has lasted longer than its set time.
    const auto bar = [&](double x, double y, double width, double height, const QColor& colour) {
        if (width > 0)
            p.fillRect(QRectF((left + x) / TwipsPerPixel, (top + y) / TwipsPerPixel, width / TwipsPerPixel,
                              height / TwipsPerPixel),
                       colour);
    };
    for (const modSettings::PictureCycle& c : model_.cycles) {
        // The order matters, as the first two widths include the purge. With a purge of 300 s and
        // a measurement of 600 s, the first bar spans 900 s and the purge, drawn last, covers its
        // first 300 s.
        bar(c.x, 0, c.measurementWidth, h, MeasurementColour);
        bar(c.x, h / 2, c.auxiliaryWidth, h / 2, AuxiliaryColour);
        bar(c.x, 0, c.purgeWidth, h, PurgeColour);
    }
    if (model_.warming)
        bar(model_.warming->x, 0, model_.warming->width, h / 2, WarmingColour);
    p.restore();

    // Numbers at a point: a picture of 501 cycles lays out no text boxes.
    p.setPen(QColor(0, 0, 255));
    // Drawing at a point takes the text's baseline, so the ascent is added to put the top of the
    // digits just below the picture.
    const double baseline = px(top + h + 10) + p.fontMetrics().ascent();
    for (const modSettings::PictureCycle& c : model_.cycles)
        p.drawText(QPointF((c.x + left + 30) / TwipsPerPixel, baseline), QString::number(c.number));
}
