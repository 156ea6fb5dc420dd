#pragma once

#include "blocks/ChannelBlockCodec.h"
#include "modules/base/ModuleCells.h"

#include <QList>
#include <QString>

#include <cstdint>
#include <optional>

// What the multi-sensor module keeps in which channel: the table its window and device class
// share. Channels: 0 THC0, 1 PTC0, 2 PTC1, 3 Press, 4 APress (two points), 5 O2, 6 Tox0, 7 Tox1,
// 8 Ubat, 9 Tint.
namespace multi {

constexpr int ChannelCount = 10;
// Reference boxes (RefSig, Text7, cmdKal): one per channel, channel 4's second point at 14.
constexpr int SecondPointBox = 14;
constexpr int So2Cell = 18;       // b0-b1 channel 6, b2-b3 channel 7: ppm per 1000 ppm
constexpr int NoCell = 19;        // the same for NO
constexpr int ZeroShiftCell = 60; // b0 channel 6, b1 channel 7
constexpr int FirstToxChannel = 6;
// The factory copy keeps cell c of 256..415 at c + 256 (512..671).
constexpr modulecells::CopyArea FactoryArea{256, 160, 256};

// The auxiliary value after a channel's result: none, whole (negative when the signal's digits
// are), tenths, or whole.
enum class Auxiliary { None, WholeSignedByDigits, Tenths, Whole };
// What ticking a channel's switch writes.
enum class SwitchRule {
    TemperatureDialog, // the code the temperature sensor dialog leaves
    PressureDialog,    // the code the pressure sensor dialog leaves
    GasDialog,         // the gas the gas-type dialog leaves
    FixedCode,         // the channel's fixed code
};

struct ChannelSpec {
    const char* label;  // design caption
    int resultDecimals; // the result is kept in units of 10^-resultDecimals
    Auxiliary auxiliary;
    int referenceDecimals; // references in 10^-referenceDecimals: calibration sends typed x 10^that
    SwitchRule switchRule;
    std::uint8_t fixedCode; // FixedCode only
};
const ChannelSpec& ChannelOf(int channel);

// A reference box: its channel, the fields of its reference and of the signal at it, and the
// calibration command of its button (6, or 7 and 8 for channel 4's two points).
using channelblock::CalibrationCommand;
struct ReferenceBox {
    int channel = 0;
    channelblock::Field reference = channelblock::Reference;
    channelblock::Field signal = channelblock::SignalAtReference;
    CalibrationCommand command = CalibrationCommand::OnePoint;
};
ReferenceBox ReferenceBoxOf(int box);
// The boxes in the order the window reads and writes them: 0..4, 14, 5..9.
const QList<int>& ReferenceBoxes();
// Typed reference x this is what calibration and manual calibration send.
double ReferenceFactor(int channel);

// Texts of the live values and references, by the channel's table row.
QString ResultText(int channel, const channelblock::LiveResult& result);
QString AuxiliaryText(int channel, const channelblock::LiveResult& result, int signalDigits);
QString ReferenceText(int channel, int value);

// Channels 0, 2 and 9 show the name of their temperature sensor type, "Tgas" for none; channels 6
// and 7 the text of "TxtMult_020" and 0 or 1; the others their design label.
QString ChannelLabel(int channel, std::optional<std::uint8_t> type);

} // namespace multi
