// The cross-corrections: what a typed text may be, and the write, store and read-back.
#include "ir/engine/IrDeviceFixture.h"

#include "ir/engine/IrCorrections.h"

namespace {

using ir::Correction;
using ir::CorrectionEntry;

// The value compared is what would go into the cell, so an O2 correction keeps only its size: "-5"
// gives 5. The range is that of an unsigned 16-bit word, which makes 65535 the last value taken
// and 65536 the first refused. A space between digit groups and a zero fraction as in "40.0" still
// count as a whole number.
TEST(CorrectionEntries, WholeNumbersTheCellCanHoldOnlyAndO2NotAbove0) {
    const struct {
        Correction correction;
        const char* text;
        CorrectionEntry entry;
        std::uint16_t cellValue;
    } cases[] = {
        {Correction::Co2, "125", CorrectionEntry::Valid, 125},
        {Correction::Co2, "0", CorrectionEntry::Valid, 0},
        {Correction::Co2, "65 535", CorrectionEntry::Valid, 65535},
        {Correction::Ch4, "40.0", CorrectionEntry::Valid, 40},
        {Correction::Co2, "65536", CorrectionEntry::Refused, 0},
        {Correction::Co2, "-1", CorrectionEntry::Refused, 0},
        {Correction::Ch4, "12.5", CorrectionEntry::Refused, 0},
        {Correction::Ch4, "12abc", CorrectionEntry::Refused, 0},
        {Correction::O2, "-5", CorrectionEntry::Valid, 5},
        {Correction::O2, "0", CorrectionEntry::Valid, 0},
        {Correction::O2, "-65535", CorrectionEntry::Valid, 65535},
        {Correction::O2, "5", CorrectionEntry::PositiveO2, 0},
        {Correction::O2, "-65536", CorrectionEntry::Refused, 0},
        {Correction::O2, "-2,5", CorrectionEntry::Refused, 0},
    };
    for (const auto& c : cases) {
        const ir::ParsedCorrection parsed = ir::ParseCorrection(c.correction, QString::fromUtf8(c.text));
        EXPECT_EQ(parsed.entry, c.entry) << c.text;
        // A refused text has no agreed cell value; the zeros in those rows are fillers and are not
        // compared.
        if (c.entry == CorrectionEntry::Valid) {
            EXPECT_EQ(parsed.cellValue, c.cellValue) << c.text;
        }
    }
}

class Corrections : public IrDeviceFixture {};

// 300 is 1 * 256 + 44, so the word travels low byte first as 44, 1.
TEST_F(Corrections, AWordAtByte0ThenTheStoreThenTheCellReadBack) {
    const ir::CorrectionWrite w = ir::WriteCorrection(Correction::Co2, 300);
    EXPECT_EQ(frames(), (QList<QByteArray>{bytes({18, 1, 17, 0, 0, 44, 1, 0}),
                                           bytes({0, 1, 0, 0, 0, 0, 0, 0}), cellRead(17)}));
    EXPECT_TRUE(w.kept(300));
    EXPECT_EQ(irState().IrCo2Correction, 300);
    EXPECT_EQ(ir::CorrectionText(Correction::O2, 5), "-5");
}

TEST_F(Corrections, AValueTheModuleDidNotKeepIsReadBackAsItIs) {
    bus.module(1).setCell(19, {7, 0, 0, 0});
    // The module answers the write yet keeps its 7. That is why written and kept are separate
    // results, and why the state takes the value read back, not the one sent.
    bus.module(1).keepOldValues = true;
    const ir::CorrectionWrite w = ir::WriteCorrection(Correction::O2, 5);
    EXPECT_TRUE(w.written);
    EXPECT_EQ(w.readBack, 7);
    EXPECT_FALSE(w.kept(5));
    EXPECT_EQ(irState().IrO2Correction, 7);
}

TEST_F(Corrections, AnUnansweredWriteIsNotStored) {
    // Frames that start with 18 are the word writes. With no answer to one, the store command,
    // which starts with 0, must not follow.
    silence([](const QByteArray& f) { return f.at(0) == 18; });
    const ir::CorrectionWrite w = ir::WriteCorrection(Correction::Ch4, 40);
    EXPECT_FALSE(w.written);
    EXPECT_TRUE(framesOf(0).isEmpty());
    EXPECT_EQ(w.readBack, 0);
    EXPECT_FALSE(w.kept(40));
}

} // namespace
