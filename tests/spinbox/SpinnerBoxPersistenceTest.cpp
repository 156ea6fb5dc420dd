// Saving and loading the persisted properties through a host's property bag.
#include "spinbox/OleColor.h"
#include "spinbox/PropertyBag.h"
#include "spinbox/SpinnerBox.h"

#include <QLineEdit>
#include <QWidget>

#include <gtest/gtest.h>

namespace {

// Logs the names in the order they are read or written, over a map-backed bag.
class RecordingBag : public PropertyBag {
public:
    // The default is passed on unchanged, so the box gets the same answer as from the plain map
    // and only the name is logged in addition.
    QVariant ReadProperty(const QString& name, const QVariant& defaultValue) const override {
        reads << name;
        return map.ReadProperty(name, defaultValue);
    }
    void WriteProperty(const QString& name, const QVariant& value, const QVariant& defaultValue) override {
        writes << name;
        map.WriteProperty(name, value, defaultValue);
    }
    // Reading is const in the bag's interface, yet it has to be logged.
    mutable QStringList reads;
    QStringList writes;
    VariantMapPropertyBag map;
};

} // namespace

TEST(SpinnerBoxPersistence, ANewBoxStoresOnlyWhatDiffersFromTheDefaults) {
    SpinnerBox box;
    VariantMapPropertyBag bag;
    box.WriteProperties(bag);
    // Properties equal to their defaults are left out. The text is stored even at 00:00:00, and
    // the font object is stored as well. The keys come back sorted, not in the order they were
    // written.
    EXPECT_EQ(bag.values().keys(), (QStringList{"Font", "Value"}));
    EXPECT_EQ(bag.values().value(QStringLiteral("Value")).toString(), QStringLiteral("00:00:00"));
}

// The properties differ from their defaults, so a key that was not saved or not loaded would show
// up as a default. The fractions 11.5, 100.5 and 0.25 are exact in binary, which allows comparing
// them with ==.
TEST(SpinnerBoxPersistence, EveryPropertyComesBack) {
    SpinnerBox saved;
    saved.setBorderStyle(SpinnerBox::Border_Style::FixedSingle);
    saved.setFontName(QStringLiteral("DejaVu Serif"));
    saved.setFontSize(11.5f);
    QFont font = saved.Font();
    font.setBold(true);
    font.setItalic(true);
    font.setStrikeOut(true);
    font.setUnderline(true);
    saved.setFontObject(font);
    // An unfinished time has to survive the round trip with its underscore in place.
    saved.setValueTime(QStringLiteral("01:2_:03"));
    saved.setBackColor(0x000000FF);
    saved.setForeColor(0x00FF0000);
    saved.setMax(100.5f);
    saved.setMin(10);
    saved.setIncrement(0.25f);
    saved.setDecimals(2);
    saved.setUpDown_Pos(SpinnerBox::UpDownPos::P_Left);
    VariantMapPropertyBag bag;
    saved.WriteProperties(bag);

    SpinnerBox loaded;
    loaded.ReadProperties(bag);
    EXPECT_EQ(loaded.BorderStyle(), SpinnerBox::Border_Style::FixedSingle);
    EXPECT_EQ(loaded.FontName(), QStringLiteral("DejaVu Serif"));
    EXPECT_EQ(loaded.FontSize(), 11.5f);
    EXPECT_TRUE(loaded.FontBold());
    EXPECT_TRUE(loaded.FontItalic());
    EXPECT_TRUE(loaded.FontStrikethru());
    EXPECT_TRUE(loaded.FontUnderline());
    EXPECT_EQ(loaded.ValueTime(), QStringLiteral("01:2_:03"));
    EXPECT_EQ(loaded.BackColor(), 0x000000FFu);
    EXPECT_EQ(loaded.ForeColor(), 0x00FF0000u);
    EXPECT_EQ(loaded.Max(), 100.5f);
    EXPECT_EQ(loaded.Min(), 10.0f);
    EXPECT_EQ(loaded.Increment(), 0.25f);
    EXPECT_EQ(loaded.Decimals(), 2);
    EXPECT_EQ(loaded.UpDown_Pos(), SpinnerBox::UpDownPos::P_Left);
    EXPECT_EQ(loaded.StoredSeconds(), 0) << "a loaded time is not the last good time";
}

