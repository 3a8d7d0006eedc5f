// Storing and loading; stored forms are read back through a second connection once
// the manager (which holds the file exclusively) has been destroyed.
#include "core_test_support.h"

#include "AerokickDB.h"
#include "AerokickObjects.h"

#include <QDateTime>
#include <QSqlDriver>

#include <climits>
#include <functional>
#include <limits>
#include <map>
#include <regex>
#include <set>
#include <sqlite3.h>

using namespace coretest;

// Readable failures: texts and values as they are, not as bytes.
void PrintTo(const QString &s, std::ostream *os) { *os << '"' << s.toStdString() << '"'; }
void PrintTo(const QVariant &v, std::ostream *os) { *os << (v.isNull() ? std::string("NULL") : v.toString().toStdString()); }

namespace {

class CoreStorage : public ::testing::Test {
protected:
    void TearDown() override { AerokickTime::SetNowProvider(nullptr); }
    TempCwd fCwd;
    QString Db() const { return fCwd.Db(); }
};

template <typename F>
int RaisedCode(F &&f)
{
    try {
        f();
    } catch (const EAerokickDBError &e) {
        EXPECT_FALSE(e.Message().isEmpty());
        return e.NativeCode();
    }
    ADD_FAILURE() << "no EAerokickDBError was raised";
    return 0;
}

QString Emoji() { return QString::fromUtf8("\xF0\x9F\x98\x80"); } // U+1F600, a surrogate pair in UTF-16

} // namespace

// ---------------------------------------------------------------- stored forms

TEST_F(CoreStorage, StoredFormsOfMatchAndTeams)
{
    int matchId = -1, t1 = -1, t2 = -1;
    {
        FixedNow now(At(2025, 2, 3, 9, 5, 3, 7));
        TSoccerManager s;
        ASSERT_TRUE(s.HasConnection());
        s.Team1()->SetTeamName("Adler");
        s.SaveTeam(s.Team1(), false); // red
        s.Team2()->SetTeamName("Bären");
        s.SaveTeam(s.Team2(), false); // blue
        t1 = s.Team1()->Id();
        t2 = s.Team2()->Id();
        s.IncErgebnisTeam1();
        s.incRunde(false);
        matchId = s.AktMatch()->Id();
    }
    RawDb raw(Db());
    const Rows m = raw.Query("SELECT ID, Datum, typeof(Datum), Uhrzeit, typeof(Uhrzeit), Team1ID, Team2ID, Fertig, "
                             "typeof(Fertig) FROM Match");
    ASSERT_EQ(m.size(), 1u);
    EXPECT_EQ(m[0][0].toInt(), matchId);
    EXPECT_EQ(m[0][1].toString(), "2025-02-03");
    EXPECT_EQ(m[0][2].toString(), "text");
    EXPECT_EQ(m[0][3].toString(), "09:05:03.007");
    EXPECT_EQ(m[0][4].toString(), "text");
    EXPECT_EQ(m[0][5].toInt(), t1);
    EXPECT_EQ(m[0][6].toInt(), t2);
    EXPECT_EQ(m[0][7].toInt(), 0);
    EXPECT_EQ(m[0][8].toString(), "integer");
    const Rows t = raw.Query("SELECT ID, TeamName, TeamFarbe, typeof(TeamFarbe) FROM Teams ORDER BY ID");
    ASSERT_EQ(t.size(), 2u);
    EXPECT_EQ(t[0][1].toString(), "Adler");
    EXPECT_EQ(t[0][2].toLongLong(), 4294901760LL);
    EXPECT_EQ(t[0][3].toString(), "integer");
    EXPECT_EQ(t[1][1].toString(), QString::fromUtf8("Bären"));
    EXPECT_EQ(t[1][2].toLongLong(), 4278190335LL);
    const Rows e = raw.Query("SELECT MatchID, TeamID, Runde1, Runde2, Runde3, Runde4 FROM MatchErgebnisse ORDER BY ID");
    ASSERT_EQ(e.size(), 2u);
    EXPECT_EQ(e[0], (std::vector<QVariant>{matchId, t1, 1, 0, 0, 0}));
    EXPECT_EQ(e[1][0].toInt(), matchId);
    EXPECT_EQ(e[1][1].toInt(), t2);
    EXPECT_EQ(e[1][2].toInt(), 0);
}

TEST_F(CoreStorage, FinishedFlagStoredAsOne)
{
    FixedNow now(At(2024, 12, 31, 23, 59, 59, 999));
    {
        TSoccerManager s;
        for (int i = 0; i < 3; ++i)
            s.incRunde(false);
        ASSERT_TRUE(s.Fertig());
    }
    RawDb raw(Db());
    const Rows m = raw.Query("SELECT Datum, Uhrzeit, Fertig, typeof(Fertig), Team1ID, Team2ID FROM Match");
    ASSERT_EQ(m.size(), 1u);
    EXPECT_EQ(m[0][0].toString(), "2024-12-31");
    EXPECT_EQ(m[0][1].toString(), "23:59:59.999");
    EXPECT_EQ(m[0][2].toInt(), 1);
    EXPECT_EQ(m[0][3].toString(), "integer");
    // Unassigned teams are stored through GetTeam: default teams with Id -1.
    EXPECT_EQ(m[0][4].toInt(), -1);
    EXPECT_EQ(m[0][5].toInt(), -1);
}

TEST_F(CoreStorage, ColourValues)
{
    const std::pair<TAlphaColor, qint64> cases[] = {
        {0xFFFF0000u, 4294901760LL}, {0xFF0000FFu, 4278190335LL}, {0xFFFFFFFFu, 4294967295LL},
        {0x80000000u, 2147483648LL}, {0x00000001u, 1},            {0u, 0}};
    std::vector<int> ids;
    {
        TSoccerManager s;
        for (const auto &[color, stored] : cases) {
            TTeam t;
            t.SetTeamFarbe(color);
            s.SaveTeam(&t, false);
            ids.push_back(t.Id());
        }
    }
    RawDb raw(Db());
    for (size_t i = 0; i < ids.size(); ++i) {
        const Rows r = raw.Query(QString("SELECT TeamFarbe, typeof(TeamFarbe) FROM Teams WHERE ID = %1").arg(ids[i]));
        ASSERT_EQ(r.size(), 1u);
        EXPECT_EQ(r[0][0].toLongLong(), cases[i].second);
        EXPECT_EQ(r[0][1].toString(), "integer");
    }
}

TEST_F(CoreStorage, NamesCutAndStoredAsPlainData)
{
    const QString e = Emoji();
    struct NameCase {
        QString given;
        QString stored;
    };
    const std::vector<NameCase> cases = {
        {QString(150, 'a'), QString(100, 'a')},
        {QString(100, 'b'), QString(100, 'b')},
        {QString(99, 'c') + e + "tail", QString(99, 'c') + e},     // the pair stays whole
        {QString(99, 'd') + "x" + e, QString(99, 'd') + "x"},      // the pair is not cut in half
        {e.repeated(120), e.repeated(100)},
        {"O'Brien \"Die Adler\" 100% _x_", "O'Brien \"Die Adler\" 100% _x_"},
        {"'); DROP TABLE Teams; --", "'); DROP TABLE Teams; --"},
        {"", ""},
        {QString::fromUtf8("Müller ß €"), QString::fromUtf8("Müller ß €")}};
    std::vector<int> ids;
    {
        TSoccerManager s;
        for (const auto &c : cases) {
            TTeam t;
            t.SetTeamName(c.given);
            s.SaveTeam(&t, false);
            ids.push_back(t.Id());
            EXPECT_EQ(t.TeamName(), c.given) << "the object keeps its full name";
        }
    }
    RawDb raw(Db());
    EXPECT_EQ(raw.Scalar("SELECT COUNT(*) FROM Teams").toInt(), static_cast<int>(cases.size()));
    for (size_t i = 0; i < ids.size(); ++i) {
        const Rows r = raw.Query(QString("SELECT TeamName, length(TeamName), typeof(TeamName) FROM Teams WHERE ID = %1")
                                     .arg(ids[i]));
        ASSERT_EQ(r.size(), 1u);
        EXPECT_EQ(r[0][0].toString(), cases[i].stored) << "case " << i;
        EXPECT_LE(r[0][1].toInt(), 100);
        EXPECT_EQ(r[0][2].toString(), "text");
    }
}

// ---------------------------------------------------------------- SaveTeam

// A team without a name is stored with empty text, as one whose name was cleared.
TEST_F(CoreStorage, UnnamedTeamIsStoredAsEmptyText)
{
    {
        TSoccerManager s;
        TTeam unset;
        s.SaveTeam(&unset, false);
        TTeam cleared;
        cleared.SetTeamName("");
        s.SaveTeam(&cleared, false);
    }
    RawDb raw(Db());
    const Rows r = raw.Query("SELECT typeof(TeamName), TeamName FROM Teams ORDER BY ID");
    ASSERT_EQ(r.size(), 2u);
    for (const auto &row : r) {
        EXPECT_EQ(row[0].toString(), "text");
        EXPECT_EQ(row[1].toString(), "");
    }
}

TEST_F(CoreStorage, SaveTeamNewAndAsNewTeam)
{
    TTeam seventh;
    {
        TSoccerManager s;
        for (int i = 1; i <= 7; ++i) {
            TTeam t;
            t.SetTeamName(QString("Team %1").arg(i));
            t.SetTeamFarbe(0xFF000000u + static_cast<TAlphaColor>(i));
            s.SaveTeam(&t, false);
            EXPECT_EQ(t.Id(), i);
            if (i == 7)
                seventh.AssignObj(t);
        }
        // Updating in place.
        seventh.SetTeamName("Team 7 neu");
        s.SaveTeam(&seventh, false);
        EXPECT_EQ(seventh.Id(), 7);
        // asNewTeam: row 7 stays, a new row, the object moves to it.
        seventh.SetTeamName("Kopie");
        s.SaveTeam(&seventh, true);
        EXPECT_EQ(seventh.Id(), 8);
        // a team whose row is gone: no row is made again, and the lost update is an error
        s.DeleteTeam(8);
        seventh.SetTeamName("weg");
        EXPECT_THROW(s.SaveTeam(&seventh, false), EAerokickDBError);
        EXPECT_EQ(seventh.Id(), 8);
    }
    RawDb raw(Db());
    const Rows r = raw.Query("SELECT ID, TeamName FROM Teams ORDER BY ID");
    ASSERT_EQ(r.size(), 7u);
    EXPECT_EQ(r[6][0].toInt(), 7);
    EXPECT_EQ(r[6][1].toString(), "Team 7 neu");
    EXPECT_EQ(raw.Scalar("SELECT seq FROM sqlite_sequence WHERE name = 'Teams'").toInt(), 8);
}

