#pragma once

#include <QString>

#include <cstdint>

namespace modSettings {

// The CPUs with the new-style work cycle: the single-sensor CPUs (144, 152), CPU firmware
// from 13.0.0, and the mini analyser family (27..30) from 8.9.0. Only they have the work
// modes 0, 176 and 177 and the zeroing schedule; on them cell 0 byte 2 is the zeroing
// period, on all others the aux-display mask of the main settings.
bool HasNewStyleCycle(std::uint8_t moduleType, const QString& cpuFirmware);

} // namespace modSettings
