// The pressure-channel calibration on the simulated main units that have one: a type-29 unit
// (channel 6) and a generation II CPU whose channel 0 measures the atmospheric pressure.
#include "modules/base/ModuleWindowFixture.h"
#include "modules/base/ShownTexts.h"

#include "SimCpuGen2.h"
#include "SimPressurePoints.h"
#include "common/DecimalPoint.h"
#include "common/EnglishTexts.h"
#include "core/Waits.h"
#include "modules/common/PressureCalibration.h"
#include "modules/common/frmPressCal.h"

namespace {

class PressCal : public ModuleWindowFixture<frmPressCal> {
protected:
    void SetUp() override {
        ModuleWindowFixture::SetUp();
        LoadEnglishTexts();
    }

    // Opens the window on a main unit of the type, its reading running every few milliseconds.
    frmPressCal& open(int type) {
        // The previous window goes first, because its reading could otherwise still be using the
        // module that is replaced on the next line.
        window.reset();
        bus.module(0) = SimModule{};
        if (type == 29)
            sim::loadPressureMainUnit29(bus.module(0));
        else
            sim::loadCpuGen2(bus.module(0), {false, true});
        linkState().ModuleType = std::uint8_t(type);
        // The frames are cleared before the window is built, not after, so that cellsRead() still
        // shows what the window reads while opening.
        bus.clearReceived();
        window = std::make_unique<frmPressCal>();
        window->setInterval(5);
        window->show();
        return *window;
    }

