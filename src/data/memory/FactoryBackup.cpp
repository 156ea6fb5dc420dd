/*
 * Builds a certificate backup in two steps: the cells of the present modules are read into four
 * images, then a summary block is composed inside the first image. Composing goes through
 * BlockWriter, which holds that image, the day number and the text of a failure. Channel types
 * come from each module's own image, while units and ranges come from the block table. The images
 * must be read first, since composing takes its channel types from them. A divider of 0 ends
 * composing early, and the bytes already put stay in the image.
 */
#include "data/memory/FactoryBackup.h"

#include "core/NumberText.h"
#include "data/memory/CertificateData.h"
#include "data/memory/MemoryTransfer.h"
#include "link/LinkState.h"

#include <initializer_list>
#include <utility>

namespace certificate {

namespace {

// The byte offsets of the block in the main unit's image.
constexpr int BlockStart = 3071;
// Seven header bytes put the first record at 3117. Three records of ten bytes, with a 255 between
// neighbours, then end at 3148, right before the next part.
constexpr int MultiSensorPart = 3110;
constexpr int ElectrochemicalPart = 3149;
// Six steps of 11 bytes, a 255 and a ten-byte record each, fill 3156..3221.
constexpr int ElectrochemicalRecords = 3156;
// Four slots of 12 bytes fill 3222..3269.
constexpr int IrRecords = 3222;
constexpr int BlockDescriptors = 3270;

// The image offset of the channel-type byte of a channel (its block's first cell).
constexpr int ChannelTypeOffset(int channel) {
    // Blocks are 16 cells apart from cell 256 and a cell has four bytes, so channel 4 gives 4 *
    // 320 = 1280.
    return 4 * (256 + 16 * channel);
}

// Keeps a reference to the image, which must outlive the writer.
class BlockWriter {
public:
    BlockWriter(ModuleMemoryImage& image, int today) : image_(image), today_(today) {}

