#pragma once

#include "blocks/ChannelBlockCodec.h"

#include <QDate>
#include <QString>

#include <array>
#include <cstdint>
#include <optional>

// The analogue-input module (types 104..111) at DeviceAddress: eight inputs, each a voltage or a
// current input, with their references, zero signals and averaging times, and the module's
// serial number, calibration date and calibration type.
namespace anain {

constexpr int InputCount = 8;
// Calibration types of cell 5 byte 0.
constexpr std::uint8_t CalibrationAuto = 85;
constexpr std::uint8_t CalibrationManual = 170;
constexpr std::uint8_t CalibrationNone = 255;
// The averaging times the window offers.
constexpr int ShortestAveraging = 1;
constexpr int LongestAveraging = 30;

struct InputSettings {
    bool current = false;
    int zeroSignal = 0; // uV
    int voltageReference = 0;
    int voltageReferenceSignal = 0;
    int currentReference = 0;
    int currentReferenceSignal = 0;
    std::uint8_t averaging = 0; // seconds
};

struct Settings {
    std::array<InputSettings, InputCount> inputs{};
    int calibrationDate = 0; // DayNumber
    QString serial;          // eight digits, "---" when unanswered
    QString version;         // "major.minor", "---" when unanswered
    std::uint8_t calibrationType = CalibrationNone;
};

// Every input's cells in the module's order (base, +9, +3, +6, +4, +7, +12), then the date, the
// serial number, the identity and the calibration type. nullopt at the first cell read the
// module leaves unanswered: nothing half-read is shown or written back.
std::optional<Settings> ReadSettings();

// Byte 1 of the input's base cell (0 voltage, 1 current), then the store command. True when
// both were answered.
bool WriteInputKind(int input, bool current);

// Zeroing with the value 0 (the module takes it as it stands, not as 32768 + 0), then the store
// command; true when both were answered.
bool Zero(int input);
// All inputs zeroed, then one store command: the first input left unanswered, or nullopt when
// every input and the store were answered (an unanswered store gives InputCount).
std::optional<int> ZeroAll();
// Command 20, then the store command; true when both were answered.
bool RemoveZeroing(int input);

// The references of commands 7 and 8 travel as value + 32768 in two bytes.
constexpr int LowestReference = -32768;
constexpr int HighestReference = 32767;
enum class Calibration { Done, Refused, Unanswered, StoreUnanswered };
// Command 7 (voltage) or 8 (current) with the typed reference as a whole number (halves to
// even), then the store command. Refused, and nothing sent, outside LowestReference..HighestReference.
Calibration Calibrate(int input, bool current, double reference);

// Command 2: the result in hundredths (answer bytes 1..2 less 32768); nullopt when unanswered.
std::optional<int> ReadResult(int input);

// What a save writes: each input's kind and averaging time, the serial when it is a number,
// the calibration date and type.
struct SaveRequest {
    std::array<bool, InputCount> current{};
    std::array<std::uint8_t, InputCount> averaging{};
    std::optional<std::uint32_t> serial;
    int calibrationDate = 0;
    std::uint8_t calibrationType = CalibrationNone;
};
// Every write is checked; the first unanswered one ends the save without the store command.
// True when every write and the store were answered.
bool Save(const SaveRequest& request);

// Texts of the window.
// The serial a box holds: eight digits or fewer, 0..99999999; nullopt for anything else.
std::optional<std::uint32_t> SerialFromText(const QString& text);
QString SerialText(std::uint32_t serial);
// A typed date ("2026.3.4", "2026/03/04") as a DayNumber; nullopt when it is no date or its
// day number does not fit 16 bits.
std::optional<int> DayNumberFromText(const QString& text);
std::optional<int> DayNumberOf(const QDate& day);
QDate DateOfDayNumber(int dayNumber);
// "yyyy.MM.d", as the window shows the date.
QString DateText(int dayNumber);
// Hundredths as "#0.00".
QString ResultText(int hundredths);
// The file of input picture p (1..16: inputs 1..8 as voltage inputs, then as current inputs).
QString InputPicturePath(const QString& programFolder, int picture);

} // namespace anain
