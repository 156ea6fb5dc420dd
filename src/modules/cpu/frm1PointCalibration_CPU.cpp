/*
 * Fits the shared one-point calibration form to channels 2 and 3 of the CPU. The base class runs
 * the form, and the overrides here supply the reference text, the calibration factor and the
 * zeroing. Text and factor both rest on the channel's decimal code, so without it one shows dashes
 * and the other is nullopt.
 */
#include "modules/cpu/frm1PointCalibration_CPU.h"

#include "core/Encodings.h"
#include "modules/base/ChannelBlockDevice.h"
#include "modules/base/WindowParts.h"

#include <QLabel>

frm1PointCalibration_CPU::frm1PointCalibration_CPU(QWidget* parent)
    : OnePointCalibrationForm(QStringLiteral("frm1PointCalibration_CPU"),
                              QStringLiteral("Kalibracja jednopunktowa CPU"), {2, 3}, parent) {
    nameLabel(2)->setText(QStringLiteral("Tox0"));
    nameLabel(3)->setText(QStringLiteral("Tox1"));
    // Called here because virtual calls made during the base constructor would not reach this
    // class's overrides.
    start();
}

QString frm1PointCalibration_CPU::referenceText(std::optional<int> reference,
                                                std::optional<int> decimals) const {
    // A reference whose scale was not read is not shown in a wrong one.
    if (!reference || !decimals)
        return QStringLiteral("---");
    return modMain::FormatByDecimalPoint(*reference, *decimals);
}

std::optional<double> frm1PointCalibration_CPU::calibrationFactor(std::optional<int> decimals) const {
    if (!decimals)
        return std::nullopt;
    return modMain::GetDecimalDivisor(*decimals);
}

QString frm1PointCalibration_CPU::zeroAll() {
    bool answered = true;
    for (int ch : channels()) {
        setProgress(ch - 1);
        // The zeroing stands to the left of &&, so channel 3 is zeroed even when channel 2 did not
        // answer, and a single failure still reaches the result.
        answered = channelblock::device::zero(ch) && answered;
    }
    setProgress(int(channels().size()));
    return answered ? QString() : modulewindow::Text("TxtMsg_006");
}
