// The database file, its schema, the connection settings and the opening failure table.
#include "core_test_support.h"

#include "AerokickDB.h"
#include "AerokickObjects.h"

#include <QElapsedTimer>
#include <QFileInfo>
#include <QThread>
#include <QProcess>
#include <QRandomGenerator>
#include <QStandardPaths>
#include <cstring>
#include <functional>
#include <memory>
#include <tuple>
#include <sys/socket.h>
#include <sys/stat.h>
#include <sys/un.h>

using namespace coretest;

// Readable failures: texts and values as they are, not as bytes.
void PrintTo(const QString &s, std::ostream *os) { *os << '"' << s.toStdString() << '"'; }
// A null QVariant prints as NULL, so a missing value is not mistaken for an empty text.
void PrintTo(const QVariant &v, std::ostream *os) { *os << (v.isNull() ? std::string("NULL") : v.toString().toStdString()); }
// A failure cause prints as its enum's integer value.
void PrintTo(TOpenFailure f, std::ostream *os) { *os << "TOpenFailure(" << int(f) << ")"; }

#ifndef AEROKICK_DB_OPEN_PROBE
#error "AEROKICK_DB_OPEN_PROBE must name the db_open_probe executable"
#endif

namespace {

// Turns the program's schema statement into the text sqlite_master holds for it, for byte-wise
// comparison.
QString Stored(const char *createIfNotExists)
{
    // SQLite keeps the statement text but drops the IF NOT EXISTS clause.
    return QString(createIfNotExists).replace("CREATE TABLE IF NOT EXISTS ", "CREATE TABLE ");
}

// Each entry of sqlite_master, in the order it sits in the table: type, name, owning table and
// statement text (row[0] to row[3]).
Rows Schema(RawDb &raw)
{
    return raw.Query("SELECT type, name, tbl_name, sql FROM sqlite_master ORDER BY rowid");
}

// A database file with the program's schema and one team, as the program would leave it.
void MakeValidDb(const QString &path)
{
    // 4294901760 is 0xFFFF0000 written as an unsigned decimal.
    Seed(path, {"INSERT INTO Teams (TeamName, TeamFarbe) VALUES ('Adler', 4294901760)"});
}

// SQLite's code for the first reading statement on a file (0 when it reads fine).
int FirstReadCode(const QString &path)
{
    // SQLite may open a damaged file without complaint and report the damage only on the first
    // statement that reads it, so both places are checked.
    RawDb raw(path);
    // When the open itself fails, its native code is returned.
    if (!raw.IsOpen())
        return raw.OpenError().nativeErrorCode().toInt();
    int code = 0;
    // Query stores the statement's SQLite code in code.
    raw.Query("SELECT COUNT(*) FROM sqlite_master", &code);
    return code;
}

// started is false when the probe process could not be launched. out and err hold its trimmed
// standard output and error.
struct ProbeResult {
    bool started = false;
    QString out;
    QString err;
};

// Runs the db_open_probe executable with dir as its working directory, where it looks for the
// database. Unprivileged, it is run through setpriv with real and effective uid and gid 65534 and
// no supplementary groups.
ProbeResult RunProbe(const QString &dir, bool unprivileged)
{
    ProbeResult r;
    QProcess p;
    p.setWorkingDirectory(dir);
    if (unprivileged)
        p.start("setpriv", {"--reuid=65534", "--regid=65534", "--clear-groups", AEROKICK_DB_OPEN_PROBE});
    else
        p.start(AEROKICK_DB_OPEN_PROBE, {});
    // The probe gets 10 s to start and 60 s to end. Output is read even after a timeout, so a hung
    // probe shows up as a wrong or empty line.
    r.started = p.waitForStarted(10000);
    p.waitForFinished(60000);
    r.out = QString::fromLocal8Bit(p.readAllStandardOutput()).trimmed();
    r.err = QString::fromLocal8Bit(p.readAllStandardError()).trimmed();
    return r;
}

// TearDown clears any provider given to AerokickTime::SetNowProvider, so a clock set by one test
// does not carry into the next.
class CoreDb : public ::testing::Test {
protected:
    void TearDown() override { AerokickTime::SetNowProvider(nullptr); }
};

} // namespace

TEST_F(CoreDb, SchemaStatementsAreTheStoredSchema)
{
    // The statements built into the manager must be the same texts the test support uses, so the
    // schema checks below compare against what the program runs.
    EXPECT_STREQ(TAerokickDBManager::cCreateTeams, SchemaCreateTeams());
    EXPECT_STREQ(TAerokickDBManager::cCreateMatch, SchemaCreateMatch());
    EXPECT_STREQ(TAerokickDBManager::cCreateErgebnisse, SchemaCreateErgebnisse());
    EXPECT_STREQ(cDatabaseName, "Aerokick.db");
}

