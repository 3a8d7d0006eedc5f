// The match controller on its own, with no widget anywhere: a whole match as a table of steps.
#include "core_test_support.h"
#include "fake_seams.h"
#include "scripted_controller.h"
#include "AerokickTexts.h"

#include "AerokickMatchController.h"

#include <QSignalSpy>
#include <QTimer>
#include <QUndoStack>

using namespace scripted;

namespace {

class MatchControllerTest : public ::testing::Test {
protected:
    void SetUp() override
    {
        ticks = std::make_shared<wintest::FakeTicks>();
        sound = std::make_shared<wintest::FakeSound>();
        match = std::make_unique<TMatchController>(std::make_unique<TSoccerManager>(), ticks, sound);
        PrepareMatch(*match);
    }
    void TearDown() override { match.reset(); }

    void Perform(const Step &s) { scripted::Perform(*match, *ticks, s); }

    coretest::TempCwd cwd;
    std::shared_ptr<wintest::FakeTicks> ticks;
    std::shared_ptr<wintest::FakeSound> sound;
    std::unique_ptr<TMatchController> match;
};

} // namespace

TEST_F(MatchControllerTest, ScriptedMatchPublishesEachStep)
{
    EXPECT_EQ(match->State().teamName[1], QString::fromUtf8("Bären"));
    EXPECT_EQ(match->State().teamColor[0], 0xFFFFD700u);
    for (const Step &s : Script()) {
        SCOPED_TRACE(s.name);
        QSignalSpy changed(match.get(), &TMatchController::StateChanged);
        Perform(s);
        EXPECT_EQ(FromState(match->State()), s.shown);
        // Every step here changes what is shown, and a command publishes once however it nests.
        if (s.act == Act::Ticks)
            EXPECT_GE(changed.count(), 1);
        else
            EXPECT_EQ(changed.count(), 1);
    }
}

// Nothing shown changes: nothing is published, so views are not redrawn for nothing.
TEST_F(MatchControllerTest, UnchangedStateIsNotPublished)
{
    QSignalSpy changed(match.get(), &TMatchController::StateChanged);
    match->SetSetLength(10000); // the clock already shows the 10-second set length
    match->ShowTeam(1);
    EXPECT_EQ(match->Command(TMatchCommand::PauseResume), TMatchController::TResult::Ignored);
    EXPECT_EQ(changed.count(), 0);
    // One command, one publication, however many steps it takes.
    ASSERT_EQ(match->Command(TMatchCommand::Start), TMatchController::TResult::Done);
    EXPECT_EQ(changed.count(), 1);
}

// The status line of the audience: the winner by sets, or by a golden goal whatever the sets.
TEST(ScoreboardStatus, WinnerAndLevelTexts)
{
    using M = TScoreboardState::TMode;
    using W = TMatchResult::TWinner;
    using D = TMatchResult::TDecided;
    struct Case {
        M mode;
        TMatchResult result;
        const char *text;
    };
    const Case cases[] = {
        {M::Regular, {{2, 0}, W::None, D::Open}, ""},
        {M::SetOver, {{1, 0}, W::None, D::Open}, ""},
        {M::Paused, {{0, 0}, W::None, D::Open}, "Pause"},
        {M::GoldenGoal, {{1, 1}, W::None, D::Draw}, "Goldenes Tor"},
        {M::Penalty, {{1, 0}, W::None, D::Open}, "Strafstoß"},
        {M::MatchOver, {{1, 1}, W::None, D::Draw}, "Unentschieden"},
        {M::MatchOver, {{2, 1}, W::Team1, D::Sets}, "Sieger: Adler – Sets 2:1"},
        {M::MatchOver, {{0, 3}, W::Team2, D::Sets}, "Sieger: Bären – Sets 3:0"},
        {M::MatchOver, {{2, 1}, W::Team2, D::GoldenGoal}, "Sieger: Bären durch Goldenes Tor – Sets 1:2"},
    };
    for (const Case &c : cases) {
        TScoreboardState s;
        s.teamName = {"Adler", QString::fromUtf8("Bären")};
        s.mode = c.mode;
        s.result = c.result;
        EXPECT_EQ(s.StatusText(), QString::fromUtf8(c.text)) << c.text;
    }
}

// A tick's error has no caller: it is reported through the signal, and the clock stops no other way.
TEST_F(MatchControllerTest, TickErrorIsReportedNotThrown)
{
    QSignalSpy failed(match.get(), &TMatchController::Failed);
    ASSERT_EQ(match->Command(TMatchCommand::Start), TMatchController::TResult::Done);
    for (int i = 0; i < 4; ++i)
        QMetaObject::invokeMethod(match->Timer(), "timeout");
    // The set end stores into a database that is gone.
    QSqlDatabase db = match->Soccer().Connextion();
    ASSERT_TRUE(QSqlQuery(db).exec("drop table MatchErgebnisse"));
    ticks->now += 20000;
    QMetaObject::invokeMethod(match->Timer(), "timeout");
    ASSERT_EQ(failed.count(), 1);
    EXPECT_FALSE(failed.at(0).at(0).toString().isEmpty());
}

