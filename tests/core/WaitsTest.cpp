#include "core/Waits.h"
#include "core/CoreState.h"
#include "core/TextLines.h"

#include <QTimer>

#include <gtest/gtest.h>

TEST(KeepFirstLines, KeepsUpToTheLineFeedBeforeTheLimit) {
    struct Case {
        QString text;
        int n;
        QString expected;
    } cases[] = {
        {"a\nb\nc\n", 3, "a\nb\n"},
        {"a\nb\nc\n", 10, "a\nb\nc\n"}, // fewer line feeds: unchanged
        {"a\nb", 3, "a\nb"},
        {"\nx\ny\n", 2, "\nx\n"}, // a line feed in the first character is not counted
        {"", 1000, ""},
    };
    for (const Case& c : cases)
        EXPECT_EQ(modMain::KeepFirstLines(c.text, c.n), c.expected) << c.text.toStdString() << " n=" << c.n;
}

TEST(KeepFirstLines, ALogOfThousandLinesKeeps999Old) {
    QString text;
    for (int i = 0; i < 1500; ++i)
        text += QStringLiteral("line %1\r\n").arg(i);
    EXPECT_EQ(modMain::KeepFirstLines(text, 1000).count(u'\n'), 999);
}

TEST(WaitSeconds, LastsBetweenNAndNPlusOneSecondsAlsoAcrossMidnight) {
    EXPECT_NEAR(modMain::WaitSecondsDuration(86399.6, 2), 2.9, 1e-9); // 23:59:59.6
    EXPECT_NEAR(modMain::WaitSecondsDuration(100.4, 2), 2.1, 1e-9);
    EXPECT_NEAR(modMain::WaitSecondsDuration(100.0, 1), 1.5, 1e-9);
}

TEST(Waits, NestedWaitsDoNotStallEachOther) {
    coreState().WaitTickMs = 10;
    constexpr int outerLength = 8, innerLength = 12;
    // Ticks of the wait's length, counted while the waits run.
    int ticks = 0;
    QTimer tick;
    tick.setTimerType(Qt::PreciseTimer);
    QObject::connect(&tick, &QTimer::timeout, [&ticks] { ++ticks; });
    bool innerDone = false;
    // Half a tick into the outer wait, a timer starts a longer inner wait of its own.
    QTimer::singleShot(coreState().WaitTickMs / 2, [&innerDone] {
        modMain::WaitTicks(innerLength);
        innerDone = true;
    });
    tick.start(coreState().WaitTickMs);
    modMain::WaitTicks(outerLength);
    const int outerTicks = ticks;
    ASSERT_TRUE(innerDone) << "the inner wait never ran inside the outer one";
    // The outer wait's own time ran out during the inner one: it ends with it (about
    // innerLength ticks), not with some of its own ticks still to wait after it.
    EXPECT_LE(outerTicks, innerLength + 3);
    coreState() = CoreState{};
}

TEST(Waits, WaitUntilEndsWhenTheConditionHolds) {
    bool flag = false;
    QTimer::singleShot(20, [&] { flag = true; });
    EXPECT_TRUE(modMain::WaitUntil([&] { return flag; }, std::chrono::seconds(5)));
    EXPECT_FALSE(modMain::WaitUntil([] { return false; }, std::chrono::milliseconds(10)));
}
