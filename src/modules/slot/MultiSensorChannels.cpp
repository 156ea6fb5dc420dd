/*
 * Describes the channels of a multi-sensor module through one constant table and derives from it
 * how numbers are scaled, shown and labelled. The text functions take values already read and do
 * not talk to the module themselves. Live results, auxiliary values and references each use their
 * own rule from the same table row, so a channel's display is changed in the table rather than in
 * the functions.
 */
#include "modules/slot/MultiSensorChannels.h"

#include "core/AppState.h"
#include "core/CodeTables.h"
#include "core/Encodings.h"

#include <array>

namespace multi {

using namespace channelblock;

namespace {

// The position in the table is the channel number, so the order of the rows must not change.
constexpr std::array<ChannelSpec, ChannelCount> channels{{
    {"THC0", 1, Auxiliary::WholeSignedByDigits, 0, SwitchRule::TemperatureDialog, 0},
    {"PTC0", 1, Auxiliary::Tenths, 1, SwitchRule::FixedCode, 129},
    {"PTC1", 1, Auxiliary::Tenths, 1, SwitchRule::TemperatureDialog, 0},
    {"Press", 1, Auxiliary::None, 1, SwitchRule::PressureDialog, 0},
    {"APress", 1, Auxiliary::None, 1, SwitchRule::FixedCode, 19},
    {"O2", 2, Auxiliary::None, 2, SwitchRule::FixedCode, 1},
    {"Tox0", 0, Auxiliary::None, 0, SwitchRule::GasDialog, 0},
    {"Tox1", 0, Auxiliary::None, 0, SwitchRule::GasDialog, 0},
    {"Ubat", 0, Auxiliary::None, 0, SwitchRule::FixedCode, 128},
    {"Tint", 2, Auxiliary::Whole, 0, SwitchRule::TemperatureDialog, 0},
}};

} // namespace

// The channel is not checked against the table; callers must pass 0 to ChannelCount - 1.
const ChannelSpec& ChannelOf(int channel) {
    return channels[std::size_t(channel)];
}

// Channel 4 is calibrated at two points and has two boxes, each with its own cells and command.
// Elsewhere the box number equals the channel number.
ReferenceBox ReferenceBoxOf(int box) {
    if (box == 4)
        return {4, ReferencePoint1, SignalAtPoint1, CalibrationCommand::FirstPoint};
    if (box == SecondPointBox)
        return {4, ReferencePoint2, SignalAtPoint2, CalibrationCommand::SecondPoint};
    return {box, Reference, SignalAtReference, CalibrationCommand::OnePoint};
}

// The second-point box stands directly after box 4, so both points of channel 4 stay together
// whatever the box's own number is.
const QList<int>& ReferenceBoxes() {
    static const QList<int> boxes{0, 1, 2, 3, 4, SecondPointBox, 5, 6, 7, 8, 9};
    return boxes;
}

// Converts a reference in display units to the whole number stored: with one decimal, 2.5 times 10
// is 25.
double ReferenceFactor(int channel) {
    switch (ChannelOf(channel).referenceDecimals) {
    case 1:
        return 10.0;
    case 2:
        return 100.0;
    default:
        return 1.0;
    }
}

QString ResultText(int channel, const LiveResult& result) {
    if (!result.value)
        return QStringLiteral("---");
    return modMain::FormatByDecimalPoint(*result.value, ChannelOf(channel).resultDecimals);
}

QString AuxiliaryText(int channel, const LiveResult& result, int signalDigits) {
    switch (ChannelOf(channel).auxiliary) {
    case Auxiliary::WholeSignedByDigits:
        // The auxiliary value takes its sign from the signal: 45 with digits of -3 is shown as
        // -45.
        return QString::number(signalDigits < 0 ? -result.auxiliary : result.auxiliary);
    case Auxiliary::Tenths:
        return modMain::FormatByDecimalPoint(result.auxiliary, 1);
    case Auxiliary::Whole:
        return QString::number(result.auxiliary);
    case Auxiliary::None:
        break;
    }
    return {};
}

QString ReferenceText(int channel, int value) {
    return formatGrouped(value, ChannelOf(channel).referenceDecimals);
}

QString ChannelLabel(int channel, std::optional<std::uint8_t> type) {
    if (channel == 6 || channel == 7)
        return modMain::DictText(QStringLiteral("TxtMult_020")) + QString::number(channel - FirstToxChannel);
    if (ChannelOf(channel).switchRule == SwitchRule::TemperatureDialog) {
        const QString name = type ? modMain::GetTemperatureChannelName(*type) : QStringLiteral("---");
        // An unread type and a type whose name is "---" both end in the general label.
        return name == u"---" ? QStringLiteral("Tgas") : name;
    }
    return QString::fromLatin1(ChannelOf(channel).label);
}

} // namespace multi
