#pragma once

#include "io/DisplayCard.h"

#include <QString>

#include <array>
#include <cstdint>
#include <optional>

// What the displays window shows every second: which displays are fitted, the card slot at the
// sixth position and the live value or error code of each fitted display.
namespace displays {

constexpr int Positions = 6;
constexpr int CardPosition = 5;
constexpr int PumpFlowBlock = 14;

// Cell 64: byte 0 bit n display n + 1 fitted, byte 1 the card flags.
struct DisplayPresence {
    std::array<bool, 8> DisplayPresent{};
    std::array<bool, 8> CardFlags{}; // 0 slot fitted, 1 card inserted, 4 high capacity
};
// nullopt when the main unit did not answer.
std::optional<DisplayPresence> ReadDisplayPresence();

// The code a display shows for the main unit's error code: 1 and 2 as they are, 3 and up 7.
// Display 1 under a flow alarm shows 3, alternating with its reading (flowBlinkOn turns over
// each poll) while it shows the pump flow.
int DisplayCode(int deviceCode, int position, std::uint8_t block, bool flowAlarm, bool& flowBlinkOn);
// "E-01" .. for a code, else the value of answer bytes 2..3 by the decimal code, with ".".
QString DisplayText(const std::array<std::uint8_t, 8>& blockValueAnswer, int code, int decimalCode);
// The decimal code of a block; 255 for a number outside the catalogue.
int DecimalsOfBlock(std::uint8_t block);

// The card at the sixth position: its pictures and size labels.
enum class CardView {
    Unchanged,
    Inserted,  // card picture; the size or a wait text
    EmptySlot, // slot picture, no labels
    NoDisplay, // the empty-position picture, no labels
};

// One poll's outcome. A text left empty keeps the label's text: the poll ended on an
// unanswered command before it.
struct PollResult {
    bool presenceRead = false;
    CardView card = CardView::Unchanged;
    std::optional<QString> cardWaitText;
    std::optional<CardSize> cardSize;
    std::array<std::optional<QString>, Positions> labels;
};

// The poll's own state; the window keeps one across its ticks.
class DisplaysPoll {
public:
    // The wait texts by CardWaitCount mod 4.
    static QString WaitText(int count);

    // Cell 64, the card, then each fitted display from the edited sources: 255 shows "E-01"
    // without a command; display 1 asks the status for the flow alarm first; an unanswered
    // command ends the poll.
    PollResult Poll(std::uint8_t moduleType, const QString& cpuFirmware);

    DisplayPresence presence;
    int CardWaitCount = 0;
    bool FlowBlinkOn = false;
};

} // namespace displays
