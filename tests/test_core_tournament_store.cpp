// A tournament in the match file: its tables beside the existing ones, a plan stored and read back,
// and the table and the knockout as the linked matches' rows give them, also after a correction.
#include <gtest/gtest.h>

#include "core_test_support.h"

#include "AerokickDB.h"
#include "AerokickObjects.h"
#include "AerokickTournamentState.h"
#include "AerokickTournamentStore.h"

using namespace coretest;

namespace {

qint64 AddTeam(TSoccerManager &s, const QString &name)
{
    TTeam t;
    t.SetTeamName(name);
    s.SaveTeam(&t, true);
    return t.Id();
}

// A finished match of the two teams with the given goals per set (sets 1 to 3 and the golden goal).
qint64 PlayMatch(TSoccerManager &s, qint64 a, qint64 b, const TMatch::TGoals &goals)
{
    s.MakeNewMatch();
    s.Team1()->AssignValues(a, QString("T%1").arg(a), {}, cColorRed);
    s.Team2()->AssignValues(b, QString("T%1").arg(b), {}, cColorBlue);
    s.AktMatch()->SetGoals(goals);
    s.CloseMatch();
    return s.AktMatch()->Id();
}

TFixture GroupFixture(int number, qint64 a, qint64 b)
{
    TFixture f;
    f.number = number;
    f.group = 0;
    f.slot = number - 1;
    f.team = {a, b};
    return f;
}

TFixture Knockout(int number, TStage stage, TTeamSource s1, TTeamSource s2)
{
    TFixture f;
    f.number = number;
    f.stage = stage;
    f.round = 1;
    f.slot = number - 1;
    f.source = {s1, s2};
    return f;
}

TTeamSource Rank(int group, int rank)
{
    TTeamSource s;
    s.kind = TTeamSource::TKind::GroupRank;
    s.group = group;
    s.rank = rank;
    return s;
}

TTeamSource WinnerOf(int number)
{
    TTeamSource s;
    s.kind = TTeamSource::TKind::Winner;
    s.fixture = number;
    return s;
}

struct Evening {
    TempCwd cwd;
    TSoccerManager s;
    qint64 a = -1, b = -1, c = -1;
    TTournament t;
    Evening()
    {
        a = AddTeam(s, "Adler");
        b = AddTeam(s, QString::fromUtf8("Bären"));
        c = AddTeam(s, "Cobras");
        t.name = "Abendturnier";
        t.date = QDate(2026, 12, 18);
        t.groups = {"A"};
        t.teams = {{a, 0}, {b, 0}, {c, 0}};
        t.fixtures = {GroupFixture(1, a, b), GroupFixture(2, b, c), GroupFixture(3, c, a),
                      Knockout(4, TStage::Final, Rank(0, 1), Rank(0, 2))};
        AerokickTournamentStore::Insert(s.DBManager(), t);
    }
    TTournamentState Evaluate()
    {
        return EvaluateTournament(t, AerokickTournamentStore::LinkedMatches(s.DBManager(), t.id));
    }
    void Link(int number, qint64 matchId)
    {
        t.fixtures[size_t(t.FixtureIndex(number))].matchId = matchId;
        AerokickTournamentStore::Update(s.DBManager(), t);
    }
};

} // namespace

TEST(CoreTournamentStore, AFileWithoutTheTablesGetsThemAndKeepsItsRows)
{
    TempCwd cwd;
    {
        RawDb raw(cwd.Db());
        raw.ExecAll({TAerokickDBManager::cCreateTeams, TAerokickDBManager::cCreateMatch,
                     TAerokickDBManager::cCreateErgebnisse, "INSERT INTO Teams (TeamName, TeamFarbe) VALUES ('Alt', 1)"});
    }
    TSoccerManager s;
    ASSERT_TRUE(s.HasConnection());
    const Rows tables = RowsOf(s.Connextion(), "SELECT name FROM sqlite_master WHERE type = 'table' AND name LIKE 'Turnier%' "
                                               "ORDER BY name");
    ASSERT_EQ(tables.size(), 4u);
    EXPECT_EQ(tables[0][0].toString(), "Turnier");
    EXPECT_EQ(tables[3][0].toString(), "TurnierTeam");
    EXPECT_EQ(ScalarOf(s.Connextion(), "SELECT TeamName FROM Teams").toString(), "Alt");
    EXPECT_TRUE(AerokickTournamentStore::List(s.DBManager()).empty());
}

TEST(CoreTournamentStore, APlanIsStoredAndReadBackWhole)
{
    Evening e;
    e.t.fixtures[0].field = 2;
    e.t.fixtures[0].startMinute = 15;
    TTournament back = AerokickTournamentStore::Load(e.s.DBManager(), e.t.id);
    EXPECT_EQ(back.name, "Abendturnier");
    EXPECT_EQ(back.date, QDate(2026, 12, 18));
    EXPECT_EQ(back.teams, e.t.teams);
    EXPECT_EQ(back.groups, e.t.groups);
    ASSERT_EQ(back.fixtures.size(), 4u);
    EXPECT_EQ(back.fixtures[3].source, e.t.fixtures[3].source);
    EXPECT_EQ(back.fixtures[3].team, (std::array<qint64, 2>{-1, -1}));
    // A partial update writes only the fixtures named.
    const std::vector<int> only{0};
    AerokickTournamentStore::Update(e.s.DBManager(), e.t, &only);
    back = AerokickTournamentStore::Load(e.s.DBManager(), e.t.id);
    EXPECT_EQ(back.fixtures, e.t.fixtures);
    ASSERT_EQ(AerokickTournamentStore::List(e.s.DBManager()).size(), 1u);
    AerokickTournamentStore::Delete(e.s.DBManager(), e.t.id);
    EXPECT_EQ(ScalarOf(e.s.Connextion(), "SELECT count(*) FROM TurnierSpiel").toInt(), 0);
    EXPECT_THROW(AerokickTournamentStore::Load(e.s.DBManager(), e.t.id), EAerokickDBError);
}

