#pragma once

#include <QString>

#include <cstdint>
#include <optional>

// One live reading of the two-channel IR module (OdczytCykliczny as plain code): Ch1, the
// concentration with the normalised signal, Ch2, the temperature sensor's signal and the
// temperature, then the serial number. It ends at the first command left unanswered; what
// comes after that stays unread.
namespace ir {

enum class LiveStep { Ch1, Result, Ch2, TemperatureSignal, Temperature, Serial, Count };

struct IrLiveReading {
    // Steps answered, in the order above.
    int answered = 0;
    bool reached(LiveStep step) const { return answered > int(step); }

    // Values of answered steps; empty where the module sent "no value" (all value bytes 0).
    std::optional<std::int32_t> ch1;           // uV
    std::optional<std::int32_t> concentration; // Offset16 in the module's decimals
    std::optional<std::int32_t> normalised;    // uV
    std::optional<std::int32_t> ch2;           // uV
    std::optional<std::int32_t> temperatureSignal;
    std::optional<std::int32_t> temperature; // hundredths of a degree
    QString serial;
};

// Reads the live values of the module at DeviceAddress up to the step `last`, showing TxtSIR_038
// in the status panel first. Answered Ch1 and Ch2 reads become IrSignalCh1 and IrSignalCh2 (empty
// without a value); an unanswered one leaves them as they were. The temperature is channel 9 of
// the slot module, channel 2 of the stand-alone sensor.
IrLiveReading ReadLiveValues(LiveStep last = LiveStep::Serial, int temperatureChannel = 9);

// The concentration by the decimal code: 1..4 divided by 10, 100, 1000, 10000 with as many
// decimals, 255 times 10, any other code unscaled.
double ConcentrationValue(std::int32_t raw, std::uint8_t decimals);
QString ConcentrationText(std::int32_t raw, std::uint8_t decimals);

// The temperature in hundredths as "0.00".
QString TemperatureText(std::int32_t hundredths);

} // namespace ir
