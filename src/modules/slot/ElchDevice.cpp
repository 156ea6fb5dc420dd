/*
 * Turns the window's requests into cell reads, cell writes and channel commands, and holds no
 * state between calls. Settings are collected into one Readout in which each missing answer stays
 * empty. Standard calibration data is first built as a list of cell writes and sent separately by
 * WriteCells, so the values can be examined without a module. Zeroing is the one operation here
 * that chains a command, a read and a copy.
 */
#include "modules/slot/ElchDevice.h"

#include "core/Encodings.h"
#include "link/DeviceIdentity.h"
#include "modules/base/ChannelBlockDevice.h"
#include "modules/base/ModuleCells.h"

namespace elch {

namespace dev = channelblock::device;
using namespace channelblock;

namespace {

// The value is shifted by 32768 and stored low byte first: 1000 becomes 33768, bytes E8 83. It
// must lie in -32768..32767, since higher bits would be cut off.
CellData offset16Cell(int value) {
    const int word = value + 32768;
    return {std::uint8_t(word & 0xFF), std::uint8_t(word >> 8), 0, 0};
}

// The same scheme with three bytes and a shift of 8388608: 30000 becomes 8418608, bytes 30 75 80.
CellData offset24Cell(int value) {
    const int raw = value + 8388608;
    return {std::uint8_t(raw & 0xFF), std::uint8_t((raw >> 8) & 0xFF), std::uint8_t((raw >> 16) & 0xFF), 0};
}

} // namespace

bool ShowsRawReference(int channel) {
    return channel >= 5;
}

// A read without an answer does not end the sequence; its field stays empty and the next one is
// tried.
Readout ReadSettings() {
    Readout r;
    for (int ch = 0; ch < ChannelCount; ++ch) {
        ChannelReadout& c = r.channels[std::size_t(ch)];
        c.descriptor = dev::readDescriptor(ch);
        if (const auto range = dev::readRange(ch))
            c.maximum = range->maximum;
        if (const auto shift = modulecells::read(ZeroShiftCell + ch))
            c.zeroShift = (*shift)[0];
    }
    for (int ch = 0; ch < ChannelCount; ++ch) {
        ChannelReadout& c = r.channels[std::size_t(ch)];
        c.zeroSignal = dev::readZeroSignal(ch);
        c.averaging = dev::readAveraging(ch);
        c.reference = dev::readReference(ch);
        if (ShowsRawReference(ch))
            c.referenceSignal = dev::readSignalField(ch, SignalAtReference);
    }
    // The matrix is stored row by row: i = 13 is row 2, column 1, in cell 83.
    for (int i = 0; i < MatrixSize * MatrixSize; ++i)
        if (const auto cell = modulecells::read(MatrixCell + i))
            r.matrix[std::size_t(i)] = decodeSignalField(*cell);
    if (const auto baud = modulecells::read(BaudCell))
        r.baud = (*baud)[0];
    r.serial = modMain::ReadSerialNumber();
    return r;
}

// The NTC channel is handled before the decimals are checked, so it can be calibrated even when
// its descriptor was not read.
std::optional<double> CalibrationFactor(int channel, std::optional<int> decimalCode) {
    if (channel == NtcChannel)
        return 1.0;
    if (!decimalCode)
        return std::nullopt;
    return modMain::GetDecimalDivisor(*decimalCode);
}

Outcome Calibrate(int channel, double reference, double factor) {
    return dev::calibrate(channel, CalibrationCommand::OnePoint, reference, factor);
}

ZeroingResult Zero(int channel, bool remove) {
    ZeroingResult result;
    const bool sent = remove ? dev::removeZeroing(channel) : dev::zero(channel);
    if (!sent)
        return result;
    result.zeroSignal = dev::readZeroSignal(channel);
    // The copy is attempted only after the new zero signal was read. If it fails, the signal
    // remains in the result while answered is false.
    result.answered = result.zeroSignal && CopyChannelToFactoryArea(channel);
    return result;
}

bool CopyChannelToFactoryArea(int channel) {
    const int first = cellOf(channel, Descriptor);
    // For channel 2 this copies cells 288..304 to 740..756. A count below 17 means the copy
    // stopped early and counts as failure.
    return modulecells::copyCells(first, first + FactoryArea.offset, ChannelCopyCells) == ChannelCopyCells;
}

QList<CellWrite> StandardGasCells(const std::array<bool, GasChannelCount>& hasGas) {
    QList<CellWrite> writes;
    for (int i = 0; i < MatrixSize * MatrixSize; ++i) {
        const int row = i / MatrixSize, column = i % MatrixSize;
        const bool diagonal = row == column && row < ShownMatrixSize;
        // The gas flag matters only on the diagonal; testing the position first leaves the other
        // cells at 0.
        const int microvolts = !diagonal ? 0 : hasGas[std::size_t(row)] ? 30000 : 300000;
        writes.append({MatrixCell + i, offset24Cell(microvolts)});
    }
    for (int ch = 0; ch < ShownMatrixSize; ++ch)
        writes.append({cellOf(ch, Reference), offset16Cell(hasGas[std::size_t(ch)] ? 100 : 10)});
    writes.append({cellOf(5, Reference), offset16Cell(hasGas[5] ? 100 : 10)});
    writes.append({cellOf(5, SignalAtReference), offset24Cell(30000)});
    return writes;
}

QList<CellWrite> StandardTemperatureCells() {
    return {{cellOf(NtcChannel, Reference), offset16Cell(1000)},
            {cellOf(NtcChannel, SignalAtReference), offset24Cell(200000)}};
}

QList<CellWrite> CrossReferenceZeroCells() {
    QList<CellWrite> writes;
    // These are four raw zero bytes, not the encoded number 0, which offset16Cell would give as 00
    // 80 00 00.
    for (int ch = 0; ch < GasChannelCount; ++ch)
        writes.append(CellWrite{cellOf(ch, CrossReference), CellData{0, 0, 0, 0}});
    return writes;
}

// Nothing is rolled back: cells written before the failing one keep their new values.
bool WriteCells(const QList<CellWrite>& writes) {
    for (const CellWrite& w : writes)
        if (!modulecells::writeCell(w.cell, w.bytes))
            return false;
    return true;
}

std::optional<std::uint8_t> WriteBaud(std::uint8_t code) {
    const auto readBack = modulecells::writeByteReadBack(BaudCell, 0, code);
    return readBack ? std::optional((*readBack)[0]) : std::nullopt;
}

} // namespace elch
