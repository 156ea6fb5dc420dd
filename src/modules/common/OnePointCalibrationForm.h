#pragma once

#include "blocks/ChannelBlockCodec.h"
#include "modules/base/ModuleForm.h"

#include <QList>

#include <map>
#include <optional>

class QLabel;
class QLineEdit;
class QPushButton;

// What the two one-point calibration windows share (the main unit's channels 2 and 3, the six gas
// channels of an electrochemical module): per channel its gas, unit, live result, zero signal and
// reference with its calibrate button, "Make zeroing" for all channels, and a live reading every
// 2000 ms. Each pass sets Busy and clears it; the buttons stay grey while the reading runs, and
// the close box is refused then. No store command follows anything.
class OnePointCalibrationForm : public ModuleForm {
    Q_OBJECT
public:
    // Reads the channels' descriptors, zero signals and references.
    Q_INVOKABLE void Reload();
    // Enabling and the stop button's caption.
    void SetEnabling();

protected:
    OnePointCalibrationForm(const QString& name, const QString& title, const QList<int>& channels,
                            QWidget* parent);

    // The reference as the window shows it, nullopt shown as "---".
    virtual QString referenceText(std::optional<int> reference, std::optional<int> decimals) const = 0;
    // The factor command 6 carries the typed reference with; nullopt while it rests on an unread
    // decimal code.
    virtual std::optional<double> calibrationFactor(std::optional<int> decimals) const = 0;
    // "Make zeroing" of every channel, within a job; the reload follows, then the message it gives
    // back (none when empty).
    virtual QString zeroAll() = 0;

    Pass readLivePass() override;
    void updateControls() override { SetEnabling(); }
    void showEvent(QShowEvent* event) override;

    const QList<int>& channels() const { return channels_; }
    // A channel's name label, shown until a reload names its gas.
    QLabel* nameLabel(int channel) const { return rows_.at(channel).name; }
    // A channel's zero signal box.
    void showZeroSignal(int channel, std::optional<int> microvolts);
    void setProgress(int value);
    // Reads the channels and starts the live reading; the derived window's constructor ends with it.
    void start();

private:
    struct Row {
        QLabel* name = nullptr;
        QLineEdit* result = nullptr;
        QLabel* resultUnit = nullptr;
        QLineEdit* zeroSignal = nullptr;
        QLineEdit* reference = nullptr;
        QLabel* referenceUnit = nullptr;
        QPushButton* calibrate = nullptr;
        std::optional<channelblock::ChannelDescriptor> descriptor;
    };

    std::optional<int> decimalsOf(int channel) const;
    void onCalibrate(int channel);
    void onZeroAll();
    void onCancel();

    QList<int> channels_;
    std::map<int, Row> rows_;
    QPushButton* Command4 = nullptr;
    QPushButton* Command1 = nullptr;
    QPushButton* cmdCancel = nullptr;
    bool centred_ = false;
};
