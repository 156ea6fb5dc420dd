/*
 * Answers questions about the CPU's channel layout from fixed rules and keeps no state. The module
 * type code is first turned into a variant, and that variant, together with a channel or box
 * number, selects the cells, fields, formats and switch rules. A reference box describes one
 * calibration button completely, so the factor lookup takes the box and needs no variant. The
 * variants differ in where O2 and the toxic-gas channels sit, which is why channels 0 and 4 are
 * treated by variant in several functions.
 */
#include "modules/cpu/CpuGen3Channels.h"

#include "blocks/ChannelBlockCodec.h"
#include "core/Encodings.h"

namespace cpu3 {

using namespace channelblock;

Variant VariantOf(std::uint8_t moduleType) {
    if (moduleType == 144)
        return Variant::Fluvan;
    if (moduleType == 152)
        return Variant::DodeRiri;
    return Variant::Plain;
}

int O2Channel(Variant variant) {
    return variant == Variant::DodeRiri ? 0 : 4;
}

std::optional<int> O2RounderCell(Variant variant) {
    if (variant == Variant::Plain)
        return std::nullopt;
    return cellOf(O2Channel(variant), Averaging);
}

int FirstReferenceBox(int channel) {
    // Boxes 8 and 9 are taken by the second points of channels 5 and 1, so channel 8 moves to box
    // 10.
    return channel == 8 ? 10 : channel;
}

ReferenceBox ReferenceBoxOf(int box, Variant variant) {
    const bool variantCpu = variant != Variant::Plain;
    const auto onePoint = [](int channel, ReferenceFormat format, std::optional<double> factor) {
        return ReferenceBox{channel, Reference, SignalAtReference, format, CalibrationCommand::OnePoint,
                            factor};
    };
    const auto point = [](int channel, bool second) {
        return ReferenceBox{channel,
                            second ? ReferencePoint2 : ReferencePoint1,
                            second ? SignalAtPoint2 : SignalAtPoint1,
                            ReferenceFormat::Tenths,
                            second ? CalibrationCommand::SecondPoint : CalibrationCommand::FirstPoint,
                            std::nullopt};
    };
    switch (box) {
    case 0:
        return variant == Variant::DodeRiri ? onePoint(0, ReferenceFormat::DecimalCode, 100.0)
                                            : onePoint(0, ReferenceFormat::Whole, 1.0);
    case 1:
    case 9:
        return point(1, box == 9);
    case 4:
        // With DodeRiri channel 4 measures a toxic gas, so its factor is left to the decimal code;
        // otherwise it is O2 and the factor is fixed at 100.
        return onePoint(4, ReferenceFormat::DecimalCode,
                        variant == Variant::DodeRiri ? std::nullopt : std::optional(100.0));
    case 5:
    case 8:
        return point(5, box == 8);
    case 6:
        return variantCpu ? onePoint(6, ReferenceFormat::Whole, 1.0)
                          : onePoint(6, ReferenceFormat::DecimalCode, std::nullopt);
    case 7:
        return onePoint(7, ReferenceFormat::Whole, 1.0);
    case 10:
        return onePoint(8, ReferenceFormat::DecimalCode, std::nullopt);
    default: // 2, 3
        return onePoint(box, ReferenceFormat::DecimalCode, std::nullopt);
    }
}

std::optional<double> CalibrationFactor(const ReferenceBox& box, std::optional<int> decimalCode) {
    // Two-point boxes work in tenths whatever the channel's decimal code says: a reference of 25.3
    // goes out as 253.
    if (box.command != CalibrationCommand::OnePoint)
        return 10.0;
    // A fixed factor is taken before the decimal code is looked at, so box 7 has its factor even
    // when that code was not read.
    if (box.fixedFactor)
        return box.fixedFactor;
    if (!decimalCode)
        return std::nullopt;
    return modMain::GetDecimalDivisor(*decimalCode);
}

SwitchRule SwitchRuleOf(int channel, Variant variant) {
    // Tested before the switch, where channel 0 would otherwise get the temperature dialog.
    if (variant == Variant::DodeRiri && channel == 0)
        return SwitchRule::O2TypeByte;
    switch (channel) {
    case 0:
    case 1:
        return SwitchRule::TemperatureDialog;
    case 2:
    case 3:
        return SwitchRule::ToxType;
    case 4:
        return variant == Variant::DodeRiri ? SwitchRule::ToxType : SwitchRule::O2TypeByte;
    case 6:
    case 8:
        return SwitchRule::PressureDialog;
    default: // 5, 7
        return SwitchRule::FixedCode;
    }
}

std::uint8_t FixedSwitchCode(int channel) {
    // Every channel but 5 gets 131, so the result has a meaning only for channels whose rule is
    // FixedCode.
    return channel == 5 ? 19 : 131;
}

std::optional<std::uint8_t> SwitchOnCode(std::optional<std::uint8_t> kept) {
    if (!kept)
        return std::nullopt;
    return *kept == ChannelOff ? std::uint8_t(1) : *kept;
}

bool IsToxChannel(int channel, Variant variant) {
    if (variant == Variant::DodeRiri)
        return channel == 4;
    return channel == 2 || channel == 3;
}

QString ThermocoupleName(int subType) {
    switch (subType) {
    case 0:
        return QStringLiteral("NiCr-Ni (K)");
    case 1:
        return QStringLiteral("NiCr-Ni (E)");
    case 2:
        return QStringLiteral("PtRh-Pt (S)");
    case 3:
        return QStringLiteral("Fe-CuNi (J)");
    default:
        return QStringLiteral("???");
    }
}

} // namespace cpu3
