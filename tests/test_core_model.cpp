// Match records and the match manager: state and decision tables.
#include "core_test_support.h"

#include "AerokickDB.h"
#include "AerokickObjects.h"
#include "AerokickResult.h"

#include <QSqlField>
#include <climits>

using namespace coretest;

namespace {

// A row as the loader would see it; only the columns given are present.
QSqlRecord MatchRow(const QVariant &id, const QVariant &datum, const QVariant &uhrzeit, const QVariant &fertig = 0,
                    const QVariant &t1 = QVariant(), const QVariant &t2 = QVariant())
{
    // All six columns are always appended, so the record has the shape of a full Match row.
    // Team1ID and Team2ID default to an empty QVariant and Fertig to 0, so callers only name the
    // columns a test cares about.
    QSqlRecord r;
    const std::pair<const char *, QVariant> cols[] = {{"ID", id},           {"Datum", datum}, {"Uhrzeit", uhrzeit},
                                                      {"Team1ID", t1},      {"Team2ID", t2},  {"Fertig", fertig}};
    for (const auto &[name, value] : cols) {
        // A QSqlField needs a type even when its value is an empty QVariant, so such columns are
        // typed Int and still carry the empty value. A given value keeps its own type, for example
        // a QString for the date text.
        QSqlField f(name, value.isValid() ? value.metaType() : QMetaType(QMetaType::Int));
        f.setValue(value);
        r.append(f);
    }
    return r;
}

// A match in the given (set, finished) state, reached only through the record's own operations
// (a finished flag at set 1 or 2 can only come from a stored row, so it is read in with AssignDS).
std::unique_ptr<TMatch> MatchAt(int runde, bool fertig)
{
    // The record starts at set 1, unfinished, with Id -1; every other state is reached from there.
    auto m = std::make_unique<TMatch>();
    // A finish at set 3 or 4 comes from plain steps. Per the transition table, three plain steps
    // go 1→2→3 and then to 3 finished. For runde 4 a golden step then moves the finished match to
    // set 4.
    if (fertig && runde >= 3) {
        for (int i = 0; i < 3; ++i)
            m->incRunde(false);
        if (runde == 4)
            m->incRunde(true);
    } else {
        // Below set 3, runde-1 plain steps reach the set, for example one step for set 2. A
        // finished flag there is read in from a row with Fertig = 1 and Id -1, and the checks
        // below confirm this kept the set.
        for (int i = 1; i < runde; ++i)
            m->incRunde(false);
        if (fertig)
            m->AssignDS(MatchRow(-1, "2025-02-03", "10:00:00.000", 1));
    }
    // A wrong starting state fails here, inside the helper, so a failing table case cannot be
    // blamed on the transition under test.
    EXPECT_EQ(m->AktRunde(), runde);
    EXPECT_EQ(m->Fertig(), fertig);
    return m;
}

// TearDown drops any now-provider a test left behind, so a fixed clock from one test never dates
// the matches of the next.
class CoreModel : public ::testing::Test {
protected:
    void TearDown() override { AerokickTime::SetNowProvider(nullptr); }
};

} // namespace

// ---------------------------------------------------------------- records

TEST_F(CoreModel, NewMatchDefaults)
{
    // The fixed moment is 3 February 2025 09:05:03.007, so the checks below can name the exact
    // date and time the new match takes from the clock.
    FixedNow now(At(2025, 2, 3, 9, 5, 3, 7));
    TMatch m;
    EXPECT_EQ(m.Id(), -1);
    EXPECT_EQ(m.AktRunde(), 1);
    EXPECT_FALSE(m.Fertig());
    EXPECT_FALSE(m.HasTeam(1));
    EXPECT_FALSE(m.HasTeam(2));
    // A new match always holds two results, one per side, and they are distinct objects.
    ASSERT_EQ(m.Ergebnisse().Count(), 2);
    for (int i = 0; i < 2; ++i) {
        TErgebnis *e = m.Ergebnisse()[i];
        EXPECT_EQ(e->Id(), -1);
        EXPECT_EQ(e->MatchId(), -1);
        EXPECT_EQ(e->TeamId(), -1);
        EXPECT_EQ(e->Runde1() + e->Runde2() + e->Runde3() + e->Runde4(), 0);
        EXPECT_EQ(e->Runde4(), 0);
    }
    EXPECT_NE(m.Ergebnisse()[0], m.Ergebnisse()[1]);
    // Day 45691 is 3 February 2025 (day 0 = 30 December 1899); the time keeps its milliseconds.
    EXPECT_EQ(m.Datum(), 45691.0);
    // The worked value is (9·60+5)·60+3 = 32703 s, plus 7 ms, giving 32703007 ms.
    EXPECT_EQ(AerokickTime::FractionToMillis(m.Uhrzeit()), ((9 * 60 + 5) * 60 + 3) * 1000 + 7);
    EXPECT_LT(m.Uhrzeit(), 1.0);
    EXPECT_EQ(AerokickTime::ToDateTime(m.GetAsDateTime()), At(2025, 2, 3, 9, 5, 3, 7));
    // Index 2 is one past the two results and -1 is below them; both are refused with an exception
    // rather than read.
    EXPECT_THROW(m.Ergebnisse()[2], EArgumentOutOfRange);
    EXPECT_THROW(m.Ergebnisse().Items(-1), EArgumentOutOfRange);
}

TEST_F(CoreModel, TeamAndResultCreate)
{
    TTeam t;
    EXPECT_EQ(t.Id(), -1);
    EXPECT_TRUE(t.TeamName().isEmpty());
    EXPECT_EQ(t.TeamFarbe(), 0xFF000000u);

    TTeam other;
    other.SetTeamName("Adler");
    other.SetTeamFarbe(0xFF123456u);
    // AssignObj copies name and colour but not the Id, so the target keeps its own -1.
    t.AssignObj(other);
    EXPECT_EQ(t.TeamName(), "Adler");
    EXPECT_EQ(t.TeamFarbe(), 0xFF123456u);
    EXPECT_EQ(t.Id(), -1);

    TErgebnis e;
    e.SetRunde1(1);
    e.SetRunde2(2);
    e.SetRunde3(3);
    e.SetRunde4(4);
    // Summe adds the four sets: 1+2+3+4 = 10.
    EXPECT_EQ(e.Summe(), 10);
    // Init returns the result to its new state: all three IDs are back at -1 and every set is 0.
    e.Init();
    EXPECT_EQ(e.Id(), -1);
    EXPECT_EQ(e.MatchId(), -1);
    EXPECT_EQ(e.TeamId(), -1);
    EXPECT_EQ(e.Summe(), 0);
}

