// A group's table: points, tie-breaks in the organiser's order, shared ranks, best of a rank across
// groups, and a match turned into a table result. Every table below is worked out by hand.
#include <gtest/gtest.h>

#include "AerokickStandings.h"

#include <QString>

#include <string>

namespace {

constexpr qint64 A = 1, B = 2, C = 3, D = 4, E = 5;

using TB = TTieBreak;
const std::vector<TTieBreak> cSTDG{TB::SetDifference, TB::GoalDifference, TB::DirectComparison, TB::GoalsScored};

// A result decided by sets (equal sets: a draw).
TFixtureResult R(qint64 t1, qint64 t2, int s1, int s2, int g1, int g2)
{
    TFixtureResult r;
    r.team = {t1, t2};
    r.sets = {s1, s2};
    r.goals = {g1, g2};
    r.winner = s1 > s2 ? 0 : s2 > s1 ? 1 : -1;
    return r;
}

QString Name(qint64 id)
{
    static const char *const names[] = {"?", "Adler", "Bären", "Cobras", "Drachen", "Eulen"};
    return QString::fromUtf8(id >= 1 && id <= 5 ? names[id] : names[0]);
}

std::string Letter(qint64 id) { return std::string(1, char('A' + id - 1)); }

// "2= B 3P 1-1-1 3:3 8:7": rank (= when shared), team, points, won-drawn-lost, sets, goals.
std::vector<std::string> Full(const std::vector<TStandingRow> &rows)
{
    std::vector<std::string> out;
    for (const TStandingRow &r : rows)
        out.push_back(std::to_string(r.rank) + (r.shared ? "= " : " ") + Letter(r.team) + " " + std::to_string(r.points) +
                      "P " + std::to_string(r.won) + "-" + std::to_string(r.drawn) + "-" + std::to_string(r.lost) + " " +
                      std::to_string(r.setsFor) + ":" + std::to_string(r.setsAgainst) + " " + std::to_string(r.goalsFor) +
                      ":" + std::to_string(r.goalsAgainst));
    return out;
}

// "1 A, 2 B, 2= C": only who stands where.
std::string Ranks(const std::vector<TStandingRow> &rows)
{
    std::string out;
    for (const TStandingRow &r : rows)
        out += (out.empty() ? "" : ", ") + std::to_string(r.rank) + (r.shared ? "= " : " ") + Letter(r.team);
    return out;
}

// A and B level on points: set difference and goals scored favour A, goal difference and their own
// match favour B.
const std::vector<TFixtureResult> cCrossed{
    R(A, B, 1, 2, 5, 6), // B wins the direct match
    R(A, C, 2, 0, 10, 8), R(A, D, 2, 0, 9, 7),
    R(B, C, 2, 1, 8, 2), R(B, D, 1, 2, 4, 5),
    R(C, D, 1, 1, 3, 3),
};
// A and B level on points and sets; A has the better goal difference, B scored more.
const std::vector<TFixtureResult> cGoalDiff{R(A, C, 2, 0, 5, 1), R(B, C, 2, 0, 9, 7), R(A, B, 1, 1, 3, 3)};
// A and B level on everything but their own match, which A won.
const std::vector<TFixtureResult> cDirect{
    R(A, B, 2, 1, 5, 4), R(A, C, 1, 2, 4, 5), R(A, D, 2, 0, 6, 2),
    R(B, C, 2, 0, 6, 2), R(B, D, 2, 1, 5, 4), R(C, D, 0, 2, 1, 3),
};
// A and B level on everything, their match an even draw; A scored one goal more.
const std::vector<TFixtureResult> cScored{R(A, B, 1, 1, 4, 4), R(A, C, 2, 0, 6, 3), R(B, C, 2, 0, 5, 2)};
// A, B, C on 4 points; among them each won once: A is last on goal difference, B and C stay level
// until their own match (B won). The whole table's set difference favours C over B.
const std::vector<TFixtureResult> cCircle{
    R(A, B, 2, 1, 4, 3), R(B, C, 2, 1, 4, 2), R(A, C, 1, 2, 2, 5),
    R(A, D, 2, 1, 5, 4), R(B, D, 2, 1, 5, 3), R(C, D, 2, 0, 4, 1),
};
// A, B, C each won once among themselves with their own table ordered A, C, B by sets and B, A, C
// by goals; the whole table (with the wins against D) orders goal difference A, B, C.
const std::vector<TFixtureResult> cMini{
    R(A, B, 2, 0, 3, 2), R(B, C, 2, 1, 6, 2), R(C, A, 2, 1, 4, 3),
    R(A, D, 2, 0, 10, 0), R(B, D, 2, 1, 3, 2), R(C, D, 2, 0, 5, 0),
};
// A beats B, B beats C, C beats A with the same score; all beat D alike: nothing separates them.
const std::vector<TFixtureResult> cRing{
    R(A, B, 2, 1, 5, 3), R(B, C, 2, 1, 5, 3), R(C, A, 2, 1, 5, 3),
    R(A, D, 2, 0, 4, 1), R(B, D, 2, 0, 4, 1), R(C, D, 2, 0, 4, 1),
};
// B and C drew and did the same against A and D.
const std::vector<TFixtureResult> cPair{
    R(A, B, 2, 0, 3, 1), R(A, C, 2, 0, 3, 1), R(A, D, 2, 0, 3, 0),
    R(B, C, 1, 1, 3, 3), R(B, D, 2, 0, 4, 1), R(C, D, 2, 0, 4, 1),
};
// Half a round: A one win and one loss, B two draws.
const std::vector<TFixtureResult> cHalf{R(A, C, 2, 1, 4, 3), R(A, D, 0, 2, 1, 5), R(B, C, 1, 1, 2, 2), R(B, D, 1, 1, 3, 3)};

} // namespace

