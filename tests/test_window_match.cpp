// Running a match from the scoreboard window: the keys reach their commands (never from an edit,
// a held key once), the board and the audience render the controller's state, the "Match" menu's
// refusals and questions, the undo menu, a look at other pages, closing during a set, a set kept
// over a crash offered at start, and the sound output woken. The flow itself, table by table, is
// tested on the controller alone (test_match_flow.cpp).
#include "window_test_support.h"

#include <QElapsedTimer>
#include "scripted_match.h"

#include "AerokickAudience.h"
#include "AerokickTexts.h"

#include <QLineEdit>
#include <QTest>
#include <QTimer>
#include <array>
#include <ostream>

using namespace wintest;

namespace {

constexpr TAlphaColorW kBlack = 0xFF000000;

const QString kTeamsMissing = AerokickTexts::cTeamsMissing;
const QString kNoThreeSets = AerokickTexts::cNoThreeSets;
const QString kNotBegun = AerokickTexts::cNotBegun;
const QString kAskFinish = AerokickTexts::cAskFinish;

using Lights = std::array<TAlphaColorW, 4>;

// Everything the operator sees or hears of the match on the window.
struct Screen {
    bool timer, pauseShown;
    int round, goals1, goals2;
    QString runde, tore1, tore2, clock, start;
    Lights lights;
    size_t sounds, questions, messages;
    bool operator==(const Screen &) const = default;
};

void PrintTo(const Screen &s, std::ostream *os)
{
    *os << "{timer " << s.timer << ", pauseShown " << s.pauseShown << ", set " << s.round << ", goals " << s.goals1
        << ":" << s.goals2 << ", labels '" << s.runde.toStdString() << "' " << s.tore1.toStdString() << ":"
        << s.tore2.toStdString() << " " << s.clock.toStdString() << " '" << s.start.toStdString() << "', lights "
        << std::hex << s.lights[0] << " " << s.lights[1] << " " << s.lights[2] << " " << s.lights[3] << std::dec
        << ", sounds " << s.sounds << ", questions " << s.questions << ", messages " << s.messages << "}";
}

} // namespace

class MatchTest : public WindowTest {
protected:
    void SetUp() override
    {
        WindowTest::SetUp();
        Prepare();
    }

    // A fresh window with two stored teams and 10-second sets.
    void Prepare()
    {
        AssignTeams();
        TenSecondSets();
        team1 = S().GetTeam1()->Id();
        team2 = S().GetTeam2()->Id();
        const auto last = Rows("select coalesce(max(ID), 0) from Match");
        firstMatchId = last.empty() ? 0 : last[0][0].toInt() + 1;
    }
    // Each case starts afresh on the same file: a set the last case left under way is not offered.
    void OpenAfresh()
    {
        if (match) {
            // A change not yet written would be written as the window closes.
            match->KeepRunningSetNow();
            S().ClearLaufenderSatz();
        }
        Open();
    }
    void Reopen()
    {
        OpenAfresh();
        Prepare();
    }

    Lights LightsNow() { return {D().Circle1->Fill(), D().Circle2->Fill(), D().Circle3->Fill(), D().Circle4->Fill()}; }

    Screen Now()
    {
        return {D().TimerCountDown->isActive(),
                !D().rectPause->isHidden(),
                S().GetAktRunde(),
                S().GetRundenErgebnis(1),
                S().GetRundenErgebnis(2),
                D().lbRunde->text(),
                D().lbTeam1Tore->text(),
                D().lbTeam2Tore->text(),
                D().lbTimer->text(),
                D().btStart->text(),
                LightsNow(),
                sound->played.size(),
                dialogs->questions.size(),
                dialogs->messages.size()};
    }

