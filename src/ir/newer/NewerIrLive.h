#pragma once

#include <QString>
#include <QTime>

#include <array>
#include <cstdint>
#include <optional>

// What the newer IR window's reading cycle reads besides the channels: the thermostat pages
// (memory type 3, six data bytes each), and the recording file "Recording.csv" in the data
// folder that every module of this kind shares.
namespace ir {

// The eleven thermostat values of the last cycle, as the recording file holds them:
// TargetTintX, SelfHeating and TargetTint as "#0.00" texts, the others as numbers.
struct ThermostatValues {
    QString TargetTintX = QStringLiteral("0.00");
    QString SelfHeating = QStringLiteral("0.00");
    int KPA = 0;
    int KPB = 0;
    int KD = 0;
    int PowAVRTime = 0;
    QString TargetTint = QStringLiteral("0.00");
    int PCorrection = 0;
    int DCorrection = 0;
    int HeaterPWM = 0;
    int BasePower = 0;
};

constexpr std::array<int, 5> ThermostatPages{0, 6, 10, 29, 35};

// [17, A, page lo, page hi, 3, 0, 0, 0]: data bytes A1..A6, nothing when unanswered.
std::optional<std::array<std::uint8_t, 6>> CzytajTermostat(int page);
void DecodeThermostatPage(int page, const std::array<std::uint8_t, 6>& a, ThermostatValues& into);

// A signal of channels 4 and 5 below this is shown bold in dark red.
constexpr std::int32_t LowSineSignal = 200001;

struct NewerRecordingLine {
    QString ch1;           // Text1
    QString ch2;           // Text19
    QString concentration; // the number of Text10 as text
    QString unit;          // Label6
    QString temperature;   // Text14, also the NTC1 column
    QString ntc2;          // Text22
    ThermostatValues thermostat;
    QTime time = QTime::currentTime();
};

// Appends one line to folder/"Recording.csv", which starts with the 19 quoted column names and
// a "----------" line when new. A failure shows TxtMsg_p_064 with the error and returns False.
bool AppendNewerRecording(const QString& folder, const NewerRecordingLine& line);
QString NewerRecordingName(); // "Recording.csv"

} // namespace ir
