// Opens or creates the database file, applies the connection settings and the schema.
#include "AerokickDB.h"
#include "AerokickErrors.h"

#include <QAtomicInt>
#include <QDir>
#include <QSqlError>

const char *const cDatabaseName = "Aerokick.db";

const char *const TAerokickDBManager::cCreateTeams =
    R"(CREATE TABLE IF NOT EXISTS Teams ("ID" INTEGER NOT NULL PRIMARY KEY AUTOINCREMENT, "TeamName" VARCHAR(100),"TeamFarbe" BIGINT))";
const char *const TAerokickDBManager::cCreateMatch =
    R"(CREATE TABLE IF NOT EXISTS Match ("ID" INTEGER NOT NULL PRIMARY KEY AUTOINCREMENT, "Datum" Date, "Uhrzeit" Time, "Team1ID" Integer,"Team2ID" Integer,"Fertig" Boolean default false))";
const char *const TAerokickDBManager::cCreateErgebnisse =
    R"(CREATE TABLE IF NOT EXISTS MatchErgebnisse ("ID" INTEGER NOT NULL PRIMARY KEY AUTOINCREMENT, "MatchID" Integer, "TeamID" Integer, "Runde1" Integer default 0,"Runde2" Integer default 0,"Runde3" Integer default 0,"Runde4" Integer default 0))";

namespace AerokickSql {

int NativeCode(const QSqlError &e)
{
    bool ok = false;
    int code = e.nativeErrorCode().toInt(&ok);
    return ok ? code : -1;
}

void Raise(const QSqlError &e, const QString &what)
{
    QString text = e.databaseText().isEmpty() ? e.text() : e.databaseText();
    if (text.isEmpty())
        text = QStringLiteral("unbekannter Fehler");
    throw EAerokickDBError(NativeCode(e), QString("%1 (SQLite-Code %2) bei: %3")
                                               .arg(text)
                                               .arg(NativeCode(e))
                                               .arg(what.left(200)));
}

void Prepare(QSqlQuery &q, const QString &sql)
{
    if (!q.prepare(sql)) {
        // Without an open connection Qt sets no error of its own; say what is wrong.
        if (q.lastError().nativeErrorCode().isEmpty() && q.lastError().databaseText().isEmpty() &&
            q.lastError().driverText().isEmpty())
            throw EAerokickDBError(-1, QString::fromUtf8("Keine Verbindung zur Datenbank (SQLite-Code -1) bei: %1")
                                           .arg(sql.left(200)));
        Raise(q.lastError(), sql);
    }
}

void Exec(QSqlQuery &q)
{
    if (!q.exec())
        Raise(q.lastError(), q.lastQuery());
}

bool Next(QSqlQuery &q)
{
    if (q.next())
        return true;
    // Qt ends next() the same way for the last row and for a failed step (a damaged page, a
    // failing expression): only the error tells them apart.
    if (q.lastError().isValid())
        Raise(q.lastError(), q.lastQuery());
    return false;
}

void Exec(QSqlDatabase &db, const QString &sql)
{
    QSqlQuery q(db);
    if (!q.exec(sql))
        Raise(q.lastError(), sql);
}

} // namespace AerokickSql

QString TAerokickDBManager::GetDatabaseFile()
{
    return QDir(QDir::currentPath()).filePath(QString::fromLatin1(cDatabaseName));
}

TAerokickDBManager::TAerokickDBManager()
{
    static QAtomicInt counter;
    fConnectionName = QString("Aerokick-%1").arg(counter.fetchAndAddRelaxed(1));
    fDatabaseFile = GetDatabaseFile();
    {
        QSqlDatabase db = QSqlDatabase::addDatabase("QSQLITE", fConnectionName);
        db.setDatabaseName(fDatabaseFile);
        try {
            if (!db.open())
                AerokickSql::Raise(db.lastError(), "open " + fDatabaseFile);
            CreateTables();
        } catch (const EAerokickDBError &e) {
            fHasConnection = false;
            // Qt's driver reports SQLite's extended codes: SQLITE_CORRUPT_* is 11 in the low byte.
            fDatabaseCorrupt = e.NativeCode() > 0 && (e.NativeCode() & 0xFF) == 11;
            db.close();
        } catch (const std::exception &) {
            fHasConnection = false;
            db.close();
        }
    }
}

TAerokickDBManager::~TAerokickDBManager()
{
    {
        QSqlDatabase db = QSqlDatabase::database(fConnectionName, false);
        if (db.isValid())
            db.close();
    }
    QSqlDatabase::removeDatabase(fConnectionName);
}

void TAerokickDBManager::CreateTables()
{
    QSqlDatabase db = Connection();
    // The settings each connect issues; the journal mode answers with a row, so it goes through exec too.
    AerokickSql::Exec(db, "PRAGMA cache_size = 10000");
    AerokickSql::Exec(db, "PRAGMA locking_mode = EXCLUSIVE");
    AerokickSql::Exec(db, "PRAGMA synchronous = OFF");
    AerokickSql::Exec(db, "PRAGMA journal_mode = DELETE");
    AerokickSql::Exec(db, "PRAGMA foreign_keys = ON");
    AerokickSql::Exec(db, cCreateTeams);
    AerokickSql::Exec(db, cCreateMatch);
    AerokickSql::Exec(db, cCreateErgebnisse);
    // A file that can be read but not written (read-only file, or no room for the journal in
    // its folder) would look connected and fail at the first set end: probe a write now and
    // roll it back. It also takes the exclusive lock, so a second instance sees the file busy.
    AerokickSql::Exec(db, "BEGIN IMMEDIATE");
    try {
        AerokickSql::Exec(db, "CREATE TABLE AerokickWriteProbe (x)");
    } catch (...) {
        QSqlQuery rollback(db);
        rollback.exec("ROLLBACK");
        throw;
    }
    AerokickSql::Exec(db, "ROLLBACK");
    fHasConnection = true;
}
