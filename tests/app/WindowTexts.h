#pragma once

// What the user reads in every window: the table of the windows and dialogs the main window's
// menus and the module windows reach. Each row opens its window as the user does, on the
// simulated analyser in the configuration the row gives, with the shipped English texts and the
// program's font, lets it load, and reads it with the checks of common/WindowTextChecks.h.
// The rows of a group of windows live in a file of their own (INSTANTIATE_TEST_SUITE_P).

#include "app/DemoAnalyserFixture.h"

#include "SimBus.h"
#include "SimCpuGen2.h"
#include "common/WindowTextChecks.h"

#include <functional>
#include <ostream>
#include <string>
#include <vector>

class WindowTexts;

struct WindowTextsCase {
    // A name of letters and digits: the row's name in the test list.
    std::string name;
    // The analyser before the window opens (the demo analyser is loaded and connected, service
    // mode on); may be empty.
    std::function<void(WindowTexts&)> arrange;
    // Opens the first window as the user does (a menu item, an opener).
    std::function<void(WindowTexts&)> open;
    // The objectName of the window read.
    const char* window;
    // The buttons clicked on the way, one in each window opened before the one read (the reading
    // of a module window is stopped first, as the user must).
    std::vector<const char*> path = {};
    // Faults the window has for a reason of its own, each with that reason.
    std::vector<windowtexts::Allowance> allowed = {};
    // The button that stops the window's work before it lets itself be closed, if it has one
    // besides a module window's reading.
    const char* stop = nullptr;
    // What the user does in the window before reading it (a read that fills its grid); the
    // window is read once the work it started has ended.
    std::function<void(QWidget&)> before = nullptr;
};

inline void PrintTo(const WindowTextsCase& c, std::ostream* os) {
    *os << c.name;
}

inline std::string WindowTextsName(const ::testing::TestParamInfo<WindowTextsCase>& info) {
    return info.param.name;
}

class WindowTexts : public DemoAnalyserFixture, public ::testing::WithParamInterface<WindowTextsCase> {
public:
    using DemoAnalyserFixture::bus;
    using DemoAnalyserFixture::prompts;
    using DemoAnalyserFixture::window;

    // Triggers the main window's menu item of that name; it must be offered.
    void openItem(const char* item);
    // The analyser: the demo analyser with another main unit or other slot modules, or a
    // stand-alone IR sensor as the main unit; connected anew.
    void connectDemo(std::uint8_t cpuType, sim::DemoSlots kinds, sim::CpuGen2Options cpu2 = {});
    void connectStandAlone(std::uint8_t type);

protected:
    void SetUp() override;
    void TearDown() override;
};

namespace windowtextrows {

using F = WindowTexts;
using sim::SlotKind;

// Arranges the analyser of `orvix-sim --slots a,b,c` (and `--cpu-type`).
inline std::function<void(F&)> demo(std::uint8_t cpuType, sim::DemoSlots kinds,
                                    sim::CpuGen2Options cpu2 = {}) {
    return [=](F& f) { f.connectDemo(cpuType, kinds, cpu2); };
}
// Arranges the analyser of `orvix-sim --main-type N`.
inline std::function<void(F&)> standAlone(std::uint8_t type) {
    return [=](F& f) { f.connectStandAlone(type); };
}
inline std::function<void(F&)> item(const char* name) {
    return [name](F& f) { f.openItem(name); };
}
// Clicks the window's button of that name.
std::function<void(QWidget&)> click(const char* button);

// The demo analyser's slot modules: IR, electrochemical, IR measuring CO.
inline const sim::DemoSlots DemoSlots{SlotKind::Ir, SlotKind::Elch, SlotKind::IrCo};

} // namespace windowtextrows