// ---------------------------------------------------------------- whole rows

TEST(CoreStandings, WorkedTables)
{
    struct TCase {
        const char *name;
        std::vector<qint64> teams;
        const std::vector<TFixtureResult> &results;
        TTournamentPoints points;
        std::vector<std::string> expect;
    };
    const TCase cases[] = {
        {"crossed: set difference first", {A, B, C, D}, cCrossed, {},
         {"1 A 4P 2-0-1 5:2 24:21", "2 B 4P 2-0-1 5:4 18:12", "3 D 3P 1-1-1 3:4 15:16", "4 C 1P 0-1-2 2:5 13:21"}},
        {"goal difference after equal sets", {A, B, C}, cGoalDiff, {},
         {"1 A 3P 1-1-0 3:1 8:4", "2 B 3P 1-1-0 3:1 12:10", "3 C 0P 0-0-2 0:4 8:14"}},
        {"direct comparison after equal sets and goals", {B, A, C, D}, cDirect, {},
         {"1 A 4P 2-0-1 5:3 15:11", "2 B 4P 2-0-1 5:3 15:11", "3 D 2P 1-0-2 3:4 9:12", "4 C 2P 1-0-2 2:5 8:13"}},
        {"goals scored after an even direct draw", {B, A, C}, cScored, {},
         {"1 A 3P 1-1-0 3:1 10:7", "2 B 3P 1-1-0 3:1 9:6", "3 C 0P 0-0-2 0:4 5:11"}},
        {"circle: set difference, then goal difference", {C, A, B, D}, cCircle, {},
         {"1 C 4P 2-0-1 5:3 11:7", "2 B 4P 2-0-1 5:4 12:9", "3 A 4P 2-0-1 5:4 11:12", "4 D 0P 0-0-3 2:6 8:14"}},
        {"ring stays shared", {A, B, C, D}, cRing, {},
         {"1= A 4P 2-0-1 5:3 12:9", "1= B 4P 2-0-1 5:3 12:9", "1= C 4P 2-0-1 5:3 12:9", "4 D 0P 0-0-3 0:6 3:12"}},
        {"pair shares second place", {A, B, C, D}, cPair, {},
         {"1 A 6P 3-0-0 6:0 9:2", "2= B 3P 1-1-1 3:3 8:7", "2= C 3P 1-1-1 3:3 8:7", "4 D 0P 0-0-3 0:6 2:11"}},
        {"2/1/0: B ahead of A on sets", {A, B, C, D}, cHalf, {2, 1, 0},
         {"1 D 3P 1-1-0 3:1 8:4", "2 B 2P 0-2-0 2:2 5:5", "3 A 2P 1-0-1 2:3 5:8", "4 C 1P 0-1-1 2:3 5:6"}},
        {"3/1/0: the win puts A ahead", {A, B, C, D}, cHalf, {3, 1, 0},
         {"1 D 4P 1-1-0 3:1 8:4", "2 A 3P 1-0-1 2:3 5:8", "3 B 2P 0-2-0 2:2 5:5", "4 C 1P 0-1-1 2:3 5:6"}},
        {"3/2/1: a loss earns a point", {A, B, C, D}, cHalf, {3, 2, 1},
         {"1 D 5P 1-1-0 3:1 8:4", "2 B 4P 0-2-0 2:2 5:5", "3 A 4P 1-0-1 2:3 5:8", "4 C 3P 0-1-1 2:3 5:6"}},
        // E has no match; results against C (not in the group) do not count; A given twice counts once.
        {"only the group's matches, every team a row", {E, B, A, A}, {R(A, B, 2, 0, 4, 1), R(A, C, 2, 0, 10, 0), R(C, B, 2, 0, 9, 0)}, {},
         {"1 A 2P 1-0-0 2:0 4:1", "2 E 0P 0-0-0 0:0 0:0", "3 B 0P 0-0-1 0:2 1:4"}},
        {"no results: everyone shares first", {C, A, B}, {}, {},
         {"1= C 0P 0-0-0 0:0 0:0", "1= A 0P 0-0-0 0:0 0:0", "1= B 0P 0-0-0 0:0 0:0"}},
    };
    for (const TCase &c : cases) {
        SCOPED_TRACE(c.name);
        EXPECT_EQ(Full(ComputeStandings(c.teams, c.results, c.points, cSTDG)), c.expect);
    }
}

