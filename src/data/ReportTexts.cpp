/*
 * Turns a stored record into the texts of a report, one field at a time. Callers translate a field
 * name with FieldRefOf and a result type with ResultTypeOf, then pass both to FieldText for a
 * record. FieldText picks the member and sends quantities, outputs, states and lines to their own
 * helpers, which apply the result type. Names and units are looked up with a fixed module type, so
 * the same record reads alike whichever analyser is connected.
 */
#include "data/ReportTexts.h"

#include "core/AppState.h"
#include "core/CodeTables.h"
#include "core/Encodings.h"

#include <array>

namespace report {

namespace {

// The names of a report do not follow the connected analyser: module type 0 stands for a main
// unit without special blocks or units.
constexpr int FixedModuleType = 0;
// Blocks from here on are no quantity of an analogue output.
constexpr int OutputBlockLimit = 64;

QString bytesText(std::uint8_t value) {
    return QString::number(value);
}

// Name, ": ", value text, " ", unit text.
QString formattedValue(const Field& f, int gasCode) {
    // A gas code other than NoGas replaces the block's own name with the gas name.
    const QString name = gasCode != NoGas ? modMain::GetIrGasName(gasCode) : BlockName(f.block);
    return name + QStringLiteral(": ") + FormatByDecimals(f.value, f.decimalCode) + u' ' +
           UnitName(f.unitCode);
}

// Value gives the stored whole number without its decimal point, ValueOnDP the same number with
// the decimals applied, and Other an empty text.
QString valueText(const Field& f, int gasCode, ResultType type) {
    switch (type) {
    case ResultType::Formatted:
        return formattedValue(f, gasCode);
    case ResultType::Value:
        return QString::number(f.value);
    case ResultType::ValueOnDP:
        return FormatByDecimals(f.value, f.decimalCode);
    case ResultType::Other:
        break;
    }
    return {};
}

QString outputText(const Record& r, int place, int gasCode, ResultType type) {
    const Field& f = r.outputs[place];
    // "---" is returned before the type is looked at, so an output without a quantity or value
    // shows it for each result type.
    if (f.block >= OutputBlockLimit || f.value == NoValue)
        return QStringLiteral("---");
    if (type != ResultType::Formatted)
        return valueText(f, gasCode, type);
    // Places 0 to 3 have their level in mV, the later ones in uA. The level is added only to the
    // formatted text, after "; ", the mark by which SplitOutputCell finds the unit.
    const QString levelUnit = place < 4 ? QStringLiteral("mV") : QStringLiteral("uA");
    return formattedValue(f, gasCode) + QStringLiteral("; ") + QString::number(f.level) + u' ' + levelUnit;
}

// Relays and PWM: the byte for "formated" and "value", nothing for "valueOnDP".
QString stateText(std::uint8_t value, ResultType type) {
    return type == ResultType::Formatted || type == ResultType::Value ? bytesText(value) : QString();
}

QString linesText(std::uint8_t value, ResultType type) {
    switch (type) {
    case ResultType::Formatted:
        return modMain::ByteToBitString(value);
    case ResultType::Value:
        return bytesText(value);
    default:
        return {};
    }
}

// "display3" -> 2 for prefix "display"; -1 unless the name is the prefix and one digit 1..8.
int numberedIndex(const QString& name, QLatin1StringView prefix) {
    // The length is checked first, so "display" and "display10" are refused and back() below is
    // the one character after the prefix.
    if (name.size() != prefix.size() + 1 || !name.startsWith(prefix))
        return -1;
    // '0' gives -1 and '9' gives 8; both lie outside 0 to 7 and are refused.
    const int digit = name.back().unicode() - u'1';
    return digit >= 0 && digit < 8 ? digit : -1;
}

} // namespace

// The match is exact and case-sensitive: the spelling is "formated", and "formatted" gives Other.
ResultType ResultTypeOf(const QString& name) {
    if (name == QLatin1StringView("formated"))
        return ResultType::Formatted;
    if (name == QLatin1StringView("value"))
        return ResultType::Value;
    if (name == QLatin1StringView("valueOnDP"))
        return ResultType::ValueOnDP;
    return ResultType::Other;
}

// The fixed names are tried first and carry index 0; "display1" to "display8" and "anaout1" to
// "anaout8" carry 0 to 7.
FieldRef FieldRefOf(const QString& name) {
    using Kind = FieldRef::Kind;
    static const std::array<std::pair<QLatin1StringView, Kind>, 8> plain{{
        {QLatin1StringView("number"), Kind::Number},
        {QLatin1StringView("datetime"), Kind::DateTime},
        {QLatin1StringView("status"), Kind::Status},
        {QLatin1StringView("relay1"), Kind::Relay1},
        {QLatin1StringView("relay2"), Kind::Relay2},
        {QLatin1StringView("pwm3"), Kind::Pwm3},
        {QLatin1StringView("inouts1"), Kind::InOuts1},
        {QLatin1StringView("inouts2"), Kind::InOuts2},
    }};
    for (const auto& [text, kind] : plain)
        if (name == text)
            return {kind, 0};
    if (const int i = numberedIndex(name, QLatin1StringView("display")); i >= 0)
        return {Kind::Display, i};
    if (const int i = numberedIndex(name, QLatin1StringView("anaout")); i >= 0)
        return {Kind::AnaOut, i};
    return {};
}

// The index is used on the record's arrays without a check, so it must be one that FieldRefOf
// gave. Number, date and status ignore the result type and the gas code.
QString FieldText(const Record& r, int gasCode, FieldRef field, ResultType type) {
    using Kind = FieldRef::Kind;
    switch (field.kind) {
    case Kind::Number:
        return QString::number(r.number);
    case Kind::DateTime:
        return StampText(r.stamp);
    case Kind::Status:
        return PhaseName(r.phase);
    case Kind::Display: {
        const Field& f = r.fields[field.index];
        return f.value == NoValue ? QStringLiteral("---") : valueText(f, gasCode, type);
    }
    case Kind::AnaOut:
        return outputText(r, field.index, gasCode, type);
    case Kind::Relay1:
        return stateText(r.relay1(), type);
    case Kind::Relay2:
        return stateText(r.relay2(), type);
    case Kind::Pwm3:
        return stateText(r.pwm3(), type);
    case Kind::InOuts1:
        return linesText(r.inOuts1(), type);
    case Kind::InOuts2:
        return linesText(r.inOuts2(), type);
    case Kind::Unknown:
        break;
    }
    // Reached only for a field of unknown kind, as the other cases return.
    return QString::fromUtf16(UnknownFieldText);
}

QString BlockName(int block) {
    constexpr int unnamedBlock = 63;
    return block == unnamedBlock ? QStringLiteral("???")
                                 : modMain::GetBlockName(block, FixedModuleType, false);
}

QString UnitName(int unitCode) {
    return modMain::GetUnitName(unitCode, FixedModuleType);
}

// Phases 0 to 6 map to TxtTT_018 to TxtTT_024 in order; the range check must come before the array
// is indexed.
QString PhaseName(int phase) {
    static constexpr std::array<const char*, 7> keys{"TxtTT_018", "TxtTT_019", "TxtTT_020", "TxtTT_021",
                                                     "TxtTT_022", "TxtTT_023", "TxtTT_024"};
    if (phase < 0 || phase >= int(keys.size()))
        return QStringLiteral("???");
    return modMain::DictText(QString::fromLatin1(keys[phase]));
}

QString FormatByDecimals(int value, int decimalCode) {
    // Only the lowest three bits count: 10 is binary 1010 and gives 2. Results 4 to 7 give an
    // empty text.
    const int code = decimalCode & 7;
    return code <= 3 ? modMain::FormatByDecimalPoint(value, code) : QString();
}

} // namespace report
