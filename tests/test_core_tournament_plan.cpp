// The tournament plan: round robins, the knockout bracket, fields and slots, edits before play.
#include "AerokickTournament.h"
#include "AerokickTournamentPlan.h"

#include <gtest/gtest.h>

#include <QString>
#include <QStringList>

#include <algorithm>
#include <cstdlib>
#include <map>
#include <set>
#include <stdexcept>
#include <utility>

namespace {

// Group g gets the team IDs (g+1)*100 + 1, + 2 ...
TPlanOptions Groups(const std::vector<int> &sizes, int fields = 1)
{
    TPlanOptions o;
    for (size_t g = 0; g < sizes.size(); ++g) {
        o.groups.emplace_back();
        for (int i = 1; i <= sizes[g]; ++i)
            o.groups.back().push_back(qint64(g + 1) * 100 + i);
    }
    o.fields = fields;
    return o;
}

TPlanOptions Knockout(const std::vector<int> &sizes, int perGroup, int bestOfNext = 0, int fields = 2)
{
    TPlanOptions o = Groups(sizes, fields);
    o.qualifiersPerGroup = perGroup;
    o.bestOfNextRank = bestOfNext;
    return o;
}

int SlotCount(const std::vector<TFixture> &plan)
{
    int n = 0;
    for (const TFixture &f : plan)
        n = std::max(n, f.slot + 1);
    return n;
}

// Fixtures in consecutive slots that share a team (on one field: back-to-back fixtures).
int BackToBack(const std::vector<TFixture> &plan)
{
    std::map<int, std::set<qint64>> bySlot;
    for (const TFixture &f : plan)
        for (qint64 t : f.team)
            if (t >= 0)
                bySlot[f.slot].insert(t);
    int n = 0;
    for (const auto &[slot, teams] : bySlot) {
        const auto next = bySlot.find(slot + 1);
        if (next != bySlot.end())
            for (qint64 t : teams)
                n += int(next->second.count(t));
    }
    return n;
}

// "Halbfinale: 1. Gruppe A – 2. Gruppe B" for each knockout fixture, in number order.
QStringList KnockoutLines(const std::vector<TFixture> &plan, int groupCount)
{
    QStringList lines;
    for (const TFixture &f : plan)
        if (f.stage != TStage::Group)
            lines << QStringLiteral("%1: %2 – %3")
                         .arg(StageText(f.stage), SourceText(f.source[0], groupCount), SourceText(f.source[1], groupCount));
    return lines;
}

const TFixture *ByNumber(const std::vector<TFixture> &plan, int number)
{
    for (const TFixture &f : plan)
        if (f.number == number)
            return &f;
    return nullptr;
}

std::vector<const TFixture *> OfStage(const std::vector<TFixture> &plan, TStage stage)
{
    std::vector<const TFixture *> out;
    for (const TFixture &f : plan)
        if (f.stage == stage)
            out.push_back(&f);
    return out;
}

TTeamSource Src(TTeamSource::TKind kind, int a = 0, int b = 0)
{
    TTeamSource s;
    s.kind = kind;
    if (kind == TTeamSource::TKind::GroupRank) {
        s.group = a;
        s.rank = b;
    } else if (kind == TTeamSource::TKind::BestOfRank) {
        s.rank = a;
        s.best = b;
    } else {
        s.fixture = a;
    }
    return s;
}

// Rules every knockout plan keeps: sources name earlier fixtures, the stages follow each other,
// each first-round place is taken once, group fixtures all come first, the final comes last.
void ExpectKnockoutRules(const std::vector<TFixture> &plan, const TPlanOptions &o)
{
    const int q = KnockoutTeamCount(o);
    int lastGroupSlot = -1;
    for (const TFixture &f : plan)
        if (f.stage == TStage::Group)
            lastGroupSlot = std::max(lastGroupSlot, f.slot);
    std::set<QString> firstRound;
    std::map<int, int> winnersUsed, losersUsed;
    int knockout = 0;
    for (const TFixture &f : plan) {
        if (f.stage == TStage::Group)
            continue;
        ++knockout;
        EXPECT_EQ(f.group, -1);
        EXPECT_EQ(f.team, (std::array<qint64, 2>{-1, -1}));
        EXPECT_GT(f.slot, lastGroupSlot) << f.number;
        for (const TTeamSource &s : f.source) {
            switch (s.kind) {
            case TTeamSource::TKind::GroupRank:
            case TTeamSource::TKind::BestOfRank:
                EXPECT_TRUE(firstRound.insert(s.ToText()).second) << qPrintable(s.ToText());
                EXPECT_EQ(f.round, 1);
                break;
            case TTeamSource::TKind::Winner:
            case TTeamSource::TKind::Loser: {
                const TFixture *d = ByNumber(plan, s.fixture);
                ASSERT_NE(d, nullptr);
                EXPECT_NE(d->stage, TStage::Group);
                EXPECT_LT(d->slot, f.slot) << f.number << " after " << d->number;
                EXPECT_LT(d->number, f.number);
                EXPECT_LT(d->round, f.round);
                ++(s.kind == TTeamSource::TKind::Winner ? winnersUsed : losersUsed)[s.fixture];
                break;
            }
            case TTeamSource::TKind::Team:
                ADD_FAILURE() << "knockout fixture " << f.number << " with a fixed team";
            }
        }
    }
    EXPECT_EQ(int(firstRound.size()), q);
    const bool third = o.thirdPlace && q >= 4;
    EXPECT_EQ(knockout, q - 1 + (third ? 1 : 0));
    for (const auto &[number, uses] : winnersUsed)
        EXPECT_EQ(uses, 1) << number;
    EXPECT_EQ(int(winnersUsed.size()), q - 2);
    EXPECT_EQ(int(losersUsed.size()), third ? 2 : 0);
    EXPECT_EQ(plan.back().stage, TStage::Final);
    EXPECT_EQ(int(OfStage(plan, TStage::Final).size()), 1);
    if (third) {
        for (const auto &[number, uses] : losersUsed)
            EXPECT_EQ(ByNumber(plan, number)->stage, TStage::SemiFinal);
        EXPECT_LT(OfStage(plan, TStage::ThirdPlace)[0]->slot, plan.back().slot);
    }
}

} // namespace

