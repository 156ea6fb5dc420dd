#pragma once

#include "SimModule.h"

#include <cstdint>
#include <map>
#include <memory>
#include <vector>

namespace sim {

// What a temperature channel (NTC or PT1000) of an IR module answers: its signal (command 1),
// its temperature in hundredths of a degree (command 2, Offset16; -32768 stands for no
// temperature) and its resistance in ohm (command 2, unsigned 16 bits in data bytes 2..3).
struct SimNtc {
    std::int32_t signalMicrovolts = 0;
    std::int32_t temperatureHundredths = 0;
    std::uint16_t resistanceOhm = 0;
};

// The temperature channels of the IR modules, by module type: 9 on the two-channel slot module
// (16..20) and the stand-alone sensors 25 and 26, 2 on the mini analyser (27), 4 and 5 on the
// stand-alone sensors 28..30, 2 and 3 on the newer module (21, 22). Each keeps a reference of
// 2650 ohm at 531200 uV in its block (fields +2 and +5) and an NTC640 sensor (field +0 byte 1).
// Command 6 on such a channel makes its reference the frame's (Offset16) and its signal at the
// reference the live one; command 20 is echoed. The module's other commands answer as before.
class SimNtcChannels {
public:
    // Wraps the module's own answers; the handle's channels may be changed while it runs.
    static std::shared_ptr<SimNtcChannels> install(SimModule& module);
    static std::vector<int> channelsOf(std::uint8_t type);

    // By channel number; a channel of the module's type that is missing gets its defaults.
    std::map<int, SimNtc> channels;

    static constexpr int Reference = 2650;
    static constexpr std::int32_t SignalAtReference = 531200;

private:
    SimNtc& channel(std::uint8_t type, int number);
};

} // namespace sim
