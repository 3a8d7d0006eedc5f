// The database manager: the SQLite file "Aerokick.db", its schema and connection settings.
#pragma once

#include <QSqlDatabase>
#include <QSqlQuery>
#include <QHash>
#include <QString>
#include <QVariantList>
#include <atomic>
#include <memory>
#include <thread>

struct sqlite3;
struct sqlite3_stmt;

extern const char *const cDatabaseName;

// Statement helpers: every failure becomes an EAerokickDBError with SQLite's code and text.
namespace AerokickSql {
void Prepare(QSqlQuery &q, const QString &sql);
void Exec(QSqlQuery &q);
void Exec(QSqlDatabase &db, const QString &sql);
// The next row; false at the end of the data, an error when a step fails after the first row.
bool Next(QSqlQuery &q);
[[noreturn]] void Raise(const QSqlError &e, const QString &what);
int NativeCode(const QSqlError &e);
// An INSERT or UPDATE that must change exactly one row: a trigger that ignores or swallows the
// change, or a missing row, is an error instead of a silent loss.
void ExecOneRow(QSqlQuery &q);
} // namespace AerokickSql

namespace AerokickSql {
// The connection's own SQLite handle, for reading many rows without a QVariant for each value;
// without an open connection the error names what was to run.
sqlite3 *Handle(const QSqlDatabase &db, const QString &what);
// SQLite's message and the code rc of a failed call on db, worded as Raise words Qt's errors.
[[noreturn]] void RaiseSqlite(sqlite3 *db, int rc, const QString &what);

// A column of a row read through the handle: integers at once, anything else read leniently
// as the rows of another program are (AerokickRow).
QVariant QtValue(sqlite3_stmt *st, int c);
bool IsInteger(sqlite3_stmt *st, int c);
qint64 Int64At(sqlite3_stmt *st, int c);
int Int32At(sqlite3_stmt *st, int c);
bool BoolAt(sqlite3_stmt *st, int c);

// A statement on a handle, finalized with it; every failure is raised as above.
class TStatement {
public:
    TStatement(sqlite3 *db, const QByteArray &sql);
    ~TStatement();
    TStatement(const TStatement &) = delete;
    TStatement &operator=(const TStatement &) = delete;
    sqlite3_stmt *Get() const { return fStmt; }
    // The next row; false at the end of the rows.
    bool Step();
    void Reset();
    void Bind(int i, qint64 v);
    void Bind(int i, double v);
    void Bind(int i, const QByteArray &text);
    // The column's position, found as QSqlRecord::indexOf finds it (any case, first match); -1 if none.
    int Column(const char *name) const;

private:
    sqlite3 *fDb;
    sqlite3_stmt *fStmt = nullptr;
    QByteArray fSql;
};
} // namespace AerokickSql

class TAerokickDBManager;

namespace AerokickSql {
// Runs a prepared INSERT into table (one of the three, never outside text) and returns the new
// row's ID, checked to exist; a used-up ID sequence gets a message that says so.
qint64 ExecInsert(TAerokickDBManager &dbm, QSqlQuery &q, const QString &table);
// After a DELETE: countSql (a SELECT count(*) of the rows it had to remove, with the given values
// bound) must find none; a trigger that ignored the delete or put the row back is an error.
void CheckDeleted(TAerokickDBManager &dbm, const QSqlQuery &del, const QString &countSql, const QVariantList &values = {});
// Runs a prepared DELETE and checks it as above; returns the rows it removed.
int ExecDelete(TAerokickDBManager &dbm, QSqlQuery &del, const QString &countSql, const QVariantList &values = {});
} // namespace AerokickSql

// Why the file could not be opened, for the panel the operator sees.
enum class TOpenFailure { None, NotARegularFile, NoRights, NotADatabase, Damaged, DiskFull, InUse, Other };