    void put(int offset, std::uint8_t value) { image_.setByte(offset, value); }
    void fill255(int first, int last) {
        for (int offset = first; offset <= last; ++offset)
            put(offset, 255);
    }
    // A value as bytes, least significant first.
    void putBytes(int offset, double value, int count) {
        // value is a copy, so the rounding GetValueByte stores back does not reach the caller. A
        // range of 1000 with count 2 gives 232, then 3.
        for (int n = 1; n <= count; ++n)
            put(offset + n - 1, GetValueByte(value, n));
    }
    void putToday(int offset) { putBytes(offset, today_, 2); }
    // The packed unit and decimals, then the range of block b (two bytes).
    bool putPackAndRange(int offset, int b) {
        // The range is fetched before anything is put, so a divider of 0 leaves these three bytes
        // as they were.
        const std::optional<double> range = GetBlockRange(b);
        if (!range) {
            failure_ = QStringLiteral("Division by zero: block %1 has the divider 0").arg(b);
            return false;
        }
        put(offset, PackUnitDecimals(b));
        putBytes(offset + 1, *range, 2);
        return true;
    }
    void putSerial(int offset, const QString& serialText) {
        // A serial that was not read ("err") gives 0.
        putBytes(offset, modMain::LeadingNumber(serialText), 4);
    }
    const QString& failure() const { return failure_; }

private:
    ModuleMemoryImage& image_;
    int today_;
    QString failure_;
};

// One channel record of ten bytes: its type, pack and range of block, today, four bytes 255.
bool putChannelRecord(BlockWriter& w, int offset, std::uint8_t type, int block) {
    // Type and block are separate because the O2 channel stores its own type byte but takes unit
    // and range from the O2 block. Offsets 1 to 3 hold pack and range, 4 and 5 the day.
    w.put(offset, type);
    if (!w.putPackAndRange(offset + 1, block))
        return false;
    w.putToday(offset + 4);
    w.fill255(offset + 6, offset + 9);
    return true;
}

// Records of channels whose block is their own type, each at its offset.
bool putChannelRecords(BlockWriter& w, const ModuleMemoryImage& image,
                       std::initializer_list<std::pair<int, int>> channelsAt) {
    for (const auto& [channel, offset] : channelsAt) {
        // The type byte doubles as the block number here, so the record describes the block of
        // that type.
        const std::uint8_t type = image.byte(ChannelTypeOffset(channel));
        if (!putChannelRecord(w, offset, type, type))
            return false;
    }
    return true;
}

// The main-unit part: channels 4 (O2), 2 and 3 of its own image, then channel 8.
bool composeMainUnit(BlockWriter& w, const ModuleMemoryImage& main, int o2Block) {
    // main is the very image being written. The bytes read from it lie at 1536 or below, well
    // under 3071, so no put changes a later read.
    w.put(3071, 1);
    w.put(3072, 255);
    w.putToday(3073);
    w.put(3075, main.byte(ChannelTypeOffset(4) + 1));
    if (!putChannelRecord(w, 3076, main.byte(ChannelTypeOffset(4)), o2Block))
        return false;
    w.put(3086, 255);
    if (!putChannelRecords(w, main, {{2, 3087}, {3, 3098}}))
        return false;
    w.put(3097, 255);
    w.put(3108, main.byte(ChannelTypeOffset(8)));
    w.put(3109, PackUnitDecimals(16));
    return true;
}

// Slot h's number, serial and version.
void putModuleHeader(BlockWriter& w, int offset, int slot, const BackupModule& module) {
    // Takes seven bytes: the slot, four of serial and two of version.
    w.put(offset, std::uint8_t(slot));
    w.putSerial(offset + 1, module.serialText);
    w.put(offset + 5, module.versionMajor);
    w.put(offset + 6, module.versionMinor);
}

bool composeMultiSensor(BlockWriter& w, const ModuleMemoryImage& image, int h, const BackupModule& module,
                        int o2Block) {
    putModuleHeader(w, MultiSensorPart, h, module);
    if (!putChannelRecord(w, 3117, image.byte(ChannelTypeOffset(5)), o2Block))
        return false;
    w.put(3127, 255);
    if (!putChannelRecords(w, image, {{6, 3128}, {7, 3139}}))
        return false;
    w.put(3138, 255);
    return true;
}

bool composeElectrochemical(BlockWriter& w, const ModuleMemoryImage& image, int e,
                            const BackupModule& module) {
    putModuleHeader(w, ElectrochemicalPart, e, module);
    for (int j = 0; j < 6; ++j) {
        const int record = ElectrochemicalRecords + 11 * j;
        // The 255 comes first in each 11-byte step, so the channel record starts one byte later.
        w.put(record, 255);
        if (!putChannelRecords(w, image, {{j, record + 1}}))
            return false;
    }
    return true;
}

void composeIr(BlockWriter& w, const ModuleMemoryImage& image, int k, const BackupModule& module) {
    // The place follows the slot, not the order in which modules are found: slot 2 writes at 3246
    // even when slot 1 has no IR module. No range is stored, so this part cannot fail on a
    // divider.
    const int record = IrRecords + 12 * k;
    w.putSerial(record, module.serialText);
    w.put(record + 4, module.versionMajor);
    w.put(record + 5, module.versionMinor);
    w.put(record + 6, 255);
    const std::uint8_t type = image.byte(ChannelTypeOffset(0));
    w.put(record + 7, type);
    w.put(record + 8, PackUnitDecimals(type));
    w.putToday(record + 9);
    w.put(record + 11, 255);
}

} // namespace

BackupReadOutcome ReadBackupImages(ModuleImages& images, const BackupModules& modules, int lastCell,
                                   const std::function<void(int module, int cell)>& beforeCell) {
    // Cells that are not read, and the images of absent modules, therefore hold 255 throughout.
    for (ModuleMemoryImage& image : images)
        image.fill(255);
    for (int m = 0; m < 4; ++m) {
        // The device address is computed anew after each change of Slot, before the read. Slot is
        // not restored: it stays at 3 after a full run, or at the module where reading stopped.
        linkState().Slot = std::uint8_t(m);
        modMain::ComputeDeviceAddress();
        if (!modules[std::size_t(m)].present)
            continue;
        const flashee::ReadOutcome read =
            flashee::ReadCells(images[std::size_t(m)], 0, lastCell, [&](int cell) {
                if (beforeCell)
                    beforeCell(m, cell);
                // The callback's caller cannot cancel through it; true is returned for each cell.
                return true;
            });
        if (!read.complete)
            return {false, m, read.stoppedAt};
    }
    return {true, -1, -1};
}

QString ComposeFactoryBackup(ModuleImages& images, const BackupModules& modules, int today, int o2Block) {
    std::array<std::uint8_t, 4> types{};
    for (std::size_t m = 0; m < 4; ++m)
        types[m] = modules[m].type;
    BlockWriter w(images[0], today);
    if (!composeMainUnit(w, images[0], o2Block))
        return w.failure();
    // The first multi-sensor by slot is the one recorded, and likewise the first electrochemical
    // module below. The test for 255 must precede the use of h as an index.
    const int h = FindSlotOfKindIn(types, MultiSensor);
    if (h != 255 && !composeMultiSensor(w, images[std::size_t(h)], h, modules[std::size_t(h)], o2Block))
        return w.failure();
    const int e = FindSlotOfKindIn(types, Electrochemical);
    if (e != 255 && !composeElectrochemical(w, images[std::size_t(e)], e, modules[std::size_t(e)]))
        return w.failure();
    // Unlike the other kinds, each slot is asked separately, so several IR modules can be
    // recorded.
    for (int k = 0; k < 4; ++k)
        if (FindSlotOfKindIn(types, IrModule, k) != 255)
            composeIr(w, images[std::size_t(k)], k, modules[std::size_t(k)]);
    // One byte a block, filling 3270..3333, the end of the backup block.
    for (int b = 0; b < 64; ++b)
        w.put(BlockDescriptors + b, PackUnitDecimals(b));
    return {};
}

QString BackupFileName(const BackupModule& module) {
    // replace changes its string in place, hence the copy of the name. Serial 00012345 and name "A
    // B" give "FlashEE_00012345_A_B.bin".
    return QStringLiteral("FlashEE_") + module.serialText + u'_' + QString(module.name).replace(u' ', u'_') +
           QStringLiteral(".bin");
}

} // namespace certificate
