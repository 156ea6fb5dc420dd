// The memory and transfer windows beside a polling window: with the frame log open both are
// modeless, so a click in one can come while the live results wait for an answer. A transfer
// clicked then runs after the results' pass, whole, and no pass starts inside it; a close waits
// likewise before what it sends.
#include "app/DemoAnalyserFixture.h"

#include "SimLogger.h"
#include "common/FileFixtures.h"
#include "core/SettingsFile.h"
#include "core/Waits.h"
#include "data/common/PollingDialog.h"
#include "data/logger/frmDataLogger.h"
#include "data/memory/FlashImageState.h"
#include "data/memory/frmCertificate.h"
#include "link/FrameLog.h"
#include "link/WindowSequence.h"
#include "modules/base/DialogSeam.h"

#include <QAction>
#include <QApplication>
#include <QDir>
#include <QLabel>
#include <QLineEdit>
#include <QPointer>
#include <QPushButton>
#include <QTableWidget>
#include <QTimer>

#include <chrono>
#include <ostream>

namespace {

class TransferBesidePoll;

struct TransferCase {
    std::string name;
    // The analyser and the program before the windows open; may be empty.
    std::function<void(TransferBesidePoll&)> arrange;
    // The main window's item that opens the window, and the window's name.
    const char* item;
    const char* windowName;
    // The click, made while the results' command waits for its late answer.
    std::function<void(QWidget&)> click;
    // The click's work has wound up; empty for a click that closes the window.
    std::function<bool(TransferBesidePoll&, QWidget&)> done;
    // What the analyser gave or kept and what the window shows (the window may have gone).
    std::function<void(TransferBesidePoll&, QWidget*)> judge;
};

void PrintTo(const TransferCase& c, std::ostream* os) {
    *os << c.name;
}

class TransferBesidePoll : public DemoAnalyserFixture, public ::testing::WithParamInterface<TransferCase> {
public:
    static constexpr int LateMs = 120;

