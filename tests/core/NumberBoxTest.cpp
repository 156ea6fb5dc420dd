// The one reader of number boxes and of the IR point grid: decimal comma or point whatever the
// locale, digit groups.
#include "core/NumberText.h"

#include <QLocale>

#include <gtest/gtest.h>

#include <optional>

// No value and zero are different results: "0" gives 0, while blank text and dashes give nothing.
// A comma and a point together are refused, as is an exponent.
TEST(NumberBoxValue, CommaOrPointAndDigitGroupsInEveryLocale) {
    struct Case {
        const char* text;
        std::optional<double> value;
    } cases[] = {
        {"20,95", 20.95},
        {"20.95", 20.95},
        {"1 234 567", 1234567},
        {"127 155", 127155},
        {" -1 000 ", -1000},
        {" -1 234,5 ", -1234.5},
        {"1\u00A0234", 1234},
        {"+7", 7},
        {",5", 0.5},
        {"12.", 12},
        {"0", 0},
        {"", std::nullopt},
        {"   ", std::nullopt},
        {"---", std::nullopt},
        {"------", std::nullopt},
        {"inf", std::nullopt},
        {"nan", std::nullopt},
        {"1e400", std::nullopt},
        {"12a", std::nullopt},
        {"1,234.5", std::nullopt},
        {"1e3", std::nullopt},
        {"-", std::nullopt},
        {"5-", std::nullopt},
    };
    // The default locale holds for the whole process. German and Polish write a decimal comma and
    // C a point, yet the results must be the same.
    for (const QLocale& locale : {QLocale::c(), QLocale(QLocale::Polish), QLocale(QLocale::German)}) {
        QLocale::setDefault(locale);
        for (const Case& c : cases)
            EXPECT_EQ(modMain::NumberBoxValue(QString::fromUtf8(c.text)), c.value)
                << c.text << " in " << locale.name().toStdString();
    }
    // Leaves the C locale as the default for the tests that follow.
    QLocale::setDefault(QLocale::c());
    // 400 nines exceed the largest double, about 1.8e308, and must give no value instead of
    // infinity.
    EXPECT_FALSE(modMain::NumberBoxValue(QString(400, u'9')));
}
