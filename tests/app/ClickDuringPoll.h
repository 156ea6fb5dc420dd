#pragma once

// A click while a window's poll waits for the analyser: the table of the program's polling
// windows. Each row opens a window as the user does, on the demo analyser answering late, and
// makes one click from inside the wait of one of the window's poll commands. The rows of a
// subsystem's windows live in a file of their own (INSTANTIATE_TEST_SUITE_P of ClickDuringPoll).

#include "app/DemoAnalyserFixture.h"

#include <QAction>
#include <QByteArray>
#include <QDialog>

#include <functional>
#include <ostream>
#include <string>

class ClickDuringPoll;

struct ClickDuringPollCase {
    // A name of letters and digits: the row's name in the test list.
    std::string name;
    // The analyser and the program before the window opens (the demo analyser is loaded and
    // connected, service mode on); may be empty.
    std::function<void(ClickDuringPoll&)> arrange;
    // Opens the window as the user does (a menu item, an opener).
    std::function<void(ClickDuringPoll&)> open;
    // A frame of the window's poll; the click is made inside the wait for its answer.
    std::function<bool(const QByteArray&)> pollFrame;
    // The click (a button, the close box).
    std::function<void(QDialog&)> click;
    // The click's work has wound up; rows that close the window leave it empty.
    std::function<bool(ClickDuringPoll&, QDialog&)> done;
    // What the analyser kept and what the window shows after it (the window may have gone).
    std::function<void(ClickDuringPoll&, QDialog*)> judge;
};

inline void PrintTo(const ClickDuringPollCase& c, std::ostream* os) {
    *os << c.name;
}

class ClickDuringPoll : public DemoAnalyserFixture,
                        public ::testing::WithParamInterface<ClickDuringPollCase> {
public:
    // Answers this much later than they would come, once the window is up.
    static constexpr int LateMs = 120;

    using DemoAnalyserFixture::bus;
    using DemoAnalyserFixture::frames;
    using DemoAnalyserFixture::framesOf;
    using DemoAnalyserFixture::prompts;
    using DemoAnalyserFixture::window;

    // A frame of this command code (and, where given, cell).
    static std::function<bool(const QByteArray&)> frameOf(int command, int cell = -1);
    // Clicks the window's button of that name.
    static std::function<void(QDialog&)> clickButton(const char* name);
    // The user closes the window (its close box).
    static std::function<void(QDialog&)> closeBox();

    // Answers the dialogs the window opens over itself (a block picker); unset, they are cancelled.
    std::function<int(QDialog&)> laterDialogs;

protected:
    void SetUp() override;
    void TearDown() override;
};

// Triggers the main window's menu item of that name.
inline void openItem(ClickDuringPoll& f, const char* item) {
    f.window->action(QString::fromLatin1(item))->trigger();
}

// The name gtest shows for a row.
inline std::string ClickDuringPollName(const ::testing::TestParamInfo<ClickDuringPollCase>& info) {
    return info.param.name;
}
