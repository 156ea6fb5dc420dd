/*
 * Calibrates the gas channels of an electrochemical module at one point, supplying the common form
 * with its labels, its scale and its zeroing run. References pass through unscaled in both
 * directions, so the decimals the form offers are ignored. The zeroing run handles each channel by
 * itself and returns an empty text on success or a message naming the failed channels.
 */
#include "modules/slot/frm1PointCalibration.h"

#include "modules/base/ChannelBlockDevice.h"
#include "modules/base/WindowParts.h"
#include "modules/slot/ElchDevice.h"

#include <QLabel>
#include <QStringList>

frm1PointCalibration::frm1PointCalibration(QWidget* parent)
    : OnePointCalibrationForm(QStringLiteral("frm1PointCalibration"),
                              QStringLiteral("Kalibracja jednopunktowa sensora elektrochemicznego"),
                              {0, 1, 2, 3, 4, 5}, parent) {
    // People see channel numbers one higher than the code uses: channel 0 is labelled 1. The
    // message in zeroAll counts the same way.
    for (int ch : channels())
        nameLabel(ch)->setText(modulewindow::TextOr("TxtMult_020", QStringLiteral("Channel ")) +
                               QString::number(ch + 1));
    start();
}

QString frm1PointCalibration::referenceText(std::optional<int> reference, std::optional<int>) const {
    return modulewindow::signalText(reference);
}

std::optional<double> frm1PointCalibration::calibrationFactor(std::optional<int>) const {
    return 1.0;
}

QString frm1PointCalibration::zeroAll() {
    namespace dev = channelblock::device;
    QStringList failed;
    for (int ch : channels()) {
        setProgress(ch);
        // A channel the module leaves unanswered is named at the end; the run goes on.
        bool done = dev::zero(ch, 0x8000);
        // 0x8000 is 0 as Offset16, where 32768 is the zero point.
        if (done) {
            showZeroSignal(ch, dev::readZeroSignal(ch));
            // The copy follows only a zeroing that was answered. If the copy fails, the channel
            // counts as failed although its new zero is already in force.
            done = elch::CopyChannelToFactoryArea(ch);
        }
        if (!done)
            failed << QString::number(ch + 1);
    }
    setProgress(int(channels().size()));
    if (failed.isEmpty())
        return {};
    // If channels 1 and 4 failed, the text ends in "2, 5".
    return modulewindow::Text("frm_1pc_001") + QStringLiteral(" ") + failed.join(QStringLiteral(", "));
}
