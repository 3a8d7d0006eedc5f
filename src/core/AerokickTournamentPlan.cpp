#include "AerokickTournamentPlan.h"

#include <QCoreApplication>

#include <algorithm>
#include <cstdlib>
#include <map>
#include <set>
#include <stdexcept>
#include <string>
#include <tuple>

namespace {

using TPair = std::array<int, 2>;
using TRound = std::vector<TPair>;

bool Share(const TPair &a, const TPair &b)
{
    return a[0] == b[0] || a[0] == b[1] || a[1] == b[0] || a[1] == b[1];
}

// The round with `first` moved to the front and `last` to the back, the rest in their order.
TRound Arranged(const TRound &r, int first, int last)
{
    TRound out;
    out.push_back(r[first]);
    for (int i = 0; i < int(r.size()); ++i)
        if (i != first && i != last)
            out.push_back(r[i]);
    if (last != first)
        out.push_back(r[last]);
    return out;
}

// Natural round order; each round opens with a fixture free of the previous round's last teams.
// With an even n from 6 a round always has one whatever came last: the two teams of the last
// fixture sit in two of its n/2 fixtures. (n = 4 and 3 have none to offer.)
std::vector<TRound> OrderGreedy(const std::vector<TRound> &rounds)
{
    std::vector<TRound> out;
    for (const TRound &r : rounds) {
        int first = 0;
        if (!out.empty())
            for (int i = 0; i < int(r.size()); ++i)
                if (!Share(out.back().back(), r[i])) {
                    first = i;
                    break;
                }
        int last = int(r.size()) - 1;
        if (last == first && r.size() > 1)
            --last;
        out.push_back(Arranged(r, first, last));
    }
    return out;
}

// Odd n: the order in which teams sit out (circle round r is the one team r sits out). A round
// opens with the team that sat out the round before and closes with the team that sits out the
// round after, so neither waits longer than it must. That needs, for each round, the teams sitting
// out before and after it not to meet in it (their sum is not twice its own), and the round's first
// fixture to share no team with the last one before it (3 × the step is not a multiple of n).
bool ExtendSitOuts(std::vector<int> &order, std::vector<bool> &used, int n, bool strict, long &nodes)
{
    if (int(order.size()) == n)
        return true;
    if (++nodes > 100000)
        return false;
    auto same = [n](int a, int b) { return (((a - b) % n) + n) % n == 0; };
    const int size = int(order.size());
    for (int c = 0; c < n; ++c) {
        if (used[c])
            continue;
        const int b = order.back();
        if (same(3 * c, 3 * b))
            continue;
        if (size >= 2 && same(order[size - 2] + c, 2 * b))
            continue;
        if (strict && size >= 3) {
            // The team back from sitting out and its partner open their round; neither should
            // close the next one, as the next team to sit out or as that one's partner.
            const int back = order[size - 3], opener = 2 * order[size - 2] - back;
            if (same(c, opener) || same(2 * b - c, opener) || same(2 * b - c, back))
                continue;
        }
        used[c] = true;
        order.push_back(c);
        if (ExtendSitOuts(order, used, n, strict, nodes))
            return true;
        order.pop_back();
        used[c] = false;
    }
    return false;
}

int IndexWith(const TRound &r, int team)
{
    for (int i = 0; i < int(r.size()); ++i)
        if (r[i][0] == team || r[i][1] == team)
            return i;
    return -1;
}

// The circle rounds of an odd n (n >= 5) in sit-out order; empty when no such order was found.
std::vector<TRound> OrderBySitOuts(const std::vector<TRound> &rounds, int n)
{
    std::vector<int> order;
    for (bool strict : {true, false}) {
        order = {0};
        std::vector<bool> used(n, false);
        used[0] = true;
        long nodes = 0;
        if (ExtendSitOuts(order, used, n, strict, nodes))
            break;
        order.clear();
    }
    if (order.empty())
        return {};
    std::vector<TRound> out;
    for (int i = 0; i < n; ++i) {
        const TRound &r = rounds[order[i]];
        int first = i > 0 ? IndexWith(r, order[i - 1]) : -1;
        int last = i + 1 < n ? IndexWith(r, order[i + 1]) : -1;
        if (first < 0)
            first = last == 0 ? 1 : 0;
        if (last < 0)
            last = first == int(r.size()) - 1 ? first - 1 : int(r.size()) - 1;
        out.push_back(Arranged(r, first, last));
    }
    return out;
}

// ---------------------------------------------------------------- knockout bracket

struct TQualifier {
    TTeamSource source;
    int tier = 1;   // rank in the group; the best-of teams one below the last direct rank
    int group = -1; // -1 for a best-of team: its group is not known before the groups end
    int rank = 1;
};

// First-round pairs: seed k meets the tier of seed Q-1-k (winners meet the lowest placed); the
// partner is from another group where one is left, preferably the neighbouring one (A with B,
// C with D ...; around the circle for an odd number of groups). Taken in seed order this never
// leaves two teams of one group together while there are several groups, for every knockout size
// up to 16 groups (no search needed).
std::vector<TPair> PairFirstRound(const std::vector<TQualifier> &qs, int groupCount)
{
    const int q = int(qs.size());
    auto preference = [&](int strong, int candidate, int target) {
        const TQualifier &s = qs[strong], &c = qs[candidate];
        if (s.group < 0 || c.group < 0)
            return std::abs(candidate - target);
        const int g = s.group, h = c.group, n = groupCount;
        if (n % 2 == 0)
            return h == (g ^ 1) ? 0 : 1 + (h - g + n) % n;
        return (h - g + n) % n;
    };
    std::vector<bool> used(q, false);
    std::vector<TPair> pairs;
    for (int k = 0; k < q / 2; ++k) {
        int strong = 0;
        while (strong < q && (used[strong] || qs[strong].tier != qs[k].tier))
            ++strong;
        if (strong == q)
            break; // cannot happen: the tiers of seeds k and Q-1-k add up
        used[strong] = true;
        int best = -1;
        std::tuple<bool, int, int> bestKey;
        for (int i = 0; i < q; ++i) {
            if (used[i] || qs[i].tier != qs[q - 1 - k].tier)
                continue;
            const auto key = std::make_tuple(qs[i].group >= 0 && qs[i].group == qs[strong].group,
                                             preference(strong, i, q - 1 - k), i);
            if (best < 0 || key < bestKey) {
                best = i;
                bestKey = key;
            }
        }
        if (best < 0)
            break;
        used[best] = true;
        pairs.push_back({strong, best});
    }
    return pairs;
}

// Cost of two qualifiers ending in the same half of a bracket section: two group winners weigh
// most (winners meet late), then two teams of one group, the more the higher both are placed.
double SameSideCost(const TQualifier &x, const TQualifier &y)
{
    double w = 0;
    if (x.tier == 1 && y.tier == 1)
        w += 1e6;
    if (x.group >= 0 && x.group == y.group)
        w += 1000.0 / (x.rank * y.rank);
    return w;
}

// Splits the first-round matches into halves of least cost, then each half again: the bracket's
// order. Ties keep the lowest match numbers together, so the first pair's match opens the bracket.
std::vector<int> ArrangeBracket(const std::vector<int> &matches, const std::vector<std::vector<double>> &cost)
{
    const int n = int(matches.size());
    if (n <= 1)
        return matches;
    const int half = n / 2;
    std::vector<int> best;
    double bestCost = -1;
    auto total = [&](const std::vector<bool> &inFirst) {
        double c = 0;
        for (int i = 0; i < n; ++i)
            for (int j = i + 1; j < n; ++j)
                if (inFirst[i] == inFirst[j])
                    c += cost[matches[i]][matches[j]];
        return c;
    };
    // Combinations in lexicographic order: the first of equal cost stays.
    std::vector<int> idx(half);
    idx[0] = 0;
    for (int i = 1; i < half; ++i)
        idx[i] = i;
    while (true) {
        std::vector<bool> inFirst(n, false);
        for (int i : idx)
            inFirst[i] = true;
        const double c = total(inFirst);
        if (bestCost < 0 || c < bestCost - 1e-9) {
            bestCost = c;
            best = idx;
        }
        int p = half - 1;
        while (p >= 1 && idx[p] == n - half + p)
            --p;
        if (p < 1)
            break;
        ++idx[p];
        for (int i = p + 1; i < half; ++i)
            idx[i] = idx[i - 1] + 1;
    }
    std::vector<int> first, second;
    std::vector<bool> inFirst(n, false);
    for (int i : best)
        inFirst[i] = true;
    for (int i = 0; i < n; ++i)
        (inFirst[i] ? first : second).push_back(matches[i]);
    std::vector<int> out = ArrangeBracket(first, cost);
    const std::vector<int> rest = ArrangeBracket(second, cost);
    out.insert(out.end(), rest.begin(), rest.end());
    return out;
}

// The knockout's first round in bracket order: {stronger, weaker} sources.
std::vector<std::array<TTeamSource, 2>> FirstKnockoutRound(const TPlanOptions &o)
{
    const int groupCount = int(o.groups.size());
    std::vector<TQualifier> qs;
    for (int rank = 1; rank <= o.qualifiersPerGroup; ++rank)
        for (int g = 0; g < groupCount; ++g) {
            TQualifier q;
            q.source.kind = TTeamSource::TKind::GroupRank;
            q.source.group = g;
            q.source.rank = rank;
            q.tier = rank;
            q.group = g;
            q.rank = rank;
            qs.push_back(q);
        }
    for (int best = 1; best <= o.bestOfNextRank; ++best) {
        TQualifier q;
        q.source.kind = TTeamSource::TKind::BestOfRank;
        q.source.rank = o.qualifiersPerGroup + 1;
        q.source.best = best;
        q.tier = o.qualifiersPerGroup + 1;
        q.rank = q.tier;
        qs.push_back(q);
    }
    const std::vector<TPair> pairs = PairFirstRound(qs, groupCount);
    const int m = int(pairs.size());
    std::vector<std::vector<double>> cost(m, std::vector<double>(m, 0));
    for (int i = 0; i < m; ++i)
        for (int j = 0; j < m; ++j)
            if (i != j)
                for (int x : pairs[i])
                    for (int y : pairs[j])
                        cost[i][j] += SameSideCost(qs[x], qs[y]);
    std::vector<int> order(m);
    for (int i = 0; i < m; ++i)
        order[i] = i;
    std::vector<std::array<TTeamSource, 2>> out;
    for (int i : ArrangeBracket(order, cost))
        out.push_back({qs[pairs[i][0]].source, qs[pairs[i][1]].source});
    return out;
}

TStage FirstStage(int teams)
{
    switch (teams) {
    case 2:
        return TStage::Final;
    case 4:
        return TStage::SemiFinal;
    case 8:
        return TStage::QuarterFinal;
    case 16:
        return TStage::RoundOf16;
    default:
        return TStage::RoundOf32;
    }
}

TStage NextStage(TStage s)
{
    switch (s) {
    case TStage::RoundOf32:
        return TStage::RoundOf16;
    case TStage::RoundOf16:
        return TStage::QuarterFinal;
    case TStage::QuarterFinal:
        return TStage::SemiFinal;
    default:
        return TStage::Final;
    }
}

void Check(bool ok, const std::string &message)
{
    if (!ok)
        throw std::invalid_argument(message);
}

void CheckOptions(const TPlanOptions &o)
{
    Check(!o.groups.empty(), "a plan needs at least one group");
    std::set<qint64> seen;
    for (size_t g = 0; g < o.groups.size(); ++g) {
        const int size = int(o.groups[g].size());
        Check(size >= 2 && size <= 64,
              "group " + std::to_string(g) + " has " + std::to_string(size) + " teams; 2 to 64 are allowed");
        for (qint64 t : o.groups[g])
            Check(seen.insert(t).second, "team " + std::to_string(t) + " is in the plan twice");
    }
    Check(o.fields >= 1 && o.fields <= 16, "fields must be 1 to 16");
    Check(o.matchMinutes >= 1 && o.breakMinutes >= 0, "a slot needs a positive match length and no negative break");
    Check(o.qualifiersPerGroup >= 0 && o.bestOfNextRank >= 0, "qualifier counts must not be negative");
    const int q = KnockoutTeamCount(o);
    if (q == 0)
        return;
    Check(q >= 2 && q <= 32 && (q & (q - 1)) == 0,
          "the knockout needs 2, 4, 8, 16 or 32 teams, not " + std::to_string(q));
    int withNextRank = 0;
    for (const auto &g : o.groups) {
        Check(int(g.size()) >= o.qualifiersPerGroup,
              "a group has fewer teams than qualify from it (" + std::to_string(o.qualifiersPerGroup) + ")");
        if (int(g.size()) > o.qualifiersPerGroup)
            ++withNextRank;
    }
    Check(o.bestOfNextRank <= withNextRank, "only " + std::to_string(withNextRank) + " groups have a team ranked " +
                                                std::to_string(o.qualifiersPerGroup + 1));
}

// A fixture as the slot filler sees it.
struct TItem {
    TFixture f;
    std::vector<int> after;   // items that must sit in an earlier slot
    bool knockout = false;
    int level = 0;            // group round or knockout stage order
    bool placed = false;
};

// Group fixtures slot by slot: the lowest open round first, the next round only to fill a field
// that would stay empty; then fixtures none of whose teams played in the slot before; then those
// without a team that sits out its next round; then those whose teams waited longest; plan order.
int PlaceGroups(std::vector<TItem> &items, int fields)
{
    struct TOpen {
        int item;
        std::array<int, 2> team; // dense team numbers
        bool sitsOutNext;        // a team of it has no fixture in its group's next round
    };
    std::map<qint64, int> dense;
    std::set<std::tuple<int, int, qint64>> plays;
    std::set<std::pair<int, int>> groupRounds;
    for (const TItem &it : items)
        if (!it.knockout) {
            for (qint64 t : it.f.team) {
                dense.emplace(t, int(dense.size()));
                plays.emplace(it.f.group, it.level, t);
            }
            groupRounds.emplace(it.f.group, it.level);
        }
    std::map<int, std::vector<TOpen>> byRound; // open fixtures of each round, in plan order
    for (int i = 0; i < int(items.size()); ++i) {
        const TFixture &f = items[i].f;
        if (items[i].knockout)
            continue;
        const int next = items[i].level + 1;
        const bool sitsOut = groupRounds.count({f.group, next}) &&
                             (!plays.count({f.group, next, f.team[0]}) || !plays.count({f.group, next, f.team[1]}));
        byRound[items[i].level].push_back({i, {dense[f.team[0]], dense[f.team[1]]}, sitsOut});
    }
    std::vector<int> last(dense.size(), -1), busy(dense.size(), -1);
    int slot = 0;
    while (!byRound.empty()) {
        const int low = byRound.begin()->first;
        std::vector<TOpen> *lists[2] = {&byRound.begin()->second, nullptr};
        if (const auto next = byRound.find(low + 1); next != byRound.end())
            lists[1] = &next->second;
        for (int field = 1; field <= fields; ++field) {
            int bestList = -1, bestIndex = -1;
            std::tuple<int, int, int, int, int, int> bestKey;
            for (int l = 0; l < 2 && lists[l]; ++l)
                for (int k = 0; k < int(lists[l]->size()); ++k) {
                    const TOpen &c = (*lists[l])[k];
                    if (busy[c.team[0]] == slot || busy[c.team[1]] == slot)
                        continue;
                    const int w0 = slot - last[c.team[0]], w1 = slot - last[c.team[1]];
                    const auto key = std::make_tuple(l, std::min(w0, w1) == 1 ? 1 : 0, c.sitsOutNext ? 1 : 0,
                                                     -std::max(w0, w1), -std::min(w0, w1), c.item);
                    if (bestList < 0 || key < bestKey) {
                        bestList = l;
                        bestIndex = k;
                        bestKey = key;
                    }
                }
            if (bestList < 0)
                break;
            const TOpen chosen = (*lists[bestList])[bestIndex];
            lists[bestList]->erase(lists[bestList]->begin() + bestIndex);
            TItem &it = items[chosen.item];
            it.placed = true;
            it.f.slot = slot;
            it.f.field = field;
            for (int t : chosen.team)
                busy[t] = last[t] = slot;
        }
        for (auto it = byRound.begin(); it != byRound.end();)
            it = it->second.empty() ? byRound.erase(it) : std::next(it);
        ++slot;
    }
    return slot;
}

// Knockout fixtures from `slot` (the one after the groups) on: stage by stage, each only after
// the fixtures it depends on.
void PlaceKnockout(std::vector<TItem> &items, int fields, int slot)
{
    std::vector<int> knockout;
    for (int i = 0; i < int(items.size()); ++i)
        if (items[i].knockout)
            knockout.push_back(i);
    int open = int(knockout.size());
    while (open > 0) {
        for (int field = 1; field <= fields; ++field) {
            int best = -1;
            for (int i : knockout) {
                const TItem &it = items[i];
                if (it.placed)
                    continue;
                const bool ready = std::all_of(it.after.begin(), it.after.end(), [&](int d) {
                    return items[d].placed && items[d].f.slot < slot;
                });
                if (ready && (best < 0 || it.level < items[best].level))
                    best = i;
            }
            if (best < 0)
                break;
            items[best].placed = true;
            items[best].f.slot = slot;
            items[best].f.field = field;
            --open;
        }
        ++slot;
    }
}

bool Editable(const TFixture &f)
{
    return f.state == TFixtureState::Open && f.matchId < 0 && !f.forfeit;
}

int IndexOf(const std::vector<TFixture> &plan, int number)
{
    for (int i = 0; i < int(plan.size()); ++i)
        if (plan[i].number == number)
            return i;
    return -1;
}

// `later` needs `earlier` played first: a Winner/Loser source names it, or a group placing needs
// every group fixture.
bool DependsOn(const TFixture &later, const TFixture &earlier)
{
    for (const TTeamSource &s : later.source) {
        if ((s.kind == TTeamSource::TKind::Winner || s.kind == TTeamSource::TKind::Loser) && s.fixture == earlier.number)
            return true;
        if ((s.kind == TTeamSource::TKind::GroupRank || s.kind == TTeamSource::TKind::BestOfRank) &&
            earlier.stage == TStage::Group)
            return true;
    }
    return false;
}

// Every rule that involves fixture i holds.
bool Fits(const std::vector<TFixture> &plan, int i)
{
    const TFixture &f = plan[i];
    if (f.field < 1 || f.field > 16 || f.slot < 0)
        return false;
    for (int j = 0; j < int(plan.size()); ++j) {
        if (j == i)
            continue;
        const TFixture &g = plan[j];
        if (g.slot == f.slot) {
            if (g.field == f.field)
                return false;
            for (qint64 a : f.team)
                if (a >= 0 && (a == g.team[0] || a == g.team[1]))
                    return false;
        }
        if (DependsOn(f, g) && g.slot >= f.slot)
            return false;
        if (DependsOn(g, f) && f.slot >= g.slot)
            return false;
    }
    return true;
}

// Minutes from one slot's start to the next as the plan's own times show; 0 when no fixture is past
// the first slot.
int PlanSlotMinutes(const std::vector<TFixture> &plan)
{
    for (const TFixture &f : plan)
        if (f.slot > 0)
            return f.startMinute / f.slot;
    return 0;
}

} // namespace

