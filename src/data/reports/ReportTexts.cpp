#include "data/reports/ReportTexts.h"

#include "core/AppState.h"
#include "core/CodeTables.h"

#include <QLocale>
#include <QStringBuilder>

#include <array>
#include <cstdlib>

namespace report {

namespace {

// The names of a report do not follow the connected analyser: module type 0 stands for a main
// unit without special blocks or units.
constexpr int FixedModuleType = 0;
// Blocks from here on are no quantity of an analogue output.
constexpr int OutputBlockLimit = 64;

// The names of every byte value, made once: a grid or a conversion asks for them per cell.
using ByteNames = std::array<QString, 256>;
template <typename Name> ByteNames nameTable(Name name) {
    ByteNames names;
    for (int code = 0; code < 256; ++code)
        names[std::size_t(code)] = name(code);
    return names;
}

const QString& blockName(std::uint8_t block) {
    static const ByteNames names = nameTable([](int block) {
        constexpr int unnamedBlock = 63;
        return block == unnamedBlock ? QStringLiteral("???")
                                     : modMain::GetBlockName(block, FixedModuleType, false);
    });
    return names[block];
}

const QString& unitName(std::uint8_t unit) {
    static const ByteNames names =
        nameTable([](int unit) { return modMain::GetUnitName(unit, FixedModuleType); });
    return names[unit];
}

const QString& gasName(std::uint8_t gas) {
    static const ByteNames names = nameTable(modMain::GetIrGasName);
    return names[gas];
}

// Room for up to ten digits, a decimal separator among them and a sign.
using NumberBuffer = std::array<char16_t, 24>;

// The value by its decimal code, written into buffer: the digits of the whole value with the
// system's separator before the last `decimals` of them; empty for the codes 4..7.
QStringView decimalsText(int value, int decimalCode, NumberBuffer& buffer) {
    const int decimals = decimalCode & 7;
    if (decimals > 3)
        return {};
    // At most a few characters: the system's decimal separator.
    static const QString decimalPoint = QLocale::system().decimalPoint().left(8);
    // Filled from the end: the decimals, the separator, the whole part, the sign.
    qsizetype start = qsizetype(buffer.size());
    unsigned rest = unsigned(std::abs(value));
    if (decimals > 0) {
        for (int d = 0; d < decimals; ++d, rest /= 10)
            buffer[std::size_t(--start)] = char16_t(u'0' + rest % 10);
        for (qsizetype i = decimalPoint.size() - 1; i >= 0; --i)
            buffer[std::size_t(--start)] = decimalPoint[i].unicode();
    }
    do {
        buffer[std::size_t(--start)] = char16_t(u'0' + rest % 10);
        rest /= 10;
    } while (rest > 0);
    if (value < 0)
        buffer[std::size_t(--start)] = u'-';
    return QStringView(buffer.data() + start, qsizetype(buffer.size()) - start);
}

void appendNumber(QString& out, int value) {
    NumberBuffer buffer;
    out += decimalsText(value, 0, buffer);
}

const QString& nameOf(const Field& f, int gasCode) {
    return gasCode != NoGas ? gasName(std::uint8_t(gasCode)) : blockName(f.block);
}

void appendValue(QString& out, const Field& f, int gasCode, ResultType type) {
    NumberBuffer buffer;
    switch (type) {
    case ResultType::Formatted:
        // Name, ": ", value text, " ", unit text: one append, the grid and the conversion ask
        // for many.
        out += nameOf(f, gasCode) % QStringView(u": ") % decimalsText(f.value, f.decimalCode, buffer) %
               QChar(u' ') % unitName(f.unitCode);
        break;
    case ResultType::Value:
        out += decimalsText(f.value, 0, buffer);
        break;
    case ResultType::ValueOnDP:
        out += decimalsText(f.value, f.decimalCode, buffer);
        break;
    case ResultType::Other:
        break;
    }
}

void appendOutput(QString& out, const Record& r, int place, int gasCode, ResultType type) {
    const Field& f = r.outputs[place];
    if (f.block >= OutputBlockLimit || f.value == NoValue) {
        out += QStringView(u"---");
        return;
    }
    if (type != ResultType::Formatted) {
        appendValue(out, f, gasCode, type);
        return;
    }
    // As a report field, then "; ", the level and its unit.
    NumberBuffer value;
    NumberBuffer level;
    out += nameOf(f, gasCode) % QStringView(u": ") % decimalsText(f.value, f.decimalCode, value) %
           QChar(u' ') % unitName(f.unitCode) % QStringView(u"; ") % decimalsText(f.level, 0, level) %
           (place < 4 ? QStringView(u" mV") : QStringView(u" uA"));
}

// Relays and PWM: the byte for "formated" and "value", nothing for "valueOnDP".
void appendState(QString& out, std::uint8_t value, ResultType type) {
    if (type == ResultType::Formatted || type == ResultType::Value)
        appendNumber(out, value);
}

// "formated": eight digits 0 or 1, bit 7 first; "value": the byte.
void appendLines(QString& out, std::uint8_t value, ResultType type) {
    if (type == ResultType::Value) {
        appendNumber(out, value);
    } else if (type == ResultType::Formatted) {
        std::array<QChar, 8> bits;
        for (int i = 0; i < 8; ++i)
            bits[std::size_t(7 - i)] = QChar(u'0' + ((value >> i) & 1));
        out += QStringView(bits.data(), qsizetype(bits.size()));
    }
}

// "display3" -> 2 for prefix "display"; -1 unless the name is the prefix and one digit 1..8.
int numberedIndex(const QString& name, QLatin1StringView prefix) {
    if (name.size() != prefix.size() + 1 || !name.startsWith(prefix))
        return -1;
    const int digit = name.back().unicode() - u'1';
    return digit >= 0 && digit < 8 ? digit : -1;
}

} // namespace

ResultType ResultTypeOf(const QString& name) {
    if (name == QLatin1StringView("formated"))
        return ResultType::Formatted;
    if (name == QLatin1StringView("value"))
        return ResultType::Value;
    if (name == QLatin1StringView("valueOnDP"))
        return ResultType::ValueOnDP;
    return ResultType::Other;
}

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

void AppendFieldText(QString& out, const Record& r, int gasCode, FieldRef field, ResultType type) {
    using Kind = FieldRef::Kind;
    switch (field.kind) {
    case Kind::Number:
        appendNumber(out, r.number);
        return;
    case Kind::DateTime:
        AppendStampText(out, r.stamp);
        return;
    case Kind::Status:
        out += PhaseName(r.phase);
        return;
    case Kind::Display: {
        const Field& f = r.fields[field.index];
        if (f.value == NoValue)
            out += QStringView(u"---");
        else
            appendValue(out, f, gasCode, type);
        return;
    }
    case Kind::AnaOut:
        appendOutput(out, r, field.index, gasCode, type);
        return;
    case Kind::Relay1:
        appendState(out, r.relay1(), type);
        return;
    case Kind::Relay2:
        appendState(out, r.relay2(), type);
        return;
    case Kind::Pwm3:
        appendState(out, r.pwm3(), type);
        return;
    case Kind::InOuts1:
        appendLines(out, r.inOuts1(), type);
        return;
    case Kind::InOuts2:
        appendLines(out, r.inOuts2(), type);
        return;
    case Kind::Unknown:
        break;
    }
    out += QStringView(UnknownFieldText);
}

QString FieldText(const Record& r, int gasCode, FieldRef field, ResultType type) {
    QString text;
    AppendFieldText(text, r, gasCode, field, type);
    return text;
}

QString BlockName(int block) {
    return block >= 0 && block <= 255 ? blockName(std::uint8_t(block)) : QStringLiteral("???");
}

QString UnitName(int unitCode) {
    return unitCode >= 0 && unitCode <= 255 ? unitName(std::uint8_t(unitCode)) : QStringLiteral("?");
}

QString PhaseName(int phase) {
    static const std::array<QString, 7> keys{QStringLiteral("TxtTT_018"), QStringLiteral("TxtTT_019"),
                                             QStringLiteral("TxtTT_020"), QStringLiteral("TxtTT_021"),
                                             QStringLiteral("TxtTT_022"), QStringLiteral("TxtTT_023"),
                                             QStringLiteral("TxtTT_024")};
    if (phase < 0 || phase >= int(keys.size()))
        return QStringLiteral("???");
    return modMain::DictText(keys[std::size_t(phase)]);
}

QString FormatByDecimals(int value, int decimalCode) {
    NumberBuffer buffer;
    return decimalsText(value, decimalCode, buffer).toString();
}

} // namespace report
