/*
 * Writes ini files with exact bytes, runs them through clsIniFiles or the modMain wrappers, and
 * compares the values returned and the bytes left on disk. The class is told its file through
 * Path, while the wrappers find it through DataFolder and IniFileName in the application state;
 * the fixture points both at the same file, so the two can be mixed in one test. Failures travel
 * in two ways: the class returns false and keeps a pending LastError, and the wrappers also show a
 * box, which ScriptedPrompter records. The last test covers the text of such error boxes on its
 * own.
 */
#include "core/IniFile.h"
#include "common/QtPrinters.h"
#include "common/ScriptedPrompter.h"
#include "core/AppState.h"
#include "core/SettingsFile.h"
#include "core/StandardBoxes.h"

#include <QDir>
#include <QFile>
#include <QTemporaryDir>

#include <gtest/gtest.h>

namespace {

// Opened without text mode, so line endings arrive unconverted. A file that can't be opened gives
// an empty array, the same as an empty file.
QByteArray readBytes(const QString& path) {
    QFile file(path);
    return file.open(QIODevice::ReadOnly) ? file.readAll() : QByteArray();
}

// A failed ASSERT leaves only this helper, not the calling test, and is allowed only in a function
// returning void. The bytes reach the disk when the QFile is destroyed at the end, before the
// caller goes on to read the file.
void writeBytes(const QString& path, const QByteArray& bytes) {
    QFile file(path);
    ASSERT_TRUE(file.open(QIODevice::WriteOnly));
    file.write(bytes);
}

class IniFile : public ::testing::Test {
protected:
    // The state is reset before its fields are filled. DataFolder joined with IniFileName must
    // give the same file as path, or the wrappers and the class would work on different files.
    void SetUp() override {
        ASSERT_TRUE(dir.isValid());
        resetAppState();
        appState().DataFolder = dir.path();
        appState().IniFileName = QStringLiteral("velor.ini");
        path = dir.filePath(QStringLiteral("velor.ini"));
    }
    void TearDown() override { resetAppState(); }

    // Builds a new object on each call, so a value read through it can't come from an object used
    // for an earlier write.
    clsIniFiles key(const QString& section, const QString& name, const QString& defaultValue = {}) const {
        clsIniFiles ini;
        ini.Path = path;
        ini.Section = section;
        ini.Key = name;
        ini.Default = defaultValue;
        return ini;
    }