TEST_F(CoreDb, AbsentFileIsCreatedWithItsTables)
{
    // TempCwd gives the test its own working directory. The manager's database file is Aerokick.db
    // there, as the DatabaseFile check below shows.
    TempCwd cwd;
    ASSERT_FALSE(QFileInfo::exists(cwd.Db()));
    {
        // The manager lives in its own scope so that its connection, and with it the exclusive
        // lock, is gone before the file is read directly.
        TAerokickDBManager db;
        EXPECT_TRUE(db.HasConnection());
        EXPECT_FALSE(db.DatabaseCorrupt());
        EXPECT_EQ(QFileInfo(db.DatabaseFile()).absoluteFilePath(), QFileInfo(cwd.Db()).absoluteFilePath());
        EXPECT_TRUE(db.Connection().isOpen());
    }
    ASSERT_TRUE(QFileInfo::exists(cwd.Db()));
    RawDb raw(cwd.Db());
    ASSERT_TRUE(raw.IsOpen());
    // The tournament's tables are checked with their own store.
    Rows schema;
    // Entries owned by Turnier tables are left out here. Only their count is checked.
    for (const auto &row : Schema(raw))
        if (!row[2].toString().startsWith("Turnier"))
            schema.push_back(row);
    EXPECT_EQ(raw.Scalar("SELECT count(*) FROM sqlite_master WHERE type = 'table' AND name LIKE 'Turnier%'").toInt(), 4);
    // Five tables (sqlite_sequence is made by SQLite for the AUTOINCREMENT key) and three indexes.
    ASSERT_EQ(schema.size(), 8u);
    const std::vector<std::tuple<QString, QString, QString>> want = {
        {"table", "Teams", Stored(SchemaCreateTeams())},
        {"table", "sqlite_sequence", "CREATE TABLE sqlite_sequence(name,seq)"},
        {"table", "Match", Stored(SchemaCreateMatch())},
        {"table", "MatchErgebnisse", Stored(SchemaCreateErgebnisse())},
        {"table", "Strafstoss", "CREATE TABLE Strafstoss (\"ID\" INTEGER NOT NULL PRIMARY KEY AUTOINCREMENT, \"MatchID\" Integer, "
                                "\"Runde\" Integer, \"Tore1\" Integer default 0, \"Tore2\" Integer default 0)"},
        // A new file has the indexes from the start.
        {"index", "MatchDatum", "CREATE INDEX MatchDatum ON Match (Datum)"},
        {"index", "TeamsTeamName", "CREATE INDEX TeamsTeamName ON Teams (TeamName)"},
        {"index", "MatchErgebnisseMatchID", "CREATE INDEX MatchErgebnisseMatchID ON MatchErgebnisse (MatchID)"}};
    for (size_t i = 0; i < want.size(); ++i) {
        EXPECT_EQ(schema[i][0].toString(), std::get<0>(want[i]));
        EXPECT_EQ(schema[i][1].toString(), std::get<1>(want[i]));
        // The texts are compared as UTF-8 bytes, so a change in spacing or quoting fails too.
        EXPECT_EQ(schema[i][3].toString().toUtf8(), std::get<2>(want[i]).toUtf8()) << "byte for byte";
    }
    // A new file holds no rows, not even in sqlite_sequence.
    for (const char *t : {"Teams", "Match", "MatchErgebnisse", "sqlite_sequence"})
        EXPECT_EQ(raw.Scalar(QString("SELECT COUNT(*) FROM %1").arg(t)).toInt(), 0) << t;
    EXPECT_EQ(raw.Scalar("PRAGMA encoding").toString(), "UTF-8");
}