// ---------------------------------------------------------------- the order of the tie-breaks

TEST(CoreStandings, TieBreakOrderDecides)
{
    struct TCase {
        const char *name;
        std::vector<qint64> teams;
        const std::vector<TFixtureResult> &results;
        std::vector<TTieBreak> order;
        std::string expect;
    };
    const TCase cases[] = {
        {"crossed S,T,D,G: sets for A", {B, A, C, D}, cCrossed, cSTDG, "1 A, 2 B, 3 D, 4 C"},
        {"crossed T,S,D,G: goals for B", {A, B, C, D}, cCrossed,
         {TB::GoalDifference, TB::SetDifference, TB::DirectComparison, TB::GoalsScored}, "1 B, 2 A, 3 D, 4 C"},
        {"crossed D,S,T,G: direct match for B", {A, B, C, D}, cCrossed,
         {TB::DirectComparison, TB::SetDifference, TB::GoalDifference, TB::GoalsScored}, "1 B, 2 A, 3 D, 4 C"},
        {"crossed G,S,T,D: goals scored for A", {B, A, C, D}, cCrossed,
         {TB::GoalsScored, TB::SetDifference, TB::GoalDifference, TB::DirectComparison}, "1 A, 2 B, 3 D, 4 C"},
        {"goal difference: S,G,T,D lets B's goals decide", {A, B, C}, cGoalDiff,
         {TB::SetDifference, TB::GoalsScored, TB::GoalDifference, TB::DirectComparison}, "1 B, 2 A, 3 C"},
        {"direct: G before D still ends at D", {B, A, C, D}, cDirect,
         {TB::SetDifference, TB::GoalDifference, TB::GoalsScored, TB::DirectComparison}, "1 A, 2 B, 3 D, 4 C"},
        {"direct: without D the pair shares", {B, A, C, D}, cDirect,
         {TB::SetDifference, TB::GoalDifference, TB::GoalsScored}, "1= B, 1= A, 3 D, 4 C"},
        {"scored: without G the pair shares", {B, A, C}, cScored,
         {TB::SetDifference, TB::GoalDifference, TB::DirectComparison}, "1= B, 1= A, 3 C"},
        // D first: A drops out of the three, then B and C by their own match (not by sets, where C leads).
        {"circle D,S,T,G: recursion on the remaining pair", {C, A, B, D}, cCircle,
         {TB::DirectComparison, TB::SetDifference, TB::GoalDifference, TB::GoalsScored}, "1 B, 2 C, 3 A, 4 D"},
        {"circle D only", {C, A, B, D}, cCircle, {TB::DirectComparison}, "1 B, 2 C, 3 A, 4 D"},
        // The direct table follows the order among the other criteria and counts only their matches.
        {"mini D,S,T,G: their own sets", {C, B, A, D}, cMini,
         {TB::DirectComparison, TB::SetDifference, TB::GoalDifference, TB::GoalsScored}, "1 A, 2 C, 3 B, 4 D"},
        {"mini D,T,S,G: their own goals", {C, B, A, D}, cMini,
         {TB::DirectComparison, TB::GoalDifference, TB::SetDifference, TB::GoalsScored}, "1 B, 2 A, 3 C, 4 D"},
        {"mini T,S,D,G: the whole table's goals", {C, B, A, D}, cMini,
         {TB::GoalDifference, TB::SetDifference, TB::DirectComparison, TB::GoalsScored}, "1 A, 2 B, 3 C, 4 D"},
        {"ring D first stays shared", {C, A, B, D}, cRing,
         {TB::DirectComparison, TB::SetDifference, TB::GoalDifference, TB::GoalsScored}, "1= C, 1= A, 1= B, 4 D"},
        {"pair with no tie-breaks at all", {D, C, B, A}, cPair, {}, "1 A, 2= C, 2= B, 4 D"},
    };
    for (const TCase &c : cases) {
        SCOPED_TRACE(c.name);
        EXPECT_EQ(Ranks(ComputeStandings(c.teams, c.results, {}, c.order)), c.expect);
    }
}

