#pragma once

#include <QString>

#include <array>
#include <cstdint>
#include <optional>

// The tables of the open module that its window fills and its dialogs read: one instance,
// shared by every module and calibration window. An entry whose read got no answer holds no
// value, so that nothing unread is ever shown as a number or written back.
struct ModuleState {
    static constexpr int Channels = 16;
    template <typename T> using PerChannel = std::array<std::optional<T>, Channels>;

    PerChannel<std::uint8_t> ChannelTypes;
    // Channel maxima (+1, bytes 2..3) in the channel's scale.
    PerChannel<int> ChannelRanges;
    PerChannel<std::uint8_t> ChannelZeroShifts;
    PerChannel<std::uint8_t> AvrTimes;
    PerChannel<std::uint8_t> AvrRounders;
    PerChannel<int> ToxCorrectionsSO2;
    PerChannel<int> ToxCorrectionsNO;
    // The channel a dialog works on, set by the window that opens it.
    int SelectedChannel = 0;
    // The open window's live reading runs.
    bool CyclicReading = false;
    // The serial number last read or written: eight digits, or "---" without an answer.
    QString DeviceSerialText;
};

ModuleState& moduleState();
void resetModuleState();
