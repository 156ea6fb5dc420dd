#pragma once

#include "data/logger/LoggerRecords.h"

#include <QDateTime>
#include <QList>
#include <QString>

#include <functional>
#include <optional>

// Sessions of logged values: runs of one analyser's values at its logged interval, kept in the
// session database with the values. A save assigns newly read records to sessions, inserts
// them and brings the sessions' rows up to date, all in one transaction.
namespace datalogger {

struct LoggerSession {
    int Number = 0; // T_Session ID
    quint32 Serial = 0;
    QDateTime Start;
    QDateTime End;
    qint64 Count = 0;
    int Dp = 0;
    int Avr = 0;
    int Unit = 0;
    int Type = 0;
    QDateTime LastTime; // latest value assigned to it; its End when loaded
    bool Stored = false;

    QDateTime latest() const { return LastTime > End ? LastTime : End; }
};

// A serial number as the analyser's serial text gives it: exactly eight digits, else nullopt
// ("---" for an unread one, 4294967295 for an unanswered cell).
std::optional<quint32> SerialFromText(const QString& text);

// Every session row, in the order of SERIAL_NO, then DATE_START; nullopt when the database
// does not open.
std::optional<QList<LoggerSession>> LoadSessions();

class SessionAssigner {
public:
    SessionAssigner(QList<LoggerSession>& sessions, quint32 serial) : sessions_(sessions), serial_(serial) {}

    bool SessionsExist() const;
    int HighestSessionNumber() const;
    // A session of this serial holds the time (both ends included).
    bool RecordInDataBaseSession(const QDateTime& time) const;
    // The session the record continues (its latest value one interval before), else a new one.
    int FindOrCreateSession(const LoggerRecord& record);
    // The records not yet stored, each with its session; nullopt when keepGoing said stop.
    std::optional<QList<LoggerRecord>> RecordOrderToDB(const QList<LoggerRecord>& records,
                                                       const std::function<bool()>& keepGoing);

private:
    QList<LoggerSession>& sessions_;
    quint32 serial_;
};

// What a save did.
enum class SaveResult { Saved, Cancelled, NoDatabase, Failed };

// The steps of a save, in this order, each over its own items: the records read, the new
// records, this serial's sessions.
enum class SavePhase { Assigning, Inserting, UpdatingSessions };
// Told when a phase starts, with the number of items it will ask keepGoing about.
using SavePhaseStart = std::function<void(SavePhase phase, int items)>;

// Assigns the records (ring order), inserts the new ones and updates this serial's sessions in
// one transaction. keepGoing is asked once per item of every phase; a cancel (keepGoing false)
// at any point or a failed statement rolls all of it back, so that no value is left without
// its session row.
SaveResult ResultSaveToDataBase(QList<LoggerSession>& sessions, quint32 serial,
                                const QList<LoggerRecord>& records, const std::function<bool()>& keepGoing,
                                const SavePhaseStart& phaseStarts = {});

// Kind 0 the earliest, 1 the latest DATE_TIME, 2 the number of the session's values; "???"
// when there is none or the database does not open.
QString GetSessionData(int kind, int sessionNumber);

// The values of a session in time order, with the session's decimals and unit; nullopt when the
// database does not open.
std::optional<QList<LoggerRecord>> SessionDataLoad(const LoggerSession& session);

} // namespace datalogger
