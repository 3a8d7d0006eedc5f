// The set under way kept in the file, and a match put back with its stored rows (undo of a set end).
#include "core_test_support.h"

#include "AerokickDB.h"
#include "AerokickObjects.h"

using namespace coretest;

namespace {

class CoreRecovery : public ::testing::Test {
protected:
    void TearDown() override { AerokickTime::SetNowProvider(nullptr); }
    void Teams(TSoccerManager &s)
    {
        s.Team1()->SetTeamName("Adler");
        s.Team2()->SetTeamName("Biber");
        s.SaveTeam(s.Team1(), true);
        s.SaveTeam(s.Team2(), true);
    }
    static void Goals(TSoccerManager &s, int team1, int team2)
    {
        for (int i = 0; i < team1; ++i)
            s.IncErgebnisTeam1();
        for (int i = 0; i < team2; ++i)
            s.IncErgebnisTeam2();
    }
    // Through the manager's own connection: it holds the file exclusively.
    static Rows Stored(TSoccerManager &s)
    {
        return RowsOf(s.Connextion(), "SELECT 'M', ID, Fertig, NULL, NULL, NULL FROM Match UNION ALL "
                         "SELECT 'E', ID, Runde1, Runde2, Runde3, Runde4 FROM MatchErgebnisse ORDER BY 1, 2");
    }
    TempCwd fCwd;
    FixedNow fNow{At(2025, 4, 5, 15, 0, 0, 0)};
};

TEST_F(CoreRecovery, KeptSetComesBackAndItsEndReplacesItInOneStore)
{
    const TLaufenderSatz satz{TLaufenderSatz::StrafStoss, 7300, 2, 1, 3};
    qint64 matchId = -1;
    {
        TSoccerManager s;
        Teams(s);
        Goals(s, 2, 1);
        s.incRunde(false); // set 1 stored
        matchId = s.AktMatch()->Id();
        Goals(s, 0, 3);
        s.StoreLaufenderSatz(satz);
        // a crash here: the manager goes without storing anything more
    }
    TSoccerManager s;
    const auto info = s.PeekLaufenderSatz();
    ASSERT_TRUE(info);
    EXPECT_EQ(info->Team1, "Adler");
    EXPECT_EQ(info->Team2, "Biber");
    EXPECT_EQ(info->Runde, 2);
    EXPECT_EQ(info->Tore1, 0);
    EXPECT_EQ(info->Tore2, 3);
    EXPECT_EQ(info->Satz, satz);

    const auto restored = s.RestoreLaufenderSatz();
    ASSERT_TRUE(restored);
    EXPECT_EQ(*restored, satz);
    EXPECT_EQ(s.AktMatch()->Id(), matchId);
    EXPECT_EQ(s.AktRunde(), 2);
    EXPECT_EQ(s.Team1()->TeamName(), "Adler");
    EXPECT_EQ(s.RundenErgebnisTeam2(), 3);
    EXPECT_EQ(s.Ergebnis1()->Runde1(), 2);

    // Ending the set stores into the same rows and drops the kept set in the same transaction.
    s.IncErgebnisTeam1();
    s.incRunde(false);
    EXPECT_FALSE(s.PeekLaufenderSatz());
    EXPECT_EQ(ScalarOf(s.Connextion(), "SELECT count(*) FROM Match").toInt(), 1);
    EXPECT_EQ(RowsOf(s.Connextion(), "SELECT Runde1, Runde2 FROM MatchErgebnisse ORDER BY ID"),
              (Rows{{2, 1}, {1, 3}}));
}

TEST_F(CoreRecovery, SetOneBeforeAnythingWasStoredAndTheClearedCase)
{
    {
        TSoccerManager s;
        Teams(s);
        Goals(s, 1, 0);
        s.StoreLaufenderSatz({TLaufenderSatz::Regulaer, 42000, 0, 0, 0});
    }
    {
        TSoccerManager s;
        ASSERT_TRUE(s.RestoreLaufenderSatz());
        EXPECT_EQ(s.AktMatch()->Id(), -1);
        EXPECT_EQ(s.RundenErgebnisTeam1(), 1);
        s.incRunde(false); // the first store of this match inserts it
        EXPECT_NE(s.AktMatch()->Id(), -1);
        s.StoreLaufenderSatz({});
        s.ClearLaufenderSatz(); // given up
        EXPECT_FALSE(s.PeekLaufenderSatz());
    }
    TSoccerManager s;
    EXPECT_FALSE(s.RestoreLaufenderSatz());
}

TEST_F(CoreRecovery, OpeningAndAskingLeaveAFileWithoutAKeptSetAsItWas)
{
    Seed(fCwd.Db(), {"INSERT INTO Teams VALUES (1, 'A', 1)"});
    // The first opening of a file from before adds the penalty table; nothing else changes it.
    { TSoccerManager first; }
    const QByteArray before = ReadAll(fCwd.Db());
    {
        TSoccerManager s;
        EXPECT_FALSE(s.PeekLaufenderSatz());
        s.ClearLaufenderSatz();
    }
    EXPECT_EQ(ReadAll(fCwd.Db()), before);
}

// The first kept set of a file is refused after its table was made in the same transaction (as
// with a full disk at the commit; here a temporary table of the same name takes the row and
// refuses it): the table goes with the rollback, and the set end after it must not look for it.
TEST_F(CoreRecovery, ARefusedFirstKeptSetLeavesNoTableBehindInMind)
{
    TSoccerManager s;
    s.SaveTeam(s.Team1(), false);
    s.SaveTeam(s.Team2(), false);
    RowsOf(s.Connextion(), "CREATE TEMP TABLE LaufenderSatz (ID INTEGER CHECK (ID < 0), x)");
    EXPECT_THROW(s.StoreLaufenderSatz({}), EAerokickDBError);
    RowsOf(s.Connextion(), "DROP TABLE temp.LaufenderSatz");
    EXPECT_EQ(RowsOf(s.Connextion(), "SELECT count(*) FROM sqlite_master WHERE name = 'LaufenderSatz'"), (Rows{{0}}));
    s.IncErgebnisTeam1();
    EXPECT_NO_THROW(s.incRunde(false));
    EXPECT_EQ(RowsOf(s.Connextion(), "SELECT Runde1 FROM MatchErgebnisse ORDER BY ID"), (Rows{{1}, {0}}));
    EXPECT_NO_THROW(s.StoreLaufenderSatz({}));
    EXPECT_TRUE(s.PeekLaufenderSatz());
}

TEST_F(CoreRecovery, NonsenseInTheKeptRowIsBounded)
{
    {
        TSoccerManager s;
        Teams(s);
        s.StoreLaufenderSatz({});
    }
    {
        RawDb raw(fCwd.Db());
        raw.ExecAll({"UPDATE LaufenderSatz SET Runde = 9, Modus = 'x', RestMillis = -5, Team2ID = 99"});
    }
    TSoccerManager s;
    const auto info = s.PeekLaufenderSatz();
    ASSERT_TRUE(info);
    EXPECT_EQ(info->Runde, 1);
    EXPECT_EQ(info->Satz.Modus, TLaufenderSatz::Regulaer);
    EXPECT_EQ(info->Satz.RestMillis, 0);
    EXPECT_EQ(info->Team2, QString::fromUtf8("(gelöschtes Team)"));
}

// Each undone action puts the model and the stored rows back to what they were before it.
struct UndoCase {
    const char *name;
    int setsBefore;                           // set ends before the snapshot
    std::function<void(TSoccerManager &)> act;
};
void PrintTo(const UndoCase &c, std::ostream *os) { *os << c.name; }

class CoreUndo : public CoreRecovery, public ::testing::WithParamInterface<UndoCase> {};

TEST_P(CoreUndo, SnapshotPutsModelAndRowsBackAndTheActionCanBeRedone)
{
    TSoccerManager s;
    Teams(s);
    for (int i = 0; i < GetParam().setsBefore; ++i) {
        Goals(s, i + 1, i);
        s.incRunde(false);
    }
    Goals(s, 2, 2); // goals of the set under way: in the model, not yet stored
    const Rows rowsBefore = Stored(s);
    const TMatchSnapshot snap = s.Snapshot();
    const int rundeBefore = s.AktRunde();
    const bool fertigBefore = s.Fertig();
    const int tore1 = s.AktErgebnisTeam1();
    const int setTore2 = s.RundenErgebnisTeam2();

    GetParam().act(s);
    const Rows rowsAfter = Stored(s);
    ASSERT_NE(rowsAfter, rowsBefore) << "the action stored nothing";

    s.RestoreSnapshot(snap);
    EXPECT_EQ(Stored(s), rowsBefore);
    EXPECT_EQ(s.AktRunde(), rundeBefore);
    EXPECT_EQ(s.Fertig(), fertigBefore);
    EXPECT_EQ(s.AktErgebnisTeam1(), tore1);
    EXPECT_EQ(s.RundenErgebnisTeam2(), setTore2) << "the set's goals stay for the operator to correct";

    // Redo: the same action stores the same goals again.
    GetParam().act(s);
    Rows redone = Stored(s);
    ASSERT_EQ(redone.size(), rowsAfter.size());
    for (size_t i = 0; i < redone.size(); ++i)
        for (size_t k = 2; k < redone[i].size(); ++k)
            EXPECT_EQ(redone[i][k], rowsAfter[i][k]) << "row " << i << " column " << k;
}

INSTANTIATE_TEST_SUITE_P(
    Actions, CoreUndo,
    ::testing::Values(UndoCase{"FirstSetEnd", 0, [](TSoccerManager &s) { s.incRunde(false); }},
                      UndoCase{"SecondSetEnd", 1, [](TSoccerManager &s) { s.incRunde(false); }},
                      UndoCase{"ThirdSetEndFinishesTheMatch", 2, [](TSoccerManager &s) { s.incRunde(false); }},
                      UndoCase{"MatchEndedEarly", 1, [](TSoccerManager &s) { s.CloseMatch(); }},
                      UndoCase{"GoldenGoalSetEnd", 3,
                               [](TSoccerManager &s) {
                                   s.incRunde(true);
                                   s.IncErgebnisTeam1();
                                   s.incRunde(false);
                               }}),
    [](const auto &info) { return std::string(info.param.name); });

} // namespace
