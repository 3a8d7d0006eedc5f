// Files from elsewhere that used to lose stores silently: huge IDs, triggers that swallow a change,
// a device or FIFO in the place of the file or its journal. Each case keeps what was stored before.
#include "core_test_support.h"

#include "AerokickDB.h"
#include "AerokickObjects.h"

#include <QFile>
#include <functional>
#include <sys/stat.h>

using namespace coretest;

namespace {

// A finished match stored before the file turned hostile; it must survive every case.
const QStringList kEarlier = {
    "INSERT INTO Teams VALUES (1, 'Alt A', 4294901760)",
    "INSERT INTO Teams VALUES (2, 'Alt B', 4278190335)",
    "INSERT INTO Match VALUES (1, '2025-03-01', '10:00:00.000', 1, 2, 1)",
    "INSERT INTO MatchErgebnisse VALUES (1, 1, 1, 2, 0, 3, 0)",
    "INSERT INTO MatchErgebnisse VALUES (2, 1, 2, 1, 4, 0, 0)",
};
const char *const kEarlierRows = "SELECT 'T', ID, TeamName, TeamFarbe, NULL, NULL, NULL FROM Teams WHERE ID <= 2 "
                                 "UNION ALL SELECT 'M', ID, Datum, Uhrzeit, Team1ID, Team2ID, Fertig FROM Match WHERE ID = 1 "
                                 "UNION ALL SELECT 'E', ID, MatchID, TeamID, Runde1, Runde2, Runde3 FROM MatchErgebnisse "
                                 "WHERE ID <= 2 ORDER BY 1, 2";

enum class Outcome { Stored, StoreRefused, OpeningRefused };

struct HostileCase {
    const char *name;
    QStringList sql;                                   // run after the earlier match is stored
    std::function<void(const TempCwd &)> fileSetup;    // changes to the files themselves
    Outcome outcome;
    const char *message;                               // part of the error the operator sees
    int nativeCode;                                    // SQLite's code in the error, -1 for our own checks
};

void PrintTo(const HostileCase &c, std::ostream *os) { *os << c.name; }

class HostileFile : public ::testing::TestWithParam<HostileCase> {
protected:
    void TearDown() override { AerokickTime::SetNowProvider(nullptr); }
    TempCwd fCwd;
};

// Saves two new teams and ends set 1 of a new match 1:0; the first error propagates.
void PlayFirstSetEnd(TSoccerManager &s)
{
    s.Team1()->SetTeamName("Neu A");
    s.Team2()->SetTeamName("Neu B");
    s.SaveTeam(s.Team1(), true);
    s.SaveTeam(s.Team2(), true);
    s.IncErgebnisTeam1();
    s.incRunde(false);
}

TEST_P(HostileFile, RefusesWhatItCannotStoreAndKeepsWhatWasStored)
{
    const HostileCase &c = GetParam();
    FixedNow now(At(2025, 3, 1, 12, 0, 0, 0));
    Seed(fCwd.Db(), kEarlier + c.sql);
    Rows earlier;
    {
        RawDb raw(fCwd.Db());
        earlier = raw.Query(kEarlierRows);
        ASSERT_EQ(earlier.size(), 5u);
    }
    if (c.fileSetup)
        c.fileSetup(fCwd);

    qint64 storedMatchId = -1;
    {
        TSoccerManager s;
        if (c.outcome == Outcome::OpeningRefused) {
            EXPECT_FALSE(s.HasConnection());
            EXPECT_TRUE(s.DBManager().OpenError().contains(QString::fromUtf8(c.message)))
                << s.DBManager().OpenError().toStdString();
            return;
        }
        ASSERT_TRUE(s.HasConnection()) << s.DBManager().OpenError().toStdString();
        if (c.outcome == Outcome::Stored) {
            ASSERT_NO_THROW(PlayFirstSetEnd(s));
            storedMatchId = s.AktMatch()->Id();
        } else {
            try {
                PlayFirstSetEnd(s);
                ADD_FAILURE() << "the store was taken as done";
            } catch (const EAerokickDBError &e) {
                EXPECT_TRUE(e.Message().contains(QString::fromUtf8(c.message))) << e.Message().toStdString();
                EXPECT_EQ(e.NativeCode(), c.nativeCode);
            }
            // A refused store leaves the model without a row ID, so nothing points at a missing row.
            EXPECT_EQ(s.AktMatch()->Id(), -1);
            EXPECT_EQ(s.Ergebnis1()->Id(), -1);
        }
    }

    RawDb raw(fCwd.Db());
    EXPECT_EQ(raw.Query(kEarlierRows), earlier) << "a row stored before was changed or lost";
    EXPECT_EQ(raw.Scalar("PRAGMA integrity_check").toString(), "ok");
    if (c.outcome == Outcome::StoreRefused) {
        // Never half a store: no new match and no new results.
        EXPECT_EQ(raw.Scalar("SELECT count(*) FROM Match").toInt(), 1);
        EXPECT_EQ(raw.Scalar("SELECT count(*) FROM MatchErgebnisse").toInt(), 2);
        return;
    }
    // Stored: a new manager finds the match under its full ID, with both results.
    EXPECT_GT(storedMatchId, qint64(3000000000));
    TSoccerManager again;
    again.LoadMatches(2025);
    TMatch *m = again.Matches().GetMatchById(storedMatchId);
    ASSERT_NE(m, nullptr) << "the played match vanished";
    EXPECT_EQ(m->GetTeam(1)->TeamName(), "Neu A");
    EXPECT_EQ(m->GetTeam(2)->TeamName(), "Neu B");
    EXPECT_EQ(m->Ergebnisse()[0]->Runde1(), 1);
    EXPECT_EQ(m->Ergebnisse()[1]->Runde1(), 0);
    EXPECT_EQ(m->Ergebnisse()[0]->MatchId(), storedMatchId);
}

const QString kSeqTo = "UPDATE sqlite_sequence SET seq = %1 WHERE name = '%2'";

INSTANTIATE_TEST_SUITE_P(
    Cases, HostileFile,
    ::testing::Values(
        HostileCase{"IdsPast2To31",
                    {kSeqTo.arg("3000000000", "Teams"), kSeqTo.arg("3000000000", "Match"),
                     kSeqTo.arg("3000000000", "MatchErgebnisse")},
                    nullptr, Outcome::Stored, "", 0},
        HostileCase{"MatchIdsAtTheMaximum", {kSeqTo.arg("9223372036854775807", "Match")}, nullptr,
                    Outcome::StoreRefused, "vergibt keine neuen IDs mehr: die Tabelle Match", 13},
        HostileCase{"TriggerDeletesTheNewResult",
                    {"CREATE TRIGGER t AFTER INSERT ON MatchErgebnisse BEGIN "
                     "DELETE FROM MatchErgebnisse WHERE ID = NEW.ID; END"},
                    nullptr, Outcome::StoreRefused, "Trigger in der Datenbank hat sie entfernt", -1},
        HostileCase{"TriggerIgnoresTheResultUpdate",
                    {"CREATE TRIGGER t BEFORE UPDATE ON MatchErgebnisse BEGIN SELECT RAISE(IGNORE); END"},
                    nullptr, Outcome::StoreRefused, "betraf 0 statt einer Zeile", -1},
        HostileCase{"TriggerIgnoresTheMatchInsert",
                    {"CREATE TRIGGER t BEFORE INSERT ON Match BEGIN SELECT RAISE(IGNORE); END"}, nullptr,
                    Outcome::StoreRefused, "neue Zeile in Match wurde nicht gespeichert", -1},
        HostileCase{"TriggerIgnoresTheTeamName",
                    {"CREATE TRIGGER t BEFORE UPDATE ON Teams BEGIN SELECT RAISE(IGNORE); END"}, nullptr,
                    Outcome::StoreRefused, "betraf 0 statt einer Zeile", -1},
        HostileCase{"DatabaseIsALinkToDevNull", {},
                    [](const TempCwd &cwd) {
                        ASSERT_TRUE(QFile::remove(cwd.Db()));
                        ASSERT_TRUE(QFile::link("/dev/null", cwd.Db()));
                    },
                    Outcome::OpeningRefused, "Die Datenbank ist keine reguläre Datei", -1},
        HostileCase{"JournalIsAFifo", {},
                    [](const TempCwd &cwd) {
                        ASSERT_EQ(::mkfifo(QFile::encodeName(cwd.Db() + "-journal").constData(), 0600), 0);
                    },
                    Outcome::OpeningRefused, "Das Journal der Datenbank ist keine reguläre Datei", -1},
        HostileCase{"DatabaseIsADirectory", {},
                    [](const TempCwd &cwd) {
                        ASSERT_TRUE(QFile::remove(cwd.Db()));
                        ASSERT_TRUE(QDir(cwd.Path()).mkdir("Aerokick.db"));
                    },
                    Outcome::OpeningRefused, "keine reguläre Datei", -1}),
    [](const auto &info) { return std::string(info.param.name); });

// A link to a regular file is a database like any other.
TEST(HostileFileLink, LinkToARegularFileOpensAndStores)
{
    TempCwd cwd;
    FixedNow now(At(2025, 3, 1, 12, 0, 0, 0));
    const QString real = cwd.File("echt.db");
    Seed(real, kEarlier);
    ASSERT_TRUE(QFile::link(real, cwd.Db()));
    {
        TSoccerManager s;
        ASSERT_TRUE(s.HasConnection()) << s.DBManager().OpenError().toStdString();
        PlayFirstSetEnd(s);
    }
    RawDb raw(real);
    EXPECT_EQ(raw.Scalar("SELECT count(*) FROM Match").toInt(), 2);
}

} // namespace
