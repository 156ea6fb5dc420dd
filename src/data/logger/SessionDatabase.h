#pragma once

#include <QSqlDatabase>
#include <QString>

// The data logger's session database: an SQLite file in the data folder with the tables
// T_Result (one row a value) and T_Session (one row a session). Dates are ISO text, so that
// MIN, MAX and ORDER BY sort them as times.
namespace modDatabase {

inline constexpr char DbFileName[] = "dbVelor.db";
inline constexpr char DbDateFormat[] = "yyyy-MM-ddTHH:mm:ss";

// DataFolder/dbVelor.db.
QString DbFilePath();
// Present and not a folder.
bool DbFileExists();
// The empty file; false when it could not be made.
bool DB_CreateFile();
// The file with both tables, their ID columns numbered by the database.
bool DB_Create();
// The file opens as SQLite and holds both tables with their columns; nothing is written.
bool DB_OpenCheck();
// Creates the file only when it is missing, then checks it; sets and returns DbReady.
bool DB_Initialize();
// Decided by the last DB_Initialize.
bool& DbReady();

// One named connection to the existing file, open for its own lifetime and removed after it. Each
// operation opens its own; a whole save shares one, so that its transaction sees its own rows.
class DbConnection {
public:
    explicit DbConnection(bool readOnly = false);
    ~DbConnection();
    DbConnection(const DbConnection&) = delete;
    DbConnection& operator=(const DbConnection&) = delete;

    bool isOpen() const { return open_; }
    QSqlDatabase database() const;

private:
    QString name_;
    bool open_ = false;
};

} // namespace modDatabase
