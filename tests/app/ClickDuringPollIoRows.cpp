// Rows of the polling-window table: the displays and the test of the input and output lines.
#include "app/ClickDuringPoll.h"

#include "blocks/OutputsState.h"

#include <QAction>
#include <QLabel>
#include <QPushButton>

namespace {

using F = ClickDuringPoll;

// Display 1 is to show block 5 from now on: the edit the user made before Save.
constexpr std::uint8_t NewBlock = 5;

const ClickDuringPollCase ioRows[] = {
    {"DisplaysSave", nullptr, [](F& f) { openItem(f, "mnuDisplays"); }, F::frameOf(11),
     [](QDialog& w) {
         outputsState().DisplaySources[OutputsState::Edited][0] = NewBlock;
         F::clickButton("Command2")(w);
     },
     [](F&, QDialog&) { return outputsState().DisplaySources[OutputsState::AsRead][0] == NewBlock; },
     [](F& f, QDialog* w) {
         EXPECT_EQ(f.bus.module(0).cell(62)[0], NewBlock) << "the analyser kept the new source";
         ASSERT_NE(w, nullptr);
         EXPECT_TRUE(w->findChild<QPushButton*>(QStringLiteral("Command2"))->isEnabled());
     }},
    {"DisplaysClose", nullptr, [](F& f) { openItem(f, "mnuDisplays"); }, F::frameOf(11), F::closeBox(),
     nullptr, nullptr},
    {"LineTest", nullptr, [](F& f) { openItem(f, "mnuStatus"); }, F::frameOf(9), F::clickButton("Command2_0"),
     [](F& f, QDialog&) { return !f.framesOf(16).isEmpty(); },
     [](F& f, QDialog* w) {
         EXPECT_EQ(f.framesOf(16).size(), 1) << "the test's command reached the analyser";
         ASSERT_NE(w, nullptr);
         EXPECT_TRUE(w->findChild<QLabel*>(QStringLiteral("Label2"))->isVisible());
     }},
    {"LineTestClose", nullptr, [](F& f) { openItem(f, "mnuStatus"); }, F::frameOf(9), F::closeBox(), nullptr,
     nullptr},
};

INSTANTIATE_TEST_SUITE_P(Io, ClickDuringPoll, ::testing::ValuesIn(ioRows), ClickDuringPollName);

} // namespace
