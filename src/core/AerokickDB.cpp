// Opens or creates the database file, applies the connection settings and the schema.
#include "AerokickDB.h"
#include "AerokickTournamentStore.h"
#include "AerokickErrors.h"
#include "AerokickObjects.h"

#include <QCoreApplication>
#include <QAtomicInt>
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QScopeGuard>
#include <QSqlDriver>
#include <QSqlError>

#include <limits>
#include <sqlite3.h>
#include <sys/stat.h>
#include <unistd.h>

const char *const cDatabaseName = "Aerokick.db";

const char *const TAerokickDBManager::cCreateTeams =
    R"(CREATE TABLE IF NOT EXISTS Teams ("ID" INTEGER NOT NULL PRIMARY KEY AUTOINCREMENT, "TeamName" VARCHAR(100),"TeamFarbe" BIGINT))";
const char *const TAerokickDBManager::cCreateMatch =
    R"(CREATE TABLE IF NOT EXISTS Match ("ID" INTEGER NOT NULL PRIMARY KEY AUTOINCREMENT, "Datum" Date, "Uhrzeit" Time, "Team1ID" Integer,"Team2ID" Integer,"Fertig" Boolean default false))";
const char *const TAerokickDBManager::cCreateErgebnisse =
    R"(CREATE TABLE IF NOT EXISTS MatchErgebnisse ("ID" INTEGER NOT NULL PRIMARY KEY AUTOINCREMENT, "MatchID" Integer, "TeamID" Integer, "Runde1" Integer default 0,"Runde2" Integer default 0,"Runde3" Integer default 0,"Runde4" Integer default 0))";

const char *const TAerokickDBManager::cCreateStrafStoss =
    R"(CREATE TABLE IF NOT EXISTS Strafstoss ("ID" INTEGER NOT NULL PRIMARY KEY AUTOINCREMENT, "MatchID" Integer, "Runde" Integer, "Tore1" Integer default 0, "Tore2" Integer default 0))";

const char *const TAerokickDBManager::cCreateMatchDatumIndex =
    R"(CREATE INDEX IF NOT EXISTS MatchDatum ON Match (Datum))";
const char *const TAerokickDBManager::cCreateErgebnisMatchIndex =
    R"(CREATE INDEX IF NOT EXISTS MatchErgebnisseMatchID ON MatchErgebnisse (MatchID))";
const char *const TAerokickDBManager::cCreateTeamNameIndex =
    R"(CREATE INDEX IF NOT EXISTS TeamsTeamName ON Teams (TeamName))";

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
        text = QCoreApplication::translate("AerokickDB", "unbekannter Fehler");
    throw EAerokickDBError(NativeCode(e), QCoreApplication::translate("AerokickDB", "%1 (SQLite-Code %2) bei: %3")
                                               .arg(text)
                                               .arg(NativeCode(e))
                                               .arg(what.left(200)));
}

namespace {
[[noreturn]] void RaiseNoConnection(const QString &sql)
{
    throw EAerokickDBError(-1, QCoreApplication::translate("AerokickDB", "Keine Verbindung zur Datenbank (SQLite-Code -1) bei: %1").arg(sql.left(200)));
}
} // namespace

sqlite3 *Handle(const QSqlDatabase &db, const QString &what)
{
    if (!db.isOpen() || !db.driver())
        RaiseNoConnection(what);
    const QVariant h = db.driver()->handle();
    if (!h.isValid() || qstrcmp(h.typeName(), "sqlite3*") != 0)
        RaiseNoConnection(what);
    sqlite3 *handle = *static_cast<sqlite3 *const *>(h.constData());
    if (!handle)
        RaiseNoConnection(what);
    return handle;
}

void RaiseSqlite(sqlite3 *db, int rc, const QString &what)
{
    QString text = QString::fromUtf8(sqlite3_errmsg(db));
    if (text.isEmpty())
        text = QCoreApplication::translate("AerokickDB", "unbekannter Fehler");
    throw EAerokickDBError(rc, QCoreApplication::translate("AerokickDB", "%1 (SQLite-Code %2) bei: %3")
                                   .arg(text)
                                   .arg(rc)
                                   .arg(what.left(200)));
}

