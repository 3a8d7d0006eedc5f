// The match flow on the controller alone, no widget anywhere: the set clock and its start signal,
// three sets to the finished match, golden goal and penalty, aborts, what each command does in each
// state, undo and redo, and a set kept for a restart. Each step is checked on the published state,
// the sounds played, the questions asked and the rows stored in the test's own database file.
#include "core_test_support.h"
#include "fake_seams.h"
#include "scripted_controller.h"

#include "AerokickMatchController.h"

#include <QSqlQuery>
#include <QTest>
#include <QUndoStack>
#include <array>
#include <memory>
#include <ostream>
#include <string>
#include <vector>

using namespace scripted;

namespace {

using Mode = TScoreboardState::TMode;
using Kind = TScoreboardState::TSetKind;
using Result = TMatchController::TResult;
using Cmd = TMatchCommand;

const char *Name(Mode m)
{
    switch (m) {
    case Mode::Ready: return "Ready";
    case Mode::StartSignal: return "StartSignal";
    case Mode::Regular: return "Regular";
    case Mode::GoldenGoal: return "GoldenGoal";
    case Mode::Penalty: return "Penalty";
    case Mode::Paused: return "Paused";
    case Mode::SetOver: return "SetOver";
    case Mode::MatchOver: return "MatchOver";
    }
    return "?";
}

const char *Name(Cmd c)
{
    switch (c) {
    case Cmd::Start: return "Start";
    case Cmd::StartOrAbort: return "StartOrAbort";
    case Cmd::Abort: return "Abort";
    case Cmd::Goal1: return "Goal1";
    case Cmd::Goal2: return "Goal2";
    case Cmd::PauseResume: return "PauseResume";
    case Cmd::Undo: return "Undo";
    case Cmd::Redo: return "Redo";
    }
    return "?";
}

const char *Name(Result r)
{
    return r == Result::Done ? "Done" : r == Result::Ignored ? "Ignored" : "TeamsMissing";
}

// What the operator sees and hears of the flow, as meanings; goals both as published and as the
// match holds them.
struct Board {
    Mode mode;
    bool active;  // the one-second timer runs (start signal, clock)
    bool running; // the clock counts down
    int set;
    Kind kind;
    std::array<int, 2> shown;
    qint64 clockMillis;
    std::string lights; // a letter a light: k off, r red, g green, y yellow
    int round;          // the match's current set
    std::array<int, 2> goals;
    size_t sounds, questions, messages;
    bool operator==(const Board &) const = default;
};

void PrintTo(const Board &b, std::ostream *os)
{
    *os << "{" << Name(b.mode) << ", active " << b.active << ", running " << b.running << ", set " << b.set
        << " kind " << int(b.kind) << ", shown " << b.shown[0] << ":" << b.shown[1] << ", clock " << b.clockMillis
        << ", lights " << b.lights << ", round " << b.round << ", goals " << b.goals[0] << ":" << b.goals[1]
        << ", sounds " << b.sounds << ", questions " << b.questions << ", messages " << b.messages << "}";
}

using Rows = std::vector<std::vector<int>>;

} // namespace

class MatchFlow : public ::testing::Test {
protected:
    void SetUp() override { Fresh(); }
    void TearDown() override
    {
        match.reset();
        cwd.reset();
    }

    // A controller on a database file of its own; with teams "Adler" and "Bären" and 10-second sets.
    void Fresh(bool withTeams = true)
    {
        match.reset();
        cwd.reset();
        cwd = std::make_unique<coretest::TempCwd>();
        Open();
        if (withTeams) {
            PrepareMatch(*match);
            team1 = int(S().GetTeam1()->Id());
            team2 = int(S().GetTeam2()->Id());
        } else {
            match->SetSetLength(10000);
        }
    }
    // A new controller on the file already there, as at the next program start.
    void Open()
    {
        match.reset();
        ticks = std::make_shared<wintest::FakeTicks>();
        sound = std::make_shared<wintest::FakeSound>();
        dialogs = std::make_shared<wintest::ScriptedDialogs>();
        match = std::make_unique<TMatchController>(std::make_unique<TSoccerManager>(), ticks, sound);
        match->SetDialogs(dialogs);
    }

    TSoccerManager &S() { return match->Soccer(); }
    const TScoreboardState &St() { return match->State(); }
    Result Do(Cmd c) { return match->Command(c); }

    std::string Lights()
    {
        std::string out;
        for (auto l : St().lights)
            out += LightLetter(l);
        return out;
    }
    // A cell of the overview: its text ("." when empty, "1+" for a golden goal) and W/L/D/C.
    std::string Cell(int team, int set)
    {
        const TScoreboardState::TCell &c = St().cells[size_t(team - 1)][size_t(set - 1)];
        return (c.Text().isEmpty() ? std::string(".") : c.Text().toStdString()) + OutcomeLetter(c.outcome);
    }

    Board Now()
    {
        const TScoreboardState &st = St();
        return {st.mode,      match->ClockActive(), st.clockRunning,    st.set,
                st.setKind,   st.goals,             st.clockMillis,     Lights(),
                S().GetAktRunde(), {S().GetRundenErgebnis(1), S().GetRundenErgebnis(2)},
                sound->played.size(), dialogs->questions.size(), dialogs->messages.size()};
    }

    // One firing of the timer, the tick source having moved on by ms.
    void Tick(qint64 ms = 1000)
    {
        ticks->now += ms;
        match->TimerCountDownTimer();
    }
    // Ticks only while the timer would fire.
    void Run(int n)
    {
        for (int i = 0; i < n; ++i) {
            ASSERT_TRUE(match->ClockActive()) << "tick " << i + 1 << " of " << n;
            Tick();
        }
    }

    // s x m p the keys' commands, A the Start button, t one tick, T ticks until the set ends,
    // G golden goal, P penalty, F "Match beenden".
    void Script(const char *script)
    {
        for (const char *k = script; *k; ++k) {
            switch (*k) {
            case 't': Run(1); break;
            case 'T':
                for (int i = 0; i < 30 && match->ClockActive(); ++i)
                    Tick();
                ASSERT_FALSE(match->ClockActive());
                break;
            case 'A': ASSERT_EQ(Do(Cmd::StartOrAbort), Result::Done); break;
            case 'G': ASSERT_EQ(match->StartGoldenGoal(), TMatchController::TGoldenGoal::Started); break;
            case 'P': ASSERT_TRUE(match->StartPenalty()); break;
            case 'F': match->FinishMatch(); break;
            default: ASSERT_EQ(Do(KeyCommand(*k)), Result::Done) << *k;
            }
        }
    }

    // A whole regular set from the start to its end by time.
    void PlaySet(int g1, int g2)
    {
        ASSERT_EQ(Do(Cmd::Start), Result::Done);
        Run(4);
        for (int i = 0; i < g1; ++i)
            ASSERT_EQ(Do(Cmd::Goal1), Result::Done);
        for (int i = 0; i < g2; ++i)
            ASSERT_EQ(Do(Cmd::Goal2), Result::Done);
        Run(10);
        ASSERT_FALSE(match->ClockActive());
    }
    void PlayMatch(int a1, int a2, int b1, int b2, int c1, int c2)
    {
        PlaySet(a1, a2);
        PlaySet(b1, b2);
        PlaySet(c1, c2);
        ASSERT_TRUE(S().GetMatchFertig());
    }

