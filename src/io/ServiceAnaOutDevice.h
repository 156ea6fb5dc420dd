#pragma once

#include "io/AnalogueOutputCells.h"

#include <QString>

#include <array>
#include <cstdint>
#include <optional>

// What the analogue-output calibration window reads and writes, without the window. The
// stand-alone analogue-output module is the target of the calibration points whenever it is
// served (AoModuleMode or DkmTunnel); everything else lives in the CPU, which in AoModuleMode is
// not there at all. All arrays are indexed by OutputIndex k.
namespace aoservice {

bool ModuleIsTarget();

struct ServiceReading {
    std::array<std::optional<std::uint16_t>, aout::OutputCount> CalLow{};
    std::array<std::optional<std::uint16_t>, aout::OutputCount> CalHigh{};
    std::array<std::optional<int>, aout::OutputCount> XMin{};
    std::array<std::optional<int>, aout::OutputCount> XMax{};
    std::array<std::uint8_t, aout::OutputCount> Source{255, 255, 255, 255, 255, 255, 255, 255};
    std::array<std::uint8_t, aout::OutputCount> RangeCode{};
    std::optional<std::uint8_t> HardwareVariant;
    std::uint8_t OutputMode = 0;
    // Every read was answered: only then may a save write the values back.
    bool complete = true;
};
ServiceReading ReadServiceSettings(std::uint8_t moduleType);

// The values a save writes, checked beforehand.
struct ServiceValues {
    std::array<std::uint16_t, aout::OutputCount> CalLow{};
    std::array<std::uint16_t, aout::OutputCount> CalHigh{};
    std::array<std::uint16_t, aout::OutputCount> XMinWord{};
    std::array<std::uint16_t, aout::OutputCount> XMaxWord{};
    std::array<std::uint8_t, aout::OutputCount> Source{};
    std::array<std::uint8_t, aout::OutputCount> RangeCode{};
    std::uint8_t HardwareVariant = 0;
};
enum class ServiceSaveResult { Saved, ModuleWriteStopped, CpuWriteUnanswered };
// Module path: its points, then AoCmdApply (only after all were written); in AoModuleMode that
// is all. CPU path: points (unless the module holds them), pin layout, x values, sources and
// range codes, then the store; the first unanswered write ends it without the store.
ServiceSaveResult WriteServiceSettings(const ServiceValues& values);

// What an output-mode write left in the CPU.
struct OutputModeWrite {
    // Every write and the store answered, and cell 79 reads back the mode in every byte.
    bool written = false;
    // The mode the CPU holds (byte 0 of cell 79 read back); nullopt when the read went unanswered.
    std::optional<std::uint8_t> held;
};
// Output mode of types 144 and 152: every byte of cell 79, then the store (only after all four
// were answered); then cell 79 is read back, also after a write that went unanswered.
OutputModeWrite WriteOutputMode(std::uint8_t mode);
// Zeros into cells 100 and 101: the CPU releases what the window locked.
void ReleaseLockCells();

// The lock time kept as [AnaOutIso] LockDIG: a whole number 1..255, else 10.
int LockTimeFromText(const QString& text);
// The up-down maximum of a lock value.
int LockValueMaximum(bool digits, int k, bool firstRangeOption);

} // namespace aoservice