    using DemoAnalyserFixture::bus;
    using DemoAnalyserFixture::framesOf;
    using DemoAnalyserFixture::window;

protected:
    void SetUp() override {
        DemoAnalyserFixture::SetUp();
        sequences::ResetForTests();
        resetFlashImageState();
        coreState().ServiceMode = true;
        window->UpdateMenus(true);
        // Windows open modeless beside the frame log.
        frameLog().setOn(true);
        prompts.shown.clear();
    }
    void TearDown() override {
        bus.script = nullptr;
        // The windows the test opened, should one still be there.
        for (QWidget* w : QApplication::topLevelWidgets())
            if (w->objectName() == u"frmResults" || w->objectName() == QLatin1String(GetParam().windowName))
                delete w;
        sequences::ResetForTests();
        resetFlashImageState();
        DemoAnalyserFixture::TearDown();
    }
};

QWidget* shownWindow(const char* name) {
    for (QWidget* w : QApplication::topLevelWidgets())
        if (w->objectName() == QLatin1String(name) && w->isVisible())
            return w;
    return nullptr;
}

template <typename Widget> Widget* child(QWidget& w, const char* name) {
    auto* found = w.findChild<Widget*>(QString::fromLatin1(name));
    EXPECT_NE(found, nullptr) << name;
    return found;
}

std::function<void(QWidget&)> clickButton(const char* name) {
    return [name](QWidget& w) {
        if (auto* button = child<QPushButton>(w, name))
            button->click();
    };
}

// The main unit's serial number on the demo analyser.
const QString CpuSerial = QStringLiteral("12345678");

// A "Fluvan" main unit with a logger holding 50 values.
void fluvanWithLogger(TransferBesidePoll& f) {
    f.bus.loadDemoAnalyser(144);
    sim::InstallLogger(f.bus.module(0), 1);
    sim::SimLoggerBlock block;
    block.stamp = QDateTime(QDate(2026, 3, 2), QTime(10, 0), Qt::UTC);
    block.type = 5;
    block.unit = 1;
    block.decimals = 2;
    QList<int> values;
    for (int i = 0; i < 50; ++i)
        values << 2095 + i;
    block.words = sim::LoggedWords(values);
    sim::SetLoggerBlock(f.bus.module(0), 0, block);
    modMain::NawiazKontakt();
    ASSERT_FALSE(linkState().NoAnswer);
    f.window->UpdateMenus(true);
}

const TransferCase cases[] = {
    {"MemoryEditorRead", nullptr, "mnuFlashEE0", "frmFlashEE", clickButton("Command1"),
     [](TransferBesidePoll&, QWidget&) { return flashImageState().FlashImageComplete; },
     [](TransferBesidePoll& f, QWidget*) {
         // Every cell as the main unit holds it.
         for (int cell = 0; cell < ModuleMemoryImage::CellCount; ++cell) {
             const sim::Cell kept = f.bus.module(0).cell(std::uint16_t(cell));
             const ModuleMemoryImage::Cell read = flashImageState().FlashImage.cell(cell);
             ASSERT_TRUE(std::equal(read.begin(), read.end(), kept.begin())) << cell;
         }
     }},
    {"MemoryEditorClose", nullptr, "mnuFlashEE0", "frmFlashEE", clickButton("Command5"), nullptr, nullptr},
    {"CertificateRefresh", [](TransferBesidePoll&) { coreState().FactoryMode = true; }, "mnuCertifiacate",
     "frmCertificate",
     [](QWidget& w) {
         child<QLabel>(w, "lblSerialNo_0")->setText(QStringLiteral("?"));
         clickButton("btnRefresh")(w);
     },
     [](TransferBesidePoll&, QWidget& w) {
         return !coreState().Busy && child<QLabel>(w, "lblSerialNo_0")->text() != u"?" &&
                child<QLabel>(w, "lblSerialNo_0")->text() != u"---";
     },
     [](TransferBesidePoll&, QWidget* w) {
         ASSERT_NE(w, nullptr);
         EXPECT_EQ(child<QLabel>(*w, "lblSerialNo_0")->text(), CpuSerial);
         EXPECT_TRUE(child<QPushButton>(*w, "btnRefresh")->isEnabled());
     }},
    {"CertificateClose", [](TransferBesidePoll&) { coreState().FactoryMode = true; }, "mnuCertifiacate",
     "frmCertificate", clickButton("btnCancel"), nullptr,
     [](TransferBesidePoll&, QWidget*) { EXPECT_FALSE(coreState().FactoryMode); }},
    {"MemoryReadToolRead",
     [](TransferBesidePoll& f) {
         f.bus.module(0).setCell(10, {0x0A, 0x01, 0x02, 0x03}, 1);
     },
     "mnuRaportROM", "frmRaportROM",
     [](QWidget& w) {
         child<QLineEdit>(w, "TxtBlockNo")->setText(QStringLiteral("10"));
         child<QLineEdit>(w, "TxtMemType")->setText(QStringLiteral("1"));
         child<QLineEdit>(w, "TxtIloscBlokow")->setText(QStringLiteral("4"));
         clickButton("cmdRead")(w);
     },
     [](TransferBesidePoll&, QWidget& w) {
         const QTableWidgetItem* first = child<QTableWidget>(w, "MSFlexGrid1")->item(0, 3);
         return first && first->text() == u"03";
     },
     [](TransferBesidePoll&, QWidget* w) {
         ASSERT_NE(w, nullptr);
         EXPECT_EQ(child<QTableWidget>(*w, "MSFlexGrid1")->item(0, 0)->text(), "0A");
     }},
    {"MemoryReadToolClose", nullptr, "mnuRaportROM", "frmRaportROM", clickButton("Command3"), nullptr,
     nullptr},
    {"DataLoggerRead", fluvanWithLogger, "mnuFluvan_DataLogger", "frmDataLogger", clickButton("btnRead"),
     [](TransferBesidePoll&, QWidget& w) {
         const auto& logger = static_cast<frmDataLogger&>(w);
         return !logger.TransferRunning() && !logger.Sessions().isEmpty();
     },
     [](TransferBesidePoll&, QWidget* w) {
         ASSERT_NE(w, nullptr);
         const auto& sessions = static_cast<frmDataLogger*>(w)->Sessions();
         ASSERT_EQ(sessions.size(), 1);
         EXPECT_EQ(sessions.first().Count, 50) << "the whole logger was read";
     }},
};

TEST_P(TransferBesidePoll, TheClickWaitsForThePassAndThePollWaitsForTheTransfer) {
    const TransferCase& c = GetParam();
    if (c.arrange)
        c.arrange(*this);
    writeTestFile(modMain::SettingsFilePath(), "[Results]\r\ncmbResults_0=0\r\n");
    window->action(QStringLiteral("mnuResults"))->trigger();
    const QPointer<PollingDialog> results(qobject_cast<PollingDialog*>(shownWindow("frmResults")));
    ASSERT_TRUE(results);
    // Still while the other window opens.
    results->setPollInterval(60000);
    window->action(QString::fromLatin1(c.item))->trigger();
    const QPointer<QWidget> shown(shownWindow(c.windowName));
    ASSERT_TRUE(shown) << c.windowName;
    prompts.shown.clear();
    const int refusedBefore = linkState().RefusedCommands;
    linkState().CommandTickMs = 100; // two ticks a try: the late answer still comes in time
    bool armed = true;
    bool clicked = false;
    // The results' next command is answered late, and the click is made while it waits.
    bus.script = [&](const QByteArray& frame) -> std::optional<QByteArray> {
        if (armed && std::uint8_t(frame.at(0)) == 11) {
            armed = false;
            bus.faults().lateMs = LateMs;
            bus.faults().lateCount = 1;
            QTimer::singleShot(0, [&] {
                clicked = true;
                if (shown)
                    c.click(*shown);
            });
        }
        return std::nullopt;
    };
    results->setPollInterval(20);
    const bool wound = modMain::WaitUntil(
        [&] { return clicked && (!shown || !shown->isVisible() || (c.done && c.done(*this, *shown))); },
        std::chrono::seconds(30));
    bus.script = nullptr;
    EXPECT_TRUE(clicked) << "the results sent the command the click waits in";
    EXPECT_TRUE(wound) << "the click's work wound up";
    if (c.judge)
        c.judge(*this, shown && shown->isVisible() ? shown.data() : nullptr);
    // The results went on polling after it, and nothing was turned away on either side.
    const int passes = results->passesRun();
    EXPECT_TRUE(
        modMain::WaitUntil([&] { return results->passesRun() > passes + 1; }, std::chrono::seconds(30)));
    EXPECT_EQ(linkState().RefusedCommands, refusedBefore) << "no command was turned away";
    for (const auto& box : prompts.shown)
        EXPECT_NE(box.icon, Prompter::Icon::Error) << box.text.toStdString();
    EXPECT_FALSE(modMain::AnalyserSilent());
    for (QWidget* w : {shown.data(), static_cast<QWidget*>(results.data())})
        if (w && w->isVisible())
            w->close();
    EXPECT_TRUE(
        modMain::WaitUntil([&] { return !results || !results->isVisible(); }, std::chrono::seconds(30)));
    EXPECT_EQ(linkState().Slot, 0);
}

INSTANTIATE_TEST_SUITE_P(Memory, TransferBesidePoll, ::testing::ValuesIn(cases),
                         [](const auto& info) { return info.param.name; });

} // namespace
