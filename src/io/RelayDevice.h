#pragma once

#include "io/RelayEditor.h"

#include <QString>

#include <array>
#include <cstdint>
#include <optional>
#include <vector>

// The relay settings of the main unit (cells 6..11), the sources and ranges of the analogue
// outputs they follow (96..99, 81 + 2k), the live relay states and the 8-second output test.
namespace relays {

// The window's settings, row 0 as read and row 1 as edited.
struct RelaySettings {
    std::array<std::array<int, RelayCount>, 2> OffThreshold{};
    std::array<std::array<int, RelayCount>, 2> OnThreshold{};
    std::array<std::array<std::uint8_t, RelayCount>, 2> RelaySource{};
    std::array<std::uint8_t, 8> OutputSource{255, 255, 255, 255, 255, 255, 255, 255};
    std::array<bool, 8> OutputRangeZero{};
    // Which of the threshold cells (6, 8, 10) and source cells (7, 9, 11) the last read got.
    std::array<bool, RelayCount> ThresholdsRead{};
    std::array<bool, RelayCount> SourceRead{};
};

// One setting of an output that the save writes.
struct RelaySettingRef {
    enum class Part { OffThreshold, OnThreshold, Source };
    int output = 0;
    Part part = Part::OffThreshold;
    bool operator==(const RelaySettingRef&) const = default;
};

// Cells 6, 8, 10, 7, 9, 11, 96, 97, 98, 99 into both rows; stops at the first unanswered read
// of a cell the save writes back or the editor needs (the source blocks of 96 and 97 are only
// shown and are taken as they come). True when all were answered.
bool ReadRelaySettings(RelaySettings& settings);
// Thresholds (cells 6, 8, 10), sources (7, 9, 11 byte 0) of row 1, then the store command;
// stops at the first unanswered command. True when all were answered.
bool SaveRelaySettings(const RelaySettings& settings);
// The settings of row 1 of `sent` (as the save wrote them) that `reread`, the read after the
// save, shows otherwise in row 0 or did not get; by output, OFF, ON, source.
std::vector<RelaySettingRef> RelaySettingsNotKept(const RelaySettings& sent, const RelaySettings& reread);
// Cell 81 + 2e of analogue output e; nothing when unanswered.
std::optional<FollowedRange> ReadFollowedOutputRange(int entry);

// The status poll: the three relay states and the valve state into OutputLinesState; false
// when the main unit did not answer.
bool PollRelayStatus();
// Switches output i over for 8 s: byte i of cell 15 = 8, + 128 when it is off now.
void StartOutputTest(int output, bool onNow);
constexpr int TestTicks = 16; // 8 s of 500 ms polls

// The pictures' kind by pin layout and module type, and the file that shows output i: its own
// picture, else "NoRelays.jpg", else none (empty).
QString RelayPictureKind(std::uint8_t hardwareVariant, std::uint8_t moduleType);
QString RelayPicturePath(const QString& programFolder, int output, const QString& kind, bool on);

} // namespace relays