// ---------------------------------------------------------------- SaveMatch / SaveErgebnis

TEST_F(CoreStorage, SaveMatchInsertsOnceThenUpdatesResults)
{
    int t1 = -1, t2 = -1, other = -1, matchId = -1;
    {
        FixedNow now(At(2025, 3, 1, 14, 0, 0, 0));
        TSoccerManager s;
        s.SaveTeam(s.Team1(), false);
        s.SaveTeam(s.Team2(), false);
        TTeam o;
        s.SaveTeam(&o, false);
        t1 = s.Team1()->Id();
        t2 = s.Team2()->Id();
        other = o.Id();
        s.IncErgebnisTeam1();
        s.incRunde(false); // insert
        matchId = s.AktMatch()->Id();
        EXPECT_EQ(s.Ergebnis1()->MatchId(), matchId);
        EXPECT_EQ(s.Ergebnis1()->TeamId(), t1);
        EXPECT_EQ(s.Ergebnis2()->TeamId(), t2);
        const int e1 = s.Ergebnis1()->Id();
        // A later store of the unfinished match: day, time and teams stay as first stored.
        s.Team1()->AssignObj(o);
        now.Set(At(2026, 1, 1, 8, 0, 0, 0));
        s.IncErgebnisTeam2();
        s.incRunde(false);
        EXPECT_EQ(s.AktMatch()->Id(), matchId);
        EXPECT_EQ(s.Ergebnis1()->Id(), e1);
        EXPECT_EQ(s.Ergebnis1()->TeamId(), t1); // the stored TeamID is kept
        // behind its back: the match row is not rewritten while unfinished
        RowsOf(s.Connextion(), "UPDATE Match SET Datum = '2025-03-02' WHERE ID = " + QString::number(matchId));
        s.incRunde(false); // finished: Fertig 0 -> 1 once
        RowsOf(s.Connextion(), "UPDATE Match SET Uhrzeit = 'unberührt' WHERE ID = " + QString::number(matchId));
        s.IncErgebnisTeam1();
        s.CloseMatch(); // Fertig already 1: the match row stays alone
    }
    RawDb raw(Db());
    const Rows m = raw.Query("SELECT ID, Datum, Uhrzeit, Team1ID, Team2ID, Fertig FROM Match");
    ASSERT_EQ(m.size(), 1u);
    EXPECT_EQ(m[0], (std::vector<QVariant>{matchId, "2025-03-02", QString::fromUtf8("unberührt"), t1, t2, 1}));
    EXPECT_NE(other, t1);
    const Rows e = raw.Query("SELECT MatchID, TeamID, Runde1, Runde2, Runde3, Runde4 FROM MatchErgebnisse ORDER BY ID");
    ASSERT_EQ(e.size(), 2u);
    EXPECT_EQ(e[0], (std::vector<QVariant>{matchId, t1, 1, 0, 1, 0}));
    EXPECT_EQ(e[1], (std::vector<QVariant>{matchId, t2, 0, 1, 0, 0}));
}

TEST_F(CoreStorage, SaveMatchTakesFertigBackToOneWhenTheRowDiffers)
{
    TSoccerManager s;
    for (int i = 0; i < 3; ++i)
        s.incRunde(false);
    const QString where = " WHERE ID = " + QString::number(s.AktMatch()->Id());
    RowsOf(s.Connextion(), "UPDATE Match SET Fertig = 0" + where);
    s.incRunde(true);
    s.incRunde(false); // end of the golden-goal set stores
    EXPECT_EQ(ScalarOf(s.Connextion(), "SELECT Fertig FROM Match" + where).toInt(), 1);
    // a row deleted behind its back: the locate fails, the results are still written
    RowsOf(s.Connextion(), "DELETE FROM Match");
    s.IncErgebnisTeam2();
    EXPECT_NO_THROW(s.CloseMatch());
    EXPECT_EQ(ScalarOf(s.Connextion(), "SELECT COUNT(*) FROM Match").toInt(), 0);
    EXPECT_EQ(ScalarOf(s.Connextion(), "SELECT Runde4 FROM MatchErgebnisse WHERE ID = " +
                                           QString::number(s.Ergebnis2()->Id())).toInt(), 1);
}

TEST_F(CoreStorage, SaveErgebnisWithoutMatchRow)
{
    int rid = -1;
    {
        TSoccerManager s;
        TErgebnis loose;
        s.SaveErgebnis(&loose, 5); // no current match: nothing
        EXPECT_EQ(loose.Id(), -1);
        EXPECT_FALSE(s.HasAktMatch());
        EXPECT_EQ(ScalarOf(s.Connextion(), "SELECT COUNT(*) FROM MatchErgebnisse").toInt(), 0);

        s.AktMatch();
        TErgebnis *e = s.Ergebnis1();
        e->SetRunde2(3);
        s.SaveErgebnis(e, 42);
        rid = e->Id();
        EXPECT_GE(rid, 1);
        EXPECT_EQ(e->MatchId(), -1);
        EXPECT_EQ(e->TeamId(), 42);
        e->SetRunde4(7);
        s.SaveErgebnis(e, 99); // the row keeps MatchID and TeamID
        EXPECT_EQ(e->TeamId(), 42);
        EXPECT_EQ(e->Id(), rid);
        EXPECT_EQ(s.AktMatch()->Id(), -1);
    }
    RawDb raw(Db());
    const Rows r = raw.Query("SELECT ID, MatchID, TeamID, Runde1, Runde2, Runde3, Runde4 FROM MatchErgebnisse");
    ASSERT_EQ(r.size(), 1u);
    EXPECT_EQ(r[0], (std::vector<QVariant>{rid, -1, 42, 0, 3, 0, 7}));
    EXPECT_EQ(raw.Scalar("SELECT COUNT(*) FROM Match").toInt(), 0);
}

// ---------------------------------------------------------------- DeleteTeam

TEST_F(CoreStorage, DeleteTeamClearsTeam1OnlyAndTheCache)
{
    int a = -1, b = -1;
    {
        FixedNow now(At(2025, 5, 1, 10, 0, 0, 0));
        TSoccerManager s;
        TTeam ta, tb;
        ta.SetTeamName("A");
        tb.SetTeamName("B");
        s.SaveTeam(&ta, false);
        s.SaveTeam(&tb, false);
        a = ta.Id();
        b = tb.Id();
        // a stored match A vs B, loaded so that both teams are in the cache
        s.Team1()->AssignObj(ta);
        s.Team2()->AssignObj(tb);
        s.incRunde(false);
        s.MakeNewMatch();
        ASSERT_TRUE(s.SetAktMatchById(-1));
        s.Matches().Delete(0); // forget the stored match so LoadMatches reads it
        s.LoadMatches(2025);
        ASSERT_EQ(s.Teams().Count(), 2);

        // current match: A on both sides, only team 1 is cleared
        s.Team2()->AssignObj(ta);
        EXPECT_EQ(s.Team1()->Id(), a);
        s.DeleteTeam(a);
        EXPECT_FALSE(s.AktMatch()->HasTeam(1));
        ASSERT_TRUE(s.AktMatch()->HasTeam(2));
        EXPECT_EQ(s.AktMatch()->GetTeam(2)->Id(), a);
        EXPECT_EQ(s.Teams().Count(), 1);
        EXPECT_EQ(s.Teams().GetTeamById(a), nullptr);
        EXPECT_NE(s.Teams().GetTeamById(b), nullptr);
        // the next reading of team 1 gives a new default team
        EXPECT_EQ(s.Team1()->Id(), -1);
        EXPECT_EQ(s.Team1()->TeamFarbe(), cColorRed);

        // B only on side 2 now
        s.Team2()->AssignObj(tb);
        s.DeleteTeam(b);
        EXPECT_TRUE(s.AktMatch()->HasTeam(1));
        EXPECT_FALSE(s.AktMatch()->HasTeam(2));
        EXPECT_EQ(s.Teams().Count(), 0);

        // An ID whose row is already gone: nothing at all, the match keeps the team on its side.
        TTeam tc;
        tc.SetTeamName("C");
        s.SaveTeam(&tc, false);
        s.Team1()->AssignObj(tc);
        RowsOf(s.Connextion(), QString("DELETE FROM Teams WHERE ID = %1").arg(tc.Id()));
        s.DeleteTeam(tc.Id());
        ASSERT_TRUE(s.AktMatch()->HasTeam(1));
        EXPECT_EQ(s.Team1()->Id(), tc.Id());
        EXPECT_EQ(s.Team1()->TeamName(), "C");
    }
    RawDb raw(Db());
    EXPECT_EQ(raw.Scalar("SELECT COUNT(*) FROM Teams").toInt(), 0);
    const Rows m = raw.Query("SELECT Team1ID, Team2ID FROM Match");
    ASSERT_EQ(m.size(), 1u);
    EXPECT_EQ(m[0], (std::vector<QVariant>{a, b})); // stored matches keep the deleted IDs
    EXPECT_EQ(raw.Scalar("SELECT COUNT(*) FROM MatchErgebnisse").toInt(), 2);
}

TEST_F(CoreStorage, DeleteTeamWithoutCurrentMatch)
{
    TSoccerManager s;
    s.DeleteTeam(1); // no row: stops before reading Team1
    EXPECT_FALSE(s.HasAktMatch());
    TTeam t;
    s.SaveTeam(&t, false);
    s.DeleteTeam(t.Id()); // a row: reading Team1 makes the current match
    EXPECT_TRUE(s.HasAktMatch());
    EXPECT_EQ(ScalarOf(s.Connextion(), "SELECT COUNT(*) FROM Teams").toInt(), 0);
}

// ---------------------------------------------------------------- LoadMatches

