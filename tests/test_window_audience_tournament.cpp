// The audience window between the matches of a tournament: every team in the standings (across
// pages where they do not fit at a readable size), the next fixtures, the rotation after the end
// screen, and the board whenever a set is under way.
//
// CTest runs it on Qt's offscreen platform with the two-screen file of the views' tests: the window
// goes full screen on the 1920 x 1080 "Projector".
#include "core_test_support.h"
#include "fake_seams.h"
#include "ink_support.h"
#include "tournament_test_support.h"

#include "AerokickAudience.h"

#include <QApplication>
#include <QFontMetricsF>
#include <QRegularExpression>
#include <QTimer>

#include <map>
#include <set>

namespace {

const QString cTall = QString::fromUtf8("ÄÖÜgjpqy");

class AudienceTournamentTest : public ::testing::Test {
protected:
    void SetUp() override
    {
        ticks = std::make_shared<wintest::FakeTicks>();
        sound = std::make_shared<wintest::FakeSound>();
        match = std::make_unique<TMatchController>(std::make_unique<TSoccerManager>(), ticks, sound);
        match->SetSetLength(10000);
        tc = std::make_unique<TTournamentController>(*match);
        a = std::make_unique<TAudienceWindow>(*match, nullptr);
        a->SetTournament(tc.get());
        a->ShowOnScreen();
        QCoreApplication::processEvents();
    }
    void TearDown() override
    {
        a.reset();
        tc.reset();
        match.reset();
    }
    void Place(int w, int h)
    {
        a->resize(w, h);
        a->LayoutControls();
        ASSERT_EQ(a->size(), QSize(w, h));
    }
    bool BoardShown() const
    {
        return a->Shown() == TAudienceWindow::TBetween::Board && a->wZwischen->isHidden() && !a->lbUebersichtTeam[0]->isHidden();
    }
    // The labels of the table's lines shown now, by line and column ("Team", "Pkt" ...).
    std::map<int, std::map<QString, QLabel *>> TableLines() const
    {
        static const QRegularExpression name("^lbTabelle(\\d+)(Platz|Team|Sp|S|U|N|Saetze|Tore|Pkt)$");
        std::map<int, std::map<QString, QLabel *>> lines;
        for (QLabel *l : a->findChildren<QLabel *>()) {
            const auto m = name.match(l->objectName());
            if (m.hasMatch() && l->isVisible())
                lines[m.captured(1).toInt()][m.captured(2)] = l;
        }
        return lines;
    }

    coretest::TempCwd cwd;
    std::shared_ptr<wintest::FakeTicks> ticks;
    std::shared_ptr<wintest::FakeSound> sound;
    std::unique_ptr<TMatchController> match;
    std::unique_ptr<TTournamentController> tc;
    std::unique_ptr<TAudienceWindow> a;
};

struct StandingsCase {
    int teams, groups;
    int width, height;
    bool paged; // more lines than fit at the type's floor
};

class AudienceStandings : public AudienceTournamentTest, public ::testing::WithParamInterface<StandingsCase> {};

} // namespace

