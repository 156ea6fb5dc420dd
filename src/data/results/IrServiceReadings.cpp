/*
 * Reads live values of IR modules by pointing the shared DeviceAddress at a module, sending one
 * channel command at a time and decoding the shared Answer straight after it. SlotOfGas gives the
 * slot that ReadRow works on, while ReadAmbientTemperature switches to the main unit itself.
 * ReadRow leaves DeviceAddress on the module, so SelectMainUnit has to follow before commands
 * meant for the main unit.
 */
#include "data/results/IrServiceReadings.h"

#include "blocks/ChannelBlockCodec.h"
#include "core/Encodings.h"
#include "core/ModuleKinds.h"
#include "link/CommandLayer.h"
#include "link/Commands.h"
#include "link/LinkState.h"

#include <functional>

namespace irservice {

namespace {

using channelblock::decodeLiveResult;
using channelblock::decodeLiveSignal;
using channelblock::decodeOffset16;

// The mask keeps the device in 0..15, so that a slot of 0..3 added to 16 times the device still
// fits a byte: at most 3 + 240 = 243.
std::uint8_t currentDevice() {
    const LinkState& s = linkState();
    return s.Rs485Mode ? std::uint8_t(s.Rs485Address & 15) : 0;
}

// The device goes into the high four bits and the slot into the low four: slot 2 of device 3 is 2
// + 48 = 50.
std::uint8_t addressOf(std::uint8_t slot) {
    return std::uint8_t(slot + 16 * currentDevice());
}

bool answered() {
    return !linkState().NoAnswer;
}

bool readResult(std::uint8_t channel) {
    modRozkazy::ReadChannelResult(channel);
    return answered();
}

QString hundredths(int value) {
    return modMain::FormatByDecimalPoint(value, 2);
}

} // namespace

// Callers must test for NoSlot before they pass the result on: addressOf(255) is no error but
// wraps, with device 1 to address 15.
std::uint8_t SlotOfGas(std::uint8_t gas) {
    const auto& device = linkState().ModuleTable[currentDevice()];
    for (std::uint8_t slot = 1; slot <= 3; ++slot)
        if (modulekind::isIrFamily(device[slot][0]) && device[slot][1] == gas)
            return slot;
    return NoSlot;
}

// The cell number travels low byte first: cell 256 is sent as 0, then 1.
void ReadGasCell(std::uint8_t slot) {
    const int cell = channelblock::cellOf(0, channelblock::Descriptor);
    modRozkazy::SendCommand(addressOf(slot), modRozkazy::CmdReadCell, std::uint8_t(cell % 256),
                            std::uint8_t(cell / 256), 0, 0, 0, 0, true, 3);
}

RowTexts ReadRow(std::uint8_t slot) {
    RowTexts row;
    linkState().DeviceAddress = addressOf(slot);
    const auto& answer = linkState().Answer;
    const auto microvolts = [&answer, slot] {
        return QString::number(decodeLiveSignal(answer, slot).microvolts);
    };
    // Slot modules answer from byte 1; the result's decimals are not applied here.
    const auto word = [&answer] { return decodeOffset16(answer[1], answer[2]); };
    struct Step {
        void (*send)(std::uint8_t channel);
        std::uint8_t channel;
        std::function<void()> show;
    };
    // Both lambdas and steps refer to the one live Answer, so a step's show has to run before the
    // next step sends. A channel 9 word of 2345 becomes 23.45.
    const Step steps[] = {
        {modRozkazy::ReadChannelSignal, 0, [&] { row.main = microvolts(); }},
        {modRozkazy::ReadChannelResult, 0,
         [&] {
             const auto normalised = decodeLiveResult(answer, slot).normalised;
             row.normalised = normalised ? QString::number(*normalised) : QStringLiteral("---");
             row.result = QString::number(word());
         }},
        {modRozkazy::ReadChannelSignal, 1, [&] { row.reference = microvolts(); }},
        {modRozkazy::ReadChannelResult, 9, [&] { row.temperature = hundredths(word()); }},
    };
    // show is reached only after an answer, so bytes left from an earlier command are never taken
    // for this step's value.
    for (const Step& step : steps) {
        step.send(step.channel);
        if (!answered()) {
            row.answered = false;
            break;
        }
        step.show();
    }
    return row;
}

std::optional<QString> ReadAmbientTemperature() {
    SelectMainUnit();
    if (!readResult(3))
        return std::nullopt;
    const auto value = decodeLiveResult(linkState().Answer, 0).value;
    return value ? hundredths(*value) : QStringLiteral("---");
}

void SelectMainUnit() {
    linkState().DeviceAddress = addressOf(0);
}

} // namespace irservice