namespace {

const QStringList cYearFixture = {
    "INSERT INTO Teams (ID, TeamName, TeamFarbe) VALUES (1, 'Adler', 4278255360)",  // green
    "INSERT INTO Teams (ID, TeamName, TeamFarbe) VALUES (2, 'Bären', NULL)",
    "INSERT INTO Teams (ID, TeamName, TeamFarbe) VALUES (3, 'Chemie', 0)",
    "INSERT INTO Teams (ID, TeamName, TeamFarbe) VALUES (4, 'Dynamo', 8589869056)", // 0x1FFFF0000
    // row order is not time order
    "INSERT INTO Match VALUES (10, '2025-06-02', '18:00:00.000', 1, 2, 1)",
    "INSERT INTO Match VALUES (11, '2025-06-01', '20:30:00.250', 2, 3, 0)",
    "INSERT INTO Match VALUES (12, '2024-12-31', '23:59:59.999', 1, 3, 1)",
    "INSERT INTO Match VALUES (13, '2025-06-01', '09:00:00.000', 3, 2, 1)",
    "INSERT INTO Match VALUES (14, '2025-01-01', '00:00:00.000', 4, 4, 1)",
    "INSERT INTO MatchErgebnisse VALUES (100, 10, 1, 1, 2, 3, 4)",
    "INSERT INTO MatchErgebnisse VALUES (101, 10, 2, 5, 6, 7, 8)",
    "INSERT INTO MatchErgebnisse VALUES (102, 11, 2, 1, 0, 0, 0)",
    // match 11, team 3 has no row: its result stays empty
    "INSERT INTO MatchErgebnisse VALUES (103, 12, 1, 9, 9, 9, 9)",
    "INSERT INTO MatchErgebnisse VALUES (104, 14, 4, 2, 0, 0, 0)",
    "INSERT INTO MatchErgebnisse VALUES (105, 14, 4, 3, 0, 0, 0)",
    "INSERT INTO MatchErgebnisse VALUES (106, 13, 2, 0, 1, 0, 0)",
    "INSERT INTO MatchErgebnisse VALUES (107, 13, 3, 0, 0, 1, 0)",
};

} // namespace

TEST_F(CoreStorage, LoadMatchesOfAYear)
{
    Seed(Db(), cYearFixture);
    TSoccerManager s;
    ASSERT_TRUE(s.HasConnection());
    s.LoadMatches(2025);
    ASSERT_EQ(s.Matches().Count(), 4);
    EXPECT_FALSE(s.HasAktMatch());
    // sorted by day and time
    const int order[] = {14, 13, 11, 10};
    for (int i = 0; i < 4; ++i)
        EXPECT_EQ(s.Matches()[i]->Id(), order[i]);

    TMatch *m10 = s.Matches().GetMatchById(10);
    EXPECT_TRUE(m10->Fertig());
    EXPECT_EQ(m10->AktRunde(), 1);
    EXPECT_EQ(AerokickTime::ToDateTime(m10->GetAsDateTime()), At(2025, 6, 2, 18, 0, 0, 0));
    EXPECT_EQ(m10->GetTeam(1)->TeamName(), "Adler");
    EXPECT_EQ(m10->GetTeam(1)->TeamFarbe(), 0xFF00FF00u);
    EXPECT_EQ(m10->GetTeam(2)->TeamName(), QString::fromUtf8("Bären"));
    EXPECT_EQ(m10->GetTeam(2)->TeamFarbe(), cColorBlue); // NULL colour, team 2 side
    TErgebnis *e = m10->Ergebnisse()[1];
    EXPECT_EQ(e->Id(), 101);
    EXPECT_EQ(e->MatchId(), 10);
    EXPECT_EQ(e->TeamId(), 2);
    EXPECT_EQ(e->Runde1() * 1000 + e->Runde2() * 100 + e->Runde3() * 10 + e->Runde4(), 5678);

    // team 2 (Bären) was read for match 10 as team 2 (blue) and is copied from the cache afterwards,
    // also where it plays as team 1
    TMatch *m11 = s.Matches().GetMatchById(11);
    EXPECT_FALSE(m11->Fertig());
    EXPECT_EQ(AerokickTime::FractionToMillis(m11->Uhrzeit()), (20 * 3600 + 30 * 60) * 1000 + 250);
    EXPECT_EQ(m11->GetTeam(1)->Id(), 2);
    EXPECT_EQ(m11->GetTeam(1)->TeamFarbe(), cColorBlue);
    EXPECT_EQ(m11->GetTeam(2)->TeamName(), "Chemie");
    EXPECT_EQ(m11->GetTeam(2)->TeamFarbe(), cColorBlue); // colour 0, team 2 side
    EXPECT_EQ(m11->Ergebnisse()[0]->Runde1(), 1);
    EXPECT_EQ(m11->Ergebnisse()[1]->Id(), -1); // no row for (11, 3)
    EXPECT_EQ(m11->Ergebnisse()[1]->MatchId(), -1);
    EXPECT_EQ(m11->Ergebnisse()[1]->Summe(), 0);

    // Chemie was first read as team 2 of match 11 (row order): blue also as team 1 of match 13
    TMatch *m13 = s.Matches().GetMatchById(13);
    EXPECT_EQ(m13->GetTeam(1)->TeamFarbe(), cColorBlue);
    EXPECT_EQ(m13->Ergebnisse()[0]->Id(), 107);
    EXPECT_EQ(m13->Ergebnisse()[1]->Id(), 106);

    // same team on both sides: both results from the first matching row; colour from the low 32 bits
    TMatch *m14 = s.Matches().GetMatchById(14);
    EXPECT_EQ(m14->GetTeam(1)->TeamFarbe(), 0xFFFF0000u);
    EXPECT_EQ(m14->GetTeam(2)->TeamFarbe(), 0xFFFF0000u);
    EXPECT_NE(m14->GetTeam(1), m14->GetTeam(2));
    EXPECT_EQ(m14->Ergebnisse()[0]->Id(), 104);
    EXPECT_EQ(m14->Ergebnisse()[1]->Id(), 104);
    EXPECT_EQ(m14->Ergebnisse()[1]->Runde1(), 2);

    // each team read once, cached
    EXPECT_EQ(s.Teams().Count(), 4);
    for (int id = 1; id <= 4; ++id)
        EXPECT_NE(s.Teams().GetTeamById(id), nullptr);
    EXPECT_NE(s.Teams().GetTeamById(1), m10->GetTeam(1)); // copies, not shared

    // loading again adds nothing
    s.LoadMatches(2025);
    EXPECT_EQ(s.Matches().Count(), 4);
    EXPECT_EQ(s.Teams().Count(), 4);
    s.LoadMatches(2024);
    EXPECT_EQ(s.Matches().Count(), 5);
    EXPECT_EQ(s.Matches()[0]->Id(), 12);
    EXPECT_EQ(s.Matches()[0]->GetTeam(2)->TeamFarbe(), cColorBlue); // cached Chemie
}

// A step that fails after the first row must end the load with the error, not pass for the end
// of the data and leave a year that only looks complete. Each table is replaced by a view whose
// rows after the first raise SQLite's "integer overflow".
TEST_F(CoreStorage, LoadMatchesRaisesAFailureAfterTheFirstRow)
{
    struct Case {
        const char *table;
        const char *columns; // the view's columns, one of them failing after the first row
    };
    const char *const fail = "abs(-9223372036854775807 - 1)";
    const Case cases[] = {
        {"Teams", "ID, CASE WHEN ID > 1 THEN %1 ELSE TeamName END AS TeamName, TeamFarbe"},
        {"Match", "ID, Datum, Uhrzeit, Team1ID, Team2ID, CASE WHEN ID > 10 THEN %1 ELSE Fertig END AS Fertig"},
        {"MatchErgebnisse",
         "ID, MatchID, TeamID, CASE WHEN ID > 100 THEN %1 ELSE Runde1 END AS Runde1, Runde2, Runde3, Runde4"},
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(c.table);
        QFile::remove(Db());
        Seed(Db(), cYearFixture);
        TSoccerManager s;
        ASSERT_TRUE(s.HasConnection());
        QSqlDatabase db = s.Connextion();
        RowsOf(db, QString("ALTER TABLE %1 RENAME TO Stored%1").arg(c.table));
        RowsOf(db, QString("CREATE VIEW %1 AS SELECT %2 FROM Stored%1").arg(c.table, QString(c.columns).arg(fail)));
        try {
            s.LoadMatches(2025);
            ADD_FAILURE() << "the load ended as if complete with " << s.Matches().Count() << " matches";
        } catch (const EAerokickDBError &e) {
            EXPECT_TRUE(e.Message().contains("integer overflow")) << e.Message().toStdString();
        }
        for (int i = 1; i < s.Matches().Count(); ++i)
            EXPECT_LE(s.Matches()[i - 1]->Datum(), s.Matches()[i]->Datum()) << "sorted also when the load failed";
    }
}

TEST_F(CoreStorage, TeamCacheIsNotRefreshed)
{
    Seed(Db(), cYearFixture);
    TSoccerManager s;
    s.LoadMatches(2024); // reads Adler and Chemie
    TTeam *cached = s.Teams().GetTeamById(1);
    ASSERT_NE(cached, nullptr);
    RowsOf(s.Connextion(), "UPDATE Teams SET TeamName = 'Neu', TeamFarbe = 4294967295");
    s.LoadMatches(2025);
    EXPECT_EQ(s.Teams().GetTeamById(1), cached);
    EXPECT_EQ(s.Matches().GetMatchById(10)->GetTeam(1)->TeamName(), "Adler");
    EXPECT_EQ(s.Matches().GetMatchById(10)->GetTeam(2)->TeamName(), "Neu"); // read for the first time now
    EXPECT_EQ(s.Matches().GetMatchById(10)->GetTeam(2)->TeamFarbe(), 0xFFFFFFFFu);
}

TEST_F(CoreStorage, YearWithoutMatchesOnlySorts)
{
    Seed(Db(), cYearFixture);
    FixedNow now(At(2025, 2, 3, 12, 0, 0, 0));
    TSoccerManager s;
    TMatch *noon = s.AktMatch();
    now.Set(At(2025, 2, 3, 8, 0, 0, 0));
    s.MakeNewMatch();
    TMatch *morning = s.AktMatch();
    ASSERT_EQ(s.Matches()[0], noon);
    s.LoadMatches(1999);
    ASSERT_EQ(s.Matches().Count(), 2);
    EXPECT_EQ(s.Matches()[0], morning);
    EXPECT_EQ(s.Matches()[1], noon);
    EXPECT_EQ(s.Teams().Count(), 0);
    EXPECT_EQ(s.AktMatch(), morning);
}

TEST_F(CoreStorage, MatchInMemoryIsNotReplaced)
{
    FixedNow now(At(2025, 4, 4, 16, 0, 0, 0));
    TSoccerManager s;
    s.Team1()->SetTeamName("Im Speicher");
    s.SaveTeam(s.Team1(), false);
    s.IncErgebnisTeam1();
    s.incRunde(false);
    TMatch *current = s.AktMatch();
    const QString id = QString::number(current->Id());
    RowsOf(s.Connextion(), "UPDATE Match SET Fertig = 1, Uhrzeit = '01:00:00.000' WHERE ID = " + id);
    RowsOf(s.Connextion(), "UPDATE MatchErgebnisse SET Runde1 = 99");
    RowsOf(s.Connextion(), "UPDATE Teams SET TeamName = 'In der Datei'");
    s.LoadMatches(2025);
    ASSERT_EQ(s.Matches().Count(), 1);
    EXPECT_EQ(s.Matches()[0], current);
    EXPECT_EQ(s.AktMatch(), current);
    EXPECT_FALSE(current->Fertig());
    EXPECT_EQ(current->AktRunde(), 2);
    EXPECT_EQ(current->Ergebnisse()[0]->Runde1(), 1);
    EXPECT_EQ(current->GetTeam(1)->TeamName(), "Im Speicher");
    EXPECT_EQ(AerokickTime::ToDateTime(current->GetAsDateTime()), At(2025, 4, 4, 16, 0, 0, 0));
}