// ---------------------------------------------------------------- round robin

TEST(RoundRobin, EveryPairOnceSidesBalancedNoTeamTwiceInARound)
{
    for (int n : {2, 3, 4, 5, 6, 7, 8, 9, 10, 11, 12, 13, 15, 16, 17, 31, 32, 33, 63, 64}) {
        SCOPED_TRACE(n);
        const auto rounds = RoundRobinRounds(n);
        ASSERT_EQ(int(rounds.size()), n % 2 ? n : n - 1);
        std::set<std::pair<int, int>> pairs;
        std::vector<int> first(n, 0), second(n, 0);
        std::vector<std::vector<bool>> plays(rounds.size(), std::vector<bool>(n, false));
        for (size_t r = 0; r < rounds.size(); ++r) {
            EXPECT_EQ(int(rounds[r].size()), n / 2);
            for (const auto &p : rounds[r]) {
                ASSERT_TRUE(p[0] >= 0 && p[0] < n && p[1] >= 0 && p[1] < n && p[0] != p[1]);
                EXPECT_TRUE(pairs.insert({std::min(p[0], p[1]), std::max(p[0], p[1])}).second);
                EXPECT_FALSE(plays[r][p[0]] || plays[r][p[1]]) << "round " << r;
                plays[r][p[0]] = plays[r][p[1]] = true;
                ++first[p[0]];
                ++second[p[1]];
            }
        }
        EXPECT_EQ(int(pairs.size()), n * (n - 1) / 2);
        for (int t = 0; t < n; ++t)
            EXPECT_LE(std::abs(first[t] - second[t]), 1) << "team " << t;
        // Odd n: no team sits out two rounds running.
        for (size_t r = 1; r < rounds.size(); ++r)
            for (int t = 0; t < n; ++t)
                EXPECT_FALSE(!plays[r - 1][t] && !plays[r][t]) << "team " << t << " round " << r;
    }
}

TEST(RoundRobin, RoundsPlayedOneAfterAnotherNeverPutATeamInTwoFixturesRunning)
{
    // n = 3: any two fixtures share a team. n = 4: only a fixture's round partner shares no team
    // with it, so at most three of the five steps are free: two back-to-back fixtures are the least.
    const std::map<int, int> fewestPossible{{3, 2}, {4, 2}};
    for (int n : {3, 4, 5, 6, 7, 8, 9, 10, 11, 12, 13, 15, 16, 17, 31, 32, 33, 63, 64}) {
        SCOPED_TRACE(n);
        int backToBack = 0;
        const std::array<int, 2> *prev = nullptr;
        for (const auto &round : RoundRobinRounds(n))
            for (const auto &p : round) {
                if (prev && ((*prev)[0] == p[0] || (*prev)[0] == p[1] || (*prev)[1] == p[0] || (*prev)[1] == p[1]))
                    ++backToBack;
                prev = &p;
            }
        EXPECT_EQ(backToBack, fewestPossible.count(n) ? fewestPossible.at(n) : 0);
    }
}

TEST(RoundRobin, TooFewTeamsGiveNoRounds)
{
    EXPECT_TRUE(RoundRobinRounds(1).empty());
    EXPECT_TRUE(RoundRobinRounds(0).empty());
    const auto two = RoundRobinRounds(2);
    ASSERT_EQ(two.size(), 1u);
    EXPECT_EQ(two[0], (std::vector<std::array<int, 2>>{{0, 1}}));
}

// ---------------------------------------------------------------- group plans on fields

