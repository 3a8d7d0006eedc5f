// The set under way kept in the file, and a match put back with its stored rows (undo of a set end).
#include "core_test_support.h"

#include "AerokickDB.h"
#include "AerokickObjects.h"

#include <utility>

using namespace coretest;

// Readable failures: texts and values as they are, not as bytes.
void PrintTo(const QString &s, std::ostream *os) { *os << '"' << s.toStdString() << '"'; }
void PrintTo(const QVariant &v, std::ostream *os) { *os << (v.isNull() ? std::string("NULL") : v.toString().toStdString()); }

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

// A kept row names its teams by ID: a team deleted since is shown as such, and the set goes on.
TEST_F(CoreRecovery, KeptSetOfADeletedTeamIsStillOffered)
{
    {
        TSoccerManager s;
        Teams(s);
        s.StoreLaufenderSatz({});
    }
    {
        RawDb raw(fCwd.Db());
        raw.ExecAll({"UPDATE LaufenderSatz SET Team2ID = 99"});
    }
    TSoccerManager s;
    const auto info = s.PeekLaufenderSatz();
    ASSERT_TRUE(info);
    EXPECT_EQ(info->Team1, "Adler");
    EXPECT_EQ(info->Team2, QString::fromUtf8("(gelöschtes Team)"));
    ASSERT_TRUE(s.RestoreLaufenderSatz());
    EXPECT_EQ(s.Team2()->TeamName(), QString::fromUtf8("(gelöschtes Team)"));
}

// ---------------------------------------------------------------- a kept row of another kind

// Match 1 finished 1:0, 0:1, 2:0 (results 1 and 2); match 2 with set 1 stored 2:1 (results 3
// and 4) and set 2 kept at 0:3 with 30 s left. Each case changes the kept row behind the
// program's back.
struct KeptRowCase {
    const char *name;
    const char *change;  // SET clause of an UPDATE of the kept row
    const char *fault;   // the reason in the report; nullptr: a row to continue
    const char *offered; // what the question at start shows of a row to continue
};
void PrintTo(const KeptRowCase &c, std::ostream *os) { *os << c.name; }

class CoreKeptRow : public CoreRecovery, public ::testing::WithParamInterface<KeptRowCase> {
protected:
    void SetUp() override
    {
        TSoccerManager s;
        Teams(s);
        for (const auto &[t1, t2] : {std::pair{1, 0}, std::pair{0, 1}, std::pair{2, 0}}) {
            Goals(s, t1, t2);
            s.incRunde(false);
        }
        ASSERT_TRUE(s.Fertig());
        s.MakeNewMatch();
        Goals(s, 2, 1);
        s.incRunde(false);
        Goals(s, 0, 3);
        s.StoreLaufenderSatz({TLaufenderSatz::Regulaer, 30000, 0, 0, 0});
    }
    static Rows Results(TSoccerManager &s)
    {
        return RowsOf(s.Connextion(), "SELECT ID, MatchID, Runde1, Runde2, Runde3, Runde4 FROM MatchErgebnisse "
                                      "UNION ALL SELECT -ID, Fertig, 0, 0, 0, 0 FROM Match ORDER BY 1");
    }
    static QString Offered(const TSoccerManager::TLaufenderSatzInfo &i)
    {
        return QString("%1-%2 set %3 %4:%5 %6 ms mode %7")
            .arg(i.Team1, i.Team2)
            .arg(i.Runde)
            .arg(i.Tore1)
            .arg(i.Tore2)
            .arg(i.Satz.RestMillis)
            .arg(i.Satz.Modus);
    }
};

// A row the program could not have written is reported, deleted and never applied: before,
// one naming a finished match stored zeros over its sets 2 and 3 at the set end, and goals of
// -5 or 2147483647 and times of days were shown as they were.
TEST_P(CoreKeptRow, IsContinuedOnlyWhenTheProgramCouldHaveWrittenIt)
{
    const KeptRowCase &c = GetParam();
    {
        RawDb raw(fCwd.Db());
        raw.ExecAll({QString("UPDATE LaufenderSatz SET %1").arg(c.change)});
    }
    TSoccerManager s;
    const Rows stored = Results(s);
    ASSERT_EQ(stored, (Rows{{-2, 0, 0, 0, 0, 0}, {-1, 1, 0, 0, 0, 0}, {1, 1, 1, 0, 2, 0}, {2, 1, 0, 1, 0, 0},
                            {3, 2, 2, 0, 0, 0}, {4, 2, 1, 0, 0, 0}}));
    if (!c.fault) {
        const auto info = s.PeekLaufenderSatz();
        ASSERT_TRUE(info);
        EXPECT_EQ(Offered(*info), c.offered);
        ASSERT_TRUE(s.RestoreLaufenderSatz());
        return;
    }
    try {
        s.PeekLaufenderSatz();
        ADD_FAILURE() << "the row was taken as one to continue";
    } catch (const EAerokickDBError &e) {
        EXPECT_EQ(e.Message(), QString::fromUtf8("Der unterbrochene Satz in der Datenbank ist ungültig (%1) und wurde verworfen.")
                                   .arg(QString::fromUtf8(c.fault)));
        EXPECT_EQ(e.NativeCode(), -1);
    }
    EXPECT_EQ(RowsOf(s.Connextion(), "SELECT count(*) FROM LaufenderSatz"), (Rows{{0}})) << "the row stays to be offered again";
    EXPECT_FALSE(s.PeekLaufenderSatz());
    EXPECT_FALSE(s.RestoreLaufenderSatz());
    EXPECT_FALSE(s.HasAktMatch()) << "the row was applied to the model";
    // The next set is played on a new match; the stored matches are as they were.
    s.AktMatch();
    Goals(s, 1, 1);
    s.incRunde(false);
    EXPECT_EQ(s.AktMatch()->Id(), 3);
    const Rows after = Results(s);
    EXPECT_EQ(Rows(after.begin() + 1, after.end() - 2), Rows(stored.begin(), stored.end()));
}