TEST(SpinnerBoxPersistence, TheArrowSideIsStoredOnlyWhenLeftAndMovesTheArrowsWithTheNextResize) {
    SpinnerBox box;
    VariantMapPropertyBag right;
    box.WriteProperties(right);
    EXPECT_FALSE(right.values().contains(QStringLiteral("UpDown Position")));

    box.setUpDown_Pos(SpinnerBox::UpDownPos::P_Left);
    VariantMapPropertyBag left;
    box.WriteProperties(left);
    // Left is stored as 1. Right is the default and leaves no key behind.
    EXPECT_EQ(left.values().value(QStringLiteral("UpDown Position")).toInt(), 1);

    QWidget holder;
    auto* loaded = new SpinnerBox(&holder);
    holder.show();
    loaded->resize(200, 30);
    const QWidget* arrows = loaded->findChild<QWidget*>(QStringLiteral("UpDown1"));
    const int rightX = arrows->x();
    loaded->ReadProperties(left);
    // Loading records the side without laying the parts out again, so the arrows have not moved
    // yet.
    EXPECT_EQ(arrows->x(), rightX);
    // The size has to differ, if only by one pixel, because Qt sends no resize event for an
    // unchanged size.
    loaded->resize(201, 30);
    EXPECT_LT(arrows->x(), rightX);
}

// The properties first get other values, so the checks can tell a load that writes the default
// from one that skips a missing key. Only the stored seconds are outside loading and keep their
// 60.
TEST(SpinnerBoxPersistence, MissingKeysLoadTheirDefaults) {
    SpinnerBox box;
    box.setMax(5);
    box.setMin(2);
    box.setIncrement(3);
    box.setDecimals(4);
    box.setBackColor(0x0000FF00);
    box.setBorderStyle(SpinnerBox::Border_Style::FixedSingle);
    box.setValueSeconds(60);
    box.ReadProperties(VariantMapPropertyBag());
    EXPECT_EQ(box.Max(), 0.0f);
    EXPECT_EQ(box.Min(), 0.0f);
    EXPECT_EQ(box.Increment(), 1.0f);
    EXPECT_EQ(box.Decimals(), 0);
    EXPECT_EQ(box.BackColor(), OleColors::White);
    EXPECT_EQ(box.BorderStyle(), SpinnerBox::Border_Style::None);
    EXPECT_EQ(box.FontName(), QStringLiteral("arial"));
    EXPECT_EQ(box.FontSize(), 8.0f);
    EXPECT_EQ(box.ValueTime(), QStringLiteral("00:00:00")) << "no Value loads as 00:00:00";
    EXPECT_EQ(box.StoredSeconds(), 60) << "loading leaves the last good time alone";
}

// Text shaped like a time is taken as it is, open positions included. Anything else, a plain
// number too, loads as 00:00:00.
TEST(SpinnerBoxPersistence, AStoredValueThatIsNoTimeLoadsAsZero) {
    const struct {
        QVariant value;
        const char* text;
    } cases[] = {
        {QStringLiteral("12:34:56"), "12:34:56"},
        {QStringLiteral("1_:__:__"), "1_:__:__"},
        {QStringLiteral("abc"), "00:00:00"},
        {QStringLiteral("500"), "00:00:00"},
        {QVariant(0), "00:00:00"},
    };
    for (const auto& c : cases) {
        SpinnerBox box;
        // Starting from 01:02:03 shows that unusable text is replaced by zero and does not leave
        // the old time standing.
        box.setValueSeconds(3723);
        box.ReadProperties(VariantMapPropertyBag({{QStringLiteral("Value"), c.value}}));
        EXPECT_EQ(box.ValueTime(), QString::fromLatin1(c.text)) << c.value.toString().toStdString();
    }
}