// A file made before the indexes gets them when it is opened: at once when small, and on a
// thread of its own before the file is opened when big and opened later (the window first).
// A file whose tables have another layout is left as it is and still opens.
TEST_F(CoreDb, OldFileGetsItsIndexesWhenOpened)
{
    // matches is the number of match rows to insert. onThread means the indexes must already exist
    // before the program's connection opens the file.
    struct Case {
        const char *name;
        int matches;
        TSoccerManager::TOpen open;
        QStringList schema; // instead of the program's, when set
        bool indexed;
        bool onThread; // made before the program's connection opens the file
    };
    // 50 rows stays small. 40000 rows makes a file over 1 MiB, and only that size opened later
    // gets its indexes on the thread. Opened at once, even the big file gets them during the
    // opening.
    const Case cases[] = {
        {"small, opened at once", 50, TSoccerManager::TOpen::Now, {}, true, false},
        {"small, opened later", 50, TSoccerManager::TOpen::Later, {}, true, false},
        {"big, opened later", 40000, TSoccerManager::TOpen::Later, {}, true, true},
        {"big, opened at once", 40000, TSoccerManager::TOpen::Now, {}, true, false},
        {"tables of another layout", 0, TSoccerManager::TOpen::Later,
         {"CREATE TABLE Match (Nummer INTEGER, Tag TEXT)", "CREATE TABLE Teams (Kuerzel TEXT)"}, false, false},
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(c.name);
        TempCwd cwd;
        {
            RawDb raw(cwd.Db());
            // The old layout: the program's tables without any index, or the other layout when
            // schema is set.
            raw.ExecAll(c.schema.isEmpty() ? QStringList{SchemaCreateTeams(), SchemaCreateMatch(), SchemaCreateErgebnisse()} : c.schema);
            if (!c.schema.isEmpty()) {
                raw.ExecAll({"INSERT INTO Match VALUES (1, '2025-01-01')", "INSERT INTO Teams VALUES ('ADL')"});
            } else {
                // One transaction for all inserts, so 40000 rows do not each wait for their own
                // commit.
                raw.Exec("BEGIN");
                raw.ExecAll({"INSERT INTO Teams (TeamName) VALUES ('Adler')"});
                QSqlQuery q(raw.Db());
                // Prepared once and rebound for each row.
                ASSERT_TRUE(q.prepare("INSERT INTO Match (Datum, Uhrzeit, Team1ID, Team2ID, Fertig) VALUES (?, '10:00:00.000', 1, 1, 1)"));
                for (int m = 0; m < c.matches; ++m) {
                    // m % 2 picks 2024 or 2025, so every odd row lies in 2025. Adding at most 364
                    // days keeps each date in its year (2025-01-01 + 364 days is 2025-12-31), so
                    // 50 rows give 25 matches in 2025.
                    q.addBindValue(QDate(2024 + m % 2, 1, 1).addDays(m % 365).toString("yyyy-MM-dd"));
                    ASSERT_TRUE(q.exec());
                }
                raw.Exec("COMMIT");
            }
            // The fixture must start without any index, or the test proves nothing.
            ASSERT_EQ(raw.Scalar("SELECT count(*) FROM sqlite_master WHERE type = 'index'").toInt(), 0);
        }
        // 1 << 20 bytes is 1 MiB.
        if (c.onThread)
            ASSERT_GE(QFileInfo(cwd.Db()).size(), 1 << 20) << "fixture: big enough for the thread";
        // The statements as they were, to show later that a file of another layout keeps its
        // tables.
        const QStringList schemaBefore = [&] {
            RawDb raw(cwd.Db());
            QStringList sql;
            for (const auto &row : raw.Query("SELECT sql FROM sqlite_master ORDER BY name"))
                sql << row[0].toString();
            return sql;
        }();
        {
            TSoccerManager s(c.open);
            // Polls every 5 ms for up to 30 s while the manager is still preparing the file. Since
            // nothing holds the file yet, a direct connection can look.
            if (c.open == TSoccerManager::TOpen::Later) {
                QElapsedTimer waited;
                waited.start();
                while (s.DBManager().Preparing() && waited.elapsed() < 30000)
                    QThread::msleep(5);
                RawDb raw(cwd.Db()); // the program's connection has not taken the file yet
                EXPECT_EQ(raw.Scalar("SELECT count(*) FROM sqlite_master WHERE name = 'MatchDatum'").toInt(), c.onThread ? 1 : 0);
            }
            // Only now does the program's connection take the file.
            s.OpenDatabase();
            ASSERT_TRUE(s.HasConnection()) << s.DBManager().OpenError().toStdString();
            // After the opening no preparation may still be running.
            EXPECT_FALSE(s.DBManager().Preparing());
            if (c.schema.isEmpty()) {
                // Only rows dated 2025 are loaded, half of all rows.
                s.LoadMatches(2025);
                EXPECT_EQ(s.Matches().Count(), c.matches / 2);
            }
        }
        RawDb raw(cwd.Db());
        // The index names sorted and joined with commas, without those of Turnier tables.
        const QString indexes = raw.Query("SELECT group_concat(name) FROM (SELECT name FROM sqlite_master WHERE type = 'index' "
                                          "AND tbl_name NOT LIKE 'Turnier%' ORDER BY name)")[0][0]
                                    .toString();
        // The results' table made new beside tables of another layout gets its index.
        EXPECT_EQ(indexes, c.indexed ? "MatchDatum,MatchErgebnisseMatchID,TeamsTeamName" : "MatchErgebnisseMatchID");
        // Building the indexes, whether on the thread or at the opening, must leave a sound file.
        EXPECT_EQ(raw.Scalar("PRAGMA integrity_check").toString(), "ok");
        if (!c.indexed) {
            QStringList schemaAfter;
            for (const auto &row : raw.Query("SELECT sql FROM sqlite_master WHERE name IN ('Match', 'Teams') ORDER BY name"))
                schemaAfter << row[0].toString();
            // The Match and Teams statements of the other layout must be exactly as before.
            EXPECT_EQ(schemaAfter, schemaBefore.filter("CREATE TABLE Match") + schemaBefore.filter("CREATE TABLE Teams"));
        }
    }
}

