#pragma once

#include <cstdint>
#include <optional>

// The hardware settings of a stand-alone IR sensor of types 28..30 (potentiometers, lamp
// amplitudes, heater) and the status page of its relays, pump and valve, as plain code: each
// write checks what was typed, writes, reads back and says whether the sensor kept it.

// What the settings read and the writes last found. One instance; tests reset it.
struct IrHardwareState {
    std::uint8_t IrPotBase = 0;
    std::uint8_t IrPotAux = 0;
    std::int32_t IrAmplitudeBase = 0;
    std::int32_t IrAmplitudeAux = 0;
    std::uint8_t IrHeaterMode = 0; // 0 fixed power, 1 heat to a target, 2 "50% i stabilizacja"
    std::uint8_t IrHeaterPower = 0;
    std::int32_t IrHeaterTemperature = 0; // hundredths of a degree
    // Reading cycles left in the wait after an amplitude write; 0 = no wait.
    int IrAmplitudeWait = 0;
};

IrHardwareState& irHardware();
void resetIrHardware();

namespace ir {

constexpr int AmplitudeWaitCycles = 6;

enum class HardwareWrite {
    Refused, // a value out of range or no number: nothing sent
    Kept,    // written and read back as asked
    NotKept, // a write went unanswered, or the read-back differs or went unanswered
};

// ZapiszNastPotencjometru: bytes 0 and 1 of cell 71, the store command, the cell read back into
// IrPotBase and IrPotAux. Values outside 0..255 are refused. The read-back, when there was one,
// is in `readBack`.
struct PotentiometerWrite {
    HardwareWrite result = HardwareWrite::Refused;
    std::optional<std::uint8_t> base, aux; // as read back
};
PotentiometerWrite ZapiszNastPotencjometru(double base, double aux);

// ZapiszNastAmplitudy: the amplitude (0..8388607) to cell 72 + index, 85 to byte 2 + index of
// cell 71, the store command, the cell read back (the amplitude globals stay as read).
struct AmplitudeWrite {
    HardwareWrite result = HardwareWrite::Refused;
    std::optional<std::int32_t> readBack;
};
AmplitudeWrite ZapiszNastAmplitudy(double amplitude, int index);

// ZapiszNastGrzalki in a heater mode: 0 writes the mode and the power (0..255), 1 the mode and
// the target (-327.68..327.67 degrees, bytes 2 and 3), 2 the mode alone; no store command. Cell
// 74 is read back into the heater globals. Only the values the mode writes are checked.
HardwareWrite ZapiszNastGrzalki(std::uint8_t mode, double power, double celsius);

// Status page 0 of the sensor: the relays (byte 6 bits 1 and 2 clear), pump (bit 6) and valve
// (bit 7) into RelayStates, PumpState and ValveState. Nothing is sent while NoAnswer is set;
// an unanswered page leaves the states as they were.
enum class StatusPage0 { SkippedWhileOffline, Unanswered, Read };
StatusPage0 ReadStatusPage0(bool suppressWarning);

} // namespace ir