// A bad value costs only its own property, and the others still load. 1e300 does not fit a float,
// 70000 exceeds the 32767 of a qint16, and 7 is no border style.
TEST(SpinnerBoxPersistence, StoredValuesOfTheWrongTypeOrRangeLoadTheirDefaults) {
    SpinnerBox box;
    box.ReadProperties(VariantMapPropertyBag({
        {QStringLiteral("Max"), QStringLiteral("abc")},
        {QStringLiteral("Min"), 1e300},
        {QStringLiteral("Increment"), std::numeric_limits<double>::quiet_NaN()},
        {QStringLiteral("Decimals"), 70000},
        {QStringLiteral("FontSize"), -3},
        {QStringLiteral("BorderStyle"), 7},
        {QStringLiteral("BackColor"), static_cast<qint32>(OleColors::ButtonFace)}, // as a signed number
        {QStringLiteral("ForeColor"), QVariant::fromValue(0x80000008u)},
    }));
    EXPECT_EQ(box.Max(), 0.0f);
    EXPECT_EQ(box.Min(), 0.0f);
    EXPECT_EQ(box.Increment(), 1.0f);
    EXPECT_EQ(box.Decimals(), 0);
    EXPECT_EQ(box.FontSize(), 8.0f);
    EXPECT_EQ(box.BorderStyle(), SpinnerBox::Border_Style::None);
    // A system colour has its top bit set and so is negative as a signed number. Loading must keep
    // the 32 bits and not reject the sign.
    EXPECT_EQ(box.BackColor(), OleColors::ButtonFace);
    EXPECT_EQ(box.ForeColor(), 0x80000008u);
}

// Halves go to the even neighbour: 2.5 becomes 2 and 3.5 becomes 4. The same number is loaded into
// two properties because their defaults differ. -0.5 gives 0 for both, and the colour proves that
// this is a rounded 0, since a rejected value would have given white.
TEST(SpinnerBoxPersistence, StoredFloatingNumbersBecomeWholeHalfToEvenOrTheDefault) {
    const struct {
        QVariant stored;
        qint16 decimals;
        OleColor colour;
    } cases[] = {
        {2.5, 2, 2},
        {3.5, 4, 4},
        {-0.5, 0, 0},
        {QVariant::fromValue(7.0f), 7, 7},
        {1e300, 0, OleColors::White},
        {std::numeric_limits<double>::infinity(), 0, OleColors::White},
    };
    for (const auto& c : cases) {
        SpinnerBox box;
        box.ReadProperties(VariantMapPropertyBag(
            {{QStringLiteral("Decimals"), c.stored}, {QStringLiteral("BackColor"), c.stored}}));
        EXPECT_EQ(box.Decimals(), c.decimals) << c.stored.toDouble();
        EXPECT_EQ(box.BackColor(), c.colour) << c.stored.toDouble();
    }
}

// Hosts with a sequential store would depend on this order, and it is not the same both ways:
// writing starts with the border style, reading with the text. Font is written but not read back,
// as the separate font keys carry its parts.
TEST(SpinnerBoxPersistence, KeysAreReadAndWrittenInTheirOrder) {
    SpinnerBox box;
    RecordingBag bag;
    box.WriteProperties(bag);
    // The log holds the names of properties at their defaults too, because it is filled before the
    // map decides whether to keep the value.
    EXPECT_EQ(bag.writes,
              (QStringList{"BorderStyle", "FontName", "FontSize", "FontStrikethru", "FontUnderline",
                           "FontBold", "FontItalic", "Value", "BackColor", "ForeColor", "Font", "Max", "Min",
                           "Increment", "Decimals", "UpDown Position"}));
    box.ReadProperties(bag);
    EXPECT_EQ(bag.reads, (QStringList{"Value", "BackColor", "ForeColor", "FontBold", "FontItalic", "FontName",
                                      "FontSize", "FontStrikethru", "FontUnderline", "BorderStyle", "Max",
                                      "Min", "Increment", "Decimals", "UpDown Position"}));
}

// Writing a default has to delete an earlier value. If the 5 stayed in the map, the next load
// would bring it back in place of 0.
TEST(VariantMapPropertyBag, ADefaultRemovesAnOlderValueAndOnlyTheSameTypeCountsAsDefault) {
    VariantMapPropertyBag bag;
    bag.WriteProperty(QStringLiteral("Max"), 5.0f, 0.0f);
    bag.WriteProperty(QStringLiteral("Max"), 0.0f, 0.0f);
    EXPECT_FALSE(bag.values().contains(QStringLiteral("Max")));
    EXPECT_EQ(bag.ReadProperty(QStringLiteral("Max"), 0.0f).toFloat(), 0.0f);
    // The text 0 and the number 0 would be equal after conversion, but their types differ, so the
    // text is not taken for the default and is stored.
    bag.WriteProperty(QStringLiteral("Value"), QStringLiteral("0"), QVariant::fromValue(qint16(0)));
    EXPECT_EQ(bag.values().value(QStringLiteral("Value")), QVariant(QStringLiteral("0")));
}
