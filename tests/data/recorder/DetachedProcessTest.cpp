// A program started apart from this one: what is read of its process, a start that fails, and
// its end learnt even while nobody reaps it.
#include "data/recorder/DetachedProcess.h"
#include "common/FileFixtures.h"
#include "core/Waits.h"

#include <QSignalSpy>
#include <QTemporaryDir>

#include <gtest/gtest.h>

#include <unistd.h>

namespace {

struct StatCase {
    const char* what;
    const char* text;
    char state; // 0: not readable
    quint64 startTime;
};

TEST(DetachedProcessStat, StateAndStartTimeOfEveryNameAndNothingOfABrokenLine) {
    const StatCase cases[] = {
        {"plain",
         "4242 (fake-loader) S 1 4242 4242 0 -1 4194560 120 0 0 0 0 0 0 0 20 0 1 0 98765 2691072 210", 'S',
         98765},
        {"name with blanks and brackets", "17 (a) b (c) Z 1 17 17 0 -1 0 0 0 0 0 0 0 0 0 20 0 1 0 5 0 0", 'Z',
         5},
        {"line end", "17 (sh) R 1 17 17 0 -1 0 0 0 0 0 0 0 0 0 20 0 1 0 12345678901\n", 'R', 12345678901ULL},
        {"cut before the start time", "17 (sh) S 1 17 17 0 -1 0 0 0 0 0 0 0 0 0 20 0 1 0", 0, 0},
        {"no name", "17 sh S 1 17 17 0 -1 0 0 0 0 0 0 0 0 0 20 0 1 0 5", 0, 0},
        {"start time not a number", "17 (sh) S 1 17 17 0 -1 0 0 0 0 0 0 0 0 0 20 0 1 0 x5", 0, 0},
        {"empty", "", 0, 0},
    };
    for (const StatCase& c : cases) {
        SCOPED_TRACE(c.what);
        const auto stat = DetachedProcess::ParseStat(QByteArrayView(c.text));
        if (!c.state) {
            EXPECT_FALSE(stat);
            continue;
        }
        ASSERT_TRUE(stat);
        EXPECT_EQ(stat->state, c.state);
        EXPECT_EQ(stat->startTime, c.startTime);
    }
}

TEST(DetachedProcess, AProgramThatCannotStartSaysWhy) {
    DetachedProcess process;
    QString error;
    EXPECT_FALSE(process.start(QStringLiteral("/nonexistent/loader"), {}, &error));
    EXPECT_FALSE(error.isEmpty());
    EXPECT_FALSE(process.running());
}

// The process is no child of this program: it ends on its own and is learnt to have ended
// whether or not anybody has reaped it yet.
TEST(DetachedProcess, RunsApartAndItsEndIsLearnt) {
    QTemporaryDir folder;
    const QString parentFile = folder.filePath(QStringLiteral("parent"));
    DetachedProcess process;
    QSignalSpy ended(&process, &DetachedProcess::finished);
    QString error;
    ASSERT_TRUE(
        process.start(QStringLiteral("/bin/sh"),
                      {QStringLiteral("-c"),
                       QStringLiteral("read -r pid name state ppid rest < /proc/$$/stat; echo $ppid > '%1'")
                           .arg(parentFile)},
                      &error))
        << error.toStdString();
    EXPECT_TRUE(process.running());
    EXPECT_GT(process.processId(), 0);
    ASSERT_TRUE(modMain::WaitUntil([&ended] { return ended.size() > 0; }, std::chrono::seconds(30)));
    EXPECT_FALSE(process.running());
    const qint64 parent = readTestFile(parentFile).trimmed().toLongLong();
    EXPECT_GT(parent, 0);
    EXPECT_NE(parent, qint64(::getpid()));
}

} // namespace
