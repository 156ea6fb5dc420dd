#pragma once

#include <cstdint>

// One call per analyser command, addressed to DeviceAddress. None returns a result:
// callers read linkState() (Answer, CellBytes, RawAnswer, NoAnswer).
namespace modRozkazy {

void ReadCell(int cell, std::uint8_t memoryType = 0);
void ReadCellMode1(int cell);
void WriteCellByte(int cell, std::uint8_t byteIndex, std::uint8_t value);
void WriteCellWord(int cell, std::uint8_t byteIndex, std::uint8_t low, std::uint8_t high);
void WriteCell(int cell, std::uint8_t d0, std::uint8_t d1, std::uint8_t d2, std::uint8_t d3);
void SendControlCode(std::uint8_t code = 0);
void ZeroChannel(std::uint8_t channel, double value);
void CalibrateChannel(std::uint8_t channel, float value);
void CalibrateChannelU(std::uint8_t channel, double value);
void CalibrateChannelI(std::uint8_t channel, double value);
void RemoveChannelZeroing(std::uint8_t channel);
void ReadMemoryPage(int page);
void SendCommand13();
void ReadChannelSignal(std::uint8_t channel);
void ReadChannelResult(std::uint8_t channel);
void ReadBlockValue(std::uint8_t block);

} // namespace modRozkazy
