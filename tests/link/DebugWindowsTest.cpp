// The frame log window and the raw frame window against the simulated analyser.
#include "LinkFixture.h"

#include "link/DetectionHooks.h"

#include "core/Waits.h"
#include "link/Commands.h"
#include "link/RawFrame.h"
#include "link/WindowSession.h"
#include "link/frmDebugRX.h"
#include "link/frmDebugTX.h"

#include <QCheckBox>
#include <QLabel>
#include <QLineEdit>
#include <QPlainTextEdit>
#include <QPointer>
#include <QPushButton>
#include <QTextDocument>

#include <algorithm>

namespace {

// Turns CR LF into a bare LF. toPlainText() of a QPlainTextEdit gives back LF line ends only, so
// log text holding CR LF could not be compared with a box directly.
QString plain(QString text) {
    return text.replace(QStringLiteral("\r\n"), QStringLiteral("\n"));
}

// Runs each test with the log window already open on the simulated link. Closing the window is
// part of some tests, so it is held through a QPointer, which turns null if the window is
// destroyed early.
class FrameLogWindow : public LinkFixture {
protected:
    void SetUp() override {
        LinkFixture::SetUp();
        window = new frmDebugRX;
        window->show();
    }
    void TearDown() override {
        // Deleting a null pointer does nothing, so this holds whether or not the test has already
        // got rid of the window. It comes before the base TearDown so that the window goes while
        // the link is still set up.
        delete window.data();
        LinkFixture::TearDown();
    }

    // A box as shown once the latest batch of log lines is in.
    QString box(int i) const {
        // Lines reach the live box in batches. Reading the box straight after an exchange could
        // give the older text, so the waiting lines are put in first.
        window->showNewLines();
        return window->findChild<QPlainTextEdit*>(QStringLiteral("txtDebug%1").arg(i))->toPlainText();
    }
    void click(const QString& name) { window->findChild<QPushButton*>(name)->click(); }

