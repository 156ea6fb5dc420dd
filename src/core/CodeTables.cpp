/*
 * Translates the analyser's numeric codes into short names, default units and picker groups, and
 * block names back into numbers. The lookups keep no changing state: they read constant tables,
 * and modulekind decides what differs between main units. Block names come in layers, a base table
 * for 0..26 and, for the ranges starting at 27, 39 and 51, the same stems with a suffix.
 * GetBlockNumber searches by calling GetBlockName, so renaming a block changes the reverse lookup
 * as well.
 */
#include "core/CodeTables.h"

#include "core/ModuleKinds.h"

#include <QString>

#include <array>

namespace {

struct CodeName {
    int code;
    const char* name;
};

// The array size is deduced, so a table can grow without a count to update. The first matching
// code wins, and `otherwise` covers codes the table does not hold.
template <std::size_t N> QString nameOf(const CodeName (&names)[N], int code, const char* otherwise) {
    for (const CodeName& n : names)
        if (n.code == code)
            return QString::fromLatin1(n.name);
    return QString::fromLatin1(otherwise);
}

// The twelve blocks 2..13 that also exist as "mg", "u" and "rel" variants (27.., 39.., 51..).
constexpr int variantBase = 2;
constexpr int variantCount = 12;

QString baseBlockName(int block, int moduleType, bool vocSensorFitted) {
    // The null entries 13, 19 and 20 are answered by the switch before the table is read; removing
    // one of those cases would pass a null pointer on. There is no range check here, so the caller
    // must keep block within 0..26.
    static const std::array<const char*, 27> names = {
        "O2",   "CO2",   "CH4",   "CO",  "NO",    "NO2",      "NOx",      "SO2",      "H2S",
        "H2",   "NH3",   "Cl2",   "HCl", nullptr, "PumpFlow", "PressAbs", "PressDif", "Tamb",
        "Tgas", nullptr, nullptr, "SL",  "Tint",  "ETA",      "Lambda",   "Flow",     "---"};
    switch (block) {
    // The VOC flag counts only where isVelirEOrHostrand is false; on the other units block 13 is
    // N2O whatever the flag says.
    case 13:
        if (modulekind::isVelirEOrHostrand(moduleType))
            return QStringLiteral("N2O");
        return vocSensorFitted ? QStringLiteral("VOC") : QStringLiteral("N2O");
    case 19:
    case 20:
        if (modulekind::isVelirE(moduleType))
            return block == 19 ? QStringLiteral("U1") : QStringLiteral("U2");
        if (modulekind::isVelirHostrand(moduleType))
            return QStringLiteral("---");
        return block == 19 ? QStringLiteral("T3") : QStringLiteral("T4");
    default:
        return QString::fromLatin1(names[block]);
    }
}

QString variantStem(int index) {
    // The variants of block 13 are always built on "N2O".
    const int block = variantBase + index;
    // Blocks 2..12 do not look at the module type or the VOC flag, so 0 and false are mere
    // fillers.
    return block == 13 ? QStringLiteral("N2O") : baseBlockName(block, 0, false);
}

} // namespace

