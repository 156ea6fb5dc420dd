// Every window and dialog of the table, read as the user reads it: no key in place of a text, no
// garbled character, no one-line text wider than its control, no two controls over each other,
// no window larger than a 1366 x 768 screen. Each fault is printed with its window and control.
#include "app/WindowTexts.h"

#include "SimStandAloneIr.h"
#include "core/Fonts.h"
#include "core/Waits.h"
#include "link/WindowSequence.h"
#include "modules/base/DialogSeam.h"
#include "modules/base/ModuleForm.h"

#include <QAbstractButton>
#include <QAction>
#include <QApplication>
#include <QDialog>
#include <QFontDatabase>
#include <QMenu>
#include <QPointer>
#include <QTimer>

#include <chrono>

void WindowTexts::SetUp() {
    DemoAnalyserFixture::SetUp();
    // The windows are read at the platform's font size, as the program shows them: an earlier test
    // of the same run that changed the application's font and kept it would make them larger.
    ASSERT_EQ(QApplication::font().toString().toStdString(),
              QFontDatabase::systemFont(QFontDatabase::GeneralFont).toString().toStdString())
        << "an earlier test left the application font changed";
    sequences::ResetForTests();
    // The program's font, as its start-up installs it and its windows take it.
    modMain::InstallProgramFonts();
    ASSERT_EQ(appState().UnicodeFontFamily, "DejaVu Sans") << "fonts-dejavu-core is installed";
    window->LocaliseMainWindow();
    coreState().ServiceMode = true;
    window->UpdateMenus(true);
    prompts.shown.clear();
}

void WindowTexts::TearDown() {
    modulewindow::dialogRunner() = nullptr;
    sequences::ResetForTests();
    DemoAnalyserFixture::TearDown();
}

void WindowTexts::openItem(const char* item) {
    QAction* action = window->action(QString::fromLatin1(item));
    ASSERT_NE(action, nullptr) << item;
    ASSERT_TRUE(action->isEnabled() && action->isVisible()) << item << " is offered";
    action->trigger();
}

void WindowTexts::connectDemo(std::uint8_t cpuType, sim::DemoSlots kinds, sim::CpuGen2Options cpu2) {
    for (std::uint8_t m = 0; m < 4; ++m)
        bus.module(m) = sim::SimModule{};
    bus.loadDemoAnalyser(cpuType, kinds, cpu2);
    modMain::NawiazKontakt();
    ASSERT_FALSE(linkState().NoAnswer);
    window->UpdateMenus(true);
    prompts.shown.clear();
}

void WindowTexts::connectStandAlone(std::uint8_t type) {
    for (std::uint8_t m = 0; m < 4; ++m)
        bus.module(m) = sim::SimModule{};
    sim::loadStandAloneIrAnalyser(bus, type);
    modMain::NawiazKontakt();
    ASSERT_FALSE(linkState().NoAnswer);
    window->UpdateMenus(true);
    prompts.shown.clear();
}

std::function<void(QWidget&)> windowtextrows::click(const char* button) {
    return [button](QWidget& window) {
        auto* b = window.findChild<QAbstractButton*>(QString::fromLatin1(button));
        ASSERT_NE(b, nullptr) << button;
        b->click();
    };
}

namespace {

constexpr std::chrono::seconds AnswerWait{30};

using windowtexts::FaultKind;

// What the program's own controls do on purpose wherever they stand.
const std::vector<windowtexts::Allowance> EveryWindowAllows = {
    {FaultKind::Overlap, QStringLiteral("Text1"), QStringLiteral("UpDown1"),
     "the time spin box tucks its edit's edge under its arrows, which stay whole"},
};

// Follows the windows a row opens: each new window is let load, then read (the last of the row's
// path) or has the path's button clicked, and is closed again.
class WindowWalk {
public:
    WindowWalk(const WindowTextsCase& row, QWidget* mainWindow) : row_(row), main_(mainWindow) {
        watch_.setInterval(5);
        QObject::connect(&watch_, &QTimer::timeout, [this] { look(); });
        watch_.start();
    }

    bool done() const { return depth_ == 0 && (read_ || failed_); }

    bool read_ = false;
    bool failed_ = false;
    QString readName;
    std::vector<windowtexts::Fault> faults;
    QStringList problems;

private:
    static bool isWindowOfTheProgram(const QWidget* w) {
        return w->isWindow() && w->isVisible() && !qobject_cast<const QMenu*>(w) &&
               w->windowType() != Qt::ToolTip && w->windowType() != Qt::Popup;
    }

    void look() {
        // Not from inside a window's pass: the window could not end the pass this waits for.
        if (sequences::SequenceRunning())
            return;
        for (QWidget* w : QApplication::topLevelWidgets()) {
            if (w == main_ || !isWindowOfTheProgram(w) ||
                std::find(seen_.begin(), seen_.end(), w) != seen_.end())
                continue;
            seen_.emplace_back(w);
            follow(w);
            return;
        }
    }

    // Loaded: the first pass of a module window's reading has run, and no sequence runs. Other
    // windows read before they show; one that polls without pause is read between two passes.
    static void letLoad(QWidget* w) {
        const QPointer<QWidget> window(w);
        auto* form = qobject_cast<ModuleForm*>(w);
        // The first pass at once, not after the two seconds a user waits.
        if (form && form->reading() && form->passesRun() == 0)
            form->setLiveTiming(1, 2000);
        if (form)
            modMain::WaitUntil(
                [&] {
                    return !window || !window->isVisible() ||
                           ((!form->reading() || form->passesRun() >= 1) && !form->jobRunning());
                },
                AnswerWait);
        modMain::WaitUntil([] { return !sequences::SequenceRunning(); }, std::chrono::seconds(2));
        modMain::WaitMs(50);
    }

