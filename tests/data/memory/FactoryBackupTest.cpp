// The factory backup block composed from fixture images, byte for byte.
#include "data/memory/FactoryBackup.h"
#include "blocks/BlockState.h"
#include "data/memory/CertificateData.h"

#include <gtest/gtest.h>

namespace {

using namespace certificate;

// 160 x 256 + 40 = 41000; the composed records hold the date low byte first.
constexpr int Today = 41000; // bytes 40, 160

// Offset of a channel's type byte in an image.
int typeOffset(int channel) {
    // An image cell has 4 bytes, and a channel takes 16 cells from cell 256 on: channel 4 starts
    // at 4 x (256 + 64) = 1280.
    return 4 * (256 + 16 * channel);
}

// SetUp fills the global block table, four module images and the main module's entry. A test adds
// further modules, composes, and compares ranges of images[0] with literal bytes or with the copy
// taken beforehand.
class FactoryBackup : public ::testing::Test {
protected:
    // The fill pattern is shifted by 50 per image, so the same offset holds a different value in
    // each of the four. A byte taken from the wrong image, or a byte overwritten by mistake,
    // therefore shows up in the comparisons.
    void SetUp() override {
        resetBlockState();
        block(1, 1, 2, 2500, 100);  // O2: pack 1 x 8 + 2 = 10, range 25
        block(9, 0, 0, 100000, 1);  // CO: range limited to 65025 = 1, 254
        block(10, 3, 1, 20000, 10); // NO: pack 25, range 2000 = 208, 7
        block(16, 2, 1, 1000, 1);   // pack 17
        // Block 11 and every other stays inactive.
        for (int m = 0; m < 4; ++m)
            for (int i = 0; i < ModuleMemoryImage::Size; ++i)
                images[std::size_t(m)].setByte(i, std::uint8_t((i + 50 * m) % 251));
        ModuleMemoryImage& main = images[0];
        main.setByte(typeOffset(4), 1);
        // This byte follows channel 4's type byte and is expected again at 3075, just before the
        // type in the composed record.
        main.setByte(typeOffset(4) + 1, 77);
        main.setByte(typeOffset(2), 9);
        main.setByte(typeOffset(3), 11);
        main.setByte(typeOffset(8), 18);
        modules[0] = {true, 230, "Orvix III", "12345678", 14, 3};
        // The copy is taken after the type bytes are set, so that unchanged() compares with
        // exactly what the composition was given.
        original = images[0];
    }
    void TearDown() override { resetBlockState(); }

    // Activates one row of the table. The expected bytes follow from it: unit x 8 + decimals, and
    // rangeMax / divider as two bytes, low byte first, so 20000 / 10 = 2000 = 7 x 256 + 208.
    static void block(int b, int unit, int decimals, float rangeMax, int divider) {
        BlockInfo& info = blockState().BlockTable[b];
        info.Active = true;
        info.Unit = unit;
        info.Decimals = decimals;
        info.RangeMax = rangeMax;
        info.Divider = divider;
    }
    // Bytes first..last of the main unit's image after composing.
    std::vector<int> at(int first, int last) const {
        // Both bounds are inclusive. The bytes are widened to int so that they compare with plain
        // number lists.
        std::vector<int> out;
        for (int i = first; i <= last; ++i)
            out.push_back(images[0].byte(i));
        return out;
    }
    std::vector<int> unchanged(int first, int last) const {
        std::vector<int> out;
        for (int i = first; i <= last; ++i)
            out.push_back(original.byte(i));
        return out;
    }
    // An empty string means success. A failed ASSERT leaves this helper only, so the test goes on
    // with its own checks.
    void compose() { ASSERT_EQ(ComposeFactoryBackup(images, modules, Today, 1), ""); }

