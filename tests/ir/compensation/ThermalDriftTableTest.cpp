/*
 * Checks how a drift table of two curves is coded into module cells, parsed from text, and written
 * to and read from a simulated module. The first tests use the byte and text conversions alone;
 * the later ones put FullTable through Writes and Write, or call Read, and compare the cell
 * numbers and frames on the bus. The table fills cells 416 to 437: for each curve one reference,
 * five signals and five temperatures, the second curve lying 11 cells above the first.
 */
#include "ir/compensation/ThermalDriftTable.h"
#include "common/DecimalPoint.h"
#include "ir/engine/IrDeviceFixture.h"

#include <gtest/gtest.h>

namespace drift = ir::drift;

namespace {

// Every value of both curves set: reference r + c, signals s + k, temperatures 10 k degC.
drift::Table FullTable() {
    drift::Table table;
    for (int c = 0; c < drift::Curves; ++c) {
        drift::Curve& curve = table[std::size_t(c)];
        curve.reference = std::uint32_t(10000 * c);
        for (int k = 0; k < drift::Points; ++k) {
            // No two signals are equal, so a mixed-up point or curve shows: point 3 is 103000 in
            // curve 0 and 103100 in curve 1.
            curve.signal[std::size_t(k)] = 100000 + 1000 * k + 100 * c;
            curve.hundredths[std::size_t(k)] = 1000 * (k + 1);
            curve.inUse[std::size_t(k)] = k < 2;
        }
    }
    return table;
}

} // namespace

// Values go low byte first. Signals are offset by 8388608 and temperatures by 32768, so negatives
// fit: 1000 + 32768 = 33768 = 131 * 256 + 232. The third temperature byte is 0 for a point in use
// and 1 otherwise.
TEST(ThermalDriftCells, ValuesTravelInTheModulesBytes) {
    EXPECT_EQ(drift::ReferenceBytes(10000), (drift::CellData{16, 39, 0, 0}));
    EXPECT_EQ(drift::SignalBytes(100000), (drift::CellData{160, 134, 129, 0}));
    EXPECT_EQ(drift::SignalBytes(-8388608), (drift::CellData{0, 0, 0, 0}));
    EXPECT_EQ(drift::TemperatureBytes(1000, true), (drift::CellData{232, 131, 0, 0}));
    EXPECT_EQ(drift::TemperatureBytes(1000, false), (drift::CellData{232, 131, 1, 0}));
    EXPECT_EQ(drift::TemperatureBytes(-2000, true), (drift::CellData{0x30, 0x78, 0, 0}));
}

TEST(ThermalDriftCells, TheReferenceComesBackFromThreeBytesAndAnyFlagButZeroIsOutOfUse) {
    EXPECT_EQ(drift::ReferenceOf({16, 39, 0, 99}), 10000u);
    // A cell that did not answer reads as four bytes of 255.
    const drift::CellData unanswered{255, 255, 255, 255};
    // All bytes at 255 decode to the top of each range, for example 65535 - 32768 = 32767 for the
    // temperature.
    EXPECT_EQ(drift::ReferenceOf(unanswered), 16777215u);
    EXPECT_EQ(drift::SignalOf(unanswered), 8388607);
    EXPECT_EQ(drift::HundredthsOf(unanswered), 32767);
    EXPECT_FALSE(drift::InUseOf(unanswered));
    EXPECT_FALSE(drift::InUseOf({232, 131, 7, 0}));
    EXPECT_TRUE(drift::InUseOf({232, 131, 0, 5}));
    EXPECT_EQ(drift::HundredthsOf({232, 131, 0, 0}), 1000);
}

TEST(ThermalDriftTexts, ReferencesAndSignalsReadTheirLeadingNumberWithinWhatTheCellsHold) {
    // One text can suit one kind and not the other: a reference takes 0 to 16777215, a signal
    // -8388608 to 8388607. Text without a leading number gives no value rather than 0.
    const struct {
        const char* text;
        std::optional<std::uint32_t> reference;
        std::optional<std::int32_t> signal;
    } cases[] = {
        {"1 669 675", 1669675u, 1669675},
        {"  10000 ppm", 10000u, 10000},
        {"2.5", 2u, 2}, // halves to the even neighbour
        {"3.5", 4u, 4},
        {"-1", std::nullopt, -1},
        {"16777215", 16777215u, std::nullopt},
        {"16777216", std::nullopt, std::nullopt},
        {"8388607", 8388607u, 8388607},
        {"-8388608", std::nullopt, -8388608},
        {"-8388609", std::nullopt, std::nullopt},
        {"", std::nullopt, std::nullopt},
        {"---", std::nullopt, std::nullopt},
        {"abc", std::nullopt, std::nullopt},
        {"1e300", std::nullopt, std::nullopt},
    };
    for (const auto& c : cases) {
        EXPECT_EQ(drift::ReferenceFromText(QString::fromLatin1(c.text)), c.reference) << c.text;
        EXPECT_EQ(drift::SignalFromText(QString::fromLatin1(c.text)), c.signal) << c.text;
    }
}

