#pragma once

#include "link/CommandLayer.h"

#include <cstdint>

namespace modRozkazy {

// Whether an answer begins with the echo of its command code: the answers to 8-byte analyser
// frames sent without the tunnel, except memory pages (12), the display/recorder module's
// answers (13) and the command-14 probe.
constexpr bool AnswerCarriesEcho(std::uint8_t command, int frameLength, bool tunnel) {
    return frameLength == AnalyserFrameLength && !tunnel && command != CmdReadMemoryPage &&
           command != CmdDkm && command != CmdTunnel;
}

} // namespace modRozkazy