    // The stored results of the newest match: {TeamID, Runde1..Runde4} per row, team 1 first.
    Rows Stored()
    {
        Rows out;
        for (const auto &row : coretest::RowsOf(S().Connextion(),
                                                "select TeamID, Runde1, Runde2, Runde3, Runde4 from MatchErgebnisse "
                                                "where MatchID = (select max(ID) from Match) order by ID")) {
            std::vector<int> r;
            for (const QVariant &v : row)
                r.push_back(v.toInt());
            out.push_back(r);
        }
        return out;
    }
    Rows Expected(std::array<int, 4> t1, std::array<int, 4> t2) const
    {
        return {{team1, t1[0], t1[1], t1[2], t1[3]}, {team2, t2[0], t2[1], t2[2], t2[3]}};
    }
    // Every stored match: {Team1ID, Team2ID, Fertig}.
    Rows MatchRows()
    {
        Rows out;
        for (const auto &row : coretest::RowsOf(S().Connextion(), "select Team1ID, Team2ID, Fertig from Match order by ID"))
            out.push_back({row[0].toInt(), row[1].toInt(), row[2].toInt()});
        return out;
    }

    std::unique_ptr<coretest::TempCwd> cwd;
    std::shared_ptr<wintest::FakeTicks> ticks;
    std::shared_ptr<wintest::FakeSound> sound;
    std::shared_ptr<wintest::ScriptedDialogs> dialogs;
    std::unique_ptr<TMatchController> match;
    int team1 = -1, team2 = -1;
};

// ---------------------------------------------------------------------------------------------
// The clock

using MatchClock = MatchFlow;

TEST_F(MatchClock, TenSecondSetTickByTick)
{
    ASSERT_EQ(Do(Cmd::Start), Result::Done);
    EXPECT_EQ(St().clockMillis, 10000);
    EXPECT_TRUE(match->SetUnderWay());
    EXPECT_EQ(St().mode, Mode::StartSignal);
    EXPECT_EQ(St().set, 1);
    EXPECT_EQ(Lights(), "kkkk");
    EXPECT_TRUE(sound->played.empty());

    struct Step {
        Mode mode;
        const char *lights;
        const char *sound; // nullptr: silent
        qint64 clock;
        bool running;
    };
    const Mode Sig = Mode::StartSignal, R = Mode::Regular;
    const Step steps[] = {
        {Sig, "rkkk", "beep", 10000, false}, {Sig, "rrkk", "beep", 10000, false}, {Sig, "rrrk", "beep", 10000, false},
        {R, "gggg", "horn", 10000, true},  {R, "gggg", nullptr, 9000, true},  {R, "gggg", nullptr, 8000, true},
        {R, "gggg", nullptr, 7000, true},  {R, "gggg", nullptr, 6000, true},  {R, "gggg", nullptr, 5000, true},
        {R, "gggg", nullptr, 4000, true},  {R, "gggg", nullptr, 3000, true},  {R, "gggg", nullptr, 2000, true},
        {R, "gggg", nullptr, 1000, true},  {Mode::SetOver, "kkkk", "horn", 0, false},
    };
    int tick = 0;
    for (const Step &st : steps) {
        SCOPED_TRACE(testing::Message() << "tick " << ++tick);
        const size_t before = sound->played.size();
        Run(1);
        EXPECT_EQ(St().mode, st.mode);
        EXPECT_EQ(Lights(), st.lights);
        EXPECT_EQ(St().clockMillis, st.clock);
        EXPECT_EQ(St().clockRunning, st.running);
        if (st.sound) {
            ASSERT_EQ(sound->played.size(), before + 1);
            EXPECT_EQ(sound->played.back(), st.sound);
        } else {
            EXPECT_EQ(sound->played.size(), before);
        }
        // Set 1 is in the database only once it has ended.
        EXPECT_EQ(MatchRows().size(), tick < 14 ? 0u : 1u);
    }
    // The set has ended: timer off, overview of set 1 filled, the match in set 2.
    EXPECT_FALSE(match->ClockActive());
    EXPECT_FALSE(match->SetUnderWay());
    EXPECT_EQ(Cell(1, 1), "0D");
    EXPECT_EQ(Cell(2, 1), "0D");
    EXPECT_EQ(S().GetAktRunde(), 2);
    EXPECT_EQ(St().set, 1); // the ended set stays shown until the next start
}

// Real timer ticks come a little early or late: each still counts as its whole second, and the set
// ends on the tenth tick after green, not one tick later.
TEST_F(MatchClock, UnevenTicksCountAsWholeSeconds)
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
    const qint64 left[] = {9000, 8000, 7000, 6000, 5000, 4000, 3000, 2000, 1000};
    for (const Case &c : cases) {
        SCOPED_TRACE(c.name);
        Fresh();
        ASSERT_EQ(Do(Cmd::Start), Result::Done);
        Run(4);
        ASSERT_TRUE(St().clockRunning);
        for (int k = 1; k <= 10; ++k) {
            SCOPED_TRACE(testing::Message() << "tick " << k << " after green");
            ASSERT_TRUE(match->ClockActive());
            Tick(c.ms[k - 1]);
            if (k < 10) {
                EXPECT_EQ(St().clockMillis, left[k - 1]);
                EXPECT_TRUE(St().clockRunning);
            }
        }
        EXPECT_EQ(St().clockMillis, 0);
        EXPECT_FALSE(match->ClockActive());
        EXPECT_EQ(St().mode, Mode::SetOver);
        EXPECT_EQ(S().GetAktRunde(), 2);
    }
}

// A penalty runs 10 s after 3-minute sets, else as long as a set.
TEST_F(MatchClock, PenaltyLengthFollowsTheSetChoice)
{
    struct Case {
        qint64 setLength, set, penalty;
        int ticksToEnd;
    };
    const Case cases[] = {
        {180000, 180000, 10000, 10},
        {120000, 120000, 120000, 120},
        {60000, 60000, 60000, 60},
        {10000, 10000, 10000, 10},
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(c.setLength);
        Fresh();
        PlaySet(1, 0); // 10 s; then the choice under test
        match->SetSetLength(c.setLength);
        ASSERT_EQ(Do(Cmd::Start), Result::Done);
        EXPECT_EQ(St().clockMillis, c.set);
        ASSERT_EQ(Do(Cmd::StartOrAbort), Result::Done); // set 2 given up
        ASSERT_TRUE(match->StartPenalty());
        EXPECT_EQ(St().clockMillis, c.penalty);
        Run(4 + c.ticksToEnd - 1);
        EXPECT_TRUE(match->ClockActive());
        EXPECT_EQ(St().clockMillis, 1000);
        Run(1);
        EXPECT_FALSE(match->ClockActive());
        EXPECT_EQ(S().GetAktRunde(), 2);
    }
}