    // A key event as the window gets it; true when a command took it.
    bool Press(char c)
    {
        // '\0' stands for Shift (no text), '\x1b' for Escape, whose Qt code does not fit 16 bits.
        const int key = c == '\x1b' ? int(Qt::Key_Escape) : QChar(c).toUpper().unicode();
        QKeyEvent ev = c ? QKeyEvent(QEvent::KeyPress, key, Qt::NoModifier, QString(QChar(c)))
                         : QKeyEvent(QEvent::KeyPress, Qt::Key_Shift, Qt::ShiftModifier, QString());
        QApplication::sendEvent(dlg.get(), &ev);
        return ev.isAccepted();
    }

    // Ticks only while the timer would fire.
    void Run(int n)
    {
        for (int i = 0; i < n; ++i) {
            ASSERT_TRUE(D().TimerCountDown->isActive()) << "tick " << i + 1 << " of " << n;
            Tick();
        }
    }

    // s x m p keys, t one tick, T ticks until the set ends, A the Start button, G golden goal,
    // P penalty, F "Match beenden" (answered Yes), U and R the undo and redo menu items.
    void Script(const char *script)
    {
        for (const char *k = script; *k; ++k) {
            switch (*k) {
            case 't': Run(1); break;
            case 'T':
                for (int i = 0; i < 30 && D().TimerCountDown->isActive(); ++i)
                    Tick();
                ASSERT_FALSE(D().TimerCountDown->isActive());
                break;
            case 'A': D().btStart->click(); break;
            case 'G': D().mnuGoldenRound->trigger(); break;
            case 'P': D().mnuStrafStoss->trigger(); break;
            case 'F':
                dialogs->answers.push_back(true);
                D().mnuMatchFertig->trigger();
                break;
            case 'U': D().mnuRueckgaengig->trigger(); break;
            case 'R': D().mnuWiederholen->trigger(); break;
            default: ASSERT_TRUE(Press(*k)) << *k;
            }
        }
    }

    // A whole 10-second regular set from the Start key to its end by time.
    void PlaySet(int g1, int g2)
    {
        ASSERT_TRUE(Press('s'));
        Run(4);
        for (int i = 0; i < g1; ++i)
            ASSERT_TRUE(Press('x'));
        for (int i = 0; i < g2; ++i)
            ASSERT_TRUE(Press('m'));
        Run(10);
        ASSERT_FALSE(D().TimerCountDown->isActive());
    }

    // The stored results of the newest match: {TeamID, Runde1..Runde4} per row, team 1 first.
    std::vector<std::vector<int>> Stored()
    {
        std::vector<std::vector<int>> out;
        for (const auto &row : Rows("select TeamID, Runde1, Runde2, Runde3, Runde4 from MatchErgebnisse "
                                    "where MatchID = (select max(ID) from Match) order by ID")) {
            std::vector<int> r;
            for (const QVariant &v : row)
                r.push_back(v.toInt());
            out.push_back(r);
        }
        return out;
    }
    std::vector<std::vector<int>> Expected(std::array<int, 4> t1, std::array<int, 4> t2) const
    {
        return {{team1, t1[0], t1[1], t1[2], t1[3]}, {team2, t2[0], t2[1], t2[2], t2[3]}};
    }
    // Rows of the matches this window stored: {Team1ID, Team2ID, Fertig}.
    std::vector<std::vector<int>> MatchRows()
    {
        std::vector<std::vector<int>> out;
        for (const auto &row :
             Rows(QString("select Team1ID, Team2ID, Fertig from Match where ID >= %1 order by ID").arg(firstMatchId)))
            out.push_back({row[0].toInt(), row[1].toInt(), row[2].toInt()});
        return out;
    }

    int team1 = -1, team2 = -1;
    int firstMatchId = 0;
};

// ---------------------------------------------------------------------------------------------
// Keys

using MatchKeyTest = MatchTest;

