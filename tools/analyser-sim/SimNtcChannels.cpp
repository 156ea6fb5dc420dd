/*
 * Adds temperature channels to a module by wrapping the command handler it already has. Commands
 * 1, 2, 6 and 20 on a channel belonging to the module's type are answered here from the stored
 * live values; all else goes to the wrapped handler, or to the common answers if there was none.
 * Install it after the module's type and own handler are set.
 */
#include "SimNtcChannels.h"

#include "SimChannelCommands.h"

#include <algorithm>

namespace sim {

namespace {

// The live values the module kinds had before their temperature channels answered a resistance,
// so that the windows reading them still see the same signals and temperatures.
SimNtc defaultsFor(std::uint8_t type, int channel) {
    if (type >= 28 && type <= 30)
        return channel == 4 ? SimNtc{1870000, 2500, 3010} : SimNtc{1810000, 2650, 2890};
    if (type == 21 || type == 22)
        return channel == 2 ? SimNtc{512000, 2350, 2861} : SimNtc{600000, 2410, 2790};
    // Also serves type 27 and the types whose only channel is 9.
    return {512000, 2350, 2861};
}

} // namespace

std::vector<int> SimNtcChannels::channelsOf(std::uint8_t type) {
    if (type >= 28 && type <= 30)
        return {4, 5};
    if (type == 21 || type == 22)
        return {2, 3};
    if (type == 27)
        return {2};
    if ((type >= 16 && type <= 20) || type == 25 || type == 26)
        return {9};
    return {};
}

// The type matters only on the first call for a number, which stores the defaults; later calls
// return the stored values, including changes made to them.
SimNtc& SimNtcChannels::channel(std::uint8_t type, int number) {
    const auto found = channels.find(number);
    if (found != channels.end())
        return found->second;
    return channels[number] = defaultsFor(type, number);
}

std::shared_ptr<SimNtcChannels> SimNtcChannels::install(SimModule& module) {
    auto ntc = std::make_shared<SimNtcChannels>();
    for (const int ch : channelsOf(module.type)) {
        ntc->channel(module.type, ch);
        module.setCell(blockCell(ch, 2), offset16Cell(Reference));
        module.setCell(blockCell(ch, 5), offset24Cell(SignalAtReference));
    }
    // The old handler is copied into the capture before the assignment replaces it; looking it up
    // at call time would make the handler call itself.
    module.ownCommands = [ntc,
                          inner = module.ownCommands](SimModule& m, bool mainUnit,
                                                      const QByteArray& frame) -> std::optional<QByteArray> {
        const std::uint8_t command = frameByte(frame, 0);
        const int number = frameByte(frame, 2);
        const std::vector<int> own = channelsOf(m.type);
        const bool channelCommand = command == 1 || command == 2 || command == 6 || command == 20;
        if (!channelCommand || std::find(own.begin(), own.end(), number) == own.end())
            return inner ? inner(m, mainUnit, frame) : std::nullopt;
        const SimNtc& ch = ntc->channel(m.type, number);
        QByteArray out(1, char(command));
        // A main unit repeats frame byte 1 after the command, which moves the data one byte back
        // compared with a slot module.
        if (mainUnit)
            out.append(frame.at(1));
        switch (command) {
        case 1:
            appendLittleEndian(out, std::int64_t(ch.signalMicrovolts) + 8388608, 3);
            appendLittleEndian(out, 32768, 2);
            break;
        case 2:
            // 2350, or 23.50 degrees, travels as 35118; the resistance follows without an offset.
            appendLittleEndian(out, std::int64_t(ch.temperatureHundredths) + 32768, 2);
            appendLittleEndian(out, ch.resistanceOhm, 2);
            break;
        case 6: {
            // Sets the reference from frame bytes 3 and 4, keeping the cell's other two bytes, and
            // records the present signal as the one belonging to it.
            Cell reference = m.cell(blockCell(number, 2));
            reference[0] = frameByte(frame, 3);
            reference[1] = frameByte(frame, 4);
            m.setCell(blockCell(number, 2), reference);
            m.setCell(blockCell(number, 5), offset24Cell(ch.signalMicrovolts));
            return frame;
        }
        // Command 20 ends here: echoed, with no cell changed.
        default:
            return frame;
        }
        out.resize(8, '\0');
        return out;
    };
    return ntc;
}

} // namespace sim