    QTemporaryDir dir;
    QString path;
};

TEST_F(IniFile, ReadsKeysWithoutRegardToCaseAndBlanks) {
    // The literals are split after some hex escapes because C++ takes as many hex digits as
    // follow: without the split, the "d" after \xB3 and the "A" after \xBB would become part of
    // the escape.
    writeBytes(path, "; settings of the program\r\n"
                     "Loose=before any section\r\n"
                     "[Settings]\r\n"
                     "Com = ttyUSB0 \r\n"
                     "Quoted=\"  spaced  \"\r\n"
                     ";Language=pl\r\n"
                     "  [ other ]  \r\n"
                     "Language=ru\r\n"
                     "[settings]\r\n"
                     "Language=second section of the same name\r\n"
                     "[\xC5\x81\xC3\xB3"
                     "d\xC5\xBA]\r\n" // [Łódź]
                     "\xC5\xBB"
                     "AR\xC3\x93WKA = \xC5\x82\r\n"); // ŻARÓWKA = ł
    struct Case {
        const char* section;
        const char* key;
        const char* expected;
    } cases[] = {
        {"SETTINGS", "com", "ttyUSB0"},
        {"Settings", "Quoted", "  spaced  "}, // matching quotes are dropped
        {"Settings", "Language", "default"},  // commented out; the second [settings] is not read
        {"Other", "LANGUAGE", "ru"},
        {"Settings", "Loose", "default"}, // lines before the first section belong to none
        {"Missing", "Com", "default"},
        {"\xC5\x82\xC3\x93"
         "D\xC5\xB9",
         "\xC5\xBC"
         "ar\xC3\xB3wka",
         "\xC5\x82"}, // łÓDŹ / żarówka
    };
    // Case is ignored beyond ASCII too: łÓDŹ must find the section [Łódź], and żarówka the key
    // ŻARÓWKA. Section names also match despite blanks inside the brackets, as "Other" does for "[
    // other ]".
    for (const Case& c : cases)
        EXPECT_EQ(key(c.section, c.key, QStringLiteral("default")).Value(), QString::fromUtf8(c.expected))
            << c.section << "/" << c.key;
}

TEST_F(IniFile, MissingFileGivesTheDefaultWithoutABox) {
    ScriptedPrompter boxes;
    EXPECT_EQ(key("Settings", "Com", "COM1").Value(), "COM1");
    EXPECT_EQ(modMain::ReadIniValue("Settings", "Language", "gb"), "gb");
    EXPECT_TRUE(boxes.shown.isEmpty());
    // Asking for a value must not create the file as a side effect.
    EXPECT_FALSE(QFile::exists(path));
}

TEST_F(IniFile, WriteChangesOnlyItsLineAndKeepsTheRestByteForByte) {
    // The byte \xE9 is not valid UTF-8 here. Decoding the whole file and encoding it again would
    // replace it, so a write has to carry untouched lines over as raw bytes, the leading byte
    // order mark included.
    const QByteArray before = "\xEF\xBB\xBF; kept comment \xE9 (not UTF-8)\r\n"
                              "[Settings]\r\n"
                              "  Com = ttyS0   \r\n"
                              "odd line without equals\r\n"
                              "\r\n"
                              "[Help]\r\n"
                              "form_width=6500\r\n";
    writeBytes(path, before);

    EXPECT_TRUE(modMain::SaveIniValue("settings", "COM", "ttyUSB1")); // existing key, other case
    EXPECT_TRUE(modMain::SaveIniValue("Settings", "Language", "pl")); // new key in a section
    EXPECT_TRUE(modMain::SaveIniValue("Certificate", "Over", "1"));   // new section

    // The changed line keeps the key's spelling from the file, "Com" and not "COM", but loses its
    // blanks. The new key goes right after the last key line of its section, ahead of the odd
    // line, and the new section is added at the end after a blank line.
    EXPECT_EQ(readBytes(path), QByteArray("\xEF\xBB\xBF; kept comment \xE9 (not UTF-8)\r\n"
                                          "[Settings]\r\n"
                                          "Com=ttyUSB1\r\n"
                                          "Language=pl\r\n"
                                          "odd line without equals\r\n"
                                          "\r\n"
                                          "[Help]\r\n"
                                          "form_width=6500\r\n"
                                          "\r\n"
                                          "[Certificate]\r\n"
                                          "Over=1\r\n"));
    EXPECT_EQ(modMain::ReadIniValue("SETTINGS", "com", ""), "ttyUSB1");
}

TEST_F(IniFile, EveryReadSeesTheLastWriteAlsoOfLongAndUnicodeValues) {
    const QString longValue = QString(300, u'x') + QStringLiteral("/Łódź °C");
    // The same object writes and reads in turn, so a value remembered from the first read would
    // show up as a wrong second one.
    clsIniFiles ini = key("Results", "Folder");
    ASSERT_TRUE(ini.SetValue(QStringLiteral("first")));
    EXPECT_EQ(ini.Value(), "first");
    ASSERT_TRUE(ini.SetValue(longValue));
    EXPECT_EQ(ini.Value(), longValue); // no cut at 254 characters
    ASSERT_TRUE(ini.SetValue(QString()));
    // The default stands in only for a key that is absent. Here the key exists with nothing after
    // the equals sign, so "" is returned and not "default".
    EXPECT_EQ(key("Results", "Folder", "default").Value(), ""); // an empty value is a value
}

TEST_F(IniFile, NulCharactersAreStrippedFromTheStoredValue) {
    clsIniFiles ini = key("Settings", "Com");
    // One NUL sits inside the text and one at its end; both go, and the characters around them
    // join up to "ttyUSB0".
    ASSERT_TRUE(ini.SetValue(QStringLiteral("tty") + QChar(u'\0') + QStringLiteral("USB0") + QChar(u'\0')));
    EXPECT_EQ(ini.Value(), "ttyUSB0");
    EXPECT_FALSE(readBytes(path).contains('\0'));
}

TEST_F(IniFile, TextsThatWouldBreakTheFileAreRefusedAndTheFileIsUnchanged) {
    writeBytes(path, "[Settings]\nCom=ttyS0\n");
    // Each row would read back as something else if it were stored. A line break in a value would
    // start lines of its own, here even a second [Settings]; "Com=1" would be split at its first
    // equals sign; a "]" would close the section header early; and a key starting with ";" would
    // turn into a comment. Empty section and key names are refused as well.
    struct Case {
        const char* section;
        const char* key;
        const char* value;
    } cases[] = {
        {"Settings", "Com", "x\n[Settings]\nCom=evil"},
        {"Settings", "Com", "x\ry"},
        {"Settings", "Com=1", "x"},
        {"Set]tings", "Com", "x"},
        {"Settings", "", "x"},
        {"", "Com", "x"},
        {"Settings", "[Com", "x"},
        {"Settings", ";Com", "x"},
    };
    for (const Case& c : cases) {
        // A new object for each row, so the pending error checked below belongs to this row and
        // not to an earlier one.
        clsIniFiles ini = key(c.section, c.key);
        EXPECT_FALSE(ini.SetValue(QString::fromUtf8(c.value))) << c.section << "/" << c.key;
        EXPECT_TRUE(ini.LastError().pending());
    }
    EXPECT_EQ(readBytes(path), QByteArray("[Settings]\nCom=ttyS0\n"));
}

TEST_F(IniFile, FailedWriteIsReportedNotTakenForSuccess) {
    ScriptedPrompter boxes;
    // With its folder missing the file can't be created. The write must fail and tell the user,
    // and must not make the folder to get its way.
    appState().DataFolder = dir.filePath(QStringLiteral("no-such-folder"));
    EXPECT_FALSE(modMain::SaveIniValue("Settings", "Com", "ttyUSB0"));
    ASSERT_EQ(boxes.shown.size(), 1);
    EXPECT_EQ(boxes.shown[0].icon, Prompter::Icon::Error);
    EXPECT_EQ(boxes.shown[0].title, "ReportQRX Class");
    EXPECT_TRUE(boxes.shown[0].text.startsWith("Error: SaveIni\n")) << boxes.shown[0].text.toStdString();
    EXPECT_FALSE(QDir(appState().DataFolder).exists());

    // Several keys refused together give one box.
    EXPECT_FALSE(
        modMain::SaveIniValues("Settings", {{"Com", "ttyUSB0"}, {"RS485", "True"}, {"Language", "pl"}}));
    // The recorder still holds the box from the first call, so 2 means that the three refused keys
    // added exactly one more.
    EXPECT_EQ(boxes.shown.size(), 2);
}

TEST_F(IniFile, AFolderInPlaceOfTheFileIsNeitherReadNorReplaced) {
    // A folder now bears the ini file's name. Reading treats it like a missing file and gives the
    // default; writing fails and leaves the folder in place.
    ASSERT_TRUE(QDir(dir.path()).mkdir(QStringLiteral("velor.ini")));
    clsIniFiles ini = key("Settings", "Com", "COM1");
    EXPECT_EQ(ini.Value(), "COM1");
    EXPECT_FALSE(ini.SetValue(QStringLiteral("ttyUSB0")));
    EXPECT_TRUE(QFileInfo(path).isDir());
}

TEST_F(IniFile, SeveralKeysAreWrittenInOneGoOrNotAtAll) {
    // The last line has no line ending on purpose, and a comment closes the first section. New
    // keys must land before that comment, and must not be glued to "x=1".
    writeBytes(path, "[Settings]\r\nCOM=ttyS0\r\nLanguage=pl\r\n; end of settings\r\n[Help]\r\nx=1");
    // The key name stays empty because SetValues takes the names from its list; only the path and
    // the section of this object matter.
    clsIniFiles settings = key("Settings", "");
    // An existing key in another case, a key given twice (its last text counts), new keys.
    ASSERT_TRUE(settings.SetValues({{"Com", "ttyUSB0"},
                                    {"RS485", "True"},
                                    {"language", "de"},
                                    {"AdresRS485", "5"},
                                    {"rs485", "False"}}));
    // [Help] is the last section, so its new keys go to the very end of the file.
    clsIniFiles help = key("Help", "");
    ASSERT_TRUE(help.SetValues({{"y", "2"}, {"z", "3"}}));
    // No [Network] section exists yet. One call has to create it once, with both keys under a
    // single header.
    clsIniFiles fresh = key("Network", "");
    ASSERT_TRUE(fresh.SetValues({{"DiscoveryAddress", "127.0.0.1"}, {"Port", "11002"}}));
    // Keys found in the file keep their spelling there, so "Com" updates COM and "language"
    // updates Language. RS485 is new: it takes the spelling and place of its first mention and the
    // text of its last, "False".
    const QByteArray written = "[Settings]\r\n"
                               "COM=ttyUSB0\r\n"
                               "Language=de\r\n"
                               "RS485=False\r\n"
                               "AdresRS485=5\r\n"
                               "; end of settings\r\n"
                               "[Help]\r\n"
                               "x=1\r\n" // the last line gets its line ending before the new ones
                               "y=2\r\n"
                               "z=3\r\n"
                               "\r\n"
                               "[Network]\r\n"
                               "DiscoveryAddress=127.0.0.1\r\n"
                               "Port=11002\r\n";
    EXPECT_EQ(readBytes(path), written);

    // One key that cannot be written stops them all.
    EXPECT_FALSE(settings.SetValues({{"Com", "ttyUSB9"}, {"Bad=Key", "1"}}));
    // "Com" stands before the bad key in the list, so writing keys one by one would already have
    // stored ttyUSB9. The whole list has to be checked before the file is touched.
    EXPECT_TRUE(settings.LastError().pending());
    EXPECT_EQ(readBytes(path), written);
}

// Millions of blank lines: one read and one write, each a single pass over the file. Nothing
// here measures time; a per-line cost shows as a test that takes minutes and gigabytes.
TEST_F(IniFile, AFileOfMillionsOfBlankLinesIsReadAndWritten) {
    constexpr qsizetype blankLines = 2'000'000;
    QByteArray bytes;
    // Two bytes for each blank line, plus 64 for the section and its key at the end, so the array
    // does not have to grow while it is filled.
    bytes.reserve(blankLines * 2 + 64);
    for (qsizetype i = 0; i < blankLines; ++i)
        bytes += "\r\n";
    bytes += "[Settings]\r\nCom=ttyS0\r\n";
    writeBytes(path, bytes);

    // The section stands behind all the blank lines, so the read has to get through the whole file
    // to find it.
    EXPECT_EQ(modMain::ReadIniValue("Settings", "Com", "none"), "ttyS0");
    ASSERT_TRUE(modMain::SaveIniValues("Settings", {{"Com", "ttyUSB0"}, {"Language", "pl"}}));
    const QByteArray after = readBytes(path);
    // The three extra line endings belong to [Settings], Com and the added Language. A higher or
    // lower count would mean that blank lines were added or lost.
    EXPECT_EQ(after.count('\n'), blankLines + 3);
    EXPECT_TRUE(after.endsWith("\r\n[Settings]\r\nCom=ttyUSB0\r\nLanguage=pl\r\n"));
}

// The system lets root write any file, and an atomic replace would not even ask: a file made
// read-only must be refused by its mode. These tests run as root in CI, where this matters.
TEST_F(IniFile, AFileWithoutWriteBitsIsNotRewrittenEvenByRoot) {
    ScriptedPrompter boxes;
    const QByteArray before = "[Settings]\nCom=ttyS0\n";
    writeBytes(path, before);
    // The mode bits alone, without what they mean for the user running the test.
    const auto mode = [this] {
        // Qt reports the rights of the current user in these three flags next to the owner, group
        // and other bits. They depend on who runs the test, so they are masked out before
        // comparing.
        return QFile::permissions(path) & ~(QFile::ReadUser | QFile::WriteUser | QFile::ExeUser);
    };
    const auto readOnly = QFile::ReadOwner | QFile::ReadGroup | QFile::ReadOther;
    ASSERT_TRUE(QFile::setPermissions(path, readOnly));
    // Confirms that the file system really took the mode; without that the refusal below would
    // prove nothing.
    ASSERT_EQ(mode(), readOnly);

    EXPECT_FALSE(modMain::SaveIniValues("Settings", {{"Com", "ttyUSB0"}, {"Language", "pl"}}));
    ASSERT_EQ(boxes.shown.size(), 1);
    EXPECT_TRUE(boxes.shown[0].text.startsWith("Error: SaveIni\n")) << boxes.shown[0].text.toStdString();
    EXPECT_EQ(readBytes(path), before);
    // A refused write must not loosen the mode on its way out, any more than it may change the
    // text.
    EXPECT_EQ(mode(), readOnly);
    EXPECT_EQ(modMain::ReadIniValue("Settings", "Com", ""), "ttyS0") << "reading is not affected";

    // Any write bit lets the write through, and the file keeps its mode.
    const auto ownerOnly = QFile::ReadOwner | QFile::WriteOwner;
    // The file goes from no write bit to one, the owner's, and the same kind of save that was
    // refused above now has to succeed.
    ASSERT_TRUE(QFile::setPermissions(path, ownerOnly));
    EXPECT_TRUE(modMain::SaveIniValue("Settings", "Com", "ttyUSB0"));
    EXPECT_EQ(modMain::ReadIniValue("Settings", "Com", ""), "ttyUSB0");
    EXPECT_EQ(mode(), ownerOnly);
}

TEST(ReportError, ShowsThePendingErrorUnlessQuietOrNoneIsPending) {
    // This test has no fixture, so it resets the shared state itself, here and at its end.
    resetAppState();
    appState().ProgramTitle = QStringLiteral("Orvix II");
    ScriptedPrompter boxes;
    const RunTimeError error{53, QStringLiteral("orvix_II"), QStringLiteral("File not found")};
    // These three calls must stay silent for different reasons: the first has a real error but
    // asks for quiet, the second passes an error with nothing set, and the third carries the
    // number -1 with empty texts, which does not count as pending.
    modMain::ReportError(QStringLiteral("CheckBlockAvaliable"), error, true);
    modMain::ReportError(QStringLiteral("CheckBlockAvaliable"), RunTimeError{});
    modMain::ReportError(QStringLiteral("CheckBlockAvaliable"), RunTimeError{-1, {}, {}});
    EXPECT_TRUE(boxes.shown.isEmpty());

    // The same error without the quiet argument is shown, so quiet is off by default. The box
    // takes its title from ProgramTitle, and its text names the routine first, then the number,
    // source and description on lines of their own.
    modMain::ReportError(QStringLiteral("CheckBlockAvaliable"), error);
    ASSERT_EQ(boxes.shown.size(), 1);
    EXPECT_EQ(boxes.shown[0].icon, Prompter::Icon::Information);
    EXPECT_EQ(boxes.shown[0].title, "Orvix II");
    EXPECT_EQ(boxes.shown[0].text,
              "Error: CheckBlockAvaliable\n\nErr: 53\nSrc: orvix_II\nDes: File not found");
    resetAppState();
}

} // namespace
