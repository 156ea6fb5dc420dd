// The main settings table: where each setting sits, how its bytes read and write, which values
// fit, and the small codecs it uses.
#include "settings/MainSettingsTable.h"
#include "common/QtPrinters.h"
#include "settings/BcdTime.h"
#include "settings/FuelNameText.h"
#include "settings/NewStyleCycle.h"

#include <gtest/gtest.h>

namespace {

using namespace modSettings;

// Tests the settings table and its small codecs as plain functions, with no analyser or link
// behind them. A setting's row and a main unit's type give a place through PlaceOf, and that place
// tells DecodeElement and EncodeElement which bytes of a four-byte cell to use; Fits judges a
// value before it is encoded. The remaining cases cover the rule for the new-style cycle, the
// decimal-digit times and the fuel name text. unitOf builds the unit for a lookup and assumes
// firmware 10.3.5 if none is given.
MainUnit unitOf(int type, const char* firmware = "10.3.5") {
    return {std::uint8_t(type), QString::fromLatin1(firmware)};
}

TEST(MainSettingsTable, CellBytesReadIntoTheSettingAndWriteBackTheSameBytes) {
    struct Case {
        Setting setting;
        int element;
        int type;
        int cell;     // where the element sits on that type
        // Several rows put foreign values in the bytes beside the element, such as 7 and 7 after a
        // factor. They must not influence the decoded value.
        Cell in;      // the cell as read
        qint64 value; // the setting
        Cell out;     // the element alone written back into an empty cell
    } cases[] = {
        {Setting::FuelCo2Max, 0, 230, 25, {0x75, 0x00, 0x67, 0x01}, 117, {0x75, 0x00, 0, 0}},
        {Setting::FuelHeatingValue, 0, 230, 25, {0x75, 0x00, 0x67, 0x01}, 359, {0, 0, 0x67, 0x01}},
        {Setting::FuelCoefficientA, 0, 27, 406, {0xF8, 0x11, 0, 0}, 4600, {0xF8, 0x11, 0, 0}},
        {Setting::FuelKind, 0, 230, 29, {1, 9, 0x6E, 0x0C}, 1, {1, 0, 0, 0}},
        {Setting::FuelDewPoint, 0, 28, 409, {1, 9, 0xE6, 0x0C}, 3302, {0, 0, 0xE6, 0x0C}},
        {Setting::PpmToMgFactors, 3, 230, 536, {0xE2, 0x04, 7, 7}, 1250, {0xE2, 0x04, 0, 0}},
        {Setting::PpmToMgFactors, 3, 27, 387, {0xE2, 0x04, 0, 0}, 1250, {0xE2, 0x04, 0, 0}},
        {Setting::PumpCapacity, 0, 240, 2, {200, 3, 0xD0, 0x07}, 200, {200, 0, 0, 0}},
        {Setting::FlowFlags, 0, 240, 2, {200, 3, 0xD0, 0x07}, 3, {0, 3, 0, 0}},
        {Setting::MinimumFlow, 0, 240, 2, {200, 3, 0xD0, 0x07}, 2000, {0, 0, 0xD0, 0x07}},
        {Setting::Co2FromO2, 0, 230, 65, {85, 1, 2, 3}, 1, {85, 0, 0, 0}},
        {Setting::Co2FromO2, 0, 230, 65, {1, 1, 2, 3}, 0, {0, 0, 0, 0}},
        {Setting::TargetTemperature, 0, 230, 66, {0xF0, 0x8A, 100, 85}, 2800, {0xF0, 0x8A, 0, 0}},
        {Setting::TargetTemperature, 0, 230, 66, {0, 0, 0, 0}, -32768, {0, 0, 0, 0}},
        {Setting::TargetHysteresis, 0, 230, 66, {0xF0, 0x8A, 100, 85}, 100, {0, 0, 100, 0}},
        {Setting::TargetTemperatureOn, 0, 230, 66, {0xF0, 0x8A, 100, 85}, 1, {0, 0, 0, 85}},
        {Setting::TargetTemperatureOn, 0, 230, 66, {0xF0, 0x8A, 100, 1}, 0, {0, 0, 0, 0}},
        {Setting::SdStorageOn, 0, 230, 61, {30, 0, 1, 9}, 1, {0, 0, 1, 0}},
        {Setting::SdStorageOn, 0, 230, 61, {30, 0, 85, 9}, 0, {0, 0, 0, 0}},
        {Setting::StorageDays, 0, 29, 70, {30, 0, 7, 0}, 7, {0, 0, 7, 0}},
        {Setting::DisplayBlocks, 5, 230, 63, {9, 28, 9, 9}, 28, {0, 28, 0, 0}},
        {Setting::DisplayAuxFlags, 3, 240, 0, {165, 0, 0x08, 0}, 1, {0, 0, 0x08, 0}},
        {Setting::DisplayAuxFlags, 3, 240, 0, {165, 0, 0xF7, 0}, 0, {0, 0, 0, 0}},
        {Setting::MeasurementDisplayMode, 0, 230, 67, {1, 2, 0, 0}, 2, {0, 2, 0, 0}},
        {Setting::MediumPressureLimit, 0, 230, 71, {0xF4, 0x81, 0, 0}, 500, {0xF4, 0x81, 0, 0}},
        {Setting::AuxGasFlags, 9, 230, 68, {0, 0x02, 0, 0}, 1, {0, 0x02, 0, 0}},
        {Setting::AuxMeasureTime, 0, 230, 126, {0x30, 0x02, 0x01, 0x77}, 3750, {0x30, 0x02, 0x01, 0}},
        {Setting::AuxHoldOffTime, 0, 230, 127, {0x59, 0x59, 0x99, 0}, 359999, {0x59, 0x59, 0x99, 0}},
        {Setting::AuxModeFlags, 1, 230, 128, {0x02, 0, 0, 0}, 1, {0x02, 0, 0, 0}},
        {Setting::AuxParamFlags, 8, 230, 128, {0, 0, 0x01, 0}, 1, {0, 0, 0x01, 0}},
        {Setting::AuxCutOffs, 2, 230, 131, {0xFF, 0xFF, 0, 0}, 32767, {0xFF, 0xFF, 0, 0}},
        {Setting::AuxCutOffs, 0, 230, 129, {0x9C, 0x7F, 0, 0}, -100, {0x9C, 0x7F, 0, 0}},
        {Setting::Rs485AddressSetting, 0, 230, 5, {0, 0, 0, 0x30}, 3, {0, 0, 0, 0x30}},
        {Setting::Rs485AddressSetting, 0, 230, 5, {0, 0, 0, 0xF0}, 15, {0, 0, 0, 0xF0}},
        {Setting::Rs485AddressSetting, 0, 230, 5, {0, 0, 0, 0x28}, 2, {0, 0, 0, 0x20}}, // 2.5: to even
        {Setting::Rs485AddressSetting, 0, 230, 5, {0, 0, 0, 0x38}, 4, {0, 0, 0, 0x40}}, // 3.5: to even
        {Setting::BlowBackTime, 0, 230, 51, {0x45, 0, 0, 0}, 0x45, {0x45, 0, 0, 0}},
        {Setting::SensorConditionInZeroing, 0, 30, 13, {0, 85, 0, 0}, 1, {0, 85, 0, 0}},
    };
    // The table covers both layouts and packed elements. Factor 3 sits in cell 533 + 3 = 536 on a
    // CPU and in 384 + 3 = 387 on a mini analyser. Display block 5 is byte 1 of cell 63, since
    // four blocks share a cell from 62 on.
    for (const Case& c : cases) {
        const SettingRow& row = RowOf(c.setting);
        const Place place = PlaceOf(row, c.element, unitOf(c.type));
        EXPECT_EQ(place.cell, c.cell) << row.name;
        // Multi-byte numbers have the low byte first: 0x67, 0x01 is 0x0167 = 359. Signed ones are
        // stored with 32768 added: 0x8AF0 = 35568 gives 2800, and an all-zero cell gives -32768.
        // Switches differ in their "on" byte: CO2 from O2 is on at 85 and off at 1, SD storage the
        // other way round.
        EXPECT_EQ(DecodeElement(row, c.in, place), c.value) << row.name;
        // Starting from zeros shows that encoding touches the element's own bytes alone, because
        // anything written next to them would stand out.
        Cell written{0, 0, 0, 0};
        // The decoded number is encoded, not the original bytes, so a cell that is not in its
        // regular form comes back regular: 0x28 reads as 2 and is written as 0x20.
        EncodeElement(row, c.value, written, place);
        EXPECT_EQ(written, c.out) << row.name << " " << c.value;
    }
}

TEST(MainSettingsTable, TheSaveAcceptsOnlyValuesThatFitTheirBytes) {
    struct Case {
        Setting setting;
        qint64 value;
        bool fits;
    } cases[] = {
        {Setting::FuelCo2Max, 65535, true},         {Setting::FuelCo2Max, 65536, false},
        {Setting::FuelCo2Max, -1, false},           {Setting::PumpCapacity, 256, false},
        {Setting::TargetTemperature, -32768, true}, {Setting::TargetTemperature, 32768, false},
        {Setting::TargetHysteresis, -1, false},     {Setting::TargetHysteresis, 255, true},
        {Setting::AuxMeasureTime, 359999, true},    {Setting::AuxMeasureTime, 360000, false},
        {Setting::Rs485AddressSetting, 15, true},   {Setting::Rs485AddressSetting, 16, false},
        {Setting::Rs485AddressSetting, 0, false},   {Setting::ResultSizeMB, 1024, true},
        {Setting::ResultSizeMB, 0, false},          {Setting::AuxCutOffs, 32767, true},
    };
    // The limits come from the encoding and from the setting's own range. One byte ends at 255 and
    // two at 65535, times end at 99:59:59 = 359999 s, but address 0 is refused although its byte
    // could hold it.
    for (const Case& c : cases)
        EXPECT_EQ(Fits(RowOf(c.setting), c.value), c.fits) << RowOf(c.setting).name << " " << c.value;
}

TEST(MainSettingsTable, EveryRowSitsWhereItsIdSays) {
    int index = 0;
    for (const SettingRow& row : SettingRows()) {
        // Each row must stand at the index of its id, so a new setting has to be inserted at the
        // same position in both the enumeration and the table.
        EXPECT_EQ(int(row.id), index++) << row.name;
        EXPECT_LE(row.writtenCount, row.count) << row.name;
        // A negative cell marks a row without a place in the analyser's cells. Bit rows are left
        // out because their elements are smaller than a byte and the sum below counts bytes.
        if (row.cell >= 0 && row.encoding != Encoding::Bits) {
            // No element may run past the four bytes of its cell. The heating value just fits: it
            // begins at byte 2 and takes two bytes, 2 + 1 * 2 = 4.
            EXPECT_LE(row.firstByte + row.perCell * row.byteCount, 4) << row.name;
        }
    }
    // Catches an id added at the end of the enumeration without a row of its own.
    EXPECT_EQ(index, SettingCount);
}

TEST(NewStyleCycle, HoldsForTheSingleSensorCpusNewFirmwareAndNewMiniAnalysers) {
    struct Case {
        int type;
        const char* firmware;
        bool newStyle;
    } cases[] = {
        {144, "0.0.0", true},  {152, "1.0.0", true},   {230, "13.0.0", true}, {230, "12.9.9", false},
        {240, "13.0.0", true}, {27, "8.9.0", true},    {30, "8.8.9", false},  {25, "8.9.0", false},
        {26, "13.0.0", true},  {145, "10.0.0", false},
    };
    // The pairs lie close to the limits: types 230 and 240 change at 13.0.0, the mini analysers 27
    // and 30 at 8.9.0, and 144 has the cycle even at 0.0.0. Type 25 at 8.9.0 does not, so types 25
    // and 26 do not follow the mini analysers' limit. Versions must compare as numbers, because as
    // text "8.9.0" would rank above "13.0.0".
    for (const Case& c : cases)
        EXPECT_EQ(HasNewStyleCycle(std::uint8_t(c.type), QString::fromLatin1(c.firmware)), c.newStyle)
            << c.type << " " << c.firmware;
}

TEST(BcdTime, ReadsDigitsAsTheyStandAndCorrectsPartsThatAreNoNumber) {
    // The bytes are seconds, minutes, hours, and each hex digit counts as a decimal one: 0x59 is
    // 59, not 89.
    EXPECT_EQ(BcdTimeToSeconds({0x59, 0x07, 0x13}), 13 * 3600 + 7 * 60 + 59);
    EXPECT_EQ(BcdTimeToSeconds({0x00, 0x00, 0x99}), 99 * 3600);
    EXPECT_EQ(BcdTimeToSeconds({0x00, 0x5A, 0x00}), 59 * 60); // not a number: 59
    EXPECT_EQ(BcdTimeToSeconds({0x1E, 0x00, 0x00}), 59);
    EXPECT_EQ(BcdTimeToSeconds({0x00, 0x61, 0x00}), 59 * 60); // 61 minutes: 59
    // The hours have a limit of their own: an unreadable part becomes 99 there, where minutes and
    // seconds become 59.
    EXPECT_EQ(BcdTimeToSeconds({0x00, 0x00, 0xA0}), 99 * 3600);

    // 3750 s is 1 h 2 min 30 s, written with the seconds first.
    EXPECT_EQ(SecondsToBcdTime(3750), (BcdTimeBytes{0x30, 0x02, 0x01}));
    EXPECT_EQ(SecondsToBcdTime(359999), (BcdTimeBytes{0x59, 0x59, 0x99}));
    EXPECT_EQ(SecondsToBcdTime(0), (BcdTimeBytes{0, 0, 0}));
    // 360000 s is 100 hours, which two digits cannot hold. The result is empty rather than cut to
    // 99 or wrapped to 0, so a caller has to check it before using the bytes.
    EXPECT_EQ(SecondsToBcdTime(360000), std::nullopt);
    EXPECT_EQ(SecondsToBcdTime(-1), std::nullopt);
}

TEST(FuelNameText, IsTwentyWindows1250BytesWithQuestionMarksForOtherCharacters) {
    // Outer spaces are removed before the name is padded to twenty, so leading spaces do not use
    // up room.
    EXPECT_EQ(FuelNameField(QStringLiteral("  Gaz ziemny  ")), QStringLiteral("Gaz ziemny          "));
    EXPECT_EQ(FuelNameField(QStringLiteral("A name longer than twenty")),
              QStringLiteral("A name longer than t"));
    // A character outside the basic plane is one character, never cut in two.
    const QString emoji = QString::fromUcs4(U"\U0001F525");
    // The text has 21 characters, and the last one is dropped. The emoji takes two UTF-16 units,
    // so cutting at twenty units would leave half of it.
    EXPECT_EQ(FuelNameField(QString(19, u'x') + emoji + u'y'), QString(19, u'x') + emoji);

    EXPECT_EQ(ToWindows1250(QStringLiteral("Żółć €")), QByteArray("\xAF\xF3\xB3\xE6 \x80"));
    // Each character without a Windows-1250 code becomes exactly one question mark, even the emoji
    // with its two units, so the byte count matches the character count.
    EXPECT_EQ(ToWindows1250(QStringLiteral("Газ ") + emoji), QByteArray("??? ?"));
    EXPECT_EQ(FromWindows1250(QByteArray("\xAF\xF3\xB3\xE6")), QStringLiteral("Żółć"));
    // Unassigned bytes come back unchanged; an empty name reads as spaces.
    EXPECT_EQ(ToWindows1250(FromWindows1250(QByteArray("\x81\x98", 2))), QByteArray("\x81\x98", 2));
    EXPECT_EQ(FromWindows1250(QByteArray(4, '\0')), QStringLiteral("    "));
}

} // namespace
