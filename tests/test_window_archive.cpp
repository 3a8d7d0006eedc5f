// The match archive: the year tree, the goal overview of a match, goal correction on the day of
// play, and screenshots of the overview.
#include "window_test_support.h"

#include "AerokickExport.h"
#include "AerokickTexts.h"

#include <QDirIterator>
#include <QHeaderView>
#include <QImage>
#include <QProgressBar>
#include <QtEndian>
#include <QTreeWidgetItemIterator>
#include <array>
#include <map>
#include <ctime>

using namespace wintest;

void PrintTo(const QString &s, std::ostream *os) { *os << '"' << s.toStdString() << '"'; }

namespace {

using Goals = std::array<int, 4>;

const QString cDeleted = QString::fromUtf8("(gelöschtes Team)");

} // namespace

// "Today" is 15 March 2025, 14:05:09: matches created now get that moment.
class ArchiveTest : public WindowTest {
protected:
    coretest::FixedNow now{coretest::At(2025, 3, 15, 14, 5, 9)};

    int AddTeam(const QString &name)
    {
        Rows("INSERT INTO Teams (TeamName, TeamFarbe) VALUES ('" + name + "', 0)");
        return Rows("SELECT MAX(ID) FROM Teams")[0][0].toInt();
    }
    // A stored match with its two result rows; id 0 lets the database choose.
    // More finished matches of 2025 than one short step reads.
    void AddThousandMatchesOf2025()
    {
        const int a = AddTeam("Adler"), f = AddTeam("Falken");
        Rows(QString("WITH RECURSIVE n(i) AS (SELECT 0 UNION ALL SELECT i + 1 FROM n WHERE i < 999) "
                     "INSERT INTO Match (Datum, Uhrzeit, Team1ID, Team2ID, Fertig) "
                     "SELECT date('2025-01-01', '+' || (i % 50) || ' days'), printf('%02d:%02d:00.000', i / 60 % 24, i % 60), "
                     "%1, %2, 1 FROM n").arg(a).arg(f));
        Rows("INSERT INTO MatchErgebnisse (MatchID, TeamID, Runde1) SELECT ID, Team1ID, ID % 7 FROM Match");
        Rows("INSERT INTO MatchErgebnisse (MatchID, TeamID, Runde1) SELECT ID, Team2ID, ID % 5 FROM Match");
    }
    int AddMatch(const char *date, const char *time, int t1, int t2, bool fertig, Goals g1 = {}, Goals g2 = {},
                 int id = 0)
    {
        Rows(QString("INSERT INTO Match (%1Datum, Uhrzeit, Team1ID, Team2ID, Fertig) VALUES (%2'%3', '%4', %5, %6, %7)")
                 .arg(id ? "ID, " : "", id ? QString::number(id) + ", " : "", date, time)
                 .arg(t1)
                 .arg(t2)
                 .arg(fertig ? 1 : 0));
        const int m = Rows("SELECT MAX(ID) FROM Match")[0][0].toInt();
        for (const auto &[team, g] : {std::pair{t1, g1}, std::pair{t2, g2}})
            Rows(QString("INSERT INTO MatchErgebnisse (MatchID, TeamID, Runde1, Runde2, Runde3, Runde4) "
                         "VALUES (%1, %2, %3, %4, %5, %6)")
                     .arg(m)
                     .arg(team)
                     .arg(g[0])
                     .arg(g[1])
                     .arg(g[2])
                     .arg(g[3]));
        return m;
    }
    Goals Stored(int match, int team)
    {
        const coretest::Rows r = Rows(QString("SELECT Runde1, Runde2, Runde3, Runde4 FROM MatchErgebnisse "
                                              "WHERE MatchID = %1 AND TeamID = %2")
                                          .arg(match)
                                          .arg(team));
        EXPECT_EQ(r.size(), 1u) << match << "/" << team;
        return r.size() == 1 ? Goals{r[0][0].toInt(), r[0][1].toInt(), r[0][2].toInt(), r[0][3].toInt()} : Goals{-1};
    }
    int ResultRows() { return Rows("SELECT COUNT(*) FROM MatchErgebnisse")[0][0].toInt(); }

    // A season: matches of two years, two of them today, one of them unfinished.
    struct Season {
        int adler, falken, baeren, geier;
        int old2024, yesterday, today0930, today0815, open, january;
    };
    Season SeedSeason()
    {
        Season s{};
        s.adler = AddTeam("Adler");
        s.falken = AddTeam("Falken");
        s.baeren = AddTeam(QString::fromUtf8("Bären"));
        s.geier = AddTeam("Geier");
        s.old2024 = AddMatch("2024-12-31", "20:00:00.000", s.adler, s.falken, true, {1, 2, 0, 0}, {0, 1, 3, 0});
        s.yesterday = AddMatch("2025-03-14", "10:00:00.000", s.baeren, s.geier, true, {2, 2, 2, 0}, {1, 1, 1, 0});
        s.today0930 = AddMatch("2025-03-15", "09:30:00.000", s.adler, s.baeren, true, {3, 0, 1, 1}, {0, 2, 1, 0});
        s.today0815 = AddMatch("2025-03-15", "08:15:00.000", s.falken, s.geier, true, {1, 1, 1, 0}, {0, 0, 0, 0});
        s.open = AddMatch("2025-03-15", "11:00:00.000", s.geier, s.adler, false, {1, 0, 0, 0}, {0, 0, 0, 0});
        s.january = AddMatch("2025-01-02", "18:45:30.250", s.geier, s.falken, true, {0, 0, 4, 0}, {1, 1, 1, 0});
        return s;
    }