// idx is the side asked for, exists says whether GetTeam gives a team for it, and color is that
// team's expected default colour.
struct GetTeamCase {
    int idx;
    bool exists;
    TAlphaColor color;
};

class CoreModelGetTeam : public ::testing::TestWithParam<GetTeamCase> {};

TEST_P(CoreModelGetTeam, DefaultTeamOfSide)
{
    const GetTeamCase c = GetParam();
    TMatch m;
    // Only sides 1 and 2 have a slot. The first call for a side makes its team; any other index
    // gives nullptr and makes nothing.
    TTeam *t = m.GetTeam(c.idx);
    if (!c.exists) {
        EXPECT_EQ(t, nullptr);
        EXPECT_FALSE(m.HasTeam(1));
        EXPECT_FALSE(m.HasTeam(2));
        return;
    }
    ASSERT_NE(t, nullptr);
    EXPECT_EQ(t->Id(), -1);
    EXPECT_TRUE(t->TeamName().isEmpty());
    EXPECT_EQ(t->TeamFarbe(), c.color);
    EXPECT_TRUE(m.HasTeam(c.idx));
    // 3 - idx names the other side (1↔2); asking for one side must not fill the other.
    EXPECT_FALSE(m.HasTeam(3 - c.idx)); // the other slot stays empty
    EXPECT_EQ(m.GetTeam(c.idx), t);       // made once
    // The returned pointer is the stored team itself, so a change through it shows in later
    // GetTeam calls.
    t->SetTeamFarbe(0xFF00FF00u);
    EXPECT_EQ(m.GetTeam(c.idx)->TeamFarbe(), 0xFF00FF00u);
}

// The invalid indices 0, 3 and -1 cover both sides of the valid range and a negative value.
INSTANTIATE_TEST_SUITE_P(Table, CoreModelGetTeam,
                         ::testing::Values(GetTeamCase{1, true, 0xFFFF0000u}, GetTeamCase{2, true, 0xFF0000FFu},
                                           GetTeamCase{0, false, 0}, GetTeamCase{3, false, 0},
                                           GetTeamCase{-1, false, 0}));

// The start is (fromRunde, fromFertig); a single incRunde(golden) must lead to (toRunde,
// toFertig).
struct IncRundeCase {
    int fromRunde;
    bool fromFertig;
    bool golden;
    int toRunde;
    bool toFertig;
};

class CoreModelIncRunde : public ::testing::TestWithParam<IncRundeCase> {};

TEST_P(CoreModelIncRunde, Transition)
{
    const IncRundeCase c = GetParam();
    auto m = MatchAt(c.fromRunde, c.fromFertig);
    m->incRunde(c.golden);
    EXPECT_EQ(m->AktRunde(), c.toRunde);
    EXPECT_EQ(m->Fertig(), c.toFertig);
}

INSTANTIATE_TEST_SUITE_P(
    Table, CoreModelIncRunde,
    ::testing::Values(
        // unfinished: isGoldenRound plays no part
        IncRundeCase{1, false, false, 2, false}, IncRundeCase{2, false, false, 3, false},
        IncRundeCase{3, false, false, 3, true}, IncRundeCase{1, false, true, 2, false},
        IncRundeCase{2, false, true, 3, false}, IncRundeCase{3, false, true, 3, true},
        // finished: golden gives set 4 whatever the set, otherwise nothing changes
        IncRundeCase{3, true, true, 4, true}, IncRundeCase{4, true, true, 4, true},
        IncRundeCase{1, true, true, 4, true}, IncRundeCase{2, true, true, 4, true},
        IncRundeCase{1, true, false, 1, true}, IncRundeCase{2, true, false, 2, true},
        IncRundeCase{3, true, false, 3, true}, IncRundeCase{4, true, false, 4, true}));

// Five plain steps give (2,false), (3,false), then (3,true) three times. Once finished, a plain
// step changes nothing, but the golden step still opens set 4.
TEST_F(CoreModel, RegularCourseThenNothing)
{
    TMatch m;
    const std::pair<int, bool> expected[] = {{2, false}, {3, false}, {3, true}, {3, true}, {3, true}};
    for (const auto &[runde, fertig] : expected) {
        m.incRunde(false);
        EXPECT_EQ(m.AktRunde(), runde);
        EXPECT_EQ(m.Fertig(), fertig);
    }
    m.incRunde(true);
    EXPECT_EQ(m.AktRunde(), 4);
    EXPECT_TRUE(m.Fertig());
}

// runde and fertig give the starting state from MatchAt, and team says which side scores.
struct GoalCase {
    int runde;
    bool fertig;
    int team; // 1 or 2
};

class CoreModelGoals : public ::testing::TestWithParam<GoalCase> {};

TEST_P(CoreModelGoals, GoalGoesToCurrentSet)
{
    const GoalCase c = GetParam();
    auto m = MatchAt(c.runde, c.fertig);
    // Two goals are scored to the same side, so the count must reach 2; this shows it accumulates
    // rather than being set to 1.
    if (c.team == 1)
        m->IncErgebnisTeam1();
    else
        m->IncErgebnisTeam2();
    if (c.team == 1)
        m->IncErgebnisTeam1();
    else
        m->IncErgebnisTeam2();
    for (int i = 0; i < 2; ++i) {
        TErgebnis *e = m->Ergebnisse()[i];
        // The scoring side expects 2 and the other side 0.
        const int want = (i == c.team - 1) ? 2 : 0;
        // Only the field of the current set may change. For example runde 4 with team 2 leaves
        // only Ergebnisse()[1]->Runde4() at 2 and every other field at 0.
        EXPECT_EQ(e->Runde1(), c.runde == 1 ? want : 0);
        EXPECT_EQ(e->Runde2(), c.runde == 2 ? want : 0);
        EXPECT_EQ(e->Runde3(), c.runde == 3 ? want : 0);
        EXPECT_EQ(e->Runde4(), c.runde == 4 ? want : 0);
    }
    // Scoring never moves the set or the finished flag.
    EXPECT_EQ(m->AktRunde(), c.runde);
    EXPECT_EQ(m->Fertig(), c.fertig);
}