TStatement::TStatement(sqlite3 *db, const QByteArray &sql) : fDb(db), fSql(sql)
{
    const int rc = sqlite3_prepare_v2(db, sql.constData(), int(sql.size()), &fStmt, nullptr);
    if (rc != SQLITE_OK) {
        sqlite3_finalize(fStmt);
        fStmt = nullptr;
        RaiseSqlite(db, rc, QString::fromUtf8(sql));
    }
}

TStatement::~TStatement() { sqlite3_finalize(fStmt); }

bool TStatement::Step()
{
    const int rc = sqlite3_step(fStmt);
    if (rc == SQLITE_ROW)
        return true;
    if (rc == SQLITE_DONE)
        return false;
    RaiseSqlite(fDb, rc, QString::fromUtf8(fSql));
}

void TStatement::Reset()
{
    sqlite3_reset(fStmt);
    sqlite3_clear_bindings(fStmt);
}

void TStatement::Bind(int i, qint64 v)
{
    if (const int rc = sqlite3_bind_int64(fStmt, i, v); rc != SQLITE_OK)
        RaiseSqlite(fDb, rc, QString::fromUtf8(fSql));
}

void TStatement::Bind(int i, double v)
{
    if (const int rc = sqlite3_bind_double(fStmt, i, v); rc != SQLITE_OK)
        RaiseSqlite(fDb, rc, QString::fromUtf8(fSql));
}

void TStatement::Bind(int i, const QByteArray &text)
{
    if (const int rc = sqlite3_bind_text(fStmt, i, text.constData(), int(text.size()), SQLITE_TRANSIENT); rc != SQLITE_OK)
        RaiseSqlite(fDb, rc, QString::fromUtf8(fSql));
}

int TStatement::Column(const char *name) const
{
    for (int c = 0; c < sqlite3_column_count(fStmt); ++c)
        if (qstricmp(sqlite3_column_name(fStmt, c), name) == 0)
            return c;
    return -1;
}