// A pause 65.7 s into a 3-minute set leaves 1:55, which runs from the next green light.
TEST_F(MatchClock, PauseTakesOffWholeSecondsAndResumeRunsTheRest)
{
    match->SetSetLength(180000);
    ASSERT_EQ(Do(Cmd::Start), Result::Done);
    EXPECT_EQ(St().clockMillis, 180000);
    Run(4);
    Run(1);
    EXPECT_EQ(St().clockMillis, 179000);
    Run(64);
    EXPECT_EQ(St().clockMillis, 115000);
    ticks->now += 700; // 65.7 s since the green light
    ASSERT_EQ(Do(Cmd::PauseResume), Result::Done);
    EXPECT_EQ(match->TimeLeft(), 115000);
    EXPECT_EQ(St().clockMillis, 115000);
    EXPECT_FALSE(match->ClockActive());
    EXPECT_EQ(St().mode, Mode::Paused);
    EXPECT_FALSE(St().clockRunning);
    EXPECT_EQ(Lights(), "yyyy");
    EXPECT_EQ(sound->played.back(), "horn");

    ticks->now += 42'345; // the pause itself costs nothing
    ASSERT_EQ(Do(Cmd::PauseResume), Result::Done);
    EXPECT_TRUE(match->ClockActive());
    // Under way again with a fresh start signal: no light red yet, the clock stands until green.
    EXPECT_EQ(St().mode, Mode::StartSignal);
    EXPECT_FALSE(St().clockRunning);
    EXPECT_EQ(Lights(), "yyyy");
    EXPECT_EQ(match->TimeLeft(), 115000);

    // The repeated start signal turns the lights red over the yellow ones.
    for (const char *l : {"ryyy", "rryy", "rrry"}) {
        sound->played.clear();
        Run(1);
        EXPECT_EQ(Lights(), l);
        EXPECT_EQ(sound->played, std::vector<std::string>{"beep"});
        EXPECT_EQ(St().clockMillis, 115000);
        EXPECT_EQ(St().mode, Mode::StartSignal);
    }
    Run(1);
    EXPECT_EQ(Lights(), "gggg");
    EXPECT_EQ(sound->played.back(), "horn");
    EXPECT_TRUE(St().clockRunning);
    EXPECT_EQ(St().mode, Mode::Regular);
    Run(1);
    EXPECT_EQ(St().clockMillis, 114000);
    Run(113);
    EXPECT_EQ(St().clockMillis, 1000);
    EXPECT_TRUE(match->ClockActive());
    Run(1); // 115 s after the new green light
    EXPECT_EQ(St().clockMillis, 0);
    EXPECT_FALSE(match->ClockActive());
    EXPECT_EQ(S().GetAktRunde(), 2);
}

// The clock stands still during a repeated start signal: a pause then takes off nothing,
// whichever light it comes at.
TEST_F(MatchClock, PauseDuringRepeatedStartSignalTakesOffNothing)
{
    for (int redLights = 0; redLights <= 3; ++redLights) {
        SCOPED_TRACE(testing::Message() << redLights << " red lights");
        Fresh();
        match->SetSetLength(180000);
        ASSERT_EQ(Do(Cmd::Start), Result::Done);
        Run(4 + 65);
        ticks->now += 700;
        ASSERT_EQ(Do(Cmd::PauseResume), Result::Done);
        ticks->now += 10'000;
        ASSERT_EQ(Do(Cmd::PauseResume), Result::Done);
        Run(redLights);
        ticks->now += 300;
        ASSERT_EQ(Do(Cmd::PauseResume), Result::Done); // pauses: the repeated signal runs with the set
        EXPECT_EQ(St().mode, Mode::Paused);
        EXPECT_EQ(match->TimeLeft(), 115000);
        EXPECT_EQ(St().clockMillis, 115000);
        ticks->now += 5'000;
        ASSERT_EQ(Do(Cmd::PauseResume), Result::Done);
        Run(4 + 114);
        EXPECT_EQ(St().clockMillis, 1000);
        Run(1);
        EXPECT_EQ(St().clockMillis, 0);
        EXPECT_FALSE(match->ClockActive());
    }
}

// ---------------------------------------------------------------------------------------------
// Commands in every state

namespace {

enum class Phase { NoTeams, Idle, StartSignal, Running, Paused, RepeatedSignal, Finished };
enum class Effect { None, Start, Abort, Pause, Resume, Goal1, Goal2, Ask, TeamsMissing };

const char *Name(Phase p)
{
    switch (p) {
    case Phase::NoTeams: return "no teams";
    case Phase::Idle: return "idle";
    case Phase::StartSignal: return "start signal";
    case Phase::Running: return "running";
    case Phase::Paused: return "paused";
    case Phase::RepeatedSignal: return "repeated start signal";
    case Phase::Finished: return "match finished";
    }
    return "?";
}

} // namespace

class MatchCommands : public MatchFlow {
protected:
    void Enter(Phase p)
    {
        switch (p) {
        case Phase::NoTeams: Fresh(false); break;
        case Phase::Idle: break;
        case Phase::StartSignal:
            Do(Cmd::Start);
            Run(1);
            break;
        case Phase::Running:
            Do(Cmd::Start);
            Run(5);
            break;
        case Phase::Paused:
            Enter(Phase::Running);
            Do(Cmd::PauseResume);
            break;
        case Phase::RepeatedSignal:
            Enter(Phase::Paused);
            Do(Cmd::PauseResume);
            Run(1);
            break;
        case Phase::Finished: PlayMatch(1, 0, 0, 1, 2, 2); break;
        }
    }

    // What the board must show after the command; all phases here are in set 1 or a finished match.
    static Board After(Board b, Effect e)
    {
        switch (e) {
        case Effect::None:
        case Effect::TeamsMissing: break;
        case Effect::Start:
            b.mode = Mode::StartSignal, b.active = true, b.running = false, b.clockMillis = 10000, b.set = 1;
            b.kind = Kind::Regular, b.shown = {0, 0};
            break;
        case Effect::Abort:
            b.mode = Mode::Ready, b.active = b.running = false, b.clockMillis = 10000, b.lights = "kkkk";
            break;
        case Effect::Pause:
            b.mode = Mode::Paused, b.active = b.running = false, b.sounds += 1, b.lights = "yyyy";
            break;
        case Effect::Resume:
            // A new start signal over the yellow lights; the clock stands until green.
            b.mode = Mode::StartSignal, b.active = true, b.running = false;
            break;
        case Effect::Goal1:
            b.shown[0] += 1, b.goals[0] += 1;
            break;
        case Effect::Goal2:
            b.shown[1] += 1, b.goals[1] += 1;
            break;
        case Effect::Ask: b.questions += 1; break;
        }
        return b;
    }
};

// Every command in every state of the flow: what it does and what it answers (Ignored lets the
// key go on to whoever else takes it).
TEST_F(MatchCommands, CommandTableInEveryState)
{
    using E = Effect;
    struct Case {
        Phase phase;
        Effect start, startOrAbort, abort, goal1, goal2, pause;
    };
    const Case cases[] = {
        {Phase::NoTeams, E::TeamsMissing, E::TeamsMissing, E::None, E::None, E::None, E::None},
        {Phase::Idle, E::Start, E::Start, E::None, E::None, E::None, E::None},
        {Phase::StartSignal, E::Abort, E::Abort, E::Abort, E::None, E::None, E::None},
        {Phase::Running, E::None, E::Abort, E::Abort, E::Goal1, E::Goal2, E::Pause},
        {Phase::Paused, E::None, E::Abort, E::Abort, E::None, E::None, E::Resume},
        {Phase::RepeatedSignal, E::None, E::Abort, E::Abort, E::Goal1, E::Goal2, E::Pause},
        {Phase::Finished, E::Ask, E::Ask, E::None, E::None, E::None, E::None},
    };
    for (const Case &c : cases) {
        const std::pair<Cmd, Effect> commands[] = {{Cmd::Start, c.start}, {Cmd::StartOrAbort, c.startOrAbort},
                                                   {Cmd::Abort, c.abort}, {Cmd::Goal1, c.goal1},
                                                   {Cmd::Goal2, c.goal2}, {Cmd::PauseResume, c.pause}};
        for (const auto &[command, effect] : commands) {
            SCOPED_TRACE(testing::Message() << Name(c.phase) << ", " << Name(command));
            Fresh();
            Enter(c.phase);
            dialogs->answers = {false};
            const Board before = Now();
            const Result r = Do(command);
            const Result expected = effect == E::None           ? Result::Ignored
                                    : effect == E::TeamsMissing ? Result::TeamsMissing
                                                                : Result::Done;
            EXPECT_EQ(r, expected) << Name(r) << " instead of " << Name(expected);
            EXPECT_EQ(Now(), After(before, effect));
            if (effect == E::Ask)
                EXPECT_EQ(dialogs->questions.back(), "Match ist aktuell beendet! Ein neues Match starten?");
        }
    }
}