    // The tree as text: date nodes, their match nodes indented.
    QStringList Tree()
    {
        QStringList out;
        for (int i = 0; i < D().TreeView1->topLevelItemCount(); ++i) {
            QTreeWidgetItem *date = D().TreeView1->topLevelItem(i);
            out << date->text(0);
            for (int k = 0; k < date->childCount(); ++k)
                out << "  " + date->child(k)->text(0);
        }
        return out;
    }
    QTreeWidgetItem *Node(const QString &text)
    {
        for (QTreeWidgetItemIterator it(D().TreeView1); *it; ++it)
            if ((*it)->text(0) == text)
                return *it;
        ADD_FAILURE() << "no tree node " << text.toStdString();
        return nullptr;
    }
    // A click on a tree node, as the tree reports it.
    void Pick(const QString &text)
    {
        QTreeWidgetItem *item = Node(text);
        ASSERT_NE(item, nullptr);
        D().TreeView1->setCurrentItem(item);
        emit D().TreeView1->itemClicked(item, 0);
    }
    void Laden(int year)
    {
        D().spinYear->setValue(year);
        D().btRefreshArchiv->click();
    }
    Goals Spins(int team)
    {
        Goals g;
        for (int k = 0; k < 4; ++k)
            g[k] = D().SpinBoxTore[team][k]->value();
        return g;
    }
    void SetSpins(const Goals &g1, const Goals &g2)
    {
        for (int k = 0; k < 4; ++k) {
            D().SpinBoxTore[0][k]->setValue(g1[k]);
            D().SpinBoxTore[1][k]->setValue(g2[k]);
        }
    }
    bool Correctable() { return D().gbMatchErgebnisse->isEnabled() && D().CornerButtonSpeicherTore->isEnabled(); }
    QStringList Overview()
    {
        QStringList out;
        for (int t = 0; t < 2; ++t)
            for (int k = 0; k < 4; ++k)
                out << D().lbErgTor[t][k]->text();
        return out;
    }
    QStringList PictureFiles()
    {
        QStringList out;
        for (QDirIterator it(cwd.Path(), QDir::Files | QDir::Hidden, QDirIterator::Subdirectories); it.hasNext();) {
            const QString f = it.next();
            if (f.contains(".bmp"))
                out << f;
        }
        return out;
    }
};

TEST_F(ArchiveTest, TreeListsTheFinishedMatchesOfTheYearByDate)
{
    const Season s = SeedSeason();
    ASSERT_EQ(D().spinYear->value(), 2025);
    const int held = S().Matches().Count();
    D().mnuTorArchiv->trigger();
    EXPECT_EQ(D().TabControl1->currentWidget(), D().tabTorkorrektur);
    EXPECT_TRUE(D().pArchivList->isVisible());
    const QStringList year2025 = {"02.01.2025", "  18:45:30 Geier / Falken",
                                  "14.03.2025", QString::fromUtf8("  10:00:00 Bären / Geier"),
                                  "15.03.2025", "  08:15:00 Falken / Geier",
                                  QString::fromUtf8("  09:30:00 Adler / Bären")};
    EXPECT_EQ(Tree(), year2025);
    for (int i = 0; i < D().TreeView1->topLevelItemCount(); ++i)
        EXPECT_FALSE(D().TreeView1->topLevelItem(i)->isExpanded());
    ASSERT_EQ(Access::TreeDict(D()).size(), 4);
    EXPECT_EQ(Access::TreeDict(D()).value(Node(QString::fromUtf8("09:30:00 Adler / Bären")))->Id(), s.today0930);
    EXPECT_EQ(Access::TreeDict(D()).value(Node("08:15:00 Falken / Geier"))->Id(), s.today0815);
    EXPECT_FALSE(Access::TreeDict(D()).contains(Node("15.03.2025")));
    EXPECT_EQ(S().Matches().Count(), held + 5);

    // "Laden" again adds nothing.
    Laden(2025);
    EXPECT_EQ(S().Matches().Count(), held + 5);
    EXPECT_EQ(Tree(), year2025);
    EXPECT_EQ(Access::TreeDict(D()).size(), 4);

    Laden(2024);
    EXPECT_EQ(Tree(), QStringList({"31.12.2024", "  20:00:00 Adler / Falken"}));
    EXPECT_EQ(S().Matches().Count(), held + 6);
    Pick("20:00:00 Adler / Falken");
    const QString shown = D().lbShowMatchDetails->text();
    EXPECT_EQ(shown, "Match vom 31.12.2024\r\nTeam 1: Adler\r\nTeam 2: Falken");

    // A year without matches: empty tree, the details stay.
    Laden(2023);
    EXPECT_TRUE(Tree().isEmpty());
    EXPECT_TRUE(Access::TreeDict(D()).isEmpty());
    EXPECT_EQ(D().lbShowMatchDetails->text(), shown);

    // Both years stay in memory; a date node click changes nothing.
    Laden(2025);
    EXPECT_EQ(S().Matches().Count(), held + 6);
    EXPECT_EQ(Tree(), year2025);
    TMatch *before = Access::ShownMatch(D());
    Pick("14.03.2025");
    EXPECT_EQ(Access::ShownMatch(D()), before);
    EXPECT_EQ(D().lbShowMatchDetails->text(), shown);
    EXPECT_TRUE(D().btRefreshArchiv->isEnabled());
    EXPECT_TRUE(dialogs->messages.empty());
}

