// Team logos in a table of their own: stored, replaced, removed, and gone with their team; a file
// without the table reads as "no logo".
#include <gtest/gtest.h>

#include "core_test_support.h"

#include "AerokickObjects.h"
#include "AerokickTeamLogo.h"

using namespace coretest;

TEST(CoreTeamLogo, StoredReplacedRemovedAndGoneWithItsTeam)
{
    TempCwd cwd;
    TSoccerManager s;
    ASSERT_TRUE(s.HasConnection());
    s.Team1()->SetTeamName("Adler");
    s.SaveTeam(s.Team1(), true);
    s.Team2()->SetTeamName(QString::fromUtf8("Bären"));
    s.SaveTeam(s.Team2(), true);
    const qint64 adler = s.Team1()->Id(), baeren = s.Team2()->Id();
    const QSqlDatabase db = s.Connextion();
    // No table yet: no logo, and nothing made by reading.
    EXPECT_TRUE(AerokickTeamLogo::Load(db, adler).isEmpty());
    EXPECT_TRUE(RowsOf(db, "select name from sqlite_master where name = 'TeamLogo'").empty());

    const QByteArray first("\x89PNG first", 10), second("\x89PNG second", 11);
    AerokickTeamLogo::Store(db, adler, first);
    AerokickTeamLogo::Store(db, baeren, first);
    AerokickTeamLogo::Store(db, adler, second);
    EXPECT_EQ(AerokickTeamLogo::Load(db, adler), second);
    EXPECT_EQ(AerokickTeamLogo::Load(db, baeren), first);
    // The Teams table keeps its columns.
    EXPECT_EQ(RowsOf(db, "select count(*) from pragma_table_info('Teams')")[0][0].toInt(), 3);

    AerokickTeamLogo::Store(db, baeren, QByteArray());
    EXPECT_TRUE(AerokickTeamLogo::Load(db, baeren).isEmpty());
    s.DeleteTeam(adler);
    EXPECT_TRUE(RowsOf(db, "select TeamID from TeamLogo").empty());
    // A logo for a team that is not there is refused, not kept as a stray row.
    EXPECT_THROW(AerokickTeamLogo::Store(db, 9999, first), EAerokickDBError);
    EXPECT_TRUE(RowsOf(db, "select TeamID from TeamLogo").empty());
}