// Whatever a set is doing, "Start/Abbruch" gives it up: the clock stops, the set's goals are
// dropped and the set is played again from 0:0, as the match holds it.
TEST_F(MatchCommands, StartOrAbortGivesTheSetUpInEveryPhase)
{
    struct Case {
        const char *name;
        const char *script; // after the start of set 2
    };
    const Case cases[] = {
        {"start signal", "tt"},
        {"running", "tttttxm"},
        {"paused", "tttttxxp"},
        {"repeated start signal", "tttttmpptt"},
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(c.name);
        Fresh();
        PlaySet(1, 0);
        ASSERT_EQ(Do(Cmd::Start), Result::Done);
        Script(c.script);
        const Board before = Now();
        ASSERT_EQ(Do(Cmd::StartOrAbort), Result::Done);
        const Board expected{Mode::SetOver, false, false, 2, Kind::Regular, {0, 0}, 10000, "kkkk", 2, {0, 0},
                             before.sounds, 0, 0};
        EXPECT_EQ(Now(), expected);
        EXPECT_EQ(Stored(), Expected({1, 0, 0, 0}, {0, 0, 0, 0}));
        PlaySet(0, 1);
        EXPECT_EQ(Stored(), Expected({1, 0, 0, 0}, {0, 1, 0, 0}));
    }
}

// ---------------------------------------------------------------------------------------------
// Sets, golden goal and the database

using MatchSets = MatchFlow;

TEST_F(MatchSets, ThreeSetsToTheFinishedMatch)
{
    struct Set {
        int g1, g2;
        const char *cell1, *cell2;
        int fertig, nextRound;
    };
    const Set sets[] = {
        {2, 1, "2W", "1L", 0, 2},
        {0, 3, "0L", "3W", 0, 3},
        {1, 1, "1D", "1D", 1, 3},
    };
    std::array<int, 4> stored1{}, stored2{};
    for (int n = 1; n <= 3; ++n) {
        const Set &s = sets[n - 1];
        SCOPED_TRACE(testing::Message() << "set " << n);
        ASSERT_EQ(Do(Cmd::Start), Result::Done);
        EXPECT_EQ(St().set, n);
        EXPECT_EQ(St().goals, (std::array<int, 2>{0, 0}));
        // Goals count only once the lights are green.
        EXPECT_EQ(Do(Cmd::Goal1), Result::Ignored);
        Run(3);
        EXPECT_EQ(Do(Cmd::Goal2), Result::Ignored);
        EXPECT_EQ(S().GetRundenErgebnis(1) + S().GetRundenErgebnis(2), 0);
        Run(1);
        for (int i = 0; i < s.g1; ++i)
            ASSERT_EQ(Do(Cmd::Goal1), Result::Done);
        for (int i = 0; i < s.g2; ++i)
            ASSERT_EQ(Do(Cmd::Goal2), Result::Done);
        EXPECT_EQ(St().goals, (std::array<int, 2>{s.g1, s.g2}));
        Run(10);
        ASSERT_FALSE(match->ClockActive());
        EXPECT_EQ(Cell(1, n), s.cell1);
        EXPECT_EQ(Cell(2, n), s.cell2);
        for (int later = n + 1; later <= 4; ++later) {
            EXPECT_EQ(Cell(1, later), ".C");
            EXPECT_EQ(Cell(2, later), ".C");
        }
        EXPECT_FALSE(match->SetUnderWay());
        EXPECT_EQ(St().mode, n < 3 ? Mode::SetOver : Mode::MatchOver);
        EXPECT_EQ(St().goals, (std::array<int, 2>{s.g1, s.g2}));
        EXPECT_EQ(S().GetAktRunde(), s.nextRound);
        EXPECT_EQ(S().GetMatchFertig(), s.fertig == 1);
        stored1[n - 1] = s.g1;
        stored2[n - 1] = s.g2;
        EXPECT_EQ(MatchRows(), (Rows{{team1, team2, s.fertig}}));
        EXPECT_EQ(Stored(), Expected(stored1, stored2));
    }
    // The finished match asks before anything else starts.
    dialogs->answers = {false};
    EXPECT_EQ(Do(Cmd::StartOrAbort), Result::Done);
    ASSERT_EQ(dialogs->questions, std::vector<QString>{"Match ist aktuell beendet! Ein neues Match starten?"});
    EXPECT_FALSE(match->ClockActive());
    EXPECT_EQ(S().Matches().Count(), 1);
    dialogs->answers = {true};
    EXPECT_EQ(Do(Cmd::StartOrAbort), Result::Done);
    EXPECT_EQ(dialogs->questions.size(), 2u);
    EXPECT_EQ(S().Matches().Count(), 2);
    EXPECT_FALSE(S().GetMatchFertig());
    EXPECT_EQ(S().GetAktRunde(), 1);
    EXPECT_EQ(S().GetTeam1()->Id(), team1);
    EXPECT_EQ(S().GetTeam2()->Id(), team2);
    EXPECT_TRUE(match->ClockActive());
    EXPECT_EQ(St().mode, Mode::StartSignal);
    EXPECT_EQ(St().set, 1);
    for (int team = 1; team <= 2; ++team)
        for (int set = 1; set <= 4; ++set)
            EXPECT_EQ(Cell(team, set), ".C");
    EXPECT_EQ(MatchRows().size(), 1u); // the new match is stored at its first set end
}

// Golden-goal sets after a 2:2 in set 3: each one shows in its own place, its scorer marked;
// the set-3 cells keep their own result.
TEST_F(MatchSets, GoldenGoalSetsShowInTheirOwnPlaceWithTheMark)
{
    PlayMatch(1, 0, 0, 1, 2, 2);
    struct Golden {
        Cmd goal; // Cmd::Start: the time runs out
        const char *cell1, *cell2;
        int r4a, r4b;
    };
    const Golden sets[] = {
        {Cmd::Goal1, "1+W", "0L", 1, 0},
        {Cmd::Goal1, "1+W", "0L", 1, 0},
        {Cmd::Goal2, "0L", "1+W", 0, 1},
        {Cmd::Start, "0D", "0D", 0, 0},
    };
    int n = 0;
    for (const Golden &g : sets) {
        SCOPED_TRACE(testing::Message() << "golden-goal set " << ++n);
        ASSERT_EQ(match->StartGoldenGoal(), TMatchController::TGoldenGoal::Started);
        EXPECT_TRUE(dialogs->questions.empty()); // level in sets: nothing to ask
        EXPECT_TRUE(dialogs->messages.empty());
        EXPECT_EQ(S().GetAktRunde(), 4);
        EXPECT_EQ(St().set, 4);
        EXPECT_EQ(St().setKind, Kind::GoldenGoal);
        EXPECT_EQ(St().goals, (std::array<int, 2>{0, 0}));
        EXPECT_EQ(S().GetRundenErgebnis(1) + S().GetRundenErgebnis(2), 0);
        EXPECT_TRUE(match->SetUnderWay());
        Run(4 + 3);
        EXPECT_EQ(St().mode, Mode::GoldenGoal);
        if (g.goal != Cmd::Start) {
            sound->played.clear();
            ASSERT_EQ(Do(g.goal), Result::Done);
            // The goal decides at once; the clock keeps what was left.
            EXPECT_FALSE(match->ClockActive());
            EXPECT_EQ(sound->played, std::vector<std::string>{"horn"});
            EXPECT_EQ(St().clockMillis, 7000);
            EXPECT_EQ(St().goals[g.goal == Cmd::Goal1 ? 0 : 1], 1);
        } else {
            Run(7);
            EXPECT_EQ(St().clockMillis, 0);
        }
        EXPECT_FALSE(match->ClockActive());
        EXPECT_FALSE(St().clockRunning);
        EXPECT_EQ(St().mode, Mode::MatchOver);
        EXPECT_EQ(Lights(), "kkkk");
        EXPECT_FALSE(match->SetUnderWay());
        EXPECT_EQ(Cell(1, 4), g.cell1);
        EXPECT_EQ(Cell(2, 4), g.cell2);
        EXPECT_TRUE(St().GoldenGoalShown());
        EXPECT_EQ(Cell(1, 3), "2D"); // the sets untouched
        EXPECT_EQ(Cell(1, 1), "1W");
        EXPECT_EQ(S().GetAktRunde(), 4);
        EXPECT_EQ(MatchRows(), (Rows{{team1, team2, 1}}));
        EXPECT_EQ(Stored(), Expected({1, 0, 2, g.r4a}, {0, 1, 2, g.r4b}));
    }
}