// The current match is listed once finished, after the next rebuild, with the prefix "aktuelles ".
TEST_F(ArchiveTest, CurrentMatchJoinsTheTreeOnceFinished)
{
    AssignTeams("Adler", "Falken");
    S().IncErgebnisTeam1();
    S().incRunde(false); // stored, still running
    D().mnuTorArchiv->trigger();
    EXPECT_TRUE(Tree().isEmpty());
    S().CloseMatch();
    EXPECT_TRUE(Tree().isEmpty());
    Laden(2025);
    EXPECT_EQ(Tree(), QStringList({"15.03.2025", "  14:05:09 Adler / Falken"}));
    Pick("14:05:09 Adler / Falken");
    EXPECT_EQ(Access::ShownMatch(D()), S().AktMatch());
    const QString details = "aktuelles Match vom 15.03.2025\r\nTeam 1: Adler\r\nTeam 2: Falken";
    EXPECT_EQ(D().lbShowMatchDetails->text(), details);
    EXPECT_TRUE(Correctable());

    D().CornerButton2->click();
    D().mnuToruebersicht->trigger();
    EXPECT_EQ(D().TabControl1->currentWidget(), D().tabTorkorrektur);
    EXPECT_FALSE(D().pArchivList->isVisible());
    EXPECT_EQ(D().lbShowMatchDetails->text(), details);
}

// What a shown match displays, and that only a finished match of today can be corrected.
TEST_F(ArchiveTest, DetailsAndCorrectability)
{
    EXPECT_EQ(D().lbShowMatchDetails->text(), "Match vom \r\nTeam 1: \r\nTeam 2: ");
    EXPECT_EQ(D().lbTeamNameTore1->text(), "");
    EXPECT_EQ(Spins(0), (Goals{0, 0, 0, 0}));
    EXPECT_FALSE(D().gbMatchErgebnisse->isEnabled());
    EXPECT_FALSE(D().CornerButtonSpeicherTore->isEnabled());
    EXPECT_TRUE(Access::ScreenShotFile(D()).isEmpty());

    SeedSeason();
    D().mnuTorArchiv->trigger();
    struct Case {
        const char *node; // nullptr: the current match through "Tor Übersicht"
        const char *details, *name1, *name2;
        Goals g1, g2;
        bool correctable;
        const char *result; // below the goals: how it ended
    };
    const Case cases[] = {
        {"10:00:00 Bären / Geier", "Match vom 14.03.2025\r\nTeam 1: Bären\r\nTeam 2: Geier", "Bären", "Geier",
         {2, 2, 2, 0}, {1, 1, 1, 0}, false, "Sieger: Bären – Sets 3:0"},
        {"09:30:00 Adler / Bären", "Match vom 15.03.2025\r\nTeam 1: Adler\r\nTeam 2: Bären", "Adler", "Bären",
         {3, 0, 1, 1}, {0, 2, 1, 0}, true, "Sieger: Adler durch Goldenes Tor – Sets 1:1"},
        {"18:45:30 Geier / Falken", "Match vom 02.01.2025\r\nTeam 1: Geier\r\nTeam 2: Falken", "Geier", "Falken",
         {0, 0, 4, 0}, {1, 1, 1, 0}, false, "Sieger: Falken – Sets 2:1"},
        {nullptr, "aktuelles Match vom 15.03.2025\r\nTeam 1: \r\nTeam 2: ", "", "", {0, 0, 0, 0}, {0, 0, 0, 0}, false,
         "noch nicht beendet"},
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(c.node ? c.node : "current");
        if (c.node)
            Pick(QString::fromUtf8(c.node));
        else
            D().mnuToruebersicht->trigger();
        EXPECT_EQ(D().lbShowMatchDetails->text(), QString::fromUtf8(c.details));
        EXPECT_EQ(D().lbTeamNameTore1->text(), QString::fromUtf8(c.name1));
        EXPECT_EQ(D().lbTeamNameTore2->text(), QString::fromUtf8(c.name2));
        EXPECT_EQ(Spins(0), c.g1);
        EXPECT_EQ(Spins(1), c.g2);
        EXPECT_EQ(D().gbMatchErgebnisse->isEnabled(), c.correctable);
        EXPECT_EQ(D().CornerButtonSpeicherTore->isEnabled(), c.correctable);
        EXPECT_EQ(D().lbMatchErgebnis->text(), QString::fromUtf8(c.result));
    }
}

