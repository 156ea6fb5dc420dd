// What the memory editor shows of a page and what it takes from its boxes.
#include "data/memory/MemoryTransfer.h"
#include "data/memory/PageView.h"

#include <gtest/gtest.h>

namespace {

// The first byte is the lowest. Index 0 joins bytes 2 and 1, index 1 bytes 4 and 3, index 2 the
// lower three and index 3 all four. The offset form subtracts half the range of that width, so
// 32768 gives 0 in two bytes and 32768 - 8388608 = -8355840 in three.
TEST(PageView, OffsetFormsAndGroupedDigits) {
    const flashee::PageViewTexts half = flashee::PageViewOf({0x00, 0x80, 0x00, 0x00});
    EXPECT_EQ(half.unsignedValues[0], "32768"); // "2-1:"
    EXPECT_EQ(half.offsetValues[0], "0");
    EXPECT_EQ(half.unsignedValues[1], "0"); // "4-3:"
    EXPECT_EQ(half.offsetValues[1], "-32768");
    // The three- and four-byte values are grouped by thousands; the two-byte ones above are not.
    EXPECT_EQ(half.unsignedValues[2], "32 768");
    EXPECT_EQ(half.offsetValues[2], "-8 355 840");
    EXPECT_EQ(half.unsignedValues[3], "32 768");
    EXPECT_EQ(half.offsetValues[3], "-2 147 450 880");
    EXPECT_EQ(half.decimal[1], "128");
    EXPECT_EQ(half.binary[1], "10000000");
    EXPECT_EQ(half.binary[0], "00000000");

    // All bits set gives the top of both forms: 4294967295 - 2147483648 = 2147483647. The unsigned
    // value does not fit in a signed 32-bit integer.
    const flashee::PageViewTexts full = flashee::PageViewOf({0xFF, 0xFF, 0xFF, 0xFF});
    EXPECT_EQ(full.unsignedValues[3], "4 294 967 295"); // "4-3-2-1:"
    EXPECT_EQ(full.offsetValues[3], "2 147 483 647");
    EXPECT_EQ(full.unsignedValues[2], "16 777 215");
    EXPECT_EQ(full.offsetValues[2], "8 388 607");
    EXPECT_EQ(full.unsignedValues[0], "65535");
    EXPECT_EQ(full.offsetValues[0], "32767");
    EXPECT_EQ(full.binary[3], "11111111");
}

TEST(PageView, GroupsOfThreeFromTheRight) {
    EXPECT_EQ(flashee::GroupedNumber(0), "0");
    EXPECT_EQ(flashee::GroupedNumber(999), "999");
    EXPECT_EQ(flashee::GroupedNumber(1000), "1 000");
    // The minus sign takes no part in the grouping and gets no space after it.
    EXPECT_EQ(flashee::GroupedNumber(-8388608), "-8 388 608");
}

// The four numbers are first row, last row, first column and last column, both ends included. The
// text of each cell comes from the callback.
TEST(PageView, SelectionTextEndsEveryCellWithATabAndEveryRowWithCrLf) {
    const QString text = flashee::SelectionText(
        1, 2, 3, 4, [](int row, int column) { return QStringLiteral("%1.%2").arg(row).arg(column); });
    EXPECT_EQ(text, "1.3\t1.4\t\r\n2.3\t2.4\t\r\n");
}

// Spaces around a number are accepted, but signs, letters and decimal points are not. Since no
// page or byte is negative, -1 can mark a refusal.
TEST(MemoryBoxes, PagesAndBytesInTheirRangesOnly) {
    struct PageCase {
        const char* text;
        int page; // -1: refused
    };
    for (const PageCase& c : {PageCase{"0", 0}, PageCase{" 1023 ", 1023}, PageCase{"1024", -1},
                              PageCase{"-5", -1}, PageCase{"", -1}, PageCase{"12a", -1}, PageCase{"3.0", -1}})
        EXPECT_EQ(flashee::PageFromText(c.text).value_or(-1), c.page) << c.text;

    struct ByteCase {
        const char* text;
        bool hex;
        int value; // -1: refused
    };
    // The same text can pass in one base and fail in the other: 100 in hex is 256 and too large
    // for a byte, while FF is no decimal number.
    for (const ByteCase& c :
         {ByteCase{"FF", true, 255}, ByteCase{"0a", true, 10}, ByteCase{"7", true, 7},
          ByteCase{"100", true, -1}, ByteCase{"1FF", true, -1}, ByteCase{"G1", true, -1},
          ByteCase{"255", false, 255}, ByteCase{"256", false, -1}, ByteCase{"FF", false, -1},
          ByteCase{"-1", false, -1}, ByteCase{"", false, -1}, ByteCase{" 12 ", false, 12}})
        EXPECT_EQ(flashee::ByteFromText(c.text, c.hex).has_value() ? *flashee::ByteFromText(c.text, c.hex)
                                                                   : -1,
                  c.value)
            << c.text << (c.hex ? " hex" : " dec");
    // Hex is padded to two capital digits; decimal is left as it is.
    EXPECT_EQ(flashee::ByteText(0x0A, true), "0A");
    EXPECT_EQ(flashee::ByteText(0x0F, true), "0F");
    EXPECT_EQ(flashee::ByteText(0x0A, false), "10");
}

} // namespace