INSTANTIATE_TEST_SUITE_P(Table, CoreModelGoals,
                         ::testing::Values(GoalCase{1, false, 1}, GoalCase{1, false, 2}, GoalCase{2, false, 1},
                                           GoalCase{2, false, 2}, GoalCase{3, false, 1}, GoalCase{3, false, 2},
                                           // after the finish at set 3 goals still count in set 3
                                           GoalCase{3, true, 1}, GoalCase{3, true, 2},
                                           // golden-goal set
                                           GoalCase{4, true, 1}, GoalCase{4, true, 2},
                                           // finished early (closed at set 1 or 2)
                                           GoalCase{1, true, 2}, GoalCase{2, true, 1}));

// Each parameter is a (set, finished) pair that MatchAt can reach.
class CoreModelReset : public ::testing::TestWithParam<std::pair<int, bool>> {};

TEST_P(CoreModelReset, ClearsOnlyCurrentSetOfBoth)
{
    const auto [runde, fertig] = GetParam();
    auto m = MatchAt(runde, fertig);
    for (int i = 0; i < 2; ++i) {
        TErgebnis *e = m->Ergebnisse()[i];
        // Every set and side gets its own value (11/12, 21/22, 31/32, 41/42), so clearing the
        // wrong field shows as a changed number.
        e->SetRunde1(11 + i);
        e->SetRunde2(21 + i);
        e->SetRunde3(31 + i);
        e->SetRunde4(41 + i);
    }
    m->ResetToreFromRound();
    for (int i = 0; i < 2; ++i) {
        TErgebnis *e = m->Ergebnisse()[i];
        // At runde 2, for example, Runde2 of both sides becomes 0 while 11+i, 31+i and 41+i stay.
        EXPECT_EQ(e->Runde1(), runde == 1 ? 0 : 11 + i);
        EXPECT_EQ(e->Runde2(), runde == 2 ? 0 : 21 + i);
        EXPECT_EQ(e->Runde3(), runde == 3 ? 0 : 31 + i);
        EXPECT_EQ(e->Runde4(), runde == 4 ? 0 : 41 + i);
    }
    EXPECT_EQ(m->AktRunde(), runde);
}

INSTANTIATE_TEST_SUITE_P(Table, CoreModelReset,
                         ::testing::Values(std::make_pair(1, false), std::make_pair(2, false),
                                           std::make_pair(3, false), std::make_pair(3, true),
                                           std::make_pair(4, true)));

TEST_F(CoreModel, GoalOverflowRaisesAndKeepsCount)
{
    TMatch m;
    m.Ergebnisse()[0]->SetRunde1(INT_MAX);
    // A goal on top of INT_MAX throws EIntOverflow, and the next check shows the count is left at
    // INT_MAX and not wrapped.
    EXPECT_THROW(m.IncErgebnisTeam1(), EIntOverflow);
    EXPECT_EQ(m.Ergebnisse()[0]->Runde1(), INT_MAX);
    m.Ergebnisse()[1]->SetRunde1(INT_MAX - 1);
    // INT_MAX - 1 still has room for one goal, which reaches INT_MAX; only the step after that
    // throws.
    EXPECT_NO_THROW(m.IncErgebnisTeam2());
    EXPECT_EQ(m.Ergebnisse()[1]->Runde1(), INT_MAX);
    EXPECT_THROW(m.IncErgebnisTeam2(), EIntOverflow);

    TErgebnis e;
    e.SetRunde1(INT_MAX);
    EXPECT_EQ(e.Summe(), INT_MAX);
    e.SetRunde4(1);
    // Summe checks each sum for overflow: INT_MAX + 1 throws, and so does INT_MIN + (-1).
    EXPECT_THROW(e.Summe(), EIntOverflow);
    e.SetRunde1(INT_MIN);
    e.SetRunde4(-1);
    EXPECT_THROW(e.Summe(), EIntOverflow);
    e.SetRunde1(INT_MAX);
    e.SetRunde2(INT_MIN);
    e.SetRunde4(0);
    // INT_MAX + INT_MIN + 0 + 0 = -1 lies in range, so no exception is thrown.
    EXPECT_EQ(e.Summe(), -1);
}

TEST_F(CoreModel, AssignErgebnisIndexOutOfRange)
{
    TMatch m;
    QSqlRecord r;
    // The record holds only an ID column, and AssignErgebnis accepts it.
    r.append(QSqlField("ID", QMetaType(QMetaType::Int)));
    r.setValue("ID", 5);
    // Only indices 0 and 1 name a result; 2 and -1 throw before anything is assigned.
    EXPECT_THROW(m.AssignErgebnis(2, r), EArgumentOutOfRange);
    EXPECT_THROW(m.AssignErgebnis(-1, r), EArgumentOutOfRange);
    EXPECT_NO_THROW(m.AssignErgebnis(1, r));
    EXPECT_EQ(m.Ergebnisse()[1]->Id(), 5);
    EXPECT_EQ(m.Ergebnisse()[1]->MatchId(), -1); // the match's own Id, not the row's
}

// ---------------------------------------------------------------- lists