// A finished match of today, not the current one: the correction goes into its own rows, and
// the scoreboard overview is redrawn from the current match.
TEST_F(ArchiveTest, CorrectionStoresIntoTheShownMatchAndRedrawsTheCurrentOverview)
{
    const Season s = SeedSeason();
    AssignTeams("Eule", "Kauz");
    S().IncErgebnisTeam1();
    S().IncErgebnisTeam1();
    S().IncErgebnisTeam2();
    S().incRunde(false); // stores the current match after set 1
    const int current = S().AktMatch()->Id();
    const int eule = S().GetTeam1()->Id(), kauz = S().GetTeam2()->Id();
    D().ShowTorUebersicht(1); // winner colours in the cells
    ASSERT_NE(D().recTeam1Tor1->Fill(), 0xFFD3D3D3u);
    const int rows = ResultRows();

    D().mnuTorArchiv->trigger();
    Pick(QString::fromUtf8("09:30:00 Adler / Bären"));
    ASSERT_TRUE(Correctable());
    const QString details = D().lbShowMatchDetails->text();
    SetSpins({4, 0, 1, 0}, {0, 3, 1, 1});
    D().CornerButtonSpeicherTore->click();

    EXPECT_EQ(Stored(s.today0930, s.adler), (Goals{4, 0, 1, 0}));
    EXPECT_EQ(Stored(s.today0930, s.baeren), (Goals{0, 3, 1, 1}));
    EXPECT_EQ(Stored(s.today0815, s.falken), (Goals{1, 1, 1, 0}));
    EXPECT_EQ(Stored(current, eule), (Goals{2, 0, 0, 0}));
    EXPECT_EQ(Stored(current, kauz), (Goals{1, 0, 0, 0}));
    EXPECT_EQ(ResultRows(), rows);
    TMatch *shown = S().Matches().GetMatchById(s.today0930);
    EXPECT_EQ(shown->Ergebnisse().Items(1)->Runde4(), 1);
    EXPECT_EQ(S().Ergebnis1()->Runde1(), 2);
    EXPECT_EQ(S().Ergebnis2()->Runde4(), 0);

    // From the current match: 2:1 in set 1, and no golden-goal mark (the shown match has one).
    EXPECT_EQ(Overview(), QStringList({"2", "0", "0", "", "1", "0", "0", ""}));
    for (auto &team : D().recTor)
        for (TRectangleShape *cell : team)
            EXPECT_EQ(cell->Fill(), 0xFFD3D3D3u) << cell->objectName().toStdString();
    // Confirmed on the archive page, which stays.
    EXPECT_EQ(D().TabControl1->currentWidget(), D().tabTorkorrektur);
    EXPECT_EQ(D().lbShowMatchDetails->text(), details);
    EXPECT_EQ(Access::ShownMatch(D()), shown);
    EXPECT_TRUE(dialogs->messages.empty());
}

// Each match in the tree says how it ended beside its teams, in the words of the board's status
// line: the winner and the sets, the winner's first, for a match won in sets, by a golden goal, and
// the sets also of a draw; the shown match says the same. On a laptop's window the columns are as
// wide as their texts and the whole row shows.
TEST_F(ArchiveTest, RowsShowWinnerAndSetsAndFitTheirNames)
{
    const QString e = "Eintracht Lindenau", s = "Sportfreunde Kavro";
    const int ei = AddTeam(e), si = AddTeam(s);
    struct Case {
        const char *time;
        int t1, t2;
        Goals g1, g2;
        const char *result;
    };
    const Case cases[] = {
        {"09:30:00", ei, si, {3, 1, 2, 0}, {1, 2, 0, 0}, "Sieger: Eintracht Lindenau – Sets 2:1"},
        {"10:15:00", si, ei, {0, 1, 0, 0}, {2, 3, 1, 0}, "Sieger: Eintracht Lindenau – Sets 3:0"},
        {"11:00:00", ei, si, {1, 0, 2, 0}, {0, 1, 2, 1}, "Sieger: Sportfreunde Kavro durch Goldenes Tor – Sets 1:1"},
        {"12:00:00", si, ei, {1, 0, 2, 0}, {0, 1, 2, 0}, "Unentschieden – Sets 1:1"},
        {"13:00:00", si, ei, {0, 0, 0, 0}, {0, 0, 0, 0}, "Unentschieden – Sets 0:0"},
    };
    for (const Case &c : cases)
        AddMatch("2025-03-15", (QString(c.time) + ".000").toUtf8().constData(), c.t1, c.t2, true, c.g1, c.g2);
    D().resize(1366, 768);
    D().mnuTorArchiv->trigger();
    D().TreeView1->expandAll();
    QCoreApplication::processEvents();
    const auto name = [&](int id) { return id == ei ? e : s; };
    for (const Case &c : cases) {
        const QString row = QString("%1 %2 / %3").arg(c.time, name(c.t1), name(c.t2));
        SCOPED_TRACE(row.toStdString());
        QTreeWidgetItem *item = Node(row);
        ASSERT_NE(item, nullptr);
        EXPECT_EQ(item->text(1), QString::fromUtf8(c.result));
        Pick(row);
        EXPECT_EQ(D().lbMatchErgebnis->text(), QString::fromUtf8(c.result));
    }
    EXPECT_EQ(Node("15.03.2025")->text(1), "");

    QTreeWidget *tree = D().TreeView1;
    const QAbstractItemView *view = tree;
    EXPECT_EQ(tree->columnCount(), 2);
    for (int column = 0; column < tree->columnCount(); ++column) {
        SCOPED_TRACE(column);
        EXPECT_GE(tree->header()->sectionSize(column), view->sizeHintForColumn(column)) << "texts cut";
        EXPECT_LE(tree->header()->sectionViewportPosition(column) + tree->header()->sectionSize(column),
                  tree->viewport()->width())
            << "the row does not show whole";
    }
}