// Between matches the standings show every team once, with its row's numbers; a table too long for
// the type's floor goes onto pages that turn by themselves, and nothing is drawn cut or overlapping.
TEST_P(AudienceStandings, EveryTeamIsShownAcrossThePages)
{
    const StandingsCase &c = GetParam();
    const std::vector<QString> names = tourtest::Numbered(c.teams);
    tourtest::OpenTournament(*match, *tc, names, c.groups);
    // A forfeit, so a row has numbers to check: side 1 wins 2:0 in sets, 5:1 in goals.
    const TFixture first = tc->Tournament().fixtures[0];
    ASSERT_TRUE(tc->Forfeit(first.number, 0, {2, 0}, {5, 1}));
    const QString winner = tc->TeamName(first.team[0]), loser = tc->TeamName(first.team[1]);
    Place(c.width, c.height);
    ASSERT_TRUE(BoardShown()) << "the board until asked";
    a->ShowBetween(TAudienceWindow::TBetween::Standings);
    ASSERT_EQ(a->Shown(), TAudienceWindow::TBetween::Standings);
    EXPECT_TRUE(a->wZwischen->isVisible());
    EXPECT_FALSE(a->rectTeam[0]->isVisible());
    EXPECT_TRUE(a->lbTabelleTitel->isVisible());
    EXPECT_EQ(a->lbTabelleTitel->text(), "Tabelle");
    EXPECT_FALSE(a->lbNaechsteSpiele->isVisible());
    EXPECT_EQ(a->lbTurnierName->text(), "Hallenturnier");
    EXPECT_EQ(a->StandingsPages() > 1, c.paged) << a->StandingsPages() << " pages";

    const double H = c.height;
    std::multiset<QString> seen;
    std::set<QString> groupsSeen;
    for (int page = 0; page < a->StandingsPages(); ++page) {
        SCOPED_TRACE(page);
        ASSERT_EQ(a->StandingsPage(), page);
        if (c.paged)
            EXPECT_EQ(a->lbTabelleSeite->text(), QString("Seite %1 von %2").arg(page + 1).arg(a->StandingsPages()));
        else
            EXPECT_FALSE(a->lbTabelleSeite->isVisible());
        const QImage picture = a->grab().toImage();
        QList<QLabel *> drawn;
        for (const auto &[line, cells] : TableLines()) {
            ASSERT_TRUE(cells.count("Team")) << line;
            QLabel *team = cells.at("Team");
            // The type's floor: the tallest letters' ink, however many teams.
            EXPECT_GE(QFontMetricsF(team->font()).tightBoundingRect(cTall).height(), TAudienceWindow::cTableTypeFloor * H - 1);
            EXPECT_TRUE(ink::Whole(ink::InkRect(picture, a.get(), team), team)) << team->text().toStdString();
            if (team->text().startsWith("Gruppe ")) {
                groupsSeen.insert(team->text());
                continue;
            }
            seen.insert(team->text());
            for (const auto &[column, label] : cells)
                drawn << label;
            if (team->text() == winner || team->text() == loser) {
                const bool won = team->text() == winner;
                EXPECT_EQ(cells.at("Sp")->text(), "1");
                EXPECT_EQ(cells.at("Saetze")->text(), won ? "2:0" : "0:2");
                EXPECT_EQ(cells.at("Tore")->text(), won ? "5:1" : "1:5");
                EXPECT_EQ(cells.at("Pkt")->text(), won ? "2" : "0");
                if (won)
                    EXPECT_EQ(cells.at("Platz")->text(), "1.");
            }
        }
        for (int i = 0; i < drawn.size(); ++i) {
            EXPECT_TRUE(a->rect().contains(drawn[i]->geometry())) << drawn[i]->objectName().toStdString();
            for (int j = i + 1; j < drawn.size(); ++j)
                EXPECT_FALSE(drawn[i]->geometry().intersects(drawn[j]->geometry()))
                    << drawn[i]->objectName().toStdString() << " " << drawn[j]->objectName().toStdString();
        }
        if (a->StandingsPages() > 1)
            EXPECT_TRUE(a->RotationTimer()->isActive()) << "pages turn by themselves";
        a->RotationTurn();
    }
    EXPECT_EQ(a->StandingsPage(), 0) << "round again after the last page";
    EXPECT_EQ(a->Shown(), TAudienceWindow::TBetween::Standings) << "without the rotation the standings stay";
    EXPECT_EQ(seen, std::multiset<QString>(names.begin(), names.end()));
    EXPECT_EQ(int(groupsSeen.size()), c.groups);
}

INSTANTIATE_TEST_SUITE_P(Tournaments, AudienceStandings,
                         ::testing::Values(StandingsCase{6, 2, 1920, 1080, false}, StandingsCase{6, 2, 3840, 2160, false},
                                           StandingsCase{6, 2, 1280, 720, false}, StandingsCase{40, 4, 1920, 1080, true},
                                           StandingsCase{40, 4, 3840, 2160, true}, StandingsCase{40, 1, 1920, 1080, true}),
                         [](const auto &info) {
                             return QString("T%1G%2at%3").arg(info.param.teams).arg(info.param.groups).arg(info.param.height)
                                 .toStdString();
                         });