TEST_F(CoreModel, ListLookups)
{
    // An empty list finds no team, not even for an Id it never had.
    TListOfTeams teams;
    EXPECT_EQ(teams.GetTeamById(1), nullptr);
    TTeam *a = teams.Add(std::make_unique<TTeam>());
    QSqlRecord r;
    r.append(QSqlField("ID", QMetaType(QMetaType::Int)));
    r.setValue("ID", 7);
    TTeam *b = teams.Add(std::make_unique<TTeam>());
    b->AssignDS(r, cColorRed);
    TTeam *c = teams.Add(std::make_unique<TTeam>());
    c->AssignDS(r, cColorBlue);
    // An unsaved team keeps Id -1 and is found by -1. b and c both carry Id 7, and the lookup
    // gives b because it was added first.
    EXPECT_EQ(teams.GetTeamById(-1), a);
    EXPECT_EQ(teams.GetTeamById(7), b); // first in list order
    EXPECT_EQ(teams.GetTeamById(8), nullptr);

    TListOfMatch matches;
    // Two unsaved matches both have Id -1, and lookup by -1 gives the first one added, n1; an Id
    // not in the list gives nullptr.
    EXPECT_EQ(matches.GetMatchById(-1), nullptr);
    TMatch *m3 = matches.Add(std::make_unique<TMatch>());
    m3->AssignDS(MatchRow(3, "2025-01-01", "10:00:00.000"));
    TMatch *n1 = matches.Add(std::make_unique<TMatch>());
    TMatch *n2 = matches.Add(std::make_unique<TMatch>());
    EXPECT_NE(n1, n2);
    EXPECT_EQ(matches.GetMatchById(-1), n1);
    EXPECT_EQ(matches.GetMatchById(3), m3);
    EXPECT_EQ(matches.GetMatchById(4), nullptr);
}

TEST_F(CoreModel, SortByDateTime)
{
    // The clock stands at 10:00:00.500, so the unsaved match dates itself to the same moment as
    // matches 3 and 9.
    FixedNow now(At(2025, 2, 3, 10, 0, 0, 500));
    TListOfMatch list;
    auto add = [&](int id, const char *datum, const char *zeit) {
        TMatch *m = list.Add(std::make_unique<TMatch>());
        m->AssignDS(MatchRow(id, datum, zeit));
        return m;
    };
    TMatch *late = add(1, "2025-02-04", "00:00:00.000");   // later day, earliest time
    TMatch *same9 = add(9, "2025-02-03", "10:00:00.500");
    TMatch *evening = add(2, "2025-02-03", "23:59:59.999");
    TMatch *same3 = add(3, "2025-02-03", "10:00:00.500");
    TMatch *fresh = list.Add(std::make_unique<TMatch>()); // Id -1, created at 10:00:00.500
    TMatch *msLater = add(4, "2025-02-03", "10:00:00.501");
    TMatch *early = add(10, "2025-02-02", "23:59:59.999"); // earlier day, latest time
    TMatch *morning = add(5, "2025-02-03", "08:00:00.000");

    list.SortByDateTime();
    // The order is by day, then by time of day. The three matches at 10:00:00.500 are expected as
    // Id -1, 3, 9, which is ascending Id and not the order they were added (9, -1, 3).
    const std::vector<TMatch *> want = {early, morning, fresh, same3, same9, msLater, evening, late};
    ASSERT_EQ(list.Count(), static_cast<int>(want.size()));
    for (int i = 0; i < list.Count(); ++i)
        EXPECT_EQ(list[i], want[static_cast<size_t>(i)]) << "position " << i << " holds Id " << list[i]->Id();

    // A second sort must leave an already sorted list unchanged.
    list.SortByDateTime(); // sorting again keeps the order
    for (int i = 0; i < list.Count(); ++i)
        EXPECT_EQ(list[i], want[static_cast<size_t>(i)]);
}

TEST_F(CoreModel, DateTimeTextForms)
{
    using namespace AerokickTime;
    // DateToDays turns a calendar date into a whole day number of the kind stored in Datum.
    const TDateTime d = DateToDays(QDate(2025, 2, 3));
    EXPECT_EQ(DateText(d), "2025-02-03");
    // DateText drops the fraction of the day, so d + 0.75 still prints as the same date.
    EXPECT_EQ(DateText(d + 0.75), "2025-02-03");
    EXPECT_EQ(TimeText(TimeToFraction(QTime(9, 5, 3, 7))), "09:05:03.007");
    // TimeText ignores the whole-day part, so 45691 plus a time prints only that time.
    EXPECT_EQ(TimeText(45691 + TimeToFraction(QTime(23, 59, 59, 999))), "23:59:59.999");
    EXPECT_EQ(ParseDateText("2025-02-03"), d);
    // 09:05:03.007 is 32703007 ms. Without the millisecond part it reads as 32703000 ms, and ".5"
    // reads as 500 ms.
    EXPECT_EQ(FractionToMillis(ParseTimeText("09:05:03.007")), 32703007);
    EXPECT_EQ(FractionToMillis(ParseTimeText("09:05:03")), 32703000);
    EXPECT_EQ(FractionToMillis(ParseTimeText("09:05:03.5")), 32703500);
    // Unreadable texts: day zero, midnight.
    for (const char *bad : {"", "garbage", "2025-02-30", "03.02.2025", "2025-2-3"})
        EXPECT_EQ(ParseDateText(bad), 0.0) << bad;
    // Times with hour 25 or minute 61, text that is not a time at all, and "9.5" are all read as
    // 0.0.
    for (const char *bad : {"", "garbage", "25:00:00.000", "09:61:00", "9.5"})
        EXPECT_EQ(ParseTimeText(bad), 0.0) << bad;
}

// ---------------------------------------------------------------- manager

class CoreManager : public ::testing::Test {
protected:
    void TearDown() override { AerokickTime::SetNowProvider(nullptr); }

