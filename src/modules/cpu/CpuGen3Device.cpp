/*
 * Carries out the reads and writes of the CPU window, using the variant tables to choose cells and
 * fields. Reading fills one Readout item by item: an unanswered item stays empty and the reads
 * after it still go on, even when the identity failed. Writing works the other way, as its &&
 * chains stop at the first unanswered step. Some writes end with the store command and some do
 * not, so a caller has to know which kind it uses.
 */
#include "modules/cpu/CpuGen3Device.h"

#include "link/Detection.h"
#include "link/DeviceIdentity.h"
#include "modules/base/ChannelBlockDevice.h"
#include "modules/base/ModuleCells.h"

#include <cmath>

namespace cpu3 {

namespace dev = channelblock::device;
using namespace channelblock;

namespace {

std::optional<std::uint8_t> typeByteOf(int cell) {
    const auto bytes = modulecells::read(cell);
    return bytes ? std::optional((*bytes)[0]) : std::nullopt;
}

bool identify() {
    if (!modulecells::identify())
        return false;
    // The window shows the version as the module table keeps it.
    modMain::StoreCpuVersion(0);
    return true;
}

void readReferences(Readout& r, Variant variant) {
    // Per channel its reference boxes, references first, then the signals at them.
    static constexpr std::array<std::array<int, 2>, ChannelCount> boxes{
        {{0, -1}, {1, 9}, {2, -1}, {3, -1}, {4, -1}, {5, 8}, {6, -1}, {7, -1}, {10, -1}}};
    // References are read before signals within each channel, so channel 1 gives reference 1,
    // reference 9, signal 1, signal 9. The -1 marks a channel without a second box.
    for (const auto& channelBoxes : boxes) {
        for (int box : channelBoxes)
            if (box >= 0) {
                const ReferenceBox b = ReferenceBoxOf(box, variant);
                r.references[box] = dev::readReference(b.channel, Field(b.referenceField));
            }
        for (int box : channelBoxes)
            if (box >= 0) {
                const ReferenceBox b = ReferenceBoxOf(box, variant);
                r.referenceSignals[box] = dev::readSignalField(b.channel, Field(b.signalField));
            }
    }
}

Outcome storeAfter(bool answered) {
    return answered && modulecells::store() ? Outcome::Done : Outcome::Unanswered;
}

// A value already checked to fit: its Offset16 bytes, low first.
std::array<std::uint8_t, 2> offset16Bytes(double value) {
    // Adding 32768 turns the signed value into an unsigned word: 2095 becomes 34863 or 0x882F,
    // sent as 47 and 136, and 0 is sent as 0 and 128. A value outside -32768..32767 would not fit
    // the two bytes, hence the check beforehand.
    const int word = static_cast<int>(std::nearbyint(value + 32768.0));
    return {std::uint8_t(word & 0xFF), std::uint8_t(word >> 8)};
}

} // namespace

Readout ReadSettings(Variant variant) {
    Readout r;
    r.identified = identify();
    for (int ch = 0; ch < ChannelCount; ++ch)
        r.channels[ch].descriptor = dev::readDescriptor(ch);
    for (int ch = 0; ch < ChannelCount; ++ch)
        if (const auto range = dev::readRange(ch))
            r.channels[ch].maximum = range->maximum;
    // A separate read from the one in the loop above, so one of the two copies can be empty while
    // the other is filled.
    r.o2Descriptor = dev::readDescriptor(O2Channel(variant));
    r.toxTypes[2] = typeByteOf(cellOf(2, Descriptor));
    r.toxTypes[3] = typeByteOf(cellOf(3, Descriptor));
    if (variant == Variant::DodeRiri)
        r.toxTypes[4] = typeByteOf(cellOf(4, Descriptor));
    r.zeroShifts = modulecells::read(ZeroShiftCell);
    r.pressureType6 = typeByteOf(cellOf(6, Descriptor));
    r.pressureType8 = typeByteOf(cellOf(8, Descriptor));
    for (int ch = 0; ch < ChannelCount; ++ch)
        r.channels[ch].zeroSignal = dev::readZeroSignal(ch);
    for (int ch = 0; ch < ChannelCount; ++ch)
        r.channels[ch].averaging = dev::readAveraging(ch);
    readReferences(r, variant);
    r.serial = modMain::ReadSerialNumber();
    r.flags = modulecells::read(FlagsCell);
    r.o2Range = modulecells::read(O2RangeCell);
    // The plain layout has no rounder cell, so both fields stay empty there. Cell 60 is read a
    // second time because the variants keep the O2 calibration in it instead of zero shifts.
    if (const auto rounderCell = O2RounderCell(variant)) {
        r.o2Rounder = modulecells::read(*rounderCell);
        r.o2Calibration = modulecells::read(ZeroShiftCell);
    }
    r.voc = modulecells::read(VocCell);
    return r;
}

std::array<std::optional<bool>, ChannelCount> ReadChannelSwitches() {
    std::array<std::optional<bool>, ChannelCount> on;
    // An unanswered descriptor leaves its entry nullopt, which is not the same as a switch that is
    // off.
    for (int ch = 0; ch < ChannelCount; ++ch)
        if (const auto d = dev::readDescriptor(ch))
            on[ch] = d->on();
    return on;
}

std::array<std::optional<int>, ChannelCount> ReadZeroSignals() {
    return dev::readZeroSignals<ChannelCount>();
}

Outcome Calibrate(const ReferenceBox& box, double reference, double factor) {
    return dev::calibrateAndStore(box.channel, box.command, reference, factor);
}

bool ZeroChannel(int channel) {
    return dev::zero(channel);
}

bool RemoveZeroing(int channel) {
    return dev::removeZeroing(channel);
}

Outcome SaveO2(Variant variant, std::uint8_t typeByte, std::uint8_t kind, std::optional<std::uint8_t> range) {
    const int cell = cellOf(O2Channel(variant), Descriptor);
    // The kind is written only after the type was answered. A missing range leaves cell 70 alone
    // and does not count as a failure.
    bool answered = modulecells::writeByte(cell, 0, typeByte) && modulecells::writeByte(cell, 1, kind);
    if (answered && range)
        answered = modulecells::writeByte(O2RangeCell, 0, *range);
    return storeAfter(answered);
}

bool WriteO2Range(std::uint8_t range) {
    return modulecells::writeByte(O2RangeCell, 0, range);
}

bool WriteO2Resolution(Variant variant, bool hiRes) {
    const auto cell = O2RounderCell(variant);
    // The plain variant has no such cell, so the result is false and nothing is sent.
    return cell && modulecells::writeByte(*cell, 1, hiRes ? O2RounderHiRes : O2RounderNormal);
}

std::optional<CellData> O2CalibrationCell(double level, double shift) {
    const auto levelValue = scaledCalibrationValue(level, 100.0);
    const auto shiftValue = scaledCalibrationValue(shift, 100.0);
    // The cell is written whole, so one value out of range refuses both.
    if (!levelValue || !shiftValue)
        return std::nullopt;
    const auto l = offset16Bytes(*levelValue);
    const auto s = offset16Bytes(*shiftValue);
    // Level in bytes 0 and 1, shift in bytes 2 and 3: a level of 1.00 with a shift of 0 gives 100,
    // 128, 0, 128.
    return CellData{l[0], l[1], s[0], s[1]};
}

Outcome WriteO2Calibration(double level, double shift) {
    const auto bytes = O2CalibrationCell(level, shift);
    // Refused tells the caller that nothing was sent, Unanswered that the write was tried and
    // failed.
    if (!bytes)
        return Outcome::Refused;
    return modulecells::writeCell(ZeroShiftCell, *bytes) ? Outcome::Done : Outcome::Unanswered;
}

bool WriteVocUse(bool used) {
    return modulecells::writeByte(VocCell, 0, used ? VocUsed : VocNotUsed) && modulecells::store();
}

bool WriteFlag(int byteIndex, bool on) {
    return modulecells::writeByte(FlagsCell, std::uint8_t(byteIndex), on ? FlagOn : FlagOff) &&
           modulecells::store();
}

} // namespace cpu3
