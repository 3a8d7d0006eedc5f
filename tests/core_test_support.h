// Helpers shared by the core tests: a temporary working directory, a fixed clock and a
// second SQLite connection for reading what the program stored.
#pragma once

#include <gtest/gtest.h>

#include "AerokickDateTime.h"

#include <QDir>
#include <QFile>
#include <QSqlDatabase>
#include <QSqlError>
#include <QSqlQuery>
#include <QSqlRecord>
#include <QStringList>
#include <QTemporaryDir>
#include <QVariant>
#include <atomic>
#include <unistd.h>
#include <vector>

// Running code as another user (setpriv) needs root: elsewhere such a test skips and says why.
#define AEROKICK_SKIP_UNLESS_ROOT()                                                                      \
    if (::geteuid() != 0)                                                                                \
    GTEST_SKIP() << "needs root: it runs the code as the unprivileged uid 65534 through setpriv"

namespace coretest {

// The database manager opens "Aerokick.db" in the current directory: every test gets its own.
class TempCwd {
public:
    TempCwd() : fOld(QDir::currentPath())
    {
        EXPECT_TRUE(fDir.isValid());
        EXPECT_TRUE(QDir::setCurrent(fDir.path()));
    }
    ~TempCwd() { QDir::setCurrent(fOld); }
    QString Path() const { return fDir.path(); }
    QString File(const QString &name) const { return fDir.filePath(name); }
    QString Db() const { return File("Aerokick.db"); }

private:
    QString fOld;
    QTemporaryDir fDir;
};

// Places every match created while it lives at the given moment.
class FixedNow {
public:
    explicit FixedNow(const QDateTime &t) { Set(t); }
    ~FixedNow() { AerokickTime::SetNowProvider(nullptr); }
    void Set(const QDateTime &t)
    {
        AerokickTime::SetNowProvider([t] { return t; });
    }
};

inline QDateTime At(int y, int mo, int d, int h = 12, int mi = 0, int s = 0, int ms = 0)
{
    return QDateTime(QDate(y, mo, d), QTime(h, mi, s, ms));
}

using Rows = std::vector<std::vector<QVariant>>;

inline Rows RowsOf(QSqlDatabase db, const QString &sql, int *nativeCode = nullptr)
{
    Rows out;
    QSqlQuery q(db);
    q.setForwardOnly(true);
    const bool ok = q.exec(sql);
    if (nativeCode)
        *nativeCode = ok ? 0 : q.lastError().nativeErrorCode().toInt();
    else
        EXPECT_TRUE(ok) << sql.toStdString() << ": " << q.lastError().text().toStdString();
    while (ok && q.next()) {
        std::vector<QVariant> row;
        for (int i = 0; i < q.record().count(); ++i)
            row.push_back(q.value(i));
        out.push_back(row);
    }
    return out;
}

inline QVariant ScalarOf(QSqlDatabase db, const QString &sql)
{
    const Rows r = RowsOf(db, sql);
    return r.empty() || r[0].empty() ? QVariant() : r[0][0];
}

// A connection of its own (not the manager's) to a database file; waits for no lock.
class RawDb {
public:
    explicit RawDb(const QString &path, const QString &options = "QSQLITE_BUSY_TIMEOUT=0")
    {
        static std::atomic<int> counter{0};
        fName = QString("coretest-raw-%1").arg(counter++);
        QSqlDatabase db = QSqlDatabase::addDatabase("QSQLITE", fName);
        db.setDatabaseName(path);
        db.setConnectOptions(options);
        fOpen = db.open();
        if (!fOpen)
            fOpenError = db.lastError();
    }
    ~RawDb()
    {
        {
            QSqlDatabase db = QSqlDatabase::database(fName, false);
            if (db.isValid())
                db.close();
        }
        QSqlDatabase::removeDatabase(fName);
    }
    RawDb(const RawDb &) = delete;
    RawDb &operator=(const RawDb &) = delete;

    bool IsOpen() const { return fOpen; }
    QSqlError OpenError() const { return fOpenError; }
    QSqlDatabase Db() const { return QSqlDatabase::database(fName, false); }

    // 0 on success, else SQLite's native code.
    int Exec(const QString &sql)
    {
        QSqlQuery q(Db());
        if (q.exec(sql))
            return 0;
        fLastError = q.lastError();
        const int code = fLastError.nativeErrorCode().toInt();
        return code == 0 ? -1 : code;
    }
    void ExecAll(const QStringList &sqls)
    {
        for (const QString &s : sqls)
            EXPECT_EQ(Exec(s), 0) << s.toStdString() << ": " << fLastError.text().toStdString();
    }
    QSqlError LastError() const { return fLastError; }
    Rows Query(const QString &sql, int *nativeCode = nullptr) { return RowsOf(Db(), sql, nativeCode); }
    QVariant Scalar(const QString &sql) { return ScalarOf(Db(), sql); }

private:
    QString fName;
    bool fOpen = false;
    QSqlError fOpenError;
    QSqlError fLastError;
};

// The schema statements byte for byte as the program must issue them.
inline const char *SchemaCreateTeams()
{
    return R"(CREATE TABLE IF NOT EXISTS Teams ("ID" INTEGER NOT NULL PRIMARY KEY AUTOINCREMENT, "TeamName" VARCHAR(100),"TeamFarbe" BIGINT))";
}
inline const char *SchemaCreateMatch()
{
    return R"(CREATE TABLE IF NOT EXISTS Match ("ID" INTEGER NOT NULL PRIMARY KEY AUTOINCREMENT, "Datum" Date, "Uhrzeit" Time, "Team1ID" Integer,"Team2ID" Integer,"Fertig" Boolean default false))";
}
inline const char *SchemaCreateErgebnisse()
{
    return R"(CREATE TABLE IF NOT EXISTS MatchErgebnisse ("ID" INTEGER NOT NULL PRIMARY KEY AUTOINCREMENT, "MatchID" Integer, "TeamID" Integer, "Runde1" Integer default 0,"Runde2" Integer default 0,"Runde3" Integer default 0,"Runde4" Integer default 0))";
}

// Creates a database file with the program's schema and the given statements, then closes it.
inline void Seed(const QString &path, const QStringList &sqls)
{
    RawDb raw(path);
    ASSERT_TRUE(raw.IsOpen());
    raw.ExecAll({SchemaCreateTeams(), SchemaCreateMatch(), SchemaCreateErgebnisse()});
    raw.Exec("BEGIN");
    raw.ExecAll(sqls);
    raw.Exec("COMMIT");
}

inline QByteArray ReadAll(const QString &path)
{
    QFile f(path);
    if (!f.open(QIODevice::ReadOnly))
        return {};
    return f.readAll();
}

inline void WriteAll(const QString &path, const QByteArray &bytes)
{
    QFile f(path);
    ASSERT_TRUE(f.open(QIODevice::WriteOnly | QIODevice::Truncate));
    ASSERT_EQ(f.write(bytes), bytes.size());
}

} // namespace coretest
