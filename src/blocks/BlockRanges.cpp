/*
 * Completes the block table once the channels have been entered: it stores fallback ranges,
 * derives the Auxiliary flags from a bit mask held by the CPU, and then settles the range of the
 * blocks one after another. The steps share blockState() and build on each other. SetBlockRanges
 * falls back on the limits SetDefaultBlockRanges stores and copies flags SetAuxiliaryChennels
 * sets, so it has to run last. Group and Unit must be in the table beforehand, because the mask
 * correction and the limit check read them.
 */
#include "blocks/BlockRanges.h"

#include "blocks/BlockCatalogue.h"
#include "blocks/BlockLink.h"
#include "blocks/BlockState.h"
#include "core/AppState.h"
#include "core/CoreState.h"
#include "core/Encodings.h"
#include "core/ModuleKinds.h"
#include "core/Prompter.h"
#include "core/StandardBoxes.h"
#include "link/Commands.h"
#include "link/LinkState.h"

#include <array>
#include <exception>

namespace modBlock {

namespace {

const QString rangesCrlf = QStringLiteral("\r\n");
// Blocks with this unit skip the upper limit check, as their maximum may exceed 25000.
constexpr int percentUnit = 1;
constexpr int toxicBlocks = 14; // blocks 0..13 have mask bits and mg factors

// One row covers the blocks first..last, both ends included.
struct DefaultRange {
    int first;
    int last;
    float minimum;
    float maximum;
};

// The rows cover 0..63 without gap or overlap, so each of these blocks has a fallback.
constexpr std::array<DefaultRange, 21> defaultRanges = {
    {{0, 0, 0, 2500},      {1, 1, 0, 100},          {2, 2, 0, 5000},     {3, 3, 0, 20000},
     {4, 7, 0, 5000},      {8, 8, 0, 10000},        {9, 13, 0, 5000},    {14, 14, 0, 2000},
     {15, 15, 500, 1200},  {16, 16, -25000, 25000}, {17, 17, -200, 700}, {18, 18, -200, 20000},
     {19, 20, -100, 2000}, {21, 21, 0, 1000},       {22, 22, -200, 700}, {23, 24, 0, 1000},
     {25, 26, 0, 100},     {27, 27, 0, 5000},       {28, 28, 0, 20000},  {29, 62, 0, 5000},
     {63, 63, 0, 20000}}};

// On firmware below 10.3.5 a gas shown on no enabled display must be auxiliary; the mask the
// CPU holds is corrected and written back. Returns the mask the CPU holds afterwards.
quint16 correctedMask(quint16 mask) {
    const blocklink::CellRead config = blocklink::readCell(0);
    const int displayFlags = config.data[2];
    // An unanswered read also yields 0xFF here, so it leaves the mask alone. Only a mask with all
    // bits still set is corrected; one that already has a cleared bit is kept.
    if (displayFlags == 0xFF || mask != 0xFFFF)
        return mask;
    // Cell 62 holds the sources of displays 0..3 and cell 63 those of displays 4..7, one byte
    // each, so display 5 is byte 1 of cell 63.
    const blocklink::CellRead sources03 = blocklink::readCell(62);
    const blocklink::CellRead sources47 = blocklink::readCell(63);
    quint16 corrected = mask;
    for (int display = 0; display < 8; ++display) {
        const int source = display < 4 ? sources03.data[display] : sources47.data[display - 4];
        const auto base = DisplayedBaseBlock(source);
        const bool displayOn = (displayFlags >> display) & 1;
        // Clearing a bit marks the gas as auxiliary. If display 2 is off and shows source 27 of
        // group 6, the base is 2 and 0xFFFF becomes 0xFFFB.
        if (base && *base < toxicBlocks && !displayOn)
            corrected &= quint16(~(1u << *base));
    }
    // NO follows NOx.
    if (!(corrected & (1u << 6)) && (corrected & (1u << 4)))
        corrected &= quint16(~(1u << 4));
    // Only a CPU keeps this mask, and only what was read may be written back.
    const bool everyReadAnswered = config.answered && sources03.answered && sources47.answered;
    if (!modulekind::isCpu(modMain::ModuleTypeInCurrentDevice(0)) || !everyReadAnswered)
        return mask;
    // The mask is stored low byte first, matching how setAuxiliaryFlags puts it together: 0xFFFB
    // goes out as 0xFB, then 0xFF.
    modRozkazy::WriteCellByte(68, 0, std::uint8_t(corrected & 0xFF));
    modRozkazy::WriteCellByte(68, 1, std::uint8_t(corrected >> 8));
    return corrected;
}

// A set bit means the gas is not auxiliary. When cell 68 is not answered its bytes are 255, so the
// mask is 0xFFFF and blocks 0..13 end up not auxiliary.
void setAuxiliaryFlags() {
    if (linkState().NoAnswer)
        return;
    const blocklink::CellRead cell68 = blocklink::readCell(68);
    quint16 mask = quint16(cell68.data[0] | (cell68.data[1] << 8));
    if (cell68.answered && !modMain::VersionAtLeast(GetCpuFirmwareVersion(), QStringLiteral("10.3.5")))
        mask = correctedMask(mask);
    for (int block = 0; block < toxicBlocks; ++block)
        blockState().BlockTable[block].Auxiliary = !((mask >> block) & 1);
}

// PPM-to-mg factors of blocks 0..13 from CPU cells 533..546; all 0 without slots or when a
// read is not answered.
std::array<float, toxicBlocks> mgFactors() {
    std::array<float, toxicBlocks> factors{};
    if (!modulekind::isCpuWithSlots(modMain::ModuleTypeInCurrentDevice(0)))
        return factors;
    for (int i = 0; i < toxicBlocks; ++i) {
        const blocklink::CellRead read = blocklink::readCell(533 + i);
        // One lost answer discards the factors already read, so a mix of real and zero factors is
        // never used. With zeros the derived mg and rel maxima become 0.
        if (!read.answered)
            return {};
        // Low byte first, in thousandths: bytes 226 and 4 give 1250, a factor of 1.25.
        factors[i] = float(read.data[0] + 256 * read.data[1]) / 1000.0f;
    }
    return factors;
}

// Cell 70 byte 0 chooses the O2 range; unanswered counts as 3.
float oxygenRangeMax() {
    const blocklink::CellRead read = blocklink::readCell(70);
    switch (read.answered ? read.data[0] : 3) {
    case 0:
        return 209500;
    case 2:
        return 500000;
    case 3:
        return 1000000;
    default:
        return 250000;
    }
}

void setRange(BlockInfo& info, float minimum, float maximum) {
    info.RangeMin = minimum;
    info.RangeMax = maximum;
}

} // namespace

// The group comes from BlockTable, so the answer depends on the blocks entered so far. Source 30
// in group 6 gives 5, and source 55 in group 8 gives 6. The result may lie above 13, which is why
// correctedMask checks it before shifting.
std::optional<int> DisplayedBaseBlock(int source) {
    if (source < 0 || source >= BlockCount)
        return std::nullopt;
    switch (blockState().BlockTable[source].Group) {
    case 1:
    case 2:
        return source;
    case 6:
        return source - 25;
    case 8:
        return source - 49;
    default:
        return std::nullopt;
    }
}

void SetDefaultBlockRanges() {
    BlockState& state = blockState();
    for (const DefaultRange& r : defaultRanges)
        for (int block = r.first; block <= r.last; ++block) {
            state.BlockDefaultMin[block] = r.minimum;
            state.BlockDefaultMax[block] = r.maximum;
        }
}

// Exceptions stop here and are passed to ReportError, so a failure while reading the mask does not
// end the rebuild. Flags not yet set at that point keep their former values.
void SetAuxiliaryChennels() {
    RunTimeError error;
    try {
        setAuxiliaryFlags();
    } catch (const std::exception& e) {
        error = {1, QStringLiteral("modBlock"), QString::fromUtf8(e.what())};
    }
    modMain::ReportError(QStringLiteral("SetAuxiliaryChennels"), error, false);
}

void SetBlockRanges() {
    BlockState& state = blockState();
    BlockCatalogueTable& table = state.BlockTable;
    const std::array<float, toxicBlocks> factor = mgFactors();
    // The ascending order matters: block 6 uses the finished maxima of 4 and 5, and blocks 27..38
    // and 51..62 use those of 2..13.
    for (int block = 0; block < BlockCount; ++block) {
        BlockInfo& info = table[block];
        if (block == 0) {
            setRange(info, 0, oxygenRangeMax());
        } else if (block == 1) {
            setRange(info, 0,
                     info.Sources.contains(QLatin1String("Depends")) ? 100
                                                                     : CheckRangeMax(info.RangeMax, block));
        } else if (block == 6) {
            // Without an active block 5 the sum is estimated as 1.2 times block 4: 4000 gives
            // 4800. With block 5 active at 1000 it is 5000.
            const float nox =
                table[5].Active ? table[4].RangeMax + table[5].RangeMax : table[4].RangeMax * 1.2f;
            setRange(info, 0, CheckRangeMax(nox, block));
        } else if (block == 14) {
            setRange(info, 0, 2000);
        } else if (block == 15) {
            setRange(info, 5000, 12000);
        } else if (block == 17) {
            setRange(info, -200, 700);
        } else if (block == 18) {
            setRange(info, -2000, CheckRangeMax(info.RangeMax, block));
        } else if (block == 19 || block == 20) {
            setRange(info, -1000, CheckRangeMax(info.RangeMax, block));
        } else if (block == 21 || block == 23) {
            setRange(info, 0, 1000);
        } else if (block == 22) {
            setRange(info, -2000, 7000);
        } else if (block == 24) {
            setRange(info, 0, 100);
        } else if (block == 25) {
            setRange(info, 0, 1000);
        } else if (block == 26) {
            // kept as read
        } else if (block >= 27 && block <= 38) {
            // Blocks 27..38 map to bases 2..13. A base maximum of 5000 with factor 1.25 gives
            // 6250, and a result above 25000 falls back to the block's own default unless its unit
            // is %.
            const BlockInfo& base = table[block - 25];
            setRange(info, 0, CheckRangeMax(base.RangeMax * factor[block - 25], block));
            info.Divider = base.Divider;
            info.Auxiliary = base.Auxiliary;
        } else if (block >= 39 && block <= 50) {
            setRange(info, 0, 10000);
            info.Divider = 3;
            info.Auxiliary = false;
        } else if (block >= 51 && block <= 62) {
            // Blocks 51..62 map to the same bases 2..13, with a further factor of 5: 2000 at 1.25
            // gives 12500.
            const BlockInfo& base = table[block - 49];
            setRange(info, 0, CheckRangeMax(base.RangeMax * factor[block - 49] * 5, block));
            info.Divider = base.Divider;
            info.Auxiliary = base.Auxiliary;
        } else if (block == 63) {
            setRange(info, 0, 2500);
        } else {
            setRange(info, CheckRangeMin(info.RangeMin, block), CheckRangeMax(info.RangeMax, block));
        }
    }
    if (!coreState().ServiceMode || state.BlockWarnings.isEmpty())
        return;
    prompter().message(Prompter::Icon::Warning, modMain::DictText(QStringLiteral("Txt_Warning")),
                       modMain::DictText(QStringLiteral("TxtBlk_001")) + rangesCrlf + rangesCrlf +
                           state.BlockWarnings + rangesCrlf + modMain::DictText(QStringLiteral("TxtBlk_002")),
                       Prompter::Buttons::Ok);
}

float CheckRangeMax(float value, int block) {
    BlockState& state = blockState();
    const BlockInfo& info = state.BlockTable[block];
    float result = value;
    // The negated test also catches NaN, which fails both comparisons and so gets the default.
    if (info.Unit != percentUnit && !(value >= 0 && value <= 25000))
        result = state.BlockDefaultMax[block];
    // The raw value is tested, not the result, so the warning is still added when the default has
    // already replaced it. Inactive blocks are not listed.
    if (info.Active && (value == 32768 || value == 32767)) {
        QString sources = info.Sources;
        // Sources ends in a comma after every entry; this drops the last one from the copy and
        // leaves the table untouched.
        sources.chop(1);
        state.BlockWarnings += modMain::DictText(QStringLiteral("TxtCpu_012")) + QStringLiteral(": (") +
                               QString::number(block) + QStringLiteral(") ") + info.ShortName +
                               QStringLiteral(" (") + sources + QStringLiteral(")") + rangesCrlf;
    }
    return result;
}

// Unlike the maximum, there is no exception for % blocks. NaN fails the test and gets the default.
float CheckRangeMin(float value, int block) {
    if (value >= -25000 && value <= 0)
        return value;
    return blockState().BlockDefaultMin[block];
}

} // namespace modBlock