// "Match beenden" in set 3 closes the match with set 3's goals stored; the board starts over.
TEST_F(MatchSets, FinishMatchInSetThree)
{
    PlaySet(1, 0);
    PlaySet(0, 2);
    ASSERT_EQ(Do(Cmd::Start), Result::Done);
    Run(5);
    Script("xx");
    EXPECT_FALSE(S().GetMatchFertig());
    EXPECT_EQ(Stored(), Expected({1, 0, 0, 0}, {0, 2, 0, 0}));

    match->FinishMatch();
    EXPECT_TRUE(dialogs->questions.empty()); // the window asks before it comes here
    EXPECT_TRUE(S().GetMatchFertig());
    EXPECT_EQ(S().GetAktRunde(), 3);
    EXPECT_FALSE(match->ClockActive());
    EXPECT_FALSE(St().clockRunning);
    EXPECT_EQ(St().mode, Mode::MatchOver);
    EXPECT_EQ(Lights(), "kkkk");
    EXPECT_EQ(St().set, 1);
    EXPECT_EQ(St().setKind, Kind::Regular);
    EXPECT_EQ(St().goals, (std::array<int, 2>{0, 0}));
    EXPECT_EQ(St().clockMillis, 10000);
    EXPECT_FALSE(match->SetUnderWay());
    EXPECT_EQ(MatchRows(), (Rows{{team1, team2, 1}}));
    EXPECT_EQ(Stored(), Expected({1, 0, 2, 0}, {0, 2, 0, 0}));
}

TEST_F(MatchSets, NewMatchClearsTheBoardAndKeepsTheTeams)
{
    PlaySet(2, 1);
    ASSERT_EQ(Do(Cmd::Start), Result::Done);
    Run(5);
    Script("mp");
    match->NewMatch();
    EXPECT_TRUE(dialogs->messages.empty());
    EXPECT_EQ(S().Matches().Count(), 2);
    EXPECT_EQ(S().GetTeam1()->Id(), team1);
    EXPECT_EQ(S().GetTeam2()->Id(), team2);
    EXPECT_EQ(S().GetTeam2()->TeamName(), QString::fromUtf8("Bären"));
    const Board expected{Mode::Ready, false, false, 1, Kind::Regular, {0, 0}, 10000, "kkkk", 1, {0, 0},
                         sound->played.size(), 0, 0};
    EXPECT_EQ(Now(), expected);
    for (int team = 1; team <= 2; ++team)
        for (int set = 1; set <= 4; ++set)
            EXPECT_EQ(Cell(team, set), ".C");
    // The abandoned match keeps what was stored at its set-1 end.
    EXPECT_EQ(MatchRows(), (Rows{{team1, team2, 0}}));
    EXPECT_EQ(Stored(), Expected({2, 0, 0, 0}, {1, 0, 0, 0}));
}

// After "Match beenden" the set-3 result stays, through every later store of the same match.
TEST_F(MatchSets, ClosedMatchKeepsItsStoredSetThree)
{
    PlaySet(1, 0);
    PlaySet(0, 1);
    ASSERT_EQ(Do(Cmd::Start), Result::Done);
    Run(5);
    Script("xxm");
    match->FinishMatch();
    EXPECT_EQ(S().GetErgebnis(1)->Runde3(), 2);
    EXPECT_EQ(S().GetErgebnis(2)->Runde3(), 1);
    EXPECT_EQ(Stored(), Expected({1, 0, 2, 0}, {0, 1, 1, 0}));

    // Closed once more.
    match->FinishMatch();
    EXPECT_EQ(Stored(), Expected({1, 0, 2, 0}, {0, 1, 1, 0}));

    // A penalty on the closed match adds to set 3.
    ASSERT_TRUE(match->StartPenalty());
    EXPECT_EQ(St().goals, (std::array<int, 2>{2, 1}));
    Run(4 + 10);
    EXPECT_FALSE(match->ClockActive());
    EXPECT_EQ(Stored(), Expected({1, 0, 2, 0}, {0, 1, 1, 0}));

    // A golden-goal set after it, on a match decided 2:1 in sets: asked first.
    dialogs->answers = {true};
    ASSERT_EQ(match->StartGoldenGoal(), TMatchController::TGoldenGoal::Started);
    EXPECT_EQ(dialogs->questions,
              std::vector<QString>{"Das Match ist bereits entschieden (Sets 2:1). Trotzdem ein Goldenes Tor spielen?"});
    Run(5);
    ASSERT_EQ(Do(Cmd::Goal2), Result::Done);
    EXPECT_EQ(Stored(), Expected({1, 0, 2, 0}, {0, 1, 1, 1}));
    EXPECT_EQ(Cell(1, 3), "2W");
    EXPECT_EQ(Cell(2, 3), "1L");
    EXPECT_EQ(Cell(1, 4), "0L");
    EXPECT_EQ(Cell(2, 4), "1+W");

    // A penalty in set 4 stores again.
    ASSERT_TRUE(match->StartPenalty());
    Run(5);
    ASSERT_EQ(Do(Cmd::Goal1), Result::Done);
    EXPECT_EQ(Stored(), Expected({1, 0, 2, 1}, {0, 1, 1, 1}));
    EXPECT_EQ(MatchRows(), (Rows{{team1, team2, 1}}));
}

// ---------------------------------------------------------------------------------------------
// Penalty

using MatchPenalty = MatchFlow;

