// The flash card's capacity, nominal size and storage texts, and the displays' codes and values.
#include "io/DisplayCard.h"
#include "io/DisplaysPoll.h"

#include "common/QtPrinters.h"

#include <QList>

#include <gtest/gtest.h>

namespace {

using namespace displays;

// A CSD from its sixteen bytes, most significant first, as a card's data sheet lists them.
Csd csdOf(std::initializer_list<int> msbFirst) {
    // Filled from index 15 down, so csd[0] holds the least significant byte. The list must not
    // hold more than sixteen bytes, or the index would run below zero.
    Csd csd{};
    int i = 15;
    for (int b : msbFirst)
        csd[std::size_t(i--)] = std::uint8_t(b);
    return csd;
}

TEST(CardCapacity, FormulaByStructureAndHighCapacityFlag) {
    // Version 2.0, C_SIZE 15159.
    const Csd v2 = csdOf(
        {0x40, 0x0E, 0x00, 0x32, 0x5B, 0x59, 0x00, 0x00, 0x3B, 0x37, 0x7F, 0x80, 0x0A, 0x40, 0x00, 0x01});
    // Version 1.0: C_SIZE 3861, C_SIZE_MULT 7, READ_BL_LEN 9: 3862 x 512 x 512.
    const Csd v1 = csdOf(
        {0x00, 0x2E, 0x00, 0x32, 0x5B, 0x59, 0x83, 0xC5, 0x6D, 0xB7, 0xFF, 0x80, 0x0A, 0x80, 0x00, 0x8D});
    struct Case {
        const char* what;
        Csd csd;
        bool highCapacity;
        std::uint64_t bytes;
    };
    // The 2.0 formula needs both the 2.0 structure and the flag; if either is absent the 1.0
    // formula applies. The first case gives 15160 x 512 KiB = 7 948 206 080 bytes, while the same
    // CSD without the flag gives only 131 072.
    const Case cases[] = {
        {"2.0 with the flag", v2, true, 15160ull * 512 * 1024},
        {"1.0", v1, false, 3862ull * 512 * 512},
        {"1.0 with the flag", v1, true, 3862ull * 512 * 512},
        // A card that says 2.0 while the main unit has not set the flag: the 1.0 formula.
        // Read as 1.0 fields: C_SIZE 0, C_SIZE_MULT 6, READ_BL_LEN 9.
        {"2.0 without the flag", v2, false, 1ull << (6 + 2 + 9)},
    };
    for (const Case& c : cases)
        EXPECT_EQ(CardCapacity(c.csd, c.highCapacity), c.bytes) << c.what;
    // The largest 1.0 fields stay exact in 64 bits.
    const Csd largest = csdOf({0x00, 0, 0, 0, 0, 0x0F, 0x03, 0xFF, 0xC0, 0x03, 0x80, 0, 0, 0, 0, 0});
    // 4096 = 2^12 shifted by 24 gives 2^36, which a 32-bit intermediate result would lose.
    EXPECT_EQ(CardCapacity(largest, false), 4096ull << (7 + 2 + 15));
    // The largest 2.0 C_SIZE: (4 194 303 + 1) x 512 KiB = 2 TiB, past 32 bits.
    const Csd huge = csdOf({0x40, 0, 0, 0, 0, 0, 0, 0x3F, 0xFF, 0xFF, 0, 0, 0, 0, 0, 0});
    EXPECT_EQ(CardCapacity(huge, true), 4194304ull * 512 * 1024);
}

TEST(CardTexts, NominalBandsAndStorageSizes) {
    // Each band ends halfway between two nominal sizes and includes its upper limit: 24 000 000
    // lies between 16 and 32 million and is still 16MB, one byte more is 32MB. Zero falls in the
    // lowest band, and anything above 48 000 000 000 has no nominal size.
    const std::pair<std::uint64_t, const char*> nominal[] = {
        {0, "16MB"},           {24000000, "16MB"},   {24000001, "32MB"},   {512000000, "512MB"},
        {768000000, "512MB"},  {768500000, "1GB"},   {1500000000, "1GB"},  {7948206080, "8GB"},
        {48000000000, "32GB"}, {48000000001, "---"}, {50000000000, "---"},
    };
    for (const auto& [bytes, text] : nominal)
        EXPECT_EQ(GetNominalCardSize(bytes), QString::fromLatin1(text)) << bytes;
    // The units here are binary, unlike the nominal bands. The change to GB comes above 1000 MB
    // and not at 1024, so 1001 MB is 1001 / 1024 = 0.98 and rounds to 1.0GB.
    const std::pair<std::uint64_t, const char*> storage[] = {
        {1971322880, "1.8GB"},            // 1880 MiB
        {1000ull * 1048576, "1 000.0MB"}, // stays in MB
        {1001ull * 1048576, "1.0GB"},
        {0, "0.0MB"},
        {1572864, "1.5MB"},
        {2199023255552ull, "2 048.0GB"}, // 2^32 sectors of 512 bytes
    };
    for (const auto& [bytes, text] : storage)
        EXPECT_EQ(FormatStorageSize(bytes), QString::fromLatin1(text)) << bytes;
    // Groups are counted from the right, and a number of three digits or fewer gets no separator.
    EXPECT_EQ(GroupedBytes(7948206080), QStringLiteral("7 948 206 080"));
    EXPECT_EQ(GroupedBytes(999), QStringLiteral("999"));
    EXPECT_EQ(GroupedBytes(1000), QStringLiteral("1 000"));
}

TEST(CardCells, ByTypeAndFirmwareNeeded) {
    EXPECT_EQ(CardCellsOf(27).csd, 368);
    EXPECT_EQ(CardCellsOf(30).sectors, 373);
    EXPECT_STREQ(CardCellsOf(27).minimumFirmware, "8.9.0");
    EXPECT_EQ(CardCellsOf(240).csd, 37);
    EXPECT_STREQ(CardCellsOf(240).minimumFirmware, "14.2.2");
    // A null minimum means that no firmware check is made for this type, so callers must test for
    // it before they compare versions.
    EXPECT_EQ(CardCellsOf(230).minimumFirmware, nullptr);
}

TEST(DisplayCodes, DeviceCodesAndTheFlowAlarm) {
    struct Case {
        const char* what;
        int deviceCode;
        int position;
        int block;
        bool flowAlarm;
        int code;
    };
    // Device codes 1 and 2 pass through and the other errors tried become 7. The flow alarm is
    // applied after that and only at position 0, where 3 replaces even an error: device code 200
    // alone gives 7, with the alarm 3.
    const Case cases[] = {
        {"valid", 0, 0, 3, false, 0},
        {"code 1 stays", 1, 2, 3, false, 1},
        {"code 2 stays", 2, 1, 3, false, 2},
        {"code 3 becomes 7", 3, 1, 3, false, 7},
        {"code 4 becomes 7", 4, 1, 3, false, 7},
        {"code 200 becomes 7", 200, 1, 3, false, 7},
        {"flow alarm on display 1, other block", 0, 0, 3, true, 3},
        {"flow alarm over an error", 200, 0, 3, true, 3},
        {"flow alarm leaves display 2 alone", 0, 1, 3, true, 0},
        {"flow alarm leaves display 2 with the flow alone", 0, 1, PumpFlowBlock, true, 0},
    };
    for (const Case& c : cases) {
        bool blink = false;
        EXPECT_EQ(DisplayCode(c.deviceCode, c.position, std::uint8_t(c.block), c.flowAlarm, blink), c.code)
            << c.what;
        // The flag belongs to the caller and may change only while display 1 shows the pump flow
        // during an alarm.
        EXPECT_FALSE(blink) << c.what;
    }
    // Display 1 showing the pump flow alternates between E-03 and its reading.
    bool blink = false;
    QList<int> codes;
    // The same flag is handed in on each pass, as it carries the phase from one poll to the next.
    // Starting from false, the first poll shows the alarm.
    for (int poll = 0; poll < 4; ++poll)
        codes << DisplayCode(0, 0, PumpFlowBlock, true, blink);
    EXPECT_EQ(codes, (QList<int>{3, 0, 3, 0}));
}

TEST(DisplayCodes, TextsOfCodesAndValues) {
    // Builds an answer as the device sends it: the value is raised by 32768 and stored low byte
    // first in bytes 2 and 3. So -125 becomes 32643, which is 0x83, 0x7F.
    const auto answer = [](int raw) {
        const int stored = raw + 32768;
        return std::array<std::uint8_t, 8>{
            11, 0, std::uint8_t(stored & 0xFF), std::uint8_t(stored >> 8), 0, 0, 0, 0};
    };
    struct Case {
        std::array<std::uint8_t, 8> answer;
        int code;
        int decimals;
        const char* text;
    };
    // A decimals setting of 7 appends a zero instead of placing a point, so 564 reads 5640. A code
    // other than 0 replaces the value entirely: 5 with one decimal would be 0.5, but code 1 shows
    // E-01.
    const Case cases[] = {
        {{11, 0, 0x34, 0x82, 0, 0, 0, 0}, 0, 1, "56.4"}, // 33332 - 32768 = 564
        {answer(564), 0, 7, "5640"},
        {answer(-125), 0, 2, "-1.25"},
        {answer(2095), 0, 0, "2095"},
        {answer(5), 1, 1, "E-01"},
        {answer(5), 2, 1, "E-02"},
        {answer(5), 3, 1, "E-03"},
        {answer(5), 7, 1, "E-07"},
    };
    for (const Case& c : cases)
        EXPECT_EQ(DisplayText(c.answer, c.code, c.decimals), QString::fromLatin1(c.text)) << c.text;
}

TEST(DisplayCodes, WaitTextsByCount) {
    // The argument is the number of polls still to wait, so the marks grow as it falls: 4 minus
    // the count, and no text at 0.
    EXPECT_EQ(DisplaysPoll::WaitText(3), QStringLiteral("?"));
    EXPECT_EQ(DisplaysPoll::WaitText(2), QStringLiteral("??"));
    EXPECT_EQ(DisplaysPoll::WaitText(1), QStringLiteral("???"));
    EXPECT_EQ(DisplaysPoll::WaitText(0), QString());
}

} // namespace
