/*
 * Reads the analyser's phase before each command and sends the command only when that phase
 * accepts it.
 */
#include "settings/CycleCommands.h"

#include "link/Commands.h"
#include "link/LinkState.h"
#include "link/StatusAnswer.h"

namespace modSettings {

std::uint8_t ReadCyclePhase() {
    const std::optional<StatusAnswer> status = modMain::ReadStatusAnswer();
    return status ? std::uint8_t(status->cyclePhase()) : NoPhase;
}

bool AcceptsCycleCommand(std::uint8_t phase) {
    return phase >= 1 && phase <= 4;
}

// An unanswered status read gives NoPhase (255), which lies outside 1..4, so it ends as
// NotInThisPhase and nothing is sent.
CycleCommandResult SendCycleCommand(std::uint8_t code) {
    if (!AcceptsCycleCommand(ReadCyclePhase()))
        return CycleCommandResult::NotInThisPhase;
    modRozkazy::SendControlCode(code);
    return linkState().NoAnswer ? CycleCommandResult::Unanswered : CycleCommandResult::Sent;
}

} // namespace modSettings