TEST_F(CoreDb, ReopenChangesNothing)
{
    TempCwd cwd;
    {
        // Writes one team and one match with two result rows, the state the counts below expect.
        TSoccerManager s;
        ASSERT_TRUE(s.HasConnection());
        s.Team1()->SetTeamName("Adler");
        s.SaveTeam(s.Team1(), false);
        s.incRunde(false);
    }
    // Snapshot of the whole file after the program's last write.
    const QByteArray before = ReadAll(cwd.Db());
    Rows schemaBefore;
    {
        RawDb raw(cwd.Db());
        schemaBefore = Schema(raw);
    }
    // Two openings in a row, each closing before the next, must not write a single byte.
    for (int i = 0; i < 2; ++i) {
        TAerokickDBManager db;
        EXPECT_TRUE(db.HasConnection());
        EXPECT_FALSE(db.DatabaseCorrupt());
    }
    EXPECT_EQ(ReadAll(cwd.Db()), before) << "the file changed on reopening";
    RawDb raw(cwd.Db());
    EXPECT_EQ(Schema(raw), schemaBefore);
    EXPECT_EQ(raw.Scalar("SELECT COUNT(*) FROM Teams").toInt(), 1);
    EXPECT_EQ(raw.Scalar("SELECT COUNT(*) FROM Match").toInt(), 1);
    EXPECT_EQ(raw.Scalar("SELECT COUNT(*) FROM MatchErgebnisse").toInt(), 2);
    // The write check made during the opening must leave no table behind.
    EXPECT_EQ(raw.Scalar("SELECT COUNT(*) FROM sqlite_master WHERE name = 'AerokickWriteProbe'").toInt(), 0);
}

TEST_F(CoreDb, EmptyFileOpensAsEmptyDatabase)
{
    TempCwd cwd;
    // A zero-length file is an empty database to SQLite, so the program builds its schema there.
    WriteAll(cwd.Db(), QByteArray());
    {
        TAerokickDBManager db;
        EXPECT_TRUE(db.HasConnection());
        EXPECT_FALSE(db.DatabaseCorrupt());
    }
    RawDb raw(cwd.Db());
    // Nine tables: the five checked in the first test plus the four Turnier tables.
    EXPECT_EQ(raw.Scalar("SELECT COUNT(*) FROM sqlite_master WHERE type = 'table'").toInt(), 9);
}

TEST_F(CoreDb, ValidHeaderGarbageBodyIsCorrupt)
{
    TempCwd cwd;
    MakeValidDb(cwd.Db());
    QByteArray bytes = ReadAll(cwd.Db());
    // The file must be big enough to have pages behind the 100-byte SQLite header, which stays
    // intact.
    ASSERT_GE(bytes.size(), 4096);
    // A fixed seed gives the same bytes on every run.
    QRandomGenerator rng(4711);
    for (int i = 100; i < bytes.size(); ++i)
        bytes[i] = static_cast<char>(rng.bounded(256));
    WriteAll(cwd.Db(), bytes);
    // The fixture is only valid if SQLite really reports code 11 for it.
    ASSERT_EQ(FirstReadCode(cwd.Db()), 11) << "fixture: SQLite must call this file malformed";
    {
        TAerokickDBManager db;
        EXPECT_FALSE(db.HasConnection());
        EXPECT_TRUE(db.DatabaseCorrupt());
    }
    // The damaged file is compared byte for byte with what was written.
    EXPECT_EQ(ReadAll(cwd.Db()), bytes) << "a corrupt file must be left alone";
}

TEST_F(CoreDb, RandomBytesAreNotADatabaseButNotCorrupt)
{
    TempCwd cwd;
    // Random bytes from a fixed seed, with no valid SQLite header.
    QByteArray bytes(8192, '\0');
    QRandomGenerator rng(815);
    for (auto &b : bytes)
        b = static_cast<char>(rng.bounded(256));
    WriteAll(cwd.Db(), bytes);
    // The fixture is only valid if SQLite reports code 26.
    ASSERT_EQ(FirstReadCode(cwd.Db()), 26) << "fixture: file is not a database";
    {
        // The same result must come through the soccer manager.
        TSoccerManager s;
        EXPECT_FALSE(s.HasConnection());
        EXPECT_FALSE(s.DBManager().DatabaseCorrupt());
    }
    EXPECT_EQ(ReadAll(cwd.Db()), bytes);
}

TEST_F(CoreDb, TeamsTableOfAnotherLayoutStaysUnchanged)
{
    TempCwd cwd;
    {
        RawDb raw(cwd.Db());
        // A Teams table with different columns and one row.
        raw.ExecAll({"CREATE TABLE Teams (Kuerzel TEXT, Staerke REAL)", "INSERT INTO Teams VALUES ('ADL', 1.5)"});
    }
    {
        TAerokickDBManager db;
        EXPECT_TRUE(db.HasConnection());
        EXPECT_FALSE(db.DatabaseCorrupt());
    }
    RawDb raw(cwd.Db());
    EXPECT_EQ(raw.Scalar("SELECT sql FROM sqlite_master WHERE name = 'Teams'").toString(),
              "CREATE TABLE Teams (Kuerzel TEXT, Staerke REAL)");
    const Rows rows = raw.Query("SELECT Kuerzel, Staerke FROM Teams");
    ASSERT_EQ(rows.size(), 1u);
    EXPECT_EQ(rows[0][0].toString(), "ADL");
    EXPECT_EQ(rows[0][1].toDouble(), 1.5);
    // The tables that were missing are still created with the program's statements.
    EXPECT_EQ(raw.Scalar("SELECT sql FROM sqlite_master WHERE name = 'Match'").toString(), Stored(SchemaCreateMatch()));
    EXPECT_EQ(raw.Scalar("SELECT sql FROM sqlite_master WHERE name = 'MatchErgebnisse'").toString(),
              Stored(SchemaCreateErgebnisse()));
}

