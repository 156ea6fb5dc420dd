/*
 * Talks to the multi-sensor module for its window. ReadSettings gathers one Readout, and an
 * unanswered request leaves its value empty while the reading goes on. Boxes rather than channels
 * index the references, because channel 4 has two of them, and ReferenceBoxOf turns a box into its
 * channel, fields and command. Manual calibration runs in two stages: ParseManualCalibration turns
 * the typed texts into raw cell values without touching the module, and WriteManualCalibration
 * then sends that list.
 */
#include "modules/slot/MultiSensorDevice.h"

#include "core/NumberText.h"
#include "link/DeviceIdentity.h"
#include "modules/base/ChannelBlockDevice.h"
#include "modules/base/ModuleCells.h"

#include <cmath>

namespace multi {

namespace dev = channelblock::device;
using namespace channelblock;

namespace {

// The value rounded half to even when it lies within 0..largest once offset, else nullopt.
std::optional<std::uint32_t> offsetValue(const QString& text, double factor, double offset, double largest) {
    const auto typed = modMain::NumberBoxValue(text);
    if (!typed)
        return std::nullopt;
    // With factor 10 and offset 32768, a typed -1.5 becomes -15 + 32768 = 32753. Rounding comes
    // before the range check, so the number tested is the one that is sent.
    const double value = std::nearbyint(*typed * factor + offset);
    // Written as a negated range so that NaN, which fails both comparisons, is refused too. With
    // offset 8388608, 8388607 gives 16777215 and fits, while 8388608 is one too large.
    if (!(value >= 0 && value <= largest))
        return std::nullopt;
    return std::uint32_t(value);
}

} // namespace

Readout ReadSettings() {
    Readout r;
    r.identity = modulecells::identify();
    for (int ch = 0; ch < ChannelCount; ++ch)
        r.channels[std::size_t(ch)].descriptor = dev::readDescriptor(ch);
    r.zeroShifts = modulecells::read(ZeroShiftCell);
    r.so2Corrections = modulecells::read(So2Cell);
    r.noCorrections = modulecells::read(NoCell);
    for (int ch = 0; ch < ChannelCount; ++ch)
        if (const auto range = dev::readRange(ch))
            r.channels[std::size_t(ch)].maximum = range->maximum;
    const auto zeros = ReadZeroSignals();
    for (int ch = 0; ch < ChannelCount; ++ch)
        r.channels[std::size_t(ch)].zeroSignal = zeros[std::size_t(ch)];
    for (int ch = 0; ch < ChannelCount; ++ch)
        r.channels[std::size_t(ch)].averaging = dev::readAveraging(ch);
    // Box 14 is channel 4 again with other fields, so results are stored by box and requests go
    // out by channel.
    for (int box : ReferenceBoxes()) {
        const ReferenceBox b = ReferenceBoxOf(box);
        r.references[std::size_t(box)] = dev::readReference(b.channel, b.reference);
        r.referenceSignals[std::size_t(box)] = dev::readSignalField(b.channel, b.signal);
    }
    r.serial = modMain::ReadSerialNumber();
    return r;
}

std::array<std::optional<int>, ChannelCount> ReadZeroSignals() {
    return dev::readZeroSignals<ChannelCount>();
}

QString VersionText(const std::optional<AnswerBytes>& identity) {
    if (!identity)
        return QStringLiteral("---");
    return QStringLiteral("ZuveVodav, ver.%1.%2").arg((*identity)[2]).arg((*identity)[3]);
}

bool Zero(int channel, bool remove) {
    if (channel == 4)
        return false;
    // This module takes its zero as the raw value 0, not 0 as Offset16.
    return remove ? dev::removeZeroing(channel) : dev::zero(channel, 0);
}

Outcome Calibrate(int box, double reference) {
    const ReferenceBox b = ReferenceBoxOf(box);
    return dev::calibrate(b.channel, b.command, reference, ReferenceFactor(b.channel));
}

std::variant<QList<ManualWrite>, int> ParseManualCalibration(const ManualEntries& entries) {
    QList<ManualWrite> writes;
    for (int box : ReferenceBoxes()) {
        const ReferenceBox b = ReferenceBoxOf(box);
        const ManualEntry& entry = entries[std::size_t(box)];
        const auto reference = offsetValue(entry.reference, ReferenceFactor(b.channel), 32768, 65535);
        const auto signal = offsetValue(entry.signal, 1, 8388608, 16777215);
        // The channel goes back instead of the box: a bad text in box 14 returns 4. Writes
        // collected so far are dropped with the list.
        if (!reference || !signal)
            return b.channel;
        writes.append({cellOf(b.channel, b.reference), std::uint16_t(*reference), cellOf(b.channel, b.signal),
                       *signal});
    }
    return writes;
}

bool WriteManualCalibration(const QList<ManualWrite>& writes) {
    // A signal has 24 bits and goes out in two steps, low word first. Signal 100 is held as
    // 8388708, or 0x800064: the word is 0x0064 and byte 2 is 0x80. A failure between the steps
    // leaves the earlier writes in place.
    for (const ManualWrite& w : writes)
        if (!modulecells::writeWord(w.referenceCell, 0, w.reference) ||
            !modulecells::writeWord(w.signalCell, 0, std::uint16_t(w.signal & 0xFFFF)) ||
            !modulecells::writeByte(w.signalCell, 2, std::uint8_t(w.signal >> 16)))
            return false;
    return true;
}

} // namespace multi