// A big table keeps the rules every table must keep: ranks follow from the rows ahead, shared means
// another row has the same rank, points never rise down the table, sets and goals balance.
TEST(CoreStandings, LargeRoundRobinKeepsTheRankRule)
{
    std::vector<qint64> teams;
    for (qint64 t = 0; t < 64; ++t)
        teams.push_back(100 + t);
    std::vector<TFixtureResult> results;
    unsigned seed = 12345;
    const auto next = [&seed](int n) {
        seed = seed * 1103515245u + 12345u;
        return int((seed >> 16) % unsigned(n));
    };
    for (size_t i = 0; i < teams.size(); ++i)
        for (size_t j = i + 1; j < teams.size(); ++j) {
            const int s1 = next(3), s2 = next(3);
            results.push_back(R(teams[i], teams[j], s1, s2, s1 * 2 + next(2), s2 * 2 + next(2)));
        }
    const auto rows = ComputeStandings(teams, results, {}, cSTDG);
    ASSERT_EQ(rows.size(), teams.size());
    int setsFor = 0, setsAgainst = 0, goalsFor = 0, goalsAgainst = 0, shared = 0;
    for (size_t i = 0; i < rows.size(); ++i) {
        SCOPED_TRACE(i);
        EXPECT_EQ(rows[i].played, 63);
        EXPECT_EQ(rows[i].won + rows[i].drawn + rows[i].lost, 63);
        EXPECT_EQ(rows[i].points, 2 * rows[i].won + rows[i].drawn);
        if (i > 0) {
            EXPECT_LE(rows[i].points, rows[i - 1].points);
            EXPECT_TRUE(rows[i].rank == rows[i - 1].rank || rows[i].rank == int(i) + 1);
        } else {
            EXPECT_EQ(rows[i].rank, 1);
        }
        const bool level = (i > 0 && rows[i - 1].rank == rows[i].rank) ||
                           (i + 1 < rows.size() && rows[i + 1].rank == rows[i].rank);
        EXPECT_EQ(rows[i].shared, level);
        shared += rows[i].shared;
        setsFor += rows[i].setsFor;
        setsAgainst += rows[i].setsAgainst;
        goalsFor += rows[i].goalsFor;
        goalsAgainst += rows[i].goalsAgainst;
    }
    EXPECT_EQ(setsFor, setsAgainst);
    EXPECT_EQ(goalsFor, goalsAgainst);
    EXPECT_LT(shared, 64); // the numbers are spread enough that the tie-breaks separate most teams
}

