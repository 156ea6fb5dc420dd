#pragma once

#include <QDateTime>
#include <QString>

#include <functional>

// The clocks of the main unit and of the display/recorder module against the PC clock.
namespace modMain {

// An analyser clock as read: "ddmmyy" and hours x 10000 + minutes x 100 + seconds, each part
// the two decimal digits of a packed BCD byte.
struct AnalyserClockReading {
    QString date;
    QString hours, minutes, seconds;
    QString day, month, year;
    int timeNumber() const;
};

// The date differs, or the hhmmss numbers lie more than 100 apart.
bool ClockDiffers(const AnalyserClockReading& analyser, const QDateTime& pc);

// Reads the main unit's clock and offers to set it to the PC clock when it differs.
void CheckAnalyserClock();
// Sets the display/recorder module's clock to the PC clock when the module answers.
void SyncDkmClock();

// The PC clock the checks compare with; tests set a fixed time.
std::function<QDateTime()>& PcClock();

} // namespace modMain
