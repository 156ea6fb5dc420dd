#include "core/CodeTables.h"
#include "common/QtPrinters.h"

#include <gtest/gtest.h>

namespace {

constexpr int cpu = 240;         // older CPU generation
constexpr int newerCpu = 230;    // newer CPU generation
constexpr int miniAnalyser = 27; // stand-alone IR sensors 27..30

// Code 11 depends on the module: "mV" on type 29, "---" on 28 and 30. Code 15 is a single space
// and not an empty text. 17 is the last known code, so 18 gives "?".
TEST(CodeTables, UnitNames) {
    struct Case {
        int code, moduleType;
        const char* expected;
    } cases[] = {
        {0, cpu, "ppm"}, {2, cpu, "°C"}, {9, cpu, "inH2O"}, {11, 29, "mV"}, {11, 28, "---"},
        {11, 30, "---"}, {15, cpu, " "}, {17, cpu, "l/h"},  {18, cpu, "?"}, {-1, cpu, "?"},
    };
    for (const Case& c : cases)
        EXPECT_EQ(modMain::GetUnitName(c.code, c.moduleType), QString::fromUtf8(c.expected))
            << c.code << " on " << c.moduleType;
}

TEST(CodeTables, GasAndChannelNames) {
    EXPECT_EQ(modMain::GetIrGasName(5), "CO2");
    EXPECT_EQ(modMain::GetIrGasName(35), "C3H6O");
    EXPECT_EQ(modMain::GetIrGasName(255), "---");
    EXPECT_EQ(modMain::GetIrGasName(9), "???");

    EXPECT_EQ(modMain::GetElchGasName(9), "CO");
    EXPECT_EQ(modMain::GetElchGasName(19), "APress");
    EXPECT_EQ(modMain::GetElchGasName(31), "PumpFlow");
    EXPECT_EQ(modMain::GetElchGasName(255), "---");
    EXPECT_EQ(modMain::GetElchGasName(20), "???");

    EXPECT_EQ(modMain::GetTemperatureChannelName(20), "Tamb");
    EXPECT_EQ(modMain::GetTemperatureChannelName(129), "Tcomp");
    EXPECT_EQ(modMain::GetTemperatureChannelName(22), "---");
}

// The text follows code * 250 ppm: 10 gives 2500 ppm, and 100 gives 25000 ppm, shown as 2.5%. Only
// listed codes count, so 3 is unknown rather than 750 ppm. The index is a separate numbering, with
// 255 for no range.
TEST(CodeTables, IrRanges) {
    struct Case {
        int code;
        const char* text;
        int index;
    } cases[] = {{1, "250ppm", 1},   {10, "2500ppm", 5}, {100, "2.5%", 9}, {1000, "25%", 13},
                 {4000, "100%", 15}, {3, "???", 255},    {0, "???", 255}};
    for (const Case& c : cases) {
        EXPECT_EQ(modMain::GetIrRangeText(c.code), c.text) << c.code;
        EXPECT_EQ(modMain::GetIrRangeIndex(c.code), c.index) << c.code;
    }
}

// From block 27 on, names come in three runs of twelve with the suffixes mg, u and rel, so 38, 50
// and 62 are all N2O variants. The VOC flag renames only plain block 13, and only on a CPU. Blocks
// 19 and 20 change their meaning with the module type.
TEST(CodeTables, BlockNamesFollowTheMainUnit) {
    struct Case {
        int block, moduleType;
        bool voc;
        const char* expected;
    } cases[] = {
        {0, cpu, false, "O2"},      {26, cpu, false, "---"},         {13, cpu, false, "N2O"},
        {13, cpu, true, "VOC"},     {13, 28, true, "N2O"},           {13, 30, true, "N2O"},
        {19, cpu, false, "T3"},     {20, cpu, false, "T4"},          {19, 28, false, "U1"},
        {20, 29, false, "U2"},      {19, 30, false, "---"},          {19, miniAnalyser, false, "T3"},
        {27, cpu, false, "CH4mg"},  {38, cpu, true, "N2Omg"},        {39, cpu, false, "CH4u"},
        {47, cpu, false, "NH3u"},   {50, cpu, true, "N2Ou"},         {51, cpu, false, "CH4rel"},
        {62, cpu, false, "N2Orel"}, {63, cpu, false, "PressMedium"}, {255, cpu, false, "---"},
        {64, cpu, false, "???"},    {-1, cpu, false, "???"},
    };
    for (const Case& c : cases)
        EXPECT_EQ(modMain::GetBlockName(c.block, c.moduleType, c.voc), c.expected)
            << c.block << " on " << c.moduleType << (c.voc ? " with VOC" : "");
}

// Names are case-sensitive, so "CL2" is not found. 255 means not found, whereas "---" is a real
// name with number 26, although GetBlockName also returns "---" for 255.
TEST(CodeTables, BlockNumbersOfNames) {
    struct Case {
        const char* name;
        int moduleType;
        bool voc;
        int expected;
    } cases[] = {
        {"Cl2", cpu, false, 11},         {"CL2", cpu, false, 255},
        {"---", cpu, false, 26},         {"CHF3", miniAnalyser, false, 13},
        {"CHF3", cpu, false, 255},       {"CHF3mg", 30, false, 38},
        {"VOC", newerCpu, false, 13},    {"VOC", cpu, false, 255},
        {"VOC", cpu, true, 13},          {"U1", 28, false, 19},
        {"U1", cpu, false, 255},         {"T3", cpu, false, 19},
        {"T3", 29, false, 255},          {"N2Orel", cpu, false, 62},
        {"PressMedium", cpu, false, 63}, {"", cpu, false, 255},
    };
    for (const Case& c : cases)
        EXPECT_EQ(modBlock::GetBlockNumber(c.name, c.moduleType, c.voc), c.expected)
            << c.name << " on " << c.moduleType;
}

// The number of decimals can change the unit: block 16 gets code 6 with two decimals and 7 with
// one. An empty optional means no default unit; 0 could not say that, because it is the code for
// ppm.
TEST(CodeTables, DefaultUnitsOfBlocks) {
    struct Case {
        int block, decimals, moduleType;
        std::optional<int> expected;
    } cases[] = {
        {0, 0, cpu, 1},
        {1, 0, cpu, 0},
        {3, 2, cpu, 1},
        {12, 3, cpu, 0},
        {14, 0, cpu, 17},
        {15, 0, cpu, 6},
        {16, 2, cpu, 6},
        {16, 1, cpu, 7},
        {18, 0, cpu, 2},
        {19, 0, cpu, 2},
        {20, 0, miniAnalyser, 11},
        {21, 0, cpu, 1},
        {24, 0, cpu, 15},
        {25, 0, cpu, 10},
        {26, 0, cpu, 15},
        {27, 0, cpu, 4},
        {51, 1, cpu, 16},
        {38, 0, cpu, 4},
        {52, 2, cpu, 4},
        {40, 1, cpu, 1},
        {39, 0, cpu, 0},
        {50, 2, cpu, 0},
        {13, 0, cpu, std::nullopt},
        {63, 0, cpu, std::nullopt},
        {255, 0, cpu, std::nullopt},
    };
    for (const Case& c : cases)
        EXPECT_EQ(modMain::GetBlockUnitCode(c.block, c.decimals, c.moduleType), c.expected)
            << c.block << " with " << c.decimals << " decimals";
}

// Group 0 is also the answer for 255. Blocks 39 and 46 are in group 9, but 47 and 50 from the same
// run of names are in group 0, so the groups do not simply follow the suffixes.
TEST(CodeTables, DefaultGroupsOfBlocks) {
    const std::pair<int, int> cases[] = {{0, 1},  {1, 1},  {2, 2},  {13, 2}, {14, 5}, {16, 5},
                                         {25, 5}, {17, 4}, {20, 4}, {22, 4}, {21, 3}, {23, 3},
                                         {24, 3}, {26, 0}, {27, 6}, {38, 6}, {39, 9}, {46, 9},
                                         {47, 0}, {50, 0}, {51, 8}, {62, 8}, {63, 0}, {255, 0}};
    for (const auto& [block, group] : cases)
        EXPECT_EQ(modBlock::GetDefaultGroup(block), group) << block;
}

} // namespace