namespace modMain {

QString GetUnitName(int unitCode, int moduleType) {
    static const std::array<const char16_t*, 18> names = {
        u"ppm",   u"%",   u"°C", u"°F", u"mg/m3", u"g/GJ", u"hPa", u"Pa",   u"mmH2O",
        u"inH2O", u"m/s", u"mV", u"V",  u"mA",    u"A",    u" ",   u"g/m3", u"l/h"};
    if (unitCode < 0 || unitCode >= int(names.size()))
        return QStringLiteral("?");
    if (unitCode == 11 && modulekind::hidesMillivoltUnit(std::uint8_t(moduleType)))
        return QStringLiteral("---");
    return QString::fromUtf16(names[unitCode]);
}

QString GetIrGasName(int gasCode) {
    static constexpr CodeName names[] = {{4, "CO"},   {5, "CO2"},  {6, "CH4"},   {7, "NO"},     {8, "SO2"},
                                         {32, "N2O"}, {33, "NO2"}, {34, "CHF3"}, {35, "C3H6O"}, {255, "---"}};
    return nameOf(names, gasCode, "???");
}

QString GetElchGasName(int channelType) {
    static constexpr CodeName names[] = {{9, "CO"},   {10, "NO"},        {11, "NO2"},    {12, "SO2"},
                                         {13, "H2S"}, {14, "H2"},        {15, "NH3"},    {16, "Cl2"},
                                         {17, "HCl"}, {18, "DiffPress"}, {19, "APress"}, {31, "PumpFlow"},
                                         {255, "---"}};
    return nameOf(names, channelType, "???");
}

QString GetTemperatureChannelName(int channelType) {
    static constexpr CodeName names[] = {{20, "Tamb"}, {21, "Tgas"}, {24, "T3"},
                                         {25, "T4"},   {30, "Tint"}, {129, "Tcomp"}};
    return nameOf(names, channelType, "---");
}

namespace {

struct IrRange {
    int code;
    const char* text;
};

// The order matters: GetIrRangeIndex returns the position in this list, so an entry inserted in
// the middle shifts the index of every later range. As an example of the texts, code 100 x 250 ppm
// is 25000 ppm, written as 2.5%.
constexpr std::array<IrRange, 15> irRanges = {{{1, "250ppm"},
                                               {2, "500ppm"},
                                               {4, "1000ppm"},
                                               {8, "2000ppm"},
                                               {10, "2500ppm"},
                                               {20, "5000ppm"},
                                               {40, "10000ppm"},
                                               {80, "20000ppm"},
                                               {100, "2.5%"},
                                               {200, "5%"},
                                               {400, "10%"},
                                               {800, "20%"},
                                               {1000, "25%"},
                                               {2000, "50%"},
                                               {4000, "100%"}}};

} // namespace

QString GetIrRangeText(int rangeCode) {
    for (const IrRange& r : irRanges)
        if (r.code == rangeCode)
            return QString::fromLatin1(r.text);
    return QStringLiteral("???");
}

int GetIrRangeIndex(int rangeCode) {
    // Positions count from 1: code 8 sits at i = 3 and gives 4.
    for (int i = 0; i < int(irRanges.size()); ++i)
        if (irRanges[i].code == rangeCode)
            return i + 1;
    return 255;
}

QString GetBlockName(int block, int moduleType, bool vocSensorFitted) {
    if (block >= 0 && block <= 26)
        return baseBlockName(block, moduleType, vocSensorFitted);
    // The offset within a variant range picks the stem. Block 28 is offset 1, which is base block
    // 2 + 1 = 3, "CO", so the name is "COmg"; block 40 has the same offset in the next range and
    // gives "COu".
    if (block >= 27 && block < 27 + variantCount)
        return variantStem(block - 27) + QStringLiteral("mg");
    if (block >= 39 && block < 39 + variantCount)
        return variantStem(block - 39) + QStringLiteral("u");
    if (block >= 51 && block < 51 + variantCount)
        return variantStem(block - 51) + QStringLiteral("rel");
    if (block == 63)
        return QStringLiteral("PressMedium");
    if (block == 255)
        return QStringLiteral("---");
    return QStringLiteral("???");
}

std::optional<int> GetBlockUnitCode(int block, int decimals, int moduleType) {
    constexpr int ppm = 0, percent = 1, celsius = 2, mgPerM3 = 4, hPa = 6, pa = 7, millivolt = 11, blank = 15,
                  metrePerSecond = 10, gPerM3 = 16, litrePerHour = 17;
    if (block == 0)
        return percent;
    // The number of decimals decides the unit: a block shown in whole numbers is taken as ppm, one
    // with decimals as percent. Blocks 39 and 40 follow the same rule further down.
    if (block >= 1 && block <= 3)
        return decimals == 0 ? ppm : percent;
    if (block >= 4 && block <= 12)
        return ppm;
    switch (block) {
    case 14:
        return litrePerHour;
    case 15:
        return hPa;
    case 16:
        // Needs at least two decimals for hPa; with none or one the pressure is in Pa.
        return decimals > 1 ? hPa : pa;
    case 17:
    case 18:
    case 22:
        return celsius;
    case 19:
    case 20:
        return modulekind::isMiniAnalyserSensor(moduleType) ? millivolt : celsius;
    case 21:
    case 23:
        return percent;
    case 24:
    case 26:
        return blank;
    case 25:
        return metrePerSecond;
    case 27:
    case 28:
    case 51:
        return decimals == 0 ? mgPerM3 : gPerM3;
    case 39:
    case 40:
        return decimals == 0 ? ppm : percent;
    default:
        break;
    }
    // The switch has already answered 27, 28 and 51, the blocks that can change to g/m3, so both
    // ranges start after them.
    if ((block >= 29 && block <= 38) || (block >= 52 && block <= 62))
        return mgPerM3;
    if (block >= 41 && block <= 50)
        return ppm;
    return std::nullopt;
}

} // namespace modMain

namespace modBlock {

int GetDefaultGroup(int block) {
    if (block >= 0 && block <= 1)
        return 1;
    if (block >= 2 && block <= 13)
        return 2;
    if ((block >= 14 && block <= 16) || block == 25)
        return 5;
    if ((block >= 17 && block <= 20) || block == 22)
        return 4;
    if (block == 21 || block == 23 || block == 24)
        return 3;
    if (block >= 27 && block <= 38)
        return 6;
    // Ends at 46, so the remaining "u" variants 47..50 reach the final return and get 0, as do
    // blocks 26 and 63.
    if (block >= 39 && block <= 46)
        return 9;
    if (block >= 51 && block <= 62)
        return 8;
    return 0;
}

int GetBlockNumber(const QString& name, int moduleType, bool vocSensorFitted) {
    // GetBlockName never yields these two names, so the search below could not find them. They are
    // further names for block 13 and its "mg" variant: 27 + 11 = 38.
    if (modulekind::isMiniAnalyserSensor(moduleType)) {
        if (name == QLatin1String("CHF3"))
            return 13;
        if (name == QLatin1String("CHF3mg"))
            return 38;
    }
    // The search finds "VOC" only when vocSensorFitted is set; on these units the name is accepted
    // without it.
    if (modulekind::isCpuIIIWithSlots(moduleType) && name == QLatin1String("VOC"))
        return 13;
    // Ascending order settles duplicate names. Where the module type also names blocks 19 and 20
    // "---", that text gives 19 instead of 26.
    for (int block = 0; block <= 63; ++block)
        if (modMain::GetBlockName(block, moduleType, vocSensorFitted) == name)
            return block;
    return 255;
}

} // namespace modBlock