TEST_F(CoreDb, FailingSchemaStatementFailsTheOpening)
{
    TempCwd cwd;
    {
        RawDb raw(cwd.Db());
        // An index named Match takes the name, so the statement creating table Match fails.
        raw.ExecAll({"CREATE TABLE Other (a)", "CREATE INDEX Match ON Other(a)"});
    }
    {
        TAerokickDBManager db;
        EXPECT_FALSE(db.HasConnection());
        EXPECT_FALSE(db.DatabaseCorrupt());
    }
    RawDb raw(cwd.Db());
    EXPECT_EQ(raw.Scalar("SELECT type FROM sqlite_master WHERE name = 'Match'").toString(), "index");
    EXPECT_EQ(raw.Scalar("SELECT COUNT(*) FROM sqlite_master WHERE name = 'MatchErgebnisse'").toInt(), 0)
        << "statement 3 must not run after statement 2 failed";
}

TEST_F(CoreDb, FailingSchemaStatementForResults)
{
    TempCwd cwd;
    {
        RawDb raw(cwd.Db());
        // The same block on the name of the results table, the last of the three statements.
        raw.ExecAll({"CREATE TABLE Other (a)", "CREATE INDEX MatchErgebnisse ON Other(a)"});
    }
    TAerokickDBManager db;
    EXPECT_FALSE(db.HasConnection());
    EXPECT_FALSE(db.DatabaseCorrupt());
}

TEST_F(CoreDb, ConnectionSettings)
{
    TempCwd cwd;
    TAerokickDBManager db;
    ASSERT_TRUE(db.HasConnection());
    QSqlDatabase c = db.Connection();
    // Each setting is read back through the manager's own connection.
    EXPECT_EQ(ScalarOf(c, "PRAGMA cache_size").toInt(), 10000);
    EXPECT_EQ(ScalarOf(c, "PRAGMA locking_mode").toString(), "exclusive");
    EXPECT_EQ(ScalarOf(c, "PRAGMA synchronous").toInt(), 2) << "FULL: a store is on the disk when it returns";
    // A delete-mode journal is made beside the file during a write and removed after it.
    EXPECT_EQ(ScalarOf(c, "PRAGMA journal_mode").toString(), "delete");
    EXPECT_EQ(ScalarOf(c, "PRAGMA foreign_keys").toInt(), 1);
    EXPECT_EQ(ScalarOf(c, "PRAGMA encoding").toString(), "UTF-8");
}

TEST_F(CoreDb, ExclusiveLockAgainstOtherConnections)
{
    TempCwd cwd;
    TSoccerManager s;
    ASSERT_TRUE(s.HasConnection());
    {
        // After opening (the write probe) nobody else can write.
        RawDb other(cwd.Db());
        ASSERT_TRUE(other.IsOpen());
        // 5 is SQLite's busy code. With exclusive locking mode the manager keeps the lock its
        // opening took.
        EXPECT_EQ(other.Exec("BEGIN IMMEDIATE"), 5);
        EXPECT_EQ(other.Exec("INSERT INTO Teams (TeamName) VALUES ('x')"), 5);
    }
    // After this write the exclusive lock blocks readers as well.
    s.SaveTeam(s.Team1(), false); // first real write
    {
        // After a write nobody else can read either.
        RawDb other(cwd.Db());
        int code = 0;
        other.Query("SELECT COUNT(*) FROM Teams", &code);
        EXPECT_EQ(code, 5);
    }
}

TEST_F(CoreDb, FileHeldByAnotherConnectionFailsTheOpening)
{
    TempCwd cwd;
    MakeValidDb(cwd.Db());
    {
        RawDb holder(cwd.Db());
        // The holder takes the exclusive lock before the manager is made.
        ASSERT_EQ(holder.Exec("PRAGMA locking_mode = EXCLUSIVE"), 0);
        ASSERT_EQ(holder.Exec("BEGIN EXCLUSIVE"), 0);
        TAerokickDBManager db; // waits for SQLite's busy timeout, then gives up
        EXPECT_FALSE(db.HasConnection());
        EXPECT_FALSE(db.DatabaseCorrupt());
        // The lock is released before the failed manager is destroyed at the end of the scope.
        holder.Exec("ROLLBACK");
    }
    // Once the holder is closed, a new manager opens normally.
    TAerokickDBManager db;
    EXPECT_TRUE(db.HasConnection());
}

TEST_F(CoreDb, SecondManagerOnTheSameFileFails)
{
    TempCwd cwd;
    // The first manager keeps its lock while it lives, so a second one in the same process fails
    // the same way a second program would.
    TAerokickDBManager first;
    ASSERT_TRUE(first.HasConnection());
    TAerokickDBManager second;
    EXPECT_FALSE(second.HasConnection());
    EXPECT_FALSE(second.DatabaseCorrupt());
}

