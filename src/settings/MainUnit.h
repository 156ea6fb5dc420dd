#pragma once

#include <QString>

#include <cstdint>

namespace modSettings {

// The main unit whose settings are read and written: its module type and the CPU firmware the
// block catalogue recorded (modBlock::GetCpuFirmwareVersion). Which cells exist, and which are
// read and written, follow from these two.
struct MainUnit {
    std::uint8_t type = 255;
    QString firmware = QStringLiteral("0.0.0");

    // The main unit of the current device, as the catalogue knows it.
    static MainUnit current();

    bool atLeast(const char* version) const;
    bool isStandAloneIr() const;      // 25..30
    bool isMiniAnalyser() const;      // 27..30: fuel at 400..409, factors at 384..397
    bool hasFuelPages() const;        // not 25 and 26: their cells 20..29 and 533..546 are IR data
    bool newStyleCycle() const;       // see HasNewStyleCycle
    bool miniWorkModeWritten() const; // 27..30 below 8.9.0
};

} // namespace modSettings
