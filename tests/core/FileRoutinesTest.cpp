/*
 * Exercises the modMain helpers for paths, file copying, number reading, sorting and number boxes
 * against real files and real QLineEdit widgets. The file tests share a fixture that gives each
 * test its own temporary folder and a freshly reset application state, because some helpers fall
 * back on the global DataFolder. Number and sorting tests need no fixture and run from tables of
 * input and expected result. The text box tests restore the default locale afterwards, since it is
 * shared by the whole process.
 */
#include "core/FileRoutines.h"
#include "common/QtPrinters.h"
#include "common/ScriptedPrompter.h"
#include "core/AppState.h"
#include "core/CheckTextBox.h"
#include "core/NumberText.h"
#include "core/Sorting.h"

#include <QDir>
#include <QFile>
#include <QLineEdit>
#include <QLocale>
#include <QTemporaryDir>

#include "common/FileFixtures.h"

#include <gtest/gtest.h>

namespace {

class FileRoutines : public ::testing::Test {
protected:
    // DataFolder is set after the reset, so the reset cannot undo it. The folder "data" is named
    // but not created here: the tests that use it compare only the path text.
    void SetUp() override {
        ASSERT_TRUE(dir.isValid());
        resetAppState();
        appState().DataFolder = dir.filePath(QStringLiteral("data"));
        QDir(dir.path()).mkdir(QStringLiteral("folder"));
        writeTestFile(dir.filePath(QStringLiteral("file.txt")), "x");
    }
    void TearDown() override { resetAppState(); }