std::vector<std::vector<std::array<int, 2>>> RoundRobinRounds(int n)
{
    if (n < 2)
        return {};
    const int m = n + n % 2; // odd n: team m-1 is the bye
    const int q = m - 1;     // teams that turn around the circle; the fixed one is m-1
    std::vector<TRound> rounds(q);
    for (int r = 0; r < q; ++r) {
        TRound &round = rounds[r];
        // The fixed team alternates sides.
        if (m - 1 < n)
            round.push_back(r % 2 ? TPair{m - 1, r} : TPair{r, m - 1});
        for (int k = 1; k <= (q - 1) / 2; ++k) {
            // A circle team is r+k (first side) in (q-1)/2 rounds and r-k in as many: balanced,
            // with one more fixture against the fixed team.
            round.push_back(TPair{(r + k) % q, (r - k + q) % q});
        }
    }
    if (n % 2 && n >= 5)
        if (std::vector<TRound> bySitOuts = OrderBySitOuts(rounds, n); !bySitOuts.empty())
            return bySitOuts;
    return OrderGreedy(rounds);
}

int KnockoutTeamCount(const TPlanOptions &o)
{
    return int(o.groups.size()) * o.qualifiersPerGroup + o.bestOfNextRank;
}

std::vector<TFixture> MakePlan(const TPlanOptions &o)
{
    CheckOptions(o);
    const int groupCount = int(o.groups.size());
    std::vector<std::vector<TRound>> rounds;
    size_t maxRounds = 0;
    for (const auto &g : o.groups) {
        rounds.push_back(RoundRobinRounds(int(g.size())));
        maxRounds = std::max(maxRounds, rounds.back().size());
    }
    std::vector<TItem> items;
    auto add = [&](TItem it) {
        it.f.number = int(items.size()) + 1;
        items.push_back(std::move(it));
        return int(items.size()) - 1;
    };
    for (size_t r = 0; r < maxRounds; ++r)
        for (int g = 0; g < groupCount; ++g) {
            if (r >= rounds[g].size())
                continue;
            for (const TPair &p : rounds[g][r]) {
                TItem it;
                it.f.group = g;
                it.f.round = int(r) + 1;
                it.f.stage = TStage::Group;
                it.f.team = {o.groups[g][p[0]], o.groups[g][p[1]]};
                it.level = it.f.round;
                add(it);
            }
        }

    const int teams = KnockoutTeamCount(o);
    if (teams > 0) {
        std::vector<int> previous;
        int order = 1;
        TStage stage = FirstStage(teams);
        for (const auto &sources : FirstKnockoutRound(o)) {
            TItem it;
            it.knockout = true;
            it.f.stage = stage;
            it.f.round = order;
            it.f.source = sources;
            it.level = order; // after every group fixture: the knockout starts when the groups are done
            previous.push_back(add(it));
        }
        auto fromPrevious = [&](TStage s, TTeamSource::TKind kind, int a, int b) {
            TItem it;
            it.knockout = true;
            it.f.stage = s;
            it.f.round = order;
            it.level = order;
            it.f.source[0].kind = kind;
            it.f.source[0].fixture = items[a].f.number;
            it.f.source[1].kind = kind;
            it.f.source[1].fixture = items[b].f.number;
            it.after = {a, b};
            return it;
        };
        while (previous.size() > 1) {
            stage = NextStage(stage);
            int third = -1;
            if (stage == TStage::Final && o.thirdPlace) {
                ++order;
                third = add(fromPrevious(TStage::ThirdPlace, TTeamSource::TKind::Loser, previous[0], previous[1]));
            }
            ++order;
            std::vector<int> next;
            for (size_t i = 0; i + 1 < previous.size(); i += 2) {
                TItem it = fromPrevious(stage, TTeamSource::TKind::Winner, previous[i], previous[i + 1]);
                // The final closes the day: after the match for third place, not beside it.
                if (third >= 0)
                    it.after.push_back(third);
                next.push_back(add(it));
            }
            previous = next;
        }
    }

    const int afterGroups = PlaceGroups(items, o.fields);
    PlaceKnockout(items, o.fields, afterGroups);

    std::vector<TFixture> plan;
    plan.reserve(items.size());
    for (TItem &it : items) {
        it.f.startMinute = SlotStartMinute(it.f.slot, o.matchMinutes, o.breakMinutes);
        plan.push_back(it.f);
    }
    SortPlan(plan);
    return plan;
}

