#pragma once

#include "blocks/ChannelBlockCodec.h"

#include <QString>

#include <cstdint>
#include <optional>

// The temperature channels (NTC or PT1000) of the IR modules: which channel a module measures its
// own temperature on, its calibration cells, one live reading, and the calibration and default
// sequences. Plain code over the command layer at DeviceAddress, for the NTC dialogs to call.
namespace ntc {

// The channel of the one-channel dialog: `ntcChannel` (the last "calib" button pressed) on types
// 28..30, where only 4 and 5 are temperature channels (0, before any press, is the IR measuring
// channel and is refused: nullopt); 2 on the mini analyser (27); 9 on every other type.
std::optional<int> ChannelFor(std::uint8_t moduleType, int ntcChannel);

// The newer module's two temperature channels.
constexpr int Ntc1Channel = 2;
constexpr int Ntc2Channel = 3;

// Sensor type codes (byte 1 of field +0, newer module).
constexpr std::uint8_t TypeNtc640 = 0;
constexpr std::uint8_t TypePt1000 = 1;
// 0 becomes 1, any other code 0.
constexpr std::uint8_t ToggledType(std::uint8_t type) {
    return type == TypeNtc640 ? TypePt1000 : TypeNtc640;
}
// "PT1000" for 1, "NTC640" for any other code, "---" when unread.
QString TypeCaption(std::optional<std::uint8_t> type);

// A channel's calibration as the module keeps it; nullopt where the read went unanswered.
struct Calibration {
    std::optional<int> reference; // ohm, field +2 (Offset16)
    std::optional<int> signal;    // uV at the reference, field +5 (Offset24)
};
Calibration ReadCalibration(int channel);
// The sensor type, byte 1 of field +0.
std::optional<std::uint8_t> ReadType(int channel);

// One live reading of a channel: its signal (command 1), then its result (command 2) with the
// temperature in hundredths of a degree and the resistance in ohm. Stops at the first unanswered
// command; what was not answered stays nullopt.
struct LiveReading {
    std::optional<int> signal;
    std::optional<channelblock::LiveResult> result;
};
LiveReading ReadLive(int channel);
// "#0" ohm.
QString ResistanceText(const channelblock::LiveResult& result);

// The reference a calibration sends: the number in the box rounded half to even, when it is one
// and lies in -32768..32767 (the range of the command's Offset16); nullopt otherwise.
std::optional<int> ReferenceToSend(const QString& text);

// Factory defaults of the newer module's channels: 2700 ohm at 540000 uV.
constexpr channelblock::CellData DefaultReference{140, 138, 0, 0};
constexpr channelblock::CellData DefaultSignal{96, 61, 136, 0};

// Each true when every command was answered; the first unanswered one ends the sequence, so
// nothing after it is sent.
// Command 6 with the reference, then the zeroing removed (command 20) and the store command.
bool Calibrate(int channel, int reference);
// Newer module: command 6 with the reference, the zero signal (field +9) cleared and the zeroing
// removed with 80 in byte 6; no store command.
bool CalibrateNewer(int channel, int reference);
// Newer module: the default reference and signal written, then the zeroing removed as above.
bool WriteDefaults(int channel);
// The sensor type written into byte 1 of field +0, without a store command.
bool WriteType(int channel, std::uint8_t type);

} // namespace ntc