    // GoogleTest builds a new fixture object for each test, and QTemporaryDir deletes its folder
    // when destroyed, so files from one test can't reach the next.
    QTemporaryDir dir;
};

TEST_F(FileRoutines, FileAndFolderTestsTellFilesFromFolders) {
    const QString file = dir.filePath(QStringLiteral("file.txt"));
    const QString folder = dir.filePath(QStringLiteral("folder"));
    const QString missing = dir.filePath(QStringLiteral("missing"));
    struct Case {
        QString path;
        bool file, folder;
    } cases[] = {
        {file, true, false}, {folder, false, true}, {missing, false, false}, {QString(), false, false}};
    // The null path at the end of the table must answer false to both questions, just like a path
    // that names nothing.
    for (const Case& c : cases) {
        EXPECT_EQ(modMain::FileExists(c.path), c.file) << c.path.toStdString();
        EXPECT_EQ(modMain::FolderExists(c.path), c.folder) << c.path.toStdString();
    }
}

TEST_F(FileRoutines, PathHelpers) {
    const QString data = appState().DataFolder;
    // An existing parent folder comes back with a closing slash. When the parent is missing or the
    // name has no folder part, DataFolder comes back exactly as it was set.
    EXPECT_EQ(modMain::GetFolderOrDataFolder(dir.filePath(QStringLiteral("folder/report.csv"))),
              dir.filePath(QStringLiteral("folder")) + "/");
    EXPECT_EQ(modMain::GetFolderOrDataFolder(dir.filePath(QStringLiteral("missing/report.csv"))), data);
    EXPECT_EQ(modMain::GetFolderOrDataFolder(QStringLiteral("report.csv")), data); // bare file name
    // The root already ends in a slash, so the result must stay "/" and not become "//".
    EXPECT_EQ(modMain::GetFolderOrDataFolder(QStringLiteral("/report.csv")), "/");

    EXPECT_EQ(modMain::GetLastPathPart(QStringLiteral("/a/b.txt")), "b.txt");
    EXPECT_EQ(modMain::GetLastPathPart(QStringLiteral("b.txt")), "b.txt");
    // Nothing follows the last slash, so the last part is empty; the folder name "a" is not
    // returned in its place.
    EXPECT_EQ(modMain::GetLastPathPart(QStringLiteral("/a/")), "");
}

TEST_F(FileRoutines, CopyMissingFilesCopiesOnlyMatchingNamesAndNeverOverwrites) {
    QDir root(dir.path());
    root.mkdir(QStringLiteral("program"));
    root.mkdir(QStringLiteral("target"));
    const QString program = dir.filePath(QStringLiteral("program"));
    const QString target = dir.filePath(QStringLiteral("target"));
    writeTestFile(program + "/a.lng", "new a");
    writeTestFile(program + "/b.lng", "new b");
    // This needs a file system that tells case apart. Otherwise the write would replace the text
    // of b.lng, and the check for "new b" would fail.
    writeTestFile(program + "/B.LNG", "upper case");
    writeTestFile(program + "/c.ini", "ini");
    writeTestFile(target + "/a.lng", "user's a");

    // Of the four program files only b.lng arrives: a.lng already exists in the target, B.LNG has
    // its extension in another case and c.ini has another extension. Skipped files are not errors,
    // so nothing is pending.
    EXPECT_FALSE(modMain::CopyMissingFiles(program, QStringLiteral("lng"), target).pending());
    EXPECT_EQ(readTestFile(target + "/a.lng"), "user's a");
    EXPECT_EQ(readTestFile(target + "/b.lng"), "new b");
    EXPECT_FALSE(QFile::exists(target + "/B.LNG"));
    EXPECT_FALSE(QFile::exists(target + "/c.ini"));
}

TEST_F(FileRoutines, CopyMissingFilesHandsACopyFailureToTheCaller) {
    QDir(dir.path()).mkdir(QStringLiteral("program"));
    const QString program = dir.filePath(QStringLiteral("program"));
    writeTestFile(program + "/a.ini", "x");
    // The target folder doesn't exist, so the copy fails. The error is returned with the file's
    // name in its description, which lets the caller tell which file was concerned.
    const RunTimeError error =
        modMain::CopyMissingFiles(program, QStringLiteral("ini"), dir.filePath("no-such-folder"));
    EXPECT_TRUE(error.pending());
    EXPECT_TRUE(error.Description.contains(QStringLiteral("a.ini"))) << error.Description.toStdString();
}

// Reading stops at the first character that can't continue the number: "12,5" gives 12 and "1.2.3"
// gives 1.2. Blanks are passed over, so "1 000" is 1000. An exponent without digits is dropped, as
// in "2E", and a value too large for a double, such as 1e999, gives 0 instead of infinity.
TEST(LeadingNumber, ReadsTheNumberAtTheStartWithAPoint) {
    struct Case {
        const char* text;
        double expected;
    } cases[] = {
        {"50", 50},     {"12.5", 12.5}, {"12,5", 12},   {" -3.25x", -3.25}, {"1 000", 1000}, {"1e3", 1000},
        {"2E", 2},      {"abc", 0},     {"", 0},        {".5", 0.5},        {"--1", 0},      {"+7", 7},
        {"1.2.3", 1.2}, {"1e999", 0},   {"100 %", 100},
    };
    for (const Case& c : cases)
        EXPECT_DOUBLE_EQ(modMain::LeadingNumber(QString::fromUtf8(c.text)), c.expected) << c.text;
}

TEST(SortCollection, OrdersByTextOrByNumberAndKeepsTheOrderOfEqualKeys) {
    struct Event {
        int index;
        QString second;
    };
    const QList<Event> events = {{1, "20"}, {2, "100"}, {3, "3"}, {4, "20"}};
    const auto keyOf = [](const Event& e) { return e.second; };
    const auto indexes = [](const QList<Event>& list) {
        QList<int> out;
        for (const Event& e : list)
            out.append(e.index);
        return out;
    };
    // As text "100" < "20" < "3", as numbers 3 < 20 < 100. Events 1 and 4 share the key "20", and
    // 1 must stay ahead of 4 both ways.
    EXPECT_EQ(indexes(modMain::SortCollection(events, keyOf, false)), (QList<int>{2, 1, 4, 3}));
    EXPECT_EQ(indexes(modMain::SortCollection(events, keyOf, true)), (QList<int>{3, 1, 4, 2}));
    EXPECT_TRUE(modMain::SortCollection(QList<Event>{}, keyOf, true).isEmpty());
}

class CheckTextBox : public ::testing::Test {
protected:
    void TearDown() override { QLocale::setDefault(QLocale::system()); }
};

TEST_F(CheckTextBox, AcceptsNumbersInRangeAndSelectsAWrongText) {
    QLineEdit box;
    box.show();
    box.activateWindow();
    struct Case {
        const char* text;
        bool expected;
    } cases[] = {{"50", true},     {"0", true},     {"100", true}, {"100.0000001", true}, // single precision
                 {"150", false},   {"-1", false},   {"", false},   {"abc", false},
                 {"50abc", false}, {"1e300", false}};
    for (const Case& c : cases) {
        box.setText(QString::fromUtf8(c.text));
        // Clears any selection first, so one found afterwards can only come from the check.
        box.deselect();
        EXPECT_EQ(modMain::CheckTextBox(box, 0, 100), c.expected) << c.text;
        // A refused text is selected, but an empty box has nothing to select, so "" is refused
        // without a selection.
        EXPECT_EQ(box.hasSelectedText(), !c.expected && box.text().size() > 0) << c.text;
    }
}

TEST_F(CheckTextBox, ACommaNumberOfTheLocaleCountsUpToTheComma) {
    QLocale::setDefault(QLocale(QLocale::Polish, QLocale::Poland));
    QLineEdit box;
    box.setText(QStringLiteral("12,5"));
    // The comma is valid in this locale, yet only 12 is compared: it fits 0 to 12, and falls below
    // 12.1 although 12.5 would lie within 12.1 to 13.
    EXPECT_TRUE(modMain::CheckTextBox(box, 0, 12));
    EXPECT_FALSE(modMain::CheckTextBox(box, 12.1f, 13));
}

TEST_F(CheckTextBox, AHiddenOrDisabledBoxIsNotTouched) {
    QLineEdit box;
    box.setText(QStringLiteral("150"));
    EXPECT_FALSE(modMain::CheckTextBox(box, 0, 100)); // never shown
    EXPECT_FALSE(box.hasSelectedText());
    box.show();
    // The box is now visible, so being disabled is the only thing left that can keep the text from
    // being selected.
    box.setEnabled(false);
    EXPECT_FALSE(modMain::CheckTextBox(box, 0, 100));
    EXPECT_FALSE(box.hasSelectedText());
}

TEST(ShowNotImplemented, ShowsAnExclamationBox) {
    ScriptedPrompter boxes;
    modMain::ShowNotImplemented();
    // Stops the test here if no box was recorded, because the next lines index the first one.
    ASSERT_EQ(boxes.shown.size(), 1);
    EXPECT_EQ(boxes.shown[0].icon, Prompter::Icon::Warning);
    EXPECT_EQ(boxes.shown[0].text, "Not implemented yet");
}

} // namespace