// A set under way keeps the board whatever is asked, and a set that starts takes the window back
// to it; between matches the rotation waits for the end screen, then turns standings and next
// fixtures.
TEST_F(AudienceTournamentTest, DuringASetTheBoardStaysAndTheRotationWaitsForTheEndScreen)
{
    using B = TAudienceWindow::TBetween;
    tourtest::OpenTournament(*match, *tc, {"Adler", QString::fromUtf8("Bären"), "Cobras", "Dachse", "Elche", "Falken"}, 2);
    Place(1920, 1080);
    a->SetRotation(true, 5);
    ASSERT_EQ(tc->NextMatch(), TTournamentController::TNext::Started);
    tourtest::PlayMatch(*match, *ticks, true);
    ASSERT_TRUE(match->SetUnderWay());
    for (B view : {B::Standings, B::NextFixtures}) {
        a->ShowBetween(view);
        EXPECT_TRUE(BoardShown());
        EXPECT_TRUE(a->rectTeam[0]->isVisible());
        EXPECT_FALSE(a->RotationTimer()->isActive());
        a->RotationTurn();
        EXPECT_TRUE(BoardShown());
    }
    // The match ends: its end screen first, for its time.
    tourtest::Tick(*match, *ticks, 10);
    for (int set = 2; set <= 3; ++set) {
        match->Command(TMatchCommand::Start);
        tourtest::Tick(*match, *ticks, 14);
    }
    ASSERT_EQ(match->State().mode, TScoreboardState::TMode::MatchOver);
    EXPECT_TRUE(BoardShown());
    EXPECT_TRUE(a->lbEndeSieger->isVisible());
    ASSERT_TRUE(a->RotationTimer()->isActive());
    EXPECT_GT(a->RotationTimer()->interval(), TAudienceWindow::cEndScreenSeconds * 1000 - 2000);
    EXPECT_LE(a->RotationTimer()->interval(), TAudienceWindow::cEndScreenSeconds * 1000);
    a->RotationTurn();
    EXPECT_EQ(a->Shown(), B::Standings);
    EXPECT_EQ(a->RotationTimer()->interval(), 5000);
    a->RotationTurn();
    ASSERT_EQ(a->Shown(), B::NextFixtures);
    EXPECT_TRUE(a->lbNaechsteSpiele->isVisible());
    EXPECT_FALSE(a->lbTabelleTitel->isVisible());
    // The next fixture first, its teams by name.
    const int next = tc->State().next;
    ASSERT_GE(next, 0);
    const TFixture &f = tc->Tournament().fixtures[size_t(next)];
    QLabel *info = a->findChild<QLabel *>("lbNaechstes1Info");
    ASSERT_NE(info, nullptr);
    EXPECT_TRUE(info->text().startsWith(QString("Spiel %1 · ").arg(f.number))) << info->text().toStdString();
    EXPECT_EQ(a->findChild<QLabel *>("lbNaechstes1Team1")->text(), tc->TeamName(f.team[0]));
    EXPECT_EQ(a->findChild<QLabel *>("lbNaechstes1Team2")->text(), tc->TeamName(f.team[1]));
    a->RotationTurn();
    EXPECT_EQ(a->Shown(), B::Standings);

    // The next match set up: still between matches, the rotation goes on; its set takes the board back.
    ASSERT_EQ(tc->NextMatch(), TTournamentController::TNext::Started);
    EXPECT_EQ(a->Shown(), B::Standings);
    a->RotationTurn();
    EXPECT_EQ(a->Shown(), B::NextFixtures);
    EXPECT_TRUE(a->findChild<QLabel *>("lbNaechstes1Info")->text().startsWith("Jetzt · "));
    match->Command(TMatchCommand::Start);
    EXPECT_TRUE(BoardShown());
    EXPECT_TRUE(a->rectTeam[0]->isVisible());
    EXPECT_FALSE(a->RotationTimer()->isActive());

    // Between two sets the operator may still ask; the next set takes it back.
    a->SetRotation(false, 5);
    tourtest::Tick(*match, *ticks, 14);
    ASSERT_FALSE(match->SetUnderWay());
    a->ShowBetween(B::NextFixtures);
    EXPECT_EQ(a->Shown(), B::NextFixtures);
    match->Command(TMatchCommand::Start);
    EXPECT_TRUE(BoardShown());
    tourtest::Tick(*match, *ticks, 14);
    EXPECT_TRUE(BoardShown()) << "the request is not kept past the set";

    // Closed, the tournament leaves the board.
    a->ShowBetween(B::Standings);
    EXPECT_EQ(a->Shown(), B::Standings);
    tc->Close();
    EXPECT_TRUE(BoardShown());
}
