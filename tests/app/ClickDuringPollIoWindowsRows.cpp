// Rows of the polling-window table: the relays, the analogue-output windows and the
// analogue-input module. The analogue-output windows do not poll: their clicks are made while
// their own save waits for the analyser, which the same rule covers.
#include "app/ClickDuringPoll.h"

#include "SimAnalogueInputs.h"
#include "SimOutputs.h"
#include "app/ModuleDispatch.h"
#include "core/ChangeMarks.h"
#include "io/frmRelays.h"
#include "modules/base/ModuleForm.h"

#include <QAction>
#include <QApplication>
#include <QComboBox>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QScrollBar>
#include <QTabWidget>
#include <QTimer>

namespace {

using F = ClickDuringPoll;

// The user's first click once the window of that name is up, before any frame of the row.
void onceShown(F& f, const char* name, std::function<void(QDialog&)> act) {
    auto* watch = new QTimer(f.window.get());
    watch->setInterval(5);
    QObject::connect(watch, &QTimer::timeout, [watch, name, act = std::move(act)] {
        for (QWidget* w : QApplication::topLevelWidgets()) {
            auto* dialog = qobject_cast<QDialog*>(w);
            if (dialog && dialog->objectName() == QLatin1String(name) && dialog->isVisible()) {
                watch->stop();
                act(*dialog);
                return;
            }
        }
    });
    watch->start();
}

frmRelays& relays(QDialog& w) {
    return static_cast<frmRelays&>(w);
}

ModuleForm& moduleForm(QDialog& w) {
    return static_cast<ModuleForm&>(w);
}

// Where the first frame the predicate takes lies in what the analyser heard; -1 when none.
qsizetype firstIndex(const F& f, const std::function<bool(const QByteArray&)>& take) {
    const QList<QByteArray> heard = f.frames();
    for (qsizetype i = 0; i < heard.size(); ++i)
        if (take(heard[i]))
            return i;
    return -1;
}

qsizetype lastIndex(const F& f, const std::function<bool(const QByteArray&)>& take) {
    const QList<QByteArray> heard = f.frames();
    for (qsizetype i = heard.size() - 1; i >= 0; --i)
        if (take(heard[i]))
            return i;
    return -1;
}

// Relay #1's ON slider at 700: an ON threshold of 30.0 %, 300 in cell 6 bytes 2..3.
constexpr int NewOnSlider = 700;
constexpr std::uint8_t NewOnLow = 300 & 0xFF, NewOnHigh = 300 >> 8;

// The relay test's write: byte 16 of cell 15, byte index = the output.
bool relayTestWrite(const QByteArray& frame) {
    return F::frameOf(16, 15)(frame);
}

// The analogue-input module stands in slot 2.
constexpr std::uint8_t InputSlot = 2;

// The module's serial number read from its cell 3.
bool serialRead(const QByteArray& frame) {
    return F::frameOf(17, 3)(frame) && std::uint8_t(frame.at(1)) == InputSlot;
}

void placeInputModule(F& f) {
    sim::loadAnalogueInputModule(f.bus.module(InputSlot));
    linkState().ModuleTable[0][InputSlot] = {f.bus.module(InputSlot).type, 0, 0};
}

// The serial number the user typed before starting the reading, and its bytes in cell 3.
const QString NewSerial = QStringLiteral("12345678");
constexpr std::array<std::uint8_t, 4> NewSerialBytes{0x4E, 0x61, 0xBC, 0x00};

// A lock left in the CPU's lock cells, which closing the calibration window clears.
constexpr std::array<std::uint8_t, 4> LeftLock{5, 0, 6, 0};

const ClickDuringPollCase ioWindowsRows[] = {
    {"RelaysTest", nullptr, [](F& f) { openItem(f, "mnuRelays"); }, F::frameOf(9),
     F::clickButton("Command1_0"), [](F& f, QDialog&) { return lastIndex(f, relayTestWrite) >= 0; },
     [](F& f, QDialog* w) {
         const QList<QByteArray> heard = f.frames();
         const qsizetype write = lastIndex(f, relayTestWrite);
         ASSERT_GE(write, 0) << "the test's write reached the analyser";
         EXPECT_EQ(firstIndex(f, relayTestWrite), write) << "one test write";
         // The analyser switched relay #1 the way the test asked: status bit clear = on.
         const bool askedOn = std::uint8_t(heard[write].at(5)) & 128;
         EXPECT_EQ((f.bus.module(0).status[2] & 0x02) == 0, askedOn);
         ASSERT_NE(w, nullptr);
         EXPECT_FALSE(relays(*w).SSTab1->isEnabled()) << "the window counts the test down";
     }},
    {"RelaysSave", nullptr, [](F& f) { openItem(f, "mnuRelays"); }, F::frameOf(9),
     [](QDialog& w) {
         relays(w).VScroll_Max[0]->setValue(NewOnSlider);
         F::clickButton("Command3")(w);
     },
     [](F& f, QDialog& w) {
         const auto kept = f.bus.module(0).cell(6);
         return kept[2] == NewOnLow && kept[3] == NewOnHigh && relays(w).Timer1->isActive();
     },
     [](F& f, QDialog* w) {
         EXPECT_EQ(f.framesOf(0).size(), 1) << "the store command";
         ASSERT_FALSE(f.prompts.shown.isEmpty());
         EXPECT_EQ(f.prompts.shown.last().text, "The settings have been saved.");
         ASSERT_NE(w, nullptr);
         EXPECT_FALSE(frmRelays::IsMarked(relays(*w).RelOn[0])) << "the value read back is the one saved";
         EXPECT_TRUE(relays(*w).Command3->isEnabled());
     }},
    {"RelaysSource", nullptr, [](F& f) { openItem(f, "mnuRelays"); }, F::frameOf(9),
     [](QDialog& w) {
         // Relay #2 is to follow U2, whose range the window reads from cell 85.
         relays(w).Combo1[1]->setCurrentIndex(2);
         emit relays(w).Combo1[1]->activated(2);
     },
     [](F& f, QDialog&) { return firstIndex(f, F::frameOf(17, 85)) >= 0; },
     [](F&, QDialog* w) {
         ASSERT_NE(w, nullptr);
         const frmRelays& r = relays(*w);
         EXPECT_FALSE(r.lblZrodlo[1]->isHidden()) << "the range of U2 was read";
         EXPECT_TRUE(r.Combo1[1]->isEnabled());
     }},
    {"RelaysClose", nullptr, [](F& f) { openItem(f, "mnuRelays"); }, F::frameOf(9), F::closeBox(), nullptr,
     nullptr},
    {"AnalogueOutputsTestDuringSave", nullptr,
     [](F& f) {
         onceShown(f, "frmAnaOutUser", F::clickButton("Command3"));
         openItem(f, "mnuAnalogOutputs");
     },
     F::frameOf(19, 81), F::clickButton("Command1_0"),
     [](F& f, QDialog&) { return !f.framesOf(10).isEmpty(); },
     [](F& f, QDialog* w) {
         // The lock goes out after the save's store and the read that follows it.
         const qsizetype lock = firstIndex(f, F::frameOf(10));
         EXPECT_GT(lock, lastIndex(f, F::frameOf(0)));
         EXPECT_GT(lock, lastIndex(f, F::frameOf(17, 13)));
         const auto locked = f.bus.module(0).cell(0, sim::LockMemoryType);
         EXPECT_EQ(locked[0], 128) << "U1 held at a fixed level";
         EXPECT_EQ(locked[1] | locked[2] << 8, 5000);
         ASSERT_NE(w, nullptr);
         EXPECT_EQ(w->findChild<QPushButton*>(QStringLiteral("Command1_0"))->text(), "End test");
     }},
    {"AnalogueOutputsCloseDuringSave", nullptr,
     [](F& f) {
         onceShown(f, "frmAnaOutUser", F::clickButton("Command3"));
         openItem(f, "mnuAnalogOutputs");
     },
     F::frameOf(19, 81), F::closeBox(), nullptr,
     [](F& f, QDialog*) {
         // Closing releases every output, after the save has ended.
         EXPECT_EQ(f.framesOf(10).size(), 8);
         EXPECT_GT(firstIndex(f, F::frameOf(10)), lastIndex(f, F::frameOf(0)));
     }},
    {"CalibrationCloseDuringSave",
     [](F& f) {
         f.bus.module(0).setCell(100, LeftLock);
         f.bus.module(0).setCell(101, LeftLock);
     },
     [](F& f) {
         onceShown(f, "frmServiceAnaOut", F::clickButton("Command3"));
         openItem(f, "mnuServiceAnaOut");
     },
     F::frameOf(18, 80), F::closeBox(), nullptr,
     [](F& f, QDialog*) {
         for (int cell : {100, 101})
             EXPECT_EQ(f.bus.module(0).cell(std::uint16_t(cell)), (std::array<std::uint8_t, 4>{0, 0, 0, 0}))
                 << "the lock cell " << cell << " was cleared";
         // The close waited for the save's writes, its store and the read after it.
         const qsizetype release = firstIndex(f, F::frameOf(19, 100));
         EXPECT_GT(release, lastIndex(f, F::frameOf(0)));
         EXPECT_GT(release, lastIndex(f, F::frameOf(17, 99)));
         EXPECT_EQ(f.prompts.shown.last().text, "The calibration settings have been saved.");
     }},
    {"AnalogueInputsRefresh", placeInputModule, [](F&) { modMain::OpenSlotServiceForm(InputSlot); },
     F::frameOf(2), F::clickButton("btnRefresh"),
     [](F& f, QDialog& w) {
         // The refresh read the module again after the pass began, and the reading runs again.
         return lastIndex(f, serialRead) > firstIndex(f, F::frameOf(2)) && moduleForm(w).reading() &&
                !moduleForm(w).jobRunning();
     },
     [](F& f, QDialog* w) {
         const QList<QByteArray> heard = f.frames();
         EXPECT_EQ(std::count_if(heard.begin(), heard.end(), serialRead), 2) << "at opening and on refresh";
         ASSERT_NE(w, nullptr);
         EXPECT_EQ(w->findChild<QLineEdit*>(QStringLiteral("txtSerial"))->text(), QStringLiteral("10400042"));
     }},
    {"AnalogueInputsSave", placeInputModule,
     [](F& f) {
         // Stopped, the user types a serial number and starts the reading again.
         onceShown(f, "frmAnaInUser", [](QDialog& w) {
             F::clickButton("btnStartStop")(w);
             w.findChild<QLineEdit*>(QStringLiteral("txtSerial"))->setText(NewSerial);
             F::clickButton("btnStartStop")(w);
         });
         modMain::OpenSlotServiceForm(InputSlot);
     },
     F::frameOf(2), F::clickButton("btnSaveSettings"),
     [](F& f, QDialog& w) {
         return f.bus.module(InputSlot).cell(3) == NewSerialBytes && !moduleForm(w).jobRunning() &&
                !f.prompts.shown.isEmpty();
     },
     [](F& f, QDialog* w) {
         EXPECT_EQ(f.prompts.shown.last().text, "The settings of the analogue-input module have been saved.");
         ASSERT_NE(w, nullptr);
         auto* serial = w->findChild<QLineEdit*>(QStringLiteral("txtSerial"));
         EXPECT_EQ(serial->text(), NewSerial) << "read back";
         EXPECT_FALSE(modMain::IsMarkedChanged(serial));
         EXPECT_FALSE(moduleForm(*w).reading()) << "the reading stays stopped after a save";
     }},
    {"AnalogueInputsClose", placeInputModule, [](F&) { modMain::OpenSlotServiceForm(InputSlot); },
     F::frameOf(2), F::clickButton("CancelButton"), nullptr, nullptr},
};

INSTANTIATE_TEST_SUITE_P(IoWindows, ClickDuringPoll, ::testing::ValuesIn(ioWindowsRows), ClickDuringPollName);

} // namespace