    void ticks(int n) {
        // n is the total number of ticks since the window was opened, not a number of further
        // ones. The second wait lets a tick in progress finish, so that the texts are not checked
        // halfway through an update.
        EXPECT_TRUE(modMain::WaitUntil([&] { return window->ticksRun() >= n; }, std::chrono::seconds(30)));
        EXPECT_TRUE(modMain::WaitUntil([&] { return !window->tickRunning(); }, std::chrono::seconds(30)));
    }
};

TEST(PressureChannel, SixOnTheMiniAnalysersPressureUnitsZeroElsewhere) {
    // All 256 values of the type byte are tried, so a new type that gets channel 6 has to be added
    // here too.
    for (int type = 0; type < 256; ++type)
        EXPECT_EQ(presscal::Channel(std::uint8_t(type)), type >= 28 && type <= 30 ? 6 : 0) << type;
}

TEST_F(PressCal, ReadsAndCalibratesThePointsOfItsChannelInTenthsOfAHectopascalThenStores) {
    const struct {
        int type;
        int channel;
    } cases[] = {{29, 6}, {245, 0}};
    for (const auto& c : cases) {
        // For channel 6 the block starts at 256 + 96 = 352 and the points are in cells 355, 356,
        // 358 and 359. For channel 0 they are in 259, 260, 262 and 263.
        const int block = 256 + 16 * c.channel;
        frmPressCal& w = open(c.type);
        EXPECT_EQ(w.channel(), c.channel);
        EXPECT_EQ(cellsRead(), (QList<int>{block + 3, block + 4, block + 6, block + 7})) << c.type;
        EXPECT_EQ(text("RefSig1"), dec("950.0"));
        EXPECT_EQ(text("RefSig2"), dec("1050.0"));
        EXPECT_EQ(text("txtSygnalWuV1"), "1450000");
        EXPECT_EQ(text("txtSygnalWuV2"), "1680000");
        // While the reading runs the points cannot be typed or calibrated.
        ticks(1);
        // The live values move a little around 1013.2 hPa and 1 560 000 uV.
        EXPECT_TRUE(text("txtWynik_0").startsWith(dec("1013."))) << text("txtWynik_0").toStdString();
        // The signal drifts while the reading runs, hence a tolerance instead of an exact value.
        EXPECT_NEAR(text("txtSygnalWuV").toInt(), 1560000, 300);
        EXPECT_EQ(framesOf(2).first(), bytes({2, 0, c.channel, 0, 0, 0, 0, 0}));
        EXPECT_EQ(text("Command3"), "Stop reading");
        for (const char* name : {"RefSig1", "RefSig2", "Command4", "Command5"})
            EXPECT_FALSE(enabled(QString::fromLatin1(name))) << name;

        // The reading has to be stopped before anything else, since the references and both
        // calibration buttons are disabled while it runs.
        click("Command3");
        EXPECT_FALSE(w.reading());
        EXPECT_EQ(text("Command3"), "Read");
        for (const char* name : {"RefSig1", "RefSig2", "Command4", "Command5"})
            EXPECT_TRUE(enabled(QString::fromLatin1(name))) << name;
        bus.clearReceived();
        setText("RefSig1", "1000");
        click("Command4");
        // The reference is sent in tenths, 1000 as 10000, and the store comes after the
        // calibration command. Command 7 sets the first point, command 8 the second.
        EXPECT_EQ(writes(), (QList<QByteArray>{channelCommand(7, c.channel, 10000), store()})) << c.type;
        // After a calibration the cells of both points are read again, which is also why the typed
        // 1000 comes back as 1000.0.
        EXPECT_EQ(cellsRead(), (QList<int>{block + 3, block + 4, block + 6, block + 7}));
        EXPECT_EQ(text("RefSig1"), dec("1000.0"));
        bus.clearReceived();
        setText("RefSig2", dec("1 013.5"));
        click("Command5");
        EXPECT_EQ(writes(), (QList<QByteArray>{channelCommand(8, c.channel, 10135), store()})) << c.type;
        EXPECT_EQ(text("RefSig2"), dec("1013.5"));
        EXPECT_TRUE(prompts.shown.isEmpty());
    }
}

TEST_F(PressCal, AReferenceWithoutANumberOrOutsideTheCommandSendsNothing) {
    open(29);
    click("Command3");
    bus.clearReceived();
    // An empty reference is passed over silently, unlike a number that is too large, which brings
    // up a message.
    setText("RefSig1", "");
    click("Command4");
    EXPECT_TRUE(frames().isEmpty());
    EXPECT_TRUE(prompts.shown.isEmpty());
    // 3300 has a valid form but becomes 33000 in tenths, beyond the 32767 the command can take.
    setText("RefSig2", "3300");
    click("Command5");
    EXPECT_TRUE(frames().isEmpty());
    ASSERT_EQ(prompts.shown.size(), 1);
    EXPECT_EQ(
        prompts.shown.first().text,
        "The value does not fit what the module can take; nothing was sent. Allowed: -3276.8 .. 3276.7");
}

TEST_F(PressCal, AnUnansweredCalibrationIsNotStoredAndASilentTickWaitsForTheNext) {
    frmPressCal& w = open(29);
    ticks(1);
    // Setting the limit to the frames heard so far makes the module silent from this moment on.
    bus.module(0).silentAfterFrames = bus.module(0).framesHeard;
    const QString lastPressure = text("txtWynik_0");
    // ticks() takes a total, so two more are added to the current count to be sure that ticks have
    // run against the silent module.
    ticks(w.ticksRun() + 2);
    EXPECT_TRUE(w.reading());
    EXPECT_EQ(text("txtWynik_0"), lastPressure) << "the texts keep their last values";
    click("Command3");
    bus.clearReceived();
    setText("RefSig1", "1000");
    click("Command4");
    // The calibration command must have been tried, but its number of attempts is left open. What
    // matters is that no store follows it without an answer.
    EXPECT_FALSE(framesOf(7).isEmpty());
    EXPECT_FALSE(frames().contains(store()));
    ASSERT_EQ(prompts.shown.size(), 1);
    EXPECT_EQ(prompts.shown.first().text, SaveFailed);
    // It neither set Busy nor ended a session.
    EXPECT_FALSE(coreState().Busy);
    linkState().Slot = 0;
    click("Command2");
    EXPECT_FALSE(w.isVisible());
}

} // namespace
