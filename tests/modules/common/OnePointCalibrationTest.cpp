// The one-point calibration windows, offscreen by their control names: the CPU's channels 2 and 3
// on a generation II CPU, and the six gas channels of an electrochemical module with its zeroing
// run and factory copies.
#include "modules/base/ModuleWindowFixture.h"
#include "modules/base/ShownTexts.h"
#include "modules/slot/SlotModuleFixture.h"

#include "SimCpuGen2.h"
#include "common/DecimalPoint.h"
#include "common/EnglishTexts.h"
#include "core/Waits.h"
#include "modules/base/WindowCaptions.h"
#include "modules/cpu/frm1PointCalibration_CPU.h"
#include "modules/slot/frm1PointCalibration.h"

#include <algorithm>

namespace {

using modulewindow::ElementName;

// Opens a one-point window of type W on what Base placed, its reading running every few
// milliseconds; stopped stops it and forgets the frames sent so far.
template <typename W, typename Base> class OnePointWindow : public ModuleWindowFixture<W, Base> {
protected:
    void SetUp() override {
        ModuleWindowFixture<W, Base>::SetUp();
        LoadEnglishTexts();
    }

    W& open(bool stopped = true) {
        // The base class depends on the template arguments, so inherited members such as window,
        // bus and prompts have to be reached through this->.
        this->window = std::make_unique<W>();
        // The short live timing is set before the window is shown, so that tests waiting for
        // passes finish quickly.
        this->window->setLiveTiming(5, 20);
        this->window->show();
        // Command4 toggles the reading, which is running once the window is shown, so one click
        // stops it. Clearing the bus and the prompts afterwards lets a test compare frames() and
        // writes() exactly with what its own clicks caused.
        if (stopped) {
            this->click("Command4");
            this->bus.clearReceived();
            this->prompts.shown.clear();
        }
        return *this->window;
    }
};

class CpuOnePoint : public OnePointWindow<frm1PointCalibration_CPU, ModuleFixture> {
protected:
    void SetUp() override {
        OnePointWindow::SetUp();
        // The module is emptied before the generation II image is loaded, and the type is set here
        // because the tests build the window later, in open().
        bus.module(0) = SimModule{};
        sim::loadCpuGen2(bus.module(0));
        linkState().ModuleType = 245;
    }
};

TEST_F(CpuOnePoint, OnAGenerationIICpuChannelTwoIsTox1AndChannelThreeTheUnnamedTint) {
    frm1PointCalibration_CPU& w = open(false);
    EXPECT_TRUE(writes().isEmpty());
    EXPECT_EQ(text("Label1_2"), "NO");
    EXPECT_EQ(text("Label1_3"), "???");
    EXPECT_EQ(text("RefSig_2"), "500");
    EXPECT_EQ(text("RefSig_3"), dec("0.30"));
    EXPECT_EQ(text("Text3_2"), "90");
    // While the reading runs, every pass sets and clears Busy, yet nothing that writes is enabled.
    passes(2);
    // The flag is looked at only after two passes have gone by, so a pass that left Busy set would
    // show up here.
    EXPECT_FALSE(coreState().Busy);
    // Only the beginning of the live value is compared, which leaves its further digits free to
    // vary.
    EXPECT_TRUE(text("txtWynik_3").startsWith(dec("22.1"))) << text("txtWynik_3").toStdString();
    for (const char* name : {"cmdKal_2", "cmdKal_3", "Command1"})
        EXPECT_FALSE(enabled(QString::fromLatin1(name))) << name;
    EXPECT_EQ(text("Command4"), "Stop");
    // The close box is refused while reading.
    w.close();
    EXPECT_TRUE(w.isVisible());

    click("Command4");
    EXPECT_EQ(text("Command4"), "Start");
    EXPECT_TRUE(enabled("cmdKal_2"));
    EXPECT_TRUE(enabled("cmdKal_3")) << "Tint's type 30 is named \"???\", not \"---\"";

    // A channel switched off is named "---" and cannot be calibrated.
    sim::Cell d = bus.module(0).cell(288);
    // Each channel has 16 cells from 256 on, so cell 288 = 256 + 16 * 2 is the first of channel 2.
    // Byte 0 of it holds the channel's type, and 255 switches the channel off. The window notices
    // the change only after Reload().
    d[0] = 255;
    bus.module(0).setCell(288, d);
    w.Reload();
    EXPECT_EQ(text("Label1_2"), "---");
    EXPECT_FALSE(enabled("cmdKal_2"));
}

TEST_F(CpuOnePoint, ZeroingZeroesBothChannelsAndCalibrationScalesByTheDecimalCodeWithoutStore) {
    open();
    click("Command1");
    // The list is compared whole, so a store command or a write to another channel would fail the
    // test as well.
    EXPECT_EQ(writes(), (QList<QByteArray>{channelCommand(5, 2, 0), channelCommand(5, 3, 0)}));
    // 256 + 32 + 9 = 297 is cell 9 of channel 2's block, read again after zeroing so that the
    // window shows the new zero signal.
    EXPECT_TRUE(cellsRead().contains(256 + 32 + 9)) << "the reload reads the zero signals";

    bus.clearReceived();
    sim::Cell d = bus.module(0).cell(288);
    // Byte 3 is the channel's decimal code. With code 1 the reference is sent in tenths, so 12.5
    // goes out as 125.
    d[3] = 1;
    bus.module(0).setCell(288, d);
    window->Reload();
    // Reload() reads cells itself, and those frames are dropped so that only the calibration is
    // left to compare.
    bus.clearReceived();
    setText("RefSig_2", dec("12.5"));
    click("cmdKal_2");
    EXPECT_EQ(writes(), QList<QByteArray>{channelCommand(6, 2, 125)});
    EXPECT_FALSE(frames().contains(store()));
    bus.clearReceived();
    setText("RefSig_3", "7");
    click("cmdKal_3");
    // Channel 3 keeps its two decimals, so 7 is sent as 7 * 100 = 700.
    EXPECT_EQ(writes(), QList<QByteArray>{channelCommand(6, 3, 700)}) << "Tint's hundredths";
}

TEST_F(CpuOnePoint, CloseStopsTheReadingThenClosesAndEndsTheSession) {
    frm1PointCalibration_CPU& w = open(false);
    // At least one pass has to run first, so that Close meets a reading that is really going on.
    passes(1);
    // A slot other than 0 is set on purpose, because otherwise the check for 0 below would pass
    // even if the session were not ended.
    linkState().Slot = 1;
    click("cmdCancel");
    // Closing need not be finished when the click returns, so the test waits for the window to
    // disappear, for 30 seconds at the longest.
    EXPECT_TRUE(modMain::WaitUntil([&] { return !w.isVisible(); }, std::chrono::seconds(30)));
    EXPECT_FALSE(w.reading());
    EXPECT_EQ(linkState().Slot, 0);
    EXPECT_FALSE(coreState().Busy);
}

class ElchOnePoint : public OnePointWindow<frm1PointCalibration, SlotModuleFixture> {
protected:
    void SetUp() override {
        OnePointWindow::SetUp();
        place(Kind::Elch);
    }