TEST(PlanGroups, PropertiesOverTeamCountsAndFields)
{
    const std::vector<std::vector<int>> splits{{3},  {4},  {5},  {6},  {7},    {8},       {9},   {12}, {16},
                                               {17}, {31}, {32}, {33}, {64},   {5, 4},    {3, 3, 4},
                                               {2, 2}, {6, 7, 8}};
    for (const auto &sizes : splits)
        for (int fields : {1, 2, 3, 4, 8}) {
            TPlanOptions o = Groups(sizes, fields);
            o.matchMinutes = 10;
            o.breakMinutes = 5;
            SCOPED_TRACE(testing::Message() << "groups " << testing::PrintToString(sizes) << ", fields " << fields);
            const std::vector<TFixture> plan = MakePlan(o);

            int fixtures = 0, perRound = 0, longestGroup = 0;
            for (int n : sizes) {
                fixtures += n * (n - 1) / 2;
                perRound += n / 2;
                longestGroup = std::max(longestGroup, n % 2 ? n : n - 1);
            }
            ASSERT_EQ(int(plan.size()), fixtures);

            std::map<qint64, int> groupOf;
            for (size_t g = 0; g < o.groups.size(); ++g)
                for (qint64 t : o.groups[g])
                    groupOf[t] = int(g);
            std::set<std::pair<qint64, qint64>> pairs;
            std::map<int, std::set<qint64>> slotTeams;
            std::map<int, std::set<int>> slotFields;
            std::map<std::pair<int, int>, std::set<qint64>> roundTeams;
            std::map<qint64, int> home, away;
            for (size_t i = 0; i < plan.size(); ++i) {
                const TFixture &f = plan[i];
                EXPECT_EQ(f.number, int(i) + 1);
                if (i > 0)
                    EXPECT_LT(std::make_pair(plan[i - 1].slot, plan[i - 1].field), std::make_pair(f.slot, f.field));
                EXPECT_EQ(f.startMinute, f.slot * 15);
                EXPECT_EQ(f.stage, TStage::Group);
                EXPECT_EQ(f.source[0].kind, TTeamSource::TKind::Team);
                EXPECT_EQ(f.source[1].kind, TTeamSource::TKind::Team);
                EXPECT_TRUE(f.field >= 1 && f.field <= fields) << f.field;
                ASSERT_TRUE(groupOf.count(f.team[0]) && groupOf.count(f.team[1]));
                EXPECT_EQ(groupOf[f.team[0]], f.group);
                EXPECT_EQ(groupOf[f.team[1]], f.group);
                EXPECT_TRUE(pairs.insert({std::min(f.team[0], f.team[1]), std::max(f.team[0], f.team[1])}).second)
                    << f.team[0] << "-" << f.team[1] << " twice";
                const int n = int(o.groups[f.group].size());
                EXPECT_TRUE(f.round >= 1 && f.round <= (n % 2 ? n : n - 1));
                EXPECT_TRUE(slotFields[f.slot].insert(f.field).second) << "field twice in slot " << f.slot;
                for (qint64 t : f.team) {
                    EXPECT_TRUE(slotTeams[f.slot].insert(t).second) << "team " << t << " twice in slot " << f.slot;
                    EXPECT_TRUE(roundTeams[std::make_pair(f.group, f.round)].insert(t).second) << "team " << t << " twice in a round";
                }
                ++home[f.team[0]];
                ++away[f.team[1]];
            }
            for (const auto &[team, g] : groupOf) {
                EXPECT_LE(std::abs(home[team] - away[team]), 1) << "team " << team;
                // No team sits out two rounds of its group running.
                const int n = int(o.groups[g].size());
                for (int r = 2; r <= (n % 2 ? n : n - 1); ++r)
                    EXPECT_FALSE(!roundTeams[std::make_pair(g, r - 1)].count(team) && !roundTeams[std::make_pair(g, r)].count(team))
                        << "team " << team << " rounds " << r - 1 << " and " << r;
            }

            // As few slots as the fields and the teams allow: a slot takes at most one fixture a
            // field and n/2 of a group; a team of an even group plays n-1 slots, an odd group of n
            // needs n slots since (n-1)/2 of its fixtures fit in one. A single group reaches that;
            // several groups, whose rounds do not fill the fields evenly, may take one slot more.
            const int perSlot = std::min(fields, perRound);
            const int fewest = std::max((fixtures + perSlot - 1) / perSlot, longestGroup);
            EXPECT_GE(SlotCount(plan), fewest);
            EXPECT_LE(SlotCount(plan), fewest + (sizes.size() > 1 ? 1 : 0));

            // On one field no team plays twice running (apart from the single groups of 3 and 4,
            // see RoundRobin above).
            if (fields == 1) {
                const bool unavoidable = sizes.size() == 1 && sizes[0] <= 4;
                EXPECT_EQ(BackToBack(plan), unavoidable ? 2 : 0);
            }

            // Waits: a team plays once in each round of its group; the rounds of all groups together
            // take about R = perRound / fields slots, so a team first in one round and last in the
            // next sits 2R - 2 slots idle; one more for rounds that start beside the one before.
            // A team sitting out a round plays last before it and first after it (R idle).
            // On one field with a single group of up to 9 (the sizes one field can carry in a day)
            // the wait stays within half the group: ceil(n / 2).
            const int roundSlots = (perRound + fields - 1) / fields;
            for (const auto &[team, g] : groupOf) {
                const int wait = LongestWait(plan, team);
                EXPECT_LE(wait, 2 * roundSlots - 1) << "team " << team;
                if (fields == 1 && sizes.size() == 1 && sizes[0] <= 9)
                    EXPECT_LE(wait, (sizes[0] + 1) / 2) << "team " << team;
            }
        }
}