    // Counts rows on the manager's own connection. The table name is pasted into the SQL, so only
    // fixed names are passed.
    static int Count(TSoccerManager &s, const char *table)
    {
        return ScalarOf(s.Connextion(), QString("SELECT COUNT(*) FROM %1").arg(table)).toInt();
    }
    // Goals of team 1 as stored (-1 when its result has no row).
    static int StoredGoals1(TSoccerManager &s)
    {
        // Reads the database rather than the model, so goals that are only in memory do not count
        // here.
        const int id = s.AktMatch()->Ergebnisse()[0]->Id();
        if (id == -1)
            return -1;
        return ScalarOf(s.Connextion(),
                        QString("SELECT Runde1+Runde2+Runde3+Runde4 FROM MatchErgebnisse WHERE ID = %1").arg(id))
            .toInt();
    }
    // Fertig as stored in the current match's row, used to see whether a step wrote the flag.
    static QVariant StoredFertig(TSoccerManager &s)
    {
        return ScalarOf(s.Connextion(), QString("SELECT Fertig FROM Match WHERE ID = %1").arg(s.AktMatch()->Id()));
    }
    // Brings the current match to (set, finished) the way the screens do.
    static void Reach(TSoccerManager &s, int runde, bool fertig)
    {
        // Reading both team slots first gives the match both sides before any step stores it.
        s.Team1();
        s.Team2();
        // A finish at set 3 or 4 comes from plain steps, plus a golden step for set 4. An earlier
        // finish comes from CloseMatch, the way the screens end a match early.
        if (fertig && runde >= 3) {
            for (int i = 0; i < 3; ++i)
                s.incRunde(false);
            if (runde == 4)
                s.incRunde(true);
        } else {
            for (int i = 1; i < runde; ++i)
                s.incRunde(false);
            if (fertig)
                s.CloseMatch();
        }
        // ASSERT stops the test at once if the manager did not reach the state, so the table
        // checks never run from a wrong start.
        ASSERT_EQ(s.AktRunde(), runde);
        ASSERT_EQ(s.Fertig(), fertig);
    }
};

TEST_F(CoreManager, CreateThenFirstReading)
{
    TempCwd cwd;
    FixedNow now(At(2025, 2, 3, 9, 5, 3, 7));
    TSoccerManager s;
    // Each manager test runs in its own TempCwd, so the database starts without matches.
    EXPECT_TRUE(s.HasConnection());
    EXPECT_FALSE(s.Fertig());
    EXPECT_FALSE(s.HasAktMatch());
    EXPECT_EQ(s.Matches().Count(), 0);
    EXPECT_EQ(s.Teams().Count(), 0);
    // Commands without a current match do nothing and create none.
    s.IncErgebnisTeam1();
    s.IncErgebnisTeam2();
    s.ResetToreFromRound();
    s.decRunde();
    s.CloseMatch();
    EXPECT_FALSE(s.HasAktMatch());
    EXPECT_EQ(s.Matches().Count(), 0);
    EXPECT_EQ(Count(s, "Match"), 0);

    // The clock is moved before the first reading, and the match takes this later moment: it is
    // made at first reading, not when the manager is built.
    now.Set(At(2025, 2, 3, 9, 6, 0, 0)); // dated with the moment of the first reading
    EXPECT_EQ(s.AktRunde(), 1);
    EXPECT_TRUE(s.HasAktMatch());
    ASSERT_EQ(s.Matches().Count(), 1);
    EXPECT_EQ(s.Matches()[0], s.AktMatch());
    EXPECT_EQ(AerokickTime::ToDateTime(s.AktMatch()->GetAsDateTime()), At(2025, 2, 3, 9, 6, 0, 0));
    EXPECT_EQ(s.Team1()->TeamFarbe(), cColorRed);
    EXPECT_EQ(s.Team2()->TeamFarbe(), cColorBlue);
    EXPECT_EQ(s.Ergebnis1(), s.AktMatch()->Ergebnisse()[0]);
    EXPECT_EQ(s.Ergebnis2(), s.AktMatch()->Ergebnisse()[1]);
    // Only results 1 and 2 exist; 0 and 3 give nullptr.
    EXPECT_EQ(s.GetErgebnis(0), nullptr);
    EXPECT_EQ(s.GetErgebnis(3), nullptr);
    // Later readings reuse the match made by the first one, so the list still holds one.
    EXPECT_EQ(s.Matches().Count(), 1);
}

TEST_F(CoreManager, GoalsPerSetAndSums)
{
    TempCwd cwd;
    TSoccerManager s;
    s.Team1();
    s.IncErgebnisTeam1();
    s.IncErgebnisTeam1();
    s.IncErgebnisTeam2();
    // RundenErgebnis is the current set's goals for a side; the AktErgebnis checks below sum all
    // sets.
    EXPECT_EQ(s.RundenErgebnisTeam1(), 2);
    EXPECT_EQ(s.RundenErgebnisTeam2(), 1);
    s.incRunde(false);
    EXPECT_EQ(s.RundenErgebnisTeam1(), 0);
    s.IncErgebnisTeam2();
    EXPECT_EQ(s.RundenErgebnisTeam2(), 1);
    // Team 1 has 2+0 = 2 and team 2 has 1+1 = 2 over the two sets.
    EXPECT_EQ(s.AktErgebnisTeam1(), 2);
    EXPECT_EQ(s.AktErgebnisTeam2(), 2);
    EXPECT_EQ(s.Ergebnis2()->Runde1(), 1);
    EXPECT_EQ(s.Ergebnis2()->Runde2(), 1);
    // In set 2 the reset clears only Runde2, so team 2's set-1 goal stays.
    s.ResetToreFromRound();
    EXPECT_EQ(s.Ergebnis2()->Runde1(), 1);
    EXPECT_EQ(s.Ergebnis2()->Runde2(), 0);
}

TEST_F(CoreManager, SumOverflowRaises)
{
    TempCwd cwd;
    TSoccerManager s;
    // Reading Ergebnis1 makes the current match, and its results can be set directly.
    s.Ergebnis1()->SetRunde1(INT_MAX);
    EXPECT_EQ(s.AktErgebnisTeam1(), INT_MAX);
    s.Ergebnis1()->SetRunde3(1);
    // INT_MAX in set 1 plus 1 in set 3 no longer fits, so the sum throws.
    EXPECT_THROW(s.AktErgebnisTeam1(), EIntOverflow);
    s.Ergebnis2()->SetRunde1(INT_MAX);
    // The step past INT_MAX throws and leaves the current-set count at INT_MAX.
    EXPECT_THROW(s.IncErgebnisTeam2(), EIntOverflow);
    EXPECT_EQ(s.RundenErgebnisTeam2(), INT_MAX);
}

