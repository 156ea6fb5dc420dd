/*
 * Sorts logged records into sessions and keeps both in an SQLite database. A save runs in three
 * steps on one connection: SessionAssigner passes over times already covered and numbers the rest,
 * the numbered records go into T_Result, and the session rows are then recomputed from what
 * T_Result holds. The assigner works directly on the caller's session list, so a save that fails
 * or is cancelled has to restore that list as well as roll back the database. The loading
 * functions open their own read-only connections.
 */
#include "data/logger/LoggerSessions.h"

#include "data/logger/SessionDatabase.h"

#include <QHash>
#include <QRegularExpression>
#include <QSqlQuery>
#include <QVariant>

#include <algorithm>

namespace datalogger {

namespace {

using modDatabase::DbConnection;

// DATE_TIME is a text column, so MIN, MAX and ORDER BY compare characters. The format therefore
// has to sort in time order as text, and to match the positions that dateFromText cuts out.
QString dateText(const QDateTime& time) {
    return time.toString(QString::fromLatin1(modDatabase::DbDateFormat));
}

// Stamps carry no time zone: read back on the same clock, so no local-time gap can void one.
QDateTime dateFromText(const QString& text) {
    // The date is taken from characters 0 to 9 and the time from 11 to 18; the separator and
    // anything after the seconds are ignored.
    const QDate date = QDate::fromString(text.left(10), Qt::ISODate);
    const QTime time = QTime::fromString(text.mid(11, 8), Qt::ISODate);
    if (!date.isValid() || !time.isValid())
        return {};
    return QDateTime(date, time, Qt::UTC);
}

const char* const SessionDataQueries[3] = {
    "SELECT MIN(DATE_TIME) FROM T_Result WHERE SESSION_NO = ?",
    "SELECT MAX(DATE_TIME) FROM T_Result WHERE SESSION_NO = ?",
    "SELECT COUNT(*) FROM T_Result WHERE SESSION_NO = ?",
};

// These aggregates return one row even for a session without values: MIN and MAX are then NULL and
// give nullopt, while COUNT gives 0.
std::optional<QVariant> sessionData(QSqlDatabase db, int kind, int sessionNumber) {
    if (kind < 0 || kind > 2)
        return std::nullopt;
    QSqlQuery q(db);
    if (!q.prepare(QString::fromLatin1(SessionDataQueries[kind])))
        return std::nullopt;
    q.addBindValue(sessionNumber);
    if (!q.exec() || !q.next() || q.value(0).isNull())
        return std::nullopt;
    return q.value(0);
}

// Binds by position, so one prepared statement serves a whole run of records. The positions have
// to follow the column order of the INSERT in ResultSaveToDataBase.
bool insertValue(QSqlQuery& q, const LoggerRecord& r) {
    q.bindValue(0, dateText(r.Time));
    q.bindValue(1, r.SessionNo);
    q.bindValue(2, r.Value);
    q.bindValue(3, r.Status);
    return q.exec();
}

bool exec(QSqlDatabase db, const char* statement, const QVariantList& values) {
    QSqlQuery q(db);
    if (!q.prepare(QString::fromLatin1(statement)))
        return false;
    for (const QVariant& v : values)
        q.addBindValue(v);
    return q.exec();
}

// Count, first and last stamp of the values of one session.
struct SessionFigures {
    qint64 count = 0;
    QString first;
    QString last;
};

// The figures of every session that has values, from one pass over T_Result: three queries a
// session would scan the whole table for each of them.
std::optional<QHash<int, SessionFigures>> figuresBySession(QSqlDatabase db) {
    QSqlQuery q(db);
    if (!q.exec(QStringLiteral("SELECT SESSION_NO, COUNT(*), MIN(DATE_TIME), MAX(DATE_TIME) FROM T_Result "
                               "GROUP BY SESSION_NO")))
        return std::nullopt;
    QHash<int, SessionFigures> figures;
    while (q.next())
        figures.insert(q.value(0).toInt(),
                       {q.value(1).toLongLong(), q.value(2).toString(), q.value(3).toString()});
    return figures;
}

qsizetype sessionsOf(const QList<LoggerSession>& sessions, quint32 serial) {
    return std::count_if(sessions.cbegin(), sessions.cend(),
                         [serial](const LoggerSession& s) { return s.Serial == serial; });
}

// Count, first and last value of each of this serial's sessions, into the list and its rows.
// A session left without values keeps no row; a new one gets the number its values carry.
// Other analysers' sessions are passed over before keepGoing is asked.
SaveResult UpdateSessionParameters(QSqlDatabase db, QList<LoggerSession>& sessions, quint32 serial,
                                   const std::function<bool()>& keepGoing) {
    // Read on the connection that did the inserts, so the figures already include the new values
    // of the open transaction.
    const std::optional<QHash<int, SessionFigures>> figures = figuresBySession(db);
    if (!figures)
        return SaveResult::Failed;
    for (LoggerSession& s : sessions) {
        if (s.Serial != serial)
            continue;
        if (keepGoing && !keepGoing())
            return SaveResult::Cancelled;
        // A session without values is missing from the hash, and the default figures returned for
        // it have a count of 0.
        const SessionFigures f = figures->value(s.Number);
        s.Count = f.count;
        if (s.Count == 0) {
            if (s.Stored && !exec(db, "DELETE FROM T_Session WHERE ID = ?", {s.Number}))
                return SaveResult::Failed;
            s.Stored = false;
            continue;
        }
        s.Start = dateFromText(f.first);
        s.End = dateFromText(f.last);
        // An existing row gets new dates and a new count, while its decimals, interval, unit and
        // type stay as first inserted. Stored decides between the two statements, so it has to
        // tell truly whether the row exists.
        const bool written =
            s.Stored
                ? exec(db, "UPDATE T_Session SET DATE_START = ?, DATE_END = ?, COUNT_NO = ? WHERE ID = ?",
                       {dateText(s.Start), dateText(s.End), s.Count, s.Number})
                : exec(db,
                       "INSERT INTO T_Session (ID, SERIAL_NO, DATE_START, DATE_END, COUNT_NO, DP, AVR, UNIT, "
                       "TYPE_NO) VALUES (?, ?, ?, ?, ?, ?, ?, ?, ?)",
                       {s.Number, qint64(s.Serial), dateText(s.Start), dateText(s.End), s.Count, s.Dp, s.Avr,
                        s.Unit, s.Type});
        if (!written)
            return SaveResult::Failed;
        s.Stored = true;
    }
    return SaveResult::Saved;
}

} // namespace

std::optional<quint32> SerialFromText(const QString& text) {
    static const QRegularExpression eightDigits(QStringLiteral("^[0-9]{8}$"));
    if (!eightDigits.match(text.trimmed()).hasMatch())
        return std::nullopt;
    // Eight digits are at most 99,999,999, which fits in 32 bits, so the conversion cannot
    // overflow.
    return text.trimmed().toUInt();
}

std::optional<QList<LoggerSession>> LoadSessions() {
    DbConnection c(true);
    if (!c.isOpen())
        return std::nullopt;
    QSqlQuery q(c.database());
    if (!q.exec(QStringLiteral("SELECT ID, SERIAL_NO, DATE_START, DATE_END, COUNT_NO, DP, AVR, UNIT, TYPE_NO "
                               "FROM T_Session ORDER BY SERIAL_NO, DATE_START")))
        return std::nullopt;
    QList<LoggerSession> sessions;
    while (q.next()) {
        LoggerSession s;
        s.Number = q.value(0).toInt();
        s.Serial = quint32(q.value(1).toLongLong());
        s.Start = dateFromText(q.value(2).toString());
        s.End = dateFromText(q.value(3).toString());
        s.Count = q.value(4).toLongLong();
        s.Dp = q.value(5).toInt();
        s.Avr = q.value(6).toInt();
        s.Unit = q.value(7).toInt();
        s.Type = q.value(8).toInt();
        // T_Session has no column for LastTime. Starting it at End lets the next save continue the
        // session from its last stored value.
        s.LastTime = s.End;
        s.Stored = true;
        sessions.append(s);
    }
    return sessions;
}

bool SessionAssigner::SessionsExist() const {
    return !sessions_.isEmpty() && sessions_.first().Count > 0;
}

// Looks at the sessions of all serials, because they share the ID column of T_Session. An empty
// list gives 0, so the first session becomes number 1.
int SessionAssigner::HighestSessionNumber() const {
    int highest = 0;
    for (const LoggerSession& s : sessions_)
        highest = std::max(highest, s.Number);
    return highest;
}

bool SessionAssigner::RecordInDataBaseSession(const QDateTime& time) const {
    if (!SessionsExist())
        return false;
    // The upper end is latest(), which moves on as FindOrCreateSession adds records. A stamp that
    // comes twice in the same read can thus be passed over the second time, before anything has
    // been inserted.
    for (const LoggerSession& s : sessions_)
        if (s.Serial == serial_ && s.Start <= time && time <= s.latest())
            return true;
    return false;
}

int SessionAssigner::FindOrCreateSession(const LoggerRecord& record) {
    int found = 0;
    if (SessionsExist()) {
        // The match is exact to the second: with an interval of 60, a record of 08:02:00 continues
        // a session whose latest value is from 08:01:00, but not one that ended at 08:00:59.
        const QDateTime previous = record.Time.addSecs(-record.Avr);
        for (LoggerSession& s : sessions_) {
            if (s.Serial == serial_ && s.latest() == previous) {
                // Moving LastTime on is what lets the next record find this session; End stays as
                // it was until the rows are updated.
                s.LastTime = record.Time;
                found = s.Number;
            }
        }
    }
    // Numbers start at 1, so 0 can stand for no match.
    if (found > 0)
        return found;
    LoggerSession s;
    s.Number = HighestSessionNumber() + 1;
    s.Serial = serial_;
    s.Start = s.End = s.LastTime = record.Time;
    // A provisional count that makes SessionsExist true when this is the first session in the
    // list; otherwise the following records could not be matched to it. UpdateSessionParameters
    // replaces it with the number of stored values.
    s.Count = 1;
    s.Dp = record.Dp;
    s.Avr = record.Avr;
    s.Unit = record.Unit;
    s.Type = record.Type;
    sessions_.append(s);
    return s.Number;
}

// The order of the records matters: a session is continued from its latest value, so records of
// one run given out of time order would be split up or passed over. The check against stored times
// has to come before the assignment, which widens the very ranges it tests.
std::optional<QList<LoggerRecord>> SessionAssigner::RecordOrderToDB(const QList<LoggerRecord>& records,
                                                                    const std::function<bool()>& keepGoing) {
    QList<LoggerRecord> fresh;
    for (const LoggerRecord& r : records) {
        if (keepGoing && !keepGoing())
            return std::nullopt;
        if (RecordInDataBaseSession(r.Time))
            continue;
        LoggerRecord n = r;
        n.SessionNo = FindOrCreateSession(r);
        fresh.append(n);
    }
    return fresh;
}

SaveResult ResultSaveToDataBase(QList<LoggerSession>& sessions, quint32 serial,
                                const QList<LoggerRecord>& records, const std::function<bool()>& keepGoing,
                                const SavePhaseStart& phaseStarts) {
    const auto phase = [&phaseStarts](SavePhase p, qsizetype items) {
        if (phaseStarts)
            phaseStarts(p, int(items));
    };
    // With nothing to save, the database is not opened and no phase is announced.
    if (records.isEmpty())
        return SaveResult::Saved;
    DbConnection c;
    if (!c.isOpen())
        return SaveResult::NoDatabase;
    QSqlDatabase db = c.database();
    // Copied before the assigner exists, since the assigner adds sessions to the caller's list and
    // moves their LastTime.
    const QList<LoggerSession> before = sessions;
    // Database and list go back together; otherwise the list would keep sessions and end times
    // whose values were rolled back, and the next save would pass those records over as stored.
    const auto undo = [&](SaveResult result) {
        db.rollback();
        sessions = before;
        return result;
    };
    if (!db.transaction())
        return SaveResult::Failed;
    SessionAssigner assigner(sessions, serial);
    phase(SavePhase::Assigning, records.size());
    const std::optional<QList<LoggerRecord>> fresh = assigner.RecordOrderToDB(records, keepGoing);
    if (!fresh)
        return undo(SaveResult::Cancelled);
    {
        // The block ends the prepared insert before the session rows are updated and the
        // transaction is committed.
        QSqlQuery insert(db);
        if (!insert.prepare(QStringLiteral(
                "INSERT INTO T_Result (DATE_TIME, SESSION_NO, O2_VALUE, O2_STATUS) VALUES (?, ?, ?, ?)")))
            return undo(SaveResult::Failed);
        phase(SavePhase::Inserting, fresh->size());
        for (const LoggerRecord& r : *fresh) {
            if (keepGoing && !keepGoing())
                return undo(SaveResult::Cancelled);
            if (r.SessionNo > 0 && !insertValue(insert, r))
                return undo(SaveResult::Failed);
        }
    }
    // Counted after the assignment, so sessions created by this save are included.
    phase(SavePhase::UpdatingSessions, sessionsOf(sessions, serial));
    const SaveResult updated = UpdateSessionParameters(db, sessions, serial, keepGoing);
    if (updated != SaveResult::Saved)
        return undo(updated);
    if (!db.commit())
        return undo(SaveResult::Failed);
    return SaveResult::Saved;
}

QString GetSessionData(int kind, int sessionNumber) {
    DbConnection c(true);
    if (!c.isOpen())
        return QStringLiteral("???");
    const std::optional<QVariant> value = sessionData(c.database(), kind, sessionNumber);
    return value ? value->toString() : QStringLiteral("???");
}

std::optional<QList<LoggerRecord>> SessionDataLoad(const LoggerSession& session) {
    DbConnection c(true);
    if (!c.isOpen())
        return std::nullopt;
    QSqlQuery q(c.database());
    if (!q.prepare(QStringLiteral(
            "SELECT DATE_TIME, O2_VALUE, O2_STATUS FROM T_Result WHERE SESSION_NO = ? ORDER BY DATE_TIME")))
        return std::nullopt;
    q.addBindValue(session.Number);
    if (!q.exec())
        return std::nullopt;
    QList<LoggerRecord> records;
    while (q.next()) {
        LoggerRecord r;
        r.Time = dateFromText(q.value(0).toString());
        r.Value = q.value(1).toDouble();
        r.Status = q.value(2).toInt();
        // T_Result holds no format columns, so decimals, unit, interval and type come from the
        // session passed in.
        r.Dp = session.Dp;
        r.Unit = session.Unit;
        r.Avr = session.Avr;
        r.Type = session.Type;
        r.SessionNo = session.Number;
        records.append(r);
    }
    return records;
}

} // namespace datalogger