    QPointer<frmDebugRX> window;
};

TEST_F(FrameLogWindow, ShowsTheExchangesNewestFirstWhileOpenAndDeviceWindowsGoModeless) {
    EXPECT_EQ(modMain::GetShowMode(), 0);
    // The request carries the cell number in byte 2, while the answer carries the cell's four
    // bytes in bytes 2 to 5. So 1, 2, 3, 0xAB appear in the log as "11 00 01 02 03 AB 00 00",
    // where 11 is command 17 in hex.
    bus.module(0).setCell(5, {1, 2, 3, 0xAB});
    modRozkazy::ReadCell(5);
    modRozkazy::SendControlCode();
    // Newest first; the marker alternates between exchanges (a pause may add a blank line).
    EXPECT_EQ(box(0).split(u'\n', Qt::SkipEmptyParts),
              (QStringList{" RX(8) 00 00 00 00 00 00 00 00 ", " TX(8) 00 00 00 00 00 00 00 00 ",
                           "*RX(8) 11 00 01 02 03 AB 00 00 ", "*TX(8) 11 00 05 00 00 00 00 00 "}));
    EXPECT_EQ(box(0), plain(frameLog().text()));

    window->close();
    // Closing must both stop the recording and drop what was recorded. The exchange sent further
    // down checks the first part: with the log off, its two lines must not turn up in the text.
    EXPECT_FALSE(frameLog().isOn());
    EXPECT_TRUE(frameLog().text().isEmpty());
    EXPECT_EQ(modMain::GetShowMode(), 1);
    modRozkazy::SendControlCode();
    EXPECT_TRUE(frameLog().text().isEmpty());
}

TEST_F(FrameLogWindow, MoreAndLessShowAndHideTheCopyBoxes) {
    auto* more = window->findChild<QPushButton*>(QStringLiteral("cmdMore"));
    auto* copy = window->findChild<QPlainTextEdit*>(QStringLiteral("txtDebug2"));
    EXPECT_EQ(more->text(), "More>>");
    // At 15 twips to the pixel, 4570 / 15 = 304.67 rounds to 305, and the wide form is 13155 / 15
    // = 877 exactly.
    EXPECT_EQ(window->width(), 305); // 4570 twips
    EXPECT_FALSE(copy->isVisible());
    more->click();
    EXPECT_EQ(more->text(), "<<Less");
    EXPECT_EQ(window->width(), 877); // 13155 twips
    EXPECT_TRUE(copy->isVisible());
    more->click();
    EXPECT_EQ(more->text(), "More>>");
    EXPECT_EQ(window->width(), 305);
    EXPECT_FALSE(copy->isVisible());
}

TEST_F(FrameLogWindow, SnapKeepsTheLogAsItWasAndClearEmptiesOneBox) {
    for (int i = 0; i < 3; ++i)
        modRozkazy::ReadCell(i);
    click(QStringLiteral("cmdSnap2"));
    const QString snapped = box(0);
    // Every exchange logs one TX and one RX line, so three reads give six lines. Blank lines are
    // skipped because a pause between exchanges may add one.
    EXPECT_EQ(snapped.split(u'\n', Qt::SkipEmptyParts).size(), 6);
    modRozkazy::ReadCell(9);
    // The read of cell 9 changed only the live box. Box 2 keeps its copy, and box 1 has had no
    // snapshot yet and is still empty.
    EXPECT_EQ(box(2), snapped);
    EXPECT_NE(box(0), snapped);
    EXPECT_TRUE(box(1).isEmpty());

    click(QStringLiteral("cmdSnap1"));
    click(QStringLiteral("cmdClear2"));
    EXPECT_TRUE(box(2).isEmpty());
    EXPECT_EQ(box(1), box(0));

    // Clearing the live box clears the log, which goes on recording.
    click(QStringLiteral("cmdClear0"));
    EXPECT_TRUE(box(0).isEmpty());
    EXPECT_TRUE(frameLog().text().isEmpty());
    // Box 1 holds its own copy of the text, so emptying the log and the live box must leave it
    // alone. The control code sent next adds exactly two lines, which shows that recording was not
    // switched off by the clearing.
    EXPECT_FALSE(box(1).isEmpty());
    modRozkazy::SendControlCode();
    EXPECT_EQ(box(0).split(u'\n', Qt::SkipEmptyParts).size(), 2);
}

// A stream of arrivals with the log open: the live box takes them in batches at its top and
// loses its oldest lines at the bottom, never taking the whole text again.
TEST_F(FrameLogWindow, AStreamOfArrivalsIsShownInBatchesNotByResettingTheBox) {
    auto* live = window->findChild<QPlainTextEdit*>(QStringLiteral("txtDebug0"));
    int changes = 0;
    int largestRemoval = 0;
    // contentsChange reports how many characters each edit removed. Setting the whole text anew
    // would report the full old text as removed, so the largest removal tells a cut at the bottom
    // from a reset.
    QObject::connect(live->document(), &QTextDocument::contentsChange, [&](int, int removed, int) {
        ++changes;
        largestRemoval = std::max(largestRemoval, removed);
    });
    const QByteArray arrival = QByteArray::fromHex("0b0000");
    constexpr int arrivals = 20000;
    // The pause falls on every multiple of 500 from 0 to 19500, which is 40 pauses. The limit
    // checked below is therefore 2 * (40 + 2) = 84 changes, far fewer than one change for each of
    // the 20000 arrivals.
    for (int i = 0; i < arrivals; ++i) {
        frameLog().logTcpArrival(arrival);
        if (i % 500 == 0)
            modMain::WaitMs(frmDebugRX::BatchMs + 5); // let a batch be shown now and then
    }
    window->showNewLines();
    EXPECT_EQ(box(0), plain(frameLog().text()));
    // The count must match the cap exactly: fewer line ends would mean lost lines, more would mean
    // that the box is not trimmed along with the log.
    EXPECT_EQ(box(0).count(u'\n'), FrameLog::KeptLines);
    // A batch is one insertion at the top and one cut at the bottom.
    EXPECT_LE(changes, 2 * (arrivals / 500 + 2));
    EXPECT_LT(largestRemoval, int(frameLog().text().size()));
    EXPECT_EQ(live->document()->availableUndoSteps(), 0) << "no undo steps pile up";
}

class RawFrameWindow : public LinkFixture {
protected:
    void SetUp() override {
        LinkFixture::SetUp();
        // Both values are set before the window is built, because opening it uses them: slot 2
        // ends up in the second byte box, and 38400 must be seen to give way to 115200.
        linkState().ComSettings = QStringLiteral("38400,N,8,1");
        linkState().Slot = 2;
        window = new frmDebugTX;
        window->show();
    }
    void TearDown() override {
        delete window.data();
        LinkFixture::TearDown();
    }

    QLineEdit* edit(const QString& name) const { return window->findChild<QLineEdit*>(name); }
    QString byteBox(int i) const { return edit(QStringLiteral("txtByte%1").arg(i))->text(); }
    QString result(const QString& name) const { return window->findChild<QLabel*>(name)->text(); }
    // Fills the boxes from txtByte0 onwards. A list shorter than eight leaves the remaining boxes
    // as they were, so the tests pass all eight texts.
    void typeFrame(std::initializer_list<const char*> texts) {
        int i = 0;
        for (const char* text : texts)
            edit(QStringLiteral("txtByte%1").arg(i++))->setText(QString::fromLatin1(text));
    }
    void send() { window->findChild<QPushButton*>(QStringLiteral("cmdSend"))->click(); }