struct DecCase {
    int runde;
    bool fertig;
    int toRunde;
};

class CoreManagerDec : public CoreManager, public ::testing::WithParamInterface<DecCase> {};

// An unfinished match steps back one set from set 2 or 3 and stays at set 1. A finished match
// never moves.
TEST_P(CoreManagerDec, StepsBackOnlyUnfinishedFromSet2)
{
    const DecCase c = GetParam();
    TempCwd cwd;
    TSoccerManager s;
    Reach(s, c.runde, c.fertig);
    const int matchRows = Count(s, "Match");
    const int stored = StoredGoals1(s);
    // A goal kept only in memory before decRunde shows that stepping back writes nothing: the row
    // count and stored goals stay as before.
    s.IncErgebnisTeam1();
    s.decRunde();
    EXPECT_EQ(s.AktRunde(), c.toRunde);
    EXPECT_EQ(s.Fertig(), c.fertig);
    EXPECT_EQ(Count(s, "Match"), matchRows); // nothing stored
    EXPECT_EQ(StoredGoals1(s), stored);
}

INSTANTIATE_TEST_SUITE_P(Table, CoreManagerDec,
                         ::testing::Values(DecCase{1, false, 1}, DecCase{2, false, 1}, DecCase{3, false, 2},
                                           DecCase{1, true, 1}, DecCase{2, true, 2}, DecCase{3, true, 3},
                                           DecCase{4, true, 4}));

// stores says whether incRunde writes the match and its results; toRunde and toFertig give the
// expected state after the step.
struct ManagerIncCase {
    bool fertig;
    bool golden;
    int runde;
    int toRunde;
    bool toFertig;
    bool stores;
};

class CoreManagerInc : public CoreManager, public ::testing::WithParamInterface<ManagerIncCase> {};

TEST_P(CoreManagerInc, DecisionTable)
{
    const ManagerIncCase c = GetParam();
    TempCwd cwd;
    TSoccerManager s;
    Reach(s, c.runde, c.fertig);
    const int before = StoredGoals1(s);
    // inMemory includes this unsaved goal. If the step stores, the stored sum must equal it;
    // otherwise it must still equal the value read before.
    s.IncErgebnisTeam1(); // a goal not yet stored
    const int inMemory = s.AktErgebnisTeam1();
    s.incRunde(c.golden);
    EXPECT_EQ(s.AktRunde(), c.toRunde);
    EXPECT_EQ(s.Fertig(), c.toFertig);
    if (c.stores) {
        EXPECT_NE(s.AktMatch()->Id(), -1);
        EXPECT_EQ(StoredGoals1(s), inMemory);
        EXPECT_EQ(StoredFertig(s).toInt(), c.toFertig ? 1 : 0);
    } else {
        EXPECT_EQ(StoredGoals1(s), before);
    }
    // The current match has a row only once it has an Id: 0 or 1 match rows, and 0 or 2 result
    // rows.
    EXPECT_EQ(Count(s, "Match"), s.AktMatch()->Id() == -1 ? 0 : 1);
    EXPECT_EQ(Count(s, "MatchErgebnisse"), s.AktMatch()->Id() == -1 ? 0 : 2);
}

// Unfinished steps always store. At finished set 3 nothing is stored, golden or not. At finished
// set 4 both steps store. A match finished at set 1 or 2 neither moves nor stores.
INSTANTIATE_TEST_SUITE_P(
    Table, CoreManagerInc,
    ::testing::Values(
        ManagerIncCase{false, false, 1, 2, false, true}, ManagerIncCase{false, true, 1, 2, false, true},
        ManagerIncCase{false, false, 2, 3, false, true}, ManagerIncCase{false, true, 2, 3, false, true},
        ManagerIncCase{false, false, 3, 3, true, true}, ManagerIncCase{false, true, 3, 3, true, true},
        ManagerIncCase{true, true, 3, 4, true, false}, ManagerIncCase{true, false, 3, 3, true, false},
        ManagerIncCase{true, true, 4, 4, true, true}, ManagerIncCase{true, false, 4, 4, true, true},
        ManagerIncCase{true, true, 1, 1, true, false}, ManagerIncCase{true, false, 1, 1, true, false},
        ManagerIncCase{true, true, 2, 2, true, false}, ManagerIncCase{true, false, 2, 2, true, false}));

// A step with no current match first makes one, then stores it as a set-1 end: set 2 and one row.
TEST_F(CoreManager, IncRundeWithoutCurrentMatchCreatesOne)
{
    TempCwd cwd;
    TSoccerManager s;
    s.incRunde(false);
    EXPECT_TRUE(s.HasAktMatch());
    EXPECT_EQ(s.AktRunde(), 2);
    EXPECT_EQ(Count(s, "Match"), 1);
}

