/*
 * Turns cycle times into positions in twips. The width fixes the scale first, since the hour axis,
 * the bars and the warming bar all build on it. Cycles come either from the active timetable
 * entries or from a continuous run.
 */
#include "settings/CyclePicture.h"

#include <algorithm>
#include <cmath>

namespace modSettings {

namespace {

PictureCycle cycleAt(int number, double x, const CycleTimes& t, double tps) {
    return {number, x, double(t.purge + t.measurement) * tps,
            double(t.purge + std::min(t.measurement, t.auxiliary)) * tps, double(t.purge) * tps};
}

} // namespace

PictureScale ScaleOfPicture(int widthTwips) {
    PictureScale s;
    s.hourWidth = std::max(0, widthTwips) / PictureHours;
    // A width of 12000 gives 480 an hour and 0.1333 twips a second.
    s.twipsPerSecond = std::nearbyint(s.hourWidth / 3600.0 * 10000.0) / 10000.0;
    return s;
}

QList<HourMark> HourAxis(const PictureScale& scale) {
    QList<HourMark> marks;
    for (int i = 0; i < PictureHours; ++i) {
        const int x = i * scale.hourWidth + 15;
        marks << HourMark{x, x - 85, i == 24 ? 0 : i};
    }
    return marks;
}

PictureModel BuildCyclePicture(const PictureInput& in) {
    PictureModel m;
    m.scale = ScaleOfPicture(in.widthTwips);
    m.hours = HourAxis(m.scale);
    const double tps = m.scale.twipsPerSecond;
    if (in.timetable) {
        // Numbers follow the entry, not the count of bars: with only entries 1 and 3 active, the
        // picture shows 1 and 3.
        for (int e = 0; e < int(in.entries.size()); ++e)
            if (in.entries[std::size_t(e)].active)
                m.cycles << cycleAt(e + 1, double(in.entries[std::size_t(e)].seconds) * tps, in.times, tps);
        return m;
    }
    // From nine cycles before the next zeroing to the right edge.
    const double x0 = std::nearbyint(double(in.nextZeroingAnchor - 9 * in.times.fullCycle) * tps);
    const double step = double(in.times.fullCycle) * tps;
    // The limit also ends the loop when the full cycle is 0 and x never moves on.
    for (int i = 0; i < MaxPictureCycles; ++i) {
        const double x = x0 + i * step;
        if (x + in.leftTwips + 30 > in.widthTwips)
            break;
        m.cycles << cycleAt(i + 1, x, in.times, tps);
    }
    // The bar covers the warming still to come, from the present time: 1800 s with 600 s elapsed
    // leaves 1200 s.
    if (in.phase == 0 && in.phaseElapsed > 0)
        m.warming =
            WarmingBar{double(in.clockSeconds) * tps, double(in.warmingAsRead - in.phaseElapsed) * tps};
    return m;
}

} // namespace modSettings
