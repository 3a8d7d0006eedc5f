// Benchmarks of the core's database work: loading a year of matches (LoadMatches) on
// databases of 1,000, 10,000 and 100,000 finished matches, and the store at a set end.
#include "AerokickDB.h"
#include "AerokickExport.h"
#include "AerokickObjects.h"

#include "bench_support.h"
#include "bench_year_db.h"

#include <benchmark/benchmark.h>

#include <malloc.h>

#include <QCoreApplication>
#include <QDir>
#include <QFile>
#include <QFileInfo>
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
#include <thread>

namespace {

using namespace benchyear;

qint64 ScalarCount(TSoccerManager &s, const QString &sql)
{
    QSqlQuery q(s.Connextion());
    return q.exec(sql) && q.next() ? q.value(0).toLongLong() : -1;
}

// One load of the year with a fresh manager (empty team cache and match list), in microseconds.
double LoadMicros(benchmark::State &state, int matches)
{
    auto s = std::make_unique<TSoccerManager>();
    if (!s->HasConnection())
        state.SkipWithError("no connection");
    const auto t0 = std::chrono::steady_clock::now();
    s->LoadMatches(cYear);
    const double us = MicrosSince(t0);
    if (s->Matches().Count() != matches)
        state.SkipWithError("wrong number of matches loaded");
    return us;
}

// LoadMatches and the plain scan of the same rows in turns, so both see the same machine; reports
// both medians, their ratio and the time per match.
void BM_LoadMatches(benchmark::State &state)
{
    const int matches = static_cast<int>(state.range(0));
    CwdScope cwd(DatabaseFolder(matches));
    const QString file = QDir(DatabaseFolder(matches)).filePath(cDatabaseName);
    std::vector<double> loads, plains;
    for (auto _ : state) {
        CwdScope inFolder(DatabaseFolder(matches));
        const double us = LoadMicros(state, matches);
        state.SetIterationTime(us / 1e6);
        loads.push_back(us);
        plains.push_back(PlainScanMicros(file));
    }
    state.counters["load_median_ms"] = Median(loads) / 1000;
    state.counters["plain_scan_median_ms"] = Median(plains) / 1000;
    state.counters["ratio"] = Median(loads) / Median(plains);
    state.counters["us_per_match"] = Median(loads) / matches;
}
BENCHMARK(BM_LoadMatches)->Arg(1000)->Arg(10000)->Arg(100000)->UseManualTime()->Unit(benchmark::kMillisecond)->MinTime(2.0);

// The time per match at 1,000, 10,000 and 100,000 matches, loaded in turns: the ratio is the
// slowest median per match over the fastest.
void BM_LoadTimePerMatch(benchmark::State &state)
{
    const int sizes[] = {1000, 10000, 100000};
    std::map<int, std::vector<double>> perMatch;
    for (int n : sizes)
        DatabaseFolder(n);
    for (auto _ : state) {
        double all = 0;
        for (int n : sizes) {
            CwdScope cwd(DatabaseFolder(n));
            // The small years more often, so each size gets about as many samples of its own time.
            const int repeat = 100000 / n > 20 ? 20 : 100000 / n;
            for (int r = 0; r < repeat; ++r) {
                const double us = LoadMicros(state, n);
                perMatch[n].push_back(us / n);
                all += us;
            }
        }
        state.SetIterationTime(all / 1e6);
    }
    double lo = 1e300, hi = 0;
    for (int n : sizes) {
        const double m = Median(perMatch[n]);
        state.counters["us_per_match_" + std::to_string(n)] = m;
        lo = std::min(lo, m);
        hi = std::max(hi, m);
    }
    state.counters["ratio"] = hi / lo;
}
BENCHMARK(BM_LoadTimePerMatch)->UseManualTime()->Unit(benchmark::kMillisecond)->Iterations(15);

// What an export of a loaded year costs after the load: picking the finished matches and
// writing them as CSV text.
void BM_ExportLoadedYear(benchmark::State &state)
{
    const int matches = static_cast<int>(state.range(0));
    CwdScope cwd(DatabaseFolder(matches));
    auto s = std::make_unique<TSoccerManager>();
    s->LoadMatches(cYear);
    std::vector<double> pick, csv, reload;
    for (auto _ : state) {
        auto t0 = std::chrono::steady_clock::now();
        const std::vector<TMatch *> finished = AerokickExport::FinishedMatchesOfYear(s->Matches(), cYear);
        pick.push_back(MicrosSince(t0));
        t0 = std::chrono::steady_clock::now();
        const QByteArray text = AerokickExport::MatchesCsv(finished);
        csv.push_back(MicrosSince(t0));
        benchmark::DoNotOptimize(text.size());
        t0 = std::chrono::steady_clock::now();
        s->LoadMatches(cYear); // the year again, every match already held
        reload.push_back(MicrosSince(t0));
        state.SetIterationTime((pick.back() + csv.back()) / 1e6);
    }
    state.counters["pick_ms"] = Median(pick) / 1000;
    state.counters["csv_ms"] = Median(csv) / 1000;
    state.counters["reload_ms"] = Median(reload) / 1000;
}
BENCHMARK(BM_ExportLoadedYear)->Arg(100000)->UseManualTime()->Unit(benchmark::kMillisecond)->Iterations(3);

// The bytes the year's rows hold as values: integers as 8 bytes, text as its length.
double RawBytesPerMatch(const QString &file, int matches)
{
    sqlite3 *db = nullptr;
    if (sqlite3_open_v2(QFile::encodeName(file).constData(), &db, SQLITE_OPEN_READONLY, nullptr) != SQLITE_OK)
        std::abort();
    qint64 bytes = 0;
    for (const char *sql : {"SELECT * FROM Match", "SELECT * FROM MatchErgebnisse"}) {
        sqlite3_stmt *st = nullptr;
        if (sqlite3_prepare_v2(db, sql, -1, &st, nullptr) != SQLITE_OK)
            std::abort();
        while (sqlite3_step(st) == SQLITE_ROW)
            for (int c = 0; c < sqlite3_column_count(st); ++c)
                bytes += sqlite3_column_type(st, c) == SQLITE_TEXT ? sqlite3_column_bytes(st, c) : 8;
        sqlite3_finalize(st);
    }
    sqlite3_close(db);
    return static_cast<double>(bytes) / matches;
}

// Heap bytes the loaded matches keep (the list, the matches, their teams and results, and what
// the connection keeps of the load), beside the file's own bytes per match.
void BM_LoadMatchesMemory(benchmark::State &state)
{
    const int matches = static_cast<int>(state.range(0));
    CwdScope cwd(DatabaseFolder(matches));
    const QString file = QDir(DatabaseFolder(matches)).filePath(cDatabaseName);
    double perMatch = 0;
    for (auto _ : state) {
        auto s = std::make_unique<TSoccerManager>();
        malloc_trim(0);
        const size_t before = mallinfo2().uordblks;
        s->LoadMatches(cYear);
        const size_t after = mallinfo2().uordblks;
        if (s->Matches().Count() != matches)
            state.SkipWithError("wrong number of matches loaded");
        perMatch = static_cast<double>(after - before) / matches;
    }
    // The file's own bytes per match: its pages, indexes included, over its matches.
    const double fileBytes = static_cast<double>(QFileInfo(file).size()) / matches;
    state.counters["bytes_per_match"] = perMatch;
    state.counters["raw_bytes_per_match"] = RawBytesPerMatch(file, matches);
    state.counters["file_bytes_per_match"] = fileBytes;
    state.counters["ratio"] = perMatch / fileBytes;
}
BENCHMARK(BM_LoadMatchesMemory)->Arg(100000)->Unit(benchmark::kMillisecond)->Iterations(3);

// A file made before the indexes, as big as a year of 500,000 matches: how long SQLite takes to
// index it on the thread that a manager opened later starts (while the window is made), beside
// the plain scan of its rows. Over the 50 ms a step may take, hence the thread.
void BM_IndexOldFile(benchmark::State &state)
{
    const int matches = static_cast<int>(state.range(0));
    const QString source = QDir(DatabaseFolder(matches)).filePath(cDatabaseName);
    QTemporaryDir dir;
    const QString file = dir.filePath(cDatabaseName);
    std::vector<double> builds, plains;
    for (auto _ : state) {
        state.PauseTiming();
        QFile::remove(file);
        if (!QFile::copy(source, file))
            std::abort();
        sqlite3 *db = nullptr;
        if (sqlite3_open_v2(QFile::encodeName(file).constData(), &db, SQLITE_OPEN_READWRITE, nullptr) != SQLITE_OK ||
            sqlite3_exec(db, "DROP INDEX MatchDatum; DROP INDEX TeamsTeamName", nullptr, nullptr, nullptr) != SQLITE_OK)
            std::abort();
        sqlite3_close(db);
        state.ResumeTiming();
        CwdScope cwd(dir.path());
        const auto t0 = std::chrono::steady_clock::now();
        TSoccerManager s(TSoccerManager::TOpen::Later);
        while (s.DBManager().Preparing())
            std::this_thread::sleep_for(std::chrono::microseconds(200));
        const double us = MicrosSince(t0);
        s.OpenDatabase();
        if (ScalarCount(s, "SELECT count(*) FROM sqlite_master WHERE name IN ('MatchDatum', 'TeamsTeamName')") != 2)
            state.SkipWithError("indexes missing");
        state.SetIterationTime(us / 1e6);
        builds.push_back(us);
        plains.push_back(PlainScanMicros(source));
    }
    state.counters["index_ms"] = Median(builds) / 1000;
    state.counters["plain_scan_ms"] = Median(plains) / 1000;
    state.counters["ratio"] = Median(builds) / Median(plains);
}
BENCHMARK(BM_IndexOldFile)->Arg(500000)->UseManualTime()->Unit(benchmark::kMillisecond)->Iterations(3);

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
