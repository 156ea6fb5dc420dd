/*
 * Tests the way a language file turns into captions: DecodeLanguageLines splits raw bytes into
 * lines, ParseLanguageLines puts the lines into a dictionary, and clsLang loads a base file with
 * the chosen one on top. The decoding and parsing tests hand over bytes and lines directly. The
 * LanguageLoad fixture instead writes slang files into a temporary program folder and reads the
 * outcome from the shared application state, which it resets around each test because loads add up
 * there. The resource tests at the end run the same decoder and parser over the real files and
 * hold their keys against the literals in the sources.
 */
#include "common/QtPrinters.h"
#include "common/ScriptedPrompter.h"
#include "common/SourceTree.h"
#include "core/AppState.h"
#include "core/LanguageFile.h"

#include <QDir>
#include <QDirIterator>
#include <QFile>
#include <QLocale>
#include <QRegularExpression>
#include <QTemporaryDir>

#include <gtest/gtest.h>

using modMain::DecodeLanguageLines;
using modMain::LanguageEncoding;

namespace {

// The low byte goes first, so U+0105 becomes 05 01. The loop walks UTF-16 code units, so a
// character beyond U+FFFF comes out as its surrogate pair.
QByteArray utf16le(const QString& text) {
    QByteArray bytes("\xFF\xFE");
    for (const QChar c : text) {
        bytes += char(c.unicode() & 0xFF);
        bytes += char(c.unicode() >> 8);
    }
    return bytes;
}

// Same as utf16le with the bytes swapped: the mark is FE FF and U+0105 becomes 01 05.
QByteArray utf16be(const QString& text) {
    QByteArray bytes("\xFE\xFF");
    for (const QChar c : text) {
        bytes += char(c.unicode() >> 8);
        bytes += char(c.unicode() & 0xFF);
    }
    return bytes;
}

// Takes raw codes instead of text so that tests can also write values that are no Unicode
// characters, such as 0x110000.
QByteArray utf32(const QList<char32_t>& codes, bool littleEndian) {
    // The length 4 must be given: both marks contain NUL bytes, and without it QByteArray would
    // stop at the first one, leaving two bytes of one mark and nothing of the other.
    QByteArray bytes = littleEndian ? QByteArray("\xFF\xFE\x00\x00", 4) : QByteArray("\x00\x00\xFE\xFF", 4);
    // Each code gives four bytes. 0x1F600 becomes 00 F6 01 00 in little endian (shifts 0, 8, 16,
    // 24) and 00 01 F6 00 in big endian (shifts 24 down to 0).
    for (const char32_t code : codes)
        for (int i = 0; i < 4; ++i)
            bytes += char(code >> (littleEndian ? 8 * i : 8 * (3 - i)));
    return bytes;
}

QByteArray utf32(const QString& text, bool littleEndian) {
    QList<char32_t> codes;
    // toUcs4 joins surrogate pairs, so a character beyond U+FFFF is written as one code and not as
    // two.
    for (const uint code : text.toUcs4())
        codes.append(char32_t(code));
    return utf32(codes, littleEndian);
}

// A line exists only once its CR LF has been read. In the case with two CRs the first stays in the
// line as text, since only the CR directly before the LF belongs to the line end. An empty line is
// kept as an empty string.
TEST(LanguageFileDecoding, LinesEndOnlyAtCrLf) {
    struct Case {
        QString text;
        QStringList lines;
    } cases[] = {
        {"a||1\r\nb||2", {"a||1"}}, // text after the last CR LF is no line
        {"a||1\r\nEnd\r\n", {"a||1", "End"}},
        {"a||1\r\n\nb||2\r\n", {"a||1", "\nb||2"}}, // a lone LF stays, also first in a line
        {"a||x\ny\r\n", {"a||x\ny"}},
        {"  k || v \t \r\n\r\n", {"k || v \t", ""}}, // only blanks are trimmed
        {"a||1\r\r\n", {"a||1\r"}},
    };
    for (const Case& c : cases) {
        // The cases go in as UTF-16LE, so a lone CR or LF is a whole code unit here and not a
        // single byte.
        const auto decoded = DecodeLanguageLines(utf16le(c.text));
        EXPECT_TRUE(decoded.ok);
        EXPECT_EQ(decoded.lines, c.lines) << c.text.toStdString();
    }
}

// The same text in four encodings must give the same lines, so only the reported encoding may
// differ.
TEST(LanguageFileDecoding, TheByteOrderMarkChoosesTheCodeUnit) {
    // U+0105 and U+4E2D have two different non-zero bytes, so reading them in the wrong byte order
    // would give other characters and fail the comparison.
    const QString text = QStringLiteral("Txt_Close || Zamknij \u0105\u4e2d\r\nTxtMsg_001||x\r\n");
    const QStringList expected = {QStringLiteral("Txt_Close || Zamknij \u0105\u4e2d"),
                                  QStringLiteral("TxtMsg_001||x")};
    struct Case {
        QByteArray bytes;
        LanguageEncoding encoding;
    } cases[] = {
        {utf16le(text), LanguageEncoding::Utf16LE},
        {utf16be(text), LanguageEncoding::Utf16BE},
        {utf32(text, true), LanguageEncoding::Utf32LE},
        {utf32(text, false), LanguageEncoding::Utf32BE},
    };
    for (const Case& c : cases) {
        const auto decoded = DecodeLanguageLines(c.bytes);
        EXPECT_EQ(decoded.encoding, c.encoding);
        EXPECT_TRUE(decoded.ok);
        // The first four bytes in hex tell which encoding failed, since the text is the same in
        // each case.
        EXPECT_EQ(decoded.lines, expected) << c.bytes.left(4).toHex().toStdString();
    }
}

// The UTF-32LE mark FF FE 00 00 begins with the UTF-16LE mark FF FE, so the decoder has to rule
// out the longer mark before it settles for the shorter one.
TEST(LanguageFileDecoding, FfFe0000IsUtf32NotUtf16) {
    // As UTF-16 this would be a NUL, then "k" and NULs.
    const auto decoded = DecodeLanguageLines(utf32(QStringLiteral("k||v\r\n"), true));
    EXPECT_EQ(decoded.encoding, LanguageEncoding::Utf32LE);
    EXPECT_EQ(decoded.lines, QStringList{"k||v"});
}

// Without a mark the byte E9 becomes U+00E9. With the UTF-8 mark the encoding is reported as Utf8
// and the mark is dropped, but the text is still not decoded as UTF-8: C3 A9 becomes the two
// characters U+00C3 and U+00A9.
TEST(LanguageFileDecoding, WithoutAMarkAndWithTheUtf8MarkEachByteIsOneCharacter) {
    const auto plain = DecodeLanguageLines(QByteArray("k||caf\xE9\r\n"));
    EXPECT_EQ(plain.encoding, LanguageEncoding::Bytes);
    EXPECT_EQ(plain.lines, QStringList{QStringLiteral("k||caf\u00e9")});

    const auto utf8 = DecodeLanguageLines(QByteArray("\xEF\xBB\xBFk||caf\xC3\xA9\r\n"));
    EXPECT_EQ(utf8.encoding, LanguageEncoding::Utf8);
    EXPECT_EQ(utf8.lines, QStringList{QStringLiteral("k||caf\u00c3\u00a9")});
}

TEST(LanguageFileDecoding, Utf32CodesBeyondUnicodeStopTheRead) {
    // 0x1F600 lies above U+FFFF but is a valid code, so it must arrive as one character, which
    // QString holds as a surrogate pair.
    const auto emoji = DecodeLanguageLines(utf32({'k', '|', '|', 0x1F600, '\r', '\n'}, true));
    EXPECT_TRUE(emoji.ok);
    EXPECT_EQ(emoji.lines, QStringList{QStringLiteral("k||\U0001F600")});

    // 0x110000 is one past the last code, U+10FFFF. The read stops there with ok false, yet the
    // line finished before it is still returned. A caller that wants all or nothing must therefore
    // look at ok, not at whether lines is empty.
    const auto bad = DecodeLanguageLines(utf32({'a', '\r', '\n', 0x110000, '\r', '\n'}, true));
    EXPECT_FALSE(bad.ok);
    EXPECT_EQ(bad.lines, QStringList{"a"});
}

TEST(LanguageFileDecoding, AnUnfinishedLastCodeUnitIsIgnored) {
    QByteArray bytes = utf16le(QStringLiteral("k||v\r\n"));
    // One byte is only half a UTF-16 unit. It comes after the last CR LF and must neither add a
    // line nor disturb the one before it.
    bytes += 'x';
    EXPECT_EQ(DecodeLanguageLines(bytes).lines, QStringList{"k||v"});
    // A file with nothing but its mark, and an empty file, both give no lines at all, not one
    // empty line.
    EXPECT_TRUE(DecodeLanguageLines(QByteArray("\xFF\xFE")).lines.isEmpty());
    EXPECT_TRUE(DecodeLanguageLines(QByteArray()).lines.isEmpty());
}

// Shows the rules for a line by example. Text after a second pair of bars is dropped, so "a || b
// || c" stores b. Only the first |NL| becomes a line break. A leading quote does not make a
// comment if the line has bars. An empty key is skipped, but an empty text is stored. "End || not
// the end" is an ordinary entry because of the blank before its bars, while "End||the end" stops
// the read.
TEST(LanguageFileParsing, EntriesCommentsAndEnd) {
    // The dictionary starts with two entries: "old" must be replaced by a line with the same key,
    // and "kept" must survive because no line names it.
    QHash<QString, QString> dictionary{{"old", "old text"}, {"kept", "kept text"}};
    modMain::ParseLanguageLines({"a || b || c", "nl||one|NL|two|NL|three", "' note || quoted key",
                                 "' comment without bars", "'", "no bars at all", " || empty key",
                                 "old||new text", "empty||", "End || not the end", "End||the end",
                                 "after||never read"},
                                dictionary);
    const QHash<QString, QString> expected{{"a", "b"},
                                           {"nl", "one\r\ntwo|NL|three"},
                                           {"' note", "quoted key"},
                                           {"old", "new text"},
                                           {"kept", "kept text"},
                                           {"empty", ""},
                                           {"End", "not the end"}};
    EXPECT_EQ(dictionary, expected);

    // A second parse goes into the same dictionary, and a bare "End" without bars stops it too, so
    // "y" is not stored.
    modMain::ParseLanguageLines({"x||1", "End", "y||2"}, dictionary);
    EXPECT_TRUE(dictionary.contains("x"));
    EXPECT_FALSE(dictionary.contains("y"));
}

// A program folder with language files of our own making.
class LanguageLoad : public ::testing::Test {
protected:
    // The reset must come before ProgramFolder is set, because it clears the state that holds the
    // folder.
    void SetUp() override {
        ASSERT_TRUE(dir.isValid());
        resetAppState();
        appState().ProgramFolder = dir.path();
    }
    void TearDown() override { resetAppState(); }