INSTANTIATE_TEST_SUITE_P(
    Kept, CoreKeptRow,
    ::testing::Values(
        KeptRowCase{"AsStored", "ID = 1", nullptr, "Adler-Biber set 2 0:3 30000 ms mode 0"},
        KeptRowCase{"AtTheLimits", "Tore1Runde2 = 999, RestMillis = 180000", nullptr,
                    "Adler-Biber set 2 999:3 180000 ms mode 0"},
        // The golden goal after the finish: its sets as stored, the golden goal's own set kept.
        KeptRowCase{"GoldenGoalOfTheFinishedMatch",
                    "MatchID = 1, Ergebnis1ID = 1, Ergebnis2ID = 2, Runde = 4, Fertig = 1, Modus = 1, "
                    "Tore1Runde1 = 1, Tore1Runde2 = 0, Tore1Runde3 = 2, Tore1Runde4 = 0, "
                    "Tore2Runde1 = 0, Tore2Runde2 = 1, Tore2Runde3 = 0, Tore2Runde4 = 1",
                    nullptr, "Adler-Biber set 4 0:1 30000 ms mode 1"},
        KeptRowCase{"SetZero", "Runde = 0", "Set 0 gibt es nicht", nullptr},
        KeptRowCase{"SetFive", "Runde = 5", "Set 5 gibt es nicht", nullptr},
        KeptRowCase{"SetAsText", "Runde = 'zwei'", "Set zwei gibt es nicht", nullptr},
        KeptRowCase{"NegativeGoals", "Tore1Runde2 = -5", "-5 Tore", nullptr},
        KeptRowCase{"GoalsAtTheIntLimit", "Tore2Runde2 = 2147483647", "2147483647 Tore", nullptr},
        KeptRowCase{"GoalsOfAnEarlierSet", "Tore2Runde1 = 1000", "1000 Tore", nullptr},
        KeptRowCase{"PenaltyGoals", "StrafStossTore1 = -1", "-1 Tore", nullptr},
        KeptRowCase{"GoalsAsAFraction", "Tore1Runde2 = 1.5", "1.5 Tore", nullptr},
        KeptRowCase{"NegativeTime", "RestMillis = -5", "Restzeit -5 ms", nullptr},
        KeptRowCase{"LongerThanTheLongestSet", "RestMillis = 180001", "Restzeit 180001 ms", nullptr},
        KeptRowCase{"TimeOfDays", "RestMillis = 9223372036854775807", "Restzeit 9223372036854775807 ms", nullptr},
        KeptRowCase{"UnknownPhase", "Modus = 3", "unbekannte Spielphase 3", nullptr},
        KeptRowCase{"PenaltyOfSetNine", "StrafStossRunde = 9", "Strafstoß in Set 9", nullptr},
        KeptRowCase{"MatchNotThere", "MatchID = 99", "Match 99 gibt es nicht", nullptr},
        KeptRowCase{"MatchIdNull", "MatchID = NULL", "Match NULL gibt es nicht", nullptr},
        // The attack: a set of the finished match, its stored sets 2 and 3 as zeros in the row.
        KeptRowCase{"FinishedMatch",
                    "MatchID = 1, Ergebnis1ID = 1, Ergebnis2ID = 2, Tore1Runde1 = 1, Tore2Runde1 = 0, "
                    "Tore1Runde2 = 0, Tore2Runde2 = 0",
                    "Match 1 ist schon beendet", nullptr},
        KeptRowCase{"GoldenGoalOverOtherSets",
                    "MatchID = 1, Ergebnis1ID = 1, Ergebnis2ID = 2, Runde = 4, Fertig = 1, Modus = 1, "
                    "Tore1Runde1 = 1, Tore1Runde2 = 0, Tore1Runde3 = 0, Tore2Runde1 = 0, Tore2Runde2 = 1, Tore2Runde3 = 0",
                    "Match 1 ist schon beendet", nullptr},
        KeptRowCase{"ResultOfAnotherMatch", "Ergebnis2ID = 2", "das Ergebnis 2 gehört nicht zu Match 2", nullptr},
        KeptRowCase{"ResultNotThere", "Ergebnis1ID = 77", "das Ergebnis 77 gehört nicht zu Match 2", nullptr},
        // Ending the set updates the rows by id: each must be its own side's.
        KeptRowCase{"SameResultTwice", "Ergebnis2ID = Ergebnis1ID", "das Ergebnis 3 gehört nicht zu Team 2", nullptr},
        KeptRowCase{"ResultsSwapped", "Ergebnis1ID = Ergebnis2ID, Ergebnis2ID = Ergebnis1ID",
                    "das Ergebnis 4 gehört nicht zu Team 1", nullptr}),
    [](const auto &info) { return std::string(info.param.name); });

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