    ModuleImages images;
    BackupModules modules;
    ModuleMemoryImage original;
};

TEST_F(FactoryBackup, TheMainUnitPartAlone) {
    compose();
    EXPECT_EQ(at(3071, 3086),
              (std::vector<int>{1, 255, 40, 160, 77, 1, 10, 25, 0, 40, 160, 255, 255, 255, 255, 255}));
    // Channel 2 (CO, range 100000 limited), channel 3 (inactive block 11: 255, range 0).
    EXPECT_EQ(at(3087, 3097), (std::vector<int>{9, 0, 1, 254, 40, 160, 255, 255, 255, 255, 255}));
    EXPECT_EQ(at(3098, 3107), (std::vector<int>{11, 255, 0, 0, 40, 160, 255, 255, 255, 255}));
    EXPECT_EQ(at(3108, 3109), (std::vector<int>{18, 17}));
    // Without the other modules their parts keep the main unit's own bytes; descriptors follow.
    EXPECT_EQ(at(3110, 3269), unchanged(3110, 3269));
    // The descriptors are indexed by block number: 3270 + 1 holds block 1's 10, and the inactive
    // block 11 gives 255.
    EXPECT_EQ(images[0].byte(3270 + 1), 10);
    EXPECT_EQ(images[0].byte(3270 + 9), 0);
    EXPECT_EQ(images[0].byte(3270 + 11), 255);
    EXPECT_EQ(images[0].byte(3270 + 63), 255);
    // Together with the next check this confines the composition to bytes 3071 to 3333.
    EXPECT_EQ(at(0, 3070), unchanged(0, 3070));
    EXPECT_EQ(at(3334, 4095), unchanged(3334, 4095));
}

TEST_F(FactoryBackup, ElectrochemicalInSlot2AndIrInSlot3) {
    modules[2] = {true, 33, "DodeRiri", "00012345", 1, 4};
    modules[3] = {true, 19, "RizuZA II CO2", "19000123", 2, 7};
    for (int j = 0; j < 6; ++j)
        images[2].setByte(typeOffset(j), std::uint8_t(j == 0 ? 9 : j == 1 ? 10 : 200));
    images[3].setByte(typeOffset(0), 10);
    compose();
    EXPECT_EQ(at(3110, 3148), unchanged(3110, 3148)); // no multi-sensor module
    // The serial text 00012345 is stored as a number, low byte first: 12345 = 0x3039 gives 0x39,
    // 0x30, 0, 0.
    EXPECT_EQ(at(3149, 3155), (std::vector<int>{2, 0x39, 0x30, 0, 0, 1, 4}));
    EXPECT_EQ(at(3156, 3166), (std::vector<int>{255, 9, 0, 1, 254, 40, 160, 255, 255, 255, 255}));
    EXPECT_EQ(at(3167, 3177), (std::vector<int>{255, 10, 25, 208, 7, 40, 160, 255, 255, 255, 255}));
    for (int record : {3178, 3189, 3200, 3211}) // channel types that are no block
        EXPECT_EQ(at(record, record + 10),
                  (std::vector<int>{255, 200, 255, 0, 0, 40, 160, 255, 255, 255, 255}))
            << record;
    // IR records of slots 0..2 keep the main unit's bytes; slot 3's lies at 3258.
    EXPECT_EQ(at(3222, 3257), unchanged(3222, 3257));
    EXPECT_EQ(at(3258, 3269), (std::vector<int>{0x3B, 0xEB, 0x21, 0x01, 2, 7, 255, 10, 25, 40, 160, 255}));
    EXPECT_EQ(images[0].byte(3270), 255);
}

TEST_F(FactoryBackup, TheMultiSensorPartAndASerialThatWasNotRead) {
    modules[1] = {true, 112, "ZuveVodav", "err", 3, 2};
    images[1].setByte(typeOffset(5), 1);
    images[1].setByte(typeOffset(6), 9);
    images[1].setByte(typeOffset(7), 10);
    compose();
    // A serial text that is no number gives four zero bytes, and the rest of the part is still
    // composed from channels 5 to 7.
    EXPECT_EQ(at(3110, 3127),
              (std::vector<int>{1, 0, 0, 0, 0, 3, 2, 1, 10, 25, 0, 40, 160, 255, 255, 255, 255, 255}));
    EXPECT_EQ(at(3128, 3138), (std::vector<int>{9, 0, 1, 254, 40, 160, 255, 255, 255, 255, 255}));
    EXPECT_EQ(at(3139, 3148), (std::vector<int>{10, 25, 208, 7, 40, 160, 255, 255, 255, 255}));
    EXPECT_EQ(at(3149, 3269), unchanged(3149, 3269));
}

TEST_F(FactoryBackup, ADividerOfZeroStopsTheComposition) {
    // Channel 2 of the main unit has type 9, so its range would be divided by this zero; the
    // failure text has to name the block.
    blockState().BlockTable[9].Divider = 0;
    const QString failure = ComposeFactoryBackup(images, modules, Today, 1);
    EXPECT_TRUE(failure.contains("block 9")) << failure.toStdString();
}

TEST(BackupFiles, NamesFromSerialAndModuleName) {
    BackupModule module;
    module.serialText = "00012345";
    module.name = "RizuZA II CO2";
    // The serial text is used as it stands, leading zeros included, and the spaces of the module
    // name become underscores.
    EXPECT_EQ(BackupFileName(module), "FlashEE_00012345_RizuZA_II_CO2.bin");
    module.serialText = "err";
    module.name = "Orvix III";
    EXPECT_EQ(BackupFileName(module), "FlashEE_err_Orvix_III.bin");
}

} // namespace