    static void stopReading(QWidget* w) {
        if (auto* form = qobject_cast<ModuleForm*>(w)) {
            form->setReading(false);
            modMain::WaitUntil([form] { return !form->jobRunning(); }, AnswerWait);
        }
    }

    static void closeWindow(QWidget* w) {
        const QPointer<QWidget> window(w);
        stopReading(w);
        if (!window)
            return;
        window->close();
        modMain::WaitUntil([&] { return !window || !window->isVisible(); }, AnswerWait);
        if (!window || !window->isVisible())
            return;
        if (auto* dialog = qobject_cast<QDialog*>(window.data()))
            dialog->done(QDialog::Rejected);
        else
            window->hide();
    }

    void follow(QWidget* w) {
        // A timer does not fire again inside its own handler: the windows this one opens are
        // watched for by a timer of its own.
        QTimer inner;
        inner.setInterval(5);
        QObject::connect(&inner, &QTimer::timeout, [this] { look(); });
        inner.start();
        const std::size_t level = depth_++;
        const QPointer<QWidget> window(w);
        letLoad(w);
        if (window && window->isVisible()) {
            if (level == row_.path.size()) {
                if (row_.before) {
                    row_.before(*window);
                    modMain::WaitMs(20);
                    letLoad(window);
                }
                readName = window->objectName();
                windowtexts::Options options;
                options.allowed = EveryWindowAllows;
                options.allowed.insert(options.allowed.end(), row_.allowed.begin(), row_.allowed.end());
                faults = windowtexts::CheckEveryPage(*window, options);
                keepPicture(*window);
                read_ = true;
            } else if (level < row_.path.size()) {
                clickOnTheWay(window, row_.path[level]);
            }
        } else {
            problems << QStringLiteral("%1 closed before it was read").arg(w->objectName());
        }
        if (window && row_.stop && level == row_.path.size())
            if (auto* stop = window->findChild<QAbstractButton*>(QString::fromLatin1(row_.stop)))
                stop->click();
        if (window)
            closeWindow(window);
        --depth_;
    }

    void clickOnTheWay(QWidget* window, const char* name) {
        const QString buttonName = QString::fromLatin1(name);
        // A window whose first reading starts late (a loaded machine) greys its buttons again:
        // stop it until the button is free.
        modMain::WaitUntil(
            [&] {
                stopReading(window);
                const auto* b = window->findChild<QAbstractButton*>(buttonName);
                return b && b->isEnabled() && !sequences::SequenceRunning();
            },
            AnswerWait);
        auto* button = window->findChild<QAbstractButton*>(buttonName);
        // A button on a page not shown is clicked as the user would after turning to its page.
        if (!button || !button->isEnabled()) {
            const auto* form = qobject_cast<ModuleForm*>(window);
            problems << QStringLiteral(
                            "%1 offers no button %2 (busy %3, reading %4, work %5, service mode %6, "
                            "passes %7, no answer %8)")
                            .arg(window->objectName(), QLatin1String(name))
                            .arg(coreState().Busy)
                            .arg(form && form->reading())
                            .arg(form && form->jobRunning())
                            .arg(coreState().ServiceMode)
                            .arg(form ? form->passesRun() : -1)
                            .arg(linkState().NoAnswer);
            failed_ = true;
            return;
        }
        button->click();
        if (!modMain::WaitUntil([this] { return read_; }, AnswerWait)) {
            problems
                << QStringLiteral("%1 of %2 opened nothing").arg(QLatin1String(name), window->objectName());
            failed_ = true;
        }
    }

    // With WINDOW_TEXTS_PICTURES set to a folder, the window read is saved there as the user saw it.
    void keepPicture(QWidget& window) const {
        const QString folder = qEnvironmentVariable("WINDOW_TEXTS_PICTURES");
        if (!folder.isEmpty())
            window.grab().save(folder + u'/' + QString::fromStdString(row_.name) + QStringLiteral(".png"));
    }

    const WindowTextsCase& row_;
    QWidget* main_;
    QTimer watch_;
    // A window's address may serve a later window once it is deleted.
    std::vector<QPointer<QWidget>> seen_;
    std::size_t depth_ = 0;
};

} // namespace

TEST_P(WindowTexts, EveryTextReadsWholeAndEveryControlHasItsOwnPlace) {
    const WindowTextsCase& row = GetParam();
    if (row.arrange)
        row.arrange(*this);
    if (HasFatalFailure())
        return;
    WindowWalk walk(row, window.get());
    row.open(*this);
    if (HasFatalFailure())
        return;
    ASSERT_TRUE(modMain::WaitUntil([&] { return walk.done(); }, AnswerWait))
        << "the window opened, was read and closed";
    for (const QString& problem : walk.problems)
        ADD_FAILURE() << problem.toStdString();
    ASSERT_TRUE(walk.read_) << row.window << " was not reached";
    EXPECT_EQ(walk.readName, QString::fromLatin1(row.window));
    for (const windowtexts::Fault& fault : walk.faults)
        ADD_FAILURE() << "FAULT " << row.name << ": " << windowtexts::Describe(fault).toStdString();
    EXPECT_TRUE(modMain::WaitUntil([] { return linkState().Slot == 0; }, AnswerWait));
}