// Each match key in either case reaches its command; a letter without a command and Shift are
// left to the window, and so is Escape (the abort key) while nothing is under way. Whether a command acts in a state is the controller's (test_match_flow).
TEST_F(MatchKeyTest, EachKeyReachesItsCommand)
{
    using M = TScoreboardState::TMode;
    struct Case {
        const char *phase; // "idle", or "running" after the start signal
        char key;
        bool taken;
        M mode;
        const char *goals;
    };
    const Case cases[] = {
        {"idle", 's', true, M::StartSignal, "0:0"},  {"idle", 'S', true, M::StartSignal, "0:0"},
        {"idle", 'x', false, M::Ready, "0:0"},       {"idle", 'm', false, M::Ready, "0:0"},
        {"idle", 'p', false, M::Ready, "0:0"},       {"idle", 'a', false, M::Ready, "0:0"},
        {"idle", '\0', false, M::Ready, "0:0"},      {"idle", '\x1b', false, M::Ready, "0:0"},
        {"running", 'x', true, M::Regular, "1:0"},   {"running", 'X', true, M::Regular, "1:0"},
        {"running", 'm', true, M::Regular, "0:1"},   {"running", 'M', true, M::Regular, "0:1"},
        {"running", 'p', true, M::Paused, "0:0"},    {"running", 'P', true, M::Paused, "0:0"},
        {"running", 's', false, M::Regular, "0:0"},  {"running", 'S', false, M::Regular, "0:0"},
        {"running", 'a', false, M::Regular, "0:0"},  {"running", '\0', false, M::Regular, "0:0"},
        {"running", '\x1b', true, M::Ready, "0:0"},
    };
    for (const Case &c : cases) {
        const std::string key = c.key == '\0' ? "Shift" : c.key == '\x1b' ? "Escape" : std::string(1, c.key);
        SCOPED_TRACE(testing::Message() << c.phase << ", key " << key);
        Reopen();
        if (std::string(c.phase) == "running")
            Script("sttttt");
        const TScoreboardState before = match->State();
        EXPECT_EQ(Press(c.key), c.taken);
        const TScoreboardState &after = match->State();
        EXPECT_EQ(after.mode, c.mode);
        EXPECT_EQ(scripted::FromState(after).goals, c.goals);
        if (!c.taken)
            EXPECT_EQ(scripted::FromState(after), scripted::FromState(before));
    }
}

// Characters typed into a focused edit field belong to the edit, also while a set runs.
TEST_F(MatchKeyTest, KeysTypedIntoAnEditNeverReachTheMatch)
{
    D().mnuTeamsAnlegen->trigger();
    D().activateWindow();
    D().edTeamName1->setFocus();
    D().edTeamName1->clear();
    // One key at a time: "s" then "S" reaching the window would start and abort, leaving no trace.
    for (const char *typed : {"s", "sS"}) {
        QTest::keyClicks(D().edTeamName1, QString(typed).right(1));
        EXPECT_EQ(D().edTeamName1->text(), typed);
        EXPECT_FALSE(D().TimerCountDown->isActive());
        EXPECT_TRUE(dialogs->messages.empty());
    }

    D().TabControl1->setCurrentWidget(D().tabMain);
    Script("sttttt");
    D().mnuTeamsAnlegen->trigger();
    D().edTeamName1->setFocus();
    D().edTeamName1->clear();
    const Screen before = Now();
    QTest::keyClicks(D().edTeamName1, "xXmMpPsS");
    EXPECT_EQ(D().edTeamName1->text(), "xXmMpPsS");
    EXPECT_EQ(Now(), before);
    // The same keys act once the edit lets go of the focus, wherever the page is.
    D().setFocus();
    EXPECT_TRUE(Press('x'));
    EXPECT_EQ(S().GetRundenErgebnis(1), 1);
}

