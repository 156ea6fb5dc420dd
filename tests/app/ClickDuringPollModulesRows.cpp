// Rows of the polling-window table: the CPU and slot-module service windows, the one-point
// calibrations and the pressure-channel calibration. While their live reading runs these windows
// offer only its stop and their closing; what the stop and the close send goes after the pass.
#include "app/ClickDuringPoll.h"

#include "SimBus.h"
#include "SimCpuGen2.h"
#include "core/Waits.h"
#include "modules/base/DialogSeam.h"
#include "modules/base/ModuleForm.h"
#include "modules/common/frmPressCal.h"

#include <QAction>
#include <QPushButton>

#include <chrono>
#include <vector>

namespace {

using F = ClickDuringPoll;
using sim::SlotKind;

// The demo analyser with another main unit or other slot modules, connected anew.
std::function<void(F&)> demo(std::uint8_t cpuType, sim::DemoSlots kinds, sim::CpuGen2Options cpu2 = {}) {
    return [=](F& f) {
        for (std::uint8_t m = 0; m < 4; ++m)
            f.bus.module(m) = sim::SimModule{};
        f.bus.loadDemoAnalyser(cpuType, kinds, cpu2);
        modMain::NawiazKontakt();
        ASSERT_FALSE(linkState().NoAnswer);
        f.window->UpdateMenus(true);
        f.prompts.shown.clear();
    };
}
const sim::DemoSlots SlotModules{SlotKind::Elch, SlotKind::MultiSensor, SlotKind::Temperature};

QPushButton* button(QDialog& w, const char* name) {
    auto* b = w.findChild<QPushButton*>(QString::fromLatin1(name));
    EXPECT_NE(b, nullptr) << name;
    return b;
}

// The reading has stopped and everything the stop started has wound up.
bool stopped(F&, QDialog& w) {
    const auto* form = qobject_cast<ModuleForm*>(&w);
    return form && !form->reading() && !form->jobRunning();
}

// After the pass the stop ended, the buttons that write to the module are free again.
std::function<void(F&, QDialog*)> writingButtonsFree(std::vector<const char*> names) {
    return [names](F&, QDialog* w) {
        ASSERT_NE(w, nullptr);
        EXPECT_FALSE(qobject_cast<ModuleForm*>(w)->reading());
        EXPECT_FALSE(coreState().Busy);
        for (const char* name : names) {
            const QPushButton* b = button(*w, name);
            EXPECT_TRUE(b && b->isEnabled()) << name;
        }
    };
}

// The user stops the reading (the close box is refused while it runs), then closes the window.
std::function<void(QDialog&)> stopThenClose(const char* stop) {
    return [stop](QDialog& w) {
        F::clickButton(stop)(w);
        w.close();
    };
}

// The generation II CPU window whose channel 0 measures the atmospheric pressure: the reading
// stopped, the calibrate button of channel 0 opens the pressure calibration; the table's script
// drives that one.
void openPressureCalibration(F& f) {
    const modulewindow::DialogRunner table = modulewindow::dialogRunner();
    modulewindow::dialogRunner() = [table](QDialog& w) {
        if (w.objectName() != QLatin1String("frmOrvixCPU"))
            return table(w);
        auto* cpu = qobject_cast<ModuleForm*>(&w);
        w.show();
        F::clickButton("cmdOdczyt")(w);
        EXPECT_TRUE(
            modMain::WaitUntil([&] { return !cpu->jobRunning() && button(w, "cmdKal_0")->isEnabled(); },
                               std::chrono::seconds(30)));
        F::clickButton("cmdKal_0")(w);
        w.close();
        EXPECT_TRUE(modMain::WaitUntil([&] { return !w.isVisible(); }, std::chrono::seconds(30)));
        return int(QDialog::Rejected);
    };
    openItem(f, "mnuCPU");
}

const ClickDuringPollCase modulesRows[] = {
    {"CpuGen3Stop", nullptr, [](F& f) { openItem(f, "mnuCPU"); }, F::frameOf(1), F::clickButton("cmdOdczyt"),
     stopped, writingButtonsFree({"Command7", "cmdZeruj_0", "Command11"})},
    {"CpuGen3CloseBox", nullptr, [](F& f) { openItem(f, "mnuCPU"); }, F::frameOf(1), F::closeBox(), nullptr,
     nullptr},
    {"CpuGen3CloseButton", nullptr, [](F& f) { openItem(f, "mnuCPU"); }, F::frameOf(2),
     F::clickButton("Command1"), nullptr, nullptr},
    {"CpuGen2Stop", demo(245, SlotModules), [](F& f) { openItem(f, "mnuCPU"); }, F::frameOf(1),
     F::clickButton("cmdOdczyt"), stopped, writingButtonsFree({"Command7", "cmdZeruj_0", "Command11"})},
    {"CpuGen2Close", demo(245, SlotModules), [](F& f) { openItem(f, "mnuCPU"); }, F::frameOf(1),
     F::closeBox(), nullptr, nullptr},
    {"ElchStop", demo(230, SlotModules), [](F& f) { openItem(f, "mnuSlot1"); }, F::frameOf(1),
     F::clickButton("Command4"), stopped, writingButtonsFree({"Command7", "cmdZeruj_0", "Command1"})},
    {"ElchStopThenClose", demo(230, SlotModules), [](F& f) { openItem(f, "mnuSlot1"); }, F::frameOf(2),
     stopThenClose("Command4"), nullptr, nullptr},
    {"MultiSensorStop", demo(230, SlotModules), [](F& f) { openItem(f, "mnuSlot2"); }, F::frameOf(1),
     F::clickButton("cmdOdczyt"), stopped, writingButtonsFree({"Command7", "cmdZeruj_0", "Command1"})},
    {"MultiSensorStopThenClose", demo(230, SlotModules), [](F& f) { openItem(f, "mnuSlot2"); }, F::frameOf(1),
     stopThenClose("cmdOdczyt"), nullptr, nullptr},
    {"TemperatureStop", demo(230, SlotModules), [](F& f) { openItem(f, "mnuSlot3"); }, F::frameOf(1),
     F::clickButton("Command4"), stopped, writingButtonsFree({"Command7", "cmdZeruj_0", "Command5"})},
    {"TemperatureStopThenClose", demo(230, SlotModules), [](F& f) { openItem(f, "mnuSlot3"); }, F::frameOf(2),
     stopThenClose("Command4"), nullptr, nullptr},
    {"CpuOnePointStop", nullptr, [](F& f) { openItem(f, "mnuCalib2IRCPU"); }, F::frameOf(2),
     F::clickButton("Command4"), stopped, writingButtonsFree({"Command1", "cmdCancel"})},
    {"CpuOnePointClose", nullptr, [](F& f) { openItem(f, "mnuCalib2IRCPU"); }, F::frameOf(1),
     F::clickButton("cmdCancel"), nullptr, nullptr},
    {"ElchOnePointStop", nullptr, [](F& f) { openItem(f, "mnuCalib2IR2"); }, F::frameOf(1),
     F::clickButton("Command4"), stopped, writingButtonsFree({"Command1", "cmdCancel", "cmdKal_0"})},
    {"ElchOnePointClose", nullptr, [](F& f) { openItem(f, "mnuCalib2IR2"); }, F::frameOf(2),
     F::clickButton("cmdCancel"), nullptr, nullptr},
    {"PressureCalibrationStop", demo(245, SlotModules, {false, true}), openPressureCalibration, F::frameOf(2),
     F::clickButton("Command3"),
     [](F&, QDialog& w) {
         const auto* window = qobject_cast<frmPressCal*>(&w);
         return window && !window->reading() && !window->tickRunning();
     },
     [](F&, QDialog* w) {
         ASSERT_NE(w, nullptr);
         for (const char* name : {"Command4", "Command5", "Command3"})
             EXPECT_TRUE(button(*w, name)->isEnabled()) << name;
     }},
    {"PressureCalibrationClose", demo(245, SlotModules, {false, true}), openPressureCalibration,
     F::frameOf(2), F::clickButton("Command2"), nullptr, nullptr},
};

INSTANTIATE_TEST_SUITE_P(Modules, ClickDuringPoll, ::testing::ValuesIn(modulesRows), ClickDuringPollName);

} // namespace
