// Rows of the polling-window table: the IR module windows, the two-point calibration windows and
// the dialogs the IR windows open (thermal drift, NTC calibration, pressure compensation).
#include "app/ClickDuringPoll.h"

#include "SimIrModule.h"
#include "core/AppState.h"
#include "core/DialogOpener.h"
#include "core/Waits.h"
#include "ir/common/MouseClick.h"
#include "link/WindowSequence.h"
#include "modules/base/DialogSeam.h"
#include "modules/base/ModuleForm.h"

#include <QAction>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QRadioButton>

#include <chrono>

namespace {

using F = ClickDuringPoll;

// What a dialog that another one opened showed, for the rows' checks.
struct Seen {
    QString driftReference; // txtWzorzecC1
    bool driftClosed = false;
};

Seen& seen() {
    static Seen s;
    return s;
}

using Runner = std::function<int(QDialog&)>;

// The test takes the window named `target`; `others` runs every other window shown meanwhile: the
// module window that opens the target, or a dialog the target opens. Module windows start their
// reading sooner than they do for a person, so that the click's pass comes without a long wait.
void route(const char* target, Runner others) {
    const modulewindow::DialogRunner test = modulewindow::dialogRunner();
    seen() = Seen{};
    modulewindow::dialogRunner() = [test, target, others](QDialog& dialog) {
        if (auto* form = qobject_cast<ModuleForm*>(&dialog))
            form->setLiveTiming(50, 300);
        return dialog.objectName() == QLatin1String(target) ? test(dialog) : others(dialog);
    };
}

int unexpected(QDialog& dialog) {
    ADD_FAILURE() << "unexpected window " << dialog.objectName().toStdString();
    return int(QDialog::Rejected);
}

ModuleForm& form(QDialog& window) {
    return static_cast<ModuleForm&>(window);
}

// The reading stopped, and the controls greyed until what the stop refreshes has run.
void stopReading(QDialog& window) {
    if (form(window).reading())
        F::clickButton("Command7")(window);
    EXPECT_TRUE(
        modMain::WaitUntil([&] { return !sequences::ActionWaiting(&window); }, std::chrono::seconds(30)));
}

// The module window that opens the target: its reading stopped first where the target's button
// wants it, the button pressed, and the window closed once the target has gone.
Runner openerPressing(const char* button, bool stoppedFirst) {
    return [button, stoppedFirst](QDialog& window) {
        window.show();
        if (stoppedFirst)
            stopReading(window);
        F::clickButton(button)(window);
        stopReading(window);
        window.close();
        EXPECT_TRUE(modMain::WaitUntil([&] { return !window.isVisible(); }, std::chrono::seconds(30)));
        return int(QDialog::Rejected);
    };
}

// The drift dialog the module window opened: what it showed, then closed.
int noteDrift(QDialog& dialog) {
    seen().driftReference = dialog.findChild<QLineEdit*>(QStringLiteral("txtWzorzecC1"))->text();
    seen().driftClosed = true;
    return int(QDialog::Rejected);
}

// The reference of drift curve 1 as the module holds it (cell 427).
QString driftReferenceOf(const sim::SimModule& module) {
    const auto cell = module.cell(427);
    return QString::number(cell[0] | cell[1] << 8 | cell[2] << 16);
}

// The status bar names the module of the window session by its serial number (cell 3).
void expectModuleSerialInStatusBar(F& f, int slot) {
    const auto cell = f.bus.module(slot).cell(3);
    const quint32 serial = cell[0] | cell[1] << 8 | cell[2] << 16 | quint32(cell[3]) << 24;
    EXPECT_EQ(f.window->panel(QStringLiteral("serial"))->text(),
              QStringLiteral("%1").arg(serial, 8, 10, QChar('0')));
}

bool stoppedAndSettled(QDialog& window) {
    return !form(window).reading() && !sequences::ActionWaiting(&window);
}

bool shownBox(F& f, const QString& text) {
    for (const auto& box : f.prompts.shown)
        if (box.text == text)
            return true;
    return false;
}

// The analyser with the newer IR module in slot 1.
void newerIrInSlot1(F& f) {
    f.bus.loadDemoAnalyser(230, {sim::SlotKind::IrNewer, sim::SlotKind::Elch, sim::SlotKind::IrCo});
    modMain::NawiazKontakt();
    f.window->UpdateMenus(true);
}

// A stand-alone IR sensor of that type as the analyser's main unit.
void standAloneSensor(F& f, std::uint8_t type) {
    f.bus.module(0) = sim::SimModule{};
    sim::SimIrModule::install(f.bus.module(0), sim::IrFirmware::Newer, sim::IrModuleKind::StandAlone, type);
    modMain::NawiazKontakt();
    f.window->UpdateMenus(true);
}

// Cell 62 of the newer module: one-point compensation computed by the board.
void onePointCompensation(F& f) {
    newerIrInSlot1(f);
    auto cell = f.bus.module(1).cell(62);
    cell[2] = 85;
    cell[3] = 170;
    f.bus.module(1).setCell(62, cell);
}

constexpr int NewReference = 1234;      // ppm, drift curve 0
constexpr int NewPressureTenths = 9876; // 987.6 hPa

const ClickDuringPollCase irRows[] = {
    // The stop button acts at once; the status bar it refreshes asks the analyser after the pass.
    {"IrStop", nullptr,
     [](F& f) {
         route("frmRizuZA2ch", unexpected);
         openItem(f, "mnuSlot1");
     },
     F::frameOf(1), F::clickButton("Command7"), [](F&, QDialog& w) { return stoppedAndSettled(w); },
     [](F& f, QDialog* w) {
         ASSERT_NE(w, nullptr);
         EXPECT_TRUE(w->findChild<QPushButton*>(QStringLiteral("Command11"))->isEnabled())
             << "zeroing works once the reading stopped";
         expectModuleSerialInStatusBar(f, 1);
     }},
    // "Dryft" works while the window reads: the table travels after the pass.
    {"IrDrift", nullptr,
     [](F& f) {
         route("frmRizuZA2ch", noteDrift);
         openItem(f, "mnuSlot1");
     },
     F::frameOf(1), F::clickButton("Command20"), [](F&, QDialog&) { return seen().driftClosed; },
     [](F& f, QDialog* w) {
         ASSERT_NE(w, nullptr);
         EXPECT_EQ(seen().driftReference, driftReferenceOf(f.bus.module(1)));
         EXPECT_TRUE(form(*w).reading()) << "the reading goes on after the dialog";
         stopReading(*w); // the window closes only while stopped
     }},
    // The drift dialog's Save while the window beneath it reads: saved after the pass.
    {"IrDriftSave", nullptr,
     [](F& f) {
         route("diaDryftTermiczny", openerPressing("Command20", false));
         openItem(f, "mnuSlot1");
     },
     F::frameOf(1),
     [](QDialog& w) {
         w.findChild<QLineEdit*>(QStringLiteral("txtWzorzecC0"))->setText(QString::number(NewReference));
         F::clickButton("Command13")(w);
     },
     [](F& f, QDialog&) { return shownBox(f, "The settings have been saved."); },
     [](F& f, QDialog* w) {
         const auto cell = f.bus.module(1).cell(416);
         EXPECT_EQ(cell[0] | cell[1] << 8, NewReference) << "the module kept the new reference";
         ASSERT_NE(w, nullptr);
         EXPECT_EQ(w->findChild<QLineEdit*>(QStringLiteral("txtWzorzecC0"))->text(),
                   QString::number(NewReference));
         const auto* opener = qobject_cast<ModuleForm*>(dialogOpener().CallerForm.data());
         ASSERT_NE(opener, nullptr);
         EXPECT_TRUE(opener->reading()) << "the window's reading goes on after the save";
     }},
    // The NTC dialog's own reading: "Measurements" stops it at once, Close waits for the pass.
    {"NtcStop", nullptr,
     [](F& f) {
         route("diaRizuZANTCCalib", openerPressing("Command19", true));
         openItem(f, "mnuSlot1");
     },
     F::frameOf(1), F::clickButton("Command2"),
     [](F&, QDialog& w) { return w.findChild<QPushButton*>(QStringLiteral("OKButton"))->isEnabled(); },
     [](F&, QDialog* w) {
         ASSERT_NE(w, nullptr);
         EXPECT_TRUE(w->findChild<QPushButton*>(QStringLiteral("CancelButton"))->isEnabled());
     }},
    {"NtcClose", nullptr,
     [](F& f) {
         route("diaRizuZANTCCalib", openerPressing("Command19", true));
         openItem(f, "mnuSlot1");
     },
     F::frameOf(1), F::closeBox(), nullptr, nullptr},
    {"NtcNewerClose", newerIrInSlot1,
     [](F& f) {
         route("frmRizuZANTCCalib", openerPressing("Command19", true));
         openItem(f, "mnuSlot1");
     },
     F::frameOf(1), F::closeBox(), nullptr, nullptr},
    // The pressure dialog's live reading: a mode click, Save and Close run after its pass.
    {"PressureMode", newerIrInSlot1,
     [](F& f) {
         route("frmPressAtm", openerPressing("Command28", true));
         openItem(f, "mnuSlot1");
     },
     F::frameOf(2), [](QDialog& w) { MouseClick(w.findChild<QRadioButton*>(QStringLiteral("Option1_2"))); },
     [](F& f, QDialog&) { return f.bus.module(1).cell(62)[3] == 90; },
     [](F& f, QDialog* w) {
         const auto cell = f.bus.module(1).cell(62);
         EXPECT_EQ(cell[2], 85) << "computed by the board";
         EXPECT_EQ(cell[3], 90) << "multipoint";
         ASSERT_NE(w, nullptr);
         EXPECT_TRUE(w->findChild<QRadioButton*>(QStringLiteral("Option1_2"))->isChecked());
         EXPECT_TRUE(w->findChild<QPushButton*>(QStringLiteral("Command2"))->isEnabled());
     }},
    {"PressureSave", onePointCompensation,
     [](F& f) {
         route("frmPressAtm", openerPressing("Command28", true));
         openItem(f, "mnuSlot1");
     },
     F::frameOf(2),
     [](QDialog& w) {
         w.findChild<QLineEdit*>(QStringLiteral("Text2"))->setText(QStringLiteral("987.6"));
         F::clickButton("Command2")(w);
     },
     [](F& f, QDialog&) { return shownBox(f, "The pressure compensation is saved."); },
     [](F& f, QDialog* w) {
         const auto cell = f.bus.module(1).cell(62);
         EXPECT_EQ(cell[0] | cell[1] << 8, NewPressureTenths + 32768) << "the module kept the new reference";
         ASSERT_NE(w, nullptr);
         EXPECT_EQ(w->findChild<QLineEdit*>(QStringLiteral("Text2"))->text(), QStringLiteral("987.6"));
         EXPECT_TRUE(w->findChild<QPushButton*>(QStringLiteral("cmdClose"))->isEnabled());
     }},
    {"PressureClose", newerIrInSlot1,
     [](F& f) {
         route("frmPressAtm", openerPressing("Command28", true));
         openItem(f, "mnuSlot1");
     },
     F::frameOf(2), F::clickButton("cmdClose"), nullptr, nullptr},
    // The newer window's stop button: the stop at once; a lost link, as a network link shows it
    // while an answer is awaited, is not restarted inside the pass.
    {"NewerIrStop", newerIrInSlot1,
     [](F& f) {
         route("frmRizuZA2ch_lumen", unexpected);
         openItem(f, "mnuSlot1");
     },
     F::frameOf(1),
     [](QDialog& w) {
         linkState().NoAnswer = true;
         F::clickButton("Command7")(w);
     },
     [](F&, QDialog& w) { return stoppedAndSettled(w); },
     [](F&, QDialog* w) {
         ASSERT_NE(w, nullptr);
         EXPECT_TRUE(w->findChild<QPushButton*>(QStringLiteral("Command4"))->isEnabled())
             << "calibration works once the reading stopped";
     }},
    {"StandAloneDrift", [](F& f) { standAloneSensor(f, 28); },
     [](F& f) {
         route("frmMiniOrvixRizuZA", noteDrift);
         openItem(f, "mnuCPU");
     },
     F::frameOf(1), F::clickButton("Command8"), [](F&, QDialog&) { return seen().driftClosed; },
     [](F& f, QDialog* w) {
         EXPECT_EQ(seen().driftReference, driftReferenceOf(f.bus.module(0)));
         ASSERT_NE(w, nullptr);
         EXPECT_TRUE(form(*w).reading()) << "the reading goes on after the dialog";
     }},
    // The stand-alone window closes while it reads: after the pass.
    {"StandAloneClose", [](F& f) { standAloneSensor(f, 28); },
     [](F& f) {
         route("frmMiniOrvixRizuZA", unexpected);
         openItem(f, "mnuCPU");
     },
     F::frameOf(1), F::clickButton("Command1"), nullptr, nullptr},
    {"TwoPointStop", nullptr,
     [](F& f) {
         route("frm2PointCalibration", unexpected);
         openItem(f, "mnuCalib2IR1");
     },
     F::frameOf(1), F::clickButton("Command6"), [](F&, QDialog& w) { return stoppedAndSettled(w); },
     [](F& f, QDialog* w) {
         ASSERT_NE(w, nullptr);
         EXPECT_TRUE(w->findChild<QPushButton*>(QStringLiteral("Command2"))->isEnabled())
             << "zeroing works once the reading stopped";
         expectModuleSerialInStatusBar(f, 1);
     }},
    {"TwoPointClose", nullptr,
     [](F& f) {
         route("frm2PointCalibration", unexpected);
         openItem(f, "mnuCalib2IR1");
     },
     F::frameOf(1), F::clickButton("CancelButton"), nullptr, nullptr},
    {"MiniTwoPointStop", [](F& f) { standAloneSensor(f, 27); },
     [](F& f) {
         route("frm2PointCalibration_miniOrvix", unexpected);
         openItem(f, "mnuCalib2IRCPU");
     },
     F::frameOf(1), F::clickButton("Command6"), [](F&, QDialog& w) { return stoppedAndSettled(w); },
     [](F& f, QDialog* w) {
         ASSERT_NE(w, nullptr);
         EXPECT_TRUE(w->findChild<QPushButton*>(QStringLiteral("Command2"))->isEnabled())
             << "zeroing works once the reading stopped";
         expectModuleSerialInStatusBar(f, 0);
     }},
};

INSTANTIATE_TEST_SUITE_P(Ir, ClickDuringPoll, ::testing::ValuesIn(irRows), ClickDuringPollName);

} // namespace
