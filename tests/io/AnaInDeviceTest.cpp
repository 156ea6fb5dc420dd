// What the analogue-input module's window reads and writes, without the window: the read order,
// the commands' values, the checked save, and the texts of serial and date.
#include "io/AnaInFixture.h"

#include "io/AnaInDevice.h"

#include <cmath>
#include <limits>

namespace {

class AnaInDevice : public AnaInFixture {};

TEST_F(AnaInDevice, ReadsEachInputInTheModulesOrderWithTheZeroSignalFromTheBlock) {
    // Input n has its cells from 256 + 16 * n, so input 2 starts at 288. The second byte is the
    // current flag, the same byte Save sets for a current input.
    module().setCell(256 + 16 * 2, {1, 1, 11, 2}); // input 2 is a current input
    const auto s = anain::ReadSettings();
    ASSERT_TRUE(s);
    QList<int> expected;
    for (int n = 0; n < 8; ++n) {
        const int base = 256 + 16 * n;
        // The offsets are not ascending because the order is part of what is checked. Input 1
        // gives 272, 281, 275, 278, 276, 279, 284.
        expected << base << base + 9 << base + 3 << base + 6 << base + 4 << base + 7 << base + 12;
    }
    // After the inputs come the cells for date, serial and type, which Save writes too.
    expected << 1 << 3 << 5;
    EXPECT_EQ(cellsRead(), expected);
    for (const QByteArray& f : framesOf(17))
        EXPECT_EQ(f.at(4), 0) << "memory type 0 only";
    // One command 9 frame serves all eight inputs, so the zero signals cost no cell reads of their
    // own.
    EXPECT_EQ(framesOf(9).size(), 1);
    EXPECT_TRUE(s->inputs[2].current);
    EXPECT_FALSE(s->inputs[1].current);
    EXPECT_EQ(s->inputs[3].zeroSignal, 100);
    EXPECT_EQ(s->inputs[0].voltageReferenceSignal, 1000000);
    EXPECT_EQ(s->inputs[5].averaging, 7);
    EXPECT_EQ(s->calibrationDate, 46885);
    EXPECT_EQ(s->serial, "10400042");
    EXPECT_EQ(s->version, "1.3");
    EXPECT_EQ(s->calibrationType, 85);
}

TEST_F(AnaInDevice, AReadLeftUnansweredEndsTheReadThere) {
    // Cell 310 is the fourth one read for input 3, so the read breaks off in the middle of an
    // input.
    module().silentCells = {256 + 16 * 3 + 6};
    EXPECT_FALSE(anain::ReadSettings());
    EXPECT_EQ(cellsRead().last(), 256 + 16 * 3 + 6);
    // The block read comes after the cells, so a failed cell read means it is never sent.
    EXPECT_TRUE(framesOf(9).isEmpty());
}

TEST_F(AnaInDevice, ZeroingSendsTheValueZeroAndStores) {
    ASSERT_TRUE(anain::Zero(3));
    EXPECT_EQ(changes(), (QList<QByteArray>{channelWord(5, 3, 0), storeFrame()}));
}

TEST_F(AnaInDevice, ZeroAllStopsAtAnUnansweredInputWithoutStore) {
    silence([](const QByteArray& f) { return f.at(0) == 5 && f.at(2) == 4; });
    // The result 4 is both the number of the silent input and the count of inputs zeroed before
    // it.
    EXPECT_EQ(anain::ZeroAll(), 4);
    QList<QByteArray> expected;
    for (int n = 0; n <= 4; ++n)
        expected << channelWord(5, n, 0);
    // Tries of the same frame are folded into one. The list ends with input 4, so neither a later
    // input nor a store follows.
    EXPECT_EQ(withoutRetries(changes()), expected);
}

TEST_F(AnaInDevice, CalibrationSendsTheReferencePlus32768OrNothingOutsideTwoBytes) {
    struct Case {
        double reference;
        bool current;
        int word; // -1: refused
    };
    const double nan = std::numeric_limits<double>::quiet_NaN();
    // The word is the reference plus 32768 and must fit 0 to 65535: 1000 gives 33768, -32768 gives
    // 0 and 32767 gives 65535. For 12.5 the sum 32780.5 goes out as 32780. One step beyond either
    // end, or a value that is not a number, is refused.
    for (const Case& c :
         {Case{1000, false, 33768}, Case{1000, true, 33768}, Case{-32768, false, 0}, Case{32767, true, 65535},
          Case{12.5, false, 32780}, Case{32768, false, -1}, Case{-32769, true, -1}, Case{nan, false, -1}}) {
        bus.clearReceived();
        const auto outcome = anain::Calibrate(1, c.current, c.reference);
        if (c.word < 0) {
            EXPECT_EQ(outcome, anain::Calibration::Refused) << c.reference;
            // A refusal comes before any traffic, not just before the store.
            EXPECT_TRUE(frames().isEmpty()) << c.reference;
            continue;
        }
        EXPECT_EQ(outcome, anain::Calibration::Done) << c.reference;
        // Command 7 calibrates a voltage input and command 8 a current input, with the same word
        // for both.
        EXPECT_EQ(changes(), (QList<QByteArray>{channelWord(c.current ? 8 : 7, 1, c.word), storeFrame()}))
            << c.reference;
    }
}

// One current input and averaging values from 10 to 17 make the inputs differ, so settings written
// to the wrong input would show.
anain::SaveRequest request() {
    anain::SaveRequest r;
    for (int n = 0; n < 8; ++n) {
        r.current[std::size_t(n)] = n == 6;
        r.averaging[std::size_t(n)] = std::uint8_t(10 + n);
    }
    r.serial = 12345678;
    r.calibrationDate = 0x1234;
    r.calibrationType = 170;
    return r;
}

TEST_F(AnaInDevice, SaveWritesEveryInputThenSerialDateTypeAndStores) {
    ASSERT_TRUE(anain::Save(request()));
    QList<QByteArray> expected;
    for (int n = 0; n < 8; ++n) {
        expected << cellWrite(256 + 16 * n, 1, n == 6 ? 1 : 0, 11, 2)
                 << byteWrite(256 + 16 * n + 12, 0, 10 + n);
    }
    // Multi-byte values go low byte first: 12345678 is 0x00BC614E and becomes 4E 61 BC 00. The
    // date 0x1234 takes two single-byte writes, 0x34 and then 0x12.
    expected << cellWrite(3, 0x4E, 0x61, 0xBC, 0x00) << byteWrite(1, 0, 0x34) << byteWrite(1, 1, 0x12)
             << byteWrite(5, 0, 170) << storeFrame();
    EXPECT_EQ(changes(), expected);
    EXPECT_EQ(module().cell(3), (sim::Cell{0x4E, 0x61, 0xBC, 0x00}));

    // A serial that is no number is left alone.
    bus.clearReceived();
    auto noSerial = request();
    noSerial.serial.reset();
    ASSERT_TRUE(anain::Save(noSerial));
    // Input cells start at 256 and have a high byte of at least 1, so low byte 3 with high byte 0
    // can only be the serial's cell.
    for (const QByteArray& f : changes())
        EXPECT_FALSE(f.at(2) == 3 && f.at(3) == 0) << "no write of cell 3";
}

TEST_F(AnaInDevice, SaveStopsAtAnyUnansweredWriteWithoutStore) {
    // Each of the 20 writes left unanswered in turn.
    for (int silent = 0; silent < 20; ++silent) {
        bus.clearReceived();
        // Lists the different writes in order of first appearance. A repeated try has the same
        // bytes and finds its old position, so it stays silent too instead of counting as the next
        // write.
        auto seen = std::make_shared<QList<QByteArray>>();
        silence([seen, silent](const QByteArray& f) {
            if (f.at(0) != 16 && f.at(0) != 19)
                return false;
            if (!seen->contains(f))
                seen->append(f);
            return seen->indexOf(f) == silent;
        });
        EXPECT_FALSE(anain::Save(request())) << silent;
        // The writes before the silent one plus the silent one itself: with silent = 0 a single
        // write goes out.
        EXPECT_EQ(withoutRetries(changes()).size(), silent + 1) << silent;
        EXPECT_NE(changes().last(), storeFrame()) << silent;
    }
    bus.clearReceived();
    // Here all 20 writes succeed and the store command alone goes unanswered, which must still
    // count as a failed save.
    silence([](const QByteArray& f) { return f.at(0) == 0; });
    EXPECT_FALSE(anain::Save(request())) << "an unanswered store";
}

TEST(AnaInTexts, SerialsAreEightDigitsAtMost) {
    struct Case {
        const char* text;
        std::optional<std::uint32_t> serial;
    };
    // Leading zeros are accepted, but a ninth digit, a sign, a space or empty text gives no
    // serial.
    for (const Case& c : {Case{"12", 12}, Case{"00000012", 12}, Case{"99999999", 99999999},
                          Case{"100000000", std::nullopt}, Case{"12a", std::nullopt}, Case{"", std::nullopt},
                          Case{"-1", std::nullopt}, Case{" 12", std::nullopt}, Case{"---", std::nullopt}})
        EXPECT_EQ(anain::SerialFromText(QString::fromLatin1(c.text)), c.serial) << c.text;
    EXPECT_EQ(anain::SerialText(12), "00000012");
}

TEST(AnaInTexts, DatesAreDayNumbersThatFitSixteenBits) {
    struct Case {
        const char* text;
        std::optional<int> day;
    };
    // Day 0 is 30 December 1899 and day 65535 is 4 June 2079. The days just outside are refused,
    // as is a thirteenth month. Dots and slashes both separate, and a leading zero is optional.
    for (const Case& c :
         {Case{"2028.05.12", 46885}, Case{"2028.5.12", 46885}, Case{"2028/5/12", 46885},
          Case{"1899.12.30", 0}, Case{"2079.6.4", 65535}, Case{"2079.6.5", std::nullopt},
          Case{"1899.12.29", std::nullopt}, Case{"2028.13.1", std::nullopt}, Case{"abc", std::nullopt}})
        EXPECT_EQ(anain::DayNumberFromText(QString::fromLatin1(c.text)), c.day) << c.text;
    EXPECT_EQ(anain::DateText(46885), "2028.05.12");
    // The month is padded to two digits but the day is not.
    EXPECT_EQ(anain::DateText(46875), "2028.05.2");
    // Results are whole hundredths, so -1234 reads -12.34.
    EXPECT_EQ(anain::ResultText(-1234), "-12.34");
}

} // namespace