    QPointer<frmDebugTX> window;
};

TEST_F(RawFrameWindow, OpensWithACellRequestForTheTargetAndThePortAt115200WithRts) {
    for (int i = 0; i < 8; ++i)
        EXPECT_EQ(byteBox(i), i == 0 ? "4" : i == 1 ? "2" : "0") << i;
    EXPECT_TRUE(window->findChild<QCheckBox*>(QStringLiteral("chkRTS"))->isChecked());
    EXPECT_EQ(linkState().ComSettings, "115200,N,8,1");
    EXPECT_TRUE(simLine->isOpen());
    EXPECT_EQ(simLine->baud(), 115200);
    EXPECT_TRUE(simLine->rts());
}

TEST_F(RawFrameWindow, ReleasingRtsReopensThePortAndSaysSo) {
    // Opening the window has already opened the port, so the count is taken here and the click
    // must add exactly one to it.
    const int opens = simLine->openCount();
    window->findChild<QCheckBox*>(QStringLiteral("chkRTS"))->click();
    EXPECT_FALSE(simLine->rts());
    EXPECT_EQ(simLine->openCount(), opens + 1);
    ASSERT_EQ(prompts.shown.size(), 1);
    EXPECT_EQ(prompts.shown[0].text, "COM: 115200,N,8,1\r\nRTS: OFF");
}

TEST_F(RawFrameWindow, TheDwordBoxFillsBytesTwoToFive) {
    // The number is split with its lowest byte first: 305419896 is 0x12345678, giving 0x78, 0x56,
    // 0x34, 0x12, or 120, 86, 52, 18. For 4294967296 the top box gets 4294967296 / 16777216 = 256.
    // Fractions, letters and an empty text give four zeros.
    const struct {
        const char* typed;
        std::array<const char*, 4> bytes;
    } cases[] = {
        {"305419896", {"120", "86", "52", "18"}},
        {"4294967295", {"255", "255", "255", "255"}},
        {"256", {"0", "1", "0", "0"}},
        {"1.5", {"0", "0", "0", "0"}},
        {"abc", {"0", "0", "0", "0"}},
        {"", {"0", "0", "0", "0"}},
        // Beyond 32 bits the top byte is out of range, and the send refuses it.
        {"4294967296", {"0", "0", "0", "256"}},
    };
    for (const auto& c : cases) {
        edit(QStringLiteral("Text1"))->setText(QStringLiteral("x")); // a change each time
        edit(QStringLiteral("Text1"))->setText(QString::fromLatin1(c.typed));
        for (int i = 0; i < 4; ++i)
            EXPECT_EQ(byteBox(2 + i), c.bytes[i]) << c.typed << " byte " << 2 + i;
    }
}

TEST_F(RawFrameWindow, AnAnswerIsShownInEveryReading) {
    bus.module(0).setCell(5, {0x00, 0x00, 0x80, 0xFF});
    typeFrame({"17", "0", "5", "0", "0", "0", "0", "0"});
    // Drops the frames received so far, so that the list compared below holds this one send and
    // nothing else.
    bus.clearReceived();
    send();
    EXPECT_EQ(frames(), QList<QByteArray>{bytes({17, 0, 5, 0, 0, 0, 0, 0})});
    const char* hex[8] = {"11", "00", "00", "00", "80", "FF", "00", "00"};
    const char* dec[8] = {"17", "0", "0", "0", "128", "255", "0", "0"};
    for (int i = 0; i < 8; ++i) {
        EXPECT_EQ(result(QStringLiteral("lblHex%1").arg(i)), hex[i]) << i;
        EXPECT_EQ(result(QStringLiteral("lblDec%1").arg(i)), dec[i]) << i;
    }
    // All three readings start at answer byte 2, lowest byte first, over 00 00 80 FF. Four bytes
    // give 0xFF800000 = 4286578688 unsigned, three give 0x800000, the lowest signed 24-bit value,
    // and two give 0.
    EXPECT_EQ(result("lblDword"), "4286578688");
    EXPECT_EQ(result("lblInt24"), "-8388608");
    EXPECT_EQ(result("lblInt16"), "0");

    bus.module(0).setCell(5, {0x00, 0x80, 0x00, 0x00});
    send();
    // With 00 80 00 00 the sign bit falls on the 16-bit reading: 0x8000 is -32768 there, but the
    // same bytes are a plain 32768 in 24 bits.
    EXPECT_EQ(result("lblInt16"), "-32768");
    EXPECT_EQ(result("lblInt24"), "32768");
    EXPECT_FALSE(coreState().Busy);
    EXPECT_TRUE(window->findChild<QPushButton*>(QStringLiteral("cmdSend"))->isEnabled());
}

TEST_F(RawFrameWindow, WhateverComesBackToAHandTypedFrameIsShown) {
    // A code the analyser does not echo (or a code of its own) is still an answer here.
    bus.script = [](const QByteArray&) { return std::optional(QByteArray::fromHex("c2c3000000000000")); };
    typeFrame({"17", "0", "5", "0", "0", "0", "0", "0"});
    bus.clearReceived();
    send();
    // One frame only: an answer whose code does not match the request must not set off a repeat.
    EXPECT_EQ(frames().size(), 1);
    EXPECT_EQ(result("lblHex0"), "C2");
    EXPECT_EQ(result("lblHex1"), "C3");
}

TEST_F(RawFrameWindow, AnUnansweredFrameShowsDashes) {
    typeFrame({"9", "0", "0", "0", "0", "0", "0", "0"});
    send(); // a good answer first, so the dashes are new
    ASSERT_EQ(result("lblHex0"), "09");
    bus.faults().silent = true;
    send();
    // A sample from each kind of label is enough to show that nothing of the earlier answer is
    // left standing beside the dashes.
    for (const char* name : {"lblHex0", "lblDec7", "lblDword", "lblInt24", "lblInt16"})
        EXPECT_EQ(result(QString::fromLatin1(name)), "-") << name;
    EXPECT_FALSE(coreState().Busy);
}

TEST_F(RawFrameWindow, ABadByteTextStopsTheSendBeforeAnythingGoesOut) {
    const struct {
        int box;
        const char* text;
        const char* message;
    } cases[] = {
        {2, "256", "Entered value must be an integer between 0 and 255"},
        {7, "1.5", "Entered value must be an integer between 0 and 255"},
        {0, "-1", "Entered value must be an integer between 0 and 255"},
        {3, "", "Entered value is not a valid number"},
        {1, "x1", "Entered value is not a valid number"},
    };
    // Every case spoils one box of an otherwise good frame, so the message can only come from that
    // box. Numbers that are out of range or fractional get one message, and texts that are no
    // number, the empty one included, get the other.
    for (const auto& c : cases) {
        typeFrame({"9", "0", "0", "0", "0", "0", "0", "0"});
        edit(QStringLiteral("txtByte%1").arg(c.box))->setText(QString::fromLatin1(c.text));
        bus.clearReceived();
        prompts.shown.clear();
        send();
        EXPECT_TRUE(frames().isEmpty()) << c.text;
        ASSERT_EQ(prompts.shown.size(), 1) << c.text;
        EXPECT_EQ(prompts.shown[0].text, c.message) << c.text;
    }
}

TEST_F(RawFrameWindow, NothingIsSentWhileAnotherWindowIsBusy) {
    coreState().Busy = true;
    bus.clearReceived();
    send();
    EXPECT_TRUE(frames().isEmpty());
    // The flag belongs to whoever set it. A refused send must leave it on, or the other window's
    // exchange would lose its protection.
    EXPECT_TRUE(coreState().Busy);
}

TEST_F(RawFrameWindow, ClosingEndsTheWindowSession) {
    int refreshes = 0;
    // The hook holds a reference to a local counter, so it is taken out again at the end of the
    // test, before the counter goes out of scope.
    detectionHooks().refreshStatusBar = [&refreshes](bool) { ++refreshes; };
    window->close();
    // Closing may destroy the window or merely hide it, and both are accepted. The delete that
    // follows makes sure it is gone before the slot, 2 since SetUp, is checked to be back at 0.
    EXPECT_TRUE(window.isNull() || !window->isVisible());
    delete window.data();
    EXPECT_EQ(linkState().Slot, 0);
    EXPECT_GE(refreshes, 1);
    detectionHooks().refreshStatusBar = nullptr;
}

TEST(RawFrameReadings, SignedReadingsAtTheirEdges) {
    // Bytes 2 to 5 are FF FF 7F 00. Two of them give 0xFFFF = -1, three give 0x7FFFFF = 8388607,
    // the highest signed 24-bit value, and the zero in byte 5 leaves the unsigned reading at the
    // same number.
    const auto r = RawFrame::ReadingsOf(std::array<std::uint8_t, 8>{4, 0, 0xFF, 0xFF, 0x7F, 0, 0, 0});
    EXPECT_EQ(r.int24, "8388607");
    EXPECT_EQ(r.int16, "-1");
    EXPECT_EQ(r.dword, "8388607");
}

} // namespace
