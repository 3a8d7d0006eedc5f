// The table of a group and the ranking of equal places across groups.
#include "AerokickStandings.h"
#include "AerokickResult.h"

#include <QCoreApplication>
#include <QStringList>

#include <algorithm>
#include <map>
#include <unordered_map>

namespace {

// What a sort compares, best first: up to four numbers, larger is better.
using TKey = std::array<int, 4>;

// A winner other than 0 or 1 is read as a draw rather than dropping the result.
int PointsFor(const TFixtureResult &r, int side, const TTournamentPoints &p)
{
    if (r.winner != 0 && r.winner != 1)
        return p.draw;
    return r.winner == side ? p.win : p.loss;
}

// A tie-break's number for a row of the whole table or of a direct-comparison table.
template <class TRow>
int CriterionValue(TTieBreak t, const TRow &r)
{
    switch (t) {
    case TTieBreak::SetDifference: return r.setsFor - r.setsAgainst;
    case TTieBreak::GoalDifference: return r.goalsFor - r.goalsAgainst;
    case TTieBreak::GoalsScored: return r.goalsFor;
    case TTieBreak::DirectComparison: break;
    }
    return 0;
}

// The criteria compared by numbers alone, each once: in the organiser's order, any left out after
// in the usual order, so a direct comparison or a comparison across groups is always complete.
std::vector<TTieBreak> PlainCriteria(const std::vector<TTieBreak> &order)
{
    std::vector<TTieBreak> plain;
    const auto add = [&plain](TTieBreak t) {
        if (t != TTieBreak::DirectComparison && std::find(plain.begin(), plain.end(), t) == plain.end())
            plain.push_back(t);
    };
    for (TTieBreak t : order)
        add(t);
    for (TTieBreak t : DefaultTieBreaks())
        add(t);
    return plain;
}

struct TCounted {
    int a = 0, b = 0; // indices of the two teams
    const TFixtureResult *r = nullptr;
};

struct TMiniRow {
    int points = 0, setsFor = 0, setsAgainst = 0, goalsFor = 0, goalsAgainst = 0;
};

// Orders a permutation of the table's rows; every position ends up in exactly one range of teams
// that nothing separates (levelEnd: the end of that range).
class TRanker {
public:
    TRanker(const std::vector<TStandingRow> &rows, const std::vector<TCounted> &matches,
            const std::vector<std::vector<int>> &matchesAsFirst, const TTournamentPoints &points,
            const std::vector<TTieBreak> &order)
        : rows_(rows), matches_(matches), asFirst_(matchesAsFirst), points_(points), order_(order),
          miniCriteria_(PlainCriteria(order)), slot_(rows.size(), -1), perm_(rows.size()), levelEnd_(rows.size(), -1)
    {
        for (size_t i = 0; i < perm_.size(); ++i)
            perm_[i] = int(i);
    }

    void Run()
    {
        const int n = int(perm_.size());
        std::vector<TKey> keys(perm_.size());
        for (int i = 0; i < n; ++i)
            keys[size_t(i)] = {rows_[size_t(perm_[size_t(i)])].points, 0, 0, 0};
        for (auto [b, e] : Split(0, n, keys))
            Resolve(b, e, 0);
    }

    const std::vector<int> &Perm() const { return perm_; }
    const std::vector<int> &LevelEnd() const { return levelEnd_; }

private:
    // Positions [b, e) are level on points and on order_[0 .. c).
    void Resolve(int b, int e, size_t c)
    {
        if (e - b == 1 || c == order_.size()) {
            for (int i = b; i < e; ++i)
                levelEnd_[size_t(i)] = e;
            return;
        }
        const TTieBreak t = order_[c];
        std::vector<TKey> keys(size_t(e - b));
        if (t != TTieBreak::DirectComparison) {
            for (int i = b; i < e; ++i)
                keys[size_t(i - b)] = {CriterionValue(t, rows_[size_t(perm_[size_t(i)])]), 0, 0, 0};
            for (auto [pb, pe] : Split(b, e, keys))
                Resolve(pb, pe, c + 1);
            return;
        }
        const std::vector<TMiniRow> mini = MiniTable(b, e);
        for (int i = b; i < e; ++i) {
            const TMiniRow &m = mini[size_t(i - b)];
            TKey &k = keys[size_t(i - b)];
            k = {m.points, 0, 0, 0};
            for (size_t j = 0; j < miniCriteria_.size(); ++j)
                k[j + 1] = CriterionValue(miniCriteria_[j], m);
        }
        const auto parts = Split(b, e, keys);
        if (parts.size() == 1) {
            Resolve(b, e, c + 1);
            return;
        }
        // A smaller group still level is compared again by its own matches only.
        for (auto [pb, pe] : parts)
            Resolve(pb, pe, c);
    }