// What a screen reader says of the board.
TEST(SpokenBoard, NamesEachValueInWords)
{
    TScoreboardState s;
    s.teamName = {QStringLiteral("Adler"), QString::fromUtf8("Bären")};
    s.goals = {3, 1};
    using L = TScoreboardState::TLight;
    using O = TScoreboardState::TOutcome;
    s.clockMillis = 115000;
    s.set = 2;
    s.lights = {L::Red, L::Red, L::Off, L::Off};
    s.cells[0][0] = {4, O::Won, false};
    s.cells[1][0] = {2, O::Lost, false};
    s.cells[0][3] = {1, O::Won, true};
    s.mode = TScoreboardState::TMode::Paused;
    EXPECT_EQ(s.SpokenGoals(0), "Tore Team 1: 3");
    EXPECT_EQ(s.SpokenGoals(1), "Tore Team 2: 1");
    EXPECT_EQ(s.SpokenClock(), "Zeit: 01:55");
    EXPECT_EQ(s.SpokenSet(), "Set 2");
    EXPECT_EQ(s.SpokenLights(), "Ampel: rot, rot, aus, aus");
    EXPECT_EQ(s.SpokenCell(0, 0), "Adler, Set 1: 4, gewonnen");
    EXPECT_EQ(s.SpokenCell(1, 0), QString::fromUtf8("Bären, Set 1: 2, verloren"));
    EXPECT_EQ(s.SpokenCell(1, 2), QString::fromUtf8("Bären, Set 3: –"));
    EXPECT_EQ(s.SpokenCell(0, 3), QString::fromUtf8("Adler, Goldenes Tor: 1+, gewonnen"));
    EXPECT_EQ(s.SpokenBoard(), QString::fromUtf8("Adler 3 : 1 Bären, Set 2, Zeit: 01:55, Pause"));
    s.lights.fill(L::Green);
    s.setKind = TScoreboardState::TSetKind::Penalty;
    EXPECT_EQ(s.SpokenLights(), QString::fromUtf8("Ampel: grün, grün, grün, grün"));
    EXPECT_EQ(s.SpokenSet(), QString::fromUtf8("Set Strafstoß"));
}

// A correction from the archive is stored in one go and taken back with undo; a refused store
// leaves the match in memory, on the board and in the file as it was, and says why.
TEST_F(MatchControllerTest, CorrectionIsUndoableAndARefusedOneChangesNothing)
{
    TSoccerManager &s = match->Soccer();
    s.IncErgebnisTeam1();
    s.CloseMatch();
    TMatch *m = s.AktMatch();
    auto stored = [&] {
        QSqlQuery q(s.Connextion());
        EXPECT_TRUE(q.exec("SELECT Runde1, Runde2, Runde3, Runde4 FROM MatchErgebnisse ORDER BY ID"));
        std::string out;
        while (q.next())
            out += q.value(0).toString().toStdString() + q.value(1).toString().toStdString() +
                   q.value(2).toString().toStdString() + q.value(3).toString().toStdString() + " ";
        return out;
    };
    auto overview = [&] { return FromState(match->State()).cells; };
    ASSERT_EQ(stored(), "1000 0000 ");

    match->CorrectMatch(m, {{{2, 1, 0, 1}, {0, 3, 0, 0}}});
    EXPECT_EQ(stored(), "2101 0300 ");
    EXPECT_EQ(overview(), "2C 1C 0C 1+C|0C 3C 0C 0C");
    EXPECT_EQ(match->UndoStack()->undoText(), "Torkorrektur");
    match->Command(TMatchCommand::Undo);
    EXPECT_EQ(stored(), "1000 0000 ");
    EXPECT_EQ(*m->Ergebnisse().Items(0)->RundePtr(1), 1);
    EXPECT_EQ(overview(), "1C 0C 0C .C|0C 0C 0C .C");
    match->Command(TMatchCommand::Redo);
    EXPECT_EQ(stored(), "2101 0300 ");

    ASSERT_TRUE(QSqlQuery(s.Connextion())
                    .exec("CREATE TRIGGER refuse BEFORE UPDATE ON MatchErgebnisse BEGIN SELECT RAISE(ABORT, 'refused'); END"));
    const TScoreboardState before = match->State();
    EXPECT_THROW(match->CorrectMatch(m, {{{5, 5, 5, 5}, {6, 6, 6, 6}}}), std::exception);
    EXPECT_EQ(stored(), "2101 0300 ");
    EXPECT_EQ(match->State(), before);
    for (int k = 1; k <= 4; ++k) {
        EXPECT_NE(*m->Ergebnisse().Items(0)->RundePtr(k), 5) << k;
        EXPECT_NE(*m->Ergebnisse().Items(1)->RundePtr(k), 6) << k;
    }
    // An undo whose store is refused says so and leaves memory as the file has it.
    QSignalSpy failed(match.get(), &TMatchController::Failed);
    match->Command(TMatchCommand::Undo);
    ASSERT_EQ(failed.count(), 1);
    EXPECT_TRUE(failed.at(0).at(0).toString().contains("refused")) << failed.at(0).at(0).toString().toStdString();
    EXPECT_EQ(stored(), "2101 0300 ");
    EXPECT_EQ(*m->Ergebnisse().Items(1)->RundePtr(2), 3);
}