TEST_F(CoreStorage, DeletedAndMissingTeams)
{
    Seed(Db(), {"INSERT INTO Teams (ID, TeamName, TeamFarbe) VALUES (1, 'Adler', 4278255360)",
                "INSERT INTO Match VALUES (1, '2025-01-05', '10:00:00.000', 50, -1, 1)",
                "INSERT INTO Match VALUES (2, '2025-01-06', '10:00:00.000', 1, 50, 1)",
                "INSERT INTO MatchErgebnisse VALUES (1, 1, 50, 3, 0, 0, 0)",
                "INSERT INTO MatchErgebnisse VALUES (2, 1, -1, 4, 0, 0, 0)"});
    TSoccerManager s;
    ASSERT_NO_THROW(s.LoadMatches(2025));
    ASSERT_EQ(s.Matches().Count(), 2);
    TMatch *m1 = s.Matches().GetMatchById(1);
    EXPECT_EQ(m1->GetTeam(1)->Id(), 50);
    EXPECT_EQ(m1->GetTeam(1)->TeamName(), QString::fromUtf8("(gelöschtes Team)"));
    EXPECT_EQ(m1->GetTeam(1)->TeamFarbe(), cColorRed);
    EXPECT_EQ(m1->GetTeam(2)->Id(), -1);
    EXPECT_EQ(m1->GetTeam(2)->TeamName(), "(kein Team)");
    EXPECT_EQ(m1->GetTeam(2)->TeamFarbe(), cColorBlue);
    EXPECT_EQ(m1->Ergebnisse()[0]->Runde1(), 3); // still located by the ID
    EXPECT_EQ(m1->Ergebnisse()[1]->Runde1(), 4);
    TMatch *m2 = s.Matches().GetMatchById(2);
    EXPECT_EQ(m2->GetTeam(1)->TeamName(), "Adler");
    EXPECT_EQ(m2->GetTeam(2)->TeamName(), QString::fromUtf8("(gelöschtes Team)"));
    EXPECT_EQ(m2->GetTeam(2)->TeamFarbe(), cColorBlue);
    ASSERT_EQ(s.Teams().Count(), 1); // nothing added for the missing team
    EXPECT_EQ(s.Teams()[0]->Id(), 1);
}

// Hostile rows: other programs may have written anything. Each case adds rows around match 1,
// a well-formed match that must always load completely.
struct HostileCase {
    const char *name;
    QStringList rows;
    int expectedMatches; // matches of 2025 loaded, the good one included
};

class CoreStorageHostile : public ::testing::TestWithParam<HostileCase> {
protected:
    void TearDown() override { AerokickTime::SetNowProvider(nullptr); }
};

TEST_P(CoreStorageHostile, NeverCrashesNeverLosesTheOtherRows)
{
    const HostileCase c = GetParam();
    TempCwd cwd;
    QStringList rows = {"INSERT INTO Teams (ID, TeamName, TeamFarbe) VALUES (1, 'Adler', 4278255360)",
                        "INSERT INTO Teams (ID, TeamName, TeamFarbe) VALUES (2, 'Bären', 4278190335)",
                        "INSERT INTO Match VALUES (1, '2025-03-03', '10:00:00.000', 1, 2, 1)",
                        "INSERT INTO MatchErgebnisse VALUES (1, 1, 1, 1, 2, 3, 4)",
                        "INSERT INTO MatchErgebnisse VALUES (2, 1, 2, 5, 6, 7, 8)"};
    rows += c.rows;
    Seed(cwd.Db(), rows);
    TSoccerManager s;
    ASSERT_TRUE(s.HasConnection());
    ASSERT_NO_THROW(s.LoadMatches(2025)) << c.name;
    EXPECT_EQ(s.Matches().Count(), c.expectedMatches) << c.name;
    TMatch *good = s.Matches().GetMatchById(1);
    ASSERT_NE(good, nullptr) << c.name;
    EXPECT_EQ(good->GetTeam(1)->TeamName(), "Adler");
    EXPECT_EQ(good->GetTeam(1)->TeamFarbe(), 0xFF00FF00u);
    EXPECT_EQ(good->GetTeam(2)->TeamName(), QString::fromUtf8("Bären"));
    EXPECT_TRUE(good->Fertig());
    EXPECT_EQ(good->Ergebnisse()[0]->Summe(), 10);
    EXPECT_EQ(good->Ergebnisse()[1]->Summe(), 26);
    EXPECT_EQ(AerokickTime::ToDateTime(good->GetAsDateTime()), At(2025, 3, 3, 10, 0, 0, 0));
    // the sort ran: no later match before an earlier one
    for (int i = 1; i < s.Matches().Count(); ++i)
        EXPECT_LE(s.Matches()[i - 1]->GetAsDateTime(), s.Matches()[i]->GetAsDateTime() + 1e-9) << c.name;
    s.LoadMatches(2025); // a second load adds nothing, also with these rows
    EXPECT_EQ(s.Matches().Count(), c.expectedMatches) << c.name;
}

INSTANTIATE_TEST_SUITE_P(
    Table, CoreStorageHostile,
    ::testing::Values(
        HostileCase{"text in integer columns",
                    {"INSERT INTO Match VALUES (2, '2025-03-04', '10:00:00.000', 'abc', 'x1', 'ja')",
                     "INSERT INTO MatchErgebnisse VALUES (3, 2, 'abc', 'eins', 'zwei', '3x', '')"},
                    2},
        HostileCase{"integers beyond 32 bits",
                    {"INSERT INTO Teams VALUES (3, 'Gross', 99999999999999)",
                     "INSERT INTO Match VALUES (2, '2025-03-04', '10:00:00.000', 5000000000, 3, 4294967297)",
                     "INSERT INTO MatchErgebnisse VALUES (3, 2, 3, 5000000000, -5000000000, 2147483648, 7)",
                     "INSERT INTO MatchErgebnisse VALUES (4, 5000000000, 5000000000, 1, 1, 1, 1)"},
                    2},
        HostileCase{"bad date and time texts",
                    {"INSERT INTO Match VALUES (2, '2025-02-30', '10:00:00.000', 1, 2, 0)",
                     "INSERT INTO Match VALUES (3, '2025-03-05', 'abc', 1, 2, 0)",
                     "INSERT INTO Match VALUES (4, '2025-03-05', '25:61:00.000', 1, 2, 0)",
                     "INSERT INTO Match VALUES (5, 2460709.5, '10:00:00.000', 1, 2, 0)",
                     "INSERT INTO Match VALUES (6, '2025-03-06 17:00:00', '09:05', 1, 2, 0)",
                     "INSERT INTO Match VALUES (7, '2025-03-06', 0.75, 1, 2, 0)",
                     "INSERT INTO Match VALUES (8, '2025-13-45', '10:00:00.000', 1, 2, 0)"},
                    7},
        HostileCase{"NULL everywhere",
                    {"INSERT INTO Teams VALUES (3, NULL, NULL)",
                     "INSERT INTO Match VALUES (2, '2025-03-04', NULL, NULL, NULL, NULL)",
                     "INSERT INTO Match VALUES (3, '2025-03-04', NULL, 3, 3, NULL)",
                     "INSERT INTO Match VALUES (4, NULL, NULL, NULL, NULL, NULL)",
                     "INSERT INTO MatchErgebnisse VALUES (3, NULL, NULL, NULL, NULL, NULL, NULL)",
                     "INSERT INTO MatchErgebnisse VALUES (4, 3, 3, NULL, NULL, NULL, NULL)",
                     "INSERT INTO MatchErgebnisse VALUES (5, 2, NULL, NULL, 1, NULL, NULL)"},
                    3},
        HostileCase{"odd Fertig and colour values",
                    {"INSERT INTO Teams VALUES (3, 12345, 'rot')",
                     "INSERT INTO Teams VALUES (4, X'414243', -65536)",
                     "INSERT INTO Teams VALUES (5, 'Real', 1.5)",
                     "INSERT INTO Match VALUES (2, '2025-03-04', '10:00:00.000', 3, 4, 'true')",
                     "INSERT INTO Match VALUES (3, '2025-03-04', '11:00:00.000', 5, 4, 2)",
                     "INSERT INTO Match VALUES (4, '2025-03-04', '12:00:00.000', 5, 3, 0.5)",
                     "INSERT INTO Match VALUES (5, '2025-03-04', '13:00:00.000', 3, 5, X'00')"},
                    5},
        HostileCase{"duplicate and stray result rows",
                    {"INSERT INTO MatchErgebnisse VALUES (3, 1, 1, 9, 9, 9, 9)",
                     "INSERT INTO MatchErgebnisse VALUES (4, 999, 1, 9, 9, 9, 9)",
                     "INSERT INTO MatchErgebnisse VALUES (5, -1, -1, 9, 9, 9, 9)"},
                    1}),
    [](const ::testing::TestParamInfo<HostileCase> &info) { return "Case" + std::to_string(info.index); });

// A team ID stored as a real or as text still names an existing team: it is read as that ID.
TEST_F(CoreStorage, TeamIdStoredInAnotherTypeFindsItsTeam)
{
    Seed(Db(), {"INSERT INTO Teams (ID, TeamName, TeamFarbe) VALUES (3, 'Adler', 4278255360)",
                "INSERT INTO Teams (ID, TeamName, TeamFarbe) VALUES (4, 'Falken', 4278190335)",
                "INSERT INTO Match VALUES (1, '2025-01-05', '10:00:00.000', 3.5, ' 4', 1)"});
    TSoccerManager s;
    ASSERT_NO_THROW(s.LoadMatches(2025));
    ASSERT_EQ(s.Matches().Count(), 1);
    TMatch *m = s.Matches()[0];
    EXPECT_EQ(m->GetTeam(1)->Id(), 3);
    EXPECT_EQ(m->GetTeam(1)->TeamName(), "Adler");
    EXPECT_EQ(m->GetTeam(2)->Id(), 4);
    EXPECT_EQ(m->GetTeam(2)->TeamName(), "Falken");
}

