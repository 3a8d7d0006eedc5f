// A 64-team round robin (2,016 finished matches): the table recomputed after a result, as the
// Turnier page and the feed do it, beside one plain GROUP BY over the same results.
#include "bench_support.h"
#include "bench_tournament_db.h"
#include "bench_year_db.h"

#include "AerokickDB.h"
#include "AerokickObjects.h"
#include "AerokickTournamentPlan.h"
#include "AerokickTournamentState.h"
#include "AerokickTournamentStore.h"

#include <QCoreApplication>
#include <QSqlQuery>
#include <QTemporaryDir>
#include <QVariant>

#include <algorithm>
#include <chrono>

namespace {

using benchyear::Median;
using benchyear::MicrosSince;

struct Fixture {
    QTemporaryDir dir;
    std::unique_ptr<CwdScope> cwd;
    std::unique_ptr<TSoccerManager> soccer;
    TTournament t;

    explicit Fixture(int teams)
    {
        cwd = std::make_unique<CwdScope>(dir.path());
        soccer = std::make_unique<TSoccerManager>();
        t = benchtournament::PlayedRoundRobin(*soccer, teams);
    }
};

// The table as the program makes it: the linked matches read, the table and the knockout evaluated.
double RecomputeMicros(Fixture &f)
{
    const auto t0 = std::chrono::steady_clock::now();
    const auto linked = AerokickTournamentStore::LinkedMatches(f.soccer->DBManager(), f.t.id);
    const TTournamentState s = EvaluateTournament(f.t, linked);
    benchmark::DoNotOptimize(s.tables[0].data());
    return MicrosSince(t0);
}

// One GROUP BY over the tournament's results: points, sets and goals per team.
double AggregateMicros(Fixture &f)
{
    const auto t0 = std::chrono::steady_clock::now();
    QSqlQuery q(f.soccer->Connextion());
    q.setForwardOnly(true);
    q.prepare(R"(WITH r AS (SELECT s.ID sid, e.TeamID team, e.Runde1 r1, e.Runde2 r2, e.Runde3 r3, e.Runde4 r4
                 FROM TurnierSpiel s JOIN MatchErgebnisse e ON e.MatchID = s.MatchID WHERE s.TurnierID = ?),
                 p AS (SELECT a.team team, (a.r1 > b.r1) + (a.r2 > b.r2) + (a.r3 > b.r3) sf,
                              (b.r1 > a.r1) + (b.r2 > a.r2) + (b.r3 > a.r3) sa,
                              a.r1 + a.r2 + a.r3 + a.r4 gf, b.r1 + b.r2 + b.r3 + b.r4 ga
                       FROM r a JOIN r b ON a.sid = b.sid AND a.team <> b.team)
                 SELECT team, sum(CASE WHEN sf > sa THEN 2 WHEN sf = sa THEN 1 ELSE 0 END), sum(sf), sum(sa), sum(gf), sum(ga)
                 FROM p GROUP BY team)");
    q.addBindValue(f.t.id);
    q.exec();
    int rows = 0;
    while (q.next())
        rows += q.value(1).toInt() >= 0;
    benchmark::DoNotOptimize(rows);
    return MicrosSince(t0);
}

void BM_StandingsAfterAResult(benchmark::State &state)
{
    Fixture f(int(state.range(0)));
    std::vector<double> recomputes, aggregates;
    for (auto _ : state) {
        const double us = RecomputeMicros(f);
        state.SetIterationTime(us / 1e6);
        recomputes.push_back(us);
        aggregates.push_back(AggregateMicros(f));
    }
    state.counters["recompute_median_ms"] = Median(recomputes) / 1000;
    state.counters["aggregate_median_ms"] = Median(aggregates) / 1000;
    state.counters["ratio"] = Median(recomputes) / Median(aggregates);
}
BENCHMARK(BM_StandingsAfterAResult)->Arg(64)->UseManualTime()->Unit(benchmark::kMillisecond)->Iterations(60);

} // namespace

int main(int argc, char **argv) { return RunBenchmarks<QCoreApplication>(argc, argv); }
