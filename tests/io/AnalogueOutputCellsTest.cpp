// The analogue-output cells: output order, cell map, range spans, offered outputs, x values.
#include "io/OutputsFixture.h"

#include "io/AnalogueOutputCells.h"

namespace {

TEST(AnalogueOutputCells, OutputOrderAndCellMap) {
    struct Row {
        int k;
        const char* name;
        int frame, xCell, calCell, sourceCell, rangeCell, byte;
    };
    // Even outputs are voltages and odd ones currents, while frames number the four voltages first
    // and the currents from 4. Output 5, I3, thus has frame 5 / 2 + 4 = 6, x range cell 81 + 10 =
    // 91, calibration cell 80 + 10 = 90, and byte 5 % 4 = 1 in the second source and range code
    // cells.
    const Row rows[] = {
        {0, "U1", 0, 81, 80, 96, 98, 0}, {1, "I1", 4, 83, 82, 96, 98, 1}, {2, "U2", 1, 85, 84, 96, 98, 2},
        {3, "I2", 5, 87, 86, 96, 98, 3}, {5, "I3", 6, 91, 90, 97, 99, 1}, {7, "I4", 7, 95, 94, 97, 99, 3},
        {6, "U4", 3, 93, 92, 97, 99, 2},
    };
    for (const Row& r : rows) {
        SCOPED_TRACE(r.name);
        EXPECT_EQ(aout::OutputName(r.k), QString::fromLatin1(r.name));
        EXPECT_EQ(aout::FrameOfOutput(r.k), r.frame);
        EXPECT_EQ(aout::OutputOfFrame(r.frame), r.k);
        EXPECT_EQ(aout::XRangeCell(r.k), r.xCell);
        EXPECT_EQ(aout::CalibrationCell(r.k), r.calCell);
        EXPECT_EQ(aout::SourceCell(r.k), r.sourceCell);
        EXPECT_EQ(aout::RangeCodeCell(r.k), r.rangeCell);
        EXPECT_EQ(aout::ByteOfOutput(r.k), r.byte);
    }
}

TEST(AnalogueOutputCells, SpanByRangeCodeAndType) {
    struct Row {
        int k;
        bool rangeZero;
        int type;
        double low, high;
    };
    // Types 28 and 29 have a tenth of the voltage span, 1 V or 0.5 V, but the usual current span.
    // For currents a nonzero code raises the low end to 4 mA and keeps 20 mA.
    const Row rows[] = {
        {0, true, 230, 0, 10}, {0, false, 230, 0, 5},  {1, true, 230, 0, 20}, {1, false, 230, 4, 20},
        {2, true, 28, 0, 1},   {2, false, 29, 0, 0.5}, {1, false, 28, 4, 20},
    };
    for (const Row& r : rows) {
        const aout::Span span = aout::OutputSpan(r.k, r.rangeZero, std::uint8_t(r.type));
        EXPECT_EQ(span.low, r.low) << r.k << ' ' << r.type;
        EXPECT_EQ(span.high, r.high) << r.k << ' ' << r.type;
    }
    // The flag says that the code is zero, so the number written is its inverse.
    EXPECT_EQ(aout::RangeCodeToWrite(false), 1);
    EXPECT_EQ(aout::RangeCodeToWrite(true), 0);
}

TEST(AnalogueOutputCells, OutputsOfferedByType) {
    const QList<int> all{0, 1, 2, 3, 4, 5, 6, 7};
    struct Row {
        int type, mode;
        QList<int> user, service;
        int last;
    };
    // The three answers differ on purpose. Type 30 offers the user only output 1 but the service
    // window 0 and 1, and type 144 offers one or two outputs although its last output is 7. A
    // change to one list must not be carried over to the others.
    const Row rows[] = {
        {27, 0, {0, 1}, {0, 1}, 1}, {28, 0, {0, 2}, {0, 2}, 2}, {29, 0, {0, 2}, {0, 2}, 2},
        {30, 0, {1}, {0, 1}, 1},    {144, 0, {0}, {0, 1}, 7},   {152, 3, {1}, {0, 1}, 7},
        {150, 0, all, {0, 1}, 7},   {230, 0, all, all, 7},      {224, 0, all, all, 7},
    };
    for (const Row& r : rows) {
        SCOPED_TRACE(r.type);
        EXPECT_EQ(aout::UserWindowOutputs(std::uint8_t(r.type), std::uint8_t(r.mode)), r.user);
        EXPECT_EQ(aout::ServiceWindowOutputs(std::uint8_t(r.type)), r.service);
        EXPECT_EQ(aout::LastOutput(std::uint8_t(r.type)), r.last);
    }
}

TEST(AnalogueOutputCells, XValueToStoredWordHalvesToEven) {
    struct Row {
        double x, factor;
        std::optional<int> stored;
    };
    // The value is multiplied by the factor, rounded half to even and offset by 32768: 0.25 * 10 =
    // 2.5 gives 2 and is stored as 32770. 3276.7 reaches the top word 65535, while 3276.8 is one
    // step too far and gives no value, as does a NaN.
    const Row rows[] = {
        {-5.0, 10, 32718}, {25.0, 10, 33018}, {0.25, 10, 32770},     {0.75, 10, 32776}, {0.5, 1, 32768},
        {1.5, 1, 32770},   {-2.5, 1, 32766},  {3276.7, 10, 65535},   {3276.8, 10, {}},  {-3276.8, 10, 0},
        {-3276.9, 10, {}}, {12, 0.1, 32769},  {std::nan(""), 1, {}},
    };
    for (const Row& r : rows) {
        const auto stored = aout::StoredWordOfX(r.x, r.factor);
        ASSERT_EQ(stored.has_value(), r.stored.has_value()) << r.x;
        if (stored) {
            EXPECT_EQ(*stored, *r.stored) << r.x;
        }
    }
    // x min -5.0 and x max 25.0 of a one-decimal block as bytes, and back.
    EXPECT_EQ(*aout::StoredWordOfX(-5.0, 10) & 0xFF, 206);
    EXPECT_EQ(*aout::StoredWordOfX(-5.0, 10) >> 8, 127);
    // The low byte comes first: 206 + 127 * 256 = 32718, less 32768 is -50.
    EXPECT_EQ(aout::ValueOfStoredWord(206, 127), -50);
    EXPECT_EQ(aout::ValueOfStoredWord(250, 128), 250);
    EXPECT_EQ(aout::StoredWordOfValue(32767), 65535);
    EXPECT_EQ(aout::StoredWordOfValue(32768), std::nullopt);
    EXPECT_EQ(aout::StoredWordOfValue(-32769), std::nullopt);
}

// The factor is taken from the block table and a lock needs the bus, so these tests use the
// outputs fixture.
class LockAndFactor : public OutputsFixture {};

TEST_F(LockAndFactor, FactorFollowsTheSourceBlocksDecimals) {
    struct Row {
        int decimals;
        double factor;
    };
    // Decimals 0 to 3 give powers of ten. 7 stands apart with a factor of 0.1, and 5 falls back to
    // 1.
    const Row rows[] = {{0, 1}, {1, 10}, {2, 100}, {3, 1000}, {7, 0.1}, {5, 1}};
    for (const Row& r : rows) {
        blockState().BlockTable[12].Decimals = r.decimals;
        EXPECT_EQ(aout::WyznaczPrzelicznik(12), r.factor) << r.decimals;
        // The call also selects the block it was asked about, a side effect that callers have to
        // expect.
        EXPECT_EQ(blockState().SelectedBlock, 12);
    }
    blockState().BlockTable[255].Decimals = 2;
    EXPECT_EQ(aout::WyznaczPrzelicznik(255), 100);
    EXPECT_EQ(aout::WyznaczPrzelicznik(100), 1);
}

TEST_F(LockAndFactor, LockFrameIsEchoedAndRecorded) {
    sim::SimModule& cpu = fitCpu();
    EXPECT_TRUE(aout::LockOutput(3, aout::LockLevel, 10000));
    EXPECT_TRUE(aout::LockOutput(0, aout::LockRelease, 0));
    EXPECT_EQ(framesOf(10),
              (QList<QByteArray>{bytes({10, 0, 3, 128, 16, 39, 0, 0}), bytes({10, 0, 0, 0, 0, 0, 0, 0})}));
    // The simulator keeps the four frame bytes after the output number: 128, then 10000 as 16 + 39
    // * 256, then 0.
    EXPECT_EQ(cpu.cell(3, sim::LockMemoryType), (sim::Cell{128, 16, 39, 0}));
    bus.faults().silent = true;
    // The result depends on the answer to the frame, so a silent bus makes the lock report
    // failure.
    EXPECT_FALSE(aout::LockOutput(1, aout::LockDigits, 2048));
}

} // namespace
