// Quitting while the outside loader updates the display/recorder module's firmware: the
// program asks first, and the loader, once started, runs to its end whatever the program does.
#include "link/DetectionFixture.h"

#include "app/MDIGlowne.h"
#include "common/EnglishTexts.h"
#include "common/FileFixtures.h"
#include "core/ProgramEnd.h"
#include "core/SettingsFile.h"
#include "core/Waits.h"
#include "data/recorder/DetachedProcess.h"
#include "data/recorder/DkmProgramming.h"
#include "data/recorder/StandInLoader.h"

#include <QAction>
#include <QCoreApplication>
#include <QProcess>
#include <QTemporaryDir>
#include <QTimer>

namespace {

// Set for the copy of this test program that plays the program quitting during an update: the
// folder of the stand-in loader.
constexpr char ChildFolderVariable[] = "ORVIX_TEST_QUIT_DURING_UPDATE";

class QuitDuringUpdate : public DetectionFixture {
protected:
    void SetUp() override {
        DetectionFixture::SetUp();
        appState().DataFolder = dataFolder.path();
        appState().IniFileName = QStringLiteral("velor.ini");
        LoadEnglishTexts();
        bus.dkm().present = true;
    }
    void TearDown() override {
        delete window.data();
        DetectionFixture::TearDown();
    }

    void openMainWindow() {
        window = new MDIGlowne;
        window->setAttribute(Qt::WA_DeleteOnClose);
    }
    // The whole update up to the started loader.
    void startUpdate(const StandInLoader& loader) {
        const QString firmware = dataFolder.filePath(QStringLiteral("dkm.hex"));
        writeTestFile(firmware, ":00000001FF\r\n");
        ASSERT_TRUE(modMain::SaveIniValues(QStringLiteral("ModulDKM"),
                                           {{QStringLiteral("FlashLoader"), loader.program}}));
        prompts.fileChoices = {{Prompter::FileOutcome::Chosen, firmware}};
        ASSERT_TRUE(dkm::ProgrammingDKM());
        ASSERT_TRUE(dkm::LoaderRunning());
        prompts.shown.clear();
    }
    void quit(Prompter::Reply answer) {
        prompts.replies = {answer};
        window->action(QStringLiteral("mnuQuit"))->trigger();
        QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
    }

    QTemporaryDir dataFolder;
    QPointer<MDIGlowne> window;
};

TEST_F(QuitDuringUpdate, QuitAsksFirstAndTheLoaderGoesOnToItsEnd) {
    const StandInLoader loader(dataFolder.path());
    loader.install();
    openMainWindow();
    startUpdate(loader);

    quit(Prompter::Reply::No);
    ASSERT_FALSE(window.isNull());
    EXPECT_FALSE(modMain::ProgramEnding());
    ASSERT_EQ(prompts.shown.size(), 1);
    EXPECT_EQ(prompts.shown[0].text,
              "The firmware loader is still updating the display/recorder module; it goes "
              "on after the program ends.\r\nQuit the program now?");
    EXPECT_EQ(prompts.shown[0].icon, Prompter::Icon::Question);
    EXPECT_EQ(prompts.shown[0].buttons, Prompter::Buttons::YesNo);

    quit(Prompter::Reply::Yes);
    EXPECT_TRUE(window.isNull());
    EXPECT_TRUE(modMain::ProgramEnding());
    EXPECT_TRUE(linkState().PortLentOut);
    EXPECT_FALSE(loader.ranToItsEnd());

    // The port comes back when the loader ends, the main window gone or not.
    loader.letEnd();
    ASSERT_TRUE(modMain::WaitUntil([] { return !linkState().PortLentOut; }, std::chrono::seconds(30)));
    EXPECT_TRUE(loader.ranToItsEnd());
    EXPECT_FALSE(dkm::LoaderRunning());

    // Without a loader running, Quit asks nothing.
    coreState().EndRequested = false;
    openMainWindow();
    prompts.shown.clear();
    quit(Prompter::Reply::No);
    EXPECT_TRUE(window.isNull());
    EXPECT_TRUE(prompts.shown.isEmpty());
}

// The program itself ends: a copy of this test program starts the update, quits and ends as
// the program does, its application object and all; the loader must live on to its end.
TEST_F(QuitDuringUpdate, TheLoaderOutlivesTheProgramThatStartedIt) {
    const StandInLoader loader(dataFolder.path());
    loader.install();
    QProcess program;
    program.setProgram(QCoreApplication::applicationFilePath());
    program.setArguments(
        {QStringLiteral("--gtest_filter=QuitDuringUpdate.QuitsDuringAnUpdateAsTheWholeProgram")});
    QProcessEnvironment environment = QProcessEnvironment::systemEnvironment();
    environment.insert(QString::fromLatin1(ChildFolderVariable), dataFolder.path());
    program.setProcessEnvironment(environment);
    const QString output = dataFolder.filePath(QStringLiteral("program-output.txt"));
    program.setStandardOutputFile(output);
    program.setStandardErrorFile(output, QIODevice::Append);
    program.start();
    ASSERT_TRUE(modMain::WaitUntil([&program] { return program.state() == QProcess::NotRunning; },
                                   std::chrono::seconds(60)));
    const std::string log = readTestFile(output).toStdString();
    ASSERT_EQ(program.exitStatus(), QProcess::NormalExit) << log;
    ASSERT_EQ(program.exitCode(), 0) << log;
    ASSERT_NE(log.find("[       OK ] QuitDuringUpdate.QuitsDuringAnUpdateAsTheWholeProgram"),
              std::string::npos)
        << log;

    // The program is gone; its loader still runs.
    QFile stat(QStringLiteral("/proc/%1/stat").arg(loader.processId()));
    ASSERT_TRUE(stat.open(QIODevice::ReadOnly)) << "the loader was stopped with the program";
    const auto state = DetachedProcess::ParseStat(stat.readAll());
    ASSERT_TRUE(state);
    EXPECT_NE(state->state, 'Z') << "the loader was stopped with the program";
    EXPECT_FALSE(loader.ranToItsEnd());
    loader.letEnd();
    // A file that appears wakes no event loop: a timer looks for it.
    QTimer look;
    look.start(10);
    EXPECT_TRUE(modMain::WaitUntil([&loader] { return loader.ranToItsEnd(); }, std::chrono::seconds(30)));
}

// The program's half of the test above; run alone it has nothing to do.
TEST_F(QuitDuringUpdate, QuitsDuringAnUpdateAsTheWholeProgram) {
    const QString folder = qEnvironmentVariable(ChildFolderVariable);
    if (folder.isEmpty())
        GTEST_SKIP() << "played by TheLoaderOutlivesTheProgramThatStartedIt in a program of its own";
    const StandInLoader loader(folder);
    openMainWindow();
    startUpdate(loader);
    quit(Prompter::Reply::Yes);
    ASSERT_TRUE(window.isNull());
    ASSERT_TRUE(modMain::ProgramEnding());
    // The test program ends after this test, as the program ends after its main loop.
}

} // namespace