// The one place that tells the cause of a failed opening: from what lies at the file's place (and
// its journal's), looked at with stat only (a FIFO is never opened), and from SQLite's code of
// the failed step (-1 for our own checks). culprit gets the file the cause concerns.
TOpenFailure ClassifyOpenFailure(const QString &dbFile, int nativeCode, QString *culprit = nullptr);
// The cause in the operator's words; sqliteMessage is shown only for a cause without words of its own.
QString OpenFailureText(TOpenFailure cause, const QString &culprit, const QString &sqliteMessage);

// One store as one transaction: BEGIN IMMEDIATE here, everything rolled back unless Commit() ran.
class TAerokickTransaction {
public:
    explicit TAerokickTransaction(TAerokickDBManager &dbm);
    ~TAerokickTransaction();
    TAerokickTransaction(const TAerokickTransaction &) = delete;
    TAerokickTransaction &operator=(const TAerokickTransaction &) = delete;
    void Commit();

private:
    TAerokickDBManager &fDbm;
    bool fOpen = false;
};

class TAerokickDBManager {
public:
    // openNow false: nothing is opened until Open(); until then there is no connection.
    explicit TAerokickDBManager(bool openNow = true);
    // Opens the file the first time it is called; later calls do nothing.
    void Open();
    virtual ~TAerokickDBManager();
    TAerokickDBManager(const TAerokickDBManager &) = delete;
    TAerokickDBManager &operator=(const TAerokickDBManager &) = delete;

    bool HasConnection() const { return fHasConnection; }
    bool DatabaseCorrupt() const { return fDatabaseCorrupt; }
    QSqlDatabase Connection() const { return QSqlDatabase::database(fConnectionName, false); }
    QString DatabaseFile() const { return fDatabaseFile; }

    // Table names of the three row sources.
    static QString TeamTable() { return QStringLiteral("Teams"); }
    static QString MatchTable() { return QStringLiteral("Match"); }
    static QString ErgebnisTable() { return QStringLiteral("MatchErgebnisse"); }
    static QString StrafStossTable() { return QStringLiteral("Strafstoss"); }

    static const char *const cCreateTeams;
    static const char *const cCreateMatch;
    static const char *const cCreateErgebnisse;
    // Each penalty shot's goals beside the results, which hold them added to their set.
    static const char *const cCreateStrafStoss;
    // A year's matches are found by the range of their date, and the team lists read the teams
    // by name, both without a pass over every row.
    static const char *const cCreateMatchDatumIndex;
    static const char *const cCreateTeamNameIndex;
    // A tournament's table reads the results of its linked matches by match.
    static const char *const cCreateErgebnisMatchIndex;

    // True while an old file gets its indexes, on a thread of its own before the file is opened
    // (opened later only): Open() waits for it.
    bool Preparing() const { return fPreparing.load(); }

    // A statement prepared once for the connection's life (stores run often and are short);
    // its bound values are the caller's to set before each exec.
    QSqlQuery &Statement(const QString &sql);

    // Why the last opening failed, SQLite's own message; empty when connected.
    QString OpenError() const { return fOpenError; }
    // The same as the panel tells it; None and empty when connected.
    TOpenFailure OpenFailure() const { return fOpenFailure; }
    QString OpenFailureText() const;

private:
    void CreateTables();
    // The indexes a file made before them lacks; one that cannot be made leaves the file as it is.
    static void CreateIndexes(sqlite3 *db);
    static QString GetDatabaseFile();
    static void CheckFileTypes(const QString &dbFile);
    void Failed(int nativeCode, const QString &message);

    bool fDatabaseCorrupt = false;
    bool fOpened = false;
    bool fHasConnection = false;
    QString fConnectionName;
    QString fDatabaseFile;
    QString fOpenError;
    TOpenFailure fOpenFailure = TOpenFailure::None;
    QString fOpenFailurePath;
    QHash<QString, std::shared_ptr<QSqlQuery>> fStatements;
    std::atomic<bool> fPreparing{false};
    std::thread fPreparation;
};
