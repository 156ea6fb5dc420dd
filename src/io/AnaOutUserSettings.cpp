/*
 * Reads the user settings of the analogue outputs from the module's cells, writes them back, and
 * turns x values into text and limits and back. Most settings are kept in two rows: a read fills
 * both alike, and a save takes row 1. The hardware variant and the ventilation hold time go to
 * shared state outside the settings structure. Both directions go cell by cell and give up at the
 * first one left unanswered. The x value helpers take decimals and range from the output's source
 * block.
 */
#include "io/AnaOutUserSettings.h"

#include "blocks/BlockState.h"
#include "core/AppState.h"
#include "core/Encodings.h"
#include "core/ModuleKinds.h"
#include "core/NumberText.h"
#include "link/Commands.h"
#include "link/DetectionHooks.h"
#include "link/DeviceIdentity.h"
#include "link/LinkState.h"
#include "link/OutputLinesState.h"
#include "modules/base/ModuleCells.h"
#include "modules/base/WindowParts.h"

#include <algorithm>
#include <cmath>

namespace aout {

namespace {

template <typename T> void setBoth(std::array<std::array<T, OutputCount>, 2>& rows, int k, T value) {
    rows[0][std::size_t(k)] = rows[1][std::size_t(k)] = value;
}

std::uint8_t lowByte(int value) {
    return std::uint8_t(value & 0xFF);
}
std::uint8_t highByte(int value) {
    return std::uint8_t((value >> 8) & 0xFF);
}

// Points into the shared block table, so the caller does not own it; nullptr when the number is no
// catalogue entry.
const BlockInfo* blockOf(int sourceBlock) {
    return BlockCatalogueTable::isEntry(sourceBlock) ? &blockState().BlockTable[sourceBlock] : nullptr;
}

} // namespace

// The structure is filled as the cells arrive, so after false it can hold a mixture of new and
// former values and should not be used.
bool ReadUserSettings(UserSettings& st) {
    const auto config = modulecells::read(ConfigCell);
    if (!config)
        return false;
    deviceStatus().HardwareVariant = (*config)[1];
    for (int k = 0; k < OutputCount; ++k) {
        const auto c = modulecells::read(XRangeCell(k));
        if (!c)
            return false;
        setBoth(st.XMin, k, ValueOfStoredWord((*c)[0], (*c)[1]));
        setBoth(st.XMax, k, ValueOfStoredWord((*c)[2], (*c)[3]));
    }
    // Each of the two cells holds the source of four outputs, one byte each: byte 2 of cell 97
    // belongs to output 4 * 1 + 2 = 6.
    for (int half = 0; half < 2; ++half) {
        const auto c = modulecells::read(96 + half);
        if (!c)
            return false;
        for (int j = 0; j < 4; ++j)
            setBoth(st.Source, 4 * half + j, (*c)[std::size_t(j)]);
    }
    for (int half = 0; half < 2; ++half) {
        const auto c = modulecells::read(98 + half);
        if (!c)
            return false;
        // Code 0 sets the flag and any other code clears it; RangeCodeToWrite supplies the code on
        // the way back.
        for (int j = 0; j < 4; ++j)
            setBoth(st.RangeIsZero, 4 * half + j, (*c)[std::size_t(j)] == 0);
    }
    const auto behaviour = modulecells::read(BehaviourCell);
    if (!behaviour)
        return false;
    const auto error = modulecells::read(ErrorCell);
    if (!error)
        return false;
    // The third entry comes from the error cell, the other two from the behaviour cell, which also
    // carries the hold time in byte 2 and the activity in byte 3.
    for (auto& row : st.Behaviour)
        row = {(*behaviour)[0], (*behaviour)[1], (*error)[0]};
    // Only 0..3 are accepted; anything higher is read as 0.
    const std::uint8_t activity = (*behaviour)[3] > 3 ? 0 : (*behaviour)[3];
    st.OutputsActivity = {activity, activity};
    outputLinesState().VentilationHoldTime = {(*behaviour)[2], (*behaviour)[2]};
    return true;
}

std::optional<std::uint8_t> ReadOutputMode() {
    const auto c = modulecells::read(OutputModeCell);
    return c ? std::optional((*c)[0]) : std::nullopt;
}

// Separates text that is no number (default result) from a number that does not fit one byte (true
// without a value). The test follows the rounding: 254.6 gives 255, while 255.5 becomes 256 and is
// out of range.
HoldTimeText ReadHoldTimeText(const QString& text) {
    const std::optional<double> number = modMain::NumberBoxValue(text);
    if (!number)
        return {};
    const double whole = std::nearbyint(*number);
    if (whole < 0 || whole > 255)
        return {true, std::nullopt};
    return {true, std::uint8_t(whole)};
}

UserSaveResult SaveUserSettings(const UserSettings& st, const CommonChoice& choice) {
    const LinkState& s = linkState();
    SetBusyWithMenus(true);
    const auto answered = [&s] { return !s.NoAnswer; };
    // A lambda, so that each early return still reaches SetBusyWithMenus(false) below; a plain
    // return from the function would leave the busy state set.
    const auto run = [&]() -> bool {
        for (int k = 0; k < OutputCount; ++k) {
            // Signed values travel with 32768 added, low byte first: -100 becomes 32668 and goes
            // out as 156 and 127.
            const int lo = st.XMin[1][std::size_t(k)] + 32768, hi = st.XMax[1][std::size_t(k)] + 32768;
            modRozkazy::WriteCell(XRangeCell(k), lowByte(lo), highByte(lo), lowByte(hi), highByte(hi));
            if (!answered())
                return false;
        }
        for (int half = 0; half < 2; ++half) {
            const auto& src = st.Source[1];
            const std::size_t at = std::size_t(4 * half);
            modRozkazy::WriteCell(96 + half, src[at], src[at + 1], src[at + 2], src[at + 3]);
            if (!answered())
                return false;
        }
        for (int half = 0; half < 2; ++half) {
            const auto code = [&](int j) {
                return RangeCodeToWrite(st.RangeIsZero[1][std::size_t(4 * half + j)]);
            };
            modRozkazy::WriteCell(98 + half, code(0), code(1), code(2), code(3));
            if (!answered())
                return false;
        }
        // Covers bytes 0 and 1 only, so the hold time and the activity in the same cell are not
        // disturbed and get their own writes.
        modRozkazy::WriteCellWord(BehaviourCell, 0, choice.ventilation, choice.standby);
        if (!answered())
            return false;
        modRozkazy::WriteCellByte(ErrorCell, 0, choice.errorMaximum ? 1 : 0);
        if (!answered())
            return false;
        // Without a hold time, byte 2 of the module stays as it is. The shared value is set before
        // the write, so it keeps the new time even if the module does not answer.
        if (choice.holdTime) {
            outputLinesState().VentilationHoldTime[1] = *choice.holdTime;
            modRozkazy::WriteCellByte(BehaviourCell, 2, *choice.holdTime);
            if (!answered())
                return false;
        }
        modRozkazy::WriteCellByte(BehaviourCell, 3, st.OutputsActivity[1]);
        if (!answered())
            return false;
        // Sent last, and only when every write before it was answered.
        modRozkazy::SendControlCode(0);
        return answered();
    };
    const bool saved = run();
    SetBusyWithMenus(false);
    return saved ? UserSaveResult::Saved : UserSaveResult::Unanswered;
}

// The level is 5000 for voltage and 10000 for current outputs, whatever the module type; only the
// caption in TestTabCaption distinguishes 0.5 from 5.
void LockTestLevel(int k) {
    LockOutput(k, LockLevel, IsVoltage(k) ? 5000 : 10000);
}

void ReleaseOutput(int k) {
    LockOutput(k, LockRelease, 0);
}

// last is included, so 3 releases outputs 0 to 3; a negative value releases none.
void ReleaseOutputs(int last) {
    for (int k = 0; k <= last; ++k)
        ReleaseOutput(k);
}

BarLimits XBarLimits(int sourceBlock) {
    const BlockInfo* block = blockOf(sourceBlock);
    // An output with no source has no range to pull its x values into: they stay as read.
    if (!block || sourceBlock == NoBlock)
        return {-32768, 32767};
    // Brings the block's range to the whole-number scale of the x values. With a factor of 10, a
    // maximum of 100 becomes 1000, and 5000 would be 50000 and is cut to 32767. A result that is
    // not finite gives 0, as it cannot be converted to int.
    const double factor = modMain::GetDecimalFactor(block->Divider);
    const auto whole = [](double v) {
        const double r = std::nearbyint(v);
        return std::isfinite(r) ? int(std::clamp(r, -32768.0, 32767.0)) : 0;
    };
    return {whole(block->RangeMin * factor), whole(block->RangeMax * factor)};
}

int PullIntoLimits(int value, const BarLimits& limits) {
    if (value > limits.max)
        return limits.max;
    if (value < limits.min)
        return limits.min;
    return value;
}

// The typed number is scaled by the block's decimals and then rounded: "12.5" with a divisor of 10
// gives 125. Values outside the limits are refused, not pulled in as PullIntoLimits does. Without
// a block the number is taken with no decimals.
std::optional<int> TypedXValue(const QString& text, int sourceBlock, const BarLimits& limits) {
    const std::optional<double> number = modMain::NumberBoxValue(text);
    if (!number)
        return std::nullopt;
    const BlockInfo* block = blockOf(sourceBlock);
    const double value = std::nearbyint(*number * modMain::GetDecimalDivisor(block ? block->Decimals : 0));
    if (!std::isfinite(value) || value < limits.min || value > limits.max)
        return std::nullopt;
    return int(value);
}

// The counterpart of TypedXValue: it uses the same decimals, so a displayed value can be typed
// back.
QString FormatX(int value, int sourceBlock) {
    const BlockInfo* block = blockOf(sourceBlock);
    return modMain::FormatByDecimalPoint(value, block ? block->Decimals : 0, QStringLiteral("."));
}

QString TestTabCaption(int k, std::uint8_t moduleType) {
    if (!IsVoltage(k))
        return OutputName(k) + QStringLiteral("=10") + modMain::DictText(QStringLiteral("frmAOU_030"));
    const bool tenth = modulekind::isVelirE(moduleType);
    return OutputName(k) + (tenth ? QStringLiteral("=0.5") : QStringLiteral("=5")) +
           modMain::DictText(QStringLiteral("frmAOU_029"));
}

// The module type matters only for voltage outputs; current outputs are decided before it is
// looked at.
const char* RangeTextKey(int k, bool rangeZero, std::uint8_t moduleType) {
    if (!IsVoltage(k))
        return rangeZero ? "frmAOU_018" : "frmAOU_019";
    if (modulekind::isVelirE(moduleType))
        return rangeZero ? "frmAOU_024" : "frmAOU_025";
    return rangeZero ? "frmAOU_021" : "frmAOU_020";
}

} // namespace aout
