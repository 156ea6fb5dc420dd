#pragma once

#include <QGroupBox>
#include <QString>

#include <cstdint>

class QLabel;
class QProgressBar;

// The detector health display of a stand-alone IR sensor: a bar 0..10 between "Worst" and
// "Best", the value out of 10 and a label for the special states. The health dialog and the
// sensor window show it with their own differences.
namespace ir {

struct HealthOptions {
    // The window hides the value label for every health above 10; the dialog keeps its state.
    bool hideValueAbove10 = false;
    // The dialog shows "0/10" in red at the worst health.
    bool redAtWorst = false;
};

// What the display shows for a health byte h (0 best .. 10 worst; 11 and 255 special states,
// 12..254 without meaning), as plain data the panel applies.
struct HealthView {
    bool barShown = true; // the bar with "Worst" and "Best"
    int bar = 0;
    bool valueShown = false;
    QString valueText;
    bool valueRed = false;
    bool specialShown = false;
    QString specialText;
};
HealthView NextHealthView(std::uint8_t health, const HealthView& shown, const HealthOptions& options);

// The control names the panel's parts get.
struct HealthNames {
    const char* frame;
    const char* bar;
    const char* worst;
    const char* best;
    const char* special;
    const char* value;
};

class HealthPanel : public QGroupBox {
    Q_OBJECT
public:
    HealthPanel(const HealthNames& names, const HealthOptions& options, QWidget* parent);

    void showHealth(std::uint8_t health);
    const HealthView& view() const { return view_; }

private:
    void apply();

    HealthOptions options_;
    HealthView view_;
    QProgressBar* bar_ = nullptr;
    QLabel* worst_ = nullptr;
    QLabel* best_ = nullptr;
    QLabel* special_ = nullptr;
    QLabel* value_ = nullptr;
};

} // namespace ir
