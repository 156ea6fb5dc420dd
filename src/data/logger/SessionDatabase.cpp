/*
 * Creates, checks and opens the SQLite file that holds the logged values and their sessions.
 * DB_Initialize makes the file if it is missing, then checks it and records the result in DbReady.
 * Access goes through DbConnection, which registers a Qt connection under a name of its own and
 * removes it again when it goes out of scope.
 */
#include "data/logger/SessionDatabase.h"

#include "core/AppState.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QSqlError>
#include <QSqlQuery>

namespace modDatabase {

namespace {

const char* const CreateResult =
    "CREATE TABLE T_Result (ID INTEGER PRIMARY KEY AUTOINCREMENT, DATE_TIME TEXT, "
    "SESSION_NO INTEGER, O2_VALUE REAL, O2_STATUS INTEGER)";
const char* const CreateSession =
    "CREATE TABLE T_Session (ID INTEGER PRIMARY KEY AUTOINCREMENT, SERIAL_NO INTEGER, "
    "DATE_START TEXT, DATE_END TEXT, COUNT_NO INTEGER, DP INTEGER, AVR INTEGER, "
    "UNIT INTEGER, TYPE_NO INTEGER)";
// Reading no row of every column tells a file with both tables from any other.
const char* const CheckResult = "SELECT ID, DATE_TIME, SESSION_NO, O2_VALUE, O2_STATUS FROM T_Result LIMIT 0";
const char* const CheckSession =
    "SELECT ID, SERIAL_NO, DATE_START, DATE_END, COUNT_NO, DP, AVR, UNIT, TYPE_NO "
    "FROM T_Session LIMIT 0";

int& connectionCounter() {
    // A new number for each connection keeps names unique; Qt would replace an existing connection
    // that was added again under the same name.
    static int counter = 0;
    return counter;
}

bool run(QSqlDatabase db, const char* statement) {
    QSqlQuery q(db);
    return q.exec(QString::fromLatin1(statement));
}

} // namespace

bool& DbReady() {
    static bool ready = false;
    return ready;
}

QString DbFilePath() {
    return QDir(appState().DataFolder).filePath(QString::fromLatin1(DbFileName));
}

bool DbFileExists() {
    const QFileInfo info(DbFilePath());
    return info.exists() && !info.isDir();
}

// A failed open does not throw: the object exists with open_ false, so callers have to ask isOpen
// before using database().
DbConnection::DbConnection(bool readOnly)
    : name_(QStringLiteral("orvix-logger-db-%1").arg(++connectionCounter())) {
    QSqlDatabase db = QSqlDatabase::addDatabase(QStringLiteral("QSQLITE"), name_);
    db.setDatabaseName(DbFilePath());
    if (readOnly)
        db.setConnectOptions(QStringLiteral("QSQLITE_OPEN_READONLY"));
    // SQLite would make a new empty file in place of a missing one.
    open_ = DbFileExists() && db.open();
}

DbConnection::~DbConnection() {
    {
        // The inner block destroys this handle before removeDatabase, which needs the connection
        // to be out of use. For the same reason callers declare their DbConnection before the
        // queries and handles made from it, so that it is destroyed last.
        QSqlDatabase db = QSqlDatabase::database(name_, false);
        db.close();
    }
    QSqlDatabase::removeDatabase(name_);
}

QSqlDatabase DbConnection::database() const {
    // The false asks for the registered connection as it is, without trying to open it.
    return QSqlDatabase::database(name_, false);
}

bool DB_CreateFile() {
    QFile file(DbFilePath());
    // NewOnly makes this fail when the file exists, so stored sessions are not overwritten. SQLite
    // accepts the empty file as a new database.
    if (!file.open(QIODevice::WriteOnly | QIODevice::NewOnly))
        return false;
    file.close();
    return true;
}

namespace {

bool createTables() {
    DbConnection c;
    if (!c.isOpen())
        return false;
    QSqlDatabase db = c.database();
    // Both tables are created in one transaction, so a failure at the second does not leave the
    // first behind.
    if (!db.transaction())
        return false;
    if (run(db, CreateResult) && run(db, CreateSession) && db.commit())
        return true;
    db.rollback();
    return false;
}

} // namespace

bool DB_Create() {
    if (!DB_CreateFile())
        return false;
    // A file without its tables would be refused on every later start: none is left.
    if (createTables())
        return true;
    // The connection inside createTables is closed by now; Windows would not delete a file that is
    // still open.
    QFile::remove(DbFilePath());
    return false;
}

bool DB_OpenCheck() {
    if (!DbFileExists())
        return false;
    DbConnection c(true);
    return c.isOpen() && run(c.database(), CheckResult) && run(c.database(), CheckSession);
}

bool DB_Initialize() {
    DbReady() = false;
    // An existing file that fails the check is left untouched, and DbReady stays false.
    if (DbFileExists() || DB_Create())
        DbReady() = DB_OpenCheck();
    return DbReady();
}

} // namespace modDatabase
