/*
 * Asks the main unit for the current state and turns the answers into labels and a card view. Poll
 * takes presence first, then the card, then the displays by position; an unanswered presence,
 * status or value read returns what has been gathered so far. The wait counter and blink flag live
 * on between calls, so the wait texts and the blinking advance with each poll, not with time.
 */
#include "io/DisplaysPoll.h"

#include "blocks/BlockState.h"
#include "blocks/BlockValueCodec.h"
#include "blocks/OutputsState.h"
#include "link/Commands.h"
#include "link/LinkState.h"
#include "link/StatusAnswer.h"

namespace displays {

namespace {

constexpr int PresenceCell = 64;
constexpr int NoBlockCode = 1;
constexpr int FlowAlarmCode = 3;
constexpr int ResultErrorCode = 7;

} // namespace

std::optional<DisplayPresence> ReadDisplayPresence() {
    modRozkazy::ReadCell(PresenceCell);
    const LinkState& s = linkState();
    if (s.NoAnswer)
        return std::nullopt;
    DisplayPresence p;
    for (int n = 0; n < 8; ++n) {
        // A byte of 5 marks positions 0 and 2 as fitted.
        p.DisplayPresent[std::size_t(n)] = (s.CellBytes[1] >> n) & 1;
        p.CardFlags[std::size_t(n)] = (s.CellBytes[2] >> n) & 1;
    }
    return p;
}

int DisplayCode(int deviceCode, int position, std::uint8_t block, bool flowAlarm, bool& flowBlinkOn) {
    int code = deviceCode >= 3 ? ResultErrorCode : deviceCode;
    if (position == 0 && flowAlarm) {
        if (block == PumpFlowBlock) {
            // The flag turns over before it is tested: starting from false, the first alarm poll
            // shows the alarm code and the second the reading. Without an alarm it keeps its
            // state.
            flowBlinkOn = !flowBlinkOn;
            if (flowBlinkOn)
                code = FlowAlarmCode;
        } else {
            code = FlowAlarmCode;
        }
    }
    return code;
}

QString DisplayText(const std::array<std::uint8_t, 8>& blockValueAnswer, int code, int decimalCode) {
    auto answer = blockValueAnswer;
    // The shown code replaces the device's own in a copy, so the caller's answer stays as
    // received.
    answer[4] = std::uint8_t(code);
    return blockvalue::Text(answer, decimalCode);
}

int DecimalsOfBlock(std::uint8_t block) {
    return BlockCatalogueTable::isEntry(block) ? blockState().BlockTable[block].Decimals : 255;
}

QString DisplaysPoll::WaitText(int count) {
    static const char* const texts[] = {"", "???", "??", "?"};
    // The double modulo keeps the index in 0..3 even for a negative count: -1 gives 3.
    return QString::fromLatin1(texts[((count % 4) + 4) % 4]);
}

PollResult DisplaysPoll::Poll(std::uint8_t moduleType, const QString& cpuFirmware) {
    PollResult r;
    const auto read = ReadDisplayPresence();
    if (!read)
        return r;
    presence = *read;
    r.presenceRead = true;
    if (presence.CardFlags[1]) {
        r.card = CardView::Inserted;
        if (CardWaitCount > 0) {
            r.cardWaitText = WaitText(CardWaitCount);
            --CardWaitCount;
        } else {
            // An unanswered card read only shows in the size's outcome; the displays are still
            // polled.
            r.cardSize = GetCardSize(moduleType, cpuFirmware, presence.CardFlags[4]);
        }
    } else if (presence.CardFlags[0]) {
        r.card = CardView::EmptySlot;
        // Set again on each poll that finds the slot empty, so the wait starts afresh with the
        // next card.
        CardWaitCount = 3;
    } else if (!presence.DisplayPresent[CardPosition]) {
        r.card = CardView::NoDisplay;
        CardWaitCount = 3;
    }

    const auto& sources = outputsState().DisplaySources[OutputsState::Edited];
    const LinkState& s = linkState();
    for (int i = 0; i < Positions; ++i) {
        if (!presence.DisplayPresent[std::size_t(i)])
            continue;
        const std::uint8_t block = sources[std::size_t(i)];
        if (block == NoBlock) {
            r.labels[std::size_t(i)] = DisplayText({}, NoBlockCode, 0);
            continue;
        }
        bool flowAlarm = false;
        if (i == 0) {
            // Asked before the value, so that s.Answer holds the block's value when the label is
            // built.
            const auto status = modMain::ReadStatusAnswer();
            if (!status)
                return r;
            flowAlarm = status->pumpAlarm();
        }
        modRozkazy::ReadBlockValue(block);
        if (s.NoAnswer)
            return r;
        const int code = DisplayCode(s.Answer[4], i, block, flowAlarm, FlowBlinkOn);
        r.labels[std::size_t(i)] = DisplayText(s.Answer, code, DecimalsOfBlock(block));
    }
    return r;
}

} // namespace displays
