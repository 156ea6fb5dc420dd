#pragma once

#include <array>
#include <cstdint>

// What the windows of the relays, the front-panel displays and the analogue outputs read from
// the main unit and share with the windows of other subsystems (results, settings, IR). The
// outputs' windows own it; it sits here, below every window that reads it. One instance; tests
// reset it with resetOutputsState().
struct OutputsState {
    // Index of the two rows of DisplaySources; the reverse of a settings pair's order.
    static constexpr int Edited = 0;
    static constexpr int AsRead = 1;
    static constexpr int Displays = 8;
    // Block shown by each front-panel display 0..7 (255 = none): row Edited as a window
    // changed it, row AsRead as last read from cells 62 and 63. A display is changed while
    // its two rows differ.
    std::array<std::array<std::uint8_t, Displays>, 2> DisplaySources = noSources();
    // Whether the last read of cells 62 and 63 got both; sources not read are never written.
    bool DisplaySourcesRead = false;
    // The same for each of the two cells: displays 0..3 (cell 62) and 4..7 (cell 63).
    std::array<bool, 2> DisplaySourceCellsRead{};
    // On states of relay 1, relay 2 and the open-drain output PV3, from status page 0.
    std::array<bool, 3> RelayStates{};
    // Seconds the analogue outputs hold their value during ventilation (cell 4 byte 2): as
    // read (0) and as edited (1).
    std::array<std::uint8_t, 2> VentilationHoldTime{};

    static std::array<std::array<std::uint8_t, Displays>, 2> noSources() {
        std::array<std::array<std::uint8_t, Displays>, 2> rows;
        for (auto& row : rows)
            row.fill(255);
        return rows;
    }
};

OutputsState& outputsState();
void resetOutputsState();