void Prepare(QSqlQuery &q, const QString &sql)
{
    if (!q.prepare(sql)) {
        // Without an open connection Qt sets no error of its own; say what is wrong.
        if (q.lastError().nativeErrorCode().isEmpty() && q.lastError().databaseText().isEmpty() &&
            q.lastError().driverText().isEmpty())
            RaiseNoConnection(sql);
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

void ExecOneRow(QSqlQuery &q)
{
    Exec(q);
    const int changed = q.numRowsAffected();
    if (changed != 1)
        throw EAerokickDBError(-1, QCoreApplication::translate("AerokickDB", "Die Änderung wurde nicht gespeichert: sie betraf %1 statt "
                                                     "einer Zeile (ein Trigger oder eine fehlende Zeile in der "
                                                     "Datenbank) bei: %2")
                                       .arg(changed)
                                       .arg(q.lastQuery().left(200)));
}

qint64 ExecInsert(TAerokickDBManager &dbm, QSqlQuery &q, const QString &table)
{
    QSqlDatabase db = dbm.Connection();
    if (!q.exec()) {
        // SQLite answers "database or disk is full" when AUTOINCREMENT has used the last ID; say so.
        if ((NativeCode(q.lastError()) & 0xFF) == 13) {
            QSqlQuery seq(db);
            if (seq.prepare("SELECT seq FROM sqlite_sequence WHERE name = ?")) {
                seq.addBindValue(table);
                if (seq.exec() && seq.next() && seq.value(0).toLongLong() == std::numeric_limits<qint64>::max())
                    throw EAerokickDBError(NativeCode(q.lastError()),
                                           QCoreApplication::translate("AerokickDB", "Die Datenbank vergibt keine neuen IDs mehr: die Tabelle "
                                                             "%1 hat die höchste mögliche ID erreicht (SQLite-Code %2)")
                                               .arg(table)
                                               .arg(NativeCode(q.lastError())));
            }
        }
        Raise(q.lastError(), q.lastQuery());
    }
    if (q.numRowsAffected() != 1)
        throw EAerokickDBError(-1, QCoreApplication::translate("AerokickDB", "Die neue Zeile in %1 wurde nicht gespeichert (ein Trigger in "
                                                     "der Datenbank hat sie verworfen)")
                                       .arg(table));
    // toLongLong, never toInt: IDs past 2^31 stay whole.
    bool ok = false;
    const qint64 id = q.lastInsertId().toLongLong(&ok);
    if (!ok)
        throw EAerokickDBError(-1, QCoreApplication::translate("AerokickDB", "Die neue Zeilen-ID konnte nicht gelesen werden"));
    // An AFTER INSERT trigger may have removed the row again.
    QSqlQuery &check = dbm.Statement(QString("SELECT count(*) FROM %1 WHERE ID = ?").arg(table));
    check.bindValue(0, id);
    Exec(check);
    const bool there = Next(check) && check.value(0).toLongLong() == 1;
    check.finish();
    if (!there)
        throw EAerokickDBError(-1, QCoreApplication::translate("AerokickDB", "Die neue Zeile in %1 wurde nicht gespeichert (ein Trigger in "
                                                     "der Datenbank hat sie entfernt)")
                                       .arg(table));
    return id;
}

void CheckDeleted(TAerokickDBManager &dbm, const QSqlQuery &del, const QString &countSql, const QVariantList &values)
{
    QSqlQuery &left = dbm.Statement(countSql);
    for (int i = 0; i < values.size(); ++i)
        left.bindValue(i, values.at(i));
    Exec(left);
    const qint64 remaining = Next(left) ? left.value(0).toLongLong() : 0;
    left.finish();
    if (remaining != 0)
        throw EAerokickDBError(-1, QCoreApplication::translate("AerokickDB", "Die Löschung wurde nicht ausgeführt: %1 Zeile(n) "
                                                     "blieben stehen (ein Trigger in der Datenbank) bei: %2")
                                       .arg(remaining)
                                       .arg(del.lastQuery().left(200)));
}

int ExecDelete(TAerokickDBManager &dbm, QSqlQuery &del, const QString &countSql, const QVariantList &values)
{
    Exec(del);
    const int removed = del.numRowsAffected();
    CheckDeleted(dbm, del, countSql, values);
    return removed;
}

void Exec(QSqlDatabase &db, const QString &sql)
{
    if (!db.isOpen())
        RaiseNoConnection(sql);
    QSqlQuery q(db);
    if (!q.exec(sql))
        Raise(q.lastError(), sql);
}

} // namespace AerokickSql

TAerokickTransaction::TAerokickTransaction(TAerokickDBManager &dbm) : fDbm(dbm)
{
    AerokickSql::Exec(fDbm.Statement("BEGIN IMMEDIATE"));
    fOpen = true;
}

TAerokickTransaction::~TAerokickTransaction()
{
    if (fOpen) {
        // The error that got us here is the one to report; a failed rollback leaves SQLite's own.
        QSqlQuery rollback(fDbm.Connection());
        rollback.exec("ROLLBACK");
    }
}

void TAerokickTransaction::Commit()
{
    AerokickSql::Exec(fDbm.Statement("COMMIT"));
    fOpen = false;
}

QSqlQuery &TAerokickDBManager::Statement(const QString &sql)
{
    auto it = fStatements.constFind(sql);
    if (it != fStatements.constEnd())
        return **it;
    auto q = std::make_shared<QSqlQuery>(Connection());
    AerokickSql::Prepare(*q, sql);
    fStatements.insert(sql, q);
    return *q;
}

QString TAerokickDBManager::GetDatabaseFile()
{
    return QDir(QDir::currentPath()).filePath(QString::fromLatin1(cDatabaseName));
}

namespace {

// From this size on an old file gets its indexes on a thread while the window is made: a
// megabyte takes SQLite about 8 ms to index (500,000 matches: about 40 MB, 300 ms).
constexpr qint64 cPrepareOnThreadBytes = 1 << 20;

} // namespace

TAerokickDBManager::TAerokickDBManager(bool openNow)
{
    static QAtomicInt counter;
    fConnectionName = QString("Aerokick-%1").arg(counter.fetchAndAddRelaxed(1));
    fDatabaseFile = GetDatabaseFile();
    if (openNow) {
        Open();
        return;
    }
    // An index cannot be built in pieces, and the program's connection is used by the window's
    // thread alone: a big old file gets its indexes through a connection of its own, before
    // Open() takes the file. A file that is not a regular one is left to Open() to report.
    const QByteArray file = QFile::encodeName(fDatabaseFile);
    struct stat info {};
    if (::stat(file.constData(), &info) != 0 || !S_ISREG(info.st_mode) || info.st_size < cPrepareOnThreadBytes)
        return;
    try {
        CheckFileTypes(fDatabaseFile);
    } catch (const EAerokickDBError &) {
        return;
    }
    fPreparing = true;
    fPreparation = std::thread([this, file] {
        sqlite3 *db = nullptr;
        // No waiting for a lock: a file held elsewhere is reported by Open().
        if (sqlite3_open_v2(file.constData(), &db, SQLITE_OPEN_READWRITE, nullptr) == SQLITE_OK) {
            sqlite3_exec(db, "PRAGMA synchronous = FULL", nullptr, nullptr, nullptr);
            CreateIndexes(db);
        }
        sqlite3_close(db);
        fPreparing = false;
    });
}

void TAerokickDBManager::CreateIndexes(sqlite3 *db)
{
    const std::pair<const char *, const char *> indexes[] = {{"MatchDatum", cCreateMatchDatumIndex},
                                                             {"TeamsTeamName", cCreateTeamNameIndex},
                                                             {"MatchErgebnisseMatchID", cCreateErgebnisMatchIndex}};
    for (const auto &[name, sql] : indexes) {
        // Looked up first: a file that has them is not written to.
        sqlite3_stmt *st = nullptr;
        bool there = true;
        if (sqlite3_prepare_v2(db, "SELECT count(*) FROM sqlite_master WHERE name = ?", -1, &st, nullptr) == SQLITE_OK &&
            sqlite3_bind_text(st, 1, name, -1, SQLITE_STATIC) == SQLITE_OK && sqlite3_step(st) == SQLITE_ROW)
            there = sqlite3_column_int64(st, 0) > 0;
        sqlite3_finalize(st);
        // A table of another layout (no such column) or a name taken keeps the file unchanged;
        // the statements that use the index read the same rows without it, only slower.
        if (!there)
            sqlite3_exec(db, sql, nullptr, nullptr, nullptr);
    }
}

void TAerokickDBManager::Open()
{
    if (fOpened)
        return;
    fOpened = true;
    if (fPreparation.joinable())
        fPreparation.join();
    {
        QSqlDatabase db = QSqlDatabase::addDatabase("QSQLITE", fConnectionName);
        db.setDatabaseName(fDatabaseFile);
        try {
            CheckFileTypes(fDatabaseFile);
            if (!db.open())
                AerokickSql::Raise(db.lastError(), "open " + fDatabaseFile);
            CreateTables();
            CreateIndexes(AerokickSql::Handle(db, fDatabaseFile));
        } catch (const EAerokickDBError &e) {
            Failed(e.NativeCode(), e.Message());
            db.close();
        } catch (const std::exception &e) {
            Failed(-1, QString::fromStdString(e.what()));
            db.close();
        }
    }
}

void TAerokickDBManager::Failed(int nativeCode, const QString &message)
{
    fHasConnection = false;
    fOpenError = message;
    fOpenFailure = ClassifyOpenFailure(fDatabaseFile, nativeCode, &fOpenFailurePath);
    fDatabaseCorrupt = fOpenFailure == TOpenFailure::Damaged;
}

QString TAerokickDBManager::OpenFailureText() const
{
    return fOpenFailure == TOpenFailure::None ? QString() : ::OpenFailureText(fOpenFailure, fOpenFailurePath, fOpenError);
}

TAerokickDBManager::~TAerokickDBManager()
{
    if (fPreparation.joinable())
        fPreparation.join();
    if (!fOpened)
        return;
    fStatements.clear();
    {
        QSqlDatabase db = QSqlDatabase::database(fConnectionName, false);
        if (db.isValid())
            db.close();
    }
    QSqlDatabase::removeDatabase(fConnectionName);
}

namespace {

// True when something other than a regular file (or a link to one) lies at path; stat only, so
// a FIFO is never opened. Nothing there yet is fine: SQLite creates it.
bool NotARegularFile(const QString &path)
{
    const QByteArray p = QFile::encodeName(path);
    struct stat linkInfo {};
    if (::lstat(p.constData(), &linkInfo) != 0)
        return false;
    struct stat info {};
    return ::stat(p.constData(), &info) != 0 || !S_ISREG(info.st_mode);
}

} // namespace

void TAerokickDBManager::CheckFileTypes(const QString &dbFile)
{
    // A device (a link to /dev/null swallows every store) or a FIFO (open() blocks forever) in the
    // place of the file or its journal is refused before SQLite opens it; a link to a file is fine.
    const auto check = [](const QString &path, const char *what) {
        if (NotARegularFile(path))
            throw EAerokickDBError(-1, QCoreApplication::translate("AerokickDB", "%1 ist keine reguläre Datei: %2").arg(QCoreApplication::translate("AerokickDB", what), path));
    };
    check(dbFile, QT_TRANSLATE_NOOP("AerokickDB", "Die Datenbank"));
    check(dbFile + "-journal", QT_TRANSLATE_NOOP("AerokickDB", "Das Journal der Datenbank"));
}

TOpenFailure ClassifyOpenFailure(const QString &dbFile, int nativeCode, QString *culprit)
{
    if (culprit)
        *culprit = dbFile;
    for (const QString &path : {dbFile, dbFile + "-journal"}) {
        if (NotARegularFile(path)) {
            if (culprit)
                *culprit = path;
            return TOpenFailure::NotARegularFile;
        }
    }
    // Qt's driver reports SQLite's extended codes: the primary code is the low byte.
    switch (nativeCode > 0 ? nativeCode & 0xFF : -1) {
    case 26: // SQLITE_NOTADB
        return TOpenFailure::NotADatabase;
    case 11: // SQLITE_CORRUPT
        return TOpenFailure::Damaged;
    case 13: // SQLITE_FULL
        return TOpenFailure::DiskFull;
    case 5: // SQLITE_BUSY
    case 6: // SQLITE_LOCKED
        return TOpenFailure::InUse;
    case 3:  // SQLITE_PERM
    case 8:  // SQLITE_READONLY
    case 14: // SQLITE_CANTOPEN
    case 23: // SQLITE_AUTH
        return TOpenFailure::NoRights;
    default:
        break;
    }
    // A file or folder this user may not read and write, whatever step noticed it first.
    const QByteArray file = QFile::encodeName(dbFile);
    const QByteArray folder = QFile::encodeName(QFileInfo(dbFile).absolutePath());
    if ((::access(file.constData(), F_OK) == 0 && ::access(file.constData(), R_OK | W_OK) != 0) ||
        ::access(folder.constData(), R_OK | W_OK | X_OK) != 0)
        return TOpenFailure::NoRights;
    return TOpenFailure::Other;
}

QString OpenFailureText(TOpenFailure cause, const QString &culprit, const QString &sqliteMessage)
{
    const QString file = QDir::toNativeSeparators(culprit);
    switch (cause) {
    case TOpenFailure::None:
        return QString();
    case TOpenFailure::NotARegularFile:
        return QCoreApplication::translate("AerokickDB", "An der Stelle von %1 liegt keine gewöhnliche Datei, sondern z. B. ein "
                                                         "Ordner, eine Pipe oder ein Verweis auf ein Gerät.\r\n"
                                                         "Entfernen Sie es, dann legt die App beim nächsten Start eine neue "
                                                         "Datenbank an.")
            .arg(file);
    case TOpenFailure::NoRights:
        return QCoreApplication::translate("AerokickDB", "Achten Sie darauf das die App in einem Verzeichnis abgelegt wird wo "
                                                         "Lese- und Schreibrechte zugelassen sind.");
    case TOpenFailure::NotADatabase:
        return QCoreApplication::translate("AerokickDB", "Die Datei %1 ist keine Datenbank der App.\r\n"
                                                         "Verschieben oder benennen Sie die Datei um, dann legt die App beim "
                                                         "nächsten Start eine neue Datenbank an.")
            .arg(file);
    case TOpenFailure::Damaged:
        return QCoreApplication::translate("AerokickDB", "Die Datenbank %1 ist beschädigt.\r\n"
                                                         "Bewahren Sie die Datei auf und legen Sie eine Sicherungskopie der "
                                                         "Datenbank an ihre Stelle.")
            .arg(file);
    case TOpenFailure::DiskFull:
        return QCoreApplication::translate("AerokickDB", "Auf dem Datenträger von %1 ist kein Platz mehr frei.\r\n"
                                                         "Schaffen Sie Platz und starten Sie die App dann neu.")
            .arg(file);
    case TOpenFailure::InUse:
        return QCoreApplication::translate("AerokickDB", "Die Datenbank %1 wird schon von einem anderen Programm benutzt "
                                                         "(läuft die App bereits?).\r\n"
                                                         "Schließen Sie das andere Programm und starten Sie die App dann neu.")
            .arg(file);
    case TOpenFailure::Other:
        break;
    }
    return QCoreApplication::translate("AerokickDB", "Die Datenbank %1 konnte nicht geöffnet werden: %2").arg(file, sqliteMessage);
}

void TAerokickDBManager::CreateTables()
{
    QSqlDatabase db = Connection();
    // The settings each connect issues; the journal mode answers with a row, so it goes through exec too.
    AerokickSql::Exec(db, "PRAGMA cache_size = 10000");
    AerokickSql::Exec(db, "PRAGMA locking_mode = EXCLUSIVE");
    // FULL: a stored result is on the disk when the store returns, and a power loss cannot
    // corrupt the file (OFF leaves writes in the page cache in the kernel's own order).
    AerokickSql::Exec(db, "PRAGMA synchronous = FULL");
    AerokickSql::Exec(db, "PRAGMA journal_mode = DELETE");
    AerokickSql::Exec(db, "PRAGMA foreign_keys = ON");
    AerokickSql::Exec(db, cCreateTeams);
    AerokickSql::Exec(db, cCreateMatch);
    AerokickSql::Exec(db, cCreateErgebnisse);
    AerokickSql::Exec(db, cCreateStrafStoss);
    // A file that can be read but not written (read-only file, or no room for the journal in
    // its folder) would look connected and fail at the first set end: probe a write now and
    // roll it back. It also takes the exclusive lock, so a second instance sees the file busy.
    AerokickSql::Exec(db, "BEGIN IMMEDIATE");
    auto rollbackOnError = qScopeGuard([&db] {
        QSqlQuery rollback(db);
        rollback.exec("ROLLBACK");
    });
    AerokickSql::Exec(db, "CREATE TABLE AerokickWriteProbe (x)");
    rollbackOnError.dismiss();
    AerokickSql::Exec(db, "ROLLBACK");
    AerokickTournamentStore::CreateTables(db);
    fHasConnection = true;
}

namespace AerokickSql {

// A column the table lacks (-1) is an invalid QVariant.
QVariant QtValue(sqlite3_stmt *st, int c)
{
    if (c < 0)
        return QVariant();
    switch (sqlite3_column_type(st, c)) {
    case SQLITE_INTEGER:
        return QVariant(qint64(sqlite3_column_int64(st, c)));
    case SQLITE_FLOAT:
        return QVariant(sqlite3_column_double(st, c));
    case SQLITE_NULL:
        return QVariant(QMetaType::fromType<QString>());
    case SQLITE_BLOB:
        return QVariant(QByteArray(static_cast<const char *>(sqlite3_column_blob(st, c)), sqlite3_column_bytes(st, c)));
    default:
        return QVariant(QString(static_cast<const QChar *>(sqlite3_column_text16(st, c)), sqlite3_column_bytes16(st, c) / 2));
    }
}

bool IsInteger(sqlite3_stmt *st, int c) { return c >= 0 && sqlite3_column_type(st, c) == SQLITE_INTEGER; }

qint64 Int64At(sqlite3_stmt *st, int c)
{
    return IsInteger(st, c) ? sqlite3_column_int64(st, c) : AerokickRow::ReadInt64(QtValue(st, c));
}

int Int32At(sqlite3_stmt *st, int c)
{
    if (!IsInteger(st, c))
        return AerokickRow::ReadInt32(QtValue(st, c));
    const qint64 v = sqlite3_column_int64(st, c);
    return v < std::numeric_limits<int>::min() || v > std::numeric_limits<int>::max() ? 0 : int(v);
}

bool BoolAt(sqlite3_stmt *st, int c)
{
    return IsInteger(st, c) ? sqlite3_column_int64(st, c) != 0 : AerokickRow::ReadBool(QtValue(st, c));
}

} // namespace AerokickSql