// A penalty counts into the set played last and brings the match back to the set it was in.
TEST_F(MatchPenalty, CountsIntoThePreviousSet)
{
    struct Case {
        const char *name;
        int setsBefore;  // regular sets played before the penalty
        Cmd goal;        // Cmd::Start: the penalty runs out without a goal
        int penaltySet;  // the set the goal counts into
        std::array<int, 4> stored1, stored2;
        const char *cell1, *cell2;
    };
    const Case cases[] = {
        {"during set 3, team 2 scores", 2, Cmd::Goal2, 2, {1, 1, 0, 0}, {0, 2, 0, 0}, "1L", "2W"},
        {"during set 3, team 1 scores", 2, Cmd::Goal1, 2, {1, 2, 0, 0}, {0, 1, 0, 0}, "2W", "1L"},
        {"during set 3, no goal", 2, Cmd::Start, 2, {1, 1, 0, 0}, {0, 1, 0, 0}, "1D", "1D"},
        {"during set 2, team 2 scores", 1, Cmd::Goal2, 1, {1, 0, 0, 0}, {1, 0, 0, 0}, "1D", "1D"},
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(c.name);
        Fresh();
        PlaySet(1, 0);
        if (c.setsBefore == 2)
            PlaySet(1, 1);
        const int setAfter = c.setsBefore + 1;
        ASSERT_TRUE(match->StartPenalty());
        EXPECT_EQ(St().mode, Mode::StartSignal);
        EXPECT_EQ(St().setKind, Kind::Penalty);
        EXPECT_EQ(S().GetAktRunde(), c.penaltySet);
        EXPECT_EQ(St().set, c.penaltySet);
        // The counters show the goals the set already has.
        EXPECT_EQ(St().goals, (std::array<int, 2>{S().GetRundenErgebnis(1), S().GetRundenErgebnis(2)}));
        EXPECT_EQ(St().goals[0], 1);
        EXPECT_EQ(St().clockMillis, 10000);
        Run(4 + 2);
        EXPECT_EQ(St().mode, Mode::Penalty);
        if (c.goal != Cmd::Start)
            ASSERT_EQ(Do(c.goal), Result::Done);
        else
            Run(8);
        EXPECT_FALSE(match->ClockActive());
        EXPECT_FALSE(match->SetUnderWay());
        EXPECT_EQ(St().mode, Mode::SetOver);
        EXPECT_EQ(S().GetAktRunde(), setAfter);
        EXPECT_FALSE(S().GetMatchFertig());
        EXPECT_EQ(Cell(1, c.penaltySet), c.cell1);
        EXPECT_EQ(Cell(2, c.penaltySet), c.cell2);
        EXPECT_EQ(Cell(1, setAfter), ".C");
        EXPECT_EQ(Stored(), Expected(c.stored1, c.stored2));
        EXPECT_EQ(MatchRows(), (Rows{{team1, team2, 0}}));
        // The next start plays the regular set.
        ASSERT_EQ(Do(Cmd::Start), Result::Done);
        EXPECT_EQ(St().set, setAfter);
        EXPECT_EQ(St().setKind, Kind::Regular);
        EXPECT_EQ(St().goals, (std::array<int, 2>{0, 0}));
        Run(4);
        EXPECT_EQ(St().mode, Mode::Regular);
    }
}

// A penalty on a finished match is stored when it ends: the archive holds what was shown.
TEST_F(MatchPenalty, OnAFinishedMatchIsStored)
{
    struct Case {
        const char *name;
        bool goldenFirst;
        Cmd goal;
        int place; // the overview's cell that shows the penalty
        std::array<int, 4> stored1, stored2;
        const char *cell1, *cell2;
    };
    const Case cases[] = {
        {"in set 3, team 1 scores", false, Cmd::Goal1, 3, {1, 0, 2, 0}, {0, 1, 1, 0}, "2W", "1L"},
        {"in set 3, team 2 scores", false, Cmd::Goal2, 3, {1, 0, 1, 0}, {0, 1, 2, 0}, "1L", "2W"},
        // The penalty belongs to the golden-goal set: its place shows it, set 3 keeps its 1:1.
        {"in set 4, team 2 scores", true, Cmd::Goal2, 4, {1, 0, 1, 1}, {0, 1, 1, 1}, "1D", "1D"},
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(c.name);
        Fresh();
        PlayMatch(1, 0, 0, 1, 1, 1);
        if (c.goldenFirst)
            Script("Gtttttx");
        const int round = S().GetAktRunde();
        ASSERT_TRUE(match->StartPenalty());
        EXPECT_EQ(S().GetAktRunde(), round);
        EXPECT_EQ(St().setKind, Kind::Penalty);
        EXPECT_EQ(St().goals, (std::array<int, 2>{S().GetRundenErgebnis(1), S().GetRundenErgebnis(2)}));
        Run(5);
        ASSERT_EQ(Do(c.goal), Result::Done);
        EXPECT_FALSE(match->ClockActive());
        EXPECT_EQ(St().mode, Mode::MatchOver);
        EXPECT_EQ(S().GetAktRunde(), round);
        EXPECT_EQ(Cell(1, c.place), c.cell1);
        EXPECT_EQ(Cell(2, c.place), c.cell2);
        if (c.goldenFirst)
            EXPECT_EQ(Cell(1, 3), "1D");
        EXPECT_EQ(Stored(), Expected(c.stored1, c.stored2));
        EXPECT_EQ(MatchRows(), (Rows{{team1, team2, 1}}));
    }
}

// Aborting a penalty gives the set back its goals and the match its set.
TEST_F(MatchPenalty, AbortKeepsTheSetResult)
{
    struct Case {
        const char *name;
        int ticks;     // ticks before the abort
        bool pause;    // paused before the abort
        Cmd abortWith; // the start key acts as an abort only during a start signal
    };
    const Case cases[] = {
        {"start key during the start signal", 2, false, Cmd::Start},
        {"Start button during the start signal", 2, false, Cmd::StartOrAbort},
        {"Start button while running", 6, false, Cmd::StartOrAbort},
        {"Start button while paused", 6, true, Cmd::StartOrAbort},
        {"abort while running", 6, false, Cmd::Abort},
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(c.name);
        Fresh();
        PlaySet(1, 0);
        PlaySet(2, 1);
        ASSERT_TRUE(match->StartPenalty());
        ASSERT_EQ(S().GetAktRunde(), 2);
        Run(c.ticks);
        if (c.pause)
            ASSERT_EQ(Do(Cmd::PauseResume), Result::Done);
        ASSERT_EQ(Do(c.abortWith), Result::Done);
        EXPECT_TRUE(dialogs->questions.empty());
        const Board expected{Mode::SetOver, false, false, 3, Kind::Regular, {0, 0}, 10000, "kkkk", 3, {0, 0},
                             sound->played.size(), 0, 0};
        EXPECT_EQ(Now(), expected);
        EXPECT_EQ(S().GetErgebnis(1)->Runde2(), 2);
        EXPECT_EQ(S().GetErgebnis(2)->Runde2(), 1);
        EXPECT_EQ(Cell(1, 2), "2W");
        EXPECT_EQ(Stored(), Expected({1, 2, 0, 0}, {0, 1, 0, 0}));

        // Set 3 is played next and set 2 stays as it was.
        PlaySet(0, 1);
        EXPECT_TRUE(S().GetMatchFertig());
        EXPECT_EQ(Stored(), Expected({1, 2, 0, 0}, {0, 1, 1, 0}));
        EXPECT_EQ(MatchRows(), (Rows{{team1, team2, 1}}));
    }
}

