// The drift button of the two-channel IR window, offscreen on the simulated module: it opens the
// thermal-drift dialog with the module's table, with the window's reading paused while the table
// travels and a click during another window sequence waiting for its end. The stand-alone and newer windows'
// drift buttons are tested with their windows.
#include "common/DuringAWait.h"
#include "ir/common/DriftDialogProbe.h"
#include "ir/slot/IrWindowFixture.h"

#include "link/WindowSequence.h"

#include <QPushButton>

#include <memory>
#include <vector>

namespace {

TEST_F(IrWindow, DriftButtonPausesTheReadingWhileTheTableTravels) {
    open(false);
    passes(1);
    // The window's reading as each drift frame arrives.
    std::vector<bool> readingAtFrame;
    bus.module(1).ownCommands = [inner = bus.module(1).ownCommands, &readingAtFrame,
                                 this](sim::SimModule& m, bool mainUnit, const QByteArray& frame) {
        const int cell = std::uint8_t(frame.at(2)) | std::uint8_t(frame.at(3)) << 8;
        if ((frame.at(0) == 17 || frame.at(0) == 19) && cell >= 416 && cell <= 437)
            readingAtFrame.push_back(window->reading());
        return inner(m, mainUnit, frame);
    };
    bool readingInDialog = false;
    modulewindow::dialogRunner() = [&](QDialog& dialog) {
        EXPECT_EQ(dialog.objectName(), "diaDryftTermiczny");
        readingInDialog = window->reading();
        dialog.findChild<QPushButton*>(QStringLiteral("Command13"))->click();
        return int(QDialog::Rejected);
    };
    click("Command20");
    // Loaded, saved and read back, 66 frames, none while the window read.
    EXPECT_EQ(readingAtFrame, std::vector<bool>(66, false));
    EXPECT_TRUE(readingInDialog);
    EXPECT_TRUE(window->reading());
    EXPECT_EQ(bus.module(1).storeCount, 1);
}

TEST_F(IrWindow, DriftButtonWaitsForARunningSequenceAndIsNotQueuedTwice) {
    open();
    QList<drifttest::Opened> opened;
    modulewindow::dialogRunner() = drifttest::NoteAndClose(opened);
    // Another window's poll pass, saving or transfer is under way.
    auto running = std::make_unique<sequences::WindowSequence>();
    AsEventDuringAWait([&] {
        click("Command20");
        click("Command20");
    });
    EXPECT_TRUE(opened.isEmpty());
    EXPECT_TRUE(sequences::ActionWaiting(window.get()));
    running.reset();
    EXPECT_TRUE(modMain::WaitUntil([&] { return !opened.isEmpty(); }, std::chrono::seconds(10)));
    EXPECT_FALSE(sequences::ActionWaiting(window.get())) << "the second click was not queued";
    ASSERT_EQ(opened.size(), 1);
    EXPECT_EQ(opened[0].reference1, "10000");
}

} // namespace