// ---------------------------------------------------------------- notes on shared ranks

TEST(CoreStandings, NoteNamesEverySharedRank)
{
    EXPECT_EQ(StandingsNote(ComputeStandings({A, B, C, D}, cPair, {}, cSTDG), Name),
              QStringLiteral("Platz 2 geteilt: Bären, Cobras – nach allen Kriterien gleich"));
    EXPECT_EQ(StandingsNote(ComputeStandings({A, B, C, D}, cRing, {}, cSTDG), Name),
              QStringLiteral("Platz 1 geteilt: Adler, Bären, Cobras – nach allen Kriterien gleich"));
    EXPECT_EQ(StandingsNote(ComputeStandings({A, B, C, D}, cCircle, {}, cSTDG), Name), QString());
    // Before the first match every team shares rank 1: no note for that.
    EXPECT_EQ(StandingsNote(ComputeStandings({A, B, C, D}, {}, {}, cSTDG), Name), QString());

    // Two shared ranks, one line each, in rank order.
    std::vector<TStandingRow> rows(5);
    const std::array<qint64, 5> team{A, B, C, D, E};
    const std::array<int, 5> rank{1, 1, 3, 4, 4};
    for (size_t i = 0; i < rows.size(); ++i) {
        rows[i].team = team[i];
        rows[i].rank = rank[i];
        rows[i].shared = rank[i] != 3;
        rows[i].played = 1;
    }
    EXPECT_EQ(StandingsNote(rows, Name), QStringLiteral("Platz 1 geteilt: Adler, Bären – nach allen Kriterien gleich\n"
                                                        "Platz 4 geteilt: Drachen, Eulen – nach allen Kriterien gleich"));
}

// ---------------------------------------------------------------- a match as a table result

TEST(CoreStandings, FixtureResultOfMatch)
{
    struct TCase {
        const char *name;
        std::array<std::array<int, 4>, 2> goals;
        std::array<int, 2> sets;
        std::array<int, 2> total;
        int winner;
    };
    const TCase cases[] = {
        // 3:1, 2:2, 1:4 and a golden goal for team 2: sets stay 1:1, the golden goal counts as a goal.
        {"golden goal", {{{3, 2, 1, 0}, {1, 2, 4, 1}}}, {1, 1}, {6, 8}, 1},
        {"golden goal for team 1", {{{0, 3, 2, 1}, {2, 1, 2, 0}}}, {1, 1}, {6, 5}, 0},
        // Penalty goals sit in their set: the third set 3:2 was decided by one.
        {"penalty in the third set", {{{2, 1, 3, 0}, {1, 2, 2, 0}}}, {2, 1}, {6, 5}, 0},
        // More goals, fewer sets: sets decide.
        {"sets, not goals", {{{3, 3, 0, 0}, {1, 2, 5, 0}}}, {2, 1}, {6, 8}, 0},
        {"draw without golden goal", {{{2, 2, 1, 0}, {1, 2, 3, 0}}}, {1, 1}, {5, 6}, -1},
    };
    for (const TCase &c : cases) {
        SCOPED_TRACE(c.name);
        const TFixtureResult r = FixtureResultOfMatch(7, 9, c.goals, 3, true);
        EXPECT_EQ(r.team, (std::array<qint64, 2>{7, 9}));
        EXPECT_EQ(r.sets, c.sets);
        EXPECT_EQ(r.goals, c.total);
        EXPECT_EQ(r.winner, c.winner);
    }
}