    // The matches among the teams at positions [b, e), each counted once (from its first team).
    std::vector<TMiniRow> MiniTable(int b, int e)
    {
        std::vector<TMiniRow> mini(size_t(e - b));
        for (int i = b; i < e; ++i)
            slot_[size_t(perm_[size_t(i)])] = i - b;
        for (int i = b; i < e; ++i) {
            for (int m : asFirst_[size_t(perm_[size_t(i)])]) {
                const TCounted &cm = matches_[size_t(m)];
                const int other = slot_[size_t(cm.b)];
                if (other < 0)
                    continue;
                const std::array<TMiniRow *, 2> side{&mini[size_t(i - b)], &mini[size_t(other)]};
                for (int s = 0; s < 2; ++s) {
                    side[size_t(s)]->points += PointsFor(*cm.r, s, points_);
                    side[size_t(s)]->setsFor += cm.r->sets[size_t(s)];
                    side[size_t(s)]->setsAgainst += cm.r->sets[size_t(1 - s)];
                    side[size_t(s)]->goalsFor += cm.r->goals[size_t(s)];
                    side[size_t(s)]->goalsAgainst += cm.r->goals[size_t(1 - s)];
                }
            }
        }
        for (int i = b; i < e; ++i)
            slot_[size_t(perm_[size_t(i)])] = -1;
        return mini;
    }

    // Sorts positions [b, e) by keys (aligned with the positions), best first and stable, and
    // returns the ranges of equal keys.
    std::vector<std::pair<int, int>> Split(int b, int e, const std::vector<TKey> &keys)
    {
        std::vector<std::pair<TKey, int>> keyed(size_t(e - b));
        for (int i = b; i < e; ++i)
            keyed[size_t(i - b)] = {keys[size_t(i - b)], perm_[size_t(i)]};
        std::stable_sort(keyed.begin(), keyed.end(), [](const auto &x, const auto &y) { return x.first > y.first; });
        std::vector<std::pair<int, int>> parts;
        for (int i = b; i < e; ++i) {
            perm_[size_t(i)] = keyed[size_t(i - b)].second;
            if (i == b || keyed[size_t(i - b)].first != keyed[size_t(i - b - 1)].first)
                parts.push_back({i, i + 1});
            else
                parts.back().second = i + 1;
        }
        return parts;
    }

    const std::vector<TStandingRow> &rows_;
    const std::vector<TCounted> &matches_;
    const std::vector<std::vector<int>> &asFirst_;
    const TTournamentPoints &points_;
    const std::vector<TTieBreak> &order_;
    const std::vector<TTieBreak> miniCriteria_;
    std::vector<int> slot_; // team index → place in the direct-comparison table being built, -1 outside
    std::vector<int> perm_;
    std::vector<int> levelEnd_;
};

} // namespace