TEST_F(MatchKeyTest, BackspaceInAnEditStaysThereAndOnTheBoardTakesTheGoalBack)
{
    Script("sttttx");
    D().mnuTeamsAnlegen->trigger();
    QLineEdit *edit = D().edTeamName1;
    edit->setText("Adler");
    edit->setFocus();
    D().activateWindow();
    QApplication::setActiveWindow(&D());
    QTest::keyClick(edit, Qt::Key_Backspace);
    EXPECT_EQ(edit->text(), "Adle");
    EXPECT_EQ(S().GetRundenErgebnis(1), 1) << "Backspace in the edit took the goal back";
    // on the scoreboard the same key takes the goal back
    D().TabControl1->setCurrentWidget(D().tabMain);
    D().setFocus();
    QTest::keyClick(&D(), Qt::Key_Backspace);
    EXPECT_EQ(S().GetRundenErgebnis(1), 0);
    QTest::keyClick(&D(), Qt::Key_Y, Qt::ControlModifier);
    EXPECT_EQ(S().GetRundenErgebnis(1), 1);
}

TEST_F(MatchKeyTest, AHeldKeyCountsOnce)
{
    Script("stttt");
    for (int i = 0; i < 23; ++i) {
        QKeyEvent ev(QEvent::KeyPress, Qt::Key_X, Qt::NoModifier, "x", i > 0);
        QApplication::sendEvent(&D(), &ev);
    }
    EXPECT_EQ(S().GetRundenErgebnis(1), 1);
    EXPECT_EQ(D().lbTeam1Tore->text(), "1");
}

// ---------------------------------------------------------------------------------------------
// The board renders the state

// The operator's own lines beside the board: what is under way, sets won, and at the end the
// winner with the sets; whether the sound is off and the audience window is open.
TEST_F(MatchTest, TheOperatorSeesTheModeTheSetsAndTheOutcome)
{
    auto Lines = [this] { return D().lbMatchStatus->text().split(QString::fromUtf8(" · ")); };
    EXPECT_EQ(Lines(), (QStringList{"Sets 0:0", "Zuschauer-Anzeige aus"}));
    Script("s");
    EXPECT_EQ(Lines(), (QStringList{"Startsignal", "Sets 0:0", "Zuschauer-Anzeige aus"}));
    Script("ttttxp");
    EXPECT_EQ(Lines(), (QStringList{"Pause", "Sets 0:0", "Zuschauer-Anzeige aus"}));
    D().mnuTonAus->trigger();
    D().mnuZuschauerAnzeige->trigger();
    EXPECT_EQ(Lines(), (QStringList{"Pause", "Sets 0:0", "Ton aus", "Zuschauer-Anzeige an"}));
    D().mnuTonAus->trigger();
    D().mnuZuschauerAnzeige->trigger();
    Script("pttttT");
    EXPECT_EQ(Lines(), (QStringList{"Sets 1:0", "Zuschauer-Anzeige aus"}));
    PlaySet(0, 1);
    PlaySet(2, 0);
    EXPECT_EQ(Lines(), (QStringList{QString::fromUtf8("Sieger: Team1 – Sets 2:1"), "Zuschauer-Anzeige aus"}));
    EXPECT_TRUE(D().lbMatchStatus->isVisible());
}