TEST_F(CoreStorage, HostileValuesReadAsDocumented)
{
    Seed(Db(), {"INSERT INTO Teams VALUES (3, 12345, 'rot')",
                "INSERT INTO Teams VALUES (4, NULL, -65536)",
                "INSERT INTO Teams VALUES (5, 'Gross', 8589934592)", // low 32 bits 0
                "INSERT INTO Match VALUES (2, '2025-03-04', 'abc', 'abc', 5000000000, 'true')",
                "INSERT INTO Match VALUES (3, '2025-02-30', '10:00:00.000', 3, 4, 'TRUE ')",
                "INSERT INTO Match VALUES (4, '2025-03-05', NULL, 4, 5, NULL)",
                "INSERT INTO MatchErgebnisse VALUES (3, 2, 0, 'x', 5000000000, NULL, -3)",
                "INSERT INTO MatchErgebnisse VALUES (4, 4, 4, 2147483647, -2147483648, 0, 0)"});
    TSoccerManager s;
    ASSERT_NO_THROW(s.LoadMatches(2025));
    ASSERT_EQ(s.Matches().Count(), 3);

    TMatch *m2 = s.Matches().GetMatchById(2);
    EXPECT_EQ(m2->GetTeam(1)->Id(), 0);
    EXPECT_EQ(m2->GetTeam(2)->Id(), 5000000000) << "IDs are 64-bit";
    EXPECT_TRUE(m2->Fertig());
    EXPECT_EQ(m2->Uhrzeit(), 0.0);
    EXPECT_EQ(m2->Ergebnisse()[0]->Id(), 3);
    EXPECT_EQ(m2->Ergebnisse()[0]->Runde1(), 0);
    EXPECT_EQ(m2->Ergebnisse()[0]->Runde2(), 0);
    EXPECT_EQ(m2->Ergebnisse()[0]->Runde3(), 0);
    EXPECT_EQ(m2->Ergebnisse()[0]->Runde4(), -3);

    TMatch *m3 = s.Matches().GetMatchById(3);
    EXPECT_EQ(m3->Datum(), 0.0); // unparseable date: day zero
    EXPECT_TRUE(m3->Fertig());
    EXPECT_EQ(m3->GetTeam(1)->TeamName(), "12345");
    EXPECT_EQ(m3->GetTeam(1)->TeamFarbe(), cColorRed); // text colour reads 0
    EXPECT_EQ(m3->GetTeam(2)->TeamName(), "");
    EXPECT_EQ(m3->GetTeam(2)->TeamFarbe(), 0xFFFF0000u); // -65536: low 32 bits
    EXPECT_EQ(s.Matches()[0], m3);                       // day zero sorts first

    TMatch *m4 = s.Matches().GetMatchById(4);
    EXPECT_FALSE(m4->Fertig());
    EXPECT_EQ(m4->GetTeam(2)->TeamFarbe(), cColorBlue);
    EXPECT_EQ(m4->Ergebnisse()[0]->Runde1(), INT_MAX);
    EXPECT_EQ(m4->Ergebnisse()[0]->Runde2(), INT_MIN);
}

// ---------------------------------------------------------------- the year's rows

namespace {

std::set<qint64> operator+(std::set<qint64> a, const std::set<qint64> &b)
{
    a.insert(b.begin(), b.end());
    return a;
}

// Every match a year's load brings, by ID.
std::set<qint64> LoadedIds(TSoccerManager &s)
{
    std::set<qint64> ids;
    for (const auto &m : s.Matches())
        ids.insert(m->Id());
    return ids;
}

} // namespace

// The year is the one SQLite reads from Datum, whatever form another program stored it in: the
// load finds exactly the rows strftime('%Y', Datum) names, also those whose stored text begins
// with another year (a time zone, 24:00) and those that are not the program's text at all; in
// the program's table and in one of another layout, whose Datum keeps a number as text.
class CoreStorageYearForms : public ::testing::TestWithParam<const char *> {
protected:
    TempCwd fCwd;
};

TEST_P(CoreStorageYearForms, YearOfEveryStoredDateFormIsSQLitesYear)
{
    const QString createMatch = GetParam();
    const char *const dates[] = {
        "'2025-03-01'", "'2025-03-01 10:00:00'", "'2025-03-01T10:00'", "'2025-12-31 23:59:59.999'",
        "'2024-12-31 23:30-01:00'", // 2025 in UTC
        "'2025-01-01 00:30+01:00'", // 2024 in UTC
        "'2024-12-31 24:00:00'",    // the first moment of 2025
        "'2026-01-01 00:00+14:00'", // 2025
        "2460709.5", "2460676", "2460677", "2460676.49", // Julian days as SQLite reads a number
        "'now'", "'NoW'", "'NOW '",
        "'12:00'", "'00:30+01:00'", "'23:30-01:00'", "'19:00'", // a time alone is on 2000-01-01
        "CAST('2025-06-01' AS BLOB)", "CAST('2024-06-01' AS BLOB)",
        "'2025-13-45'", "'2025-02-30'", "'2025-02-31 10:00'", "'2025-1-1'", "' 2025-03-01'", "'2025-06-15Z'",
        "NULL", "''", "'0999-05-05'", "'9999-12-31'", "'0001-01-01'", "2025", "'2025'", "'nichts'",
        "'2000-01-01'", "'1999-12-31 23:00-02:00'",
        "' 2460709.5'", "'2460709.5x'", "CAST('2460709.5' AS BLOB)", // numbers as text and as bytes
        "3", "'-4713-11-25'", "'-0100-06-01'", "'-0099-06-01'", "'-0001-06-01'"}; // years SQLite writes with a sign
    QStringList rows = {"INSERT INTO Teams VALUES (1, 'Adler', 4278255360)"};
    int id = 0;
    for (const char *d : dates) {
        ++id;
        rows << QString("INSERT INTO Match VALUES (%1, %2, '10:00:00.000', 1, 1, 1)").arg(id).arg(d);
        rows << QString("INSERT INTO MatchErgebnisse VALUES (%1, %1, 1, %1, 0, 0, 0)").arg(id);
    }
    {
        RawDb raw(fCwd.Db());
        raw.ExecAll({SchemaCreateTeams(), createMatch, SchemaCreateErgebnisse(), "BEGIN"});
        raw.ExecAll(rows);
        raw.ExecAll({"COMMIT"});
    }
    const QString Db = fCwd.Db();
    const int thisYear = QDateTime::currentDateTimeUtc().date().year();
    for (int year : {-4713, -100, -99, -1, 0, 1, 999, 1999, 2000, 2001, 2024, 2025, 2026, 9999, 10000, thisYear}) {
        SCOPED_TRACE(year);
        std::set<qint64> want;
        {
            RawDb raw(Db);
            for (const auto &row : raw.Query(QString("SELECT ID FROM Match WHERE strftime('%Y', Datum) = '%1'").arg(year)))
                want.insert(row[0].toLongLong());
        }
        TSoccerManager s;
        ASSERT_TRUE(s.HasConnection());
        s.LoadMatches(year);
        EXPECT_EQ(LoadedIds(s), want);
        // Each with its own result row.
        for (const auto &m : s.Matches())
            EXPECT_EQ(m->Ergebnisse()[0]->Runde1(), m->Id());
        // The fixture holds what it is meant to: forms of the year stored as another year's text,
        // as numbers and as bytes, and the year's text that is another year.
        if (year == 2025)
            EXPECT_EQ(want, (std::set<qint64>{1, 2, 3, 4, 5, 8, 9, 11, 20, 23, 24, 38, 40}) +
                                (year == thisYear ? std::set<qint64>{13, 14} : std::set<qint64>{}));
        if (year == 2000)
            EXPECT_EQ(want, (std::set<qint64>{16, 18, 19, 36, 37}));
        if (year == -4713)
            EXPECT_EQ(want, (std::set<qint64>{41, 42}));
    }
}

INSTANTIATE_TEST_SUITE_P(Layouts, CoreStorageYearForms,
                         ::testing::Values(SchemaCreateMatch(), "CREATE TABLE Match (ID, Datum, Uhrzeit, Team1ID, Team2ID, Fertig)"),
                         [](const auto &info) { return info.index == 0 ? "ProgramsTable" : "UntypedColumns"; });

namespace {

// The steps a statement on Match took through the whole table, counted while it ran on the
// manager's connection.
class FullScans {
public:
    explicit FullScans(TSoccerManager &s)
        : fDb(*static_cast<sqlite3 *const *>(s.Connextion().driver()->handle().constData()))
    {
        sqlite3_trace_v2(fDb, SQLITE_TRACE_PROFILE, &FullScans::Traced, this);
    }
    ~FullScans() { sqlite3_trace_v2(fDb, 0, nullptr, nullptr); }
    // Statements that read Match (not MatchErgebnisse) and their full-scan steps.
    std::map<std::string, int> OfMatch() const { return fOfMatch; }

private:
    static int Traced(unsigned, void *self, void *stmt, void *)
    {
        auto *st = static_cast<sqlite3_stmt *>(stmt);
        const std::string sql = sqlite3_sql(st) ? sqlite3_sql(st) : "";
        static const std::regex readsMatch(R"(FROM\s+"?Match"?(\s|$|\)|;))", std::regex::icase);
        if (std::regex_search(sql, readsMatch))
            static_cast<FullScans *>(self)->fOfMatch[sql] += sqlite3_stmt_status(st, SQLITE_STMTSTATUS_FULLSCAN_STEP, 1);
        return 0;
    }
    sqlite3 *fDb;
    std::map<std::string, int> fOfMatch;
};

} // namespace

// A year among many: its matches are found through the date's index, not by a pass over every
// match of the file, which held the window for seconds with half a million matches.
TEST_F(CoreStorage, YearLoadPassesNoOtherYearsMatches)
{
    QStringList rows = {"INSERT INTO Teams VALUES (1, 'Adler', 4278255360)", "INSERT INTO Teams VALUES (2, 'Bären', 0)"};
    for (int m = 1; m <= 3000; ++m) {
        const QDate day = QDate(2023, 1, 1).addDays(m % 700); // 2023 and 2024
        rows << QString("INSERT INTO Match VALUES (%1, '%2', '10:00:00.000', 1, 2, 1)").arg(m).arg(day.toString("yyyy-MM-dd"));
    }
    for (int m = 3001; m <= 3005; ++m)
        rows << QString("INSERT INTO Match VALUES (%1, '2025-05-0%2', '10:00:00.000', 2, 1, 1)").arg(m).arg(m - 3000);
    Seed(Db(), rows);
    TSoccerManager s;
    ASSERT_TRUE(s.HasConnection());
    std::map<std::string, int> scans;
    {
        FullScans trace(s);
        s.LoadMatches(2025);
        scans = trace.OfMatch();
    }
    EXPECT_EQ(LoadedIds(s), (std::set<qint64>{3001, 3002, 3003, 3004, 3005}));
    EXPECT_FALSE(scans.empty()) << "the trace saw no statement on Match";
    for (const auto &[sql, steps] : scans)
        EXPECT_EQ(steps, 0) << sql;
}