std::vector<TStandingRow> ComputeStandings(const std::vector<qint64> &teams, const std::vector<TFixtureResult> &results,
                                           const TTournamentPoints &points, const std::vector<TTieBreak> &order)
{
    std::vector<TStandingRow> rows;
    std::unordered_map<qint64, int> index;
    rows.reserve(teams.size());
    index.reserve(teams.size());
    for (qint64 id : teams) {
        if (index.emplace(id, int(rows.size())).second) {
            TStandingRow r;
            r.team = id;
            rows.push_back(r);
        }
    }

    std::vector<TCounted> matches;
    std::vector<std::vector<int>> asFirst(rows.size());
    matches.reserve(results.size());
    for (const TFixtureResult &r : results) {
        const auto a = index.find(r.team[0]);
        const auto b = index.find(r.team[1]);
        if (a == index.end() || b == index.end() || a->second == b->second)
            continue;
        asFirst[size_t(a->second)].push_back(int(matches.size()));
        matches.push_back({a->second, b->second, &r});
        const std::array<int, 2> side{a->second, b->second};
        for (int s = 0; s < 2; ++s) {
            TStandingRow &row = rows[size_t(side[size_t(s)])];
            ++row.played;
            if (r.winner == s)
                ++row.won;
            else if (r.winner == 1 - s)
                ++row.lost;
            else
                ++row.drawn;
            row.points += PointsFor(r, s, points);
            row.setsFor += r.sets[size_t(s)];
            row.setsAgainst += r.sets[size_t(1 - s)];
            row.goalsFor += r.goals[size_t(s)];
            row.goalsAgainst += r.goals[size_t(1 - s)];
        }
    }

    TRanker ranker(rows, matches, asFirst, points, order);
    ranker.Run();
    std::vector<TStandingRow> table;
    table.reserve(rows.size());
    const auto &perm = ranker.Perm();
    const auto &levelEnd = ranker.LevelEnd();
    for (size_t i = 0; i < perm.size();) {
        const size_t end = size_t(levelEnd[i]);
        for (size_t j = i; j < end; ++j) {
            TStandingRow r = rows[size_t(perm[j])];
            r.rank = int(i) + 1;
            r.shared = end - i > 1;
            table.push_back(r);
        }
        i = end;
    }
    return table;
}

QString StandingsNote(const std::vector<TStandingRow> &rows, const std::function<QString(qint64)> &teamName)
{
    std::map<int, QStringList> sharedRanks;
    // Before their first match all teams share a rank: nothing to tell the desk then.
    std::map<int, bool> played;
    for (const TStandingRow &r : rows)
        if (r.shared) {
            sharedRanks[r.rank] << teamName(r.team);
            played[r.rank] = played[r.rank] || r.played > 0;
        }
    QStringList lines;
    for (const auto &[rank, names] : sharedRanks)
        if (played[rank])
        lines << QCoreApplication::translate("TStandings", "Platz %1 geteilt: %2 – nach allen Kriterien gleich")
                     .arg(QString::number(rank), names.join(QStringLiteral(", ")));
    return lines.join(QLatin1Char('\n'));
}

std::vector<std::pair<int, int>> RankAcrossGroups(const std::vector<std::vector<TStandingRow>> &groupTables, int rank,
                                                  const std::vector<TTieBreak> &order)
{
    std::vector<std::pair<int, int>> picked;
    if (rank < 1)
        return picked;
    for (size_t g = 0; g < groupTables.size(); ++g)
        if (groupTables[g].size() >= size_t(rank))
            picked.push_back({int(g), rank - 1});
    const std::vector<TTieBreak> criteria = PlainCriteria(order);
    const auto rowOf = [&](const std::pair<int, int> &p) -> const TStandingRow & {
        return groupTables[size_t(p.first)][size_t(p.second)];
    };
    // x/px against y/py without rounding; a team without a match stands at 0 per match.
    const auto better = [&](const std::pair<int, int> &p, const std::pair<int, int> &q) {
        const TStandingRow &x = rowOf(p), &y = rowOf(q);
        const qint64 px = std::max(x.played, 1), py = std::max(y.played, 1);
        const auto compare = [&](int vx, int vy) { return qint64(vx) * py - qint64(vy) * px; };
        if (const qint64 d = compare(x.points, y.points); d != 0)
            return d > 0;
        for (TTieBreak t : criteria)
            if (const qint64 d = compare(CriterionValue(t, x), CriterionValue(t, y)); d != 0)
                return d > 0;
        return false;
    };
    std::stable_sort(picked.begin(), picked.end(), better);
    return picked;
}

TFixtureResult FixtureResultOfMatch(qint64 team1, qint64 team2, const std::array<std::array<int, 4>, 2> &goals,
                                    int setsFinished, bool finished)
{
    const TMatchResult m = MatchResult(goals, setsFinished, finished);
    TFixtureResult r;
    r.team = {team1, team2};
    r.sets = m.setsWon;
    for (size_t side = 0; side < 2; ++side)
        for (int g : goals[side])
            r.goals[side] += g;
    r.winner = m.WinnerIndex();
    return r;
}