// The limits apply before rounding: 70.004 would round to 7000 yet is refused. The whole text must
// be a number, so a trailing letter O fails too.
TEST(ThermalDriftTexts, TemperaturesAreNumbersFromMinus20To70) {
    const struct {
        QString text;
        std::optional<std::int32_t> hundredths;
    } cases[] = {
        {dec("-20.00"), -2000},
        {QStringLiteral("70"), 7000},
        {dec("23.456"), 2346},
        {dec("70.01"), std::nullopt},
        {dec("-20.01"), std::nullopt},
        {dec("70.004"), std::nullopt},
        {QStringLiteral("---"), std::nullopt},
        {QString(), std::nullopt},
        {QStringLiteral("2O"), std::nullopt},
    };
    for (const auto& c : cases)
        EXPECT_EQ(drift::TemperatureFromText(c.text), c.hundredths) << c.text.toStdString();
    EXPECT_EQ(drift::TemperatureText(1000), dec("10.00"));
    EXPECT_EQ(drift::TemperatureText(-5), dec("-0.05"));
    EXPECT_EQ(drift::TemperatureText(std::nullopt), "---");
}

TEST(ThermalDriftTable, WritesBothReferencesThenBothCurvesSignalsThenTheirTemperatures) {
    std::vector<int> cells;
    for (const auto& [cell, bytes] : drift::Writes(FullTable()))
        cells.push_back(cell);
    // The write order is not the cell order: both references come first, then the signals from 417
    // and 428, then the temperatures from 422 and 433.
    std::vector<int> expected{416, 427};
    for (int first : {417, 428, 422, 433})
        for (int k = 0; k < drift::Points; ++k)
            expected.push_back(first + k);
    EXPECT_EQ(cells, expected);
}

class ThermalDriftDevice : public IrDeviceFixture {};

TEST_F(ThermalDriftDevice, ReadsTheCellsInOrderAndShowsUnansweredOnesAsUnread) {
    bus.module(1).silentCells = {418, 434};
    const drift::Table table = drift::Read();
    // Reading goes upwards through the cells, and a silent cell is asked three times before the
    // next one. Cell 418 is signal 1 of curve 0, and 434 is temperature 1 of curve 1.
    QList<QByteArray> expected;
    for (int cell = 416; cell <= 437; ++cell)
        for (int tries = cell == 418 || cell == 434 ? 3 : 1; tries > 0; --tries)
            expected << cellRead(cell);
    EXPECT_EQ(frames(), expected);
    EXPECT_EQ(table[1].reference, 10000u);
    EXPECT_EQ(table[0].signal[0], 100000);
    EXPECT_EQ(table[0].signal[1], std::nullopt);
    EXPECT_EQ(table[1].hundredths[1], std::nullopt);
    EXPECT_FALSE(table[1].inUse[1]);
    EXPECT_EQ(table[1].hundredths[0], 1000);
    EXPECT_TRUE(table[1].inUse[0]);
    EXPECT_FALSE(table[1].inUse[2]);
}

TEST_F(ThermalDriftDevice, AWriteTheModuleDoesNotTakeEndsTheWrites) {
    bus.module(1).readOnly[420] = true;
    EXPECT_FALSE(drift::Write(FullTable()));
    const QList<QByteArray> sent = framesOf(19);
    ASSERT_EQ(sent.size(), 6); // 416, 427, 417..420
    // Cell 420 holds signal 3 of curve 0: 103000 + 8388608 = 0x819258, low byte first. The refused
    // write is the last one sent, and nothing is stored.
    EXPECT_EQ(sent.last(), cellWrite(420, {0x58, 0x92, 0x81, 0}));
    EXPECT_EQ(bus.module(1).storeCount, 0);

    bus.module(1).readOnly.clear();
    bus.clearReceived();
    EXPECT_TRUE(drift::Write(FullTable()));
    // A new Write sends all 22 cells again instead of resuming at the refused one.
    EXPECT_EQ(framesOf(19).size(), 22);
    EXPECT_EQ(bus.module(1).cell(427), (sim::Cell{16, 39, 0, 0}));
}
