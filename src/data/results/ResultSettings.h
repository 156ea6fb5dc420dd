#pragma once

#include <QString>

#include <array>
#include <cstdint>
#include <optional>

// The live results window's settings: its own section [Results], and the result-file keys of
// [MainSettings] that the main settings editor writes.
namespace results {

constexpr int Channels = 10;
// The readout periods of the period list, in seconds, in their order.
constexpr std::array<int, 6> Periods{1, 2, 5, 10, 30, 60};

struct ResultSettings {
    // Block of each channel; 255 = none.
    std::array<std::uint8_t, Channels> blocks;
    // Record mark of each channel, 0 or 1.
    std::array<std::uint8_t, Channels> recordFlags{};
    int periodIndex = 0;
    QString filePath;

    ResultSettings() { blocks.fill(255); }
};

// [Results]: a block that is not a number 0..255, not a block of the catalogue or not active
// there is none (255); a mark that is not a number counts as not marked, any other non-zero
// number as marked; a period index outside 0..5 is the first period.
ResultSettings ReadResultSettings(const QString& defaultPath);
// Writes [Results] in one write; false, after the settings file's box, when it failed.
bool SaveResultSettings(const ResultSettings& settings);

// A block setting: a whole number 0..255, else 255.
std::uint8_t BlockSetting(const QString& text);

// [MainSettings]: header lines written (ResultHead equal to 1), and the size above which a
// recording file is left for a new one (ResultSize non-zero: ResultSizeMB MiB), none without
// rotation.
struct ResultFileRules {
    bool headerOn = true;
    std::optional<qint64> sizeLimit;
};
ResultFileRules ReadResultFileRules();

} // namespace results
