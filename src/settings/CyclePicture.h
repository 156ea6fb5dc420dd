#pragma once

#include <QList>

#include <array>
#include <optional>

// Where the bars, ticks and labels of the 25-hour cycle picture lie, in twips, without painting.
namespace modSettings {

constexpr int PictureHours = 25;
constexpr int MaxPictureCycles = 501;

struct PictureScale {
    int hourWidth = 0;         // width \ 25
    double twipsPerSecond = 0; // hourWidth / 3600, to 4 decimals
};
PictureScale ScaleOfPicture(int widthTwips);

// One hour of the axis above the picture, relative to the picture's left and top.
struct HourMark {
    int tickX = 0;  // hour tick 10 x 100 at top - 100; half-hour tick at tickX + hourWidth / 2
    int labelX = 0; // label 180 x 200 at top - 300
    int hour = 0;   // shown number: 24 shows 0
};
QList<HourMark> HourAxis(const PictureScale& scale);

// The bars of one cycle, within the picture: measurement over the full height, the auxiliary
// channel over the lower half, the purge over the full height on top.
struct PictureCycle {
    int number = 0;
    double x = 0;
    double measurementWidth = 0; // purge + measurement
    double auxiliaryWidth = 0;   // purge + min(measurement, auxiliary)
    double purgeWidth = 0;
};

struct CycleTimes {
    qint64 fullCycle = 0, warming = 0, purge = 0, measurement = 0, auxiliary = 0;
};

struct TimetableStart {
    qint64 seconds = 0;
    bool active = false;
};

struct WarmingBar {
    double x = 0, width = 0;
};

struct PictureInput {
    int widthTwips = 0;
    int leftTwips = 0; // of the picture within its frame
    CycleTimes times;
    bool timetable = false;
    qint64 nextZeroingAnchor = 0;             // continuous cycle
    std::array<TimetableStart, 24> entries{}; // timetable
    int phase = 255;
    qint64 phaseElapsed = 0, clockSeconds = 0, warmingAsRead = 0;
};

struct PictureModel {
    PictureScale scale;
    QList<HourMark> hours;
    QList<PictureCycle> cycles;
    std::optional<WarmingBar> warming;
};

PictureModel BuildCyclePicture(const PictureInput& input);

} // namespace modSettings