TEST(PlanGroups, RoundsOfAllGroupsRunSideBySide)
{
    // Two groups on one field take turns round by round: a group is never a round ahead of the other.
    const std::vector<TFixture> plan = MakePlan(Groups({4, 4}, 1));
    int lastRound[2] = {0, 0};
    for (const TFixture &f : plan) {
        lastRound[f.group] = std::max(lastRound[f.group], f.round);
        EXPECT_LE(std::abs(lastRound[0] - lastRound[1]), 1) << "fixture " << f.number;
    }
}

TEST(PlanGroups, LongestWaitCountsIdleSlotsBetweenFixtures)
{
    std::vector<TFixture> plan(4);
    const int at[4] = {0, 1, 5, 7};
    for (int i = 0; i < 4; ++i) {
        plan[i].slot = at[i];
        plan[i].team = {1, qint64(10 + i)};
    }
    EXPECT_EQ(LongestWait(plan, 1), 3);  // idle in slots 2, 3, 4
    EXPECT_EQ(LongestWait(plan, 10), 0); // one fixture only
    EXPECT_EQ(LongestWait(plan, 99), 0);
    EXPECT_EQ(SlotStartMinute(3, 12, 3), 45);
}

// ---------------------------------------------------------------- knockout

TEST(PlanKnockout, TwoGroupsOfTwoCrossTheRunnersUp)
{
    const TPlanOptions o = Knockout({4, 4}, 2);
    const std::vector<TFixture> plan = MakePlan(o);
    const auto semis = OfStage(plan, TStage::SemiFinal);
    ASSERT_EQ(semis.size(), 2u);
    const QString s1 = QString::number(semis[0]->number), s2 = QString::number(semis[1]->number);
    EXPECT_EQ(KnockoutLines(plan, 2), QStringList({"Halbfinale: 1. Gruppe A – 2. Gruppe B",
                                                   "Halbfinale: 1. Gruppe B – 2. Gruppe A",
                                                   "Spiel um Platz 3: Verlierer Spiel " + s1 + " – Verlierer Spiel " + s2,
                                                   "Finale: Sieger Spiel " + s1 + " – Sieger Spiel " + s2}));
    EXPECT_EQ(semis[0]->round, 1);
    EXPECT_EQ(OfStage(plan, TStage::ThirdPlace)[0]->round, 2);
    EXPECT_EQ(plan.back().round, 3);
    ExpectKnockoutRules(plan, o);
}

TEST(PlanKnockout, FourGroupsOfTwoKeepEachGroupInBothHalves)
{
    const TPlanOptions o = Knockout({4, 4, 5, 4}, 2, 0, 4);
    const std::vector<TFixture> plan = MakePlan(o);
    const auto quarters = OfStage(plan, TStage::QuarterFinal);
    ASSERT_EQ(quarters.size(), 4u);
    QStringList expected{"Viertelfinale: 1. Gruppe A – 2. Gruppe B", "Viertelfinale: 1. Gruppe C – 2. Gruppe D",
                         "Viertelfinale: 1. Gruppe B – 2. Gruppe A", "Viertelfinale: 1. Gruppe D – 2. Gruppe C"};
    QString q[4];
    for (int i = 0; i < 4; ++i)
        q[i] = QString::number(quarters[i]->number);
    expected << "Halbfinale: Sieger Spiel " + q[0] + " – Sieger Spiel " + q[1]
             << "Halbfinale: Sieger Spiel " + q[2] + " – Sieger Spiel " + q[3];
    const auto semis = OfStage(plan, TStage::SemiFinal);
    ASSERT_EQ(semis.size(), 2u);
    const QString s1 = QString::number(semis[0]->number), s2 = QString::number(semis[1]->number);
    expected << "Spiel um Platz 3: Verlierer Spiel " + s1 + " – Verlierer Spiel " + s2
             << "Finale: Sieger Spiel " + s1 + " – Sieger Spiel " + s2;
    EXPECT_EQ(KnockoutLines(plan, 4), expected);
    ExpectKnockoutRules(plan, o);
}

