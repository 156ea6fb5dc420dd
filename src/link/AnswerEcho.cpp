/*
 * Rules out the answers without an echo, first by framing and length, then by command code; what
 * remains carries one.
 */
#include "link/AnswerEcho.h"

#include "link/CommandLayer.h"

namespace modRozkazy {

bool AnswerCarriesEcho(std::uint8_t command, int expectedLength, int frameLength, bool tunnel,
                       bool rawFrame) {
    if (rawFrame || tunnel || frameLength == AoModuleFrameLength || expectedLength > 8)
        return false;
    return command != CmdReadMemoryPage && command != CmdDkm && command != CmdTunnel;
}

} // namespace modRozkazy
