#pragma once

#include <QString>

#include <cstdint>

namespace modSettings {

// The main unit whose settings are read and written: its module type and the CPU firmware the
// block catalogue recorded (modBlock::GetCpuFirmwareVersion). Which cells exist, and which are
// read and written, follow from these two; the firmware decisions are made once, since the
// read and the save ask them for every cell.
class MainUnit {
public:
    MainUnit() : MainUnit(255, QStringLiteral("0.0.0")) {}
    MainUnit(std::uint8_t type, const QString& firmware);

    // The main unit of the current device, as the catalogue knows it.
    static MainUnit current();

    std::uint8_t type() const { return type_; }
    const QString& firmware() const { return firmware_; }
    bool atLeast(const char* version) const;

    bool isStandAloneIr() const; // 25..30
    bool isMiniAnalyser() const; // 27..30: fuel at 400..409, factors at 384..397
    bool hasFuelPages() const;   // not 25 and 26: their cells 20..29 and 533..546 are IR data
    bool newStyleCycle() const { return newStyleCycle_; }             // see HasNewStyleCycle
    bool miniWorkModeWritten() const { return miniWorkModeWritten_; } // 27..30 below 8.9.0
    bool auxFirmware() const { return auxFirmware_; }                 // from 10.3.5

private:
    std::uint8_t type_;
    QString firmware_;
    bool newStyleCycle_;
    bool miniWorkModeWritten_;
    bool auxFirmware_;
};

} // namespace modSettings
