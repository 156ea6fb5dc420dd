/*
 * Tests the steps of a start-up: naming and filling the data folder, telling the edition from the
 * settings file found there, and reading the command line. PrepareDataFolder sets the data folder
 * in the application state, and OkreslRodzajProgramu then reads that folder, so it has to run
 * second. The fixture points XDG_DATA_HOME at a temporary folder and puts the old value back
 * afterwards, which keeps the tests away from the user's own data.
 */
#include "core/Startup.h"
#include "common/FileFixtures.h"
#include "common/QtPrinters.h"
#include "core/AppState.h"
#include "core/CoreState.h"

#include <QDir>
#include <QFile>
#include <QTemporaryDir>

#include <gtest/gtest.h>

class Startup : public ::testing::Test {
protected:
    void SetUp() override {
        resetAppState();
        oldXdg = qgetenv("XDG_DATA_HOME");
        // Must be set before PrepareDataFolder is called, since the data folder is placed under
        // this path.
        qputenv("XDG_DATA_HOME", dataHome.path().toLocal8Bit());
        appState().ProgramFolder = programFolder.path();
        writeTestFile(programFolder.filePath("slang_gb.lng"), "program gb");
        writeTestFile(programFolder.filePath("kelda.ini"), "[Settings]\n");
        // A file that is neither a language nor a settings file, there to show that the copying
        // selects files.
        writeTestFile(programFolder.filePath("notes.txt"), "not copied");
    }
    void TearDown() override {
        qputenv("XDG_DATA_HOME", oldXdg);
        resetAppState();
        coreState() = CoreState{};
    }
    // The folder expected for the program file name "orvix_II": company velor, product orvixII.
    QString dataFolder() const { return dataHome.path() + QStringLiteral("/velor/orvixII"); }

    // Two separate folders, so a file found under the data home can only have been put there by
    // the code or by the test itself.
    QTemporaryDir dataHome;
    QTemporaryDir programFolder;
    QByteArray oldXdg;
};

TEST_F(Startup, AFreshDataFolderGetsTheLanguageAndSettingsFiles) {
    EXPECT_FALSE(modMain::PrepareDataFolder(QStringLiteral("orvix_II")).pending());
    EXPECT_EQ(appState().DataFolder, dataFolder());
    EXPECT_EQ(readTestFile(dataFolder() + "/slang_gb.lng"), "program gb");
    EXPECT_TRUE(QFile::exists(dataFolder() + "/kelda.ini"));
    EXPECT_FALSE(QFile::exists(dataFolder() + "/notes.txt"));
    // The copied kelda.ini makes this the Kelda edition.
    EXPECT_EQ(modMain::OkreslRodzajProgramu(), QStringLiteral("ico_kelda_16.ico"));
    EXPECT_EQ(appState().Edition, QStringLiteral("kelda"));
    EXPECT_EQ(appState().ProgramTitle, QStringLiteral("Kelda II"));
}

// An existing folder counts as set up, even if files are missing from it. kelda.ini is therefore
// not copied from the program folder, and the edition falls to velor, with velor.ini as its
// settings file.
TEST_F(Startup, AnExistingDataFolderGetsNoCopiesAndKeepsItsFiles) {
    ASSERT_TRUE(QDir().mkpath(dataFolder()));
    writeTestFile(dataFolder() + "/slang_gb.lng", "user's own");
    EXPECT_FALSE(modMain::PrepareDataFolder(QStringLiteral("orvix_II")).pending());
    EXPECT_EQ(readTestFile(dataFolder() + "/slang_gb.lng"), "user's own");
    EXPECT_FALSE(QFile::exists(dataFolder() + "/kelda.ini"));
    EXPECT_EQ(modMain::OkreslRodzajProgramu(), QStringLiteral("ico_velor_16.ico"));
    EXPECT_EQ(appState().IniFileName, QStringLiteral("velor.ini"));
    EXPECT_EQ(appState().ProgramTitle, QStringLiteral("Orvix II"));
}

// With several settings files present, a fixed order decides and not the order in which they were
// written. The rows show harlund before fluvan, fluvan before kelda, and bralvent before kelda.
TEST_F(Startup, EditionsByTheFirstSettingsFileFound) {
    ASSERT_TRUE(QDir().mkpath(dataFolder()));
    appState().DataFolder = dataFolder();
    struct Case {
        QStringList files;
        const char* edition;
    } cases[] = {
        {{"kelda.ini", "fluvan.ini"}, "fluvan"},
        {{"bralvent.ini", "kelda.ini"}, "bralvent"},
        {{"harlund.ini", "fluvan.ini"}, "harlund"},
        {{"velor.ini"}, "velor"},
    };
    for (const Case& c : cases) {
        // Clears the files of the previous row, which could otherwise win over those of this one.
        for (const QString& f : QDir(dataFolder()).entryList(QDir::Files))
            QFile::remove(dataFolder() + u'/' + f);
        for (const QString& f : c.files)
            writeTestFile(dataFolder() + u'/' + f, "");
        modMain::OkreslRodzajProgramu();
        EXPECT_EQ(appState().Edition, QString::fromLatin1(c.edition));
    }
}

// The names come from words found within the file name, in upper or lower case: "KELDA_service"
// gives Kelda. "orvix-bralvent" contains two known words, and a name without any gives empty
// strings.
TEST_F(Startup, FolderNamesFromTheProgramFileName) {
    struct Case {
        const char* file;
        const char* company;
        const char* product;
    } cases[] = {
        {"orvix_II", "velor", "orvixII"},
        {"KELDA_service", "Kelda", "KeldaII"},
        {"orvix-bralvent", "Bralvent", "BralventIII"}, // the later row wins
        {"service-tool", "", ""},
    };
    for (const Case& c : cases) {
        const auto names = modMain::DataFolderNamesFor(QString::fromLatin1(c.file));
        EXPECT_EQ(names.company, QString::fromLatin1(c.company)) << c.file;
        EXPECT_EQ(names.product, QString::fromLatin1(c.product)) << c.file;
    }
    // With both names empty nothing is added to the path, not even a slash, and the data home
    // itself becomes the data folder.
    EXPECT_FALSE(modMain::PrepareDataFolder(QStringLiteral("service-tool")).pending());
    EXPECT_EQ(appState().DataFolder, dataHome.path());
}

TEST_F(Startup, CommandLineWordsAskForAnAccessMode) {
    // Both flags start as true to show that ReadCommandLine clears them, even when the command
    // line holds only the program name.
    coreState().ServiceMode = true;
    coreState().FactoryMode = true;
    EXPECT_FALSE(modMain::ReadCommandLine({"orvix_II"}));
    EXPECT_FALSE(coreState().ServiceMode);
    EXPECT_FALSE(coreState().FactoryMode);
    // The return value tells whether a word asked for a mode. The first entry is the program's own
    // name.
    EXPECT_TRUE(modMain::ReadCommandLine({"orvix_II", "service"}));
    EXPECT_TRUE(modMain::ReadCommandLine({"orvix_II", "factory"}));
    EXPECT_FALSE(modMain::ReadCommandLine({"orvix_II", "Service"})) << "the words are lower case";
}