// A set with a pause and a penalty, played with keys and the menu: after each step the window's
// labels, lights, pause marker, Start button and overview cells, and the audience's goals.
TEST_F(MatchTest, BoardAndAudienceRenderEachStep)
{
    using namespace scripted;
    D().ShowAudience();
    QCoreApplication::processEvents();
    ASSERT_NE(Access::Audience(D()), nullptr);
    auto audience = [this](const char *name) { return Access::Audience(D())->findChild<QLabel *>(name)->text(); };
    struct Row {
        const char *name;
        const char *script;
        const char *set, *goals, *clock, *start, *lights;
        bool pause;
        const char *cells; // the fills as letters: W won, L lost, D level, C cleared
    };
    const char *const none = ".C .C .C .C|.C .C .C .C";
    const char *const set1 = "2W .C .C .C|1L .C .C .C";
    const Row rows[] = {
        {"start", "s", "1", "0:0", "00:10", "Abbruch", "kkkk", false, none},
        {"three red", "ttt", "1", "0:0", "00:10", "Abbruch", "rrrk", false, none},
        {"green", "t", "1", "0:0", "00:10", "Abbruch", "gggg", false, none},
        {"goals", "xxm", "1", "2:1", "00:10", "Abbruch", "gggg", false, none},
        {"3 s", "ttt", "1", "2:1", "00:07", "Abbruch", "gggg", false, none},
        {"pause", "p", "1", "2:1", "00:07", "Abbruch", "yyyy", true, none},
        {"weiter, one red", "pt", "1", "2:1", "00:07", "Abbruch", "ryyy", false, none},
        {"set over", "T", "1", "2:1", "00:00", "Start Match", "kkkk", false, set1},
        {"penalty", "P", " Strafstoß ", "2:1", "00:10", "Abbruch", "kkkk", false, set1},
        {"penalty goal", "ttttm", " Strafstoß ", "2:2", "00:10", "Start Match", "kkkk", false,
         "2D .C .C .C|2D .C .C .C"},
        {"taken back", "U", " Strafstoß ", "2:1", "00:10", "Abbruch", "yyyy", true, set1},
        {"done again", "R", " Strafstoß ", "2:2", "00:10", "Start Match", "kkkk", false, "2D .C .C .C|2D .C .C .C"},
    };
    for (const Row &r : rows) {
        SCOPED_TRACE(r.name);
        Script(r.script);
        EXPECT_EQ(D().lbRunde->text(), QString::fromUtf8(r.set));
        EXPECT_EQ((D().lbTeam1Tore->text() + ":" + D().lbTeam2Tore->text()).toStdString(), r.goals);
        EXPECT_EQ((audience("lbTeam1Tore") + ":" + audience("lbTeam2Tore")).toStdString(), r.goals);
        EXPECT_EQ(D().lbTimer->text(), r.clock);
        EXPECT_EQ(D().btStart->text(), r.start);
        std::string lights;
        for (TAlphaColorW c : LightsNow())
            lights += LightLetter(c);
        EXPECT_EQ(lights, r.lights);
        EXPECT_EQ(!D().rectPause->isHidden(), r.pause);
        std::array<std::array<QString, 4>, 2> texts;
        std::array<std::array<char, 4>, 2> fills;
        for (int t = 0; t < 2; ++t)
            for (int k = 0; k < 4; ++k) {
                texts[t][k] = D().lbErgTor[t][k]->text();
                fills[t][k] = FillLetter(D().recTor[t][k]->Fill());
            }
        EXPECT_EQ(CellsText(texts, fills), r.cells);
        // No golden goal played: its place stays hidden.
        EXPECT_TRUE(D().recTor[0][3]->isHidden());
    }
}

// ---------------------------------------------------------------------------------------------
// Menu commands: refusals, questions and the undo items

