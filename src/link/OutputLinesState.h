#pragma once

#include <array>
#include <cstdint>

// What the windows of the relays, the analogue outputs, the work cycle and the mini analyser
// share about the main unit's outputs. One instance; tests reset it with resetOutputLinesState().
struct OutputLinesState {
    // On states of relay #1, relay #2 and the open-drain output PV3, as last polled.
    std::array<bool, 3> RelayStates{};
    // Bit 7 of status byte 6 as last polled.
    bool ValveState = false;
    // Bit 6 of status byte 6 of a stand-alone IR sensor as last polled: its pump runs.
    bool PumpState = false;
    // Hold time of the analogue outputs during ventilation (CPU cell 4 byte 2): as read, as edited.
    std::array<std::uint8_t, 2> VentilationHoldTime{};
};

OutputLinesState& outputLinesState();
void resetOutputLinesState();