// Row IDs a file may hold, far apart in one year (another program chose them): each match is
// found with its results, none twice.
TEST_F(CoreStorage, YearWithIdsFarApart)
{
    const QString lowest = "-9223372036854775808", highest = "9223372036854775807";
    Seed(Db(), {"INSERT INTO Teams VALUES (1, 'Adler', 4278255360)",
                "INSERT INTO Match VALUES (" + lowest + ", '2025-01-03', '10:00:00.000', 1, 1, 1)",
                "INSERT INTO Match VALUES (" + highest + ", '2025-01-01', '10:00:00.000', 1, 1, 1)",
                "INSERT INTO Match VALUES (5, '2025-01-02', '10:00:00.000', 1, 1, 1)",
                "INSERT INTO Match VALUES (6, '2024-01-02', '10:00:00.000', 1, 1, 1)",
                "INSERT INTO MatchErgebnisse VALUES (1, " + lowest + ", 1, 1, 0, 0, 0)",
                "INSERT INTO MatchErgebnisse VALUES (2, " + highest + ", 1, 2, 0, 0, 0)",
                "INSERT INTO MatchErgebnisse VALUES (3, 5, 1, 3, 0, 0, 0)"});
    TSoccerManager s;
    s.LoadMatches(2025);
    ASSERT_EQ(s.Matches().Count(), 3);
    const qint64 order[] = {std::numeric_limits<qint64>::max(), 5, std::numeric_limits<qint64>::min()};
    const int goals[] = {2, 3, 1};
    for (int i = 0; i < 3; ++i) {
        EXPECT_EQ(s.Matches()[i]->Id(), order[i]);
        EXPECT_EQ(s.Matches()[i]->Ergebnisse()[0]->Runde1(), goals[i]);
    }
    s.LoadMatches(2025);
    EXPECT_EQ(s.Matches().Count(), 3);
}

// A load in steps, as the archive and the live feed make it, brings the same year as one at
// once; what happens to the list between its steps is kept, and each match is there once.
TEST_F(CoreStorage, YearLoadInSteps)
{
    QStringList rows;
    for (int t = 1; t <= 40; ++t)
        rows << QString("INSERT INTO Teams VALUES (%1, 'Team %1', %2)").arg(t).arg(t % 3 == 0 ? "NULL" : "4278255360");
    for (int m = 1; m <= 1500; ++m) {
        // Dates not in the order of the IDs, so the sort has work; some of 2024 between them.
        const QDate day = QDate(m % 7 == 0 ? 2024 : 2025, 1, 1).addDays((m * 37) % 365);
        const int t1 = m % 40 + 1, t2 = (m * 7) % 40 + 1;
        rows << QString("INSERT INTO Match VALUES (%1, '%2', '%3', %4, %5, 1)")
                    .arg(m)
                    .arg(day.toString("yyyy-MM-dd"))
                    .arg(QTime(8, 0).addSecs(m % 500).toString("HH:mm:ss.zzz"))
                    .arg(t1)
                    .arg(t2);
        rows << QString("INSERT INTO MatchErgebnisse VALUES (%1, %2, %3, %2, 1, 0, 0)").arg(2 * m).arg(m).arg(t1);
        rows << QString("INSERT INTO MatchErgebnisse VALUES (%1, %2, %3, 0, %2, 0, 0)").arg(2 * m + 1).arg(m).arg(t2);
    }
    Seed(Db(), rows);
    {
        TSoccerManager made; // adds the table of penalty shots
    }
    {
        RawDb raw(Db());
        raw.ExecAll({"INSERT INTO Strafstoss VALUES (1, 14, 4, 1, 0)"});
    }
    const auto describe = [](TSoccerManager &s) {
        QStringList out;
        for (const auto &m : s.Matches())
            out << QString("%1 %2 %3 %4/%5 %6/%7 %8:%9 %10")
                       .arg(m->Id())
                       .arg(AerokickTime::ToDateTime(m->GetAsDateTime()).toString(Qt::ISODateWithMs))
                       .arg(m->Fertig())
                       .arg(m->GetTeam(1)->TeamName())
                       .arg(m->GetTeam(1)->TeamFarbe())
                       .arg(m->GetTeam(2)->TeamName())
                       .arg(m->GetTeam(2)->TeamFarbe())
                       .arg(m->Ergebnisse()[0]->Summe())
                       .arg(m->Ergebnisse()[1]->Summe())
                       .arg(StrafStossText(m->StrafStoesse()));
        return out;
    };
    QStringList atOnce;
    {
        TSoccerManager s;
        s.LoadMatches(2025);
        atOnce = describe(s);
        ASSERT_EQ(atOnce.size(), 1500 - 1500 / 7);
    }
    const auto stepAll = [](TSoccerManager::TYearLoad &load, const std::function<void(int)> &between = nullptr) {
        int steps = 0;
        while (!load.Step(0)) {
            if (between)
                between(steps);
            ++steps;
        }
        return steps;
    };
    {
        SCOPED_TRACE("in steps");
        TSoccerManager s;
        TSoccerManager::TYearLoad load(s, 2025);
        EXPECT_GT(stepAll(load), 5);
        EXPECT_EQ(load.Read(), load.Total());
        EXPECT_EQ(describe(s), atOnce);
    }
    {
        SCOPED_TRACE("two loads of the year at once, as the archive and the feed");
        TSoccerManager s;
        TSoccerManager::TYearLoad archive(s, 2025), feed(s, 2025);
        bool archiveDone = false, feedDone = false;
        while (!archiveDone || !feedDone) {
            archiveDone = archiveDone || archive.Step(0);
            feedDone = feedDone || feed.Step(0);
        }
        EXPECT_EQ(describe(s), atOnce);
    }
    {
        SCOPED_TRACE("a team taken from the list while the year loads");
        TSoccerManager s;
        s.LoadMatches(2024);
        const int teamsBefore = s.Teams().Count();
        TSoccerManager::TYearLoad load(s, 2025);
        stepAll(load, [&](int step) {
            if (step == 3)
                s.Teams().Delete(0);
        });
        EXPECT_EQ(s.Teams().Count(), teamsBefore); // read again when a match of the year needed it
        QStringList names;
        for (const auto &m : s.Matches())
            names << m->GetTeam(1)->TeamName() << m->GetTeam(2)->TeamName();
        EXPECT_FALSE(names.contains(QString()));
    }
    {
        SCOPED_TRACE("a load given up");
        TSoccerManager s;
        {
            TSoccerManager::TYearLoad load(s, 2025);
            for (int i = 0; i < 8; ++i)
                load.Step(0);
        }
        EXPECT_EQ(s.Matches().Count(), 0);
        s.LoadMatches(2025);
        EXPECT_EQ(describe(s), atOnce);
    }
    {
        // Last: it stores a match in the file.
        SCOPED_TRACE("a set stored while the year loads");
        FixedNow now(At(2025, 6, 1, 12, 0, 0, 0));
        TSoccerManager s;
        TSoccerManager::TYearLoad load(s, 2025);
        TMatch *played = nullptr;
        stepAll(load, [&](int step) {
            if (step != 2)
                return;
            s.Team1()->AssignObj(TTeam());
            s.IncErgebnisTeam1();
            s.incRunde(false);
            played = s.AktMatch();
        });
        ASSERT_NE(played, nullptr);
        ASSERT_GT(played->Id(), 0);
        int seen = 0;
        for (const auto &m : s.Matches())
            seen += m->Id() == played->Id();
        EXPECT_EQ(seen, 1);
        EXPECT_EQ(s.Matches().GetMatchById(played->Id()), played);
        EXPECT_EQ(s.Matches().Count(), atOnce.size() + 1);
    }
}

// ---------------------------------------------------------------- failed statements

TEST_F(CoreStorage, OperationsWithoutConnectionRaise)
{
    QByteArray junk(4096, 'j');
    WriteAll(Db(), junk);
    FixedNow now(At(2025, 2, 3, 12, 0, 0, 0));
    TSoccerManager s;
    ASSERT_FALSE(s.HasConnection());
    TTeam t;
    EXPECT_THROW(s.SaveTeam(&t, false), EAerokickDBError);
    EXPECT_EQ(t.Id(), -1);
    EXPECT_THROW(s.DeleteTeam(1), EAerokickDBError);
    EXPECT_THROW(s.incRunde(false), EAerokickDBError);
    EXPECT_EQ(s.AktRunde(), 2); // the set moved before the store failed
    EXPECT_EQ(s.AktMatch()->Id(), -1);
    EXPECT_THROW(s.CloseMatch(), EAerokickDBError);
    EXPECT_THROW(s.SaveErgebnis(s.Ergebnis1(), 1), EAerokickDBError);
    now.Set(At(2025, 2, 3, 8, 0, 0, 0));
    s.MakeNewMatch();
    EXPECT_THROW(s.LoadMatches(2025), EAerokickDBError);
    EXPECT_EQ(s.Matches()[0], s.AktMatch()) << "sorted also when the load failed";
    EXPECT_EQ(ReadAll(Db()), junk);
}

TEST_F(CoreStorage, TablesDroppedBehindItsBackRaiseWithSqliteCode)
{
    FixedNow now(At(2025, 2, 3, 12, 0, 0, 0));
    TSoccerManager s;
    QSqlDatabase c = s.Connextion();
    RowsOf(c, "DROP TABLE MatchErgebnisse");
    EXPECT_EQ(RaisedCode([&] { s.incRunde(false); }), 1); // SQLITE_ERROR: no such table
    // one transaction: the match row written before the error is rolled back with it
    EXPECT_EQ(s.AktMatch()->Id(), -1);
    EXPECT_EQ(ScalarOf(c, "SELECT COUNT(*) FROM Match").toInt(), 0);

    now.Set(At(2025, 2, 3, 8, 0, 0, 0));
    s.MakeNewMatch();
    EXPECT_EQ(RaisedCode([&] { s.LoadMatches(2025); }), 1);
    EXPECT_EQ(s.Matches()[0], s.AktMatch()) << "sorted also when the load failed";

    RowsOf(c, "DROP TABLE Teams");
    TTeam t;
    EXPECT_EQ(RaisedCode([&] { s.SaveTeam(&t, false); }), 1);
    EXPECT_EQ(RaisedCode([&] { s.DeleteTeam(1); }), 1);
    RowsOf(c, "DROP TABLE Match");
    s.AktMatch();
    EXPECT_EQ(RaisedCode([&] { s.CloseMatch(); }), 1);
}