TEST_F(CoreManager, CourseOfAMatch)
{
    TempCwd cwd;
    TSoccerManager s;
    s.Team1();
    s.Team2();
    s.IncErgebnisTeam1();
    s.incRunde(false); // end of set 1: match row and both result rows
    EXPECT_EQ(Count(s, "Match"), 1);
    EXPECT_EQ(Count(s, "MatchErgebnisse"), 2);
    EXPECT_EQ(StoredFertig(s).toInt(), 0);
    // penalty shot at set 2: counts in set 1, back at set 2 afterwards, results stored
    s.decRunde();
    EXPECT_EQ(s.AktRunde(), 1);
    s.IncErgebnisTeam2();
    s.incRunde(false);
    EXPECT_EQ(s.AktRunde(), 2);
    EXPECT_EQ(s.Ergebnis2()->Runde1(), 1);
    EXPECT_EQ(s.Ergebnis2()->Runde2(), 0);
    // The database holds team 2's set-1 goal, so the step stored it and did not only keep it in
    // memory.
    EXPECT_EQ(ScalarOf(s.Connextion(), "SELECT Runde1 FROM MatchErgebnisse WHERE ID = " +
                                           QString::number(s.Ergebnis2()->Id())).toInt(), 1);
    s.incRunde(false); // end of set 2
    s.IncErgebnisTeam1();
    s.incRunde(false); // end of set 3: finished
    EXPECT_TRUE(s.Fertig());
    EXPECT_EQ(s.AktRunde(), 3);
    EXPECT_EQ(StoredFertig(s).toInt(), 1);
    // penalty shot after the finish: decRunde no effect, goal in set 3, nothing stored at set 3
    s.decRunde();
    // The flag is still set and the set stays 3.
    EXPECT_EQ(s.AktRunde(), 3);
    s.IncErgebnisTeam1();
    s.incRunde(false);
    // In memory team 1 has Runde3 = 2, three goals in all. The stored sum stays 1 (set 1) + 1 (set
    // 3) = 2, because this step at finished set 3 writes nothing.
    EXPECT_EQ(s.Ergebnis1()->Runde3(), 2);
    EXPECT_EQ(StoredGoals1(s), 2);
    // golden goal: set 4 with cleared counts, nothing stored until it ends
    s.incRunde(true);
    // Set 4 starts at 0, so this reset changes nothing.
    s.ResetToreFromRound();
    EXPECT_EQ(s.AktRunde(), 4);
    s.IncErgebnisTeam2();
    // The second reset clears team 2's first set-4 goal, so one more goal leaves 1.
    s.ResetToreFromRound(); // requested again
    s.IncErgebnisTeam2();
    EXPECT_EQ(s.RundenErgebnisTeam2(), 1);
    // A step at finished set 4 stores, so the single set-4 goal reaches Runde4 in the database.
    s.incRunde(false);
    EXPECT_EQ(ScalarOf(s.Connextion(), "SELECT Runde4 FROM MatchErgebnisse WHERE ID = " +
                                           QString::number(s.Ergebnis2()->Id())).toInt(), 1);
    // Every store so far updated the same rows: still one match and two results.
    EXPECT_EQ(Count(s, "Match"), 1);
    EXPECT_EQ(Count(s, "MatchErgebnisse"), 2);
}

TEST_F(CoreManager, CloseMatch)
{
    TempCwd cwd;
    TSoccerManager s;
    s.CloseMatch(); // no current match: nothing
    EXPECT_FALSE(s.HasAktMatch());
    EXPECT_EQ(Count(s, "Match"), 0);

    s.Team1();
    s.IncErgebnisTeam1();
    // Closing in set 1 stores the match as finished and keeps the set at 1, with team 1's goal
    // stored.
    s.CloseMatch(); // closing during set 1 stores the match, finished
    EXPECT_TRUE(s.Fertig());
    EXPECT_EQ(s.AktRunde(), 1);
    EXPECT_EQ(Count(s, "Match"), 1);
    EXPECT_EQ(StoredFertig(s).toInt(), 1);
    EXPECT_EQ(StoredGoals1(s), 1);

    // Already finished: stores again (results; Fertig only when the row differs).
    ASSERT_TRUE(s.Connextion().isOpen());
    // The stored flag is cleared behind the model's back. Closing again must write Fertig = 1 back
    // and store the second goal, for 1+1 = 2.
    RowsOf(s.Connextion(), "UPDATE Match SET Fertig = 0");
    s.IncErgebnisTeam1();
    s.CloseMatch();
    EXPECT_EQ(StoredFertig(s).toInt(), 1);
    EXPECT_EQ(StoredGoals1(s), 2);
    EXPECT_EQ(Count(s, "Match"), 1);
    EXPECT_EQ(Count(s, "MatchErgebnisse"), 2);
}

TEST_F(CoreManager, MakeNewMatchCopiesTeams)
{
    TempCwd cwd;
    FixedNow now(At(2025, 2, 3, 10, 0, 0, 0));
    TSoccerManager s;
    s.Team1()->SetTeamName("Adler");
    s.Team1()->SetTeamFarbe(0xFF112233u);
    s.SaveTeam(s.Team1(), false);
    s.Team2()->SetTeamName("Bären");
    s.Team2()->SetTeamFarbe(0xFF445566u);
    s.SaveTeam(s.Team2(), false);
    s.IncErgebnisTeam1();
    s.incRunde(false);
    TMatch *old = s.AktMatch();
    const int oldId = old->Id();
    // The clock moves on, so the new match's date differs from the old one's.
    now.Set(At(2025, 2, 3, 10, 30, 0, 0));

    s.MakeNewMatch();
    TMatch *m = s.AktMatch();
    ASSERT_NE(m, old);
    EXPECT_EQ(s.Matches().Count(), 2);
    EXPECT_EQ(s.Matches()[0], old);
    EXPECT_EQ(s.Matches()[1], m);
    EXPECT_EQ(m->Id(), -1);
    EXPECT_EQ(m->AktRunde(), 1);
    EXPECT_FALSE(m->Fertig());
    for (int i = 1; i <= 2; ++i) {
        ASSERT_TRUE(m->HasTeam(i));
        // Each team is copied into a new object with the same Id, name and colour, so later edits
        // to one match do not reach the other.
        EXPECT_NE(m->GetTeam(i), old->GetTeam(i)); // a copy, not shared
        EXPECT_EQ(m->GetTeam(i)->Id(), old->GetTeam(i)->Id());
        EXPECT_EQ(m->GetTeam(i)->TeamName(), old->GetTeam(i)->TeamName());
        EXPECT_EQ(m->GetTeam(i)->TeamFarbe(), old->GetTeam(i)->TeamFarbe());
    }
    // The new match starts with fresh results: no goals and no row.
    EXPECT_EQ(s.AktErgebnisTeam1(), 0);
    EXPECT_EQ(m->Ergebnisse()[0]->Id(), -1);
    EXPECT_EQ(AerokickTime::ToDateTime(m->GetAsDateTime()), At(2025, 2, 3, 10, 30, 0, 0));
    // the previous match stays as it was and nothing was stored
    EXPECT_EQ(old->Id(), oldId);
    EXPECT_EQ(old->AktRunde(), 2);
    EXPECT_EQ(old->Ergebnisse()[0]->Runde1(), 1);
    // MakeNewMatch stores nothing, so the database still holds only the old match.
    EXPECT_EQ(Count(s, "Match"), 1);
}

