/*
 * Asks a module which channels it has and enters the blocks they supply into
 * blockState().BlockTable. A reader typically fetches the firmware text, reads the descriptor cell
 * of each channel, turns its type into a name and the name into a block, then calls enterBlock and
 * ReadChannelRange. Several readers may add to the same block, so entries accumulate sources
 * instead of replacing them. ReadBlockDescriptors has to follow the readers, because it looks at
 * the sources and firmware they recorded and overwrites the units and decimals.
 */
#include "blocks/BlockReaders.h"

#include "blocks/BlockCatalogue.h"
#include "blocks/BlockLink.h"
#include "blocks/BlockState.h"
#include "blocks/ChannelBlockCodec.h"
#include "core/AppState.h"
#include "core/CodeTables.h"
#include "core/CoreState.h"
#include "core/Encodings.h"
#include "core/ModuleKinds.h"
#include "core/Prompter.h"
#include "link/LinkState.h"

#include <optional>

namespace modBlock {

namespace {

using blocklink::CellRead;
using channelblock::cellOf;

// This text both builds source names and recognises them in enterBlock and ReadBlockDescriptors,
// so a slot label must not contain it. "CPU_Mini" does, and so counts as a CPU source.
QString cpuLabel() {
    return QStringLiteral("CPU");
}

// Firmware text from the identify answer: three parts from a main unit, two from a slot.
QString identifyFirmware(int parts) {
    blocklink::sendIdentify();
    // The parts start at byte 2 of the shared answer and are taken before any further command is
    // sent: 10, 3, 5 becomes "10.3.5".
    const auto& a = linkState().Answer;
    QStringList text;
    for (int i = 0; i < parts; ++i)
        text << QString::number(a[2 + i]);
    return text.join(QLatin1Char('.'));
}

CellRead readDescriptor(int channel) {
    return blocklink::readCell(cellOf(channel, channelblock::Descriptor));
}

bool present(const CellRead& read) {
    return channelblock::decodeDescriptor(read.data).on();
}

// The second read of a descriptor is the one used; an answer lost in between must not enter "---".
std::optional<CellRead> readPresentAgain(int channel) {
    const CellRead read = readDescriptor(channel);
    if (!present(read))
        return std::nullopt;
    return read;
}

// A channel whose gas or quantity has no name, or whose name has no block of its own, is
// skipped; service mode says so.
void reportUnnamedChannel(const QString& prefix) {
    // Outside service mode the channel is dropped silently.
    if (!coreState().ServiceMode)
        return;
    prompter().message(Prompter::Icon::Error, modMain::DictText(QStringLiteral("TxtBlk_005")),
                       prefix + modMain::DictText(QStringLiteral("TxtBlk_018")), Prompter::Buttons::Ok);
}

// The block of a name read from a channel, or nullopt (after the service-mode box) when the
// name is unknown or names no block: the "none" entry is never a source.
std::optional<int> blockOfChannelName(const QString& name, const QString& messagePrefix) {
    const int block = name == QLatin1String("???") ? NoBlock : blocklink::blockOfName(name);
    if (block == NoBlock) {
        reportUnnamedChannel(messagePrefix);
        return std::nullopt;
    }
    return block;
}

// What a reader knows about one channel before it is merged into the table.
struct Entry {
    int block;
    int group;
    QString name;
    QString source; // label & "_" & channel
    QString firmware;
};

// Merges one source into its block. Name and group come from the latest entry, while SourceCount
// and Sources grow: CPU_2 followed by DodeRiri_0 gives "CPU_2,DodeRiri_0," and a count of 2, with
// the CPU's firmware kept. The keep test must come before Sources is extended. Without unitsFrom,
// unit and decimals stay as they were.
void enterBlock(const Entry& e, const channelblock::ChannelDescriptor* unitsFrom = nullptr) {
    BlockInfo& info = blockState().BlockTable[e.block];
    // A slot module that also measures a CPU block must not pass its firmware off as the CPU's.
    const bool keepCpuFirmware = info.Sources.contains(cpuLabel()) && !e.source.startsWith(cpuLabel());
    info.Active = true;
    info.Group = e.group;
    info.ShortName = e.name;
    info.SourceCount += 1;
    info.Sources += e.source + QLatin1Char(',');
    if (!keepCpuFirmware)
        info.FirmwareVersion = e.firmware;
    if (unitsFrom) {
        info.Unit = unitsFrom->unit;
        info.Decimals = unitsFrom->decimals;
    }
}

QString sourceOf(const QString& label, int channel) {
    return label + QLatin1Char('_') + QString::number(channel);
}

// A channel of fixed meaning: its block, group and whether it carries the O2 divider.
struct FixedChannel {
    // Position of the channel in the module, also used to address its descriptor and range cells.
    int channel;
    const char* name;
    int group;
    // When set, enterFixedChannel gives the block a divider of 100.
    bool oxygen = false;
};

// Enters a channel whose meaning depends on its position and not on its type byte. It labels the
// source as CPU, so it suits main units only. A name without a block is skipped without the
// service-mode box.
void enterFixedChannel(const FixedChannel& fixed, const CellRead& read, const QString& firmware,
                       bool unitsFromCell) {
    const QString name = QString::fromLatin1(fixed.name);
    const int block = blocklink::blockOfName(name);
    if (block == NoBlock)
        return;
    const auto descriptor = channelblock::decodeDescriptor(read.data);
    enterBlock({block, fixed.group, name, sourceOf(cpuLabel(), fixed.channel), firmware},
               unitsFromCell ? &descriptor : nullptr);
    if (fixed.oxygen)
        blockState().BlockTable[block].Divider = 100;
    ReadChannelRange(fixed.channel, block);
}

// A gas channel named by its channel type; `readAgain` reads the cell a second time before use.
void enterGasChannel(int channel, CellRead read, const QString& label, const QString& firmware, int group,
                     const QString& messagePrefix, bool readAgain, bool unitsFromCell) {
    // The first read only showed that the channel exists. If the second no longer does, the
    // channel is left out and nothing is reported.
    if (readAgain) {
        const auto again = readPresentAgain(channel);
        if (!again)
            return;
        read = *again;
    }
    const auto descriptor = channelblock::decodeDescriptor(read.data);
    const QString name = modMain::GetElchGasName(descriptor.type);
    const auto block = blockOfChannelName(name, messagePrefix);
    if (!block)
        return;
    enterBlock({*block, group, name, sourceOf(label, channel), firmware},
               unitsFromCell ? &descriptor : nullptr);
    ReadChannelRange(channel, *block);
}

// The result points into the caller's list, so that list must outlive its use. Several callers
// dereference it unchecked; their lists therefore have to cover every channel that reaches the
// call, and loop bounds and list must change together.
const FixedChannel* findFixed(const std::initializer_list<FixedChannel>& list, int channel) {
    for (const FixedChannel& f : list)
        if (f.channel == channel)
            return &f;
    return nullptr;
}

QString cpuMessagePrefix() {
    return QStringLiteral("CheckBlockCPU: ");
}

} // namespace

// Only channel 0 is read, and the second read supplies type, unit and decimals. The group comes
// from the block's default, and the range from the IR range code.
void CheckBlockCpuMini() {
    const QString firmware = identifyFirmware(3);
    constexpr int channel = 0;
    if (!present(readDescriptor(channel)))
        return;
    const auto read = readPresentAgain(channel);
    if (!read)
        return;
    const auto descriptor = channelblock::decodeDescriptor(read->data);
    const auto block = blockOfChannelName(modMain::GetIrGasName(descriptor.type),
                                          QStringLiteral("CheckBlockCPU (ch:") + QString::number(channel) +
                                              QStringLiteral("): "));
    if (!block)
        return;
    enterBlock({*block, GetDefaultGroup(*block), modMain::GetIrGasName(descriptor.type),
                sourceOf(QStringLiteral("CPU_Mini"), channel), firmware},
               &descriptor);
    ReadChannelRange(channel, *block, true);
}

void CheckBlockCpuFluvan() {
    const QString firmware = identifyFirmware(3);
    const std::initializer_list<FixedChannel> fixed = {
        {4, "O2", 1, true}, {5, "PressAbs", 5}, {6, "Tamb", 4}, {7, "Tint", 4}};
    // The loop covers exactly the four channels in the list, which is why the lookup always finds
    // an entry.
    for (int channel = 4; channel <= 7; ++channel) {
        const CellRead read = readDescriptor(channel);
        if (present(read))
            enterFixedChannel(*findFixed(fixed, channel), read, firmware, true);
    }
}

void CheckBlockCpuSingleElch() {
    const QString firmware = identifyFirmware(3);
    const std::initializer_list<FixedChannel> fixed = {
        {0, "O2", 1, true}, {5, "PressAbs", 5}, {6, "Tamb", 4}, {7, "Tint", 4}};
    for (int channel = 0; channel <= 7; ++channel) {
        const CellRead read = readDescriptor(channel);
        if (!present(read))
            continue;
        // Channel 4 is the gas channel and takes its name from the type. Channels 1..3 are in
        // neither branch and are ignored even when present.
        if (channel == 4)
            enterGasChannel(channel, read, cpuLabel(), firmware, 2, cpuMessagePrefix(), false, false);
        else if (const FixedChannel* f = findFixed(fixed, channel))
            enterFixedChannel(*f, read, firmware, true);
    }
}

// Sends no identify command: the firmware text comes from ModuleVersionText, which must be filled
// beforehand. The device is the upper half of the address, so address 32 uses row 2, and index 0
// selects the main unit.
void CheckBlockCpu3() {
    const LinkState& s = linkState();
    const QString firmware = s.ModuleVersionText[s.DeviceAddress / 16][0];
    const std::initializer_list<FixedChannel> fixed = {{0, "Tgas", 4},     {1, "Tamb", 4},
                                                       {4, "O2", 1, true}, {5, "PressAbs", 5},
                                                       {7, "Tint", 4},     {8, "PressDif", 5}};
    for (int channel = 0; channel <= 8; ++channel) {
        const CellRead read = readDescriptor(channel);
        if (!present(read))
            continue;
        if (channel == 2 || channel == 3) {
            enterGasChannel(channel, read, cpuLabel(), firmware, 2, cpuMessagePrefix(), true, false);
        } else if (channel == 6) {
            // The quantity of channel 6 follows its type: a pressure, the pump flow or T3.
            const auto again = readPresentAgain(channel);
            if (!again)
                continue;
            const int type = again->data[0];
            // Types 18, 133 and 22 lead to blocks 16, 14 and 19. Other types get the name "---"
            // and leave it to blockOfChannelName to turn them down; the 26 is not used for a name.
            const int named = type == 18 ? 16 : type == 133 ? 14 : type == 22 ? 19 : 26;
            const QString name =
                type == 18 || type == 133 || type == 22
                    ? modMain::GetBlockName(named, s.ModuleType, blocklink::vocSensorFitted())
                    : QStringLiteral("---");
            const auto block = blockOfChannelName(name, cpuMessagePrefix());
            if (!block)
                continue;
            // Block 19 is entered with the temperatures in group 4, the other two with group 5.
            enterBlock({*block, *block == 19 ? 4 : 5, name, sourceOf(cpuLabel(), channel), firmware});
            ReadChannelRange(channel, *block);
        } else {
            enterFixedChannel(*findFixed(fixed, channel), read, firmware, false);
            // Channel 8 feeds two blocks, PressDif and PressMedium, from the same descriptor and
            // range cell.
            if (channel == 8)
                enterFixedChannel({8, "PressMedium", 5}, read, firmware, false);
        }
    }
}

void CheckBlockCpu2() {
    blocklink::sendIdentify();
    const auto& a = linkState().Answer;
    // Older firmware reports its version as a 16-bit major part and a two-digit minor part.
    const QString firmware = a[2] < 8 ? QString::number(a[2] + 256 * a[3]) + QLatin1Char('.') +
                                            QStringLiteral("%1").arg(a[4], 2, 10, QLatin1Char('0'))
                                      : QStringLiteral("%1.%2.%3").arg(a[2]).arg(a[3]).arg(a[4]);
    for (int channel = 0; channel <= 3; ++channel) {
        const CellRead read = readDescriptor(channel);
        if (!present(read))
            continue;
        // Channels 0 and 2 are gases named by type, and are read again before use; 1 and 3 have a
        // fixed meaning.
        if (channel == 0 || channel == 2)
            enterGasChannel(channel, read, cpuLabel(), firmware, 2,
                            QStringLiteral("CheckBlockCPU(ch:") + QString::number(channel) +
                                QStringLiteral("): "),
                            true, false);
        else if (channel == 1)
            enterFixedChannel({1, "O2", 1, true}, read, firmware, false);
        else
            enterFixedChannel({3, "Tint", 4}, read, firmware, false);
    }
}

void CheckBlockRizuZA() {
    const QString firmware = identifyFirmware(2);
    constexpr int channel = 0;
    const CellRead read = readDescriptor(channel);
    if (!present(read))
        return;
    const QString name = modMain::GetIrGasName(read.data[0]);
    const auto block = blockOfChannelName(name, QStringLiteral("CheckBlockRizuZA: "));
    if (!block)
        return;
    BlockInfo& info = blockState().BlockTable[*block];
    // A block that another reader has already entered keeps its sources, firmware and range; this
    // module is then not added as a source.
    if (!info.Active) {
        enterBlock({*block, 2, name, sourceOf(QStringLiteral("RizuZA"), channel), firmware});
        ReadChannelRange(channel, *block, true);
    }
    // Applies even when the block was already active, so CO2 ends in group 1 although it is
    // entered above with group 2.
    if (name == QLatin1String("CO2"))
        info.Group = 1;
}

void CheckBlockDodeRiri() {
    const QString firmware = identifyFirmware(2);
    for (int channel = 0; channel <= 6; ++channel) {
        const CellRead read = readDescriptor(channel);
        // Channel 6 is the module's NTC temperature: read, not offered.
        if (!present(read) || channel == 6)
            continue;
        const int type = read.data[0];
        const QString name = type >= 9 && type <= 17 ? modMain::GetElchGasName(type) : QStringLiteral("???");
        const auto block = blockOfChannelName(name, QStringLiteral("CheckBlockDodeRiri (ch:") +
                                                        QString::number(channel) + QStringLiteral("): "));
        if (!block)
            continue;
        enterBlock({*block, 2, name, sourceOf(QStringLiteral("DodeRiri"), channel), firmware});
        ReadChannelRange(channel, *block);
    }
}

void CheckBlockRoroRU() {
    const QString firmware = identifyFirmware(2);
    for (int channel = 0; channel <= 7; ++channel) {
        // An analogue input is present unless its type byte is 0.
        const CellRead read = readDescriptor(channel);
        if (read.data[0] == 0)
            continue;
        // Byte 1 equal to 1 selects the "I_" name, other values "U_". No name lookup is needed, as
        // the channel fixes the block: channel 3 is block 42, and the eight inputs fill 39..46.
        const QString name =
            (read.data[1] == 1 ? QStringLiteral("I_") : QStringLiteral("U_")) + QString::number(channel);
        const int block = 39 + channel;
        enterBlock({block, 9, name, sourceOf(QStringLiteral("RoroRU"), channel), firmware});
        ReadChannelRange(channel, block);
    }
}

void CheckBlockZuveVodav() {
    const QString firmware = identifyFirmware(2);
    const QString label = QStringLiteral("ZuveVodav");
    const std::initializer_list<FixedChannel> fixed = {{3, "PressDif", 5}, {4, "PressAbs", 5}, {5, "O2", 1}};
    for (int channel = 0; channel <= 9; ++channel) {
        const CellRead read = readDescriptor(channel);
        // Channels 1 and 8 are never offered, even when present. This also keeps them away from
        // the list lookup below, which has no entry for them.
        if (!present(read) || channel == 1 || channel == 8)
            continue;
        const QString prefix =
            QStringLiteral("CheckBlockZuveVodav(ch:") + QString::number(channel) + QStringLiteral("): ");
        if (channel == 0 || channel == 2 || channel == 9) {
            const QString name = modMain::GetTemperatureChannelName(read.data[0]);
            const auto block = blockOfChannelName(name, prefix);
            if (!block)
                continue;
            enterBlock({*block, 4, name, sourceOf(label, channel), firmware});
            ReadChannelRange(channel, *block);
        } else if (channel == 6 || channel == 7) {
            enterGasChannel(channel, read, label, firmware, 2, prefix, true, false);
        } else {
            // Only channels 3, 4 and 5 get here. They are entered directly because
            // enterFixedChannel would label them as CPU sources; no divider is set for O2.
            const FixedChannel* f = findFixed(fixed, channel);
            const QString name = QString::fromLatin1(f->name);
            const int block = blocklink::blockOfName(name);
            enterBlock({block, f->group, name, sourceOf(label, channel), firmware});
            ReadChannelRange(channel, block);
        }
    }
}

void CheckBlockVoc() {
    if (modMain::ModuleTypeInCurrentDevice(4) != modulekind::VocSensor)
        return;
    // The cell's content is not used; an answer is enough to show that the sensor can be reached.
    if (!blocklink::readCell(32).answered)
        return;
    const int block = blocklink::blockOfName(QStringLiteral("VOC"));
    if (block == NoBlock)
        return;
    // There is no channel number and no version read here, so source and firmware are fixed texts.
    // The range is fixed as well, at 0..20000.
    enterBlock({block, 1, QStringLiteral("VOC"), QStringLiteral("VOC_module"), QStringLiteral("...")});
    BlockInfo& info = blockState().BlockTable[block];
    info.RangeMin = 0;
    info.RangeMax = 20000;
}

// Fills the range of a block that has already been entered. A lost answer leaves the fields not
// yet set as they were, which is why SetBlockRanges checks the limits later.
void ReadChannelRange(int channel, int block, bool fromIrRangeCode) {
    BlockInfo& info = blockState().BlockTable[block];
    if (!fromIrRangeCode) {
        const CellRead read = blocklink::readCell(cellOf(channel, channelblock::Range));
        if (!read.answered)
            return;
        const auto range = channelblock::decodeRange(read.data);
        info.RangeMin = float(range.minimum);
        info.RangeMax = float(range.maximum);
        return;
    }
    const bool standalone = modulekind::isMiniAnalyserSensor(linkState().ModuleType);
    const CellRead rangeCell = blocklink::readCell(standalone ? 66 : 14);
    if (!rangeCell.answered)
        return;
    const int code = rangeCell.data[0] + 256 * rangeCell.data[1];
    blockState().IrDeltaPpm = code;
    // A code found in the range table counts in steps of 250, so 40 gives 10000. The index 255
    // marks an unknown code, which gets 250000.
    info.RangeMax = modMain::GetIrRangeIndex(code) != 255 ? float(code) * 250.0f : 250000.0f;
    const CellRead dividerCell = blocklink::readCell(standalone ? 67 : 15);
    if (!dividerCell.answered)
        return;
    info.Divider = dividerCell.data[0] + 256 * dividerCell.data[1];
    info.RangeMin = 0;
}

// Module type 152 uses the packed form whatever its firmware; other types need at least 10.3.4.
bool UsesPackedDescriptor() {
    return linkState().ModuleType == 152 ||
           modMain::VersionAtLeast(GetCpuFirmwareVersion(), QStringLiteral("10.3.4"));
}

void ReadBlockDescriptors() {
    const bool packed = UsesPackedDescriptor();
    constexpr std::uint8_t descriptorMemory = 5;
    for (int block = 0; block < BlockCount; ++block) {
        const CellRead read = blocklink::readCell(4 * block, descriptorMemory);
        // The first lost answer ends the whole pass, so later blocks keep the unit and decimals
        // their reader entered, if it did.
        if (!read.answered)
            return;
        BlockInfo& info = blockState().BlockTable[block];
        info.DescriptorByte = read.data[3];
        const int packedByte = read.data[2];
        if (packed) {
            // The low three bits hold the decimals and the upper five the unit: 42 gives 2
            // decimals and unit 5.
            info.Decimals = packedByte % 8;
            info.Unit = (packedByte / 8) % 32;
            continue;
        }
        info.Decimals = packedByte > 5 ? 0 : packedByte;
        // The unit is derived from the decimals as read, so this must come before they may be
        // cleared below.
        info.Unit = modMain::GetBlockUnitCode(block, info.Decimals, linkState().ModuleType).value_or(0);
        // Older firmware kept decimals for ppm values that it shows whole.
        const bool fromCpu = info.Sources.contains(cpuLabel());
        // The stored firmware is the CPU's even if a slot module shares the block, because
        // enterBlock protects it. Comparing it with a CPU version is therefore valid.
        const bool oldCpu =
            fromCpu && !modMain::VersionAtLeast(info.FirmwareVersion, QStringLiteral("10.3.3"));
        const bool oldElectrochemical =
            !fromCpu && info.Sources.contains(QLatin1String("DodeRiri")) &&
            !modMain::VersionAtLeast(info.FirmwareVersion, QStringLiteral("20.5"));
        // With CPU firmware 10.3.2, unit 0 and one decimal, the block ends with 0 decimals. Blocks
        // in other units keep theirs.
        if ((oldCpu || oldElectrochemical) && info.Unit == 0 && info.Decimals > 0)
            info.Decimals = 0;
    }
}

} // namespace modBlock