int LongestWait(const std::vector<TFixture> &plan, qint64 team)
{
    std::vector<int> played;
    for (const TFixture &f : plan)
        if (team >= 0 && (f.team[0] == team || f.team[1] == team))
            played.push_back(f.slot);
    std::sort(played.begin(), played.end());
    int longest = 0;
    for (size_t i = 1; i < played.size(); ++i)
        longest = std::max(longest, played[i] - played[i - 1] - 1);
    return longest;
}

int SlotStartMinute(int slot, int matchMinutes, int breakMinutes)
{
    return slot * (matchMinutes + breakMinutes);
}

void SortPlan(std::vector<TFixture> &plan)
{
    std::stable_sort(plan.begin(), plan.end(), [](const TFixture &a, const TFixture &b) {
        return std::tie(a.slot, a.field) < std::tie(b.slot, b.field);
    });
    std::map<int, int> renumber;
    for (int i = 0; i < int(plan.size()); ++i)
        renumber.emplace(plan[i].number, i + 1);
    for (int i = 0; i < int(plan.size()); ++i) {
        plan[i].number = i + 1;
        for (TTeamSource &s : plan[i].source)
            if (s.kind == TTeamSource::TKind::Winner || s.kind == TTeamSource::TKind::Loser) {
                const auto it = renumber.find(s.fixture);
                if (it != renumber.end())
                    s.fixture = it->second;
            }
    }
}