TEST_F(CoreManager, MakeNewMatchKeepsEmptySlotsEmpty)
{
    TempCwd cwd;
    TSoccerManager s;
    // Only slot 2 is read and so filled. The new match copies only filled slots, and reading Team1
    // later makes a default team.
    s.Team2()->SetTeamName("Nur zwei");
    ASSERT_FALSE(s.AktMatch()->HasTeam(1));
    s.MakeNewMatch();
    EXPECT_FALSE(s.AktMatch()->HasTeam(1));
    ASSERT_TRUE(s.AktMatch()->HasTeam(2));
    EXPECT_EQ(s.AktMatch()->GetTeam(2)->TeamName(), "Nur zwei");
    EXPECT_EQ(s.Team1()->TeamFarbe(), cColorRed);
}

TEST_F(CoreManager, SetAktMatchById)
{
    TempCwd cwd;
    TSoccerManager s;
    // A plain step stores the match, which gives it an Id.
    s.incRunde(false); // stored: Id assigned
    TMatch *first = s.AktMatch();
    const int id = first->Id();
    ASSERT_GE(id, 0);
    s.MakeNewMatch();
    TMatch *second = s.AktMatch();

    EXPECT_TRUE(s.SetAktMatchById(id));
    EXPECT_EQ(s.AktMatch(), first);
    // Id -1 selects the unsaved second match, the only one without a row.
    EXPECT_TRUE(s.SetAktMatchById(-1));
    EXPECT_EQ(s.AktMatch(), second);

    // An unknown Id returns false and leaves no current match, but the list keeps both matches.
    EXPECT_FALSE(s.SetAktMatchById(id + 100));
    EXPECT_FALSE(s.HasAktMatch());
    EXPECT_FALSE(s.Fertig());
    EXPECT_EQ(s.Matches().Count(), 2);
    // The next reading makes a third match at set 1 instead of reusing one of the two in the list.
    TMatch *fresh = s.AktMatch(); // the next reading makes a new one
    EXPECT_NE(fresh, first);
    EXPECT_NE(fresh, second);
    EXPECT_EQ(s.Matches().Count(), 3);
    EXPECT_EQ(fresh->AktRunde(), 1);
}

TEST_F(CoreManager, MatchesSortThroughManagerList)
{
    TempCwd cwd;
    FixedNow now(At(2025, 2, 3, 12, 0, 0, 0));
    TSoccerManager s;
    // The first reading at noon makes the first match; the clock then stands at 08:00 for the
    // second.
    TMatch *noon = s.AktMatch();
    now.Set(At(2025, 2, 3, 8, 0, 0, 0));
    s.MakeNewMatch();
    TMatch *morning = s.AktMatch();
    now.Set(At(2025, 2, 3, 12, 0, 0, 0));
    s.MakeNewMatch();
    TMatch *noonToo = s.AktMatch();
    s.Matches().SortByDateTime();
    EXPECT_EQ(s.Matches()[0], morning);
    // same millisecond, both without a row: either order, but both after the morning
    EXPECT_TRUE((s.Matches()[1] == noon && s.Matches()[2] == noonToo) ||
                (s.Matches()[1] == noonToo && s.Matches()[2] == noon));
    // Sorting reorders the list only; the manager still points at the same current match.
    EXPECT_EQ(s.AktMatch(), noonToo); // sorting does not change the current match
}

// Sets won count finished regular sets only; a golden goal decides a finished match whatever the
// sets; penalty goals are part of their set's goals.
TEST(MatchResult, SetsWonAndTheWinner)
{
    using W = TMatchResult::TWinner;
    using D = TMatchResult::TDecided;
    // goals holds [team][set] with set 4 as the golden goal; setsFinished counts regular sets that
    // ended; finished is the match's flag.
    struct Case {
        const char *name;
        std::array<std::array<int, 4>, 2> goals;
        int setsFinished;
        bool finished;
        std::array<int, 2> won;
        W winner;
        D decided;
    };
    // In "2:1 in sets", set 1 (3:1) and set 2 (2:0) go to team 1 and set 3 (0:4) to team 2, giving
    // {2,1}. A set-4 goal to team 2 makes team 2 the winner anyway. "set 2 under way" counts only
    // the finished set 1 (1:2) for {0,1}, and the level set 3 (2:2) counts for neither side.
    const Case cases[] = {
        {"2:1 in sets", {{{3, 2, 0, 0}, {1, 0, 4, 0}}}, 3, true, {2, 1}, W::Team1, D::Sets},
        {"2:1, golden goal to team 2", {{{3, 2, 0, 0}, {1, 0, 4, 1}}}, 3, true, {2, 1}, W::Team2, D::GoldenGoal},
        {"1:1 and a level set", {{{1, 0, 2, 0}, {0, 1, 2, 0}}}, 3, true, {1, 1}, W::None, D::Draw},
        {"level, golden goal to team 1", {{{1, 0, 2, 1}, {0, 1, 2, 0}}}, 3, true, {1, 1}, W::Team1, D::GoldenGoal},
        {"closed after set 2", {{{2, 1, 0, 0}, {0, 0, 0, 0}}}, 2, true, {2, 0}, W::Team1, D::Sets},
        {"set 1 at 1:2 under way", {{{1, 0, 0, 0}, {2, 0, 0, 0}}}, 0, false, {0, 0}, W::None, D::Open},
        {"set 2 under way", {{{1, 0, 0, 0}, {2, 5, 0, 0}}}, 1, false, {0, 1}, W::None, D::Open},
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(c.name);
        // setsFinished limits which sets are counted; finished decides whether a winner or draw is
        // named or the result stays open.
        const TMatchResult r = MatchResult(c.goals, c.setsFinished, c.finished);
        EXPECT_EQ(r.setsWon, c.won);
        EXPECT_EQ(r.winner, c.winner);
        EXPECT_EQ(r.decided, c.decided);
    }
}
