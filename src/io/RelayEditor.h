#pragma once

#include <QString>
#include <QStringList>

#include <array>
#include <cstdint>
#include <optional>

// The relay source and threshold editor without its controls. Each of the three switching
// outputs (0 relay #1, 1 relay #2, 2 PV3) follows a source; when that is an analogue output it
// switches on at the ON threshold and off at the OFF threshold, both in 0.1 % of the output's
// span, ON never below OFF.
namespace relays {

constexpr int RelayCount = 3;
constexpr int SliderMaximum = 1000;
constexpr int ListEntries = 13; // 0..7 analogue outputs, 8 IN1, 9 IN2, 10..12 modes
constexpr std::uint8_t NoSource = 255;

// The two sliders of one output, value 0 at the top to 1000 at the bottom; a threshold is
// 1000 - value. Moving one pulls the other along so that ON never falls below OFF.
class ThresholdSliders {
public:
    int onValue() const { return on_; }
    int offValue() const { return off_; }
    int onThreshold() const { return SliderMaximum - on_; }
    int offThreshold() const { return SliderMaximum - off_; }
    // OFF follows ON down.
    void moveOn(int value);
    // ON follows OFF up.
    void moveOff(int value);

private:
    int on_ = SliderMaximum;
    int off_ = SliderMaximum;
};

// The slider value that shows threshold t; a t above 1000 counts as 0.
int SliderOfThreshold(int threshold);
// The threshold a typed percent asks for: 10 x the text when it is a number 0..100 (point as
// decimal separator), else 10 x the saved text's number (an empty one counts 0).
int ThresholdOfTypedPercent(const QString& text, const QString& savedText);
// The text is a percent 0..100 (point as decimal separator).
bool IsTypedPercent(const QString& text);
// "12.5%" for 125.
QString ThresholdCaption(int threshold);

// List entries and source codes by module type.
bool EntryLacking(std::uint8_t moduleType, int entry); // shown as "---"
bool EntryRefused(std::uint8_t moduleType, int entry); // chosen: reported and undone
// The list entry that shows a source code: at most 12.
int EntryOfSource(std::uint8_t source);
// The source code loading takes from what was read: the list entry, or on a type that refuses
// that entry the code as read, so that it goes back unchanged.
std::uint8_t SourceAtLoading(std::uint8_t moduleType, std::uint8_t source);

// Texts of the source list (13) and of the summary's source labels (13, or 15 on type 27);
// an analogue output with a source block below 62 gets " - " and the block's name.
QStringList SourceListTexts(std::uint8_t moduleType, const std::array<std::uint8_t, 8>& outputSources);
QStringList SourceLabelTexts(std::uint8_t moduleType, const std::array<std::uint8_t, 8>& outputSources);
// The summary's label of a source code: codes above 14 count as none, and a code past the
// end of the labels takes the last one.
QString SourceLabel(const QStringList& labels, std::uint8_t source);
// Description key of a list entry.
const char* DescriptionKey(int entry);

// The level of the followed output at percent p: by voltage or current and RangeCode; on types
// 28 and 29 a tenth of that.
double ThresholdLevel(int source, bool rangeZero, std::uint8_t moduleType, double percent);

// The x range of the followed analogue output, in its block's units x 10^decimals.
struct FollowedRange {
    int xMin = 0;
    int xMax = 0;
    double spanStep = 1; // (x max - x min) / 100; 1 when there is no range
};
// The threshold at slider value v in the followed block's units.
QString ThresholdValueText(const std::optional<FollowedRange>& range, int entry, int sourceBlock,
                           int blockDecimals, int sliderValue);

} // namespace relays
