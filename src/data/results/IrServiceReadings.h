#pragma once

#include <QString>

#include <array>
#include <cstdint>
#include <optional>

// What the IR service results read: for each of five gases the slot IR module measuring it, the
// live signals, normalised signal, result and temperature of that module, and the ambient
// temperature of the main unit. The modules are those of the current device (in RS485 mode the
// chosen analyser, else device 0), as detection left the module table.
namespace irservice {

constexpr int Rows = 5;
constexpr std::uint8_t NoSlot = 255;

struct GasRow {
    const char* name;
    std::uint8_t gas; // IrGasCode
};
// Rows top to bottom.
constexpr std::array<GasRow, Rows> GasRows{{{"CO2", 5}, {"CH4", 6}, {"CO", 4}, {"NO", 7}, {"SO2", 8}}};

// The first slot 1..3 whose module is of the IR family (16..31) with this gas as its sub-type;
// NoSlot when there is none.
std::uint8_t SlotOfGas(std::uint8_t gas);
// Reads cell 256 (the gas channel's descriptor) of the module in slot: command 17, 3 tries,
// no wrong-answer box. The answer is not used.
void ReadGasCell(std::uint8_t slot);

// The texts of one row, each present once its command answered; the first unanswered command
// ends the row (answered false) and the later texts stay absent.
struct RowTexts {
    std::optional<QString> main;        // signal of channel 0, uV
    std::optional<QString> normalised;  // of channel 0; "---" for three zero bytes
    std::optional<QString> result;      // of channel 0, without its decimals
    std::optional<QString> reference;   // signal of channel 1, uV
    std::optional<QString> temperature; // channel 9, hundredths of a degree shown as degrees
    bool answered = true;
};
// Reads the row of the module in slot 1..3 (DeviceAddress := that module).
RowTexts ReadRow(std::uint8_t slot);
// The main unit's channel 3 (DeviceAddress := the main unit): its temperature in degrees, "---"
// for two zero bytes; nullopt when unanswered.
std::optional<QString> ReadAmbientTemperature();
// Selects the main unit of the current device again (DeviceAddress).
void SelectMainUnit();

} // namespace irservice