// A correction saved in the archive is confirmed where it was made: the page stays, the corrected
// match stays selected and in view with its new result, and the status line says what was saved;
// no box to click away. "Laden" keeps the match selected; the page opened again starts afresh.
TEST_F(ArchiveTest, ACorrectionIsConfirmedWhereItWasMade)
{
    const Season s = SeedSeason();
    // More matches that day than the tree shows at once.
    for (int i = 0; i < 40; ++i)
        AddMatch("2025-03-15", QString("07:%1:00.000").arg(i, 2, 10, QChar('0')).toUtf8().constData(), s.falken, s.geier,
                 true);
    D().resize(1366, 768);
    D().mnuTorArchiv->trigger();
    QCoreApplication::processEvents();
    const QString row = QString::fromUtf8("09:30:00 Adler / Bären");
    Pick(row);
    QTreeWidgetItem *item = Node(row);
    TMatch *match = Access::TreeDict(D()).value(item);
    ASSERT_EQ(match->Id(), s.today0930);
    const auto inView = [this](QTreeWidgetItem *it) {
        const QRect r = D().TreeView1->visualItemRect(it);
        return !r.isEmpty() && r.top() >= 0 && r.bottom() < D().TreeView1->viewport()->height();
    };
    ASSERT_TRUE(inView(item));

    SetSpins({4, 0, 1, 0}, {0, 3, 0, 0});
    D().CornerButtonSpeicherTore->click();
    QCoreApplication::processEvents();
    EXPECT_EQ(Stored(s.today0930, s.adler), (Goals{4, 0, 1, 0}));
    EXPECT_TRUE(dialogs->messages.empty());
    EXPECT_EQ(D().TabControl1->currentWidget(), D().tabTorkorrektur);
    EXPECT_EQ(D().TreeView1->currentItem(), item);
    EXPECT_TRUE(inView(item));
    EXPECT_EQ(Access::ShownMatch(D()), match);
    const QString result = QString::fromUtf8("Sieger: Adler – Sets 2:1");
    EXPECT_EQ(item->text(1), result);
    EXPECT_EQ(D().lbMatchErgebnis->text(), result);
    auto *status = D().findChild<QLabel *>("lbArchivStatus");
    ASSERT_NE(status, nullptr);
    EXPECT_TRUE(status->isVisible());
    EXPECT_EQ(status->text(), QString::fromUtf8("Korrektur gespeichert: Adler – Bären, 15.03.2025 09:30, ") + result);

    // Loaded again, the tree has new items: the shown match is selected and in view again.
    Laden(2025);
    QCoreApplication::processEvents();
    QTreeWidgetItem *again = D().TreeView1->currentItem();
    ASSERT_NE(again, nullptr);
    EXPECT_EQ(Access::TreeDict(D()).value(again), match);
    EXPECT_TRUE(inView(again));
    EXPECT_EQ(Spins(0), (Goals{4, 0, 1, 0}));

    // The current match corrected through "Tor Übersicht" is named the same way.
    AssignTeams("Eule", "Kauz");
    S().IncErgebnisTeam1();
    S().CloseMatch();
    D().mnuToruebersicht->trigger();
    EXPECT_EQ(status->text(), "");
    SetSpins({2, 0, 0, 0}, {0, 0, 0, 0});
    D().CornerButtonSpeicherTore->click();
    EXPECT_EQ(D().TabControl1->currentWidget(), D().tabTorkorrektur);
    EXPECT_EQ(status->text(), QString::fromUtf8("Korrektur gespeichert: Eule – Kauz, 15.03.2025 14:05, Sieger: Eule – Sets 1:0"));
    EXPECT_TRUE(dialogs->messages.empty());
}

// Correcting the finished current match: the overview shows the corrected sets, and a golden goal
// in its own place with a "+" for its scorer.
TEST_F(ArchiveTest, GoldenGoalMarkAfterCorrection)
{
    AssignTeams("Adler", "Falken");
    S().IncErgebnisTeam1();
    S().CloseMatch();
    const int match = S().AktMatch()->Id();
    const int adler = S().GetTeam1()->Id(), falken = S().GetTeam2()->Id();
    struct Case {
        int gold1, gold2;
        const char *cell1, *cell2;
    };
    const Case cases[] = {
        {1, 0, "1+", "0"}, {0, 1, "0", "1+"}, {0, 0, "", ""}, {3, 3, "3", "3"}, {5, 2, "5+", "2"},
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(std::to_string(c.gold1) + ":" + std::to_string(c.gold2));
        D().mnuToruebersicht->trigger();
        ASSERT_TRUE(Correctable());
        SetSpins({1, 0, 2, c.gold1}, {0, 1, 2, c.gold2});
        D().CornerButtonSpeicherTore->click();
        EXPECT_EQ(Overview(), QStringList({"1", "0", "2", c.cell1, "0", "1", "2", c.cell2}));
        EXPECT_EQ(Stored(match, adler), (Goals{1, 0, 2, c.gold1}));
        EXPECT_EQ(Stored(match, falken), (Goals{0, 1, 2, c.gold2}));
    }
}

// The picture file: named by the match's date, time and ID, and a real BMP of the results area.
TEST_F(ArchiveTest, ScreenshotFileNameAndPicture)
{
    const int adler = AddTeam("Adler"), falken = AddTeam("Falken");
    AddMatch("2025-03-15", "14:05:09.870", adler, falken, true, {1, 0, 0, 0}, {0, 0, 0, 0}, 17);
    D().mnuTorArchiv->trigger();
    Pick("14:05:09 Adler / Falken");
    const QString folder = QDir(cwd.Path()).filePath("ScreenShots");
    EXPECT_TRUE(QFileInfo(folder).isDir()); // made when the match is shown
    const QFileInfo file(Access::ScreenShotFile(D()));
    EXPECT_EQ(file.fileName(), "2025_03_15_14_05_09_17.bmp");
    EXPECT_EQ(file.absoluteDir().canonicalPath(), QDir(folder).canonicalPath());

    for (int round = 0; round < 2; ++round) {
        SCOPED_TRACE(round);
        if (round == 1)
            coretest::WriteAll(file.filePath(), "not a picture");
        AsEvent(&D(), *dialogs, [this] { D().btScreenShot->click(); });
        EXPECT_EQ(dialogs->messages, std::vector<QString>(round + 1, AerokickTexts::cScreenshotSaved));
        const QByteArray bmp = coretest::ReadAll(file.filePath());
        ASSERT_GT(bmp.size(), 54);
        EXPECT_EQ(bmp.left(2), "BM");
        EXPECT_EQ(qFromLittleEndian<quint32>(bmp.constData() + 2), quint32(bmp.size()));
        QImage image;
        ASSERT_TRUE(image.loadFromData(bmp, "BMP"));
        EXPECT_EQ(image.size(), D().rectMatchErgebnisse->size() * D().rectMatchErgebnisse->devicePixelRatioF());
        EXPECT_EQ(PictureFiles(), QStringList{file.filePath()});
    }

    // The current match, not stored yet.
    D().mnuToruebersicht->trigger();
    EXPECT_EQ(QFileInfo(Access::ScreenShotFile(D())).fileName(), "2025_03_15_14_05_09_-1.bmp");
}

