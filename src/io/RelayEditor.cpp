/*
 * Holds the rules and texts of the relay editor as plain functions, with no writes to the unit. A
 * typed percent becomes a threshold in tenths of a percent, the threshold becomes a slider value
 * counted from the other end, and ThresholdSliders keeps the pair in order. The source functions
 * map a stored code to a list entry, a label or a description by module type. Block names also
 * depend on the shared link state, so the texts can change with the connected module.
 */
#include "io/RelayEditor.h"

#include "blocks/BlockLink.h"
#include "core/AppState.h"
#include "core/CodeTables.h"
#include "core/Encodings.h"
#include "core/ModuleKinds.h"
#include "core/NumberText.h"
#include "io/AnalogueOutputCells.h"
#include "link/LinkState.h"

#include <algorithm>
#include <cmath>

namespace relays {

namespace {

QString text(const QString& key) {
    return modMain::DictText(key);
}

bool oneOf(int value, std::initializer_list<int> set) {
    return std::find(set.begin(), set.end(), value) != set.end();
}

// A typed percent read with the point as decimal separator, when the whole text is a number.
std::optional<double> percentOf(const QString& text) {
    bool ok = false;
    const double value = text.trimmed().toDouble(&ok);
    return ok && std::isfinite(value) ? std::optional(value) : std::nullopt;
}

QString blockName(int block) {
    return modMain::GetBlockName(block, linkState().ModuleType, blocklink::vocSensorFitted());
}

} // namespace

void ThresholdSliders::moveOn(int value) {
    on_ = std::clamp(value, 0, SliderMaximum);
    // Slider values run against thresholds, so off_ < on_ means an OFF threshold above ON. With ON
    // at 400 and OFF at 600, moveOn(700) takes OFF to 700 as well, and both thresholds become 300.
    if (off_ < on_)
        off_ = on_;
}

void ThresholdSliders::moveOff(int value) {
    off_ = std::clamp(value, 0, SliderMaximum);
    if (off_ < on_)
        on_ = off_;
}

int SliderOfThreshold(int threshold) {
    // 125 gives 875. Both 1200 and -1 count as threshold 0 and give 1000.
    return SliderMaximum - (threshold > SliderMaximum ? 0 : std::max(threshold, 0));
}

bool IsTypedPercent(const QString& text) {
    const std::optional<double> percent = percentOf(text);
    return percent && *percent >= 0 && *percent <= 100;
}

int ThresholdOfTypedPercent(const QString& typed, const QString& savedText) {
    const double value = IsTypedPercent(typed) ? *percentOf(typed) : modMain::LeadingNumber(savedText);
    const double threshold = std::nearbyint(10 * value);
    // Clamped before the cast, since converting a double outside the range of int is undefined.
    // The limits still let through -1 and values above 1000, which SliderOfThreshold treats as 0.
    return std::isfinite(threshold) ? int(std::clamp(threshold, -1.0, 100000.0)) : 0;
}

QString ThresholdCaption(int threshold) {
    return QString::number(threshold / 10.0, 'f', 1) + u'%';
}

bool EntryLacking(std::uint8_t moduleType, int entry) {
    if (moduleType == 27)
        return entry >= 2 && entry <= 7;
    if (modulekind::isVelirE(moduleType))
        return oneOf(entry, {1, 3, 4, 5, 6, 7, 9});
    return false;
}

// Differs from EntryLacking in the wider type check and in entry 12, which can be listed by name
// and still be refused.
bool EntryRefused(std::uint8_t moduleType, int entry) {
    if (moduleType == 27)
        return entry >= 2 && entry <= 7;
    if (modulekind::isVelirEOrHostrand(moduleType))
        return oneOf(entry, {1, 3, 4, 5, 6, 7, 9, 12});
    return false;
}

int EntryOfSource(std::uint8_t source) {
    return std::min<int>(source, 12);
}

std::uint8_t SourceAtLoading(std::uint8_t moduleType, std::uint8_t source) {
    const int entry = EntryOfSource(source);
    // A stray code of 200 maps to entry 12: a type that accepts that entry loads 12, one that
    // refuses it keeps 200.
    return EntryRefused(moduleType, entry) ? source : std::uint8_t(entry);
}

QStringList SourceListTexts(std::uint8_t moduleType, const std::array<std::uint8_t, 8>& outputSources) {
    QStringList list;
    for (int k = 0; k < 8; ++k) {
        QString entry = text(QStringLiteral("frmRel_036")) + u' ' + aout::OutputName(k);
        // NoSource (255) falls outside this limit too, so such an output shows its own name alone.
        if (outputSources[std::size_t(k)] < 62)
            entry += QStringLiteral(" - ") + blockName(outputSources[std::size_t(k)]);
        list << entry;
    }
    list << text(QStringLiteral("frmRel_007")) + QStringLiteral(" IN1")
         << text(QStringLiteral("frmRel_007")) + QStringLiteral(" IN2") << text(QStringLiteral("frmRel_008"))
         << text(QStringLiteral("frmRel_017")) << text(QStringLiteral("frmRel_009"));
    // Lacking entries are overwritten, not removed, so that a list index stays equal to the entry
    // number.
    for (int e = 0; e < list.size(); ++e)
        if (EntryLacking(moduleType, e))
            list[e] = QStringLiteral("---");
    return list;
}

QStringList SourceLabelTexts(std::uint8_t moduleType, const std::array<std::uint8_t, 8>& outputSources) {
    QStringList labels;
    // Type 27 takes texts 0..14. Other types take 0..11 and then text 14, which therefore sits at
    // index 12.
    const int named = moduleType == 27 ? 15 : 12;
    for (int n = 0; n < named; ++n)
        labels << text(QStringLiteral("frmRel_035_%1").arg(n));
    if (moduleType != 27)
        labels << text(QStringLiteral("frmRel_035_14"));
    for (int k = 0; k < 8; ++k)
        if (outputSources[std::size_t(k)] < 62)
            labels[k] += QStringLiteral(" - ") + blockName(outputSources[std::size_t(k)]);
    return labels;
}

QString SourceLabel(const QStringList& labels, std::uint8_t source) {
    if (labels.isEmpty())
        return {};
    const int index = source > 14 ? 14 : source;
    // With 13 labels, code 200 becomes 14 and then 12, the last label; codes 12 and 13 end there
    // too.
    return labels.at(std::min<int>(index, int(labels.size()) - 1));
}

const char* DescriptionKey(int entry) {
    static constexpr const char* keys[] = {"frmRel_011", "frmRel_012", "frmRel_013", "frmRel_018",
                                           "frmRel_014"};
    // Entries 8..12 map to keys 0..4, and anything higher takes the last key.
    return entry < 8 ? "frmRel_010" : keys[std::min(entry, 12) - 8];
}

double ThresholdLevel(int source, bool rangeZero, std::uint8_t moduleType, double percent) {
    const bool voltage = source % 2 == 0;
    double level = 0;
    // At 50 % a range from zero gives 5 for voltage and 10 for current; otherwise voltage gives
    // 2.5 and current 4 + 8 = 12. Even sources are voltage outputs, odd ones current.
    if (rangeZero)
        level = percent * (voltage ? 10 : 20) / 100;
    else
        level = voltage ? percent * 5 / 100 : 4 + percent * 16 / 100;
    return modulekind::isVelirE(moduleType) ? level / 10 : level;
}

QString ThresholdValueText(const std::optional<FollowedRange>& range, int entry, int sourceBlock,
                           int blockDecimals, int sliderValue) {
    const FollowedRange r = range.value_or(FollowedRange{});
    // A missing range has the default step of 1 and passes this test; only a range that was read
    // with equal ends stops here.
    if (r.spanStep == 0)
        return QStringLiteral("0,0");
    const double share = (SliderMaximum - sliderValue) / double(SliderMaximum);
    if (range && entry >= 0 && entry < 8 && sourceBlock <= 63) {
        // Slider 250 is a share of 0.75, so a range of 400 to 2000 gives 400 + 0.75 * 1600 = 1600,
        // still without its decimal point.
        const double value = r.xMin + share * (r.xMax - r.xMin);
        // Rounded to the block's decimals, then shown as a plain number: 50.0 reads "50".
        const QString rounded = modMain::FormatByDecimalPoint(value, blockDecimals, QStringLiteral("."));
        bool isNumber = false;
        const double shown = rounded.toDouble(&isNumber);
        return isNumber ? QString::number(shown, 'g', 12) : rounded;
    }
    // Without a usable block the decimals are unknown, so two are assumed: 0 to 5000 at slider 500
    // gives 0.5 * 50 = 25.0.
    return QString::number(share * r.spanStep + r.xMin / 100.0, 'f', 1);
}

} // namespace relays
