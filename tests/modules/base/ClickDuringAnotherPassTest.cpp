// A click on a module window, or on a dialog it opened, while another window's poll pass waits
// for a late answer: the click's commands go out once the pass has ended, none is turned away,
// and the module keeps what the click wrote.
#include "modules/slot/SlotModuleFixture.h"

#include "SimCpuGen2.h"
#include "common/EnglishTexts.h"
#include "core/Waits.h"
#include "link/Commands.h"
#include "link/WindowSequence.h"
#include "modules/base/ModuleForm.h"
#include "modules/common/frmPressCal.h"
#include "modules/cpu/frmOrvixCPU.h"
#include "modules/cpu/frmOrvixCPU_3.h"
#include "modules/slot/frm1PointCalibration.h"
#include "modules/slot/frmDodeRiri.h"
#include "modules/slot/frmRuveRaza.h"
#include "modules/slot/frmZuveVodav.h"

#include <QAbstractButton>
#include <QComboBox>
#include <QLineEdit>
#include <QTimer>

#include <chrono>
#include <memory>
#include <ostream>
#include <string>

namespace {

using namespace std::chrono_literals;

// The cases take the fixture by reference while the fixture takes the case as its parameter type,
// so one of the two has to be declared ahead.
class ClickDuringAnotherPass;

struct AnotherPassCase {
    std::string name;
    // Opens the window on its module with its reading stopped and settled.
    std::function<std::unique_ptr<QDialog>(ClickDuringAnotherPass&)> open;
    // The click; a dialog it opens is driven by `dialog`.
    std::function<void(QDialog&)> click;
    // Drives the dialog the click opened, with its own click made during another pass; empty
    // where the click opens none.
    std::function<void(ClickDuringAnotherPass&, QDialog&)> dialog;
    // The module has kept what the click wrote.
    std::function<bool(ClickDuringAnotherPass&)> kept;
};

// GoogleTest finds this by its name and prints the case's name in messages, in place of the raw
// bytes of the struct.
void PrintTo(const AnotherPassCase& c, std::ostream* os) {
    *os << c.name;
}

class ClickDuringAnotherPass : public SlotModuleFixture,
                               public ::testing::WithParamInterface<AnotherPassCase> {
public:
    using SlotModuleFixture::Kind;
    using SlotModuleFixture::module;

    void SetUp() override {
        SlotModuleFixture::SetUp();
        LoadEnglishTexts();
    }

    // Another window's poll pass: a cell read answered late, with `click` made inside its wait.
    void clickDuringPass(const std::function<void()>& click) {
        // The answer takes 40 ms and the click comes after 10 ms, so it falls inside the wait for
        // that answer.
        bus.faults().lateMs = 40;
        bool inside = false;
        // A pass that ends before the click takes the click along.
        const QObject clickGoesWithThePass;
        // The timer's function refers to locals of this call. Qt drops the shot when its context
        // object is destroyed, so it can't run after they are gone.
        QTimer::singleShot(10, &clickGoesWithThePass, [&] {
            inside = sequences::SequenceRunning();
            click();
        });
        {
            // The sequence counts as running as long as this object lives. The end of the block
            // ends the pass, and only then may the commands of the click go out.
            const sequences::WindowSequence pass;
            modRozkazy::ReadCell(1);
            EXPECT_FALSE(linkState().NoAnswer) << "the pass was answered";
        }
        bus.faults().lateMs = 0;
        EXPECT_TRUE(inside) << "the click came while the pass waited";
        ++passes;
    }

    // Stopping the reading may leave a pass under way, so this waits until no job runs. Otherwise
    // the window's own pass, not the other one, could be what the click has to wait for.
    template <typename W> std::unique_ptr<QDialog> settled(std::unique_ptr<W> w) {
        w->show();
        w->setReading(false);
        EXPECT_TRUE(modMain::WaitUntil([&] { return !w->jobRunning(); }, 30s));
        return w;
    }

    std::unique_ptr<QDialog> cpuGen3() {
        linkState().ModuleType = 230;
        frmOrvixCPU_3::resetState();
        return settled(std::make_unique<frmOrvixCPU_3>());
    }
    std::unique_ptr<QDialog> cpuGen2(sim::CpuGen2Options options = {}) {
        // A fresh module first, so that no cell of the CPU loaded before remains under the
        // generation II one.
        bus.module(0) = SimModule{};
        sim::loadCpuGen2(bus.module(0), options);
        linkState().ModuleType = 245;
        return settled(std::make_unique<frmOrvixCPU>());
    }
    template <typename W> std::unique_ptr<QDialog> slotWindow(Kind kind) {
        place(kind);
        return settled(std::make_unique<W>());
    }
    // This window is stopped by its Command3 button and tells by tickRunning whether it is at
    // work, so settled can't be used for it.
    std::unique_ptr<QDialog> pressureCalibration() {
        bus.module(0) = SimModule{};
        sim::loadCpuGen2(bus.module(0), {false, true});
        linkState().ModuleType = 245;
        auto w = std::make_unique<frmPressCal>();
        w->show();
        w->findChild<QAbstractButton*>("Command3")->click();
        EXPECT_TRUE(modMain::WaitUntil([&] { return !w->tickRunning(); }, 30s));
        return w;
    }

    sim::Cell mainUnitCell(int cell) { return bus.module(0).cell(std::uint16_t(cell)); }

    int passes = 0;
};

template <typename Widget> Widget* child(QDialog& w, const char* name) {
    auto* c = w.findChild<Widget*>(QString::fromLatin1(name));
    EXPECT_NE(c, nullptr) << name;
    return c;
}

// The returned function keeps only the pointer, so the name has to outlive it, as a string literal
// does.
std::function<void(QDialog&)> clickOn(const char* name) {
    return [name](QDialog& w) { child<QAbstractButton>(w, name)->click(); };
}

std::function<void(QDialog&)> typeAndClick(const char* box, const char* text, const char* button) {
    return [=](QDialog& w) {
        child<QLineEdit>(w, box)->setText(QString::fromLatin1(text));
        child<QAbstractButton>(w, button)->click();
    };
}

// Undoes the offset of a two-byte value, low byte first: the bytes 206 and 132 give 206 + 33792 -
// 32768 = 1230.
int offset16(const sim::Cell& c) {
    return c[0] + 256 * c[1] - 32768;
}

using F = ClickDuringAnotherPass;
using Kind = F::Kind;

// The checks look at cells of the simulated module, not at the window, so they show that the write
// has arrived. Channel n has its 16 cells from 256 + 16 * n on. For the calibrations the typed
// text and the kept number differ by the decimals: 123 is kept as 1230 and 1000 as 10000, but 500
// as 500.
const AnotherPassCase cases[] = {
    {"CpuGen3Flag", [](F& f) { return f.cpuGen3(); }, clickOn("Check3"), nullptr,
     [](F& f) { return f.mainUnitCell(5)[1] == 170; }},
    {"CpuGen3AveragingTimes", [](F& f) { return f.cpuGen3(); }, clickOn("Command11"),
     [](F& f, QDialog& d) {
         // Entry 11 of the box for channel 2 is expected as 12 in cell 256 + 32 + 12 = 300.
         child<QComboBox>(d, "Combo1_2")->setCurrentIndex(11);
         f.clickDuringPass([&] { child<QAbstractButton>(d, "OKButton")->click(); });
     },
     [](F& f) { return f.mainUnitCell(256 + 16 * 2 + 12)[0] == 12; }},
    {"CpuGen2O2Range", [](F& f) { return f.cpuGen2(); }, clickOn("Option70_1"), nullptr,
     [](F& f) { return f.mainUnitCell(70)[0] == 1; }},
    {"CpuGen2SerialNumber", [](F& f) { return f.cpuGen2(); }, clickOn("Command16"),
     [](F& f, QDialog& d) { f.clickDuringPass([&] { typeAndClick("Text1", "12345678", "Command2")(d); }); },
     [](F& f) {
         // 12345678 is 0xBC614E, kept low byte first.
         return f.mainUnitCell(3) == sim::Cell{0x4E, 0x61, 0xBC, 0x00};
     }},
    {"CpuGen2DecimalPoint", [](F& f) { return f.cpuGen2(); }, clickOn("Command2_0"),
     [](F& f, QDialog& d) {
         // Choosing the option comes before the pass; only the press of OKButton is made inside
         // it.
         child<QAbstractButton>(d, "Option1_3")->click();
         f.clickDuringPass([&] { child<QAbstractButton>(d, "OKButton")->click(); });
     },
     [](F& f) { return f.mainUnitCell(256)[3] == 2; }},
    {"ElchBaudRate", [](F& f) { return f.slotWindow<frmDodeRiri>(Kind::Elch); },
     [](QDialog& w) {
         // setChecked emits no clicked signal, so the press of Command5 is the one click here.
         child<QAbstractButton>(w, "Option1_1")->setChecked(true);
         clickOn("Command5")(w);
     },
     nullptr, [](F& f) { return f.module().cell(0)[0] == 1; }},
    {"MultiSensorSwitch", [](F& f) { return f.slotWindow<frmZuveVodav>(Kind::MultiSensor); },
     clickOn("Check1_8"), nullptr, [](F& f) { return f.module().cell(256 + 16 * 8)[0] == 255; }},
    {"TemperatureCalibration", [](F& f) { return f.slotWindow<frmRuveRaza>(Kind::Temperature); },
     typeAndClick("RefSig_5", "123", "cmdKal_5"), nullptr,
     [](F& f) { return offset16(f.module().cell(256 + 16 * 5 + 2)) == 1230; }},
    {"ElchOnePointCalibration", [](F& f) { return f.slotWindow<frm1PointCalibration>(Kind::Elch); },
     typeAndClick("RefSig_0", "500", "cmdKal_0"), nullptr,
     [](F& f) { return offset16(f.module().cell(256 + 2)) == 500; }},
    {"PressureCalibrationPoint", [](F& f) { return f.pressureCalibration(); },
     typeAndClick("RefSig1", "1000", "Command4"), nullptr,
     [](F& f) { return offset16(f.mainUnitCell(256 + 3)) == 10000; }},
};

TEST_P(ClickDuringAnotherPass, TheClickGoesAfterThePassAndItsWriteIsKept) {
    const AnotherPassCase& c = GetParam();
    std::unique_ptr<QDialog> window = c.open(*this);
    ASSERT_TRUE(window);
    // The runner takes the place of the dialog's own loop and has to be set before the click that
    // opens the dialog. It returns only once the dialog is accepted, because saving may have to
    // wait for the pass to end.
    modulewindow::dialogRunner() = [&](QDialog& d) {
        if (c.dialog)
            c.dialog(*this, d);
        EXPECT_TRUE(modMain::WaitUntil([&] { return d.result() == QDialog::Accepted; }, 30s))
            << d.objectName().toStdString() << " saved";
        return d.result();
    };
    // Boxes shown while the window opened don't count; only those from the click on are judged
    // below.
    prompts.shown.clear();
    const int refusedBefore = linkState().RefusedCommands;
    clickDuringPass([&] { c.click(*window); });
    EXPECT_TRUE(modMain::WaitUntil([&] { return c.kept(*this); }, 30s)) << "the module kept the write";
    // A window that is no ModuleForm gives null here, and then there is no job to wait for.
    const auto* form = qobject_cast<ModuleForm*>(window.get());
    EXPECT_TRUE(modMain::WaitUntil([&] { return !form || !form->jobRunning(); }, 30s));
    // One pass for the first click, and a second for the click inside the dialog where the case
    // has one.
    EXPECT_EQ(passes, c.dialog ? 2 : 1);
    EXPECT_EQ(linkState().RefusedCommands, refusedBefore) << "no command was turned away";
    for (const auto& box : prompts.shown)
        EXPECT_NE(box.icon, Prompter::Icon::Error) << box.text.toStdString();
    window.reset();
}

INSTANTIATE_TEST_SUITE_P(Windows, ClickDuringAnotherPass, ::testing::ValuesIn(cases),
                         [](const ::testing::TestParamInfo<AnotherPassCase>& info) {
                             // GoogleTest accepts only letters, digits and underscores in these
                             // names, and each has to be unique.
                             return info.param.name;
                         });

} // namespace