// The name holds the stored date and time as they are, also in the hour that a change to
// summer time skips on the local clock.
TEST_F(ArchiveTest, ScreenshotNameIgnoresTheLocalTimeZone)
{
    struct ZoneGuard {
        QByteArray old = qgetenv("TZ");
        ZoneGuard() { qputenv("TZ", "Europe/Berlin"), tzset(); }
        ~ZoneGuard()
        {
            old.isNull() ? qunsetenv("TZ") : qputenv("TZ", old);
            tzset();
        }
    } zone;
    const int adler = AddTeam("Adler"), falken = AddTeam("Falken");
    const int id = AddMatch("2025-03-30", "02:30:00.000", adler, falken, true);
    D().mnuTorArchiv->trigger();
    Pick("02:30:00 Adler / Falken");
    EXPECT_EQ(QFileInfo(Access::ScreenShotFile(D())).fileName(), QString("2025_03_30_02_30_00_%1.bmp").arg(id));
}

// A picture that cannot be saved is reported; no file is written and the program goes on.
TEST_F(ArchiveTest, FailedScreenshotIsReportedAndWritesNothing)
{
    struct Case {
        const char *name;
        bool folderIsAFile;
    };
    const Case cases[] = {{"no match shown yet", false}, {"ScreenShots is a file", true}};
    for (const Case &c : cases) {
        SCOPED_TRACE(c.name);
        Open();
        const QString blocker = QDir(cwd.Path()).filePath("ScreenShots");
        if (c.folderIsAFile) {
            coretest::WriteAll(blocker, "keep");
            D().mnuToruebersicht->trigger();
            ASSERT_FALSE(Access::ScreenShotFile(D()).isEmpty());
        } else {
            D().mnuTorArchiv->trigger();
        }
        AsEvent(&D(), *dialogs, [this] { D().btScreenShot->click(); });
        ASSERT_EQ(dialogs->messages.size(), 1u);
        EXPECT_NE(dialogs->messages[0], AerokickTexts::cScreenshotSaved);
        EXPECT_FALSE(dialogs->messages[0].isEmpty());
        EXPECT_TRUE(PictureFiles().isEmpty());
        if (c.folderIsAFile)
            EXPECT_EQ(coretest::ReadAll(blocker), "keep");
        D().CornerButton2->click();
        EXPECT_EQ(D().TabControl1->currentWidget(), D().tabMain);
    }
}

// A match whose team row was deleted still shows, names the team as deleted and can be corrected.
TEST_F(ArchiveTest, MatchOfADeletedTeam)
{
    const int adler = AddTeam("Adler"), falken = AddTeam("Falken");
    const int match = AddMatch("2025-03-15", "12:00:00.000", adler, falken, true, {1, 2, 3, 0}, {0, 0, 1, 0});
    Rows(QString("DELETE FROM Teams WHERE ID = %1").arg(adler));
    D().mnuTorArchiv->trigger();
    EXPECT_EQ(Tree(), QStringList({"15.03.2025", "  12:00:00 " + cDeleted + " / Falken"}));
    Pick("12:00:00 " + cDeleted + " / Falken");
    EXPECT_EQ(D().lbShowMatchDetails->text(), "Match vom 15.03.2025\r\nTeam 1: " + cDeleted + "\r\nTeam 2: Falken");
    EXPECT_EQ(D().lbTeamNameTore1->text(), cDeleted);
    EXPECT_EQ(Spins(0), (Goals{1, 2, 3, 0}));
    EXPECT_EQ(Spins(1), (Goals{0, 0, 1, 0}));
    ASSERT_TRUE(Correctable());
    D().SpinBoxTore[0][0]->setValue(5);
    D().CornerButtonSpeicherTore->click();
    EXPECT_EQ(Stored(match, adler), (Goals{5, 2, 3, 0}));
}

