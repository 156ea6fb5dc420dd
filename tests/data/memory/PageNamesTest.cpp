// Page-name files of the memory editor: the line rules and which file a module reads.
#include "data/memory/PageNames.h"
#include "common/SourceTree.h"

#include <QDir>
#include <QFile>
#include <QTemporaryDir>

#include <gtest/gtest.h>

namespace {

using flashee::ParsePageNames;

// The text ends at its first zero byte. The range sign is written in the tests as its two UTF-8
// bytes, C3 B7.
QByteArray utf8(const char* text) {
    return QByteArray(text);
}

TEST(PageNames, RangesSinglePagesAndTheDefaultName) {
    // The literals are split after the range sign because a hex escape takes in every hex digit
    // that follows: B7 and 15 in one literal would be read as a single number.
    const flashee::PageNames names = ParsePageNames(utf8("0\xC3\xB7"
                                                         "15; Settings \r\n"
                                                         "-1;free\r\n"
                                                         "20\xC3\xB7"
                                                         "10;backwards names nothing\r\n"
                                                         "no semicolon: skipped\r\n"
                                                         "  3 ;Serial number\r\n"
                                                         "300;a;b\n"));
    // Page 3 lies inside the range 0 to 15, but its own line comes later and replaces the name.
    for (int page = 0; page <= 15; ++page)
        EXPECT_EQ(names.names[page], page == 3 ? "Serial number" : "Settings") << page;
    for (int page : {16, 17, 20, 299, 1023}) // 20÷10 named none of 16..20
        EXPECT_EQ(names.names[page], "free") << page;
    EXPECT_EQ(names.names[300], "a;b"); // the name is everything after the first ";"
    // Page -1 is no real page; its line gives the name for all pages that no other line names.
    EXPECT_EQ(names.defaultName, "free");
    // Neither the backwards range nor the line without a semicolon is reported; both are passed
    // over silently.
    EXPECT_TRUE(names.unreadableLines.isEmpty());
    EXPECT_TRUE(names.clippedLines.isEmpty());
}

// Lines are applied from top to bottom. Page 5 is named by the range 5 to 9 and then again by the
// last line, while page 6 keeps the name of the range.
TEST(PageNames, LaterLinesWinAlsoForTheDefault) {
    const flashee::PageNames names = ParsePageNames(utf8("-1;first\n5\xC3\xB7"
                                                         "9;wide\n7;narrow\n"
                                                         "-1\xC3\xB7"
                                                         "3;second\n5;again\n"));
    EXPECT_EQ(names.defaultName, "second");
    // No line names page 4, since the last range ends at 3. It gets the default, which that range
    // replaced because it starts at -1.
    EXPECT_EQ(names.names[4], "second");
    EXPECT_EQ(names.names[5], "again");
    EXPECT_EQ(names.names[6], "wide");
    EXPECT_EQ(names.names[7], "narrow");
}

// F7 cannot occur in valid UTF-8, so these bytes can only be read as a single-byte code page.
TEST(PageNames, TheRangeSignAsByteF7OfTheWindowsCodePages) {
    // A file in the Polish code page: 0xF7 the range sign, 0xB3 "ł".
    const flashee::PageNames names = ParsePageNames(QByteArray("1\xF7"
                                                               "2;Ca\xB3kowity zakres\r\n"));
    EXPECT_EQ(names.names[1], QString::fromUtf8("Całkowity zakres"));
    EXPECT_EQ(names.names[2], QString::fromUtf8("Całkowity zakres"));
    EXPECT_EQ(names.names[3], "");
}

// Two lists are kept, both counting lines from 1: lines whose page part is no number or range, and
// lines that reach outside pages 0 to 1023. A clipped line still names the pages it has inside.
TEST(PageNames, GarbageLinesAreSkippedAndPagesBeyondTheMemoryClipped) {
    const flashee::PageNames names = ParsePageNames(utf8("abc;letters\n"    // 1
                                                         "12x;trailing\n"   // 2
                                                         "4\xC3\xB7;open\n" // 3
                                                         ";empty\n"         // 4
                                                         "1020\xC3\xB7"
                                                         "5000;top\n" // 5
                                                         "-7\xC3\xB7"
                                                         "1;bottom\n"                     // 6
                                                         "2000;outside\n"                 // 7
                                                         "99999999999999999999;huge\n")); // 8
    EXPECT_EQ(names.unreadableLines, (QList<int>{1, 2, 3, 4, 8}));
    EXPECT_EQ(names.clippedLines, (QList<int>{5, 6, 7}));
    EXPECT_EQ(names.names[1019], "");
    for (int page : {1020, 1023})
        EXPECT_EQ(names.names[page], "top");
    for (int page : {0, 1})
        EXPECT_EQ(names.names[page], "bottom");
    // The range from -7 to 1 passes over -1 without setting the default, so page 2 stays empty.
    // Only a line that starts at -1 sets it.
    EXPECT_EQ(names.names[2], "");
    EXPECT_EQ(names.names[12], "");
}

// A missing file is no error for the caller: the names come back complete in number but empty.
TEST(PageNames, WithoutAFileEveryNameIsEmpty) {
    QTemporaryDir folder;
    const flashee::PageNames names = flashee::LoadPageNames(folder.path(), "EENamesOrvix.txt");
    for (const QString& name : names.names)
        EXPECT_EQ(name, "");
}

TEST(PageNames, TheFileByModuleKind) {
    struct Case {
        // Plain integers, so that a failure message prints numbers; 8-bit values would be printed
        // as characters.
        int mainUnit, slot, slotType;
        const char* file;
    };
    // The main units 27, 144 and 152 decide the file alone. With 230 the slot's module type
    // decides, and a type without a file of its own gets the unknown one. Slot 0 is the main unit
    // itself, so its type of 255 does not lead there.
    const Case cases[] = {
        {27, 2, 19, "EENamesMiniOrvix.txt"}, // the main unit's type comes first, whatever the slot
        {144, 1, 19, "EENamesFluvan.txt"},     {152, 3, 112, "EENamesDodeRiri.txt"},
        {230, 1, 16, "EENamesRizuZA.txt"},     {230, 1, 20, "EENamesRizuZA.txt"},
        {230, 2, 21, "EENamesUnknown.txt"},    {230, 2, 32, "EENamesDodeRiri.txt"},
        {230, 2, 33, "EENamesUnknown.txt"},    {230, 3, 48, "EENamesRuveRaza.txt"},
        {230, 1, 104, "EENamesRoroRU.txt"},    {230, 1, 105, "EENamesRoroRU.txt"},
        {230, 1, 112, "EENamesZuveVodav.txt"}, {230, 3, 255, "EENamesUnknown.txt"},
        {230, 0, 255, "EENamesOrvix.txt"},     {28, 0, 255, "EENamesOrvix.txt"},
    };
    for (const Case& c : cases)
        EXPECT_EQ(flashee::PageNameFileName(std::uint8_t(c.mainUnit), c.slot, std::uint8_t(c.slotType)),
                  c.file)
            << c.mainUnit << " " << c.slot << " " << c.slotType;
}

// This guards the resource files, not the parser: a mistyped page number or a range beyond page
// 1023 in one of them fails here with the file's name.
TEST(PageNames, TheShippedFilesNameEveryKindsCellsAndReadCleanly) {
    const QString resources = ShippedResources();
    for (const char* file : {"EENamesOrvix.txt", "EENamesMiniOrvix.txt", "EENamesFluvan.txt",
                             "EENamesRizuZA.txt", "EENamesDodeRiri.txt", "EENamesRuveRaza.txt",
                             "EENamesRoroRU.txt", "EENamesZuveVodav.txt", "EENamesUnknown.txt"}) {
        QFile f(resources + "/" + file);
        // Asserted, because a file that did not open would be parsed as empty and pass the two
        // checks for bad lines.
        ASSERT_TRUE(f.open(QIODevice::ReadOnly)) << file;
        const flashee::PageNames names = ParsePageNames(f.readAll());
        EXPECT_TRUE(names.unreadableLines.isEmpty()) << file;
        EXPECT_TRUE(names.clippedLines.isEmpty()) << file;
        EXPECT_FALSE(names.names[3].isEmpty()) << file; // every module keeps its serial in cell 3
    }
}

} // namespace
