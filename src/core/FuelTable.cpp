/*
 * Holds the fixed parameters of the standard fuels and builds the program's fuel table from them.
 * The numbers and units are compile-time constants; the names are looked up by key when
 * InitFuelTable runs. A change of the text dictionary therefore shows in the table only after
 * another call, which overwrites every entry.
 */
#include "core/FuelTable.h"

#include "core/AppState.h"

namespace {

// Rows are filled by position, so a field added or moved here has to be moved in every row too.
// The first row reads co2Max 15.4, heatingValue 42.7, a 0.5, b 0.007, alpha 52, o2Ref 3, vss
// 10.53, vair 11.2, td 48.05.
struct FuelRow {
    const char* key;
    double co2Max, heatingValue, a, b, alpha, o2Ref, vss, vair, td;
    // FuelEntry::isGaseous compares this text with "kg"; any other spelling counts as gaseous.
    const char* unit;
};

// Keys are spelled out so that the check of the language files finds every one.
constexpr FuelRow fuelRows[FuelCount] = {
    {"Txt_Fuel_001", 15.4, 42.7, 0.5, 0.007, 52, 3, 10.53, 11.2, 48.05, "kg"},
    {"Txt_Fuel_002", 11.7, 35.9, 0.37, 0.9, 32, 3, 8.56, 9.54, 56.05, "m3"},
    {"Txt_Fuel_003", 13.1, 16.1, 0.35, 0.011, 32, 3, 36.1, 3.9, 60.05, "m3"},
    {"Txt_Fuel_004", 10.2, 17.4, 0.29, 0.011, 32, 3, 22.3, 24.36, 64.35, "m3"},
    {"Txt_Fuel_005", 14, 93.2, 0.42, 0.008, 32, 3, 22.3, 24.36, 55.05, "m3"},
    {"Txt_Fuel_006", 12.1, 35.9, 0.46, 0, 32, 3, 8.56, 9.54, 0, "m3"},
    {"Txt_Fuel_007", 10, 16.1, 0.38, 0, 32, 3, 3.61, 3.9, 0, "m3"},
    {"Txt_Fuel_008", 13.7, 93.2, 0.5, 0, 32, 3, 22.3, 24.36, 0, "m3"},
    {"Txt_Fuel_009", 13.7, 93.2, 0.475, 0, 32, 3, 22.3, 24.36, 0, "m3"},
    {"Txt_Fuel_010", 14.1, 123.8, 0.5, 0, 32, 3, 29.69, 32.31, 0, "m3"},
    {"Txt_Fuel_011", 14.1, 123.8, 0.475, 0, 32, 3, 29.69, 32.31, 0, "m3"},
    {"Txt_Fuel_012", 11.7, 35.9, 0.78, 0, 32, 3, 8.54, 9.56, 0, "m3"},
    {"Txt_Fuel_013", 11.7, 35.9, 0.71, 0, 32, 3, 8.54, 9.56, 0, "m3"},
    {"Txt_Fuel_014", 15.7, 41.8, 0.4567, 0.005, 52, 3, 10.44, 11.15, 0, "kg"},
    {"Txt_Fuel_015", 15.3, 41.8, 0.59, 0, 52, 3, 10.53, 11.2, 47.05, "kg"},
    {"Txt_Fuel_016", 15.9, 41, 0.59, 0, 52, 3, 10.08, 10.73, 0, "kg"},
    {"Txt_Fuel_017", 18, 37.7, 0.65, 0, 52, 3, 9.32, 9.66, 0, "kg"},
    {"Txt_Fuel_018", 18.8, 31.5, 0.683, 0, 69, 11, 7.92, 8.11, 0, "kg"},
    {"Txt_Fuel_019", 18.5, 30.3, 0.672, 0, 69, 11, 7.7, 7.91, 44.35, "kg"},
    {"Txt_Fuel_020", 19.1, 8.2, 1.113, 0, 69, 11, 4.01, 4.09, 44.35, "kg"},
    {"Txt_Fuel_021", 19.1, 9.3, 0.988, 0, 69, 11, 4.01, 4.09, 0, "kg"},
    {"Txt_Fuel_022", 19.4, 15.6, 0.65, 0, 69, 11, 3.87, 3.9, 57.55, "kg"},
};

} // namespace

namespace modMain {

QString FuelNameKey(int i) {
    // The index is one less than the number in the key: 4 gives "Txt_Fuel_005". The range test
    // stands before the array access, so other indexes never reach the array.
    return i >= 0 && i < FuelCount ? QString::fromLatin1(fuelRows[i].key) : QString();
}

void InitFuelTable() {
    auto& table = appState().FuelTable;
    for (int i = 0; i < FuelCount; ++i) {
        const FuelRow& r = fuelRows[i];
        // The order must follow the members of FuelEntry. Nine neighbouring values are all
        // doubles, so two of them swapped would still compile and end up in the wrong parameter.
        table[i] = FuelEntry{DictText(QString::fromLatin1(r.key)),
                             r.co2Max,
                             r.heatingValue,
                             r.a,
                             r.b,
                             r.alpha,
                             r.o2Ref,
                             r.vss,
                             r.vair,
                             r.td,
                             QString::fromLatin1(r.unit)};
    }
}

} // namespace modMain
