/*
 * Maps output numbers, module types and x values to what the cells hold, and sends the lock
 * command. Most functions work from their arguments alone; the divisor lookup also writes the
 * shared block state, and the lock takes its result from the shared link state. Both word
 * conversions give nothing rather than a wrapped word, so callers must test the result before
 * writing it.
 */
#include "io/AnalogueOutputCells.h"

#include "blocks/BlockState.h"
#include "core/Encodings.h"
#include "core/ModuleKinds.h"
#include "link/CommandLayer.h"
#include "link/LinkState.h"

#include <cmath>

namespace aout {

QString OutputName(int k) {
    return QString(QChar(IsVoltage(k) ? u'U' : u'I')) + QString::number(k / 2 + 1);
}

Span OutputSpan(int k, bool rangeZero, std::uint8_t moduleType) {
    if (!IsVoltage(k))
        return rangeZero ? Span{0, 20} : Span{4, 20};
    if (modulekind::isVelirE(moduleType))
        return rangeZero ? Span{0, 1} : Span{0, 0.5};
    return rangeZero ? Span{0, 10} : Span{0, 5};
}

QList<int> UserWindowOutputs(std::uint8_t moduleType, std::uint8_t outputMode) {
    using namespace modulekind;
    if (moduleType == 27)
        return {0, 1};
    if (isVelirE(moduleType))
        return {0, 2};
    if (isVelirHostrand(moduleType))
        return {1};
    if (isSingleSensorCpu(moduleType))
        return {outputMode == 0 ? 0 : 1};
    return {0, 1, 2, 3, 4, 5, 6, 7};
}

QList<int> ServiceWindowOutputs(std::uint8_t moduleType) {
    using namespace modulekind;
    // Types 28 and 29 have two voltage outputs, as their user window shows them.
    if (isVelirE(moduleType))
        return {0, 2};
    if (isMiniAnalyserSensor(moduleType) || isCpuWithoutSlots(moduleType))
        return {0, 1};
    return {0, 1, 2, 3, 4, 5, 6, 7};
}

int LastOutput(std::uint8_t moduleType) {
    if (modulekind::hasOnlyU1AndI1Outputs(moduleType))
        return 1;
    if (modulekind::isVelirE(moduleType))
        return 2;
    return 7;
}

std::optional<std::uint16_t> StoredWordOfX(double x, double factor) {
    // The range is tested on the rounded double, because converting an out-of-range double to an
    // integer is undefined. x = 0.25 with factor 10 gives 2.5, rounds to 2 and is stored as 32770.
    const double product = std::nearbyint(x * factor);
    if (!std::isfinite(product) || product < -32768 || product > 32767)
        return std::nullopt;
    return std::uint16_t(product + 32768);
}

std::optional<std::uint16_t> StoredWordOfValue(qint64 value) {
    if (value < -32768 || value > 32767)
        return std::nullopt;
    return std::uint16_t(value + 32768);
}

double WyznaczPrzelicznik(int sourceBlock) {
    // A number outside the catalogue returns before the table is indexed and leaves SelectedBlock
    // as it was.
    if (!BlockCatalogueTable::isEntry(sourceBlock))
        return 1;
    blockState().SelectedBlock = std::uint8_t(sourceBlock);
    return modMain::GetDecimalDivisor(blockState().BlockTable[sourceBlock].Decimals);
}

bool LockOutput(int k, LockMode mode, std::uint16_t value) {
    const LinkState& s = linkState();
    // The value goes low byte first: 5000 is sent as 136, then 19.
    modRozkazy::SendCommand(s.DeviceAddress, modRozkazy::CmdLockOutput, std::uint8_t(k), mode,
                            std::uint8_t(value & 0xFF), std::uint8_t(value >> 8), 0, 0, true, 3);
    return !s.NoAnswer;
}

} // namespace aout
