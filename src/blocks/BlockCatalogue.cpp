/*
 * Rebuilds the table of measurement blocks from the modules behind the current device address. It
 * resets the table, lets a reader for each recognised module kind fill in rows, derives further
 * blocks from the active ones, then assigns names and ranges. Later steps depend on the Active
 * flags and short names left by earlier ones, so their order matters. The steps share BlockTable
 * and the link state, whose Slot decides which module is addressed.
 */
#include "blocks/BlockCatalogue.h"

#include "blocks/BlockLink.h"
#include "blocks/BlockNameKeys.h"
#include "blocks/BlockRanges.h"
#include "blocks/BlockReaders.h"
#include "blocks/BlockState.h"
#include "core/AppState.h"
#include "core/CodeTables.h"
#include "core/CoreState.h"
#include "core/Encodings.h"
#include "core/ModuleKinds.h"
#include "core/Prompter.h"
#include "core/StandardBoxes.h"
#include "link/LinkState.h"

#include <exception>

namespace modBlock {

namespace {

const QString crlf = QStringLiteral("\r\n");

// How a main unit is read: hasSlots adds slots 1 to 3, the VOC check and the derived blocks;
// readDescriptors adds ReadBlockDescriptors.
struct MainUnitReader {
    void (*read)();
    bool hasSlots;
    bool readDescriptors;
};

// The first matching test wins, and a type that none of them recognises is read as a Mini unit,
// without slots or descriptors.
MainUnitReader mainUnitReader(std::uint8_t type) {
    using namespace modulekind;
    if (isCpuFluvan(type))
        return {CheckBlockCpuFluvan, false, false};
    if (isCpuSingleElch(type))
        return {CheckBlockCpuSingleElch, false, true};
    if (isCpuIIIWithSlots(type))
        return {CheckBlockCpu3, true, true};
    if (isCpuGenerationII(type))
        return {CheckBlockCpu2, true, true};
    return {CheckBlockCpuMini, false, false};
}

void readSlotModule(std::uint8_t type) {
    using namespace modulekind;
    if (isIrModule(type))
        CheckBlockRizuZA();
    else if (isElectrochemical(type))
        CheckBlockDodeRiri();
    else if (isAnalogueInput(type))
        CheckBlockRoroRU();
    else if (isMultiSensor(type))
        CheckBlockZuveVodav();
}

void readModules() {
    LinkState& s = linkState();
    // Slot types in the loop below are passed as arguments, not stored here, because SetBlockNames
    // later picks names by the main unit's type.
    s.ModuleType = modMain::ModuleTypeAtDeviceAddress();
    const MainUnitReader main = mainUnitReader(s.ModuleType);
    main.read();
    if (main.hasSlots) {
        for (std::uint8_t slot = 1; slot <= 3; ++slot) {
            blocklink::selectSlot(slot);
            readSlotModule(modMain::ModuleTypeAtDeviceAddress());
        }
        // The loop ends with slot 3 selected; slot 0 addresses the main unit again for the VOC
        // check.
        blocklink::selectSlot(0);
        CheckBlockVoc();
    }
    blocklink::selectSlot(0);
    if (main.readDescriptors)
        ReadBlockDescriptors();
    if (main.hasSlots)
        AddDerivedBlocks();
    ReportDuplicateSources();
}

// Adds to the source count instead of setting it, so a block that a module already supplies ends
// with two sources and shows up in ReportDuplicateSources. With baseChannel 0 the appended entry
// is "Depends_0,".
void deriveBlock(int block, int group, const QString& name, int baseChannel = 0) {
    BlockInfo& info = blockState().BlockTable[block];
    info.Active = true;
    info.Group = group;
    info.ShortName = name;
    info.SourceCount += 1;
    info.Sources += QStringLiteral("Depends_") + QString::number(baseChannel) + QLatin1Char(',');
}

// The mg or rel variant of a toxic gas: one "Depends" source on the base block.
void deriveVariant(int base, const QString& suffix, int group) {
    BlockCatalogueTable& table = blockState().BlockTable;
    // The variant is found by name: a base named "CO" with suffix "mg" looks up "COmg". This uses
    // the short names as they stand before SetBlockNames puts in the dictionary texts.
    const QString name = table[base].ShortName + suffix;
    const int block = blocklink::blockOfName(name);
    if (block == NoBlock)
        return;
    BlockInfo& info = table[block];
    info.Active = true;
    info.Group = group;
    info.ShortName = name;
    info.SourceCount = 1;
    info.Sources += QStringLiteral("Depends_") + QString::number(base) + QLatin1Char(',');
}

} // namespace

void CheckBlockAvaliable(std::optional<bool> offline) {
    LinkState& s = linkState();
    const std::uint8_t rememberedSlot = s.Slot;
    if (!offline)
        s.NoAnswer = false;
    RunTimeError error;
    try {
        // The catalogue describes the main unit of the current device, whatever slot was selected.
        blocklink::selectSlot(0);
        ResetBlockTable();
        blockState().BlockWarnings.clear();
        SetDefaultBlockRanges();
        if (!offline.value_or(false))
            readModules();
        SetBlockNames();
        SetAuxiliaryChennels();
        SetBlockRanges();
    } catch (const std::exception& e) {
        error = {1, QStringLiteral("modBlock"), QString::fromUtf8(e.what())};
    }
    // Reached after an exception too, so a failed rebuild still restores the slot and its address,
    // while the table keeps whatever the completed steps wrote.
    blocklink::selectSlot(rememberedSlot);
    modMain::ReportError(QStringLiteral("CheckBlockAvaliable"), error, false);
}

QString GetCpuFirmwareVersion() {
    const BlockCatalogueTable& table = blockState().BlockTable;
    for (int block = 0; block < BlockCount; ++block)
        if (table[block].Sources.contains(QLatin1String("CPU")))
            return table[block].FirmwareVersion;
    return QStringLiteral("0.0.0");
}

bool HasModuleSlots() {
    LinkState& s = linkState();
    s.ModuleType = modMain::ModuleTypeAtDeviceAddress();
    return modulekind::isCpuWithSlots(s.ModuleType);
}

// For a CPU with slots, firmware "10.3.3" gives true and "10.3.4" gives false. A catalogue without
// a CPU source yields "0.0.0", so the rule applies then as well.
bool TensRuleApplies() {
    // Asked at every formatting call; it reads the module table without changing ModuleType.
    return modulekind::isCpuWithSlots(modMain::ModuleTypeAtDeviceAddress()) &&
           !modMain::VersionAtLeast(GetCpuFirmwareVersion(), QStringLiteral("10.3.4"));
}

void ResetBlockTable() {
    BlockCatalogueTable& table = blockState().BlockTable;
    for (int block = 0; block < BlockCount; ++block)
        table[block] = BlockInfo{};
    BlockInfo none;
    none.ShortName = QStringLiteral("---");
    none.Unit = 255;
    none.RangeMin = 0;
    none.RangeMax = 0;
    table[NoBlock] = none;
}

// Order matters, since one derived block can admit the next: with only 0, 17 and 18 active, block
// 1 is added, which admits 24 and 21, and 21 admits 23. Block 6 must precede the variant loop to
// get variants of its own.
void AddDerivedBlocks() {
    BlockCatalogueTable& table = blockState().BlockTable;
    const auto active = [&table](int block) { return table[block].Active; };
    if (!active(1) && active(0))
        deriveBlock(1, 1, QStringLiteral("CO2"));
    if (active(1))
        deriveBlock(24, 3, QStringLiteral("Lambda"));
    if (active(1) && active(17) && active(18))
        deriveBlock(21, 3, QStringLiteral("SL"));
    if (active(21))
        deriveBlock(23, 3, QStringLiteral("Eta"));
    if (active(16))
        deriveBlock(25, 5, QStringLiteral("Flow"));
    if (active(4))
        deriveBlock(6, 2, QStringLiteral("NOx"));
    for (int base = 2; base <= 13; ++base) {
        if (!active(base))
            continue;
        deriveVariant(base, QStringLiteral("mg"), 6);
        if (active(0))
            deriveVariant(base, QStringLiteral("rel"), 8);
    }
    // A CH4 range above 20000 is a component, not a toxic gas; it has no mg or rel variant.
    if (active(2) && table[2].RangeMax > 20000) {
        // Has to follow the loop, which may just have activated these variants. A RangeMax of
        // exactly 20000 keeps them; 20001 drops them.
        table[2].Group = 1;
        table[27].Active = false;
        table[51].Active = false;
    }
}

// The rebuild calls this before SetBlockNames, so the message shows the short names left by
// reading and derivation.
void ReportDuplicateSources() {
    const BlockCatalogueTable& table = blockState().BlockTable;
    QString paragraphs;
    for (int block = 0; block < BlockCount; ++block) {
        const BlockInfo& info = table[block];
        if (info.SourceCount <= 1)
            continue;
        paragraphs += QStringLiteral("Block: ") + info.ShortName + crlf;
        // Entries are comma-terminated, so the empty last part is skipped: "A_1,B_2," gives two
        // module lines.
        for (const QString& entry : info.Sources.split(QLatin1Char(','), Qt::SkipEmptyParts)) {
            // Labels may hold "_" themselves ("CPU_Mini_0"): the channel follows the last one.
            const qsizetype cut = entry.lastIndexOf(QLatin1Char('_'));
            const QString module = cut < 0 ? entry : entry.left(cut);
            const QString channel = cut < 0 ? QString() : entry.mid(cut + 1);
            paragraphs +=
                QStringLiteral("Module: ") + module + QStringLiteral(", channel: ") + channel + crlf;
        }
        paragraphs += crlf;
    }
    if (!coreState().ServiceMode || paragraphs.isEmpty())
        return;
    prompter().message(Prompter::Icon::Information, QString(),
                       modMain::DictText(QStringLiteral("TxtBlk_003")) + crlf + crlf + paragraphs +
                           modMain::DictText(QStringLiteral("TxtBlk_004")),
                       Prompter::Buttons::Ok);
}

void SetBlockNames() {
    BlockCatalogueTable& table = blockState().BlockTable;
    const std::uint8_t moduleType = linkState().ModuleType;
    const bool standaloneIr = modulekind::isMiniAnalyserSensor(moduleType);
    const bool cpu3 = modulekind::isCpuIIIWithSlots(moduleType);
    constexpr int chf3Blocks[] = {13, 38, 50, 62};
    for (int block = 0; block < BlockCount; ++block) {
        BlockInfo& info = table[block];
        int chf3Variant = -1;
        // Blocks 13, 38, 50 and 62 map to text numbers 64, 65, 66 and 67; other blocks keep -1.
        for (int k = 0; k < 4; ++k)
            if (chf3Blocks[k] == block)
                chf3Variant = 64 + k;
        // Block 13 is renamed first, so its variants follow only when the new name is "CHF3".
        if (standaloneIr && chf3Variant >= 0 && table[13].ShortName == QLatin1String("CHF3")) {
            info.ShortName = modMain::DictText(blocknames::shortNameKey(chf3Variant));
            info.LongName = modMain::DictText(blocknames::longNameKey(chf3Variant));
        } else if (cpu3 && info.ShortName == QLatin1String("VOC")) {
            info.ShortName = modMain::DictText(blocknames::shortNameKey(68));
            info.LongName = modMain::DictText(blocknames::longNameKey(68));
        } else {
            // From block 39 on, the short name set earlier stays and only the long name comes from
            // the dictionary.
            if (block < 39)
                info.ShortName = modMain::DictText(blocknames::shortNameKey(block));
            info.LongName = modMain::DictText(blocknames::longNameKey(block));
            // An active block keeps the group given while reading or deriving, such as group 1 for
            // a wide-range block 2.
            if (!info.Active)
                info.Group = GetDefaultGroup(block);
        }
    }
}

} // namespace modBlock
