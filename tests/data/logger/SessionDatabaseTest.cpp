// The data logger's session database: its file, the session rule and the save's transaction.
#include "data/logger/SessionDatabase.h"
#include "core/AppState.h"
#include "data/logger/LoggerSessions.h"

#include <QDir>
#include <QFile>
#include <QSqlQuery>
#include <QTemporaryDir>
#include <QVariant>

#include <gtest/gtest.h>

namespace {

using datalogger::LoggerRecord;
using datalogger::LoggerSession;
using datalogger::SaveResult;

// Two serials of eight digits, so that tests can tell our sessions from those of another analyser
// in the same database.
constexpr quint32 OurSerial = 12345678;
constexpr quint32 OtherSerial = 87654321;

QDateTime at(int h, int mi, int s) {
    return QDateTime(QDate(2026, 3, 2), QTime(h, mi, s), Qt::UTC);
}

// The interval decides whether a value continues a session: with 10, the next stamp must come 10 s
// after the last. `v` is the raw number, which the tests also use to find a row again.
LoggerRecord value(const QDateTime& time, double v, int interval = 10) {
    LoggerRecord r;
    r.Time = time;
    r.Value = v;
    r.Avr = interval;
    r.Dp = 2;
    r.Unit = 1;
    return r;
}

class SessionDatabase : public ::testing::Test {
protected:
    void SetUp() override {
        resetAppState();
        // The database file lies in the data folder, so each test works on a file of its own.
        appState().DataFolder = folder.path();
    }
    void TearDown() override { resetAppState(); }

    // Reads one number past the code under test, straight from the tables. A query that fails or
    // finds no row gives -1.
    static qint64 scalar(const char* sql) {
        modDatabase::DbConnection c(true);
        QSqlQuery q(c.database());
        if (!q.exec(QString::fromLatin1(sql)) || !q.next())
            return -1;
        return q.value(0).toLongLong();
    }

    // A save as the window runs it: the sessions as stored, then the records.
    SaveResult save(const QList<LoggerRecord>& records, quint32 serial = OurSerial,
                    const std::function<bool()>& keepGoing = nullptr) {
        // Loaded anew for each save, since the session list decides which values are new and which
        // number comes next. Without a readable database the list is empty.
        QList<LoggerSession> sessions = datalogger::LoadSessions().value_or(QList<LoggerSession>{});
        return datalogger::ResultSaveToDataBase(sessions, serial, records, keepGoing);
    }