// Every match in the tree shows a swatch of each team's colour, the first team's on the left, also
// when the year loads in steps; the date nodes show none.
TEST_F(ArchiveTest, MatchesShowTheColoursOfTheirTeams)
{
    const auto team = [this](const QString &name, quint32 colour) {
        Rows(QString("INSERT INTO Teams (TeamName, TeamFarbe) VALUES ('%1', %2)").arg(name).arg(colour));
        return Rows("SELECT MAX(ID) FROM Teams")[0][0].toInt();
    };
    const int adler = team("Adler", 0xFFFFCC00), falken = team("Falken", 0xFF008080), geier = team("Geier", 0xFF123456);
    AddMatch("2025-03-15", "09:30:00.000", adler, falken, true);
    AddMatch("2025-03-14", "10:00:00.000", geier, adler, true);
    const std::map<QString, std::pair<QRgb, QRgb>> colours = {
        {"09:30:00 Adler / Falken", {0xFFFFCC00, 0xFF008080}},
        {"10:00:00 Geier / Adler", {0xFF123456, 0xFFFFCC00}},
    };
    const auto check = [&] {
        int matches = 0;
        for (QTreeWidgetItemIterator it(D().TreeView1); *it; ++it) {
            QTreeWidgetItem *item = *it;
            SCOPED_TRACE(item->text(0).toStdString());
            if (!item->parent()) {
                EXPECT_TRUE(item->icon(0).isNull());
                continue;
            }
            ++matches;
            const QImage image = item->icon(0).pixmap(D().TreeView1->iconSize()).toImage();
            ASSERT_FALSE(image.isNull());
            const auto [first, second] = colours.at(item->text(0));
            EXPECT_EQ(image.pixel(image.width() / 4, image.height() / 2), first);
            EXPECT_EQ(image.pixel(image.width() * 3 / 4, image.height() / 2), second);
        }
        EXPECT_EQ(matches, 2);
    };
    D().mnuTorArchiv->trigger();
    check();

    Access::ShortArchivSteps(D());
    Laden(2025);
    for (int i = 0; i < 100 && !D().btRefreshArchiv->isEnabled(); ++i)
        QCoreApplication::processEvents();
    ASSERT_TRUE(D().btRefreshArchiv->isEnabled());
    check();
}

// "Laden" is enabled again when loading fails.
TEST_F(ArchiveTest, LadenIsEnabledAgainAfterAnError)
{
    SeedSeason();
    Rows("DROP TABLE MatchErgebnisse");
    for (int round = 1; round <= 2; ++round) {
        SCOPED_TRACE(round);
        AsEvent(&D(), *dialogs, [this] { Laden(2025); });
        ASSERT_EQ(dialogs->messages.size(), size_t(round));
        EXPECT_TRUE(dialogs->messages.back().contains("MatchErgebnisse"));
        EXPECT_TRUE(D().btRefreshArchiv->isEnabled());
    }
}

// A set count above the boxes' 100 (keys held down repeat) survives a correction of another set.
TEST_F(ArchiveTest, CorrectionKeepsCountsAboveOneHundred)
{
    const int a = AddTeam("Adler"), b = AddTeam("Falken");
    const int m = AddMatch("2025-03-15", "09:00:00.000", a, b, true, {150, 1, 0, 0}, {2, 3, 0, 0});
    Laden(2025);
    Pick("09:00:00 Adler / Falken");
    EXPECT_EQ(D().SpinBoxTore[0][0]->value(), 150);
    D().SpinBoxTore[1][1]->setValue(4);
    D().CornerButtonSpeicherTore->click();
    EXPECT_EQ(Stored(m, a), (Goals{150, 1, 0, 0}));
    EXPECT_EQ(Stored(m, b), (Goals{2, 4, 0, 0}));
    // The next match shown gets the ordinary range again.
    const int n = AddMatch("2025-03-15", "10:00:00.000", a, b, true, {1, 0, 0, 0}, {0, 0, 0, 0});
    Laden(2025);
    Pick("10:00:00 Adler / Falken");
    EXPECT_EQ(D().SpinBoxTore[0][0]->maximum(), 100);
    EXPECT_EQ(D().SpinBoxTore[0][0]->value(), 1) << "match " << n << " is shown";
}

// "Tor Übersicht" hides the match list and the results take its width; the archive brings it back.
TEST_F(ArchiveTest, ResultsAreaTakesTheWidthOfTheHiddenList)
{
    D().mnuTorArchiv->trigger();
    QCoreApplication::processEvents();
    const int withList = D().rectMatchErgebnisse->width();
    EXPECT_EQ(D().rectMatchErgebnisse->x(), D().pArchivList->width());
    D().mnuToruebersicht->trigger();
    QCoreApplication::processEvents();
    EXPECT_FALSE(D().pArchivList->isVisible());
    EXPECT_EQ(D().rectMatchErgebnisse->x(), 0);
    EXPECT_EQ(D().rectMatchErgebnisse->width(), withList + D().pArchivList->width());
    D().mnuTorArchiv->trigger();
    QCoreApplication::processEvents();
    EXPECT_EQ(D().rectMatchErgebnisse->width(), withList);
}

// A click on the tree's empty area shows the selected match again: unsaved edits are dropped.
TEST_F(ArchiveTest, ClickOnEmptyTreeAreaShowsTheSelectedMatchAgain)
{
    const int a = AddTeam("Adler"), b = AddTeam("Falken");
    AddMatch("2025-03-15", "09:00:00.000", a, b, true, {3, 1, 0, 0}, {2, 3, 0, 0});
    Laden(2025);
    Pick("09:00:00 Adler / Falken");
    D().SpinBoxTore[0][0]->setValue(9);
    QWidget *vp = D().TreeView1->viewport();
    const QPoint blank(vp->width() / 2, vp->height() - 5);
    ASSERT_EQ(D().TreeView1->itemAt(blank), nullptr);
    QTest::mouseClick(vp, Qt::LeftButton, Qt::NoModifier, blank);
    EXPECT_EQ(D().SpinBoxTore[0][0]->value(), 3);
}