    // The assertion inside ends only this helper, not the test that calls it. The file is closed
    // when the function returns, so the bytes are on disk before a load begins.
    void writeFile(const QString& name, const QByteArray& bytes) {
        QFile file(dir.filePath(name));
        ASSERT_TRUE(file.open(QIODevice::WriteOnly));
        file.write(bytes);
    }
    // Writes UTF-16LE with its mark, an encoding that loads without a message box, so tests can
    // count the boxes they are about.
    void writeLanguage(const QString& marker, const QString& text) {
        writeFile("slang_" + marker + ".lng", utf16le(text));
    }
    QString text(const char* key) const { return modMain::DictText(QString::fromLatin1(key)); }

    // GoogleTest builds a new fixture for each test, so each one starts with an empty folder,
    // which is deleted with the fixture.
    QTemporaryDir dir;
    // Bound when the fixture is built, before SetUp resets the state. It relies on resetAppState
    // keeping the same object and changing only its contents.
    clsLang& lang = appState().Lang;
};

// Each load lays the base file and then the chosen file over what the dictionary already holds.
// Txt_Close therefore goes from the base text to "Zamknij", while only_base stays because the pl
// file does not have it.
TEST_F(LanguageLoad, ChosenFileOverridesTheBaseAndLoadsAddUp) {
    writeLanguage("default", "Txt_Close||Close\r\nTxt_Fuel_001||Fuel oil\r\nonly_base||base\r\n");
    writeLanguage("pl", "Txt_Close||Zamknij\r\nTxt_Fuel_001||Olej opa\u0142owy\r\nonly_pl||pl\r\n");
    writeLanguage("gb", "Txt_Close||Close\r\nTxt_Fuel_001||Light fuel oil\r\n");
    // Collects the message boxes in shown. It has to exist before the load that may raise them.
    ScriptedPrompter boxes;

    ASSERT_TRUE(lang.SetMarker("pl"));
    lang.LanguageLoad();
    EXPECT_EQ(text("Txt_Close"), "Zamknij");
    EXPECT_EQ(text("only_base"), "base");
    EXPECT_EQ(appState().FuelTable[0].Name, QStringLiteral("Olej opa\u0142owy"));

    ASSERT_TRUE(lang.SetMarker("gb"));
    lang.LanguageLoad();
    EXPECT_EQ(text("Txt_Close"), "Close");
    EXPECT_EQ(text("only_pl"), "pl"); // never removed by a later load
    // The fuel table follows the language; its numbers stay.
    EXPECT_EQ(appState().FuelTable[0].Name, "Light fuel oil");
    // Loading a language replaces the fuel names only; a number such as this one does not come
    // from the language file.
    EXPECT_DOUBLE_EQ(appState().FuelTable[0].HeatingValue, 42.7);
    EXPECT_TRUE(boxes.shown.isEmpty());
}

TEST_F(LanguageLoad, CharsetAndSeparators) {
    writeLanguage("default", "k||v\r\n");
    // "cn" and "CN" may name the same file where the file system ignores case. Both get the same
    // contents, so the order of writing does not matter.
    for (const char* marker : {"cn", "ru", "CN", "gb"}) {
        writeLanguage(marker, "k||v\r\n");
    }
    ScriptedPrompter boxes;
    // The comparison of markers is case sensitive: "cn" gives 136, but "CN" falls to 238, the
    // value "gb" gets as well.
    const std::pair<const char*, int> cases[] = {{"cn", 136}, {"ru", 204}, {"CN", 238}, {"gb", 238}};
    for (const auto& [marker, charset] : cases) {
        ASSERT_TRUE(lang.SetMarker(marker));
        lang.LanguageLoad();
        EXPECT_EQ(lang.intCharset, charset) << marker;
    }
    // The separators follow the system's locale and not the language marker, so they are compared
    // once, after the loop.
    EXPECT_EQ(lang.strSepDecimental, QLocale::system().decimalPoint());
    EXPECT_EQ(lang.strSepThousand, QLocale::system().groupSeparator());
}

// The empty marker is accepted by SetMarker, and the load replaces it with "gb". strMarker
// therefore names the language really in use afterwards.
TEST_F(LanguageLoad, AnEmptyMarkerLoadsEnglish) {
    writeLanguage("gb", "k||english\r\n");
    ScriptedPrompter boxes;
    ASSERT_TRUE(lang.SetMarker(""));
    lang.LanguageLoad();
    EXPECT_EQ(lang.strMarker(), "gb");
    EXPECT_EQ(text("k"), "english");
}

// The marker becomes part of a file name, so a slash, dot, blank, line break, non-ASCII letter or
// star makes SetMarker return false and keep the earlier marker. Letters, digits, underscore and
// hyphen pass, as "zh_TW-2" shows.
TEST_F(LanguageLoad, MarkersThatCouldLeaveTheProgramFolderAreRefused) {
    ASSERT_TRUE(lang.SetMarker("pl"));
    for (const char* marker : {"../pl", "/etc/passwd", "a/b", "pl.x", "gb ", "p\nl", "\u00fc", "*"}) {
        EXPECT_FALSE(lang.SetMarker(QString::fromUtf8(marker))) << marker;
        EXPECT_EQ(lang.strMarker(), "pl");
    }
    EXPECT_TRUE(lang.SetMarker("zh_TW-2"));
}

// SetMarker checks only the form of a marker, not whether its file exists. The missing file shows
// up in LanguageLoad, which keeps the base texts and tells the user once.
TEST_F(LanguageLoad, AMissingChosenFileFallsBackToTheBaseWithAMessage) {
    writeLanguage("default", "k||base\r\n");
    ScriptedPrompter boxes;
    ASSERT_TRUE(lang.SetMarker("xx"));
    lang.LanguageLoad();
    EXPECT_EQ(text("k"), "base");
    // An ASSERT, because the next lines index the list and would read past its end if no box had
    // been shown.
    ASSERT_EQ(boxes.shown.size(), 1);
    EXPECT_EQ(boxes.shown[0].icon, Prompter::Icon::Information);
    EXPECT_EQ(boxes.shown[0].title, "Language load");
    EXPECT_TRUE(
        boxes.shown[0].text.startsWith("Przepraszamy. Nie udalo sie zaladowac wybranego jezyka, program"));
}

// With neither a base nor a chosen file there is one box with the error icon, not one for each
// missing file. The fuel table is still filled with its numbers.
TEST_F(LanguageLoad, NoLanguageAtAllIsAnErrorAndCaptionsStayEmpty) {
    ScriptedPrompter boxes;
    lang.LanguageLoad();
    ASSERT_EQ(boxes.shown.size(), 1);
    EXPECT_EQ(boxes.shown[0].icon, Prompter::Icon::Error);
    EXPECT_TRUE(boxes.shown[0].text.startsWith("Przepraszamy. Nie udalo sie zaladowac jezyka do programu\n"));
    EXPECT_EQ(appState().FuelTable[3].Name, ""); // still offered, without a name
    EXPECT_DOUBLE_EQ(appState().FuelTable[3].CO2Max, 10.2);
}

// No marker is set and the gb file is loaded, so a fresh state falls to "gb". The missing base
// file raises no box of its own here; the only one is the encoding warning, and the text is loaded
// in spite of it.
TEST_F(LanguageLoad, AUtf8FileIsReadByteWiseAfterAWarning) {
    writeFile("slang_gb.lng", "\xEF\xBB\xBFk||caf\xC3\xA9\r\n");
    ScriptedPrompter boxes;
    lang.LanguageLoad();
    ASSERT_EQ(boxes.shown.size(), 1);
    EXPECT_EQ(boxes.shown[0].icon, Prompter::Icon::None);
    EXPECT_EQ(boxes.shown[0].text,
              "Kodowanie pliku jezykowego to: UTF-8.Plik nie zostanie odczytany poprawnie!");
    EXPECT_EQ(text("k"), QStringLiteral("caf\u00c3\u00a9"));
}

// The line "k||x" is complete before the bad code, yet it must not reach the dictionary: a file
// whose decoding fails is dropped as a whole, and "k" keeps the base text. The error comes first
// and the note about the base language second.
TEST_F(LanguageLoad, AnUnreadableChosenFileLoadsNothingOfIt) {
    writeLanguage("default", "k||base\r\n");
    writeFile("slang_gb.lng", utf32({'k', '|', '|', 'x', '\r', '\n', 0x7FFFFFFF, '\r', '\n'}, true));
    ScriptedPrompter boxes;
    lang.LanguageLoad();
    EXPECT_EQ(text("k"), "base");
    ASSERT_EQ(boxes.shown.size(), 2);
    EXPECT_EQ(boxes.shown[0].icon, Prompter::Icon::Error);
    EXPECT_TRUE(boxes.shown[0].text.startsWith("Blad podczas odczytania pliku, linia: 1\nFile: "))
        << boxes.shown[0].text.toStdString();
    EXPECT_EQ(boxes.shown[1].icon, Prompter::Icon::Information); // running on the base language
}

// The user's change of language in the settings window.
TEST_F(LanguageLoad, AChosenFileThatCannotBeLoadedDoesNotBecomeTheLanguage) {
    writeLanguage("default", "k||base\r\nonly_base||base\r\n");
    writeLanguage("pl", "k||polski\r\n");
    writeLanguage("gb", "k||english\r\n");
    // There, but a code above U+10FFFF stops its read.
    writeFile("slang_xx.lng", utf32({'k', '|', '|', 'x', '\r', '\n', 0x7FFFFFFF, '\r', '\n'}, true));
    // pl is loaded first so that there is a working language to return to when a change fails.
    ASSERT_TRUE(lang.SetMarker("pl"));
    ASSERT_TRUE(lang.LanguageLoad());
    ScriptedPrompter boxes;

    // Unlike LanguageLoad, a failed ChangeLanguage goes back: strMarker and strMarker_Prev both
    // stay "pl", and the texts are those of pl, not of the base.
    EXPECT_FALSE(lang.ChangeLanguage("xx"));
    EXPECT_EQ(lang.strMarker(), "pl");
    EXPECT_EQ(lang.strMarker_Prev, "pl");
    EXPECT_EQ(text("k"), "polski") << "the language in use comes back";
    // Only the read error: the program does not go on in English.
    ASSERT_EQ(boxes.shown.size(), 1);
    EXPECT_TRUE(boxes.shown[0].text.startsWith("Blad podczas odczytania pliku"))
        << boxes.shown[0].text.toStdString();

    // Emptied so that the check below covers only the next two calls. A missing file and a refused
    // marker both return false without a box.
    boxes.shown.clear();
    EXPECT_FALSE(lang.ChangeLanguage("missing"));
    EXPECT_FALSE(lang.ChangeLanguage("../gb"));
    EXPECT_EQ(lang.strMarker(), "pl");
    EXPECT_TRUE(boxes.shown.isEmpty());

    EXPECT_TRUE(lang.ChangeLanguage("gb"));
    EXPECT_EQ(lang.strMarker(), "gb");
    // After a successful change strMarker_Prev holds the language that was in use before it.
    EXPECT_EQ(lang.strMarker_Prev, "pl");
    EXPECT_EQ(text("k"), "english");
}

// Checks the first and last rows in full and a few values between them, so a row that is left out
// or moved shows up at the end of the table.
TEST(FuelTable, HoldsTheTwentyTwoFuelsInOrder) {
    resetAppState();
    // The name must be in the dictionary before InitFuelTable runs, because the names are looked
    // up during that call.
    appState().TextDictionary.insert("Txt_Fuel_022", "Wood");
    modMain::InitFuelTable();
    const auto& table = appState().FuelTable;
    const FuelEntry& first = table[0];
    EXPECT_EQ(first.Name, ""); // the key is missing: an empty name
    // The arrays compare doubles exactly, so the table has to hold these very literals and not
    // values worked out from others.
    EXPECT_EQ((std::array{first.CO2Max, first.HeatingValue, first.ACoeff, first.BCoeff, first.Alpha,
                          first.O2Ref, first.Vss, first.Vair, first.Td}),
              (std::array{15.4, 42.7, 0.5, 0.007, 52.0, 3.0, 10.53, 11.2, 48.05}));
    EXPECT_FALSE(first.isGaseous());
    const FuelEntry& last = table[21];
    EXPECT_EQ(last.Name, "Wood");
    EXPECT_EQ((std::array{last.CO2Max, last.HeatingValue, last.ACoeff, last.BCoeff, last.Alpha, last.O2Ref,
                          last.Vss, last.Vair, last.Td}),
              (std::array{19.4, 15.6, 0.65, 0.0, 69.0, 11.0, 3.87, 3.9, 57.55}));
    EXPECT_EQ(last.Unit, "kg");
    EXPECT_FALSE(last.isGaseous());
    EXPECT_TRUE(table[1].isGaseous());
    EXPECT_DOUBLE_EQ(table[13].ACoeff, 0.4567);
    // Rows count from 0 but keys from 1, with three digits: row 21 has the key Txt_Fuel_022.
    EXPECT_EQ(modMain::FuelNameKey(21), "Txt_Fuel_022");
    resetAppState();
}

QString sourceRoot() {
    return SourceTree();
}

// Gives an empty dictionary if the file cannot be opened, so a caller must check for that or it
// would compare nothing.
QHash<QString, QString> loadResource(const QString& name) {
    QFile file(sourceRoot() + "/resources/" + name);
    if (!file.open(QIODevice::ReadOnly))
        return {};
    const auto decoded = DecodeLanguageLines(file.readAll());
    // An EXPECT, since the fatal ASSERT macros can be used only in functions that return void.
    EXPECT_EQ(decoded.encoding, LanguageEncoding::Utf16LE) << name.toStdString();
    QHash<QString, QString> dictionary;
    modMain::ParseLanguageLines(decoded.lines, dictionary);
    return dictionary;
}

// Searches the sources for quoted keys and looks each one up in both files. The quotes are part of
// the pattern, so a key inside a longer string is not found, nor is a beginning such as
// "Txt_Fuel_" that ends in an underscore.
TEST(LanguageResources, EveryKeyTheProgramUsesHasAnEnglishText) {
    const QHash<QString, QString> english = loadResource("slang_gb.lng");
    const QHash<QString, QString> base = loadResource("slang_default.lng");
    ASSERT_FALSE(english.isEmpty()) << "no resources/slang_gb.lng under " << sourceRoot().toStdString();

    // Dictionary keys are written out as literals: "Txt_Close", "TxtMsg_046", "frmSet_001",
    // "txtFluv_001". Control names such as "frmO2Rounder_Fluvan" end in no number, and window
    // names such as "frmOrvixCPU_3" in fewer than the three digits of a key.
    static const QRegularExpression keyLiteral(QStringLiteral(
        R"re("(Txt[A-Za-z0-9]*_[A-Za-z0-9_]*[A-Za-z0-9]|(?:frm|txt)[A-Za-z0-9_]*_[0-9]{3})")re"));
    // Counted so that the test fails, instead of passing with nothing checked, when the src folder
    // is not found.
    int filesScanned = 0;
    QDirIterator it(sourceRoot() + "/src", {"*.cpp", "*.h"}, QDir::Files, QDirIterator::Subdirectories);
    while (it.hasNext()) {
        QFile file(it.next());
        ASSERT_TRUE(file.open(QIODevice::ReadOnly));
        const QString source = QString::fromUtf8(file.readAll());
        for (const auto& match : keyLiteral.globalMatch(source)) {
            // Group 1 is the key without its quotes.
            const QString key = match.captured(1);
            // value gives an empty string for an absent key, so a missing entry and one with an
            // empty text are treated alike.
            if (!english.value(key).isEmpty() && !base.value(key).isEmpty())
                continue;
            // ADD_FAILURE does not end the test, so one run can report several missing keys.
            ADD_FAILURE() << key.toStdString() << " in "
                          << QDir(sourceRoot()).relativeFilePath(file.fileName()).toStdString()
                          << " has no text in resources/slang_gb.lng and slang_default.lng";
        }
        ++filesScanned;
    }
    EXPECT_GT(filesScanned, 0);
}

TEST(LanguageResources, TheEnglishAndBaseFilesHoldTheSameKeys) {
    const QHash<QString, QString> english = loadResource("slang_gb.lng");
    const QHash<QString, QString> base = loadResource("slang_default.lng");
    // Compared as sets because a QHash gives its keys in no fixed order.
    EXPECT_EQ(QSet<QString>(english.keyBegin(), english.keyEnd()),
              QSet<QString>(base.keyBegin(), base.keyEnd()));
    // The fuel names are reached by row number through FuelNameKey, so they are checked by row
    // here and not left to the search for literals.
    for (int i = 0; i < FuelCount; ++i)
        EXPECT_FALSE(english.value(modMain::FuelNameKey(i)).isEmpty()) << i;
}

} // namespace
