/*
 * Writes potentiometer, amplitude and heater settings to the sensor and reads each back, reporting
 * Kept only when the cell returns what was sent. Arguments are checked before the first command,
 * so a refused call changes nothing. Potentiometer and heater values read back also go into the
 * shared state behind irHardware. ReadStatusPage0 stands apart and refreshes the relay, pump and
 * valve states from an identify answer.
 */
#include "ir/standalone/StandAloneIrHardware.h"

#include "ir/standalone/StandAloneIrCells.h"
#include "link/CommandLayer.h"
#include "link/LinkState.h"
#include "link/OutputLinesState.h"
#include "link/StatusAnswer.h"
#include "modules/base/ModuleCells.h"

namespace {
IrHardwareState state;
}

IrHardwareState& irHardware() {
    return state;
}

void resetIrHardware() {
    state = IrHardwareState{};
}

namespace ir {

namespace {

namespace cells = standalone;

} // namespace

PotentiometerWrite ZapiszNastPotencjometru(double base, double aux) {
    PotentiometerWrite w;
    const auto b = cells::byteSetting(base);
    const auto a = cells::byteSetting(aux);
    // Both values are checked together, so a bad second one cannot leave the first already
    // written.
    if (!b || !a)
        return w;
    // From here each early return reports NotKept, until the read-back proves otherwise.
    w.result = HardwareWrite::NotKept;
    if (!modulecells::writeByte(cells::PotCell, 0, *b) || !modulecells::writeByte(cells::PotCell, 1, *a) ||
        !modulecells::store())
        return w;
    const auto back = modulecells::read(cells::PotCell);
    if (!back)
        return w;
    IrHardwareState& h = irHardware();
    // The state takes what the sensor returned even when it differs from what was sent.
    h.IrPotBase = (*back)[0];
    h.IrPotAux = (*back)[1];
    w.base = h.IrPotBase;
    w.aux = h.IrPotAux;
    if (h.IrPotBase == *b && h.IrPotAux == *a)
        w.result = HardwareWrite::Kept;
    return w;
}

AmplitudeWrite ZapiszNastAmplitudy(double amplitude, int index) {
    AmplitudeWrite w;
    const auto bytes = cells::encodeAmplitude(amplitude);
    if (!bytes || index < 0 || index > 1)
        return w;
    w.result = HardwareWrite::NotKept;
    const int cell = cells::AmplitudeBaseCell + index;
    // Index 0 writes cell 72 and flag byte 2 of PotCell, index 1 writes cell 73 and flag byte 3.
    // The flag follows the amplitude, so it is not set when that write fails.
    if (!modulecells::writeCell(cell, *bytes) ||
        !modulecells::writeByte(cells::PotCell, std::uint8_t(2 + index), cells::FlagOn) ||
        !modulecells::store())
        return w;
    const auto back = modulecells::read(cell);
    if (!back)
        return w;
    w.readBack = cells::decodeAmplitude(*back);
    // Comparing with the encoded bytes, not the typed number, keeps rounding from looking like a
    // failed write.
    if (*w.readBack == cells::decodeAmplitude(*bytes))
        w.result = HardwareWrite::Kept;
    return w;
}

HardwareWrite ZapiszNastGrzalki(std::uint8_t mode, double power, double celsius) {
    if (mode > 2)
        return HardwareWrite::Refused;
    const auto powerByte = cells::byteSetting(power);
    const auto target = cells::encodeHeaterTarget(celsius);
    // Only the value the mode uses has to be valid: power for 0, target for 1, neither for 2.
    if ((mode == 0 && !powerByte) || (mode == 1 && !target))
        return HardwareWrite::Refused;
    bool answered = modulecells::writeByte(cells::HeaterCell, 0, mode);
    if (answered && mode == 0)
        answered = modulecells::writeByte(cells::HeaterCell, 1, *powerByte);
    // The target goes low byte first: 35268 is sent as 196, then 137.
    if (answered && mode == 1)
        answered = modulecells::writeByte(cells::HeaterCell, 2, std::uint8_t(*target % 256)) &&
                   modulecells::writeByte(cells::HeaterCell, 3, std::uint8_t(*target / 256));
    if (!answered)
        return HardwareWrite::NotKept;
    const auto back = modulecells::read(cells::HeaterCell);
    if (!back)
        return HardwareWrite::NotKept;
    IrHardwareState& h = irHardware();
    h.IrHeaterMode = cells::heaterModeOf((*back)[0]);
    h.IrHeaterPower = (*back)[1];
    h.IrHeaterTemperature = cells::decodeHeaterTarget(*back);
    // The raw mode byte is compared, because heaterModeOf turns an unknown mode such as 7 into 0,
    // which would pass for a kept mode 0. Taking 32768 off the target gives hundredths again, as
    // the decoder does.
    const bool same = (*back)[0] == mode && (mode != 0 || h.IrHeaterPower == *powerByte) &&
                      (mode != 1 || h.IrHeaterTemperature == std::int32_t(*target) - 32768);
    return same ? HardwareWrite::Kept : HardwareWrite::NotKept;
}

StatusPage0 ReadStatusPage0(bool suppressWarning) {
    const LinkState& s = linkState();
    if (s.NoAnswer)
        return StatusPage0::SkippedWhileOffline;
    modRozkazy::SendCommand(s.DeviceAddress, modRozkazy::CmdIdentify, 0, 0, 0, 0, 0, 0, suppressWarning, 3);
    // s refers to the live link state, so this test sees the outcome of the command just sent.
    // Without an answer the output lines keep their previous values.
    if (s.NoAnswer)
        return StatusPage0::Unanswered;
    const StatusAnswer status = StatusAnswer::FromAnswer(s.Answer);
    OutputLinesState& lines = outputLinesState();
    lines.RelayStates[0] = status.relay1On();
    lines.RelayStates[1] = status.relay2On();
    lines.PumpState = status.pumpAlarm();
    lines.ValveState = status.valveState();
    return StatusPage0::Read;
}

} // namespace ir