// A small year loads within the click at the program's step length: the page opens with it.
TEST_F(ArchiveTest, ASmallYearIsLoadedWithinTheClick)
{
    const int a = AddTeam("Adler"), f = AddTeam("Falken");
    for (const char *date : {"2025-03-01", "2025-03-02", "2025-04-01"})
        AddMatch(date, "10:00:00.000", a, f, true);
    D().SetArchivStepMs(40);
    D().spinYear->setValue(2025);
    D().mnuTorArchiv->trigger();
    EXPECT_TRUE(D().btRefreshArchiv->isEnabled()) << "the load went on in later steps";
    EXPECT_EQ(Access::TreeDict(D()).size(), 3);
}

// A year too large for one step loads from the event loop; whatever happens meanwhile, the load
// under way ends cleanly or finishes with each match once, and "Laden" comes back.
TEST_F(ArchiveTest, ALoadUnderWayEndsCleanlyWhenInterrupted)
{
    enum class Meanwhile { NewLoad, PageChange, WindowClosed, SetEndStored };
    const std::pair<Meanwhile, const char *> cases[] = {{Meanwhile::NewLoad, "new load"},
                                                        {Meanwhile::PageChange, "page change"},
                                                        {Meanwhile::WindowClosed, "window closed"},
                                                        {Meanwhile::SetEndStored, "set end stored"}};
    AddThousandMatchesOf2025();
    const auto untilLoaded = [this] {
        for (int i = 0; i < 1000 && !D().btRefreshArchiv->isEnabled(); ++i)
            QCoreApplication::processEvents();
        return D().btRefreshArchiv->isEnabled();
    };
    for (const auto &[meanwhile, name] : cases) {
        SCOPED_TRACE(name);
        Open();
        Access::ShortArchivSteps(D());
        AssignTeams("Geier", "Bären");
        int held = S().Matches().Count();
        Laden(2025);
        ASSERT_FALSE(D().btRefreshArchiv->isEnabled()) << "the year loaded in one step";
        EXPECT_TRUE(D().pbArchivLaden->isVisible());
        QCoreApplication::processEvents(); // one more step
        ASSERT_FALSE(D().btRefreshArchiv->isEnabled());
        int expected = 1000;
        switch (meanwhile) {
        case Meanwhile::NewLoad:
            Laden(2025);
            break;
        case Meanwhile::PageChange:
            D().CornerButton2->click();
            EXPECT_TRUE(D().btRefreshArchiv->isEnabled());
            EXPECT_FALSE(D().pbArchivLaden->isVisibleTo(D().pArchivList));
            EXPECT_EQ(S().Matches().Count(), held) << "a load ended early added matches";
            D().mnuTorArchiv->trigger();
            break;
        case Meanwhile::WindowClosed:
            Close(); // must let go of its statements before the connection goes
            Open();
            Access::ShortArchivSteps(D());
            held = S().Matches().Count();
            Laden(2025);
            break;
        case Meanwhile::SetEndStored:
            S().IncErgebnisTeam1();
            S().incRunde(false);
            S().CloseMatch(); // 15.03.2025: a row of the year being read
            expected = 1001;
            break;
        }
        ASSERT_TRUE(untilLoaded());
        EXPECT_FALSE(D().pbArchivLaden->isVisibleTo(D().pArchivList));
        EXPECT_TRUE(D().TreeView1->isEnabled());
        EXPECT_EQ(Access::TreeDict(D()).size(), expected);
        QSet<qint64> ids;
        for (const auto &m : S().Matches()) {
            EXPECT_FALSE(ids.contains(m->Id())) << "match " << m->Id() << " held twice";
            ids.insert(m->Id());
        }
        EXPECT_EQ(S().Matches().Count(), held + 1000);
    }
}

// A year too large for one step is exported from the event loop: "Exportieren…" waits, the
// file is written whole at the end with each match once; a window closed meanwhile writes none.
TEST_F(ArchiveTest, AnExportUnderWayWritesTheWholeYearOnceOrNothing)
{
    AddThousandMatchesOf2025();
    for (const bool closed : {false, true}) {
        SCOPED_TRACE(closed ? "window closed" : "to the end");
        Open();
        Access::ShortArchivSteps(D());
        const QString file = cwd.Path() + (closed ? "/abgebrochen.csv" : "/2025.csv");
        dialogs->fileNames = {file};
        dialogs->messages.clear();
        D().spinYear->setValue(2025);
        const int held = S().Matches().Count();
        D().btExportieren->click();
        ASSERT_FALSE(D().btExportieren->isEnabled()) << "the year was exported in one step";
        QCoreApplication::processEvents();
        EXPECT_TRUE(D().pbExport->isVisibleTo(D().Panel1));
        EXPECT_TRUE(dialogs->messages.empty());
        EXPECT_FALSE(QFile::exists(file));
        if (closed) {
            Close(); // lets go of its statements before the connection goes
            EXPECT_FALSE(QFile::exists(file));
            continue;
        }
        for (int i = 0; i < 1000 && !D().btExportieren->isEnabled(); ++i)
            QCoreApplication::processEvents();
        ASSERT_TRUE(D().btExportieren->isEnabled());
        EXPECT_FALSE(D().pbExport->isVisibleTo(D().Panel1));
        ASSERT_EQ(dialogs->messages.size(), 1u);
        EXPECT_EQ(dialogs->messages[0], AerokickTexts::Exported(1000, 2025, file));
        QFile f(file);
        ASSERT_TRUE(f.open(QIODevice::ReadOnly));
        S().LoadMatches(2025);
        EXPECT_EQ(f.readAll(), AerokickExport::MatchesCsv(AerokickExport::FinishedMatchesOfYear(S().Matches(), 2025)));
        EXPECT_EQ(S().Matches().Count(), held + 1000) << "a match read twice";
    }
}