TEST_F(CoreDb, FileHeldByAnotherProcess)
{
    TempCwd cwd;
    // This process holds the file: a second program instance fails.
    {
        TAerokickDBManager db;
        ASSERT_TRUE(db.HasConnection());
        // The probe prints one line with its two flags, which must show a plain failure and not a
        // corrupt file.
        const ProbeResult r = RunProbe(cwd.Path(), false);
        ASSERT_TRUE(r.started);
        EXPECT_EQ(r.out, "HasConnection=0 DatabaseCorrupt=0") << r.err.toStdString();
    }
    // Another process holds the file: this one fails, and opens once the other has ended.
    QProcess holder;
    holder.setWorkingDirectory(cwd.Path());
    // With "hold" the probe opens the file, prints its line and keeps the file until it reads a
    // line from standard input.
    holder.start(AEROKICK_DB_OPEN_PROBE, {"hold"});
    ASSERT_TRUE(holder.waitForStarted(10000));
    ASSERT_TRUE(holder.waitForReadyRead(30000));
    // Reading the line first ensures the probe holds the file before this process tries it.
    EXPECT_EQ(QString::fromLocal8Bit(holder.readLine()).trimmed(), "HasConnection=1 DatabaseCorrupt=0");
    {
        TAerokickDBManager db;
        EXPECT_FALSE(db.HasConnection());
        EXPECT_FALSE(db.DatabaseCorrupt());
    }
    // The newline lets the probe end and close the file.
    holder.write("\n");
    holder.closeWriteChannel();
    ASSERT_TRUE(holder.waitForFinished(30000));
    TAerokickDBManager db;
    EXPECT_TRUE(db.HasConnection());
}

// ---------------------------------------------------------------- as an unprivileged user

struct PermCase {
    // The folder's and the file's modes, whether the file exists, and the exact line the probe
    // must print.
    const char *name;
    mode_t dirMode;
    bool fileExists;
    mode_t fileMode;
    const char *expected;
};

class CoreDbUnprivileged : public ::testing::TestWithParam<PermCase> {};

TEST_P(CoreDbUnprivileged, OpeningAsUid65534)
{
    // Changing to uid 65534 with setpriv needs root.
    AEROKICK_SKIP_UNLESS_ROOT();
    // A missing setpriv fails the test instead of skipping it, so the case cannot pass unnoticed.
    if (QStandardPaths::findExecutable("setpriv").isEmpty())
        FAIL() << "setpriv is missing (scripts/setup.sh installs util-linux)";
    const PermCase c = GetParam();
    QTemporaryDir dir;
    ASSERT_TRUE(dir.isValid());
    const QString db = dir.filePath("Aerokick.db");
    if (c.fileExists) {
        MakeValidDb(db);
        // The file's mode is set while the folder is still writable by the owner.
        ASSERT_EQ(::chmod(db.toLocal8Bit().constData(), c.fileMode), 0);
    }
    const QByteArray before = ReadAll(db);
    // The folder is restricted last, after the file is in place.
    ASSERT_EQ(::chmod(dir.path().toLocal8Bit().constData(), c.dirMode), 0);

    const ProbeResult r = RunProbe(dir.path(), true);
    ::chmod(dir.path().toLocal8Bit().constData(), 0700);
    ASSERT_TRUE(r.started) << "setpriv did not start";
    // An empty output usually means uid 65534 could not reach the probe executable.
    ASSERT_FALSE(r.out.isEmpty()) << "the probe printed nothing (is the build folder reachable by uid 65534?) "
                                  << r.err.toStdString();
    EXPECT_EQ(r.out, c.expected) << c.name << " / " << r.err.toStdString();
    // Every failed opening must leave things as they were: no file made and no byte changed.
    if (QString(c.expected).startsWith("HasConnection=0")) {
        EXPECT_EQ(QFileInfo::exists(db), c.fileExists) << "no file may be created";
        EXPECT_EQ(ReadAll(db), before) << "the file must be left alone";
    } else {
        RawDb raw(db);
        EXPECT_EQ(raw.Scalar("SELECT COUNT(*) FROM sqlite_master WHERE name IN ('Teams','Match','MatchErgebnisse')")
                      .toInt(),
                  3);
    }
    // No case may leave a journal behind, whether it succeeds or fails.
    EXPECT_FALSE(QFileInfo::exists(db + "-journal")) << "a journal was left behind";
}

// Only a writable folder with an absent or writable file opens. A read-only or unreadable file
// fails even in a writable folder, and a writable file fails in a folder that is not writable,
// where the journal beside it cannot be made. The cases are named by index because their
// descriptions contain spaces, which gtest does not accept in a name.
INSTANTIATE_TEST_SUITE_P(
    Table, CoreDbUnprivileged,
    ::testing::Values(
        PermCase{"absent file, writable folder", 0777, false, 0, "HasConnection=1 DatabaseCorrupt=0"},
        PermCase{"writable file, writable folder", 0777, true, 0666, "HasConnection=1 DatabaseCorrupt=0"},
        PermCase{"absent file, folder not writable", 0555, false, 0, "HasConnection=0 DatabaseCorrupt=0"},
        PermCase{"read-only file, writable folder", 0777, true, 0444, "HasConnection=0 DatabaseCorrupt=0"},
        PermCase{"read-only file, folder not writable", 0555, true, 0444, "HasConnection=0 DatabaseCorrupt=0"},
        PermCase{"writable file, folder not writable", 0555, true, 0666, "HasConnection=0 DatabaseCorrupt=0"},
        PermCase{"unreadable file", 0777, true, 0000, "HasConnection=0 DatabaseCorrupt=0"}),
    [](const ::testing::TestParamInfo<PermCase> &info) { return "Case" + std::to_string(info.index); });

