/*
 * Checks the conversions between a sensor cell's four bytes and the values they hold, without a
 * bus or a window. Each range is tried at its edges and just past them, where the encoders give no
 * value instead of a clamped one.
 */
#include "ir/engine/IrState.h"
#include "ir/standalone/StandAloneIrCells.h"

#include <gtest/gtest.h>

#include <limits>

namespace cells = ir::standalone;

// Low byte first and offset by 8388608: FF FF 7F is 8388607, hence -1. The differing byte 0 has no
// effect.
TEST(StandAloneCells, X20SitsInBytes1To3AndByte0IsLeftToTheMainUnit) {
    EXPECT_EQ(cells::decodeX20({7, 0xFF, 0xFF, 0x7F}), -1);
    EXPECT_EQ(cells::decodeX20({0, 0x00, 0x00, 0x80}), 0);
    EXPECT_EQ(cells::decodeX20({255, 0x00, 0x00, 0x00}), ir::Offset24Min);
}

// A low-first word: 10 + 256 * 1 = 266.
TEST(StandAloneCells, ADividerOf0IsReadAs1) {
    EXPECT_EQ(cells::dividerOf({0, 0, 9, 9}), 1);
    EXPECT_EQ(cells::dividerOf({10, 1, 0, 0}), 266);
}

// 500000 is 0x07A120, so the bytes are 20, A1 and 80 + 07.
TEST(StandAloneCells, AmplitudesAreLowMiddleAnd128PlusHighByteWithinTheirRange) {
    const struct {
        double value;
        std::optional<cells::CellData> bytes;
    } cases[] = {
        {0, cells::CellData{0x00, 0x00, 0x80, 0}},
        {500000, cells::CellData{0x20, 0xA1, 0x87, 0}},
        {8388607, cells::CellData{0xFF, 0xFF, 0xFF, 0}},
        {8388608, std::nullopt},
        {-1, std::nullopt},
        {std::numeric_limits<double>::quiet_NaN(), std::nullopt},
    };
    for (const auto& c : cases) {
        EXPECT_EQ(cells::encodeAmplitude(c.value), c.bytes) << c.value;
        if (c.bytes) {
            EXPECT_EQ(cells::decodeAmplitude(*c.bytes), std::int32_t(c.value));
        }
    }
}

// 45.5 gives 4550 + 32768 = 37318 = 0x91C6; decoding returns hundredths, not degrees.
TEST(StandAloneCells, HeaterTargetsAreOffset16HundredthsWithinTheirRange) {
    const struct {
        double celsius;
        std::optional<std::uint16_t> word;
    } cases[] = {
        {45.5, 0x91C6},
        {0, 32768},
        {-327.68, 0},
        {327.67, 65535},
        {327.68, std::nullopt},
        {-327.69, std::nullopt},
        {std::numeric_limits<double>::infinity(), std::nullopt},
    };
    for (const auto& c : cases)
        EXPECT_EQ(cells::encodeHeaterTarget(c.celsius), c.word) << c.celsius;
    EXPECT_EQ(cells::decodeHeaterTarget({1, 0, 0xC6, 0x91}), 4550);
}

TEST(StandAloneCells, ByteSettingsAndHeaterModes) {
    EXPECT_EQ(cells::byteSetting(255), 255);
    EXPECT_EQ(cells::byteSetting(0), 0);
    EXPECT_EQ(cells::byteSetting(256), std::nullopt);
    EXPECT_EQ(cells::byteSetting(-1), std::nullopt);
    EXPECT_EQ(cells::heaterModeOf(2), 2);
    // An unknown mode falls back to 0.
    EXPECT_EQ(cells::heaterModeOf(3), 0);
}