TEST(CoreStandings, GoldenGoalWinCountsInTheTable)
{
    const std::vector<TFixtureResult> results{
        FixtureResultOfMatch(A, B, {{{3, 2, 1, 0}, {1, 2, 4, 1}}}, 3, true), // B by golden goal
        FixtureResultOfMatch(A, C, {{{2, 1, 2, 0}, {1, 2, 2, 0}}}, 3, true), // a draw
    };
    EXPECT_EQ(Full(ComputeStandings({A, B, C}, results, {}, cSTDG)),
              (std::vector<std::string>{"1 B 2P 1-0-0 1:1 8:6", "2 C 1P 0-1-0 1:1 5:5", "3 A 1P 0-1-1 2:2 11:13"}));
}

// ---------------------------------------------------------------- a rank across groups

namespace {

// A group's table of `size` rows with `row` at 1-based position `at`; the other rows are not compared.
std::vector<TStandingRow> Group(int size, int at, int played, int points, int sets, int goalDiff, int scored)
{
    std::vector<TStandingRow> rows(static_cast<size_t>(size));
    for (int i = 0; i < size; ++i) {
        rows[size_t(i)].team = 100 + i;
        rows[size_t(i)].rank = i + 1;
    }
    TStandingRow &r = rows[size_t(at - 1)];
    r.team = 7;
    r.played = played;
    r.points = points;
    r.setsFor = sets > 0 ? sets : 0;
    r.setsAgainst = sets < 0 ? -sets : 0;
    r.goalsFor = scored;
    r.goalsAgainst = scored - goalDiff;
    return rows;
}

} // namespace

TEST(CoreStandings, RankAcrossGroupsComparesPerMatch)
{
    using TPicks = std::vector<std::pair<int, int>>;
    struct TCase {
        const char *name;
        std::vector<std::vector<TStandingRow>> groups;
        int rank;
        std::vector<TTieBreak> order;
        TPicks expect;
    };
    const TCase cases[] = {
        // 7 points in 4 matches (1.75) against 6 in 3 (2.0).
        {"points per match", {Group(5, 3, 4, 7, 2, 3, 9), Group(4, 3, 3, 6, 0, 0, 5)}, 3, cSTDG, {{1, 2}, {0, 2}}},
        // Both 2.0 per match; sets +4 in 4 (1.0) against +2 in 3 (0.67).
        {"set difference per match", {Group(5, 3, 4, 8, 4, 4, 12), Group(4, 3, 3, 6, 2, 4, 9)}, 3, cSTDG, {{0, 2}, {1, 2}}},
        // Same rows, goal difference first: +4 in 4 (1.0) against +4 in 3 (1.33).
        {"goal difference first", {Group(5, 3, 4, 8, 4, 4, 12), Group(4, 3, 3, 6, 2, 4, 9)}, 3,
         {TB::GoalDifference, TB::SetDifference}, {{1, 2}, {0, 2}}},
        // 14 scored in 4 (3.5) against 9 in 3 (3.0) once goals scored comes first.
        {"goals scored first", {Group(4, 3, 3, 6, 3, 4, 9), Group(5, 3, 4, 8, 3, 4, 14)}, 3,
         {TB::GoalsScored, TB::SetDifference, TB::GoalDifference, TB::DirectComparison}, {{1, 2}, {0, 2}}},
        {"level per match keeps group order",
         {Group(5, 3, 4, 8, 4, 4, 12), Group(4, 3, 3, 6, 3, 3, 9), Group(5, 3, 4, 8, 4, 4, 12)}, 3, cSTDG,
         {{0, 2}, {1, 2}, {2, 2}}},
        {"a group too small has no such rank", {Group(4, 3, 3, 6, 0, 0, 5), Group(5, 5, 4, 0, -8, -9, 1)}, 5, cSTDG, {{1, 4}}},
        {"no match played stands at zero", {Group(4, 2, 0, 0, 0, 0, 0), Group(4, 2, 1, 0, -1, -1, 1)}, 2, cSTDG,
         {{0, 1}, {1, 1}}},
    };
    for (const TCase &c : cases) {
        SCOPED_TRACE(c.name);
        EXPECT_EQ(RankAcrossGroups(c.groups, c.rank, c.order), c.expect);
    }
}
