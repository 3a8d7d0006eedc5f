// Running a match on the scoreboard: the set clock and start signal, the match keys, the
// "Match" menu commands, the end of a set with its overview cells, and what reaches the database.
#include "window_test_support.h"

#include "AerokickAudience.h"
#include "AerokickTexts.h"

#include <QLineEdit>
#include <QTest>
#include <QTimer>
#include <array>
#include <functional>
#include <ostream>

using namespace wintest;

namespace {

constexpr TAlphaColorW kBlack = 0xFF000000, kRed = 0xFFFF0000, kGreen = 0xFF90EE90, kYellow = 0xFFFFFF00;
constexpr TAlphaColorW kWinner = 0xFF90EE90, kLoser = 0xFFF08080, kDraw = 0xFFFFFFE0, kCleared = 0xFFD3D3D3;

const QString kTeamsMissing = AerokickTexts::cTeamsMissing;
const QString kNoThreeSets = AerokickTexts::cNoThreeSets;
const QString kNotBegun = AerokickTexts::cNotBegun;
const QString kAskNewMatch = AerokickTexts::cAskNewMatch;
const QString kAskFinish = AerokickTexts::cAskFinish;
const QString kPenaltyLabel = AerokickTexts::cPenaltySet;

using Lights = std::array<TAlphaColorW, 4>;

// Everything the operator sees or hears of the match flow, plus the flow flags behind it.
struct Screen {
    bool timer, running, pause, pauseShown, penalty;
    int counter, round, goals1, goals2;
    QString runde, tore1, tore2, clock, start;
    Lights lights;
    size_t sounds, questions, messages;
    bool operator==(const Screen &) const = default;
};

void PrintTo(const Screen &s, std::ostream *os)
{
    *os << "{timer " << s.timer << ", running " << s.running << ", pause " << s.pause << ", pauseShown "
        << s.pauseShown << ", penalty " << s.penalty << ", counter " << s.counter << ", set " << s.round
        << ", goals " << s.goals1 << ":" << s.goals2 << ", labels '" << s.runde.toStdString() << "' "
        << s.tore1.toStdString() << ":" << s.tore2.toStdString() << " " << s.clock.toStdString() << " '"
        << s.start.toStdString() << "', lights " << std::hex << s.lights[0] << " " << s.lights[1] << " "
        << s.lights[2] << " " << s.lights[3] << std::dec << ", sounds " << s.sounds << ", questions "
        << s.questions << ", messages " << s.messages << "}";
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
        if (match)
            S().ClearLaufenderSatz();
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
                Access::MatchRunning(D()),
                Access::IsPause(D()),
                !D().rectPause->isHidden(),
                Access::IsStrafStoss(D()),
                Access::CountDownCounter(D()),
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
    void PlayMatch(int a1, int a2, int b1, int b2, int c1, int c2)
    {
        PlaySet(a1, a2);
        PlaySet(b1, b2);
        PlaySet(c1, c2);
        ASSERT_TRUE(S().GetMatchFertig());
    }

    // A set cell of the overview: its number and fill, for team 1 or 2 and set 1 to 3.
    std::pair<QString, TAlphaColorW> Cell(int team, int set)
    {
        return {D().lbErgTor[team - 1][set - 1]->text(), D().recTor[team - 1][set - 1]->Fill()};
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
// The clock

TEST_F(MatchTest, TenSecondSetTickByTick)
{
    ASSERT_TRUE(Press('s'));
    EXPECT_EQ(D().lbTimer->text(), "00:10");
    EXPECT_EQ(D().btStart->text(), "Abbruch");
    EXPECT_EQ(D().lbRunde->text(), "1");
    EXPECT_EQ(LightsNow(), (Lights{kBlack, kBlack, kBlack, kBlack}));
    EXPECT_TRUE(sound->played.empty());

    struct Step {
        Lights lights;
        const char *sound; // nullptr: silent
        const char *clock;
        bool running;
    };
    const Step steps[] = {
        {{kRed, kBlack, kBlack, kBlack}, "beep", "00:10", false},
        {{kRed, kRed, kBlack, kBlack}, "beep", "00:10", false},
        {{kRed, kRed, kRed, kBlack}, "beep", "00:10", false},
        {{kGreen, kGreen, kGreen, kGreen}, "horn", "00:10", true},
        {{kGreen, kGreen, kGreen, kGreen}, nullptr, "00:09", true},
        {{kGreen, kGreen, kGreen, kGreen}, nullptr, "00:08", true},
        {{kGreen, kGreen, kGreen, kGreen}, nullptr, "00:07", true},
        {{kGreen, kGreen, kGreen, kGreen}, nullptr, "00:06", true},
        {{kGreen, kGreen, kGreen, kGreen}, nullptr, "00:05", true},
        {{kGreen, kGreen, kGreen, kGreen}, nullptr, "00:04", true},
        {{kGreen, kGreen, kGreen, kGreen}, nullptr, "00:03", true},
        {{kGreen, kGreen, kGreen, kGreen}, nullptr, "00:02", true},
        {{kGreen, kGreen, kGreen, kGreen}, nullptr, "00:01", true},
        {{kBlack, kBlack, kBlack, kBlack}, "horn", "00:00", false},
    };
    int tick = 0;
    for (const Step &st : steps) {
        SCOPED_TRACE(testing::Message() << "tick " << ++tick);
        const size_t before = sound->played.size();
        Run(1);
        EXPECT_EQ(LightsNow(), st.lights);
        EXPECT_EQ(D().lbTimer->text(), st.clock);
        EXPECT_EQ(Access::MatchRunning(D()), st.running);
        if (st.sound) {
            ASSERT_EQ(sound->played.size(), before + 1);
            EXPECT_EQ(sound->played.back(), st.sound);
        } else {
            EXPECT_EQ(sound->played.size(), before);
        }
        // Set 1 is in the database only once it has ended.
        EXPECT_EQ(MatchRows().size(), tick < 14 ? 0u : 1u);
    }
    // The set has ended: timer off, overview of set 1 painted, the match in set 2.
    EXPECT_FALSE(D().TimerCountDown->isActive());
    EXPECT_EQ(Access::CountDownCounter(D()), 0);
    EXPECT_EQ(D().btStart->text(), "Start Match");
    EXPECT_EQ(Cell(1, 1), std::make_pair(QString("0"), kDraw));
    EXPECT_EQ(Cell(2, 1), std::make_pair(QString("0"), kDraw));
    EXPECT_EQ(S().GetAktRunde(), 2);
    EXPECT_EQ(D().lbRunde->text(), "1"); // the ended set stays shown until the next start
}

// Real timer ticks come a little early or late: each still counts as its whole second, and the set
// ends on the tenth tick after green, not one tick later.
TEST_F(MatchTest, UnevenTicksCountAsWholeSeconds)
{
    struct Case {
        const char *name;
        std::vector<qint64> ms; // lengths of the ten ticks after green
    };
    const Case cases[] = {
        {"each 1 ms early", std::vector<qint64>(10, 999)},
        {"each 1 ms late", std::vector<qint64>(10, 1001)},
        {"each 40 ms early", std::vector<qint64>(10, 960)},
        {"jitter", {1003, 996, 1010, 990, 999, 1002, 985, 1012, 1001, 998}},
        {"late tick caught up", {1000, 1400, 600, 1000, 1000, 1000, 1000, 1000, 1000, 999}},
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(c.name);
        Open();
        Prepare();
        ASSERT_TRUE(Press('s'));
        Run(4);
        ASSERT_TRUE(Access::MatchRunning(D()));
        for (int k = 1; k <= 10; ++k) {
            SCOPED_TRACE(testing::Message() << "tick " << k << " after green");
            ASSERT_TRUE(D().TimerCountDown->isActive());
            Tick(c.ms[k - 1]);
            if (k < 10) {
                EXPECT_EQ(D().lbTimer->text(), QString("00:%1").arg(10 - k, 2, 10, QChar('0')));
                EXPECT_TRUE(Access::MatchRunning(D()));
            }
        }
        EXPECT_EQ(D().lbTimer->text(), "00:00");
        EXPECT_FALSE(D().TimerCountDown->isActive());
        EXPECT_EQ(S().GetAktRunde(), 2);
    }
}

// Penalty length under each set-length choice.
TEST_F(MatchTest, PenaltyLengthFollowsTheSetChoice)
{
    struct Case {
        QRadioButton *TAerokickMainDlg::*choice;
        const char *set, *penalty;
        int ticksToEnd;
    };
    const Case cases[] = {
        {&TAerokickMainDlg::rbZeit3Min, "03:00", "00:10", 10},
        {&TAerokickMainDlg::rbZeit2Min, "02:00", "02:00", 120},
        {&TAerokickMainDlg::rbZeit1Min, "01:00", "01:00", 60},
        {&TAerokickMainDlg::rbZeit10Seconds, "00:10", "00:10", 10},
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(c.penalty);
        Reopen();
        PlaySet(1, 0); // 10 s; then the choice under test
        (D().*c.choice)->setChecked(true);
        ASSERT_TRUE(Press('s'));
        EXPECT_EQ(D().lbTimer->text(), c.set);
        D().btStart->click(); // abort set 2
        D().mnuStrafStoss->trigger();
        EXPECT_EQ(D().lbTimer->text(), c.penalty);
        Run(4 + c.ticksToEnd - 1);
        EXPECT_TRUE(D().TimerCountDown->isActive());
        EXPECT_EQ(D().lbTimer->text(), "00:01");
        Run(1);
        EXPECT_FALSE(D().TimerCountDown->isActive());
        EXPECT_EQ(S().GetAktRunde(), 2);
    }
}

// A pause 65.7 s into a 3-minute set leaves 1:55, which runs from the next green light.
TEST_F(MatchTest, PauseTakesOffWholeSecondsAndResumeRunsTheRest)
{
    D().rbZeit3Min->setChecked(true);
    ASSERT_TRUE(Press('s'));
    EXPECT_EQ(D().lbTimer->text(), "03:00");
    Run(4);
    Run(1);
    EXPECT_EQ(D().lbTimer->text(), "02:59");
    Run(64);
    EXPECT_EQ(D().lbTimer->text(), "01:55");
    ticks->now += 700; // 65.7 s since the green light
    ASSERT_TRUE(Press('p'));
    EXPECT_EQ(Access::MillisToStop(D()), 115000);
    EXPECT_EQ(D().lbTimer->text(), "01:55");
    EXPECT_FALSE(D().TimerCountDown->isActive());
    EXPECT_TRUE(Access::IsPause(D()));
    EXPECT_FALSE(Access::MatchRunning(D()));
    EXPECT_FALSE(D().rectPause->isHidden());
    EXPECT_EQ(LightsNow(), (Lights{kYellow, kYellow, kYellow, kYellow}));
    EXPECT_EQ(sound->played.back(), "horn");

    ticks->now += 42'345; // the pause itself costs nothing
    ASSERT_TRUE(Press('p'));
    EXPECT_TRUE(D().TimerCountDown->isActive());
    EXPECT_FALSE(Access::IsPause(D()));
    EXPECT_TRUE(Access::MatchRunning(D()));
    EXPECT_TRUE(D().rectPause->isHidden());
    EXPECT_EQ(Access::CountDownCounter(D()), 0);

    // The repeated start signal turns the lights red over the yellow ones.
    const Lights signal[] = {{kRed, kYellow, kYellow, kYellow}, {kRed, kRed, kYellow, kYellow}, {kRed, kRed, kRed, kYellow}};
    for (const Lights &l : signal) {
        sound->played.clear();
        Run(1);
        EXPECT_EQ(LightsNow(), l);
        EXPECT_EQ(sound->played, std::vector<std::string>{"beep"});
        EXPECT_EQ(D().lbTimer->text(), "01:55");
    }
    Run(1);
    EXPECT_EQ(LightsNow(), (Lights{kGreen, kGreen, kGreen, kGreen}));
    EXPECT_EQ(sound->played.back(), "horn");
    Run(1);
    EXPECT_EQ(D().lbTimer->text(), "01:54");
    Run(113);
    EXPECT_EQ(D().lbTimer->text(), "00:01");
    EXPECT_TRUE(D().TimerCountDown->isActive());
    Run(1); // 115 s after the new green light
    EXPECT_EQ(D().lbTimer->text(), "00:00");
    EXPECT_FALSE(D().TimerCountDown->isActive());
    EXPECT_EQ(S().GetAktRunde(), 2);
}

// The clock stands still during a repeated start signal: a pause then takes off nothing,
// whichever light it comes at.
TEST_F(MatchTest, PauseDuringRepeatedStartSignalTakesOffNothing)
{
    for (int redLights = 0; redLights <= 3; ++redLights) {
        SCOPED_TRACE(testing::Message() << redLights << " red lights");
        Reopen();
        D().rbZeit3Min->setChecked(true);
        ASSERT_TRUE(Press('s'));
        Run(4 + 65);
        ticks->now += 700;
        ASSERT_TRUE(Press('p'));
        ticks->now += 10'000;
        ASSERT_TRUE(Press('p'));
        Run(redLights);
        ticks->now += 300;
        ASSERT_TRUE(Press('p')); // pauses: the repeated signal runs with the set
        EXPECT_TRUE(Access::IsPause(D()));
        EXPECT_EQ(Access::MillisToStop(D()), 115000);
        EXPECT_EQ(D().lbTimer->text(), "01:55");
        ticks->now += 5'000;
        ASSERT_TRUE(Press('p'));
        Run(4 + 114);
        EXPECT_EQ(D().lbTimer->text(), "00:01");
        Run(1);
        EXPECT_EQ(D().lbTimer->text(), "00:00");
        EXPECT_FALSE(D().TimerCountDown->isActive());
    }
}

// ---------------------------------------------------------------------------------------------
// Keys

namespace {

enum class State { Idle, StartSignal, Running, Paused, RepeatedSignal, Finished };
enum class Effect { None, Start, Abort, Pause, Resume, Goal1, Goal2, Ask };

const char *Name(State s)
{
    switch (s) {
    case State::Idle: return "idle";
    case State::StartSignal: return "start signal";
    case State::Running: return "running";
    case State::Paused: return "paused";
    case State::RepeatedSignal: return "repeated start signal";
    case State::Finished: return "match finished";
    }
    return "?";
}

} // namespace

class MatchKeyTest : public MatchTest {
protected:
    void Enter(State s)
    {
        switch (s) {
        case State::Idle:
            break;
        case State::StartSignal:
            Press('s');
            Run(1);
            break;
        case State::Running:
            Press('s');
            Run(5);
            break;
        case State::Paused:
            Enter(State::Running);
            Press('p');
            break;
        case State::RepeatedSignal:
            Enter(State::Paused);
            Press('p');
            Run(1);
            break;
        case State::Finished:
            PlayMatch(1, 0, 0, 1, 2, 2);
            break;
        }
    }

    // What the screen must look like after the command.
    Screen After(Screen s, Effect e)
    {
        switch (e) {
        case Effect::None:
            break;
        case Effect::Start:
            s.timer = true, s.counter = 0, s.start = "Abbruch", s.clock = "00:10", s.runde = "1";
            s.tore1 = s.tore2 = "0";
            break;
        case Effect::Abort:
            s.timer = s.running = false, s.counter = 0, s.start = "Start Match", s.clock = "00:10";
            s.lights = {kBlack, kBlack, kBlack, kBlack};
            break;
        case Effect::Pause:
            s.timer = s.running = false, s.pause = s.pauseShown = true, s.sounds += 1;
            s.lights = {kYellow, kYellow, kYellow, kYellow};
            break;
        case Effect::Resume:
            s.timer = s.running = true, s.pause = s.pauseShown = false, s.counter = 0;
            break;
        case Effect::Goal1:
            s.goals1 += 1, s.tore1 = QString::number(s.goals1);
            break;
        case Effect::Goal2:
            s.goals2 += 1, s.tore2 = QString::number(s.goals2);
            break;
        case Effect::Ask:
            s.questions += 1;
            break;
        }
        return s;
    }
};

// Every match key in either case, an unused letter and a key without a character, in every
// state of the flow.
TEST_F(MatchKeyTest, KeyTableInEveryState)
{
    struct Case {
        State state;
        Effect s, x, m, p;
    };
    const Case cases[] = {
        {State::Idle, Effect::Start, Effect::None, Effect::None, Effect::None},
        {State::StartSignal, Effect::Abort, Effect::None, Effect::None, Effect::None},
        {State::Running, Effect::None, Effect::Goal1, Effect::Goal2, Effect::Pause},
        {State::Paused, Effect::None, Effect::None, Effect::None, Effect::Resume},
        {State::RepeatedSignal, Effect::None, Effect::Goal1, Effect::Goal2, Effect::Pause},
        {State::Finished, Effect::Ask, Effect::None, Effect::None, Effect::None},
    };
    for (const Case &c : cases) {
        const std::pair<char, Effect> keys[] = {{'s', c.s}, {'S', c.s}, {'x', c.x}, {'X', c.x}, {'m', c.m},
                                                {'M', c.m}, {'p', c.p}, {'P', c.p}, {'a', Effect::None},
                                                {'\0', Effect::None}, {'\x1b', Effect::None}};
        for (const auto &[key, effect] : keys) {
            SCOPED_TRACE(testing::Message() << Name(c.state) << ", key '" << (key ? key : '-') << "'");
            Reopen();
            Enter(c.state);
            dialogs->answers = {false};
            const Screen before = Now();
            const bool taken = Press(key);
            EXPECT_EQ(taken, effect != Effect::None);
            EXPECT_EQ(Now(), After(before, effect));
            if (effect == Effect::Ask)
                EXPECT_EQ(dialogs->questions.back(), kAskNewMatch);
        }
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
    Enter(State::Running);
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

// ---------------------------------------------------------------------------------------------
// Sets, golden goal, penalty and the database

TEST_F(MatchTest, ThreeSetsToTheFinishedMatch)
{
    struct Set {
        int g1, g2;
        std::pair<QString, TAlphaColorW> cell1, cell2;
        int fertig, nextRound;
    };
    const Set sets[] = {
        {2, 1, {"2", kWinner}, {"1", kLoser}, 0, 2},
        {0, 3, {"0", kLoser}, {"3", kWinner}, 0, 3},
        {1, 1, {"1", kDraw}, {"1", kDraw}, 1, 3},
    };
    std::array<int, 4> stored1{}, stored2{};
    for (int n = 1; n <= 3; ++n) {
        const Set &s = sets[n - 1];
        SCOPED_TRACE(testing::Message() << "set " << n);
        ASSERT_TRUE(Press('s'));
        EXPECT_EQ(D().lbRunde->text(), QString::number(n));
        EXPECT_EQ(D().lbTeam1Tore->text(), "0");
        EXPECT_EQ(D().lbTeam2Tore->text(), "0");
        // x and m count only once the lights are green.
        EXPECT_FALSE(Press('x'));
        Run(3);
        EXPECT_FALSE(Press('m'));
        EXPECT_EQ(S().GetRundenErgebnis(1) + S().GetRundenErgebnis(2), 0);
        Run(1);
        for (int i = 0; i < s.g1; ++i)
            ASSERT_TRUE(Press('x'));
        for (int i = 0; i < s.g2; ++i)
            ASSERT_TRUE(Press('m'));
        EXPECT_EQ(D().lbTeam1Tore->text(), QString::number(s.g1));
        EXPECT_EQ(D().lbTeam2Tore->text(), QString::number(s.g2));
        Run(10);
        ASSERT_FALSE(D().TimerCountDown->isActive());
        EXPECT_EQ(Cell(1, n), s.cell1);
        EXPECT_EQ(Cell(2, n), s.cell2);
        for (int later = n + 1; later <= 3; ++later) {
            EXPECT_EQ(Cell(1, later), std::make_pair(QString(), kCleared));
            EXPECT_EQ(Cell(2, later), std::make_pair(QString(), kCleared));
        }
        EXPECT_EQ(D().btStart->text(), "Start Match");
        EXPECT_EQ(D().lbTeam1Tore->text(), QString::number(s.g1));
        EXPECT_EQ(D().lbTeam2Tore->text(), QString::number(s.g2));
        EXPECT_EQ(S().GetAktRunde(), s.nextRound);
        EXPECT_EQ(S().GetMatchFertig(), s.fertig == 1);
        stored1[n - 1] = s.g1;
        stored2[n - 1] = s.g2;
        EXPECT_EQ(MatchRows(), (std::vector<std::vector<int>>{{team1, team2, s.fertig}}));
        EXPECT_EQ(Stored(), Expected(stored1, stored2));
    }
    // The finished match asks before anything else starts.
    dialogs->answers = {false};
    D().btStart->click();
    ASSERT_EQ(dialogs->questions, std::vector<QString>{kAskNewMatch});
    EXPECT_FALSE(D().TimerCountDown->isActive());
    EXPECT_EQ(S().Matches().Count(), 1);
    dialogs->answers = {true};
    D().btStart->click();
    EXPECT_EQ(dialogs->questions.size(), 2u);
    EXPECT_EQ(S().Matches().Count(), 2);
    EXPECT_FALSE(S().GetMatchFertig());
    EXPECT_EQ(S().GetAktRunde(), 1);
    EXPECT_EQ(S().GetTeam1()->Id(), team1);
    EXPECT_EQ(S().GetTeam2()->Id(), team2);
    EXPECT_TRUE(D().TimerCountDown->isActive());
    EXPECT_EQ(D().btStart->text(), "Abbruch");
    EXPECT_EQ(D().lbRunde->text(), "1");
    for (int team = 1; team <= 2; ++team)
        for (int set = 1; set <= 3; ++set)
            EXPECT_EQ(Cell(team, set), std::make_pair(QString(), kCleared));
    EXPECT_EQ(MatchRows().size(), 1u); // the new match is stored at its first set end
}

// Golden-goal sets after a 2:2 in set 3: each one shows in its own place, its scorer with a "+";
// the set-3 cells keep their own result.
TEST_F(MatchTest, GoldenGoalSetsShowInTheirOwnPlaceWithTheMark)
{
    PlayMatch(1, 0, 0, 1, 2, 2);
    struct Golden {
        char key; // '\0': the time runs out
        const char *text1, *text2;
        TAlphaColorW fill1, fill2;
        int r4a, r4b;
    };
    const Golden sets[] = {
        {'x', "1+", "0", kWinner, kLoser, 1, 0},
        {'x', "1+", "0", kWinner, kLoser, 1, 0},
        {'m', "0", "1+", kLoser, kWinner, 0, 1},
        {'\0', "0", "0", kDraw, kDraw, 0, 0},
    };
    int n = 0;
    for (const Golden &g : sets) {
        SCOPED_TRACE(testing::Message() << "golden-goal set " << ++n);
        D().mnuGoldenRound->trigger();
        EXPECT_TRUE(dialogs->messages.empty());
        EXPECT_EQ(S().GetAktRunde(), 4);
        EXPECT_EQ(D().lbRunde->text(), "4");
        EXPECT_EQ(D().lbTeam1Tore->text(), "0");
        EXPECT_EQ(D().lbTeam2Tore->text(), "0");
        EXPECT_EQ(S().GetRundenErgebnis(1) + S().GetRundenErgebnis(2), 0);
        EXPECT_EQ(D().btStart->text(), "Abbruch");
        Run(4 + 3);
        if (g.key) {
            sound->played.clear();
            ASSERT_TRUE(Press(g.key));
            // The goal decides at once; the clock keeps what was left.
            EXPECT_FALSE(D().TimerCountDown->isActive());
            EXPECT_EQ(sound->played, std::vector<std::string>{"horn"});
            EXPECT_EQ(D().lbTimer->text(), "00:07");
            EXPECT_EQ(g.key == 'x' ? D().lbTeam1Tore->text() : D().lbTeam2Tore->text(), "1");
        } else {
            Run(7);
            EXPECT_EQ(D().lbTimer->text(), "00:00");
        }
        EXPECT_FALSE(D().TimerCountDown->isActive());
        EXPECT_FALSE(Access::MatchRunning(D()));
        EXPECT_EQ(LightsNow(), (Lights{kBlack, kBlack, kBlack, kBlack}));
        EXPECT_EQ(D().btStart->text(), "Start Match");
        EXPECT_EQ(Cell(1, 4), std::make_pair(QString(g.text1), g.fill1));
        EXPECT_EQ(Cell(2, 4), std::make_pair(QString(g.text2), g.fill2));
        EXPECT_FALSE(D().recTor[0][3]->isHidden());
        EXPECT_EQ(Cell(1, 3), std::make_pair(QString("2"), kDraw)); // the sets untouched
        EXPECT_EQ(Cell(1, 1), std::make_pair(QString("1"), kWinner));
        EXPECT_EQ(S().GetAktRunde(), 4);
        EXPECT_EQ(MatchRows(), (std::vector<std::vector<int>>{{team1, team2, 1}}));
        EXPECT_EQ(Stored(), Expected({1, 0, 2, g.r4a}, {0, 1, 2, g.r4b}));
    }
}

// A penalty counts into the set played last and brings the match back to the set it was in.
TEST_F(MatchTest, PenaltyCountsIntoThePreviousSet)
{
    struct Case {
        const char *name;
        int setsBefore;  // regular sets played before the penalty
        char key;        // '\0': the penalty runs out without a goal
        int penaltySet;  // the set the goal counts into
        std::array<int, 4> stored1, stored2;
        std::pair<QString, TAlphaColorW> cell1, cell2;
    };
    const Case cases[] = {
        {"during set 3, team 2 scores", 2, 'm', 2, {1, 1, 0, 0}, {0, 2, 0, 0}, {"1", kLoser}, {"2", kWinner}},
        {"during set 3, team 1 scores", 2, 'x', 2, {1, 2, 0, 0}, {0, 1, 0, 0}, {"2", kWinner}, {"1", kLoser}},
        {"during set 3, no goal", 2, '\0', 2, {1, 1, 0, 0}, {0, 1, 0, 0}, {"1", kDraw}, {"1", kDraw}},
        {"during set 2, team 2 scores", 1, 'm', 1, {1, 0, 0, 0}, {1, 0, 0, 0}, {"1", kDraw}, {"1", kDraw}},
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(c.name);
        Reopen();
        PlaySet(1, 0);
        if (c.setsBefore == 2)
            PlaySet(1, 1);
        const int setAfter = c.setsBefore + 1;
        D().mnuStrafStoss->trigger();
        EXPECT_TRUE(dialogs->messages.empty());
        EXPECT_TRUE(Access::IsStrafStoss(D()));
        EXPECT_EQ(S().GetAktRunde(), c.penaltySet);
        EXPECT_EQ(D().lbRunde->text(), kPenaltyLabel);
        // The counters show the goals the set already has.
        EXPECT_EQ(D().lbTeam1Tore->text(), QString::number(S().GetRundenErgebnis(1)));
        EXPECT_EQ(D().lbTeam2Tore->text(), QString::number(S().GetRundenErgebnis(2)));
        EXPECT_EQ(D().lbTeam1Tore->text(), "1");
        EXPECT_EQ(D().lbTimer->text(), "00:10");
        Run(4 + 2);
        if (c.key)
            ASSERT_TRUE(Press(c.key));
        else
            Run(8);
        EXPECT_FALSE(D().TimerCountDown->isActive());
        EXPECT_FALSE(Access::IsStrafStoss(D()));
        EXPECT_EQ(S().GetAktRunde(), setAfter);
        EXPECT_FALSE(S().GetMatchFertig());
        EXPECT_EQ(Cell(1, c.penaltySet), c.cell1);
        EXPECT_EQ(Cell(2, c.penaltySet), c.cell2);
        EXPECT_EQ(Cell(1, setAfter), std::make_pair(QString(), kCleared));
        EXPECT_EQ(Stored(), Expected(c.stored1, c.stored2));
        EXPECT_EQ(MatchRows(), (std::vector<std::vector<int>>{{team1, team2, 0}}));
        // The next start plays the regular set.
        ASSERT_TRUE(Press('s'));
        EXPECT_EQ(D().lbRunde->text(), QString::number(setAfter));
        EXPECT_EQ(D().lbTeam1Tore->text(), "0");
        EXPECT_EQ(D().lbTeam2Tore->text(), "0");
        EXPECT_FALSE(Access::IsStrafStoss(D()));
    }
}

// The Start button aborts a set in any phase: the clock stops, the set's goals are dropped and
// the set is played again from 0:0; the counters show the 0:0 the model holds.
TEST_F(MatchTest, StartButtonAbortsTheSetInEveryPhase)
{
    struct Case {
        const char *name;
        const char *script; // 't' a tick, any other character a key
    };
    const Case cases[] = {
        {"start signal", "tt"},
        {"running", "tttttxm"},
        {"paused", "tttttxxp"},
        {"repeated start signal", "tttttmpptt"},
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(c.name);
        Reopen();
        PlaySet(1, 0);
        ASSERT_TRUE(Press('s'));
        for (const char *k = c.script; *k; ++k) {
            if (*k == 't')
                Run(1);
            else
                ASSERT_TRUE(Press(*k));
        }
        const Screen before = Now();
        D().btStart->click();
        const Screen expected{false, false, false, false, false, 0, 2, 0, 0, "2", "0", "0", "00:10",
                              "Start Match", {kBlack, kBlack, kBlack, kBlack}, before.sounds, 0, 0};
        EXPECT_EQ(Now(), expected);
        EXPECT_EQ(Stored(), Expected({1, 0, 0, 0}, {0, 0, 0, 0}));
        PlaySet(0, 1);
        EXPECT_EQ(Stored(), Expected({1, 0, 0, 0}, {0, 1, 0, 0}));
    }
}

// ---------------------------------------------------------------------------------------------
// Menu commands: refusals and questions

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
    EXPECT_EQ(S().GetAktRunde(), 3);
    EXPECT_FALSE(D().TimerCountDown->isActive());
    EXPECT_FALSE(Access::MatchRunning(D()));
    EXPECT_EQ(LightsNow(), (Lights{kBlack, kBlack, kBlack, kBlack}));
    EXPECT_EQ(D().lbRunde->text(), "1");
    EXPECT_EQ(D().lbTeam1Tore->text(), "0");
    EXPECT_EQ(D().lbTeam2Tore->text(), "0");
    EXPECT_EQ(D().lbTimer->text(), "00:10");
    EXPECT_EQ(D().btStart->text(), "Start Match");
    EXPECT_EQ(MatchRows(), (std::vector<std::vector<int>>{{team1, team2, 1}}));
    EXPECT_EQ(Stored(), Expected({1, 0, 2, 0}, {0, 2, 0, 0}));
}

TEST_F(MatchTest, NewMatchClearsTheBoardAndKeepsTheTeams)
{
    PlaySet(2, 1);
    ASSERT_TRUE(Press('s'));
    Run(5);
    ASSERT_TRUE(Press('m'));
    ASSERT_TRUE(Press('p'));
    D().mnuNeuesMatch->trigger();
    EXPECT_TRUE(dialogs->messages.empty());
    EXPECT_EQ(S().Matches().Count(), 2);
    EXPECT_EQ(S().GetTeam1()->Id(), team1);
    EXPECT_EQ(S().GetTeam2()->Id(), team2);
    EXPECT_EQ(S().GetTeam2()->TeamName(), QString::fromUtf8("Bären"));
    Screen expected{false, false, false, false, false, 0, 1, 0, 0, "1", "0", "0", "00:10", "Start Match",
                    {kBlack, kBlack, kBlack, kBlack}, sound->played.size(), 0, 0};
    EXPECT_EQ(Now(), expected);
    for (int team = 1; team <= 2; ++team)
        for (int set = 1; set <= 3; ++set)
            EXPECT_EQ(Cell(team, set), std::make_pair(QString(), kCleared));
    // The abandoned match keeps what was stored at its set-1 end.
    EXPECT_EQ(MatchRows(), (std::vector<std::vector<int>>{{team1, team2, 0}}));
    EXPECT_EQ(Stored(), Expected({2, 0, 0, 0}, {1, 0, 0, 0}));
}

// ---------------------------------------------------------------------------------------------
// Stored results are never overwritten with zeros

// After "Match beenden" the set-3 result stays, through every later store of the same match.
TEST_F(MatchTest, ClosedMatchKeepsItsStoredSetThree)
{
    PlaySet(1, 0);
    PlaySet(0, 1);
    ASSERT_TRUE(Press('s'));
    Run(5);
    Keys("xxm");
    dialogs->answers = {true};
    D().mnuMatchFertig->trigger();
    EXPECT_EQ(S().GetErgebnis(1)->Runde3(), 2);
    EXPECT_EQ(S().GetErgebnis(2)->Runde3(), 1);
    EXPECT_EQ(Stored(), Expected({1, 0, 2, 0}, {0, 1, 1, 0}));

    // Closed once more.
    dialogs->answers = {true};
    D().mnuMatchFertig->trigger();
    EXPECT_EQ(dialogs->questions.size(), 2u);
    EXPECT_EQ(Stored(), Expected({1, 0, 2, 0}, {0, 1, 1, 0}));

    // A penalty on the closed match adds to set 3.
    D().mnuStrafStoss->trigger();
    EXPECT_EQ(D().lbTeam1Tore->text(), "2");
    EXPECT_EQ(D().lbTeam2Tore->text(), "1");
    Run(4 + 10);
    EXPECT_FALSE(D().TimerCountDown->isActive());
    EXPECT_EQ(Stored(), Expected({1, 0, 2, 0}, {0, 1, 1, 0}));

    // A golden-goal set after it, on a match decided 2:1 in sets: asked first.
    dialogs->answers = {true};
    D().mnuGoldenRound->trigger();
    EXPECT_EQ(dialogs->questions.back(),
              "Das Match ist bereits entschieden (Sets 2:1). Trotzdem ein Goldenes Tor spielen?");
    Run(5);
    ASSERT_TRUE(Press('m'));
    EXPECT_EQ(Stored(), Expected({1, 0, 2, 0}, {0, 1, 1, 1}));
    EXPECT_EQ(Cell(1, 3), std::make_pair(QString("2"), kWinner));
    EXPECT_EQ(Cell(2, 3), std::make_pair(QString("1"), kLoser));
    EXPECT_EQ(Cell(1, 4), std::make_pair(QString("0"), kLoser));
    EXPECT_EQ(Cell(2, 4), std::make_pair(QString("1+"), kWinner));

    // A penalty in set 4 stores again.
    D().mnuStrafStoss->trigger();
    Run(5);
    ASSERT_TRUE(Press('x'));
    EXPECT_EQ(Stored(), Expected({1, 0, 2, 1}, {0, 1, 1, 1}));
    EXPECT_EQ(MatchRows(), (std::vector<std::vector<int>>{{team1, team2, 1}}));
}

// A penalty on a finished match is stored when it ends: the archive holds what was shown.
TEST_F(MatchTest, PenaltyOnAFinishedMatchIsStored)
{
    struct Case {
        const char *name;
        bool goldenFirst;
        char key;
        int place; // the overview's cell that shows the penalty
        std::array<int, 4> stored1, stored2;
        std::pair<QString, TAlphaColorW> cell1, cell2;
    };
    const Case cases[] = {
        {"in set 3, team 1 scores", false, 'x', 3, {1, 0, 2, 0}, {0, 1, 1, 0}, {"2", kWinner}, {"1", kLoser}},
        {"in set 3, team 2 scores", false, 'm', 3, {1, 0, 1, 0}, {0, 1, 2, 0}, {"1", kLoser}, {"2", kWinner}},
        // The penalty belongs to the golden-goal set: its place shows it, set 3 keeps its 1:1.
        {"in set 4, team 2 scores", true, 'm', 4, {1, 0, 1, 1}, {0, 1, 1, 1}, {"1", kDraw}, {"1", kDraw}},
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(c.name);
        Reopen();
        PlayMatch(1, 0, 0, 1, 1, 1);
        if (c.goldenFirst) {
            D().mnuGoldenRound->trigger();
            Run(5);
            ASSERT_TRUE(Press('x'));
        }
        const int round = S().GetAktRunde();
        D().mnuStrafStoss->trigger();
        EXPECT_EQ(S().GetAktRunde(), round);
        EXPECT_EQ(D().lbRunde->text(), kPenaltyLabel);
        EXPECT_EQ(D().lbTeam1Tore->text(), QString::number(S().GetRundenErgebnis(1)));
        EXPECT_EQ(D().lbTeam2Tore->text(), QString::number(S().GetRundenErgebnis(2)));
        Run(5);
        ASSERT_TRUE(Press(c.key));
        EXPECT_FALSE(D().TimerCountDown->isActive());
        EXPECT_EQ(S().GetAktRunde(), round);
        EXPECT_EQ(Cell(1, c.place), c.cell1);
        EXPECT_EQ(Cell(2, c.place), c.cell2);
        if (c.goldenFirst)
            EXPECT_EQ(Cell(1, 3), std::make_pair(QString("1"), kDraw));
        EXPECT_EQ(Stored(), Expected(c.stored1, c.stored2));
        EXPECT_EQ(MatchRows(), (std::vector<std::vector<int>>{{team1, team2, 1}}));
    }
}

// Aborting a penalty gives the set back its goals and the match its set.
TEST_F(MatchTest, AbortedPenaltyKeepsTheSetResult)
{
    struct Case {
        const char *name;
        int ticks;  // ticks before the abort
        bool pause; // paused before the abort
        bool key;   // abort with s instead of the button
    };
    const Case cases[] = {
        {"s during the start signal", 2, false, true},
        {"button during the start signal", 2, false, false},
        {"button while running", 6, false, false},
        {"button while paused", 6, true, false},
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(c.name);
        Reopen();
        PlaySet(1, 0);
        PlaySet(2, 1);
        D().mnuStrafStoss->trigger();
        ASSERT_EQ(S().GetAktRunde(), 2);
        Run(c.ticks);
        if (c.pause)
            ASSERT_TRUE(Press('p'));
        if (c.key)
            ASSERT_TRUE(Press('s'));
        else
            D().btStart->click();
        EXPECT_TRUE(dialogs->questions.empty());
        Screen expected{false, false, false, false, false, 0, 3, 0, 0, "3", "0", "0", "00:10", "Start Match",
                        {kBlack, kBlack, kBlack, kBlack}, sound->played.size(), 0, 0};
        EXPECT_EQ(Now(), expected);
        EXPECT_EQ(S().GetErgebnis(1)->Runde2(), 2);
        EXPECT_EQ(S().GetErgebnis(2)->Runde2(), 1);
        EXPECT_EQ(Cell(1, 2), std::make_pair(QString("2"), kWinner));
        EXPECT_EQ(Stored(), Expected({1, 2, 0, 0}, {0, 1, 0, 0}));

        // Set 3 is played next and set 2 stays as it was.
        PlaySet(0, 1);
        EXPECT_TRUE(S().GetMatchFertig());
        EXPECT_EQ(Stored(), Expected({1, 2, 0, 0}, {0, 1, 1, 0}));
        EXPECT_EQ(MatchRows(), (std::vector<std::vector<int>>{{team1, team2, 1}}));
    }
}

// Choosing "Strafstoß starten" again during a penalty restarts it for the same set.
// A penalty chosen while set 2 runs or is paused gives that set up: played again, it starts
// from 0:0 in the model as on the screen, and its old goals are never stored.
TEST_F(MatchTest, PenaltyDuringARunningSetGivesThatSetUp)
{
    for (bool paused : {false, true}) {
        SCOPED_TRACE(paused ? "paused" : "running");
        Reopen();
        PlaySet(1, 0);
        ASSERT_TRUE(Press('s'));
        Run(4);
        ASSERT_TRUE(Press('m'));
        ASSERT_TRUE(Press('m'));
        if (paused)
            ASSERT_TRUE(Press('p'));
        D().mnuStrafStoss->trigger();
        Run(4);
        ASSERT_TRUE(Press('x')); // the penalty counts into set 1
        EXPECT_EQ(S().GetAktRunde(), 2);
        EXPECT_EQ(Stored(), Expected({2, 0, 0, 0}, {0, 0, 0, 0}));
        ASSERT_TRUE(Press('s'));
        Run(4);
        EXPECT_EQ(D().lbTeam2Tore->text(), "0");
        ASSERT_TRUE(Press('m'));
        EXPECT_EQ(D().lbTeam2Tore->text(), "1");
        Run(10);
        EXPECT_EQ(Stored(), Expected({2, 0, 0, 0}, {0, 1, 0, 0}));
    }
}

// A penalty of set 1 (chosen in set 2) steps the match back to set 1; choosing it again restarts
// the penalty instead of refusing as for a match not yet begun.
TEST_F(MatchTest, RepeatedPenaltyCommandInSetOneRestartsIt)
{
    PlaySet(1, 0);
    D().mnuStrafStoss->trigger();
    ASSERT_EQ(S().GetAktRunde(), 1);
    Run(6);
    D().mnuStrafStoss->trigger();
    EXPECT_TRUE(dialogs->messages.empty());
    EXPECT_TRUE(Access::IsStrafStoss(D()));
    EXPECT_EQ(D().lbTimer->text(), "00:10");
    Run(4);
    ASSERT_TRUE(Press('m')); // the goal ends the penalty and counts into set 1
    EXPECT_FALSE(Access::IsStrafStoss(D()));
    EXPECT_EQ(S().GetAktRunde(), 2);
    EXPECT_EQ(Stored(), Expected({1, 0, 0, 0}, {1, 0, 0, 0}));
}

TEST_F(MatchTest, RepeatedPenaltyCommandStepsBackOnlyOnce)
{
    PlaySet(1, 0);
    PlaySet(2, 1);
    D().mnuStrafStoss->trigger();
    Run(6);
    D().mnuStrafStoss->trigger();
    EXPECT_EQ(S().GetAktRunde(), 2);
    EXPECT_EQ(D().lbRunde->text(), kPenaltyLabel);
    EXPECT_EQ(D().lbTeam1Tore->text(), "2");
    EXPECT_EQ(D().lbTimer->text(), "00:10");
    Run(5);
    ASSERT_TRUE(Press('m'));
    EXPECT_EQ(S().GetAktRunde(), 3);
    EXPECT_EQ(Stored(), Expected({1, 2, 0, 0}, {0, 2, 0, 0}));

    // Aborted after a second choice, it still returns to set 3 with set 2 intact.
    D().mnuStrafStoss->trigger();
    Run(2);
    D().mnuStrafStoss->trigger();
    D().btStart->click();
    EXPECT_EQ(S().GetAktRunde(), 3);
    EXPECT_EQ(S().GetErgebnis(1)->Runde2(), 2);
    EXPECT_EQ(S().GetErgebnis(2)->Runde2(), 2);
    EXPECT_EQ(S().GetErgebnis(1)->Runde1(), 1);
}

// "Goldenes Tor starten" and "Strafstoß starten" during a pause end the pause: no marker, and
// p resumes nothing, neither during the new start signal nor after the set's end.
TEST_F(MatchTest, GoldenGoalOrPenaltyDuringAPauseEndsThePause)
{
    struct Case {
        const char *name;
        bool golden;
        char endKey; // '\0': the time runs out
    };
    const Case cases[] = {
        {"golden goal, ended by a goal", true, 'x'},
        {"golden goal, ended by time", true, '\0'},
        {"penalty, ended by a goal", false, 'm'},
        {"penalty, ended by time", false, '\0'},
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(c.name);
        Reopen();
        if (c.golden) {
            PlayMatch(1, 0, 0, 1, 1, 1);
            D().mnuGoldenRound->trigger();
        } else {
            PlaySet(1, 0);
            PlaySet(0, 1);
            ASSERT_TRUE(Press('s'));
        }
        Run(6);
        ASSERT_TRUE(Press('p'));
        ASSERT_FALSE(D().rectPause->isHidden());
        (c.golden ? D().mnuGoldenRound : D().mnuStrafStoss)->trigger();
        EXPECT_TRUE(D().rectPause->isHidden());
        EXPECT_FALSE(Access::IsPause(D()));
        EXPECT_TRUE(D().TimerCountDown->isActive());
        EXPECT_EQ(Access::CountDownCounter(D()), 0);
        EXPECT_EQ(D().lbTimer->text(), "00:10");
        Run(2);
        EXPECT_FALSE(Press('p'));
        EXPECT_FALSE(Access::IsPause(D()));
        Run(2);
        EXPECT_TRUE(Access::MatchRunning(D()));
        if (c.endKey)
            ASSERT_TRUE(Press(c.endKey));
        else
            Run(10);
        EXPECT_FALSE(D().TimerCountDown->isActive());
        EXPECT_TRUE(D().rectPause->isHidden());
        EXPECT_FALSE(Access::IsPause(D()));
        EXPECT_FALSE(Press('p'));
        EXPECT_FALSE(D().TimerCountDown->isActive());
        EXPECT_FALSE(Access::MatchRunning(D()));
        EXPECT_EQ(D().btStart->text(), "Start Match");
    }
}

// ---- undo and redo, held keys, a look at help, closing, a set kept over a crash ----

class UndoTest : public MatchTest {
public:
    // s x m p keys, t one tick, T ticks until the set ends, A the Start button, G golden goal,
    // P penalty, F "Match beenden" (answered Yes).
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
            default: ASSERT_TRUE(Press(*k)) << *k;
            }
        }
    }
    // What both windows and the file show of the match.
    struct Shown {
        int runde, goals1, goals2;
        bool fertig;
        QString main1, main2, audience1, audience2;
        std::vector<std::vector<int>> stored, matches;
        bool operator==(const Shown &) const = default;
    };
    Shown Take()
    {
        auto label = [this](const char *name) {
            return D().Audience()->findChild<QLabel *>(name)->text();
        };
        return {S().GetAktRunde(), S().GetRundenErgebnis(1), S().GetRundenErgebnis(2), S().GetMatchFertig(),
                D().lbTeam1Tore->text(), D().lbTeam2Tore->text(), label("lbTeam1Tore"), label("lbTeam2Tore"),
                Stored(), MatchRows()};
    }
};

TEST_F(UndoTest, EachActionIsTakenBackWithItsStoredRowsAndDoneAgain)
{
    struct Case {
        const char *name;
        const char *setup;
        const char *action;
        const char *undoText;
        bool standsPaused;
        const char *clockAfterUndo; // what the paused set shows
    };
    const Case cases[] = {
        {"goal team 1", "sttttt", "x", "Tor Team 1", false, nullptr},
        {"goal team 2", "sttttm", "m", "Tor Team 2", false, nullptr},
        {"set end by time", "sttttxm", "T", "Satzende", true, "00:00"},
        {"second set end by time", "sttttxTsttttm", "T", "Satzende", true, "00:00"},
        {"golden goal", "sttttxTsttttmTsttttxmTGtttttt", "x", "Tor Team 1", true, "00:08"},
        {"penalty goal", "sttttxTPttttt", "m", "Tor Team 2", true, "00:09"},
        {"abort with goals", "sttttxxttt", "A", "Abbruch", true, "00:07"},
        {"match end", "sttttxTsttttmT", "F", "Match beenden", false, nullptr},
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(c.name);
        Reopen();
        D().ShowAudience();
        Script(c.setup);
        const Shown before = Take();
        Script(c.action);
        const Shown after = Take();
        ASSERT_NE(after, before);
        EXPECT_EQ(D().mnuRueckgaengig->text(), QString::fromUtf8("Rückgängig: ") + c.undoText);
        EXPECT_TRUE(D().mnuRueckgaengig->isEnabled());

        D().mnuRueckgaengig->trigger();
        EXPECT_EQ(Take(), before);
        EXPECT_EQ(D().mnuWiederholen->text(), QString("Wiederholen: ") + c.undoText);
        if (c.standsPaused) {
            EXPECT_TRUE(Access::IsPause(D()));
            EXPECT_FALSE(D().rectPause->isHidden());
            EXPECT_FALSE(D().TimerCountDown->isActive());
            EXPECT_EQ(D().lbTimer->text(), c.clockAfterUndo);
        }
        const int sounds = static_cast<int>(sound->played.size());

        D().mnuWiederholen->trigger();
        EXPECT_EQ(Take(), after);
        EXPECT_EQ(static_cast<int>(sound->played.size()), sounds) << "a redo plays no horn";
        // and back once more: undo after redo takes the stored rows back again
        D().mnuRueckgaengig->trigger();
        EXPECT_EQ(Take(), before);
    }
}

// After an undone end by time the set stands at 00:00: the missed goal is added with its key and
// ends the set again at once, stored with it; no start signal, no sound. After an undone deciding
// goal "weiter" runs the clock on at once.
TEST_F(UndoTest, AfterAnUndoneSetEndTheSetGoesOnWithoutAStartSignal)
{
    Script("sttttxT");
    D().mnuRueckgaengig->trigger();
    sound->played.clear();
    ASSERT_TRUE(Press('m'));
    EXPECT_FALSE(D().TimerCountDown->isActive());
    EXPECT_EQ(Stored(), Expected({1, 0, 0, 0}, {1, 0, 0, 0}));
    EXPECT_EQ(S().GetAktRunde(), 2);
    EXPECT_TRUE(sound->played.empty());
    // "weiter" at 00:00 ends it the same way.
    D().mnuRueckgaengig->trigger();
    ASSERT_TRUE(Press('p'));
    EXPECT_FALSE(D().TimerCountDown->isActive());
    EXPECT_EQ(Stored(), Expected({1, 0, 0, 0}, {0, 0, 0, 0}));
    EXPECT_TRUE(sound->played.empty());

    // A golden goal taken back: p runs its clock on at once, lights green, goals count.
    Reopen();
    PlayMatch(0, 0, 0, 0, 0, 0);
    Script("Gttttt");
    ASSERT_TRUE(Press('x'));
    D().mnuRueckgaengig->trigger();
    EXPECT_EQ(D().lbTimer->text(), "00:09");
    sound->played.clear();
    ASSERT_TRUE(Press('p'));
    EXPECT_TRUE(Access::MatchRunning(D()));
    EXPECT_EQ(LightsNow(), (Lights{kGreen, kGreen, kGreen, kGreen}));
    Run(1);
    EXPECT_EQ(D().lbTimer->text(), "00:08");
    ASSERT_TRUE(Press('m'));
    EXPECT_TRUE(sound->played.size() == 1u && sound->played[0] == "horn") << "only the deciding goal's horn";
    EXPECT_EQ(S().GetErgebnis(2)->Runde4(), 1);
}

TEST_F(UndoTest, KeysTypedIntoAnEditStayThere)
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

TEST_F(UndoTest, AHeldKeyCountsOnce)
{
    Script("stttt");
    for (int i = 0; i < 23; ++i) {
        QKeyEvent ev(QEvent::KeyPress, Qt::Key_X, Qt::NoModifier, "x", i > 0);
        QApplication::sendEvent(&D(), &ev);
    }
    EXPECT_EQ(S().GetRundenErgebnis(1), 1);
    EXPECT_EQ(D().lbTeam1Tore->text(), "1");
}

TEST_F(UndoTest, ALookAtHelpInfoOrSettingsLeavesTheRunningSetAlone)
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

TEST_F(UndoTest, ClosingDuringASetAsksFirst)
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

// A crash (the window goes without closing) keeps the set; the next start offers it.
TEST_F(UndoTest, ASetKeptOverACrashIsOfferedAndContinues)
{
    // set 1, 2:1, 00:07 shown; the clock is kept every 2 s, last at 00:08
    Script("sttttxxmttt");
    Close();
    Open({true});
    ASSERT_EQ(dialogs->questions.size(), 1u);
    EXPECT_EQ(dialogs->questions[0],
              QString::fromUtf8("Ein unterbrochener Satz wurde gefunden: Adler – Bären, Set 1, 2:1, noch 00:08. Fortsetzen?"));
    EXPECT_TRUE(Access::IsPause(D()));
    EXPECT_EQ(D().lbTimer->text(), "00:08");
    EXPECT_EQ(D().lbTeam1Tore->text(), "2");
    EXPECT_EQ(D().lbNameTeam2->text(), QString::fromUtf8("Bären"));
    Script("pttttx"); // resumed with the start signal, a goal
    Script("T");
    EXPECT_EQ(Stored(), Expected({3, 0, 0, 0}, {1, 0, 0, 0}));
    // the stored set is not offered again
    Close();
    Open();
    EXPECT_TRUE(dialogs->questions.empty());
}

TEST_F(UndoTest, ASetKeptOverACrashCanBeGivenUp)
{
    Script("sttttxx");
    Close();
    Open({false});
    ASSERT_EQ(dialogs->questions.size(), 1u);
    EXPECT_FALSE(Access::IsPause(D()));
    EXPECT_FALSE(D().TimerCountDown->isActive());
    EXPECT_EQ(D().lbTeam1Tore->text(), "0");
    EXPECT_EQ(S().GetRundenErgebnis(1), 0);
    Close();
    Open();
    EXPECT_TRUE(dialogs->questions.empty());
}

// The sound output is woken when teams are chosen and kept awake while a set runs.
TEST_F(UndoTest, TheSoundOutputIsPreparedForTheMatch)
{
    const int atStart = sound->prepared;
    D().edTeamName1->setText("Adler Nord");
    D().SetTeam1ByEdits(); // the team editor shows the team on the scoreboard
    EXPECT_GT(sound->prepared, atStart) << "a team chosen";
    const int before = sound->prepared;
    Script("stttt");
    EXPECT_GE(sound->prepared, before + 4) << "each second of a set";
}