// A penalty chosen while set 2 runs or is paused gives that set up: played again, it starts from
// 0:0 in the match as on the board, and its old goals are never stored.
TEST_F(MatchPenalty, DuringARunningSetGivesThatSetUp)
{
    for (bool paused : {false, true}) {
        SCOPED_TRACE(paused ? "paused" : "running");
        Fresh();
        PlaySet(1, 0);
        ASSERT_EQ(Do(Cmd::Start), Result::Done);
        Run(4);
        Script("mm");
        if (paused)
            Script("p");
        ASSERT_TRUE(match->StartPenalty());
        Run(4);
        ASSERT_EQ(Do(Cmd::Goal1), Result::Done); // the penalty counts into set 1
        EXPECT_EQ(S().GetAktRunde(), 2);
        EXPECT_EQ(Stored(), Expected({2, 0, 0, 0}, {0, 0, 0, 0}));
        ASSERT_EQ(Do(Cmd::Start), Result::Done);
        Run(4);
        EXPECT_EQ(St().goals[1], 0);
        ASSERT_EQ(Do(Cmd::Goal2), Result::Done);
        EXPECT_EQ(St().goals[1], 1);
        Run(10);
        EXPECT_EQ(Stored(), Expected({2, 0, 0, 0}, {0, 1, 0, 0}));
    }
}

// A penalty of set 1 (chosen in set 2) steps the match back to set 1; choosing it again restarts
// the penalty instead of refusing as for a match not yet begun.
TEST_F(MatchPenalty, RepeatedCommandInSetOneRestartsIt)
{
    PlaySet(1, 0);
    ASSERT_TRUE(match->StartPenalty());
    ASSERT_EQ(S().GetAktRunde(), 1);
    Run(6);
    ASSERT_TRUE(match->StartPenalty());
    EXPECT_EQ(St().mode, Mode::StartSignal);
    EXPECT_EQ(St().setKind, Kind::Penalty);
    EXPECT_EQ(St().clockMillis, 10000);
    Run(4);
    EXPECT_EQ(St().mode, Mode::Penalty);
    ASSERT_EQ(Do(Cmd::Goal2), Result::Done); // the goal ends the penalty and counts into set 1
    EXPECT_EQ(St().mode, Mode::SetOver);
    EXPECT_FALSE(match->SetUnderWay());
    EXPECT_EQ(S().GetAktRunde(), 2);
    EXPECT_EQ(Stored(), Expected({1, 0, 0, 0}, {1, 0, 0, 0}));
}

TEST_F(MatchPenalty, RepeatedCommandStepsBackOnlyOnce)
{
    PlaySet(1, 0);
    PlaySet(2, 1);
    ASSERT_TRUE(match->StartPenalty());
    Run(6);
    ASSERT_TRUE(match->StartPenalty());
    EXPECT_EQ(S().GetAktRunde(), 2);
    EXPECT_EQ(St().setKind, Kind::Penalty);
    EXPECT_EQ(St().set, 2);
    EXPECT_EQ(St().goals[0], 2);
    EXPECT_EQ(St().clockMillis, 10000);
    Run(5);
    ASSERT_EQ(Do(Cmd::Goal2), Result::Done);
    EXPECT_EQ(S().GetAktRunde(), 3);
    EXPECT_EQ(Stored(), Expected({1, 2, 0, 0}, {0, 2, 0, 0}));

    // Aborted after a second choice, it still returns to set 3 with set 2 intact.
    ASSERT_TRUE(match->StartPenalty());
    Run(2);
    ASSERT_TRUE(match->StartPenalty());
    ASSERT_EQ(Do(Cmd::StartOrAbort), Result::Done);
    EXPECT_EQ(S().GetAktRunde(), 3);
    EXPECT_EQ(S().GetErgebnis(1)->Runde2(), 2);
    EXPECT_EQ(S().GetErgebnis(2)->Runde2(), 2);
    EXPECT_EQ(S().GetErgebnis(1)->Runde1(), 1);
}

// A golden goal or a penalty chosen during a pause ends the pause: "weiter" resumes nothing,
// neither during the new start signal nor after the set's end.
TEST_F(MatchPenalty, GoldenGoalOrPenaltyDuringAPauseEndsThePause)
{
    struct Case {
        const char *name;
        bool golden;
        Cmd endGoal; // Cmd::Start: the time runs out
        Mode playing;
    };
    const Case cases[] = {
        {"golden goal, ended by a goal", true, Cmd::Goal1, Mode::GoldenGoal},
        {"golden goal, ended by time", true, Cmd::Start, Mode::GoldenGoal},
        {"penalty, ended by a goal", false, Cmd::Goal2, Mode::Penalty},
        {"penalty, ended by time", false, Cmd::Start, Mode::Penalty},
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(c.name);
        Fresh();
        if (c.golden) {
            PlayMatch(1, 0, 0, 1, 1, 1);
            ASSERT_EQ(match->StartGoldenGoal(), TMatchController::TGoldenGoal::Started);
        } else {
            PlaySet(1, 0);
            PlaySet(0, 1);
            ASSERT_EQ(Do(Cmd::Start), Result::Done);
        }
        Run(6);
        ASSERT_EQ(Do(Cmd::PauseResume), Result::Done);
        ASSERT_EQ(St().mode, Mode::Paused);
        if (c.golden)
            ASSERT_EQ(match->StartGoldenGoal(), TMatchController::TGoldenGoal::Started);
        else
            ASSERT_TRUE(match->StartPenalty());
        // A new start signal from its first light; the pause's yellow stays until red covers it.
        EXPECT_EQ(St().mode, Mode::StartSignal);
        EXPECT_TRUE(match->ClockActive());
        EXPECT_FALSE(St().clockRunning);
        EXPECT_EQ(Lights(), "yyyy");
        EXPECT_EQ(St().clockMillis, 10000);
        Run(2);
        EXPECT_EQ(Do(Cmd::PauseResume), Result::Ignored);
        EXPECT_EQ(St().mode, Mode::StartSignal);
        Run(2);
        EXPECT_TRUE(St().clockRunning);
        EXPECT_EQ(St().mode, c.playing);
        if (c.endGoal != Cmd::Start)
            ASSERT_EQ(Do(c.endGoal), Result::Done);
        else
            Run(10);
        EXPECT_FALSE(match->ClockActive());
        EXPECT_NE(St().mode, Mode::Paused);
        EXPECT_EQ(Do(Cmd::PauseResume), Result::Ignored);
        EXPECT_FALSE(match->ClockActive());
        EXPECT_FALSE(St().clockRunning);
        EXPECT_FALSE(match->SetUnderWay());
        EXPECT_EQ(St().mode, c.golden ? Mode::MatchOver : Mode::SetOver);
    }
}

// ---------------------------------------------------------------------------------------------
// Undo and redo

class MatchUndo : public MatchFlow {
protected:
    // What the match holds, shows and has stored.
    struct Taken {
        int round, goals1, goals2;
        bool fertig;
        std::array<int, 2> shown;
        Rows stored, matches;
        bool operator==(const Taken &) const = default;
    };
    Taken Take()
    {
        return {S().GetAktRunde(), S().GetRundenErgebnis(1), S().GetRundenErgebnis(2), S().GetMatchFertig(),
                St().goals, Stored(), MatchRows()};
    }
};