TEST_F(MatchTest, MenuCommandsRefuseWithTheirMessages)
{
    struct Case {
        const char *name;
        int teams;       // stored teams of the current match: 0, 1 or 2; -1: two, team 2 deleted after the sets
        int setsPlayed;  // regular 10-second sets played first
        bool setRunning; // the next set is under way when the command comes
        QAction *TAerokickMainDlg::*item; // nullptr: the Start button
        QString message; // empty: no message
        QWidget *TAerokickMainDlg::*page;
    };
    using W = TAerokickMainDlg;
    const Case cases[] = {
        {"new match, no teams", 0, 0, false, &W::mnuNeuesMatch, kTeamsMissing, &W::tabTeams},
        {"new match, team 2 missing", 1, 0, false, &W::mnuNeuesMatch, kTeamsMissing, &W::tabTeams},
        {"start, no teams", 0, 0, false, nullptr, kTeamsMissing, &W::tabTeams},
        {"start, team 2 missing", 1, 0, false, nullptr, kTeamsMissing, &W::tabTeams},
        {"golden goal in set 1", 2, 0, false, &W::mnuGoldenRound, kNoThreeSets, &W::tabMain},
        {"golden goal while set 3 runs", 2, 2, true, &W::mnuGoldenRound, kNoThreeSets, &W::tabMain},
        {"golden goal, no teams", 0, 0, false, &W::mnuGoldenRound, kNoThreeSets, &W::tabMain},
        // Far enough on, but a team has been deleted since: refused for the team alone.
        {"golden goal after three sets, team 2 deleted", -1, 3, false, &W::mnuGoldenRound, kNoThreeSets,
         &W::tabMain},
        {"penalty in set 1", 2, 0, false, &W::mnuStrafStoss, kNotBegun, &W::tabMain},
        {"penalty while set 1 runs", 2, 0, true, &W::mnuStrafStoss, kNotBegun, &W::tabMain},
        {"penalty, no teams", 0, 0, false, &W::mnuStrafStoss, kNotBegun, &W::tabMain},
        {"penalty in set 2, team 2 deleted", -1, 1, false, &W::mnuStrafStoss, kNotBegun, &W::tabMain},
        {"finish in set 1", 2, 0, false, &W::mnuMatchFertig, QString(), &W::tabMain},
        {"finish while set 2 runs", 2, 1, true, &W::mnuMatchFertig, QString(), &W::tabMain},
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(c.name);
        OpenAfresh();
        if (c.teams == 2 || c.teams == -1) {
            Prepare();
        } else {
            TenSecondSets();
            if (c.teams == 1)
                S().SaveTeam(S().GetTeam1(), true);
        }
        for (int i = 0; i < c.setsPlayed; ++i)
            PlaySet(1, 0);
        if (c.teams == -1) {
            S().DeleteTeam(team2);
            ASSERT_LT(S().GetTeam2()->Id(), 0);
        }
        if (c.setRunning) {
            ASSERT_TRUE(Press('s'));
            Run(5);
        }
        D().mnuInfo->trigger(); // the commands show their page themselves
        const Screen before = Now();
        const int matches = S().Matches().Count();
        const auto rows = MatchRows();
        if (c.item)
            (D().*c.item)->trigger();
        else
            D().btStart->click();
        EXPECT_EQ(D().TabControl1->currentWidget(), D().*c.page);
        if (c.message.isEmpty())
            EXPECT_TRUE(dialogs->messages.empty());
        else
            EXPECT_EQ(dialogs->messages, std::vector<QString>{c.message});
        EXPECT_TRUE(dialogs->questions.empty());
        Screen expected = before;
        expected.messages = dialogs->messages.size();
        EXPECT_EQ(Now(), expected);
        EXPECT_EQ(S().Matches().Count(), matches);
        EXPECT_EQ(MatchRows(), rows);
    }
}

// "Match beenden" in set 3 asks first; No leaves the set running as it was. What Yes does to the
// match is the controller's (test_match_flow).
TEST_F(MatchTest, FinishMatchAsksInSetThree)
{
    PlaySet(1, 0);
    PlaySet(0, 2);
    ASSERT_TRUE(Press('s'));
    Run(5);
    Keys("xx");
    D().mnuHilfe->trigger();

    dialogs->answers = {false};
    const Screen before = Now();
    D().mnuMatchFertig->trigger();
    EXPECT_EQ(dialogs->questions, std::vector<QString>{kAskFinish});
    EXPECT_EQ(D().TabControl1->currentWidget(), D().tabMain);
    Screen expected = before;
    expected.questions = 1;
    EXPECT_EQ(Now(), expected);
    EXPECT_FALSE(S().GetMatchFertig());
    EXPECT_EQ(Stored(), Expected({1, 0, 0, 0}, {0, 2, 0, 0}));

    dialogs->answers = {true};
    D().mnuMatchFertig->trigger();
    EXPECT_EQ(dialogs->questions.size(), 2u);
    EXPECT_TRUE(S().GetMatchFertig());
    EXPECT_EQ(D().btStart->text(), "Start Match");
    EXPECT_EQ(MatchRows(), (std::vector<std::vector<int>>{{team1, team2, 1}}));

    // A closed match is still in set 3: asked again, and closing it again keeps what is stored.
    dialogs->answers = {true};
    D().mnuMatchFertig->trigger();
    EXPECT_EQ(dialogs->questions.size(), 3u);
    EXPECT_EQ(Stored(), Expected({1, 0, 2, 0}, {0, 2, 0, 0}));
}