TEST(PlanKnockout, OneGroupOfFiveBestFour)
{
    TPlanOptions o = Knockout({5}, 4, 0, 1);
    std::vector<TFixture> plan = MakePlan(o);
    ASSERT_EQ(plan.size(), 10u + 4u);
    auto semis = OfStage(plan, TStage::SemiFinal);
    ASSERT_EQ(semis.size(), 2u);
    QString s1 = QString::number(semis[0]->number), s2 = QString::number(semis[1]->number);
    EXPECT_EQ(KnockoutLines(plan, 1), QStringList({"Halbfinale: 1. Platz – 4. Platz", "Halbfinale: 2. Platz – 3. Platz",
                                                   "Spiel um Platz 3: Verlierer Spiel " + s1 + " – Verlierer Spiel " + s2,
                                                   "Finale: Sieger Spiel " + s1 + " – Sieger Spiel " + s2}));
    ExpectKnockoutRules(plan, o);
    // One field: the knockout plays one fixture after another, right after the group.
    for (size_t i = 10; i < plan.size(); ++i)
        EXPECT_EQ(plan[i].slot, int(i));

    o.thirdPlace = false;
    plan = MakePlan(o);
    semis = OfStage(plan, TStage::SemiFinal);
    s1 = QString::number(semis[0]->number);
    s2 = QString::number(semis[1]->number);
    EXPECT_EQ(KnockoutLines(plan, 1), QStringList({"Halbfinale: 1. Platz – 4. Platz", "Halbfinale: 2. Platz – 3. Platz",
                                                   "Finale: Sieger Spiel " + s1 + " – Sieger Spiel " + s2}));
    ExpectKnockoutRules(plan, o);
}

TEST(PlanKnockout, ThreeUnequalGroupsWithTheBestThirds)
{
    const TPlanOptions o = Knockout({4, 5, 3}, 2, 2);
    const std::vector<TFixture> plan = MakePlan(o);
    const auto quarters = OfStage(plan, TStage::QuarterFinal);
    ASSERT_EQ(quarters.size(), 4u);
    // Winners meet the thirds and the runner-up of another group; the last two runners-up meet
    // each other. Each group's two teams sit in different halves (quarters 1-2 and 3-4).
    EXPECT_EQ(KnockoutLines(plan, 3).mid(0, 4),
              QStringList({"Viertelfinale: 1. Gruppe A – 3. Platz, Nr. 2 der Besten", "Viertelfinale: 2. Gruppe B – 2. Gruppe C",
                           "Viertelfinale: 1. Gruppe B – 3. Platz, Nr. 1 der Besten",
                           "Viertelfinale: 1. Gruppe C – 2. Gruppe A"}));
    ExpectKnockoutRules(plan, o);
}

TEST(PlanKnockout, BracketsForOtherSizes)
{
    struct TCase {
        std::vector<int> sizes;
        int perGroup, bestOfNext;
        QStringList firstRound;
    };
    const std::vector<TCase> cases{
        // Two groups, four each: the usual seeding, group winners in different halves.
        {{5, 5}, 4, 0,
         {"Viertelfinale: 1. Gruppe A – 4. Gruppe B", "Viertelfinale: 2. Gruppe B – 3. Gruppe A",
          "Viertelfinale: 1. Gruppe B – 4. Gruppe A", "Viertelfinale: 2. Gruppe A – 3. Gruppe B"}},
        // One group of nine, best eight: 1-8 and 4-5 in one half, 2-7 and 3-6 in the other.
        {{9}, 8, 0,
         {"Viertelfinale: 1. Platz – 8. Platz", "Viertelfinale: 4. Platz – 5. Platz", "Viertelfinale: 2. Platz – 7. Platz",
          "Viertelfinale: 3. Platz – 6. Platz"}},
        // Two groups, the winners only: the final straight away.
        {{3, 4}, 1, 0, {"Finale: 1. Gruppe A – 1. Gruppe B"}},
        // Three winners and the best runner-up.
        {{3, 3, 3}, 1, 1, {"Halbfinale: 1. Gruppe A – 2. Platz, Nr. 1 der Besten", "Halbfinale: 1. Gruppe B – 1. Gruppe C"}},
        // Eight groups of two: A1-B2, C1-D2 ... in the first half, B1-A2, D1-C2 ... in the second.
        {{4, 4, 4, 4, 4, 4, 4, 4}, 2, 0,
         {"Achtelfinale: 1. Gruppe A – 2. Gruppe B", "Achtelfinale: 1. Gruppe C – 2. Gruppe D",
          "Achtelfinale: 1. Gruppe E – 2. Gruppe F", "Achtelfinale: 1. Gruppe G – 2. Gruppe H",
          "Achtelfinale: 1. Gruppe B – 2. Gruppe A", "Achtelfinale: 1. Gruppe D – 2. Gruppe C",
          "Achtelfinale: 1. Gruppe F – 2. Gruppe E", "Achtelfinale: 1. Gruppe H – 2. Gruppe G"}},
    };
    for (const TCase &c : cases) {
        const TPlanOptions o = Knockout(c.sizes, c.perGroup, c.bestOfNext);
        SCOPED_TRACE(qPrintable(c.firstRound.join(" | ")));
        const std::vector<TFixture> plan = MakePlan(o);
        EXPECT_EQ(KnockoutLines(plan, int(c.sizes.size())).mid(0, int(c.firstRound.size())), c.firstRound);
        ExpectKnockoutRules(plan, o);
    }
}

