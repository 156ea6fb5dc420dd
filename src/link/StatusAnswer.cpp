/*
 * Sends the identify command and cuts the status bytes out of the answer, which comes back through
 * the shared LinkState rather than as a return value.
 */
#include "link/StatusAnswer.h"

#include "link/CommandLayer.h"
#include "link/LinkState.h"

StatusAnswer StatusAnswer::FromAnswer(const std::array<std::uint8_t, 8>& answer) {
    return StatusAnswer{{answer[4], answer[5], answer[6], answer[7]}};
}

namespace modMain {

std::optional<StatusAnswer> ReadStatusAnswer() {
    const LinkState& s = linkState();
    modRozkazy::SendCommand(s.DeviceAddress, modRozkazy::CmdIdentify, 0, 0, 0, 0, 0, 0, true, 3);
    // s is a reference, so this sees the state after the command.
    if (s.NoAnswer)
        return std::nullopt;
    return StatusAnswer::FromAnswer(s.Answer);
}

} // namespace modMain