// The undo and redo items name the action they take back or do again; triggered, they act.
TEST_F(MatchTest, UndoAndRedoItemsNameTheirAction)
{
    struct Case {
        const char *name;
        const char *setup;
        const char *action;
        const char *undoText;
    };
    const Case cases[] = {
        {"goal team 1", "sttttt", "x", "Tor Team 1"},
        {"set end by time", "sttttxm", "T", "Satzende"},
        {"abort with the Start button", "sttttxxttt", "A", "Abbruch"},
        {"match end from the menu", "sttttxTsttttmT", "F", "Match beenden"},
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(c.name);
        Reopen();
        Script(c.setup);
        EXPECT_FALSE(D().mnuWiederholen->isEnabled());
        const Screen before = Now();
        Script(c.action);
        const Screen after = Now();
        ASSERT_NE(after, before);
        EXPECT_EQ(D().mnuRueckgaengig->text(), QString::fromUtf8("Rückgängig: ") + c.undoText);
        EXPECT_TRUE(D().mnuRueckgaengig->isEnabled());
        Script("U");
        EXPECT_EQ(D().mnuWiederholen->text(), QString("Wiederholen: ") + c.undoText);
        EXPECT_TRUE(D().mnuWiederholen->isEnabled());
        EXPECT_EQ(Now().round, before.round);
        EXPECT_EQ(Now().tore1, before.tore1);
        Script("R");
        EXPECT_EQ(Now().round, after.round);
        EXPECT_EQ(Now().tore1, after.tore1);
        EXPECT_EQ(Now().start, after.start);
    }
}

// ---------------------------------------------------------------------------------------------
// Other pages, closing, a kept set, the sound output

using WindowDuringASet = MatchTest;

TEST_F(WindowDuringASet, ALookAtHelpInfoOrSettingsLeavesTheRunningSetAlone)
{
    Script("sttttttt"); // 00:07 left
    for (QAction *page : {D().mnuHilfe, D().mnuInfo, D().mnuEinstellung}) {
        const QString clock = D().lbTimer->text();
        page->trigger();
        D().rbZeit2Min->setChecked(true);
        for (QPushButton *back : {D().btHilfeZurueck, D().btInfoZurueck, D().CornerButton1})
            if (back->isVisible())
                back->click();
        EXPECT_EQ(D().lbTimer->text(), clock);
        EXPECT_TRUE(D().TimerCountDown->isActive());
    }
    Script("T");
    EXPECT_EQ(Stored(), Expected({0, 0, 0, 0}, {0, 0, 0, 0}));
    // the new length applies from the next set
    Script("s");
    EXPECT_EQ(D().lbTimer->text(), "02:00");
}

// A goal is painted before the set under way is written, and written right after the paint, well
// before the controller's own timer would.
TEST_F(WindowDuringASet, AGoalIsPaintedBeforeItIsWritten)
{
    Script("sttttt");
    D().show();
    QTest::qWait(50);
    ASSERT_FALSE(D().Match().KeepDue());
    auto changes = [this] { return Rows("select total_changes()")[0][0].toLongLong(); };
    struct PaintWatch : QObject {
        std::function<void()> onPaint;
        bool eventFilter(QObject *, QEvent *e) override
        {
            if (e->type() == QEvent::Paint)
                onPaint();
            return false;
        }
    } watch;
    const qint64 before = changes();
    qint64 atPaint = -1;
    watch.onPaint = [&] {
        if (atPaint < 0 && D().lbTeam1Tore->text() == "1")
            atPaint = changes();
    };
    D().lbTeam1Tore->installEventFilter(&watch);
    QElapsedTimer since;
    since.start();
    ASSERT_TRUE(Press('x'));
    EXPECT_TRUE(D().Match().KeepDue());
    EXPECT_TRUE(QTest::qWaitFor([&] { return !D().Match().KeepDue(); }, 150));
    EXPECT_LT(since.elapsed(), 150);
    EXPECT_EQ(atPaint, before) << "the goal was written before it was painted";
    EXPECT_GT(changes(), before);
}

