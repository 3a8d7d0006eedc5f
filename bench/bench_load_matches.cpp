// Benchmarks of the core's database work: loading a year of matches (LoadMatches) on
// databases of 1,000, 10,000 and 100,000 finished matches, and the store at a set end.
#include "AerokickDB.h"
#include "AerokickObjects.h"

#include "bench_support.h"

#include <benchmark/benchmark.h>

#include <QCoreApplication>
#include <QDir>
#include <QFile>
#include <QRandomGenerator>
#include <QSqlDatabase>
#include <QSqlError>
#include <QSqlQuery>
#include <QTemporaryDir>
#include <algorithm>
#include <chrono>
#include <cstdio>
#include <vector>
#include <cstdlib>
#include <map>
#include <sqlite3.h>
#include <memory>

namespace {

constexpr int cYear = 2025;
constexpr int cTeams = 200;

void Must(bool ok, const QSqlQuery &q, const char *what)
{
    if (!ok) {
        std::fprintf(stderr, "bench setup failed at %s: %s\n", what, qPrintable(q.lastError().text()));
        std::abort();
    }
}

// Writes the program's schema, 200 teams and `matches` finished matches of cYear (two result rows
// each) in one transaction through a connection of its own.
void BuildDatabase(const QString &path, int matches)
{
    const QString name = QString("bench-build-%1").arg(matches);
    {
        QSqlDatabase db = QSqlDatabase::addDatabase("QSQLITE", name);
        db.setDatabaseName(path);
        if (!db.open())
            std::abort();
        QSqlQuery q(db);
        for (const char *s : {TAerokickDBManager::cCreateTeams, TAerokickDBManager::cCreateMatch,
                              TAerokickDBManager::cCreateErgebnisse, "PRAGMA synchronous = OFF", "BEGIN"})
            Must(q.exec(s), q, s);
        QSqlQuery team(db);
        Must(team.prepare("INSERT INTO Teams (ID, TeamName, TeamFarbe) VALUES (?, ?, ?)"), team, "prepare team");
        for (int t = 1; t <= cTeams; ++t) {
            team.bindValue(0, t);
            team.bindValue(1, QString("Team %1").arg(t));
            team.bindValue(2, static_cast<qint64>(0xFF000000u | static_cast<quint32>(t * 7919)));
            Must(team.exec(), team, "team");
        }
        QSqlQuery match(db), result(db);
        Must(match.prepare("INSERT INTO Match (ID, Datum, Uhrzeit, Team1ID, Team2ID, Fertig) VALUES (?, ?, ?, ?, ?, 1)"),
             match, "prepare match");
        Must(result.prepare("INSERT INTO MatchErgebnisse (MatchID, TeamID, Runde1, Runde2, Runde3, Runde4) "
                            "VALUES (?, ?, ?, ?, ?, 0)"),
             result, "prepare result");
        QRandomGenerator rng(static_cast<quint32>(matches));
        const QDate first(cYear, 1, 1);
        for (int m = 1; m <= matches; ++m) {
            const QDate day = first.addDays(rng.bounded(365));
            const QTime time = QTime::fromMSecsSinceStartOfDay(rng.bounded(86400000));
            const int t1 = rng.bounded(cTeams) + 1;
            int t2 = rng.bounded(cTeams - 1) + 1;
            if (t2 >= t1)
                ++t2;
            match.bindValue(0, m);
            match.bindValue(1, day.toString("yyyy-MM-dd"));
            match.bindValue(2, time.toString("HH:mm:ss.zzz"));
            match.bindValue(3, t1);
            match.bindValue(4, t2);
            Must(match.exec(), match, "match");
            for (int team : {t1, t2}) {
                result.bindValue(0, m);
                result.bindValue(1, team);
                for (int r = 2; r <= 4; ++r)
                    result.bindValue(r, rng.bounded(6));
                Must(result.exec(), result, "result");
            }
        }
        Must(q.exec("COMMIT"), q, "commit");
        db.close();
    }
    QSqlDatabase::removeDatabase(name);
}

// One database per size, built once per run and kept in its own temporary folder.
const QString &DatabaseFolder(int matches)
{
    static std::map<int, std::unique_ptr<QTemporaryDir>> dirs;
    auto &dir = dirs[matches];
    if (!dir) {
        dir = std::make_unique<QTemporaryDir>();
        BuildDatabase(dir->filePath(cDatabaseName), matches);
    }
    static std::map<int, QString> paths;
    return paths[matches] = dir->path();
}

double Median(std::vector<double> v)
{
    std::sort(v.begin(), v.end());
    return v.empty() ? 0 : v[v.size() / 2];
}

double MicrosSince(std::chrono::steady_clock::time_point t0)
{
    return std::chrono::duration<double, std::micro>(std::chrono::steady_clock::now() - t0).count();
}

// The anchor: the same three statements on the same file with the same settings through
// SQLite's C interface, every column of every row read in its stored type.
double RawScanMicros(const QString &file)
{
    const auto t0 = std::chrono::steady_clock::now();
    sqlite3 *db = nullptr;
    if (sqlite3_open_v2(QFile::encodeName(file).constData(), &db, SQLITE_OPEN_READWRITE, nullptr) != SQLITE_OK)
        std::abort();
    const QByteArray year = QByteArray::number(cYear);
    const QByteArray filter = "strftime('%Y', Datum) = '" + year + "'";
    const QByteArray statements[] = {
        "PRAGMA cache_size = 10000", "PRAGMA locking_mode = EXCLUSIVE", "PRAGMA synchronous = FULL",
        "PRAGMA journal_mode = DELETE",
        "SELECT * FROM Teams WHERE ID IN (SELECT Team1ID FROM Match WHERE " + filter +
            " UNION SELECT Team2ID FROM Match WHERE " + filter + ") ORDER BY ID",
        "SELECT * FROM MatchErgebnisse WHERE MatchID IN (SELECT ID FROM Match WHERE " + filter + ") ORDER BY ID",
        "SELECT * FROM Match WHERE " + filter};
    qint64 sink = 0;
    for (const QByteArray &sql : statements) {
        sqlite3_stmt *st = nullptr;
        if (sqlite3_prepare_v2(db, sql.constData(), -1, &st, nullptr) != SQLITE_OK)
            std::abort();
        int rc;
        while ((rc = sqlite3_step(st)) == SQLITE_ROW) {
            for (int c = 0; c < sqlite3_column_count(st); ++c) {
                switch (sqlite3_column_type(st, c)) {
                case SQLITE_INTEGER: sink += sqlite3_column_int64(st, c); break;
                case SQLITE_FLOAT: sink += static_cast<qint64>(sqlite3_column_double(st, c)); break;
                case SQLITE_TEXT: sink += sqlite3_column_bytes(st, c) + (sqlite3_column_text(st, c) != nullptr); break;
                default: break;
                }
            }
        }
        if (rc != SQLITE_DONE)
            std::abort();
        sqlite3_finalize(st);
    }
    sqlite3_close(db);
    benchmark::DoNotOptimize(sink);
    return MicrosSince(t0);
}

// LoadMatches and the raw scan in turns, so both see the same machine; reports both medians,
// their ratio and the time per match.
void BM_LoadMatches(benchmark::State &state)
{
    const int matches = static_cast<int>(state.range(0));
    CwdScope cwd(DatabaseFolder(matches));
    const QString file = QDir(DatabaseFolder(matches)).filePath(cDatabaseName);
    std::vector<double> loads, raws;
    for (auto _ : state) {
        double us = 0;
        {
            auto s = std::make_unique<TSoccerManager>(); // a fresh manager: empty team cache and match list
            if (!s->HasConnection())
                state.SkipWithError("no connection");
            const auto t0 = std::chrono::steady_clock::now();
            s->LoadMatches(cYear);
            us = MicrosSince(t0);
            if (s->Matches().Count() != matches)
                state.SkipWithError("wrong number of matches loaded");
        }
        state.SetIterationTime(us / 1e6);
        loads.push_back(us);
        raws.push_back(RawScanMicros(file));
    }
    state.counters["load_median_ms"] = Median(loads) / 1000;
    state.counters["raw_scan_median_ms"] = Median(raws) / 1000;
    state.counters["ratio"] = Median(loads) / Median(raws);
    state.counters["us_per_match"] = Median(loads) / matches;
}
BENCHMARK(BM_LoadMatches)->Arg(1000)->Arg(10000)->Arg(100000)->UseManualTime()->Unit(benchmark::kMillisecond)->MinTime(2.0);

// A working copy of the 10,000-match database, so the stores do not land in an empty file.
class StoreFolder {
public:
    StoreFolder()
    {
        QFile::copy(QDir(DatabaseFolder(10000)).filePath(cDatabaseName), fDir.filePath(cDatabaseName));
    }
    QString Path() const { return fDir.path(); }

private:
    QTemporaryDir fDir;
};

void PrepareTeams(TSoccerManager &s)
{
    s.Team1()->SetTeamName("Bench 1");
    s.Team2()->SetTeamName("Bench 2");
    s.SaveTeam(s.Team1(), false);
    s.SaveTeam(s.Team2(), false);
}

// The anchor: one single-row INSERT committed on its own, with the program's connection settings,
// into a file of its own in the same folder, timed in the same loop as the store it is set against.
class BareCommit {
public:
    explicit BareCommit(const QString &folder)
    {
        QSqlDatabase db = QSqlDatabase::addDatabase("QSQLITE", fName);
        db.setDatabaseName(QDir(folder).filePath("anchor.db"));
        if (!db.open())
            std::abort();
        QSqlQuery q(db);
        for (const char *s : {"PRAGMA cache_size = 10000", "PRAGMA locking_mode = EXCLUSIVE",
                              "PRAGMA synchronous = FULL", "PRAGMA journal_mode = DELETE",
                              "CREATE TABLE IF NOT EXISTS t (ID INTEGER PRIMARY KEY AUTOINCREMENT, v INTEGER)"})
            Must(q.exec(s), q, s);
        fInsert = std::make_unique<QSqlQuery>(db);
        Must(fInsert->prepare("INSERT INTO t (v) VALUES (?)"), *fInsert, "prepare anchor");
    }
    ~BareCommit()
    {
        fInsert.reset();
        QSqlDatabase::database(fName, false).close();
        QSqlDatabase::removeDatabase(fName);
    }
    double TimeOne()
    {
        const auto t0 = std::chrono::steady_clock::now();
        fInsert->bindValue(0, ++fValue);
        Must(fInsert->exec(), *fInsert, "anchor");
        return std::chrono::duration<double, std::micro>(std::chrono::steady_clock::now() - t0).count();
    }

private:
    QString fName = "bench-anchor";
    std::unique_ptr<QSqlQuery> fInsert;
    int fValue = 0;
};

// Times store() against the bare commit, alternating, and reports both medians and their ratio.
template <typename Setup, typename Store>
void TimeAgainstBareCommit(benchmark::State &state, const QString &folder, Setup setup, Store store)
{
    BareCommit anchor(folder);
    std::vector<double> stores, anchors;
    for (auto _ : state) {
        setup();
        const auto t0 = std::chrono::steady_clock::now();
        store();
        const double us = std::chrono::duration<double, std::micro>(std::chrono::steady_clock::now() - t0).count();
        state.SetIterationTime(us / 1e6);
        stores.push_back(us);
        anchors.push_back(anchor.TimeOne());
    }
    state.counters["store_median_us"] = Median(stores);
    state.counters["bare_commit_median_us"] = Median(anchors);
    state.counters["ratio"] = Median(stores) / Median(anchors);
}

// End of set 1: the match row and both result rows inserted, in one transaction.
void BM_SaveMatchInsertAtSet1End(benchmark::State &state)
{
    StoreFolder folder;
    CwdScope cwd(folder.Path());
    TSoccerManager s;
    PrepareTeams(s);
    TimeAgainstBareCommit(
        state, folder.Path(),
        [&] {
            s.MakeNewMatch();
            s.IncErgebnisTeam1();
        },
        [&] { s.incRunde(false); });
}
BENCHMARK(BM_SaveMatchInsertAtSet1End)->UseManualTime()->Unit(benchmark::kMicrosecond)->Iterations(300);

// End of set 2: the match row exists; only the two result rows are updated.
void BM_SaveMatchUpdateAtSet2End(benchmark::State &state)
{
    StoreFolder folder;
    CwdScope cwd(folder.Path());
    TSoccerManager s;
    PrepareTeams(s);
    TimeAgainstBareCommit(
        state, folder.Path(),
        [&] {
            s.MakeNewMatch();
            s.incRunde(false); // set 1 ends: inserted
            s.IncErgebnisTeam2();
        },
        [&] { s.incRunde(false); });
}
BENCHMARK(BM_SaveMatchUpdateAtSet2End)->UseManualTime()->Unit(benchmark::kMicrosecond)->Iterations(300);

// A new team saved in the team editor: its row inserted and named, in one transaction.
void BM_SaveTeamAsNew(benchmark::State &state)
{
    StoreFolder folder;
    CwdScope cwd(folder.Path());
    TSoccerManager s;
    TTeam t;
    t.SetTeamName("Neues Team");
    TimeAgainstBareCommit(state, folder.Path(), [] {}, [&] { s.SaveTeam(&t, true); });
}
BENCHMARK(BM_SaveTeamAsNew)->UseManualTime()->Unit(benchmark::kMicrosecond)->Iterations(300);

// A goal during a set: the set under way written durably for a restart after a crash.
void BM_StoreLaufenderSatzAfterAGoal(benchmark::State &state)
{
    StoreFolder folder;
    CwdScope cwd(folder.Path());
    TSoccerManager s;
    PrepareTeams(s);
    s.incRunde(false); // set 2 under way: the match row exists
    TLaufenderSatz satz;
    TimeAgainstBareCommit(
        state, folder.Path(),
        [&] {
            s.IncErgebnisTeam1();
            satz.RestMillis -= 1000;
        },
        [&] { s.StoreLaufenderSatz(satz); });
}
BENCHMARK(BM_StoreLaufenderSatzAfterAGoal)->UseManualTime()->Unit(benchmark::kMicrosecond)->Iterations(300);

} // namespace

int main(int argc, char **argv) { return RunBenchmarks<QCoreApplication>(argc, argv); }
