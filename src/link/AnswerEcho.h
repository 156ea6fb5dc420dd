#pragma once

#include <cstdint>

namespace modRozkazy {

// Whether the answer to a command carries the command's code as its byte 0, so that an answer
// with another code is a wrong answer (serial and TCP alike). The answers without an echo:
// - memory pages (command 12) and every answer longer than eight bytes (Answer holds eight);
// - every answer of the display/recorder module (command 13), whose byte 0 is its own;
// - the plain command-14 probe of the display/recorder module, which answers three prefix
//   bytes before the inner answer;
// - the analogue-output module's five-byte frames, direct (frameLength 5) and tunnelled: the
//   module answers byte 0 of 1 or 2 and nothing tests it;
// - the raw-frame window, which shows whatever comes back to a hand-typed frame.
// command is the code given to SendCommand (the inner code when tunnel is set); expectedLength
// the answer length after the defaults (without the tunnel's three prefix bytes).
bool AnswerCarriesEcho(std::uint8_t command, int expectedLength, int frameLength, bool tunnel,
                       bool rawFrame = false);

} // namespace modRozkazy
