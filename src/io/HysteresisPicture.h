#pragma once

#include <QWidget>

// The hysteresis of one relay, painted: the ON and OFF thresholds as horizontal lines from the
// sliders' side to their vertical lines, each with an arrow, joined into the switching loop.
class HysteresisPicture : public QWidget {
public:
    explicit HysteresisPicture(QWidget* parent = nullptr);

    // Slider values 0..1000 (threshold = 1000 - value).
    void setSliders(int onValue, int offValue);
    int onValue() const { return on_; }
    int offValue() const { return off_; }

    QSize sizeHint() const override { return {140, 140}; }

protected:
    void paintEvent(QPaintEvent* event) override;

private:
    int on_ = 1000;
    int off_ = 1000;
};