TEST(PlanKnockout, RulesOverManySizes)
{
    struct TCase {
        int groups, size, perGroup, bestOfNext;
    };
    const std::vector<TCase> cases{{1, 2, 2, 0},  {1, 4, 4, 0},  {1, 17, 16, 0}, {2, 3, 1, 0},  {2, 4, 1, 2},
                                   {2, 6, 3, 2},  {3, 4, 1, 1},  {3, 5, 2, 2},   {4, 3, 1, 0},  {4, 4, 2, 0},
                                   {5, 4, 1, 3},  {5, 4, 3, 1},  {6, 3, 1, 2},   {6, 4, 2, 4},  {6, 6, 5, 2},
                                   {7, 4, 2, 2},  {8, 4, 4, 0},  {10, 4, 3, 2},  {12, 3, 2, 8}, {16, 3, 2, 0},
                                   {16, 2, 1, 0}, {16, 5, 1, 16}};
    for (bool third : {true, false})
        for (int fields : {1, 3, 16})
            for (const TCase &c : cases) {
                TPlanOptions o = Knockout(std::vector<int>(c.groups, c.size), c.perGroup, c.bestOfNext, fields);
                o.thirdPlace = third;
                SCOPED_TRACE(testing::Message() << c.groups << " groups of " << c.size << ", " << c.perGroup
                                                << " each + " << c.bestOfNext << ", fields " << fields);
                const std::vector<TFixture> plan = MakePlan(o);
                ExpectKnockoutRules(plan, o);
                // No first-round fixture between two teams of one group while there are several.
                if (c.groups > 1)
                    for (const TFixture &f : plan)
                        if (f.source[0].kind == TTeamSource::TKind::GroupRank &&
                            f.source[1].kind == TTeamSource::TKind::GroupRank)
                            EXPECT_NE(f.source[0].group, f.source[1].group) << f.number;
                std::map<int, std::set<int>> fieldsInSlot;
                for (const TFixture &f : plan) {
                    EXPECT_TRUE(f.field >= 1 && f.field <= fields);
                    EXPECT_TRUE(fieldsInSlot[f.slot].insert(f.field).second);
                }
            }
}

TEST(PlanKnockout, OptionsThatMakeNoPlanThrow)
{
    const std::vector<std::pair<const char *, TPlanOptions>> cases{
        {"6 qualifiers", Knockout({4, 4, 4}, 2)},
        {"5 qualifiers", Knockout({4, 4}, 2, 1)},
        {"1 qualifier", Knockout({4}, 1)},
        {"64 qualifiers", Knockout(std::vector<int>(16, 4), 4)},
        {"more qualifiers than teams", Knockout({3, 4}, 4)},
        {"too few teams ranked third", Knockout({2, 2, 3}, 2, 2)},
        {"no group", Groups({})},
        {"a group of one", Groups({4, 1})},
        {"65 teams in a group", Groups({65})},
        {"no field", Groups({4}, 0)},
        {"17 fields", Groups({4}, 17)},
    };
    for (const auto &[what, o] : cases)
        EXPECT_THROW(MakePlan(o), std::invalid_argument) << what;
    TPlanOptions twice = Groups({3, 3});
    twice.groups[1][0] = twice.groups[0][0];
    EXPECT_THROW(MakePlan(twice), std::invalid_argument);
    TPlanOptions noLength = Groups({3});
    noLength.matchMinutes = 0;
    EXPECT_THROW(MakePlan(noLength), std::invalid_argument);
    // The messages say what is wrong.
    try {
        MakePlan(Knockout({4, 4, 4}, 2));
    } catch (const std::invalid_argument &e) {
        EXPECT_NE(std::string(e.what()).find("not 6"), std::string::npos) << e.what();
    }
    // The limits themselves are fine.
    EXPECT_NO_THROW(MakePlan(Groups({2, 64}, 16)));
    EXPECT_NO_THROW(MakePlan(Knockout({2, 3}, 1, 2)));
    EXPECT_NO_THROW(MakePlan(Knockout({2, 3}, 2)));
}

// ---------------------------------------------------------------- edits before play

