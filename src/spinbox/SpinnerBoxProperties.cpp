// Loading and saving the persisted properties of SpinnerBox.
#include "spinbox/PropertyBag.h"
#include "spinbox/SpinnerBox.h"
#include "spinbox/TimeSpinRules.h"

#include <QLineEdit>

#include <cmath>
#include <limits>
#include <optional>

namespace {

const QString KeyValue = QStringLiteral("Value");
const QString KeyBackColor = QStringLiteral("BackColor");
const QString KeyForeColor = QStringLiteral("ForeColor");
const QString KeyFontBold = QStringLiteral("FontBold");
const QString KeyFontItalic = QStringLiteral("FontItalic");
const QString KeyFontName = QStringLiteral("FontName");
const QString KeyFontSize = QStringLiteral("FontSize");
const QString KeyFontStrikethru = QStringLiteral("FontStrikethru");
const QString KeyFontUnderline = QStringLiteral("FontUnderline");
const QString KeyBorderStyle = QStringLiteral("BorderStyle");
const QString KeyFont = QStringLiteral("Font");
const QString KeyMax = QStringLiteral("Max");
const QString KeyMin = QStringLiteral("Min");
const QString KeyIncrement = QStringLiteral("Increment");
const QString KeyDecimals = QStringLiteral("Decimals");
const QString KeyUpDownPosition = QStringLiteral("UpDown Position");

const QString DefaultFontName = QStringLiteral("arial");
constexpr float DefaultFontSize = 8.0f;
constexpr qint32 DefaultBackColor = 16777215;
constexpr qint32 DefaultForeColor = 0;

QVariant Int16(qint16 value) {
    return QVariant::fromValue(value);
}
QVariant Int32(qint32 value) {
    return QVariant::fromValue(value);
}
QVariant Single(float value) {
    return QVariant::fromValue(value);
}
QVariant Boolean(bool value) {
    return QVariant::fromValue(value);
}

// A whole number from a stored value: a floating one is rounded half to even, the way a stored
// number becomes an integer, once it is known to be finite and within range.
std::optional<qlonglong> WholeNumber(const QVariant& stored) {
    const int type = stored.metaType().id();
    if (type == QMetaType::Double || type == QMetaType::Float) {
        const double value = stored.toDouble();
        if (!std::isfinite(value) ||
            std::fabs(value) > static_cast<double>(std::numeric_limits<quint32>::max()))
            return std::nullopt;
        return static_cast<qlonglong>(std::nearbyint(value));
    }
    bool ok = false;
    const qlonglong value = stored.toLongLong(&ok);
    return ok ? std::optional<qlonglong>(value) : std::nullopt;
}

// A stored value that is not of its key's type, or out of its range, loads as the default.
qint16 ReadInt16(const PropertyBag& bag, const QString& key, qint16 fallback) {
    const std::optional<qlonglong> value = WholeNumber(bag.ReadProperty(key, Int16(fallback)));
    if (!value || *value < std::numeric_limits<qint16>::min() || *value > std::numeric_limits<qint16>::max())
        return fallback;
    return static_cast<qint16>(*value);
}

// Colours are 32 bits either way round: 0x8000000F may come back as a negative number.
OleColor ReadColor(const PropertyBag& bag, const QString& key, qint32 fallback) {
    const std::optional<qlonglong> value = WholeNumber(bag.ReadProperty(key, Int32(fallback)));
    if (!value || *value < std::numeric_limits<qint32>::min() || *value > std::numeric_limits<quint32>::max())
        return static_cast<OleColor>(fallback);
    return static_cast<OleColor>(*value);
}

float ReadSingle(const PropertyBag& bag, const QString& key, float fallback) {
    bool ok = false;
    const double value = bag.ReadProperty(key, Single(fallback)).toDouble(&ok);
    if (!ok || !std::isfinite(value) || std::fabs(value) > std::numeric_limits<float>::max())
        return fallback;
    return static_cast<float>(value);
}

bool ReadBoolean(const PropertyBag& bag, const QString& key, bool fallback) {
    const QVariant value = bag.ReadProperty(key, Boolean(fallback));
    return value.canConvert<bool>() ? value.toBool() : fallback;
}

} // namespace