TEST(CoreTournamentStore, TheTableFollowsTheLinkedMatchesAndACorrection)
{
    Evening e;
    // Adler 2:1 in sets over Bären; Bären and Cobras played with the sides swapped.
    e.Link(1, PlayMatch(e.s, e.a, e.b, {{{3, 1, 2, 0}, {1, 2, 0, 0}}}));
    e.Link(2, PlayMatch(e.s, e.c, e.b, {{{0, 0, 1, 0}, {2, 2, 0, 0}}}));
    TTournamentState st = e.Evaluate();
    ASSERT_TRUE(st.results[1].has_value());
    EXPECT_EQ(st.results[1]->team, (std::array<qint64, 2>{e.b, e.c}));
    EXPECT_EQ(st.results[1]->sets, (std::array<int, 2>{2, 1}));
    EXPECT_EQ(st.results[1]->winner, 0);
    EXPECT_FALSE(st.groupComplete[0]);
    EXPECT_EQ(st.teams[3], (std::array<qint64, 2>{-1, -1}));
    EXPECT_EQ(st.next, 2);

    // Cobras beat Adler: three teams on 2 points; Adler's set difference decides.
    const qint64 last = PlayMatch(e.s, e.c, e.a, {{{1, 1, 0, 0}, {0, 0, 5, 0}}});
    e.Link(3, last);
    st = e.Evaluate();
    ASSERT_TRUE(st.groupComplete[0]);
    EXPECT_EQ(st.states[2], TFixtureState::Finished);
    EXPECT_EQ(st.next, 3);
    const auto &table = st.tables[0];
    ASSERT_EQ(table.size(), 3u);
    EXPECT_EQ(st.teams[3], (std::array<qint64, 2>{table[0].team, table[1].team}));

    // A correction of the first match in the archive turns it round: the table follows at once.
    TMatch *first = nullptr;
    e.s.LoadMatches(QDate::currentDate().year());
    for (const auto &m : e.s.Matches())
        if (m->Id() == e.t.fixtures[0].matchId)
            first = m.get();
    ASSERT_NE(first, nullptr);
    first->SetGoals({{{0, 0, 0, 0}, {1, 1, 1, 0}}});
    e.s.SaveErgebnisse(first);
    const TTournamentState after = e.Evaluate();
    ASSERT_TRUE(after.results[0].has_value());
    EXPECT_EQ(after.results[0]->winner, 1);
    EXPECT_NE(after.tables[0], table);
}

TEST(CoreTournamentStore, AKnockoutFixtureNeedsAWinnerAndFillsTheNext)
{
    Evening e;
    e.Link(1, PlayMatch(e.s, e.a, e.b, {{{1, 0, 0, 0}, {0, 1, 0, 0}}}));
    e.t.fixtures.push_back(Knockout(5, TStage::Final, WinnerOf(1), WinnerOf(4)));
    // Sets 1:1, no golden goal: a group fixture takes the draw, a knockout one does not.
    TTournamentState st = e.Evaluate();
    ASSERT_TRUE(st.results[0].has_value());
    EXPECT_EQ(st.results[0]->winner, -1);
    e.t.fixtures[0].stage = TStage::SemiFinal;
    st = e.Evaluate();
    EXPECT_FALSE(st.results[0].has_value());
    EXPECT_EQ(st.states[0], TFixtureState::Running);
    EXPECT_EQ(st.needsDecision, std::vector<int>{0});
    EXPECT_EQ(st.teams[4][0], -1);
}

TEST(CoreTournamentStore, ForfeitsAndWithdrawals)
{
    Evening e;
    e.Link(1, PlayMatch(e.s, e.a, e.b, {{{2, 2, 0, 0}, {0, 0, 0, 0}}}));
    // Bären withdraw, played results kept: their open fixture is lost 0:2 without a match.
    TTournament kept = e.t;
    WithdrawTeam(kept, e.b, false);
    TTournamentState st = EvaluateTournament(kept, AerokickTournamentStore::LinkedMatches(e.s.DBManager(), e.t.id));
    ASSERT_TRUE(st.results[1].has_value());
    EXPECT_EQ(st.results[1]->sets, (std::array<int, 2>{0, 2}));
    EXPECT_EQ(st.results[1]->winner, 1);
    EXPECT_EQ(st.tables[0].size(), 3u);
    // Struck: Bären leave the table and Adler's win over them no longer counts.
    TTournament struck = e.t;
    WithdrawTeam(struck, e.b, true);
    st = EvaluateTournament(struck, AerokickTournamentStore::LinkedMatches(e.s.DBManager(), e.t.id));
    ASSERT_EQ(st.tables[0].size(), 2u);
    for (const TStandingRow &r : st.tables[0])
        EXPECT_EQ(r.played, 0);
    const QString notes = TournamentNotes(struck, st, [](qint64 id) { return QString("T%1").arg(id); });
    EXPECT_TRUE(notes.contains(QString("T%1 zurückgezogen: gespielte Spiele gestrichen").arg(e.b))) << notes.toStdString();
    // A fixture whose match has begun takes no forfeit.
    EXPECT_FALSE(SetForfeit(struck, 0, 1, {2, 0}, {0, 0}));
}