TEST_F(WindowDuringASet, ClosingAsksFirst)
{
    Script("sttttx");
    dialogs->answers.push_back(false);
    EXPECT_FALSE(D().close());
    ASSERT_EQ(dialogs->questions.size(), 1u);
    EXPECT_EQ(dialogs->questions[0], AerokickTexts::cAskCloseDuringSet);
    EXPECT_TRUE(D().TimerCountDown->isActive());
    dialogs->answers.push_back(true);
    EXPECT_TRUE(D().close());
}

// A crash (the window goes without closing) keeps the set; the next start asks, and Yes shows it
// paused where it was. Playing it on is the controller's (test_match_flow).
TEST_F(WindowDuringASet, ASetKeptOverACrashIsOffered)
{
    // set 1, 2:1, 00:07 shown: the clock is kept at every second shown
    Script("sttttxxmttt");
    Close();
    Open({true});
    ASSERT_EQ(dialogs->questions.size(), 1u);
    EXPECT_EQ(dialogs->questions[0],
              QString::fromUtf8("Ein unterbrochener Satz wurde gefunden: Adler – Bären, Set 1, 2:1, noch 00:07. Fortsetzen?"));
    EXPECT_FALSE(D().rectPause->isHidden());
    EXPECT_FALSE(D().TimerCountDown->isActive());
    EXPECT_EQ(LightsNow(), (Lights{0xFFFFFF00, 0xFFFFFF00, 0xFFFFFF00, 0xFFFFFF00}));
    EXPECT_EQ(D().lbTimer->text(), "00:07");
    EXPECT_EQ(D().lbTeam1Tore->text(), "2");
    EXPECT_EQ(D().lbNameTeam2->text(), QString::fromUtf8("Bären"));
    Script("pttttxT"); // resumed with the start signal, a goal, the set's end
    // the stored set is not offered again
    Close();
    Open();
    EXPECT_TRUE(dialogs->questions.empty());
}

TEST_F(WindowDuringASet, ASetKeptOverACrashCanBeGivenUp)
{
    Script("sttttxx");
    Close();
    Open({false});
    ASSERT_EQ(dialogs->questions.size(), 1u);
    EXPECT_TRUE(D().rectPause->isHidden());
    EXPECT_FALSE(D().TimerCountDown->isActive());
    EXPECT_EQ(D().lbTeam1Tore->text(), "0");
    EXPECT_EQ(D().btStart->text(), "Start Match");
    EXPECT_EQ(LightsNow(), (Lights{kBlack, kBlack, kBlack, kBlack}));
    EXPECT_EQ(S().GetRundenErgebnis(1), 0);
    Close();
    Open();
    EXPECT_TRUE(dialogs->questions.empty());
}

// The sound output is woken when teams are chosen and kept awake while a set runs.
TEST_F(WindowDuringASet, TheSoundOutputIsPreparedForTheMatch)
{
    const int atStart = sound->prepared;
    D().edTeamName1->setText("Adler Nord");
    D().SetTeam1ByEdits(); // the team editor shows the team on the scoreboard
    EXPECT_GT(sound->prepared, atStart) << "a team chosen";
    const int before = sound->prepared;
    Script("stttt");
    EXPECT_GE(sound->prepared, before + 4) << "each second of a set";
}