// Timer ticks come a little early or late. A set that ended by time on an early tick, taken back,
// stands at 00:00: its missed goal is taken and ends it at once, without a second run of the clock.
TEST_F(MatchControllerTest, AnEndByTimeOnAnEarlyTickTakenBackStandsAtZero)
{
    match->Command(TMatchCommand::Start);
    for (int i = 0; i < 4; ++i) {
        ticks->now += 1000;
        match->TimerCountDownTimer();
    }
    for (int i = 0; i < 30 && match->ClockActive(); ++i) {
        ticks->now += 999;
        match->TimerCountDownTimer();
    }
    ASSERT_FALSE(match->ClockActive());
    match->Command(TMatchCommand::Undo);
    EXPECT_EQ(match->State().mode, TScoreboardState::TMode::Paused);
    EXPECT_EQ(match->State().ClockText(), "00:00");
    sound->played.clear();
    EXPECT_EQ(match->Command(TMatchCommand::Goal1), TMatchController::TResult::Done);
    EXPECT_FALSE(match->ClockActive());
    EXPECT_EQ(match->State().mode, TScoreboardState::TMode::SetOver);
    EXPECT_EQ(FromState(match->State()).cells, "1W .C .C .C|0L .C .C .C");
    EXPECT_TRUE(sound->played.empty());
}

// A question is asked outside any command: while it is open the clock goes on and every tick is
// published (the board, the audience and the feed keep running). Here the question of a team
// change during set 2 stays open for two ticks; the answer No leaves the match as it is.
TEST_F(MatchControllerTest, TheBoardGoesOnWhileAQuestionIsOpen)
{
    class SlowAnswer : public IDialogService {
    public:
        std::function<void()> meanwhile;
        void ShowMessage(const QString &) override {}
        void AskWarning(const QString &, const std::function<void()> &) override { meanwhile(); }
    };
    auto dialogs = std::make_shared<SlowAnswer>();
    match->SetDialogs(dialogs);
    auto tick = [&] {
        ticks->now += 1000;
        match->TimerCountDownTimer();
    };
    match->Command(TMatchCommand::Start);
    for (int i = 0; i < 14; ++i)
        tick(); // set 1 over
    match->Command(TMatchCommand::Start);
    for (int i = 0; i < 4; ++i)
        tick();
    ASSERT_EQ(match->State().ClockText(), "00:10");
    QStringList seen;
    dialogs->meanwhile = [&] {
        QSignalSpy changed(match.get(), &TMatchController::StateChanged);
        tick();
        tick();
        EXPECT_EQ(changed.count(), 2);
        seen << match->State().ClockText();
    };
    TTeam other;
    other.SetTeamName("Cobras");
    match->Soccer().SaveTeam(&other, true);
    EXPECT_FALSE(match->AssignTeam(2, other, TMatchController::TTeamStore::None, true));
    EXPECT_EQ(seen, QStringList{"00:08"});
    EXPECT_EQ(match->State().teamName[1], QString::fromUtf8("Bären"));
    EXPECT_TRUE(match->ClockActive());
}

// Choosing a golden goal while a penalty of the finished match runs gives the penalty up first:
// what starts is a golden goal, with its own clock and no penalty kept.
TEST_F(MatchControllerTest, AGoldenGoalChosenDuringAPenaltyGivesThePenaltyUp)
{
    auto answers = std::make_shared<wintest::ScriptedDialogs>();
    match->SetDialogs(answers);
    auto play = [&](int ticksToRun) {
        for (int i = 0; i < ticksToRun; ++i) {
            ticks->now += 1000;
            match->TimerCountDownTimer();
        }
    };
    for (int set = 0; set < 3; ++set) {
        match->Command(TMatchCommand::Start);
        play(4);
        match->Command(set == 1 ? TMatchCommand::Goal2 : TMatchCommand::Goal1);
        play(10);
    }
    ASSERT_EQ(match->State().mode, TScoreboardState::TMode::MatchOver);
    ASSERT_TRUE(match->StartPenalty());
    play(4);
    answers->answers = {true}; // decided 2:1: played all the same
    EXPECT_EQ(match->StartGoldenGoal(), TMatchController::TGoldenGoal::Started);
    const TScoreboardState &s = match->State();
    EXPECT_EQ(s.setKind, TScoreboardState::TSetKind::GoldenGoal);
    EXPECT_EQ(s.set, 4);
    EXPECT_EQ(s.ClockText(), "00:10");
    play(4);
    EXPECT_EQ(match->State().mode, TScoreboardState::TMode::GoldenGoal);
    match->Command(TMatchCommand::Goal2);
    EXPECT_EQ(match->State().StatusText(), QString::fromUtf8("Sieger: Bären durch Goldenes Tor – Sets 1:2"));
    EXPECT_TRUE(match->Soccer().AktMatch()->StrafStoesse().empty());
    EXPECT_EQ(FromState(match->State()).cells, "1W 0L 1W 0L|0L 1W 0L 1+W");
}