namespace {

// One group of four (teams 1-4) on two fields, semi-finals of all four, third place and final;
// a slot is 15 minutes.
std::vector<TFixture> EditPlan()
{
    std::vector<TFixture> plan;
    auto add = [&](int slot, int field, TStage stage, std::array<qint64, 2> team, std::array<TTeamSource, 2> source = {}) {
        TFixture f;
        f.number = int(plan.size()) + 1;
        f.slot = slot;
        f.field = field;
        f.startMinute = slot * 15;
        f.stage = stage;
        f.team = team;
        f.source = source;
        f.group = stage == TStage::Group ? 0 : -1;
        plan.push_back(f);
    };
    using K = TTeamSource::TKind;
    add(0, 1, TStage::Group, {1, 2});
    add(0, 2, TStage::Group, {3, 4});
    add(1, 1, TStage::Group, {1, 3});
    add(1, 2, TStage::Group, {2, 4});
    add(2, 1, TStage::Group, {1, 4});
    add(2, 2, TStage::Group, {2, 3});
    add(3, 1, TStage::SemiFinal, {-1, -1}, {Src(K::GroupRank, 0, 1), Src(K::GroupRank, 0, 4)}); // 7
    add(3, 2, TStage::SemiFinal, {-1, -1}, {Src(K::GroupRank, 0, 2), Src(K::GroupRank, 0, 3)}); // 8
    add(4, 1, TStage::ThirdPlace, {-1, -1}, {Src(K::Loser, 7), Src(K::Loser, 8)});             // 9
    add(5, 1, TStage::Final, {-1, -1}, {Src(K::Winner, 7), Src(K::Winner, 8)});                // 10
    return plan;
}

} // namespace

TEST(PlanEdit, RefusedMovesLeaveThePlanAsItWas)
{
    struct TCase {
        const char *what;
        int number, field, slot;
    };
    const std::vector<TCase> cases{
        {"team 1 twice in slot 1", 5, 3, 1},
        {"trade with 1-3: team 4 twice in slot 1, team 3 in slot 2", 5, 1, 1},
        {"group fixture beside the semi-finals", 5, 3, 3},
        {"group fixture after the knockout has begun", 6, 2, 6},
        {"final beside the semi-finals", 10, 3, 3},
        {"final traded with a semi-final: before it", 10, 1, 3},
        {"semi-final beside the match for third place", 7, 2, 4},
        {"semi-final after the final", 8, 1, 6},
        {"semi-final beside the groups' last fixtures", 8, 3, 2},
        {"field 0", 9, 0, 4},
        {"field 17", 9, 17, 4},
        {"slot -1", 9, 1, -1},
        {"no such fixture", 11, 1, 7},
    };
    for (const TCase &c : cases) {
        std::vector<TFixture> plan = EditPlan();
        EXPECT_FALSE(MoveFixture(plan, c.number, c.field, c.slot)) << c.what;
        EXPECT_EQ(plan, EditPlan()) << c.what;
    }
    std::vector<TFixture> plan = EditPlan();
    EXPECT_FALSE(ReorderFixture(plan, 1, 1)) << "1-2 onto 1-3";
    EXPECT_FALSE(ReorderFixture(plan, 9, 3)) << "third place traded with a semi-final";
    EXPECT_EQ(plan, EditPlan());
}

TEST(PlanEdit, AllowedMovesRenumberAndKeepReferences)
{
    std::vector<TFixture> plan = EditPlan();
    // Beside the match for third place: depends on the semi-finals only.
    ASSERT_TRUE(MoveFixture(plan, 10, 2, 4));
    EXPECT_EQ(plan[9].slot, 4);
    EXPECT_EQ(plan[9].field, 2);
    EXPECT_EQ(plan[9].startMinute, 60);
    EXPECT_EQ(plan[9].stage, TStage::Final);

    // Third place after the final: the two change numbers and keep what they refer to.
    plan = EditPlan();
    ASSERT_TRUE(MoveFixture(plan, 9, 1, 6));
    EXPECT_EQ(plan[8].stage, TStage::Final);
    EXPECT_EQ(plan[8].number, 9);
    EXPECT_EQ(plan[9].stage, TStage::ThirdPlace);
    EXPECT_EQ(plan[9].startMinute, 90);
    EXPECT_EQ(plan[9].source[0], Src(TTeamSource::TKind::Loser, 7));

    // The semi-finals trade fields: numbers 7 and 8 swap, and so do the references to them.
    plan = EditPlan();
    ASSERT_TRUE(MoveFixture(plan, 7, 2, 3));
    EXPECT_EQ(plan[6].source[0], Src(TTeamSource::TKind::GroupRank, 0, 2));
    EXPECT_EQ(plan[7].source[0], Src(TTeamSource::TKind::GroupRank, 0, 1));
    EXPECT_EQ(plan[8].source, (std::array<TTeamSource, 2>{Src(TTeamSource::TKind::Loser, 8), Src(TTeamSource::TKind::Loser, 7)}));
    EXPECT_EQ(plan[9].source, (std::array<TTeamSource, 2>{Src(TTeamSource::TKind::Winner, 8), Src(TTeamSource::TKind::Winner, 7)}));

    // A group fixture to a third field in its own slot.
    plan = EditPlan();
    ASSERT_TRUE(MoveFixture(plan, 3, 3, 1));
    EXPECT_EQ(plan[3].team, (std::array<qint64, 2>{1, 3}));
    EXPECT_EQ(plan[3].field, 3);
    EXPECT_EQ(plan[2].team, (std::array<qint64, 2>{2, 4}));

    // The slot length given by the caller, and the field kept by ReorderFixture.
    plan = EditPlan();
    ASSERT_TRUE(ReorderFixture(plan, 10, 8, 20));
    EXPECT_EQ(plan[9].slot, 8);
    EXPECT_EQ(plan[9].field, 1);
    EXPECT_EQ(plan[9].startMinute, 160);
    // A move to where the fixture already is changes nothing.
    const std::vector<TFixture> before = plan;
    EXPECT_TRUE(MoveFixture(plan, 4, 2, 1));
    EXPECT_EQ(plan, before);
}