void SpinnerBox::ReadProperties(const PropertyBag& bag) {
    // Without a "Value" the default is the number 0, which the mask refuses like any other
    // text of the wrong shape; such a box starts at 00:00:00 instead of failing to load.
    const QString value = bag.ReadProperty(KeyValue, Int16(0)).toString();
    WriteText(TimeSpinRules::FitsTimeMask(value) ? value : TimeSpinRules::FormatTime(0));

    m_backColor = ReadColor(bag, KeyBackColor, DefaultBackColor);
    m_foreColor = ReadColor(bag, KeyForeColor, DefaultForeColor);
    ApplyColours();

    QFont font = m_text->font();
    font.setBold(ReadBoolean(bag, KeyFontBold, false));
    font.setItalic(ReadBoolean(bag, KeyFontItalic, false));
    font.setFamily(bag.ReadProperty(KeyFontName, DefaultFontName).toString());
    const float size = ReadSingle(bag, KeyFontSize, DefaultFontSize);
    font.setPointSizeF(size > 0.0f && size <= MaxFontSize ? size : DefaultFontSize);
    font.setStrikeOut(ReadBoolean(bag, KeyFontStrikethru, false));
    font.setUnderline(ReadBoolean(bag, KeyFontUnderline, false));
    m_text->setFont(font);

    const qint16 border = ReadInt16(bag, KeyBorderStyle, 0);
    setBorderStyle(border == static_cast<qint16>(Border_Style::FixedSingle) ? Border_Style::FixedSingle
                                                                            : Border_Style::None);
    m_max = ReadSingle(bag, KeyMax, 0.0f);
    m_min = ReadSingle(bag, KeyMin, 0.0f);
    m_increment = ReadSingle(bag, KeyIncrement, 1.0f);
    m_decimals = ReadInt16(bag, KeyDecimals, 0);
    // The arrows move with the next size change.
    m_upDownPos = static_cast<UpDownPos>(ReadInt16(bag, KeyUpDownPosition, 0));
}

void SpinnerBox::WriteProperties(PropertyBag& bag) const {
    bag.WriteProperty(KeyBorderStyle, Int16(static_cast<qint16>(m_borderStyle)), Int16(0));
    bag.WriteProperty(KeyFontName, FontName(), DefaultFontName);
    bag.WriteProperty(KeyFontSize, Single(FontSize()), Single(DefaultFontSize));
    bag.WriteProperty(KeyFontStrikethru, Boolean(FontStrikethru()), Boolean(false));
    bag.WriteProperty(KeyFontUnderline, Boolean(FontUnderline()), Boolean(false));
    bag.WriteProperty(KeyFontBold, Boolean(FontBold()), Boolean(false));
    bag.WriteProperty(KeyFontItalic, Boolean(FontItalic()), Boolean(false));
    bag.WriteProperty(KeyValue, Text(), Int16(0));
    bag.WriteProperty(KeyBackColor, Int32(static_cast<qint32>(m_backColor)), Int32(DefaultBackColor));
    bag.WriteProperty(KeyForeColor, Int32(static_cast<qint32>(m_foreColor)), Int32(DefaultForeColor));
    // Kept for readers that take the whole font; loading builds the font from the keys above.
    bag.WriteProperty(KeyFont, m_text->font(), QFont(QStringLiteral("MS Sans Serif")));
    bag.WriteProperty(KeyMax, Single(m_max), Single(0.0f));
    bag.WriteProperty(KeyMin, Single(m_min), Single(0.0f));
    bag.WriteProperty(KeyIncrement, Single(m_increment), Single(1.0f));
    bag.WriteProperty(KeyDecimals, Int16(m_decimals), Int16(0));
    bag.WriteProperty(KeyUpDownPosition, Int16(static_cast<qint16>(m_upDownPos)), Int16(0));
}