TEST_F(MatchUndo, EachActionIsTakenBackWithItsStoredRowsAndDoneAgain)
{
    struct Case {
        const char *name;
        const char *setup;
        const char *action;
        const char *undoText;
        qint64 pausedAt; // -1: not under way after the undo; else the clock of the paused set
    };
    const Case cases[] = {
        {"goal team 1", "sttttt", "x", "Tor Team 1", -1},
        {"goal team 2", "sttttm", "m", "Tor Team 2", -1},
        {"set end by time", "sttttxm", "T", "Satzende", 0},
        {"second set end by time", "sttttxTsttttm", "T", "Satzende", 0},
        {"golden goal", "sttttxTsttttmTsttttxmTGtttttt", "x", "Tor Team 1", 8000},
        {"penalty goal", "sttttxTPttttt", "m", "Tor Team 2", 9000},
        {"abort with goals", "sttttxxttt", "A", "Abbruch", 7000},
        {"match end", "sttttxTsttttmT", "F", "Match beenden", -1},
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(c.name);
        Fresh();
        Script(c.setup);
        const Taken before = Take();
        Script(c.action);
        const Taken after = Take();
        ASSERT_NE(after, before);
        EXPECT_EQ(match->UndoStack()->undoText(), c.undoText);
        EXPECT_TRUE(match->UndoStack()->canUndo());

        ASSERT_EQ(Do(Cmd::Undo), Result::Done);
        EXPECT_EQ(Take(), before);
        EXPECT_EQ(match->UndoStack()->redoText(), c.undoText);
        if (c.pausedAt >= 0) {
            EXPECT_EQ(St().mode, Mode::Paused);
            EXPECT_EQ(Lights(), "yyyy");
            EXPECT_FALSE(match->ClockActive());
            EXPECT_EQ(St().clockMillis, c.pausedAt);
        }
        const size_t sounds = sound->played.size();

        ASSERT_EQ(Do(Cmd::Redo), Result::Done);
        EXPECT_EQ(Take(), after);
        EXPECT_EQ(sound->played.size(), sounds) << "a redo plays no horn";
        // and back once more: undo after redo takes the stored rows back again
        ASSERT_EQ(Do(Cmd::Undo), Result::Done);
        EXPECT_EQ(Take(), before);
    }
}

// After an undone end by time the set stands at 00:00: the missed goal is added with its key and
// ends the set again at once, stored with it; no start signal, no sound. After an undone deciding
// goal "weiter" runs the clock on at once.
TEST_F(MatchUndo, AfterAnUndoneSetEndTheSetGoesOnWithoutAStartSignal)
{
    Script("sttttxT");
    ASSERT_EQ(Do(Cmd::Undo), Result::Done);
    sound->played.clear();
    ASSERT_EQ(Do(Cmd::Goal2), Result::Done);
    EXPECT_FALSE(match->ClockActive());
    EXPECT_EQ(Stored(), Expected({1, 0, 0, 0}, {1, 0, 0, 0}));
    EXPECT_EQ(S().GetAktRunde(), 2);
    EXPECT_TRUE(sound->played.empty());
    // "weiter" at 00:00 ends it the same way.
    ASSERT_EQ(Do(Cmd::Undo), Result::Done);
    ASSERT_EQ(Do(Cmd::PauseResume), Result::Done);
    EXPECT_FALSE(match->ClockActive());
    EXPECT_EQ(Stored(), Expected({1, 0, 0, 0}, {0, 0, 0, 0}));
    EXPECT_TRUE(sound->played.empty());

    // A golden goal taken back: "weiter" runs its clock on at once, lights green, goals count.
    Fresh();
    PlayMatch(0, 0, 0, 0, 0, 0);
    Script("Gttttt");
    ASSERT_EQ(Do(Cmd::Goal1), Result::Done);
    ASSERT_EQ(Do(Cmd::Undo), Result::Done);
    EXPECT_EQ(St().clockMillis, 9000);
    sound->played.clear();
    ASSERT_EQ(Do(Cmd::PauseResume), Result::Done);
    EXPECT_TRUE(St().clockRunning);
    EXPECT_EQ(St().mode, Mode::GoldenGoal);
    EXPECT_EQ(Lights(), "gggg");
    Run(1);
    EXPECT_EQ(St().clockMillis, 8000);
    ASSERT_EQ(Do(Cmd::Goal2), Result::Done);
    EXPECT_EQ(sound->played, std::vector<std::string>{"horn"}) << "only the deciding goal's horn";
    EXPECT_EQ(S().GetErgebnis(2)->Runde4(), 1);
}

// ---------------------------------------------------------------------------------------------
// A set kept over a crash

using KeptSet = MatchFlow;

// The controller goes without a set end (a crash); the next one continues the kept set, paused.
TEST_F(KeptSet, RestoredPausedAndPlayedOn)
{
    // set 1, 2:1, 00:07 shown: the clock is kept at every second shown
    Script("sttttxxmttt");
    Open();
    match->SetSetLength(10000);
    ASSERT_TRUE(match->RestoreRunningSet());
    EXPECT_TRUE(dialogs->questions.empty()); // asking is the window's
    EXPECT_EQ(St().mode, Mode::Paused);
    EXPECT_FALSE(match->ClockActive());
    EXPECT_EQ(St().clockMillis, 7000);
    EXPECT_EQ(match->TimeLeft(), 7000);
    EXPECT_EQ(Lights(), "yyyy");
    EXPECT_EQ(St().set, 1);
    EXPECT_EQ(St().goals, (std::array<int, 2>{2, 1}));
    EXPECT_EQ(St().teamName[0], "Adler");
    EXPECT_EQ(St().teamName[1], QString::fromUtf8("Bären"));
    Script("pttttx"); // resumed with the start signal, a goal
    Script("T");
    EXPECT_EQ(Stored(), Expected({3, 0, 0, 0}, {1, 0, 0, 0}));
    // The stored set is kept no longer.
    Open();
    EXPECT_FALSE(match->RestoreRunningSet());
    EXPECT_EQ(St().mode, Mode::Ready);
}

// With a window, a change is written after the views have had it: not while they are told, but
// once the window says it has painted, or after at most a fifth of a second without a paint. A set
// end is not deferred: its store is on the disk before it is shown.
TEST_F(KeptSet, WrittenAfterTheViewsHaveTheChange)
{
    auto changes = [this] { return coretest::RowsOf(S().Connextion(), "select total_changes()")[0][0].toLongLong(); };
    match->KeepAfterPaint(true);
    Script("stttt");
    match->KeepRunningSetNow();
    qint64 before = changes();
    qint64 seenByViews = -1;
    const auto viewed = QObject::connect(match.get(), &TMatchController::StateChanged, [&] { seenByViews = changes(); });
    Script("x");
    EXPECT_EQ(seenByViews, before) << "written before the views had the goal";
    EXPECT_TRUE(match->KeepDue());
    match->KeepRunningSetNow();
    EXPECT_FALSE(match->KeepDue());
    EXPECT_GT(changes(), before);
    // Without a paint, the timer writes it.
    before = changes();
    Script("m");
    EXPECT_EQ(changes(), before);
    QTest::qWait(400);
    EXPECT_FALSE(match->KeepDue());
    EXPECT_GT(changes(), before);
    Open();
    ASSERT_TRUE(match->RestoreRunningSet());
    EXPECT_EQ(St().goals, (std::array<int, 2>{1, 1}));
    QObject::disconnect(viewed);
    // The set's end: stored and the kept set let go before the views are told.
    match->KeepAfterPaint(true);
    Script("pttttT");
    EXPECT_FALSE(match->KeepDue());
    Open();
    EXPECT_FALSE(match->RestoreRunningSet());
}

TEST_F(KeptSet, GivenUp)
{
    Script("sttttxx");
    Open();
    match->SetSetLength(10000);
    match->GiveUpRunningSet();
    EXPECT_EQ(St().mode, Mode::Ready);
    EXPECT_FALSE(match->ClockActive());
    EXPECT_FALSE(match->SetUnderWay());
    EXPECT_EQ(St().goals, (std::array<int, 2>{0, 0}));
    EXPECT_EQ(S().GetRundenErgebnis(1), 0);
    Open();
    EXPECT_FALSE(match->RestoreRunningSet());
}
