#include "link/Commands.h"

#include "link/CommandLayer.h"
#include "link/LinkState.h"

#include <cmath>
#include <optional>

namespace modRozkazy {

namespace {

constexpr std::uint8_t WrapperTries = 3;

// A 16-bit field as it travels: rounded half to even, then low and high byte. Values that
// do not fit the field are refused rather than sent wrapped round to another value.
struct Word {
    std::uint8_t low;
    std::uint8_t high;
};
std::optional<Word> toWord(double value) {
    const double rounded = std::nearbyint(value);
    if (!std::isfinite(rounded) || rounded < 0 || rounded > 65535)
        return std::nullopt;
    const auto v = static_cast<std::uint32_t>(rounded);
    return Word{std::uint8_t(v % 256), std::uint8_t(v / 256)};
}

void send(std::uint8_t command, std::uint8_t b2 = 0, std::uint8_t b3 = 0, std::uint8_t b4 = 0,
          std::uint8_t b5 = 0, std::uint8_t b6 = 0, std::uint8_t b7 = 0, bool suppress = true,
          int answerLength = 8) {
    SendCommand(linkState().DeviceAddress, command, b2, b3, b4, b5, b6, b7, suppress, WrapperTries,
                answerLength);
}

// Commands whose word does not fit are not sent; the caller sees NoAnswer.
void refuse() {
    LinkState& s = linkState();
    s.NoAnswer = true;
    s.Answer.fill(255);
}

void sendWithCell(std::uint8_t command, int cell, std::uint8_t b4 = 0, std::uint8_t b5 = 0,
                  std::uint8_t b6 = 0, std::uint8_t b7 = 0) {
    const auto word = toWord(cell);
    if (!word)
        return refuse();
    send(command, word->low, word->high, b4, b5, b6, b7);
}

void sendWithChannelWord(std::uint8_t command, std::uint8_t channel, double value) {
    const auto word = toWord(value);
    if (!word)
        return refuse();
    send(command, channel, word->low, word->high);
}

// The data bytes start at answer byte 2 from the main unit and at byte 1 from a slot.
void fillCellBytes() {
    LinkState& s = linkState();
    const int first = s.Slot == 0 ? 2 : 1;
    for (int k = 1; k <= 4; ++k)
        s.CellBytes[k] = s.Answer[first + k - 1];
}

} // namespace

void ReadCell(int cell, std::uint8_t memoryType) {
    sendWithCell(CmdReadCell, cell, memoryType);
    fillCellBytes();
}

void ReadCellMode1(int cell) {
    sendWithCell(CmdReadCell, cell, 1);
}

void WriteCellByte(int cell, std::uint8_t byteIndex, std::uint8_t value) {
    sendWithCell(CmdWriteCellByte, cell, byteIndex, value);
}

void WriteCellWord(int cell, std::uint8_t byteIndex, std::uint8_t low, std::uint8_t high) {
    sendWithCell(CmdWriteCellWord, cell, byteIndex, low, high);
}

void WriteCell(int cell, std::uint8_t d0, std::uint8_t d1, std::uint8_t d2, std::uint8_t d3) {
    sendWithCell(CmdWriteCell, cell, d0, d1, d2, d3);
}

void SendControlCode(std::uint8_t code) {
    send(CmdControl, code);
}

void ZeroChannel(std::uint8_t channel, double value) {
    sendWithChannelWord(CmdZeroChannel, channel, value);
}

void CalibrateChannel(std::uint8_t channel, float value) {
    // The value goes through single precision, as the analyser's tools always did; the offset is
    // added in double, where a float sum would lose the fraction and round to the wrong word.
    sendWithChannelWord(CmdCalibrateChannel, channel, double(value) + 32768.0);
}

void CalibrateChannelU(std::uint8_t channel, double value) {
    sendWithChannelWord(CmdCalibrateChannelU, channel, value + 32768.0);
}

void CalibrateChannelI(std::uint8_t channel, double value) {
    sendWithChannelWord(CmdCalibrateChannelI, channel, value + 32768.0);
}

void RemoveChannelZeroing(std::uint8_t channel) {
    send(CmdRemoveZeroing, channel);
}

void ReadMemoryPage(int page) {
    const auto word = toWord(page);
    if (!word)
        return refuse();
    send(CmdReadMemoryPage, word->low, word->high, 0, 0, 0, 0, true, 256);
}

void SendCommand13() {
    send(CmdDkm);
}

void ReadChannelSignal(std::uint8_t channel) {
    send(CmdReadChannelSignal, channel, 0, 0, 0, 0, 0, linkState().SuppressAnswerWarning);
    fillCellBytes();
}

void ReadChannelResult(std::uint8_t channel) {
    send(CmdReadChannelResult, channel, 0, 0, 0, 0, 0, linkState().SuppressAnswerWarning);
    fillCellBytes();
}

void ReadBlockValue(std::uint8_t block) {
    send(CmdReadBlockValue, block, 0, 0, 0, 0, 0, linkState().SuppressAnswerWarning);
}

} // namespace modRozkazy
