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

using namespace benchyear;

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

// Heap bytes the loaded matches keep (the list, the matches, their teams and results), against
// the bytes their rows take in the file: integers as 8 bytes, text as its length.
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
    const double raw = RawBytesPerMatch(file, matches);
    state.counters["bytes_per_match"] = perMatch;
    state.counters["raw_bytes_per_match"] = raw;
    state.counters["ratio"] = perMatch / raw;
}
BENCHMARK(BM_LoadMatchesMemory)->Arg(100000)->Unit(benchmark::kMillisecond)->Iterations(3);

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
