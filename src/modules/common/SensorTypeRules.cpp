/*
 * Holds the tables and checks behind the sensor-type dialogs, with no widgets and no state. Each
 * sensor kind has a mapping from choice to code for saving and one from code to choice for
 * preselecting. The two are not exact inverses, since several codes or choices share one
 * counterpart. TypedRange turns the typed texts into the integers that are written, or into the
 * reason they cannot be.
 */
#include "modules/common/SensorTypeRules.h"

#include "core/NumberText.h"

#include <array>
#include <cmath>

namespace sensortype {

namespace {

// The channel's own temperature sensor: its name and its code.
struct OwnSensor {
    const char* caption;
    std::uint8_t code;
};
OwnSensor ownSensor(Opener opener, int channel) {
    if (channel == 0)
        return {"Tgas", 21};
    if (opener == Opener::MultiSensor) {
        if (channel == 2)
            return {"Tamb", 20};
        if (channel == 9)
            return {"Tint", 30};
    } else if (channel == 1) {
        return {"Tamb", 20};
    }
    // A channel without a sensor of its own gets 255, the same code as "---".
    return {"Error", 255};
}

} // namespace

Opener OpenerOf(const QString& windowName) {
    // Any other window name, an empty one included, counts as a CPU.
    return windowName == u"frmZuveVodav" ? Opener::MultiSensor : Opener::Cpu;
}

QString OwnSensorCaption(Opener opener, int channel) {
    return QString::fromLatin1(ownSensor(opener, channel).caption);
}

std::uint8_t TemperatureCode(Opener opener, int channel, int choice) {
    static constexpr std::array<std::uint8_t, TemperatureChoiceCount> codes{0, 24, 25, 255};
    // Slot 0 of the table is never used, because choice 0 depends on the channel. The choice must
    // be 0 to 3, as the index is not checked.
    return choice == 0 ? ownSensor(opener, channel).code : codes[std::size_t(choice)];
}

// The channel plays no part here: code 20 on channel 0 preselects choice 0, and saving that choice
// gives 21.
int TemperatureChoice(int type) {
    switch (type) {
    case 20:
    case 21:
    case 30:
        return 0;
    case 24:
        return 1;
    case 25:
        return 2;
    default:
        return 3;
    }
}

bool TemperatureChoiceOffered(Opener opener, int choice) {
    return opener == Opener::MultiSensor || choice == 0 || choice == 3;
}

std::uint8_t PressureCode(int choice) {
    // Choices 0 and 4 share code 18, so only the unit byte tells Pa from hPa, and reading 18 back
    // selects choice 0.
    static constexpr std::array<std::uint8_t, PressureChoiceCount> codes{18, 133, 22, 255, 18};
    return codes[std::size_t(choice)];
}

int PressureChoice(int type) {
    switch (type) {
    case 18:
        return 0;
    case 133:
        return 1;
    case 22:
        return 2;
    default:
        return 3;
    }
}

std::uint8_t PressureUnit(int choice) {
    return choice == 4 ? 6 : 7;
}

bool PressureChoiceHasRange(int choice) {
    return choice == 0 || choice == 4;
}

bool PressureChoiceOffered(int channel, int choice) {
    if (choice == 3)
        return true;
    if (channel == 6)
        return choice == 1 || choice == 2;
    if (channel == 8)
        return PressureChoiceHasRange(choice);
    return choice != 2;
}

std::variant<Range, RangeError> TypedRange(const QString& minimum, const QString& maximum, double scale) {
    const auto min = modMain::NumberBoxValue(minimum);
    const auto max = modMain::NumberBoxValue(maximum);
    if (!min || !max || !std::isfinite(scale))
        return RangeError::NotANumber;
    // Rounding comes before the comparison, so a minimum of 1.4 and a maximum of 1.2 at scale 1
    // both become 1 and pass.
    const double low = std::nearbyint(*min * scale), high = std::nearbyint(*max * scale);
    if (low > high)
        return RangeError::MaxBelowMin;
    const auto fits = [](double v) { return v >= -32768 && v <= 32767; };
    // This has to precede the conversion to int, which is undefined for a double that int cannot
    // hold.
    if (!fits(low) || !fits(high))
        return RangeError::OutOfRange;
    return Range{int(low), int(high)};
}

} // namespace sensortype