// ---------------------------------------------------------------- why an opening failed

namespace {

struct OpeningCase {
    const char *name;
    // make runs inside the test's own directory before the manager is made.
    std::function<void(const TempCwd &)> make; // what lies in the file's place
    bool skipAsRoot;                           // root reads and writes any file
    // cause is the classification OpenFailure must return. culprit is a file name relative to the
    // directory.
    TOpenFailure cause;
    const char *culprit;                       // the file the text names
    const char *text;                          // %1: that file's path
};
void PrintTo(const OpeningCase &c, std::ostream *os) { *os << c.name; }

class CoreDbOpeningFailure : public ::testing::TestWithParam<OpeningCase> {};

// bind leaves a socket file at the path, and closing the descriptor does not remove it.
void MakeSocket(const QString &path)
{
    const QByteArray p = QFile::encodeName(path);
    sockaddr_un address{};
    address.sun_family = AF_UNIX;
    // The strictly-less check keeps a terminating zero in the zero-initialised sun_path.
    ASSERT_LT(size_t(p.size()), sizeof(address.sun_path));
    std::memcpy(address.sun_path, p.constData(), size_t(p.size()));
    const int fd = ::socket(AF_UNIX, SOCK_STREAM, 0);
    ASSERT_GE(fd, 0);
    EXPECT_EQ(::bind(fd, reinterpret_cast<const sockaddr *>(&address), sizeof(address)), 0);
    ::close(fd);
}

// The panel tells the operator what is wrong with the file, not always the rights: the cause is
// found once, in the core, from what lies there (looked at, a FIFO never opened) and SQLite's code.
TEST_P(CoreDbOpeningFailure, TellsTheCause)
{
    const OpeningCase &c = GetParam();
    // As root a file without read rights still opens, so that case cannot fail.
    if (c.skipAsRoot && ::geteuid() == 0)
        GTEST_SKIP() << "runs as root, who reads and writes any file: a file without rights cannot be made here";
    TempCwd cwd;
    c.make(cwd);
    // Only a regular file's bytes can be compared afterwards.
    const QByteArray before = QFileInfo(cwd.Db()).isFile() ? ReadAll(cwd.Db()) : QByteArray();
    // Held in a unique_ptr so the manager can be destroyed before the file is compared.
    auto db = std::make_unique<TAerokickDBManager>();
    EXPECT_FALSE(db->HasConnection());
    EXPECT_EQ(db->OpenFailure(), c.cause) << db->OpenError().toStdString();
    EXPECT_EQ(db->OpenFailureText(), QString::fromUtf8(c.text).arg(cwd.File(c.culprit)))
        << db->OpenError().toStdString();
    // DatabaseCorrupt must hold for exactly the Damaged cause.
    EXPECT_EQ(db->DatabaseCorrupt(), c.cause == TOpenFailure::Damaged);
    db.reset();
    // An empty or non-regular file has no content to compare.
    if (QFileInfo(cwd.Db()).isFile() && !before.isEmpty())
        EXPECT_EQ(ReadAll(cwd.Db()), before) << "the file must be left alone";
}

// Random bytes from a fixed seed, so each run stages the same file.
QByteArray RandomBytes(int size, quint32 seed)
{
    QByteArray bytes(size, '\0');
    QRandomGenerator rng(seed);
    for (auto &b : bytes)
        b = static_cast<char>(rng.bounded(256));
    return bytes;
}

// One text serves every kind of non-regular file: FIFO, folder, socket and a link to a device.
const char *const kNotARegularFile =
    "An der Stelle von %1 liegt keine gewöhnliche Datei, sondern z. B. ein Ordner, eine Pipe oder ein Verweis auf "
    "ein Gerät.\r\nEntfernen Sie es, dann legt die App beim nächsten Start eine neue Datenbank an.";
const char *const kDamaged = "Die Datenbank %1 ist beschädigt.\r\nBewahren Sie die Datei auf und legen Sie eine "
                             "Sicherungskopie der Datenbank an ihre Stelle.";

INSTANTIATE_TEST_SUITE_P(
    Causes, CoreDbOpeningFailure,
    ::testing::Values(
        OpeningCase{"Fifo",
                    [](const TempCwd &cwd) { ASSERT_EQ(::mkfifo(QFile::encodeName(cwd.Db()).constData(), 0600), 0); },
                    false, TOpenFailure::NotARegularFile, "Aerokick.db", kNotARegularFile},
        OpeningCase{"Directory", [](const TempCwd &cwd) { ASSERT_TRUE(QDir(cwd.Path()).mkdir("Aerokick.db")); },
                    false, TOpenFailure::NotARegularFile, "Aerokick.db", kNotARegularFile},
        OpeningCase{"Socket", [](const TempCwd &cwd) { MakeSocket(cwd.Db()); }, false,
                    TOpenFailure::NotARegularFile, "Aerokick.db", kNotARegularFile},
        OpeningCase{"LinkToDevNull", [](const TempCwd &cwd) { ASSERT_TRUE(QFile::link("/dev/null", cwd.Db())); },
                    false, TOpenFailure::NotARegularFile, "Aerokick.db", kNotARegularFile},
        OpeningCase{"JournalIsAFifo",
                    [](const TempCwd &cwd) {
                        // A valid database plus a FIFO where its journal would be: the text must
                        // name the journal, not the database.
                        MakeValidDb(cwd.Db());
                        ASSERT_EQ(::mkfifo(QFile::encodeName(cwd.Db() + "-journal").constData(), 0600), 0);
                    },
                    false, TOpenFailure::NotARegularFile, "Aerokick.db-journal", kNotARegularFile},
        OpeningCase{"RandomBytes", [](const TempCwd &cwd) { WriteAll(cwd.Db(), RandomBytes(8192, 815)); }, false,
                    TOpenFailure::NotADatabase, "Aerokick.db",
                    "Die Datei %1 ist keine Datenbank der App.\r\nVerschieben oder benennen Sie die Datei um, dann "
                    "legt die App beim nächsten Start eine neue Datenbank an."},
        OpeningCase{"TruncatedDatabase",
                    [](const TempCwd &cwd) {
                        MakeValidDb(cwd.Db());
                        // Only the first 2048 bytes remain: the header is valid, so SQLite sees a
                        // damaged database rather than no database.
                        WriteAll(cwd.Db(), ReadAll(cwd.Db()).left(2048));
                    },
                    false, TOpenFailure::Damaged, "Aerokick.db", kDamaged},
        OpeningCase{"GarbageBehindAValidHeader",
                    [](const TempCwd &cwd) {
                        MakeValidDb(cwd.Db());
                        // The valid 100-byte header keeps this damaged, while all-random bytes
                        // count as no database at all.
                        WriteAll(cwd.Db(), ReadAll(cwd.Db()).left(100) + RandomBytes(16284, 4711));
                    },
                    false, TOpenFailure::Damaged, "Aerokick.db", kDamaged},
        OpeningCase{"FileWithoutReadRights",
                    [](const TempCwd &cwd) {
                        MakeValidDb(cwd.Db());
                        // Mode 0200 lets the owner write but not read.
                        ASSERT_EQ(::chmod(QFile::encodeName(cwd.Db()).constData(), 0200), 0);
                    },
                    true, TOpenFailure::NoRights, "Aerokick.db",
                    "Achten Sie darauf das die App in einem Verzeichnis abgelegt wird wo Lese- und Schreibrechte "
                    "zugelassen sind."}),
    [](const auto &info) { return std::string(info.param.name); });

// Causes no test can stage on an ordinary file: a full disk (SQLite's SQLITE_FULL), a file another
// program holds, a file SQLite may only read, and a failure without words of its own.
TEST(CoreDbOpeningFailureCode, TellsTheCauseOfSqlitesCode)
{
    // A valid file stands in the place, since ClassifyOpenFailure decides from what lies at the
    // path and the code it is given.
    TempCwd cwd;
    MakeValidDb(cwd.Db());
    const struct {
        int code;
        TOpenFailure cause;
        const char *text;
    } cases[] = {
        {13, TOpenFailure::DiskFull,
         "Auf dem Datenträger von %1 ist kein Platz mehr frei.\r\nSchaffen Sie Platz und starten Sie die App dann neu."},
        {5, TOpenFailure::InUse,
         "Die Datenbank %1 wird schon von einem anderen Programm benutzt (läuft die App bereits?).\r\nSchließen Sie "
         "das andere Programm und starten Sie die App dann neu."},
        {8, TOpenFailure::NoRights,
         "Achten Sie darauf das die App in einem Verzeichnis abgelegt wird wo Lese- und Schreibrechte zugelassen sind."},
        {14, TOpenFailure::NoRights,
         "Achten Sie darauf das die App in einem Verzeichnis abgelegt wird wo Lese- und Schreibrechte zugelassen sind."},
        {778, TOpenFailure::Other, "Die Datenbank %1 konnte nicht geöffnet werden: disk I/O error"},
    };
    // Every code must name the database itself as the culprit. Only the Other text takes SQLite's
    // own message ("disk I/O error") into the sentence.
    for (const auto &c : cases) {
        QString culprit;
        const TOpenFailure cause = ClassifyOpenFailure(cwd.Db(), c.code, &culprit);
        EXPECT_EQ(cause, c.cause) << c.code;
        EXPECT_EQ(culprit, cwd.Db()) << c.code;
        EXPECT_EQ(OpenFailureText(cause, culprit, "disk I/O error"), QString::fromUtf8(c.text).arg(cwd.Db())) << c.code;
    }
}

} // namespace