bool MoveFixture(std::vector<TFixture> &plan, int number, int newField, int newSlot, int slotMinutes)
{
    const int i = IndexOf(plan, number);
    if (i < 0 || !Editable(plan[i]) || newField < 1 || newField > 16 || newSlot < 0)
        return false;
    if (plan[i].field == newField && plan[i].slot == newSlot)
        return true;
    const int minutes = slotMinutes > 0 ? slotMinutes : PlanSlotMinutes(plan);
    std::vector<TFixture> moved = plan;
    int j = -1;
    for (int k = 0; k < int(moved.size()); ++k)
        if (k != i && moved[k].slot == newSlot && moved[k].field == newField)
            j = k;
    if (j >= 0) {
        if (!Editable(moved[j]))
            return false;
        moved[j].field = moved[i].field;
        moved[j].slot = moved[i].slot;
        moved[j].startMinute = moved[i].startMinute;
    }
    moved[i].field = newField;
    moved[i].slot = newSlot;
    moved[i].startMinute = newSlot * minutes;
    if (!Fits(moved, i) || (j >= 0 && !Fits(moved, j)))
        return false;
    SortPlan(moved);
    // A fixture that has started did not move: it is still at its place, and keeps its number.
    for (const TFixture &f : plan) {
        if (Editable(f))
            continue;
        for (const TFixture &g : moved)
            if (g.slot == f.slot && g.field == f.field && g.number != f.number)
                return false;
    }
    plan = std::move(moved);
    return true;
}