TEST_F(CoreStorage, ConstraintFailureCarriesItsCode)
{
    TSoccerManager s;
    QSqlDatabase c = s.Connextion();
    RowsOf(c, "CREATE TRIGGER NoTeams BEFORE INSERT ON Teams BEGIN SELECT RAISE(ABORT, 'keine Teams'); END");
    TTeam t;
    try {
        s.SaveTeam(&t, false);
        ADD_FAILURE() << "no error";
    } catch (const EAerokickDBError &e) {
        // Qt reports SQLite's extended code: SQLITE_CONSTRAINT_TRIGGER (19 | 7 << 8).
        EXPECT_EQ(e.NativeCode(), 1811);
        EXPECT_TRUE(e.Message().contains("keine Teams")) << e.Message().toStdString();
    }
    EXPECT_EQ(t.Id(), -1);
    RowsOf(c, "CREATE TRIGGER NoResults BEFORE UPDATE ON MatchErgebnisse BEGIN SELECT RAISE(FAIL, 'nein'); END");
    EXPECT_EQ(RaisedCode([&] { s.incRunde(false); }) & 0xff, 19);
}

// ---------------------------------------------------------------- penalty shots

// A penalty shot's row goes with the store of its set, in the same transaction: refused, neither
// the set nor the shot is stored and the shot stays to be stored; a snapshot put back removes the
// rows stored since; a year load reads them back in order.
TEST_F(CoreStorage, PenaltyShotsAreStoredWithTheirSetAndTakenBackWithIt)
{
    FixedNow now(At(2025, 3, 1, 14, 0, 0, 0));
    qint64 matchId = -1;
    {
        TSoccerManager s;
        s.SaveTeam(s.Team1(), false);
        s.SaveTeam(s.Team2(), false);
        s.IncErgebnisTeam1();
        s.incRunde(false);
        matchId = s.AktMatch()->Id();
        // A penalty of set 1, 0:1, ends: the trigger refuses its row, so the set end fails whole.
        s.decRunde();
        s.IncErgebnisTeam2();
        s.AddStrafStoss(1, 0, 1);
        RowsOf(s.Connextion(), "CREATE TRIGGER refuse BEFORE INSERT ON Strafstoss BEGIN SELECT RAISE(ABORT, 'nein'); END");
        EXPECT_NE(RaisedCode([&] { s.incRunde(false); }), 0);
        EXPECT_EQ(RowsOf(s.Connextion(), "SELECT Runde1 FROM MatchErgebnisse ORDER BY ID"),
                  (Rows{{1}, {0}})); // the set's own store went back too
        ASSERT_EQ(s.AktMatch()->StrafStoesse().size(), 1u);
        EXPECT_EQ(s.AktMatch()->StrafStoesse()[0].Id, -1);
        RowsOf(s.Connextion(), "DROP TRIGGER refuse");
        s.decRunde(); // the refused end had moved the set on in memory
        s.incRunde(false);
        EXPECT_EQ(RowsOf(s.Connextion(), "SELECT MatchID, Runde, Tore1, Tore2 FROM Strafstoss"),
                  (Rows{{matchId, 1, 0, 1}}));
        EXPECT_EQ(RowsOf(s.Connextion(), "SELECT Runde1 FROM MatchErgebnisse ORDER BY ID"), (Rows{{1}, {1}}));

        s.incRunde(false); // set 2 ends 0:0
        // A second shot, of set 2, taken back by a snapshot from before it.
        const TMatchSnapshot before = s.Snapshot(true);
        s.decRunde();
        s.IncErgebnisTeam1();
        s.AddStrafStoss(2, 1, 0);
        s.incRunde(false);
        EXPECT_EQ(RowsOf(s.Connextion(), "SELECT count(*) FROM Strafstoss"), (Rows{{2}}));
        s.RestoreSnapshot(before);
        EXPECT_EQ(RowsOf(s.Connextion(), "SELECT MatchID, Runde, Tore1, Tore2 FROM Strafstoss"),
                  (Rows{{matchId, 1, 0, 1}}));
        EXPECT_EQ(s.AktMatch()->StrafStoesse().size(), 1u);
        s.decRunde();
        s.AddStrafStoss(2, 0, 0);
        s.incRunde(false);
        s.CloseMatch();
    }
    TSoccerManager again;
    again.LoadMatches(2025);
    TMatch *m = again.Matches().GetMatchById(matchId);
    ASSERT_NE(m, nullptr);
    ASSERT_EQ(m->StrafStoesse().size(), 2u);
    EXPECT_EQ(StrafStossText(m->StrafStoesse()), "Set 1: 0:1, Set 2: 0:0");
}

// ---------------------------------------------------------------- refused at the commit

namespace {

// What a store can leave behind in the model: the rows' IDs of the current match, its set and
// shots, and the IDs of a result and a team that are not the match's own.
struct StoreObjects {
    TMatchSnapshot snap;
    TErgebnis loose;
    TTeam team;
};

QString Model(TSoccerManager &s, const StoreObjects &o)
{
    return QString("set %1 match %2 results %3 %4 shots %5 loose %6/%7/%8 team %9 team2 %10")
        .arg(s.AktRunde())
        .arg(s.AktMatch()->Id())
        .arg(s.Ergebnis1()->Id())
        .arg(s.Ergebnis2()->Id())
        .arg(s.AktMatch()->StrafStoesse().size())
        .arg(o.loose.Id())
        .arg(o.loose.MatchId())
        .arg(o.loose.TeamId())
        .arg(o.team.Id())
        .arg(s.Team2()->Id());
}

// Two teams, Adler (ID 1) and Biber (ID 2), and the kept set's table, empty.
void TwoTeams(TSoccerManager &s)
{
    s.Team1()->SetTeamName("Adler");
    s.Team2()->SetTeamName("Biber");
    s.SaveTeam(s.Team1(), true);
    s.SaveTeam(s.Team2(), true);
    s.StoreLaufenderSatz({});
    s.ClearLaufenderSatz();
}

using StoreStep = std::function<void(TSoccerManager &, StoreObjects &)>;

struct CommitCase {
    const char *name;
    const char *table;    // a change to it leaves the commit to fail
    StoreStep setup, act;
    StoreStep again;      // after the commit is allowed: act, with what the refused act moved in memory
    const char *rows;     // what the file holds
    Rows rowsRefused, rowsDone;
    const char *modelRefused, *modelDone;
};
void PrintTo(const CommitCase &c, std::ostream *os) { *os << c.name; }

class CoreStorageRefusedCommit : public CoreStorage, public ::testing::WithParamInterface<CommitCase> {};

// Every statement of the store runs, and only its commit fails (a deferred foreign key that a
// trigger leaves dangling, as a full disk fails the commit): the store must leave the model as
// it was, so the same store done again after the commit is allowed stores what one good store does.
TEST_P(CoreStorageRefusedCommit, TheModelStaysAsBeforeAndTheStoreCanBeDoneAgain)
{
    const CommitCase &c = GetParam();
    FixedNow now(At(2025, 5, 6, 18, 0, 0, 0));
    TSoccerManager s;
    StoreObjects o;
    TwoTeams(s);
    c.setup(s, o);
    QSqlDatabase db = s.Connextion();
    RowsOf(db, "CREATE TABLE CommitGate (ID INTEGER PRIMARY KEY)");
    RowsOf(db, "CREATE TABLE CommitWaits (Gate INTEGER REFERENCES CommitGate(ID) DEFERRABLE INITIALLY DEFERRED)");
    for (const char *event : {"INSERT", "UPDATE", "DELETE"})
        RowsOf(db, QString("CREATE TRIGGER refuse_%1 AFTER %1 ON %2 BEGIN INSERT INTO CommitWaits VALUES (1); END")
                       .arg(event, c.table));

    EXPECT_EQ(RaisedCode([&] { c.act(s, o); }), 787) << "SQLITE_CONSTRAINT_FOREIGNKEY, at the commit";
    EXPECT_EQ(Model(s, o), c.modelRefused);
    EXPECT_EQ(RowsOf(db, c.rows), c.rowsRefused);

    RowsOf(db, "INSERT INTO CommitGate VALUES (1)");
    ASSERT_NO_THROW(c.again(s, o));
    EXPECT_EQ(Model(s, o), c.modelDone);
    EXPECT_EQ(RowsOf(db, c.rows), c.rowsDone);
}

const char *const kResults = "SELECT 'M', ID, Fertig, 0, 0 FROM Match UNION ALL "
                             "SELECT 'E', ID, MatchID, TeamID, Runde1 * 10 + Runde2 FROM MatchErgebnisse ORDER BY 1, 2";
const char *const kTeams = "SELECT ID, TeamName FROM Teams ORDER BY ID";

const auto kNothing = [](TSoccerManager &, StoreObjects &) {};
const auto kFirstSetStored = [](TSoccerManager &s, StoreObjects &) {
    s.IncErgebnisTeam1();
    s.incRunde(false);
};

INSTANTIATE_TEST_SUITE_P(
    Stores, CoreStorageRefusedCommit,
    ::testing::Values(
        // A result that is not one of the match's kept the rolled-back row's ID, so every later
        // store of it updated a row that was never there.
        CommitCase{"ResultThatIsNotTheMatchs", "MatchErgebnisse", kFirstSetStored,
                   [](TSoccerManager &s, StoreObjects &o) {
                       o.loose.SetRunde1(4);
                       s.SaveErgebnis(&o.loose, 1, s.AktMatch());
                   },
                   [](TSoccerManager &s, StoreObjects &o) { s.SaveErgebnis(&o.loose, 1, s.AktMatch()); }, kResults,
                   Rows{{"E", 1, 1, 1, 10}, {"E", 2, 1, 2, 0}, {"M", 1, 0, 0, 0}},
                   Rows{{"E", 1, 1, 1, 10}, {"E", 2, 1, 2, 0}, {"E", 3, 1, 1, 40}, {"M", 1, 0, 0, 0}},
                   "set 2 match 1 results 1 2 shots 0 loose -1/-1/-1 team -1 team2 2",
                   "set 2 match 1 results 1 2 shots 0 loose 3/1/1 team -1 team2 2"},
        CommitCase{"FirstSetEnd", "Match",
                   [](TSoccerManager &s, StoreObjects &) { s.IncErgebnisTeam1(); },
                   [](TSoccerManager &s, StoreObjects &) { s.incRunde(false); },
                   [](TSoccerManager &s, StoreObjects &) {
                       s.decRunde();
                       s.incRunde(false);
                   },
                   kResults, Rows{}, Rows{{"E", 1, 1, 1, 10}, {"E", 2, 1, 2, 0}, {"M", 1, 0, 0, 0}},
                   "set 2 match -1 results -1 -1 shots 0 loose -1/-1/-1 team -1 team2 2",
                   "set 2 match 1 results 1 2 shots 0 loose -1/-1/-1 team -1 team2 2"},
        CommitCase{"NewTeam", "Teams", kNothing,
                   [](TSoccerManager &s, StoreObjects &o) {
                       o.team.SetTeamName(QString::fromUtf8("Chamäleon"));
                       s.SaveTeam(&o.team, true);
                   },
                   [](TSoccerManager &s, StoreObjects &o) { s.SaveTeam(&o.team, true); }, kTeams,
                   Rows{{1, "Adler"}, {2, "Biber"}}, Rows{{1, "Adler"}, {2, "Biber"}, {3, QString::fromUtf8("Chamäleon")}},
                   "set 1 match -1 results -1 -1 shots 0 loose -1/-1/-1 team -1 team2 2",
                   "set 1 match -1 results -1 -1 shots 0 loose -1/-1/-1 team 3 team2 2"},
        CommitCase{"DeletedTeam", "Teams", kNothing, [](TSoccerManager &s, StoreObjects &) { s.DeleteTeam(2); },
                   [](TSoccerManager &s, StoreObjects &) { s.DeleteTeam(2); }, kTeams,
                   Rows{{1, "Adler"}, {2, "Biber"}}, Rows{{1, "Adler"}},
                   "set 1 match -1 results -1 -1 shots 0 loose -1/-1/-1 team -1 team2 2",
                   "set 1 match -1 results -1 -1 shots 0 loose -1/-1/-1 team -1 team2 -1"},
        CommitCase{"KeptSet", "LaufenderSatz",
                   [](TSoccerManager &s, StoreObjects &) { s.StoreLaufenderSatz({TLaufenderSatz::Regulaer, 1000, 0, 0, 0}); },
                   [](TSoccerManager &s, StoreObjects &) { s.StoreLaufenderSatz({TLaufenderSatz::Regulaer, 7000, 0, 0, 0}); },
                   [](TSoccerManager &s, StoreObjects &) { s.StoreLaufenderSatz({TLaufenderSatz::Regulaer, 7000, 0, 0, 0}); },
                   "SELECT RestMillis FROM LaufenderSatz", Rows{{1000}}, Rows{{7000}},
                   "set 1 match -1 results -1 -1 shots 0 loose -1/-1/-1 team -1 team2 2",
                   "set 1 match -1 results -1 -1 shots 0 loose -1/-1/-1 team -1 team2 2"},
        CommitCase{"UndoneSetEnd", "MatchErgebnisse",
                   [](TSoccerManager &s, StoreObjects &o) {
                       kFirstSetStored(s, o);
                       o.snap = s.Snapshot();
                       s.IncErgebnisTeam2();
                       s.incRunde(false);
                   },
                   [](TSoccerManager &s, StoreObjects &o) { s.RestoreSnapshot(o.snap); },
                   [](TSoccerManager &s, StoreObjects &o) { s.RestoreSnapshot(o.snap); }, kResults,
                   Rows{{"E", 1, 1, 1, 10}, {"E", 2, 1, 2, 1}, {"M", 1, 0, 0, 0}},
                   Rows{{"E", 1, 1, 1, 10}, {"E", 2, 1, 2, 0}, {"M", 1, 0, 0, 0}},
                   "set 3 match 1 results 1 2 shots 0 loose -1/-1/-1 team -1 team2 2",
                   "set 2 match 1 results 1 2 shots 0 loose -1/-1/-1 team -1 team2 2"}),
    [](const auto &info) { return std::string(info.param.name); });

} // namespace