TEST(PlanEdit, StartedFixturesStayPut)
{
    auto started = [](std::vector<TFixture> &plan, int number, int how) {
        TFixture &f = plan[number - 1];
        if (how == 0)
            f.state = TFixtureState::Running;
        else if (how == 1)
            f.matchId = 42;
        else if (how == 2)
            f.state = TFixtureState::Finished;
        else
            f.forfeit = true;
    };
    for (int how = 0; how < 4; ++how) {
        SCOPED_TRACE(how);
        std::vector<TFixture> plan = EditPlan();
        started(plan, 1, how);
        const std::vector<TFixture> before = plan;
        EXPECT_FALSE(MoveFixture(plan, 1, 3, 0)) << "itself";
        EXPECT_FALSE(SwapTeams(plan, 1));
        EXPECT_FALSE(MoveFixture(plan, 2, 1, 0)) << "trading places with it";
        EXPECT_EQ(plan, before);

        // Fixture 4 has started: 1-3 to a third field of slot 1 would put it behind number 3.
        plan = EditPlan();
        started(plan, 4, how);
        EXPECT_FALSE(MoveFixture(plan, 3, 3, 1));
        EXPECT_TRUE(MoveFixture(plan, 6, 3, 2)) << "after it, its number stays";
        EXPECT_EQ(plan[3].number, 4);
    }
}

TEST(PlanEdit, SwapTeamsSwapsTeamsAndSources)
{
    std::vector<TFixture> plan = EditPlan();
    ASSERT_TRUE(SwapTeams(plan, 1));
    EXPECT_EQ(plan[0].team, (std::array<qint64, 2>{2, 1}));
    ASSERT_TRUE(SwapTeams(plan, 7));
    EXPECT_EQ(plan[6].source, (std::array<TTeamSource, 2>{Src(TTeamSource::TKind::GroupRank, 0, 4),
                                                          Src(TTeamSource::TKind::GroupRank, 0, 1)}));
    EXPECT_FALSE(SwapTeams(plan, 99));
}

// ---------------------------------------------------------------- labels

TEST(PlanTexts, SourcesStagesGroupNames)
{
    using K = TTeamSource::TKind;
    EXPECT_EQ(SourceText(Src(K::GroupRank, 0, 1), 4), QStringLiteral("1. Gruppe A"));
    EXPECT_EQ(SourceText(Src(K::GroupRank, 2, 2), 4), QStringLiteral("2. Gruppe C"));
    EXPECT_EQ(SourceText(Src(K::GroupRank, 0, 3), 1), QStringLiteral("3. Platz"));
    EXPECT_EQ(SourceText(Src(K::BestOfRank, 3, 2), 3), QStringLiteral("3. Platz, Nr. 2 der Besten"));
    EXPECT_EQ(SourceText(Src(K::Winner, 12), 2), QStringLiteral("Sieger Spiel 12"));
    EXPECT_EQ(SourceText(Src(K::Loser, 7), 2), QStringLiteral("Verlierer Spiel 7"));
    EXPECT_EQ(SourceText(TTeamSource{}, 2), QString());

    const std::vector<std::pair<TStage, const char *>> stages{
        {TStage::Group, "Gruppe"},          {TStage::RoundOf32, "Sechzehntelfinale"}, {TStage::RoundOf16, "Achtelfinale"},
        {TStage::QuarterFinal, "Viertelfinale"}, {TStage::SemiFinal, "Halbfinale"},
        {TStage::ThirdPlace, "Spiel um Platz 3"}, {TStage::Final, "Finale"}};
    for (const auto &[stage, text] : stages)
        EXPECT_EQ(StageText(stage), QString::fromUtf8(text));

    const std::vector<std::pair<int, const char *>> names{{0, "A"},   {1, "B"},   {25, "Z"},  {26, "AA"},
                                                          {27, "AB"}, {51, "AZ"}, {52, "BA"}, {-1, ""}};
    for (const auto &[index, name] : names)
        EXPECT_EQ(GroupName(index), QString::fromLatin1(name)) << index;
}