    QTemporaryDir folder;
};

TEST_F(SessionDatabase, FirstUseCreatesBothTablesAndALaterStartKeepsTheFile) {
    ASSERT_FALSE(modDatabase::DbFileExists());
    EXPECT_TRUE(modDatabase::DB_Initialize());
    EXPECT_TRUE(modDatabase::DbReady());
    ASSERT_EQ(save({value(at(10, 0, 0), 1)}), SaveResult::Saved);
    // The second call finds the tables and must not create them again, or the value saved just
    // before would be lost.
    EXPECT_TRUE(modDatabase::DB_Initialize());
    EXPECT_EQ(scalar("SELECT COUNT(*) FROM T_Result"), 1);
    EXPECT_EQ(scalar("SELECT COUNT(*) FROM T_Session"), 1);
}

// Two foreign files are tried: a proper SQLite file with another table, and plain text. Neither
// may be accepted, repaired or changed by a single byte.
TEST_F(SessionDatabase, AFileThatIsNoSessionDatabaseIsRefusedAndLeftUntouched) {
    {
        // An SQLite file without the tables.
        ASSERT_TRUE(modDatabase::DB_CreateFile());
        // Query and connection end with this block, so that the file is complete and closed before
        // its bytes are read.
        modDatabase::DbConnection c;
        QSqlQuery q(c.database());
        ASSERT_TRUE(q.exec(QStringLiteral("CREATE TABLE Other (X INTEGER)")));
    }
    QFile sqliteFile(modDatabase::DbFilePath());
    ASSERT_TRUE(sqliteFile.open(QIODevice::ReadOnly));
    const QByteArray sqliteBytes = sqliteFile.readAll();
    sqliteFile.close();
    for (const QByteArray& content : {sqliteBytes, QByteArray("not a database at all\r\n")}) {
        // Each content replaces the file completely, so the second case does not depend on the
        // first.
        QFile f(modDatabase::DbFilePath());
        ASSERT_TRUE(f.open(QIODevice::WriteOnly | QIODevice::Truncate));
        f.write(content);
        f.close();
        EXPECT_FALSE(modDatabase::DB_Initialize());
        EXPECT_FALSE(modDatabase::DbReady());
        ASSERT_TRUE(f.open(QIODevice::ReadOnly));
        EXPECT_EQ(f.readAll(), content);
        f.close();
    }
}

TEST_F(SessionDatabase, ValuesAtTheIntervalFormOneSessionAndAGapOpensTheNext) {
    ASSERT_TRUE(modDatabase::DB_Initialize());
    // The first three values are 10 s apart. The fourth comes 15 s after the third and so opens
    // session 2.
    ASSERT_EQ(save({value(at(10, 0, 0), 1), value(at(10, 0, 10), 2), value(at(10, 0, 20), 3),
                    value(at(10, 0, 35), 4)}),
              SaveResult::Saved);
    const QList<LoggerSession> s = datalogger::LoadSessions().value();
    ASSERT_EQ(s.size(), 2);
    EXPECT_EQ(s[0].Number, 1);
    EXPECT_EQ(s[0].Count, 3);
    EXPECT_EQ(s[0].Start, at(10, 0, 0));
    EXPECT_EQ(s[0].End, at(10, 0, 20));
    // For a stored session the time of the last value and the end are the same moment; the next
    // save continues from there.
    EXPECT_EQ(s[0].LastTime, s[0].End);
    EXPECT_EQ(s[0].Serial, OurSerial);
    EXPECT_EQ(s[0].Dp, 2);
    EXPECT_EQ(s[0].Avr, 10);
    EXPECT_EQ(s[1].Number, 2);
    EXPECT_EQ(s[1].Count, 1);
    EXPECT_EQ(datalogger::GetSessionData(0, 1), "2026-03-02T10:00:00");
    EXPECT_EQ(datalogger::GetSessionData(1, 1), "2026-03-02T10:00:20");
    EXPECT_EQ(datalogger::GetSessionData(2, 2), "1");
    EXPECT_EQ(datalogger::GetSessionData(0, 9), "???");

    const QList<LoggerRecord> loaded = datalogger::SessionDataLoad(s[0]).value();
    // Only the values of the given session are loaded; the fourth one belongs to session 2.
    ASSERT_EQ(loaded.size(), 3);
    EXPECT_EQ(loaded[2].Time, at(10, 0, 20));
    EXPECT_EQ(loaded[2].Value, 3);
    EXPECT_EQ(loaded[2].Dp, 2);
}

// The logger always hands over its whole memory, so a save must pick out the values that are not
// stored yet.
TEST_F(SessionDatabase, ASecondReadWithoutNewValuesInsertsNothingAndNewOnesContinueTheSession) {
    ASSERT_TRUE(modDatabase::DB_Initialize());
    const QList<LoggerRecord> first{value(at(10, 0, 0), 1), value(at(10, 0, 10), 2)};
    ASSERT_EQ(save(first), SaveResult::Saved);
    ASSERT_EQ(save(first), SaveResult::Saved);
    EXPECT_EQ(scalar("SELECT COUNT(*) FROM T_Result"), 2);
    // The two known values are skipped, and the third, exactly one interval after the last,
    // extends session 1 instead of opening another.
    ASSERT_EQ(save(first + QList<LoggerRecord>{value(at(10, 0, 20), 3)}), SaveResult::Saved);
    EXPECT_EQ(scalar("SELECT COUNT(*) FROM T_Result"), 3);
    EXPECT_EQ(scalar("SELECT COUNT(*) FROM T_Session"), 1);
    // The count in the session row must grow together with the rows in T_Result.
    EXPECT_EQ(scalar("SELECT COUNT_NO FROM T_Session WHERE ID = 1"), 3);
}

// Our value at 10:00:05 lies within the other analyser's session. Were the check for known values
// made without regard to the serial, it would be taken as stored already.
TEST_F(SessionDatabase, AnotherAnalysersSessionHidesNoValueOfOurs) {
    ASSERT_TRUE(modDatabase::DB_Initialize());
    ASSERT_EQ(save({value(at(10, 0, 0), 1), value(at(10, 0, 10), 2)}, OtherSerial), SaveResult::Saved);
    ASSERT_EQ(save({value(at(10, 0, 5), 7)}, OurSerial), SaveResult::Saved);
    EXPECT_EQ(scalar("SELECT COUNT(*) FROM T_Result"), 3);
    // The raw value 7 occurs once, so it identifies our row; it must point to the new session 2
    // and not to 1.
    EXPECT_EQ(scalar("SELECT SESSION_NO FROM T_Result WHERE O2_VALUE = 7"), 2);
    EXPECT_EQ(scalar("SELECT SERIAL_NO FROM T_Session WHERE ID = 2"), OurSerial);
}

TEST_F(SessionDatabase, NewSessionRowsCarryTheNumberTheirValuesPointTo) {
    ASSERT_TRUE(modDatabase::DB_Initialize());
    ASSERT_EQ(save({value(at(10, 0, 0), 1)}), SaveResult::Saved);
    // An hour after the first value, so this opens session 2, which is then deleted again.
    ASSERT_EQ(save({value(at(11, 0, 0), 2)}), SaveResult::Saved);
    {
        // Session 2 removed by hand: the database's own numbering would now give 3.
        modDatabase::DbConnection c;
        QSqlQuery q(c.database());
        ASSERT_TRUE(q.exec(QStringLiteral("DELETE FROM T_Result WHERE SESSION_NO = 2")));
        ASSERT_TRUE(q.exec(QStringLiteral("DELETE FROM T_Session WHERE ID = 2")));
    }
    // With only session 1 left, the next number is 2 again. The session row must be given that
    // number explicitly, or its values would point to a session that is not there.
    ASSERT_EQ(save({value(at(12, 0, 0), 3)}), SaveResult::Saved);
    EXPECT_EQ(scalar("SELECT SESSION_NO FROM T_Result WHERE O2_VALUE = 3"), 2);
    EXPECT_EQ(scalar("SELECT COUNT_NO FROM T_Session WHERE ID = 2"), 1);
}

TEST_F(SessionDatabase, ACancelRollsTheWholeSaveBack) {
    ASSERT_TRUE(modDatabase::DB_Initialize());
    ASSERT_EQ(save({value(at(9, 0, 0), 1)}), SaveResult::Saved);
    QList<LoggerRecord> records;
    // 20 values at the interval, all new, so the number of checks in each phase is known.
    for (int i = 0; i < 20; ++i)
        records << value(at(10, 0, 0).addSecs(10 * i), i);
    // Past the assignment (20 checks) and into the inserts.
    int checks = 0;
    QList<LoggerSession> sessions = datalogger::LoadSessions().value();
    // A copy, because the save works on the list it is given and has to put it back after a
    // cancel.
    const QList<LoggerSession> before = sessions;
    // The callback agrees 30 times: 20 for the assignment and 10 for the inserts. The 31st call
    // refuses, when part of the values is already in the open transaction.
    EXPECT_EQ(datalogger::ResultSaveToDataBase(sessions, OurSerial, records, [&] { return ++checks <= 30; }),
              SaveResult::Cancelled);
    // After the refusal the callback is not asked again.
    EXPECT_EQ(checks, 31);
    EXPECT_EQ(scalar("SELECT COUNT(*) FROM T_Result"), 1);
    EXPECT_EQ(scalar("SELECT COUNT(*) FROM T_Session"), 1);
    EXPECT_EQ(sessions.size(), before.size());
    // Nothing of it stays behind to block the next save.
    ASSERT_EQ(save(records), SaveResult::Saved);
    // The one value from 9:00 and all 20 of the repeated save.
    EXPECT_EQ(scalar("SELECT COUNT(*) FROM T_Result"), 21);
}

TEST_F(SessionDatabase, TheSessionUpdateRunsOverOurSessionsOnlyAndACancelThereRollsTheSaveBack) {
    ASSERT_TRUE(modDatabase::DB_Initialize());
    // Three values far apart give the other analyser sessions 1 to 3, so ours below becomes number
    // 4.
    ASSERT_EQ(save({value(at(8, 0, 0), 1), value(at(9, 0, 0), 2), value(at(9, 30, 0), 3)}, OtherSerial),
              SaveResult::Saved);
    ASSERT_EQ(save({value(at(10, 0, 0), 4)}), SaveResult::Saved);
    // One value continues our stored session, one opens a new session.
    const QList<LoggerRecord> records{value(at(10, 0, 10), 5), value(at(11, 0, 0), 6)};
    // The cancelled run comes first. It must leave the database as it was, which is what lets the
    // second run start from the same state and expect the full result.
    for (const bool cancelled : {true, false}) {
        QList<std::pair<datalogger::SavePhase, int>> phases;
        QList<datalogger::SavePhase> asked;
        QList<LoggerSession> sessions = datalogger::LoadSessions().value();
        const SaveResult result = datalogger::ResultSaveToDataBase(
            sessions, OurSerial, records,
            [&] {
                // Each phase is announced before its first check, so the list is never empty here.
                asked << phases.last().first;
                return !(cancelled && phases.last().first == datalogger::SavePhase::UpdatingSessions);
            },
            [&](datalogger::SavePhase phase, int items) {
                phases.append({phase, items});
            });
        // Two values are assigned and inserted, and two sessions updated: number 4, which grows,
        // and the new one. The other analyser's three are not counted. A cancel in the last phase
        // still sees all three announced.
        EXPECT_EQ(phases, (QList<std::pair<datalogger::SavePhase, int>>{
                              {datalogger::SavePhase::Assigning, 2},
                              {datalogger::SavePhase::Inserting, 2},
                              {datalogger::SavePhase::UpdatingSessions, 2}}))
            << cancelled;
        // The first refusal ends the phase; otherwise there is one check for each session.
        EXPECT_EQ(asked.count(datalogger::SavePhase::UpdatingSessions), cancelled ? 1 : 2);
        if (cancelled) {
            // The values inserted before the stop went with it: none is left without its session.
            EXPECT_EQ(result, SaveResult::Cancelled);
            // The stored 3 + 1 values; session 4 keeps its count of 1, and no fifth session
            // appears.
            EXPECT_EQ(scalar("SELECT COUNT(*) FROM T_Result"), 4);
            EXPECT_EQ(scalar("SELECT COUNT_NO FROM T_Session WHERE ID = 4"), 1);
            EXPECT_EQ(scalar("SELECT COUNT(*) FROM T_Session"), 4);
        } else {
            EXPECT_EQ(result, SaveResult::Saved);
            EXPECT_EQ(scalar("SELECT COUNT(*) FROM T_Result"), 6);
            EXPECT_EQ(scalar("SELECT COUNT_NO FROM T_Session WHERE ID = 4"), 2);
            // Counts values whose session number has no row in T_Session; there may be none.
            EXPECT_EQ(scalar("SELECT COUNT(*) FROM T_Result r LEFT JOIN T_Session s ON s.ID = r.SESSION_NO "
                             "WHERE s.ID IS NULL"),
                      0);
        }
    }
}

TEST_F(SessionDatabase, NoDatabaseFileNoSave) {
    QList<LoggerSession> sessions;
    // A folder takes the name of the database file, so the file can be neither opened nor created,
    // whatever rights the test runs with.
    ASSERT_TRUE(QDir(folder.path()).mkdir(QString::fromLatin1(modDatabase::DbFileName)));
    EXPECT_FALSE(modDatabase::DB_Initialize());
    EXPECT_EQ(datalogger::ResultSaveToDataBase(sessions, OurSerial, {value(at(10, 0, 0), 1)}, nullptr),
              SaveResult::NoDatabase);
    // No result at all, which is different from an empty list of sessions in a working database.
    EXPECT_FALSE(datalogger::LoadSessions());
}

// A serial is text of exactly eight digits; blanks around it are ignored and leading zeros
// allowed, so " 00000042 " is 42. Seven or nine digits, a letter, dashes and empty text are
// refused, and so is 4294967295, the ten-digit form of 0xFFFFFFFF.
TEST(LoggerSerial, OnlyEightDigitsAreASerial) {
    struct Case {
        const char* text;
        qint64 serial; // -1: refused
    };
    for (const Case& c :
         {Case{"12345678", 12345678}, Case{" 00000042 ", 42}, Case{"---", -1}, Case{"1234567", -1},
          Case{"123456789", -1}, Case{"4294967295", -1}, Case{"1234a678", -1}, Case{"", -1}})
        EXPECT_EQ(datalogger::SerialFromText(QString::fromLatin1(c.text)).has_value()
                      ? qint64(*datalogger::SerialFromText(QString::fromLatin1(c.text)))
                      : -1,
                  c.serial)
            << c.text;
}

} // namespace