// ---------------------------------------------------------------- a delete that removes nothing

namespace {

struct DeleteCase {
    const char *name;
    QString trigger;     // what undoes the delete
    StoreStep setup, act;
    StoreStep again;     // after the trigger is dropped: act, with what the refused act moved in memory
    Rows rowsRefused, rowsDone;
    const char *modelRefused, *modelDone;
};
void PrintTo(const DeleteCase &c, std::ostream *os) { *os << c.name; }

class CoreStorageIgnoredDelete : public CoreStorage, public ::testing::WithParamInterface<DeleteCase> {};

QString IgnoredOn(const char *table)
{
    return QString("BEFORE DELETE ON %1 BEGIN SELECT RAISE(IGNORE); END").arg(table);
}

// A delete a trigger ignores (RAISE(IGNORE)) or takes back is an error, as an insert or update
// that changes nothing is: the kept set must not come back at the next start and be stored twice,
// a team must not stay listed as deleted, the rows of an undone set end must not stay stored.
TEST_P(CoreStorageIgnoredDelete, IsRaisedAndTheStoreDoneOnceTheTriggerIsGone)
{
    const DeleteCase &c = GetParam();
    FixedNow now(At(2025, 5, 6, 18, 0, 0, 0));
    TSoccerManager s;
    StoreObjects o;
    TwoTeams(s);
    c.setup(s, o);
    QSqlDatabase db = s.Connextion();
    const QString rows = "SELECT (SELECT count(*) FROM Teams), (SELECT count(*) FROM Match), "
                         "(SELECT count(*) FROM Strafstoss), (SELECT count(*) FROM LaufenderSatz)";
    RowsOf(db, QString("CREATE TRIGGER keep %1").arg(c.trigger));

    try {
        c.act(s, o);
        ADD_FAILURE() << "the delete was taken as done";
    } catch (const EAerokickDBError &e) {
        EXPECT_TRUE(e.Message().startsWith(QString::fromUtf8("Die Löschung wurde nicht ausgeführt: 1 Zeile(n) blieben stehen")))
            << e.Message().toStdString();
        EXPECT_EQ(e.NativeCode(), -1);
    }
    EXPECT_EQ(Model(s, o), c.modelRefused);
    EXPECT_EQ(RowsOf(db, rows), c.rowsRefused);

    RowsOf(db, "DROP TRIGGER keep");
    ASSERT_NO_THROW(c.again(s, o));
    EXPECT_EQ(Model(s, o), c.modelDone);
    EXPECT_EQ(RowsOf(db, rows), c.rowsDone);
}

INSTANTIATE_TEST_SUITE_P(
    Deletes, CoreStorageIgnoredDelete,
    ::testing::Values(
        DeleteCase{"SetEndDropsTheKeptSet", IgnoredOn("LaufenderSatz"),
                   [](TSoccerManager &s, StoreObjects &) {
                       s.IncErgebnisTeam1();
                       s.StoreLaufenderSatz({TLaufenderSatz::Regulaer, 5000, 0, 0, 0});
                   },
                   [](TSoccerManager &s, StoreObjects &) { s.incRunde(false); },
                   [](TSoccerManager &s, StoreObjects &) {
                       s.decRunde();
                       s.incRunde(false);
                   },
                   Rows{{2, 0, 0, 1}}, Rows{{2, 1, 0, 0}},
                   "set 2 match -1 results -1 -1 shots 0 loose -1/-1/-1 team -1 team2 2",
                   "set 2 match 1 results 1 2 shots 0 loose -1/-1/-1 team -1 team2 2"},
        DeleteCase{"KeptSetGivenUp", IgnoredOn("LaufenderSatz"),
                   [](TSoccerManager &s, StoreObjects &) { s.StoreLaufenderSatz({TLaufenderSatz::Regulaer, 5000, 0, 0, 0}); },
                   [](TSoccerManager &s, StoreObjects &) { s.ClearLaufenderSatz(); },
                   [](TSoccerManager &s, StoreObjects &) { s.ClearLaufenderSatz(); }, Rows{{2, 0, 0, 1}},
                   Rows{{2, 0, 0, 0}}, "set 1 match -1 results -1 -1 shots 0 loose -1/-1/-1 team -1 team2 2",
                   "set 1 match -1 results -1 -1 shots 0 loose -1/-1/-1 team -1 team2 2"},
        DeleteCase{"TeamDeleted", IgnoredOn("Teams"), [](TSoccerManager &, StoreObjects &) {},
                   [](TSoccerManager &s, StoreObjects &) { s.DeleteTeam(2); },
                   [](TSoccerManager &s, StoreObjects &) { s.DeleteTeam(2); }, Rows{{2, 0, 0, 0}}, Rows{{1, 0, 0, 0}},
                   "set 1 match -1 results -1 -1 shots 0 loose -1/-1/-1 team -1 team2 2",
                   "set 1 match -1 results -1 -1 shots 0 loose -1/-1/-1 team -1 team2 -1"},
        DeleteCase{"PenaltyOfAnUndoneSetEnd", IgnoredOn("Strafstoss"),
                   [](TSoccerManager &s, StoreObjects &o) {
                       s.IncErgebnisTeam1();
                       s.incRunde(false);
                       o.snap = s.Snapshot();
                       s.decRunde();
                       s.IncErgebnisTeam2();
                       s.AddStrafStoss(1, 0, 1);
                       s.incRunde(false);
                   },
                   [](TSoccerManager &s, StoreObjects &o) { s.RestoreSnapshot(o.snap); },
                   [](TSoccerManager &s, StoreObjects &o) { s.RestoreSnapshot(o.snap); }, Rows{{2, 1, 1, 0}},
                   Rows{{2, 1, 0, 0}}, "set 2 match 1 results 1 2 shots 1 loose -1/-1/-1 team -1 team2 2",
                   "set 2 match 1 results 1 2 shots 0 loose -1/-1/-1 team -1 team2 2"},
        // Undoing the first set end deletes its match and result rows; a trigger puts a result back.
        DeleteCase{"ResultOfAnUndoneFirstSetEnd",
                   "AFTER DELETE ON MatchErgebnisse BEGIN INSERT INTO MatchErgebnisse VALUES (OLD.ID, OLD.MatchID, "
                   "OLD.TeamID, OLD.Runde1, OLD.Runde2, OLD.Runde3, OLD.Runde4); END",
                   [](TSoccerManager &s, StoreObjects &o) {
                       o.snap = s.Snapshot();
                       s.IncErgebnisTeam1();
                       s.incRunde(false);
                   },
                   [](TSoccerManager &s, StoreObjects &o) { s.RestoreSnapshot(o.snap); },
                   [](TSoccerManager &s, StoreObjects &o) { s.RestoreSnapshot(o.snap); }, Rows{{2, 1, 0, 0}},
                   Rows{{2, 0, 0, 0}}, "set 2 match 1 results 1 2 shots 0 loose -1/-1/-1 team -1 team2 2",
                   "set 1 match -1 results -1 -1 shots 0 loose -1/-1/-1 team -1 team2 2"}),
    [](const auto &info) { return std::string(info.param.name); });

} // namespace
