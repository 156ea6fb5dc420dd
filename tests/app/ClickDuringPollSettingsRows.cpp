// Rows of the polling-window table: the main settings editor (the mini analyser's cycle duration),
// its smart-zeroing monitor and the work-cycle window's live read-out.
#include "app/ClickDuringPoll.h"

#include "SimMainSettings.h"
#include "core/CoreState.h"
#include "link/Detection.h"
#include "link/WindowSequence.h"
#include "modules/base/DialogSeam.h"
#include "settings/frmBuforSmartZeroing.h"
#include "settings/frmCycleTime.h"
#include "settings/frmMainSettings.h"
#include "spinbox/SpinnerBox.h"

#include <QAction>
#include <QApplication>
#include <QCheckBox>
#include <QComboBox>
#include <QLabel>
#include <QLineEdit>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QTimer>

namespace {

using F = ClickDuringPoll;

// Acts on the settings window of that type once it is the modal window and no sequence of it runs.
// The settings windows run a modal loop of their own; the table's runner is joined from inside it.
template <typename Window> void whenUp(F& f, std::function<void(Window&)> act) {
    auto* poll = new QTimer(f.window.get());
    poll->setInterval(5);
    QObject::connect(poll, &QTimer::timeout, [poll, act = std::move(act)] {
        auto* window = qobject_cast<Window*>(QApplication::activeModalWidget());
        if (!window || !window->isVisible() || sequences::SequenceRunning())
            return;
        poll->stop();
        act(*window);
    });
    poll->start();
}

template <typename Window> void runTable(Window& window) {
    modulewindow::dialogRunner()(window);
    // A window that would not close (the table reports why) must not hold the test in its loop.
    if (window.isVisible())
        window.done(QDialog::Rejected);
}

// The main unit of a mini analyser whose settings the editor writes, in the work mode given
// (3: the editor shows the cycle duration, 2: it offers the smart-zeroing monitor).
void fitMiniAnalyser(F& f, std::uint8_t workMode) {
    sim::SimModule& cpu = f.bus.module(0);
    sim::fitMainSettingsUnit(cpu, 28, {8, 8, 0});
    sim::Cell config = cpu.cell(0);
    config[0] = workMode;
    cpu.setCell(0, config);
    modMain::NawiazKontakt();
    ASSERT_FALSE(linkState().NoAnswer);
}

void openMainSettings(F& f) {
    whenUp<frmMainSettings>(f, runTable<frmMainSettings>);
    f.window->action(QStringLiteral("mnuMainSettings"))->trigger();
}

// The monitor, opened from the editor's work-mode page; the editor is closed after it.
void openSmartZeroing(F& f) {
    whenUp<frmMainSettings>(f, [&f](frmMainSettings& editor) {
        whenUp<frmBuforSmartZeroing>(f, runTable<frmBuforSmartZeroing>);
        editor.Command6->click();
        editor.CancelButton->click();
    });
    f.window->action(QStringLiteral("mnuMainSettings"))->trigger();
}

// The work-cycle window with its live read-out switched on.
void openCycleReadout(F& f) {
    whenUp<frmCycleTime>(f, [](frmCycleTime& w) {
        w.cmdOdczyt->click();
        ASSERT_TRUE(w.Timer1->isActive());
        runTable(w);
    });
    f.window->action(QStringLiteral("mnuOperatingCycle"))->trigger();
}

template <typename Window> Window& as(QDialog& dialog) {
    return *qobject_cast<Window*>(&dialog);
}

// The main settings editor's poll: the cycle duration (memory type 6, cell 12).
bool cycleDurationFrame(const QByteArray& f) {
    return F::frameOf(17, 12)(f) && std::uint8_t(f.at(4)) == 6;
}

bool noSequence(F&, QDialog&) {
    return !sequences::SequenceRunning();
}

// CO2max 12.5 % in the fuel cell 400 + 5 of the mini analyser, low byte first.
constexpr int FuelCo2Cell = 405;

void editCo2Max(QDialog& w) {
    as<frmMainSettings>(w).txtCO2Max->setText(QStringLiteral("12.5"));
}

bool co2MaxKept(F& f) {
    return f.bus.module(0).cell(FuelCo2Cell)[0] == 125 && f.bus.module(0).cell(FuelCo2Cell)[1] == 0;
}

// The full cycle of 02:30:00, typed after the read-out was stopped; cell 17 holds its BCD bytes.
void stopAndEditFullCycle(QDialog& w) {
    frmCycleTime& cycle = as<frmCycleTime>(w);
    cycle.cmdOdczyt->click();
    cycle.DTFull->setValueTime(QStringLiteral("02:30:00"));
}

bool fullCycleKept(F& f) {
    const sim::Cell cell = f.bus.module(0).cell(17);
    return cell[0] == 0x00 && cell[1] == 0x30 && cell[2] == 0x02;
}

bool restartSent(F& f) {
    for (const QByteArray& frame : f.framesOf(0))
        if (frame.at(2) == 1)
            return true;
    return false;
}

const ClickDuringPollCase settingsRows[] = {
    {"MainSettingsSave", [](F& f) { fitMiniAnalyser(f, 3); }, openMainSettings, cycleDurationFrame,
     [](QDialog& w) {
         editCo2Max(w);
         F::clickButton("Command3")(w);
     },
     [](F& f, QDialog& w) { return f.bus.module(0).storeCount == 1 && w.isEnabled() && noSequence(f, w); },
     [](F& f, QDialog* w) {
         EXPECT_TRUE(co2MaxKept(f)) << "the analyser kept the new CO2max";
         ASSERT_NE(w, nullptr);
         EXPECT_FALSE(frmMainSettings::IsMarked(as<frmMainSettings>(*w).Label7))
             << "saved, no longer changed";
         EXPECT_TRUE(as<frmMainSettings>(*w).Timer1->isActive()) << "the cycle duration is polled again";
         ASSERT_FALSE(f.prompts.shown.isEmpty());
         EXPECT_EQ(f.prompts.shown.last().text, "The settings have been saved.");
     }},
    {"MainSettingsAddressProbe", [](F& f) { fitMiniAnalyser(f, 3); }, openMainSettings, cycleDurationFrame,
     [](QDialog& w) {
         QComboBox* list = as<frmMainSettings>(w).cbAddr485;
         list->setCurrentIndex(4);
         emit list->activated(4);
     },
     [](F& f, QDialog& w) {
         return as<frmMainSettings>(w).values().value(modSettings::Setting::Rs485AddressSetting, 1) == 5 &&
                noSequence(f, w);
     },
     [](F& f, QDialog*) {
         bool probed = false;
         for (const QByteArray& frame : f.framesOf(9))
             probed = probed || std::uint8_t(frame.at(1)) == 5 * 16;
         EXPECT_TRUE(probed) << "the new address was asked whether anything answers there";
     }},
    {"MainSettingsSensorCondition", [](F& f) { fitMiniAnalyser(f, 3); }, openMainSettings, cycleDurationFrame,
     [](QDialog& w) { as<frmMainSettings>(w).Check3->click(); },
     [](F& f, QDialog& w) { return f.bus.module(0).cell(13)[1] == 0 && noSequence(f, w); },
     [](F& f, QDialog* w) {
         EXPECT_EQ(f.bus.module(0).cell(13)[1], 0) << "the analyser kept the unticked sensor condition";
         ASSERT_NE(w, nullptr);
         EXPECT_FALSE(as<frmMainSettings>(*w).Check3->isChecked());
         EXPECT_TRUE(as<frmMainSettings>(*w).Check3->isEnabled());
     }},
    {"MainSettingsClose", [](F& f) { fitMiniAnalyser(f, 3); }, openMainSettings, cycleDurationFrame,
     F::closeBox(), nullptr, nullptr},
    // Closing with a change, and Yes to the question: the save without store runs after the pass.
    {"MainSettingsCloseSaving", [](F& f) { fitMiniAnalyser(f, 3); }, openMainSettings, cycleDurationFrame,
     [](QDialog& w) {
         editCo2Max(w);
         w.close();
     },
     nullptr,
     [](F& f, QDialog*) {
         EXPECT_TRUE(co2MaxKept(f)) << "the analyser kept the new CO2max";
         EXPECT_EQ(f.bus.module(0).storeCount, 0);
     }},
    {"SmartZeroingClear", [](F& f) { fitMiniAnalyser(f, 2); }, openSmartZeroing, cycleDurationFrame,
     F::clickButton("Command1"),
     [](F& f, QDialog& w) {
         return f.bus.module(0).cell(159)[0] == 0xFF && w.isEnabled() && noSequence(f, w);
     },
     [](F& f, QDialog* w) {
         EXPECT_EQ(f.bus.module(0).cell(129)[0], 0) << "the newest entry's index starts again";
         for (int k = 0; k < 30; ++k)
             EXPECT_EQ(f.bus.module(0).cell(std::uint16_t(130 + k)), (sim::Cell{0xFF, 0xFF, 0xFF, 0xFF}))
                 << k;
         ASSERT_NE(w, nullptr);
         const QStringList lines =
             as<frmBuforSmartZeroing>(*w).Text1->toPlainText().split(u'\n', Qt::SkipEmptyParts);
         ASSERT_EQ(lines.size(), 30);
         EXPECT_EQ(lines.first().trimmed(), QStringLiteral("1.    ---"));
         EXPECT_EQ(lines.last().trimmed(), QStringLiteral("30.  ---"));
     }},
    {"SmartZeroingClose", [](F& f) { fitMiniAnalyser(f, 2); }, openSmartZeroing, cycleDurationFrame,
     F::closeBox(), nullptr, nullptr},
    // While the read-out runs only its own button is enabled: it stops the read-out at once.
    {"CycleReadoutStop", nullptr, openCycleReadout, F::frameOf(9),
     [](QDialog& w) {
         frmCycleTime& cycle = as<frmCycleTime>(w);
         cycle.cmdOdczyt->click();
         EXPECT_FALSE(cycle.Timer1->isActive()) << "Stop acts at once, inside the tick's wait";
     },
     noSequence,
     [](F&, QDialog* w) {
         ASSERT_NE(w, nullptr);
         frmCycleTime& cycle = as<frmCycleTime>(*w);
         EXPECT_FALSE(coreState().Busy);
         EXPECT_EQ(cycle.cmdOdczyt->text(), "Live state");
         EXPECT_TRUE(cycle.cmdZapis->isEnabled());
         EXPECT_TRUE(cycle.Command1->isEnabled());
     }},
    // Once stopped, the window's buttons are enabled while the last tick may still wait.
    {"CycleStopThenSave", nullptr, openCycleReadout, F::frameOf(9),
     [](QDialog& w) {
         stopAndEditFullCycle(w);
         F::clickButton("cmdZapis")(w);
     },
     [](F& f, QDialog& w) { return fullCycleKept(f) && w.isEnabled() && noSequence(f, w); },
     [](F& f, QDialog* w) {
         EXPECT_TRUE(fullCycleKept(f)) << "the analyser kept the new full cycle";
         ASSERT_NE(w, nullptr);
         EXPECT_FALSE(as<frmCycleTime>(*w).SettingsChanged());
     }},
    {"CycleStopThenRestart",
     [](F& f) {
         f.bus.module(0).setCell(16, {0, 0, 0, 0});
     },
     openCycleReadout, F::frameOf(9),
     [](QDialog& w) {
         as<frmCycleTime>(w).cmdOdczyt->click();
         F::clickButton("Command7")(w);
     },
     [](F& f, QDialog& w) { return restartSent(f) && w.isEnabled() && noSequence(f, w); },
     [](F& f, QDialog*) {
         int restarts = 0;
         for (const QByteArray& frame : f.framesOf(0))
             restarts += frame.at(2) == 1 ? 1 : 0;
         EXPECT_EQ(restarts, 1) << "the restart reached the analyser once";
     }},
    {"CycleStopThenCloseSaving", nullptr, openCycleReadout, F::frameOf(9),
     [](QDialog& w) {
         stopAndEditFullCycle(w);
         F::clickButton("Command1")(w);
     },
     nullptr,
     [](F& f, QDialog*) { EXPECT_TRUE(fullCycleKept(f)) << "the analyser kept the new full cycle"; }},
};

INSTANTIATE_TEST_SUITE_P(Settings, ClickDuringPoll, ::testing::ValuesIn(settingsRows), ClickDuringPollName);

} // namespace
