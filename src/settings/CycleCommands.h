#pragma once

#include <cstdint>

// Restarting the work cycle and sending the analyser to standby, allowed only in the phases
// where the analyser acts on them.
namespace modSettings {

constexpr std::uint8_t CycleRestart = 1;
constexpr std::uint8_t CycleStandby = 3;
constexpr std::uint8_t NoPhase = 255;

// The cycle phase of the main unit at DeviceAddress (status byte 5, low four bits); NoPhase when
// the status read went unanswered.
std::uint8_t ReadCyclePhase();

// Purging, measuring, the fixed phase and waiting; not warming, the further states or no answer.
bool AcceptsCycleCommand(std::uint8_t phase);

enum class CycleCommandResult { Sent, NotInThisPhase, Unanswered };

// Reads the phase and sends the control code when the phase accepts it.
CycleCommandResult SendCycleCommand(std::uint8_t code);

} // namespace modSettings
