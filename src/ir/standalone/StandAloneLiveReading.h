#pragma once

#include "ir/engine/IrLiveReading.h"

#include <QString>

#include <array>
#include <cstdint>
#include <optional>

// One reading cycle of a stand-alone IR sensor as plain code: the measuring, reference and
// temperature channels as the slot module's reading has them (the temperature on channel 2),
// on types 28..30 also the nine input channels, then the serial number. A command the cycle
// waits for that goes unanswered ends it; what comes after stays unread and nothing is recorded.
namespace ir {

struct StandAloneLiveReading {
    IrLiveReading ir; // channels 0, 1 and 2 and, in a completed cycle, the serial number
    bool nineChannels = false;
    // Types 28..30: signals of channels 0..8 (empty when unanswered or all value bytes 0), the
    // normalised signal and concentration of channel 0, results of channels 2..6.
    std::array<std::optional<std::int32_t>, 9> inputSignals{};
    bool channel0ResultRead = false;
    std::optional<std::int32_t> normalised;
    std::optional<std::int32_t> concentration;
    std::array<std::optional<std::int32_t>, 7> results{}; // index = channel, 2..6 used
    int resultsRead = 0;                                  // of channels 2..6, in order
    bool completed = false;
};

StandAloneLiveReading ReadStandAloneLive(std::uint8_t moduleType);

// "0", "0.0" .. "0.0000": the decimals the window shows results with, 0 for codes above 4 (the
// code itself stays as read).
int DisplayDecimals(std::uint8_t decimals);
// A result shown by the window's display decimals.
QString ResultText(std::int32_t raw, int displayDecimals);

} // namespace ir
