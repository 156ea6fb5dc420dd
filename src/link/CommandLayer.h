#pragma once

#include <cstdint>

// The one road to the analyser: sends a frame, waits for its answer, checks the echo,
// retries, and leaves the answer in linkState() (Answer, RawAnswer, NoAnswer, TooManyBytes).
namespace modRozkazy {

// Command codes of the analyser.
enum Command : std::uint8_t {
    CmdControl = 0,
    CmdReadChannelSignal = 1,
    CmdReadChannelResult = 2,
    CmdSendCpa = 4,
    CmdZeroChannel = 5,
    CmdCalibrateChannel = 6,
    CmdCalibrateChannelU = 7,
    CmdCalibrateChannelI = 8,
    CmdIdentify = 9,
    CmdLockOutput = 10,
    CmdReadBlockValue = 11,
    CmdReadMemoryPage = 12,
    CmdDkm = 13,
    CmdTunnel = 14,
    CmdWriteCellByte = 16,
    CmdReadCell = 17,
    CmdWriteCellWord = 18,
    CmdWriteCell = 19,
    CmdRemoveZeroing = 20,
    CmdSetClock = 22,
};

constexpr int AnalyserFrameLength = 8;
constexpr int AoModuleFrameLength = 5;
// Over TCP an answer may run this many bytes past its expected length and still count;
// beyond that it is not an answer to this command.
constexpr int TcpAnswerSlack = 8;

// tries 0 means 2; answerLength below 1 means 256 for command 12 and 8 otherwise.
// frameLength is 8 for analyser frames and 5 for the analogue-output module's frames;
// tunnel sends the frame through the display/recorder module. rawFrame: a hand-typed frame
// of the raw-frame window, whose answer is taken whatever its first byte.
// An answer that should echo the command (AnswerCarriesEcho) and does not on the last try
// leaves NoAnswer set and Answer at 255s. On the serial line a late answer is never taken
// for a later try's or command's: after a try that timed out the line must fall quiet for
// one try's time-out before the next request goes out.
void SendCommand(std::uint8_t address, std::uint8_t command, std::uint8_t byte2 = 0, std::uint8_t byte3 = 0,
                 std::uint8_t byte4 = 0, std::uint8_t byte5 = 0, std::uint8_t byte6 = 0,
                 std::uint8_t byte7 = 0, bool suppressWarning = false, std::uint8_t tries = 0,
                 int answerLength = 0, int frameLength = AnalyserFrameLength, bool tunnel = false,
                 bool rawFrame = false);

// A line that never falls quiet ends a command after this many quiet gaps.
constexpr int QuietBoundGaps = 5;

} // namespace modRozkazy