    // The frames of zeroing channel ch and copying it to the factory area.
    QList<QByteArray> zeroingFrames(int ch) {
        // Zeroing sends the raw value 0x8000 and is followed by a read of the new zero signal, and
        // only then does the copying start.
        QList<QByteArray> out{rawChannelCommand(5, ch, 0x8000), zeroSignalRead(ch)};
        // The loop includes 16, so 17 cells are copied and the last one is the first cell of the
        // next block. For channel 1 that is 272..288 to 724..740, and channel 2 then starts with
        // 288 to 740 again.
        for (int k = 0; k <= 16; ++k) {
            const int from = 256 + 16 * ch + k;
            // The expected bytes are taken from the simulated module at the time of the call, so
            // call this after the run whose frames are to be compared.
            out << cellRead(from) << cellWrite(708 + 16 * ch + k, module().cell(std::uint16_t(from)));
        }
        return out;
    }
};

// The headings over the columns they name: the zero signals' unit stands over the zero signals,
// not over the references' units.
TEST_F(ElchOnePoint, EachHeadingStandsOverTheColumnItNames) {
    open();
    // Positions are mapped to the window, since controls inside different parents could not be
    // compared by their own coordinates.
    const auto at = [this](const char* name) {
        QWidget* w = control(QString::fromLatin1(name));
        return QRect(w->mapTo(window.get(), QPoint(0, 0)), w->size());
    };
    const struct {
        const char* heading;
        QString text;
        const char* column;
    } cases[] = {
        {"Label4", "Channel", "Label1_0"},
        {"Label2", "Zero", "Text3_0"},
        {"Label8", "µV", "Text3_5"},
        {"Label6", "Calibration gas", "RefSig_0"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.heading);
        EXPECT_EQ(text(QString::fromLatin1(c.heading)), c.text);
        const QRect head = at(c.heading);
        const QRect column = at(c.column);
        // Two horizontal spans overlap when each begins no later than the other ends, so sharing a
        // single pixel column is enough.
        EXPECT_TRUE(head.left() <= column.right() && column.left() <= head.right());
        EXPECT_LE(head.bottom(), column.top());
    }
    const QRect unitColumn = at("lblJednostka_0");
    EXPECT_LT(at("Label8").right(), unitColumn.left());
}

TEST_F(ElchOnePoint, MakeZeroingZeroesAndCopiesEveryChannelAboveTheSavedZeroShiftsWithoutStore) {
    open();
    // Cells 512..707 end right below 708, where the factory copy begins. They are remembered
    // before the run to prove that copying does not reach down into them.
    std::map<int, sim::Cell> savedArea;
    for (int c = 512; c < 708; ++c)
        savedArea[c] = module().cell(std::uint16_t(c));
    click("Command1");
    QList<QByteArray> expected;
    for (int ch = 0; ch < 6; ++ch)
        expected << zeroingFrames(ch);
    // Only the beginning of the traffic is compared, so frames that follow the six channels, such
    // as those of a reload, do not matter.
    EXPECT_EQ(frames().mid(0, expected.size()), expected);
    EXPECT_FALSE(frames().contains(store()));
    for (const auto& [cell, bytes] : savedArea)
        EXPECT_EQ(module().cell(std::uint16_t(cell)), bytes) << cell;
    EXPECT_TRUE(prompts.shown.isEmpty());
    EXPECT_TRUE(enabled("Command4"));
    EXPECT_TRUE(enabled("Command1"));
}

TEST_F(ElchOnePoint, AModuleSilentAtChannelTwoIsNamedAtTheEndAndTheRunGoesOn) {
    open();
    // An empty answer plays a silent module, while nullopt leaves the frame to the simulated one.
    // Byte 0 is the command and byte 2 the channel, so only the zeroing of channel 2 goes
    // unanswered.
    bus.script = [](const QByteArray& frame) -> std::optional<QByteArray> {
        if (frame.at(0) == 5 && frame.at(2) == 2)
            return QByteArray();
        return std::nullopt;
    };
    click("Command1");
    bus.script = nullptr;
    // Had the run gone on with channel 2 after the silence, its own read would make this count 2.
    EXPECT_EQ(frames().count(zeroSignalRead(2)), 1) << "only the reload reads channel 2's zero signal";
    const QList<QByteArray> cellWrites = framesOf(19);
    EXPECT_TRUE(std::none_of(cellWrites.begin(), cellWrites.end(), [](const QByteArray& f) {
        // The cell number is sent low byte first: 741 arrives as 229 and 2, and 229 + 2 * 256 =
        // 741.
        const int cell = std::uint8_t(f.at(2)) | std::uint8_t(f.at(3)) << 8;
        return cell > 740 && cell < 756; // 740 and 756 are copied with channels 1 and 3
    })) << "channel 2 is not copied";
    for (int ch : {0, 1, 3, 4, 5}) {
        const QList<QByteArray> own = zeroingFrames(ch);
        // The start of each channel's frames is searched for, so the test does not depend on how
        // often the unanswered command is repeated.
        const qsizetype first = frames().indexOf(own.first());
        // A missing first frame gives -1, and the test has to stop there because mid() would then
        // compare the wrong part.
        ASSERT_GE(first, 0) << ch;
        EXPECT_EQ(frames().mid(first, own.size()), own) << ch;
    }
    EXPECT_FALSE(frames().contains(store()));
    ASSERT_EQ(prompts.shown.size(), 1);
    // The message counts channels from 1, so channel 2 of the protocol is named as 3.
    EXPECT_EQ(prompts.shown.first().text,
              "No answer while zeroing or copying to the factory area; channels: 3");
    EXPECT_TRUE(enabled("Command1")) << "the window stays usable";
    EXPECT_TRUE(enabled("Command4"));
    EXPECT_FALSE(coreState().Busy);
}

TEST_F(ElchOnePoint, ReferencesAreShownAndSentRawWithGroupBlanksIgnored) {
    open();
    EXPECT_EQ(text("RefSig_0"), "100");
    setText("RefSig_0", "1 000");
    click("cmdKal_0");
    // The blank is dropped and no decimal scale is applied, so "1 000" is sent as 1000.
    EXPECT_EQ(writes(), QList<QByteArray>{channelCommand(6, 0, 1000)});
    EXPECT_FALSE(frames().contains(store()));

    bus.clearReceived();
    setText("RefSig_1", "40 000");
    click("cmdKal_1");
    // 40000 is above 32767, the largest value the command can carry, so it is refused before any
    // frame is sent.
    EXPECT_TRUE(frames().isEmpty());
    ASSERT_EQ(prompts.shown.size(), 1);
    EXPECT_EQ(prompts.shown.first().text,
              "The value does not fit what the module can take; nothing was sent. Allowed: -32768 .. 32767");
}

} // namespace
