/*
 * Turns a block index into the dictionary key of its short or long name by way of two constant
 * tables. Both functions check the index before touching a table and return an empty QString when
 * there is no entry, so a caller can test for an empty key and need not know the limits. The short
 * table leaves out 39..63 and closes the gap by arithmetic, while the long table has no gap and is
 * indexed directly.
 */
#include "blocks/BlockNameKeys.h"

#include <array>

namespace blocknames {

namespace {

// Keys of the translated short names: blocks 0..38, then the variants 064..068.
constexpr std::array<const char*, 44> shortKeys = {
    "TxtVarShort_000", "TxtVarShort_001", "TxtVarShort_002", "TxtVarShort_003", "TxtVarShort_004",
    "TxtVarShort_005", "TxtVarShort_006", "TxtVarShort_007", "TxtVarShort_008", "TxtVarShort_009",
    "TxtVarShort_010", "TxtVarShort_011", "TxtVarShort_012", "TxtVarShort_013", "TxtVarShort_014",
    "TxtVarShort_015", "TxtVarShort_016", "TxtVarShort_017", "TxtVarShort_018", "TxtVarShort_019",
    "TxtVarShort_020", "TxtVarShort_021", "TxtVarShort_022", "TxtVarShort_023", "TxtVarShort_024",
    "TxtVarShort_025", "TxtVarShort_026", "TxtVarShort_027", "TxtVarShort_028", "TxtVarShort_029",
    "TxtVarShort_030", "TxtVarShort_031", "TxtVarShort_032", "TxtVarShort_033", "TxtVarShort_034",
    "TxtVarShort_035", "TxtVarShort_036", "TxtVarShort_037", "TxtVarShort_038", "TxtVarShort_064",
    "TxtVarShort_065", "TxtVarShort_066", "TxtVarShort_067", "TxtVarShort_068",
};

// Keys of the translated long names: blocks 0..63, then the variants 064..068.
constexpr std::array<const char*, 69> longKeys = {
    "TxtVarName_000", "TxtVarName_001", "TxtVarName_002", "TxtVarName_003", "TxtVarName_004",
    "TxtVarName_005", "TxtVarName_006", "TxtVarName_007", "TxtVarName_008", "TxtVarName_009",
    "TxtVarName_010", "TxtVarName_011", "TxtVarName_012", "TxtVarName_013", "TxtVarName_014",
    "TxtVarName_015", "TxtVarName_016", "TxtVarName_017", "TxtVarName_018", "TxtVarName_019",
    "TxtVarName_020", "TxtVarName_021", "TxtVarName_022", "TxtVarName_023", "TxtVarName_024",
    "TxtVarName_025", "TxtVarName_026", "TxtVarName_027", "TxtVarName_028", "TxtVarName_029",
    "TxtVarName_030", "TxtVarName_031", "TxtVarName_032", "TxtVarName_033", "TxtVarName_034",
    "TxtVarName_035", "TxtVarName_036", "TxtVarName_037", "TxtVarName_038", "TxtVarName_039",
    "TxtVarName_040", "TxtVarName_041", "TxtVarName_042", "TxtVarName_043", "TxtVarName_044",
    "TxtVarName_045", "TxtVarName_046", "TxtVarName_047", "TxtVarName_048", "TxtVarName_049",
    "TxtVarName_050", "TxtVarName_051", "TxtVarName_052", "TxtVarName_053", "TxtVarName_054",
    "TxtVarName_055", "TxtVarName_056", "TxtVarName_057", "TxtVarName_058", "TxtVarName_059",
    "TxtVarName_060", "TxtVarName_061", "TxtVarName_062", "TxtVarName_063", "TxtVarName_064",
    "TxtVarName_065", "TxtVarName_066", "TxtVarName_067", "TxtVarName_068",
};

} // namespace

// The index is signed and checked at both ends, so a negative value gives an empty key and never
// reaches the array.
QString shortNameKey(int index) {
    if (index >= 0 && index <= 38)
        return QString::fromLatin1(shortKeys[index]);
    // The variants sit right behind entry 38, so 64 maps to position 39 and 68 to position 43, the
    // last one. Adding short names in between means changing the array size, this offset and both
    // range checks together.
    if (index >= 64 && index <= 68)
        return QString::fromLatin1(shortKeys[39 + index - 64]);
    return {};
}

// Index and array position are the same here, so the keys must stay in order without a gap.
QString longNameKey(int index) {
    if (index >= 0 && index <= 68)
        return QString::fromLatin1(longKeys[index]);
    return {};
}

} // namespace blocknames