bool ReorderFixture(std::vector<TFixture> &plan, int number, int newSlot, int slotMinutes)
{
    const int i = IndexOf(plan, number);
    return i >= 0 && MoveFixture(plan, number, plan[i].field, newSlot, slotMinutes);
}

bool SwapTeams(std::vector<TFixture> &plan, int number)
{
    const int i = IndexOf(plan, number);
    if (i < 0 || !Editable(plan[i]))
        return false;
    std::swap(plan[i].team[0], plan[i].team[1]);
    std::swap(plan[i].source[0], plan[i].source[1]);
    return true;
}

QString SourceText(const TTeamSource &source, int groupCount)
{
    switch (source.kind) {
    case TTeamSource::TKind::Team:
        return {};
    case TTeamSource::TKind::GroupRank:
        if (groupCount <= 1)
            return QCoreApplication::translate("TTournamentPlan", "%1. Platz").arg(source.rank);
        return QCoreApplication::translate("TTournamentPlan", "%1. Gruppe %2").arg(source.rank).arg(GroupName(source.group));
    case TTeamSource::TKind::BestOfRank:
        return QCoreApplication::translate("TTournamentPlan", "%1. Platz, Nr. %2 der Besten").arg(source.rank).arg(source.best);
    case TTeamSource::TKind::Winner:
        return QCoreApplication::translate("TTournamentPlan", "Sieger Spiel %1").arg(source.fixture);
    case TTeamSource::TKind::Loser:
        return QCoreApplication::translate("TTournamentPlan", "Verlierer Spiel %1").arg(source.fixture);
    }
    return {};
}

QString StageText(TStage stage)
{
    switch (stage) {
    case TStage::Group:
        return QCoreApplication::translate("TTournamentPlan", "Gruppe");
    case TStage::RoundOf32:
        return QCoreApplication::translate("TTournamentPlan", "Sechzehntelfinale");
    case TStage::RoundOf16:
        return QCoreApplication::translate("TTournamentPlan", "Achtelfinale");
    case TStage::QuarterFinal:
        return QCoreApplication::translate("TTournamentPlan", "Viertelfinale");
    case TStage::SemiFinal:
        return QCoreApplication::translate("TTournamentPlan", "Halbfinale");
    case TStage::ThirdPlace:
        return QCoreApplication::translate("TTournamentPlan", "Spiel um Platz 3");
    case TStage::Final:
        return QCoreApplication::translate("TTournamentPlan", "Finale");
    }
    return {};
}

QString GroupName(int index)
{
    if (index < 0)
        return {};
    QString name;
    // Like spreadsheet columns: after Z comes AA.
    for (int i = index + 1; i > 0; i = (i - 1) / 26)
        name.prepend(QChar(u'A' + (i - 1) % 26));
    return name;
}
