// The match flow without widgets: clock, start signal, commands, set end and the published state.
#include "AerokickMatchController.h"
#include "AerokickTexts.h"

#include "AerokickSeams.h"

#include <QScopeGuard>
#include <QTimer>
#include <QUndoCommand>
#include <QUndoStack>
#include <algorithm>
#include <cmath>
#include <stdexcept>

namespace {

// A tick counts as the whole second it is nearest to: timer ticks arrive a few milliseconds
// late or early, and a tick read as 9.998 s must not hold the clock for another second.
constexpr qint64 cTickTolerance = 500;

QString FormatNnSs(TDateTime value)
{
    const qint64 totalSeconds = std::max<qint64>(0, std::llround(value * 86400.0));
    return QString("%1:%2").arg((totalSeconds / 60) % 60, 2, 10, QChar('0')).arg(totalSeconds % 60, 2, 10, QChar('0'));
}

// Durable writes of the set under way: every change of goals, set, mode or pause, and the clock at
// every second it shows, so a restart offers the time that was on the screen (a write costs about
// one commit).
constexpr qint64 cKeepClockEvery = 500;
// Kept after the change is painted; without a paint (no window, a hidden one) at the latest after this.
constexpr int cKeepLatestMs = 200;

} // namespace

// An action that has already run when it is pushed; undo puts back what was before it, redo runs
// it again (quietly).
class TMatchUndoCommand : public QUndoCommand {
public:
    TMatchUndoCommand(TMatchController &c, const QString &text, TMatchController::TUndoKind kind,
                      TMatchController::TMemento before, std::function<void()> action)
        : QUndoCommand(text), fC(c), fKind(kind), fBefore(std::move(before)), fAction(std::move(action))
    {
    }
    void redo() override
    {
        if (fDone) {
            fDone = false;
            return;
        }
        fC.fQuiet = true;
        const auto loud = qScopeGuard([this] { fC.fQuiet = false; });
        fAction();
    }
    void undo() override { fC.Restore(fBefore, fKind); }

private:
    TMatchController &fC;
    TMatchController::TUndoKind fKind;
    TMatchController::TMemento fBefore;
    std::function<void()> fAction;
    bool fDone = true;
};

TMatchController::TMatchController(std::unique_ptr<TSoccerManager> soccer, std::shared_ptr<ITickSource> ticks,
                                   std::shared_ptr<ISoundPlayer> sound, QObject *parent)
    : QObject(parent), fSoccer(std::move(soccer)), fTicks(std::move(ticks)), fSound(std::move(sound))
{
    setObjectName("MatchController");
    fTimer = new QTimer(this);
    fTimer->setObjectName("TimerCountDown");
    fTimer->setInterval(1000);
    fTimer->setTimerType(Qt::PreciseTimer);
    // A tick has no caller to take an error: it is reported, and the loop goes on.
    connect(fTimer, &QTimer::timeout, this, [this] {
        try {
            TimerCountDownTimer();
        } catch (...) {
            emit Failed(AerokickErrorText(std::current_exception()));
        }
    });
    fKeepTimer = new QTimer(this);
    fKeepTimer->setObjectName("TimerKeepRunningSet");
    fKeepTimer->setSingleShot(true);
    fKeepTimer->setInterval(cKeepLatestMs);
    connect(fKeepTimer, &QTimer::timeout, this, &TMatchController::KeepRunningSetNow);
    fUndo = new QUndoStack(this);
    fUndo->setObjectName("MatchUndo");
    Reset();
    ShowTorUebersicht(-1);
}

TMatchController::~TMatchController()
{
    fTimer->stop();
    // A change not yet kept goes to the disk before the controller does (no one to tell of a fault).
    if (fKeepDue)
        KeepRunningSet();
}

auto TMatchController::Batch()
{
    ++fBatchDepth;
    return qScopeGuard([this] {
        if (--fBatchDepth == 0)
            Publish();
    });
}

void TMatchController::Publish()
{
    using TMode = TScoreboardState::TMode;
    const bool active = fTimer->isActive();
    if (fIsPause)
        fState.mode = TMode::Paused;
    else if (active && fCountDownCounter < 4)
        fState.mode = TMode::StartSignal;
    else if (active && fIsStrafStoss)
        fState.mode = TMode::Penalty;
    else if (active && fSoccer->GetAktRunde() == 4)
        fState.mode = TMode::GoldenGoal;
    else if (active)
        fState.mode = TMode::Regular;
    else if (fSoccer->GetMatchFertig())
        fState.mode = TMode::MatchOver;
    else if (fSoccer->GetAktRunde() > 1)
        fState.mode = TMode::SetOver;
    else
        fState.mode = TMode::Ready;
    fState.clockRunning = active && fCountDownCounter >= 4 && !fIsPause;
    fState.result = fSoccer->HasAktMatch() ? MatchResult(*fSoccer->AktMatch()) : TMatchResult{};
    // The set under way is kept after the views have painted the change, when they ask for it;
    // a set no longer under way is let go at once, as its end is stored already.
    QString keepError;
    if (!fKeepAfterPaint || !SetUnderWay()) {
        fKeepDue = false;
        fKeepTimer->stop();
        keepError = KeepRunningSet();
    } else if (!fKeepDue) {
        fKeepDue = true;
        fKeepTimer->start();
    }
    if (fState != fPublished) {
        fPublished = fState;
        emit StateChanged();
    }
    if (!keepError.isEmpty())
        emit Failed(keepError);
}

void TMatchController::SetSetLength(qint64 millis)
{
    fSetLength = millis;
    if (!SetUnderWay())
        ResetTimer();
}

bool TMatchController::ClockActive() const
{
    return fTimer->isActive();
}

bool TMatchController::TeamsAssigned()
{
    return fSoccer->GetTeam1()->Id() >= 0 && fSoccer->GetTeam2()->Id() >= 0;
}

int TMatchController::GetMaxCount() const
{
    // A penalty runs 10 s unless a shorter set than 3 minutes was chosen.
    if (fIsStrafStoss && fSetLength == 180000)
        return 10000;
    return static_cast<int>(fSetLength);
}

TDateTime TMatchController::MilliSecToTime(qint64 millis)
{
    if (millis < 0)
        millis = 0;
    const qint64 days = millis / 86400000;
    const qint64 secondsInHour = (millis % 86400000) / 1000 % 3600;
    return static_cast<double>(days) + static_cast<double>(secondsInHour) / 86400.0;
}

void TMatchController::SetClock(TDateTime value)
{
    fState.clockMillis = 1000 * std::max<qint64>(0, std::llround(value * 86400.0));
}

void TMatchController::ShowSet()
{
    using K = TScoreboardState::TSetKind;
    fState.set = fSoccer->GetAktRunde();
    fState.setKind = fIsStrafStoss ? K::Penalty : fState.set == 4 ? K::GoldenGoal : K::Regular;
}

void TMatchController::ShowGoals()
{
    fState.goals = {fSoccer->GetRundenErgebnis(1), fSoccer->GetRundenErgebnis(2)};
}

void TMatchController::ResetTimer()
{
    auto batch = Batch();
    fMillisToStop = GetMaxCount();
    fStartTime = MilliSecToTime(fMillisToStop);
    SetClock(fStartTime);
}

void TMatchController::SetAmpel(int mode)
{
    auto batch = Batch();
    using L = TScoreboardState::TLight;
    auto &lights = fState.lights;
    switch (mode) {
    case 1:
    case 2:
    case 3:
        lights[static_cast<size_t>(mode - 1)] = L::Red;
        break;
    case 4:
        lights.fill(L::Green);
        break;
    case 5:
        lights.fill(L::Yellow);
        break;
    default:
        lights.fill(L::Off);
        break;
    }
}

void TMatchController::PlayBeep()
{
    if (!fQuiet && !fMuted)
        fSound->Play(TSoundSignal::Beep);
}

void TMatchController::PlayHorn()
{
    if (!fQuiet && !fMuted)
        fSound->Play(TSoundSignal::Horn);
}

void TMatchController::TimerCountDownTimer()
{
    auto batch = Batch();
    // Keeps the sound output open through a long set without a sound.
    fSound->Prepare();
    fCountDownCounter += 1;
    if (fCountDownCounter >= 1 && fCountDownCounter <= 3) {
        PlayBeep();
        SetAmpel(fCountDownCounter);
    } else if (fCountDownCounter == 4) {
        fStartTicks = fTicks->Ticks();
        PlayHorn();
        fMatchRunnung = true;
        SetAmpel(4);
    } else if (fCountDownCounter >= 5) {
        const qint64 diff = fTicks->Ticks() - fStartTicks + cTickTolerance;
        if (diff < fMillisToStop) {
            SetClock(fStartTime - MilliSecToTime(diff));
        } else {
            // Its time is up: taken back, it stands at 00:00 however early the tick came.
            Perform(AerokickTexts::cSetEndAction, TUndoKind::Whole, [this] { EndByTime(); }, 0);
        }
    }
}

void TMatchController::EndByTime()
{
    auto batch = Batch();
    fTimer->stop();
    SetClock(0);
    // Also reached from a set that stood paused at 00:00 after an undone end.
    fIsPause = false;
    fGoOnAtOnce = false;
    fMatchRunnung = false;
    SetAmpel(0);
    PlayHorn();
    fCountDownCounter = 0;
    fEndedStrafStoss = fIsStrafStoss;
    fIsStrafStoss = false;
    RundeFertig();
}

void TMatchController::Pause()
{
    auto batch = Batch();
    fTimer->stop();
    // Only a phase whose lights have turned green has run; during a repeated start signal
    // the clock stands still, so nothing is taken off.
    if (fCountDownCounter >= 4)
        fStartTime = fStartTime - MilliSecToTime(fTicks->Ticks() - fStartTicks);
    const double frac = std::fabs(fStartTime - std::trunc(fStartTime));
    fMillisToStop = std::llround(frac * 86400000.0);
    fIsPause = true;
    fMatchRunnung = false;
    fGoOnAtOnce = false;
    SetAmpel(5);
    PlayHorn();
}

void TMatchController::Resume()
{
    if (fGoOnAtOnce) {
        GoOnAtOnce();
        return;
    }
    auto batch = Batch();
    fIsPause = false;
    fMatchRunnung = true;
    fCountDownCounter = 0;
    if (!fTimer->isActive())
        fTimer->start();
}

void TMatchController::GoOnAtOnce()
{
    fGoOnAtOnce = false;
    if (fMillisToStop <= 0) {
        // The end by time taken back: the set is over again, as redo would have it.
        fQuiet = true;
        const auto loud = qScopeGuard([this] { fQuiet = false; });
        Perform(AerokickTexts::cSetEndAction, TUndoKind::Whole, [this] { EndByTime(); });
        return;
    }
    // The clock goes on where it stood: its start signal was given when the set began.
    auto batch = Batch();
    fIsPause = false;
    fMatchRunnung = true;
    fCountDownCounter = 4;
    fStartTicks = fTicks->Ticks();
    SetAmpel(4);
    if (!fTimer->isActive())
        fTimer->start();
}

void TMatchController::Reset()
{
    auto batch = Batch();
    fTimer->stop();
    fGoOnAtOnce = false;
    fCountDownCounter = 0;
    fMatchRunnung = false;
    fIsPause = false;
    SetAmpel(0);
    ResetTimer();
    // A finished match keeps its goals: they are stored, and a later store must not zero them.
    if (!fSoccer->GetMatchFertig())
        fSoccer->ResetToreFromRound();
    fIsStrafStoss = false;
}

void TMatchController::StartMatch()
{
    auto batch = Batch();
    // A golden goal or penalty chosen during a pause ends the pause first.
    fIsPause = false;
    fGoOnAtOnce = false;
    // Undo reaches back to the start of a set, not across it.
    fUndo->clear();
    ResetTimer();
    fCountDownCounter = 0;
    ShowSet();
    // A penalty goes on from its set's goals.
    if (fIsStrafStoss)
        ShowGoals();
    else
        fState.goals = {0, 0};
    if (!fTimer->isActive())
        fTimer->start();
}

void TMatchController::ExitMatch()
{
    auto batch = Batch();
    fTimer->stop();
    fIsPause = false;
    fEndedStrafStoss = fIsStrafStoss;
    fIsStrafStoss = false;
    fMatchRunnung = false;
    PlayHorn();
    SetAmpel(0);
    fCountDownCounter = 0;
    RundeFertig();
}

void TMatchController::RundeFertig()
{
    auto batch = Batch();
    const bool strafStoss = fEndedStrafStoss;
    fEndedStrafStoss = false;
    // A penalty shot that ended is kept with its own goals; they go with the store of its set.
    if (strafStoss && fStrafStossUndo.active)
        fSoccer->AddStrafStoss(fSoccer->GetAktRunde(), fSoccer->GetRundenErgebnis(1) - fStrafStossUndo.tore1,
                               fSoccer->GetRundenErgebnis(2) - fStrafStossUndo.tore2);
    fStrafStossUndo.active = false;
    ShowTorUebersicht(fSoccer->GetAktRunde());
    fSoccer->incRunde(false);
    // A penalty on a match finished in set 3 moves nothing, so store what the scoreboard shows.
    if (strafStoss && fSoccer->GetMatchFertig() && fSoccer->GetAktRunde() == 3)
        fSoccer->CloseMatch();
}

void TMatchController::ShowSetCells(int runde, int t1, int t2)
{
    using O = TScoreboardState::TOutcome;
    const O o1 = t1 > t2 ? O::Won : t1 < t2 ? O::Lost : O::Draw;
    const O o2 = t1 > t2 ? O::Lost : t1 < t2 ? O::Won : O::Draw;
    // The golden-goal set has a place of its own; its scorer is marked.
    const bool golden = runde == 4;
    fState.cells[0][size_t(runde - 1)] = {t1, o1, golden && t1 > t2};
    fState.cells[1][size_t(runde - 1)] = {t2, o2, golden && t2 > t1};
}

void TMatchController::ShowTorUebersicht(int runde)
{
    auto batch = Batch();
    if (runde >= 1 && runde <= 4) {
        ShowSetCells(runde, fSoccer->GetRundenErgebnis(1), fSoccer->GetRundenErgebnis(2));
    } else {
        for (auto &row : fState.cells)
            row.fill({});
    }
}

bool TMatchController::Ask(const QString &question)
{
    bool yes = false;
    if (fDialogs)
        fDialogs->AskWarning(question, [&yes] { yes = true; });
    return yes;
}

TMatchController::TResult TMatchController::Command(TMatchCommand command)
{
    switch (command) {
    case TMatchCommand::Undo:
        fUndo->undo();
        return TResult::Done;
    case TMatchCommand::Redo:
        fUndo->redo();
        return TResult::Done;
    case TMatchCommand::PauseResume:
        if (fMatchRunnung)
            Pause();
        else if (fIsPause)
            Resume();
        else
            return TResult::Ignored;
        return TResult::Done;
    case TMatchCommand::Goal1:
    case TMatchCommand::Goal2: {
        const int team = command == TMatchCommand::Goal1 ? 1 : 2;
        if (fMatchRunnung) {
            Goal(team);
        } else if (fIsPause && fGoOnAtOnce && fMillisToStop <= 0) {
            // The missed goal of a set whose end by time was taken back: the set ends with it.
            fGoOnAtOnce = false;
            fQuiet = true;
            const auto loud = qScopeGuard([this] { fQuiet = false; });
            Perform(AerokickTexts::GoalAction(team), TUndoKind::Whole, [this, team] {
                auto batch = Batch();
                DoGoal(team);
                EndByTime();
            });
        } else {
            return TResult::Ignored;
        }
        return TResult::Done;
    }
    case TMatchCommand::Abort:
        if (!SetUnderWay())
            return TResult::Ignored;
        Abort();
        return TResult::Done;
    case TMatchCommand::Start:
    case TMatchCommand::StartOrAbort:
        // A phase under way (a set, a golden goal, a penalty) is given up first. The start key does
        // that only during a start signal: while the clock runs or stands paused it is no abort key.
        if (SetUnderWay()) {
            if (command == TMatchCommand::Start && (fMatchRunnung || fIsPause))
                return TResult::Ignored;
            return Command(TMatchCommand::Abort);
        }
        if (!TeamsAssigned())
            return TResult::TeamsMissing;
        if (fSoccer->GetMatchFertig()) {
            if (!Ask(AerokickTexts::cAskNewMatch))
                return TResult::Done;
            NewMatch();
        }
        StartMatch();
        return TResult::Done;
    }
    return TResult::Ignored;
}

void TMatchController::Goal(int team)
{
    // A goal that decides a golden-goal set or a penalty ends the set: its undo stands the set
    // paused again; any other goal's undo takes only the goal back and leaves the clock running.
    const bool endsSet = fSoccer->GetAktRunde() == 4 || fIsStrafStoss;
    Perform(AerokickTexts::GoalAction(team), endsSet ? TUndoKind::Whole : TUndoKind::GoalOnly,
            [this, team] { DoGoal(team); });
}

void TMatchController::DoGoal(int team)
{
    auto batch = Batch();
    if (team == 1)
        fSoccer->IncErgebnisTeam1();
    else
        fSoccer->IncErgebnisTeam2();
    fState.goals[team == 1 ? 0 : 1] = fSoccer->GetRundenErgebnis(team);
    if (fSoccer->GetAktRunde() == 4 || fIsStrafStoss)
        ExitMatch();
}

void TMatchController::Abort()
{
    Perform(AerokickTexts::cAbortAction, TUndoKind::Whole, [this] { DoAbort(); });
}

void TMatchController::DoAbort()
{
    auto batch = Batch();
    // A penalty or golden goal given up puts back what its set had before it.
    const bool phase = fStrafStossUndo.active && (fIsStrafStoss || fSoccer->GetAktRunde() == 4);
    Reset();
    if (phase) {
        // An aborted penalty gives the set back its goals and the match its set.
        fSoccer->UndoStrafStoss(fStrafStossUndo.aktRunde, fStrafStossUndo.tore1, fStrafStossUndo.tore2);
        fStrafStossUndo.active = false;
        ShowSet();
    }
    // The counters show what the model holds: the given-up set's goals are gone.
    ShowGoals();
}

void TMatchController::NewMatch()
{
    auto batch = Batch();
    fUndo->clear();
    fSoccer->MakeNewMatch();
    ShowTorUebersicht(-1);
    Reset();
    ShowSet();
    fState.goals = {0, 0};
}

TMatchController::TGoldenGoal TMatchController::StartGoldenGoal()
{
    if (!(fSoccer->GetMatchFertig() && TeamsAssigned() && fSoccer->GetAktRunde() >= 3))
        return TGoldenGoal::NotThreeSets;
    // A golden goal on a match decided in sets must be meant. Asked outside any command, so the
    // board and the clock go on while the question is open.
    const auto won = MatchResult(*fSoccer->AktMatch()).setsWon;
    if (won[0] != won[1] && !Ask(AerokickTexts::AskGoldenGoalDecided(won[0], won[1])))
        return TGoldenGoal::Declined;
    auto batch = Batch();
    // A penalty under way is given up first; a golden goal under way starts again and keeps what
    // giving it up puts back.
    if (SetUnderWay() && fIsStrafStoss)
        DoAbort();
    const bool restart = SetUnderWay() && fSoccer->GetAktRunde() == 4;
    if (!restart) {
        const int rundeBefore = fSoccer->GetAktRunde();
        if (rundeBefore == 3)
            fSoccer->incRunde(true);
        // Given up, this golden goal leaves the match as before it: in set 3, or with the golden
        // goal played before it standing.
        fStrafStossUndo = {true, rundeBefore, fSoccer->GetRundenErgebnis(1), fSoccer->GetRundenErgebnis(2)};
    }
    fSoccer->ResetToreFromRound();
    StartMatch();
    return TGoldenGoal::Started;
}

bool TMatchController::StartPenalty()
{
    auto batch = Batch();
    // During a penalty the match is already stepped back (to set 1 for a penalty of set 1), so the
    // set test would refuse what is only a restart.
    if (!fIsStrafStoss && !(TeamsAssigned() && fSoccer->GetAktRunde() >= 2)) {
        fIsStrafStoss = false;
        return false;
    }
    // A golden goal under way is given up first: the penalty belongs to the set played last.
    if (!fIsStrafStoss && SetUnderWay() && fSoccer->GetAktRunde() == 4)
        DoAbort();
    // Chosen again during a penalty it restarts that penalty: the match is already stepped back.
    if (!fIsStrafStoss) {
        // A regular set under way is given up as with "Abbruch": its goals go with its clock,
        // or they would count on when the set is started again from 0:0 on the screen.
        if ((fTimer->isActive() || fIsPause) && !fSoccer->GetMatchFertig())
            fSoccer->ResetToreFromRound();
        const int rundeBefore = fSoccer->GetAktRunde();
        fIsStrafStoss = true;
        fSoccer->decRunde();
        fStrafStossUndo = {true, rundeBefore, fSoccer->GetRundenErgebnis(1), fSoccer->GetRundenErgebnis(2)};
    }
    StartMatch();
    return true;
}

void TMatchController::FinishMatch()
{
    Perform(AerokickTexts::cFinishAction, TUndoKind::Whole, [this] {
        auto batch = Batch();
        fSoccer->CloseMatch();
        Reset();
        fState.set = 1;
        fState.setKind = TScoreboardState::TSetKind::Regular;
        fState.goals = {0, 0};
    });
}

bool TMatchController::AssignTeam(int n, const TTeam &team, TTeamStore store, bool show)
{
    TTeam *side = n == 1 ? fSoccer->GetTeam1() : fSoccer->GetTeam2();
    const bool other = (store == TTeamStore::AsNew || team.Id() != side->Id()) && side->Id() >= 0;
    const bool running = other && (SetUnderWay() || (!fSoccer->GetMatchFertig() && fSoccer->GetAktRunde() > 1));
    // Asked outside any command, so the board and the clock go on while the question is open.
    if (running && !Ask(AerokickTexts::AskTeamChange(fSoccer->GetTeam1()->TeamName(), fSoccer->GetTeam2()->TeamName(),
                                                     team.TeamName())))
        return false;
    auto batch = Batch();
    if (other && (running || fSoccer->GetMatchFertig())) {
        // The set under way is given up; the sets played stay stored with the teams that played them.
        if (SetUnderWay())
            DoAbort();
        NewMatch();
        side = n == 1 ? fSoccer->GetTeam1() : fSoccer->GetTeam2();
    }
    side->AssignObj(team);
    if (show)
        ShowTeam(n);
    else if (other)
        fUndo->clear();
    // Stored last: what was typed stays on the board when the store fails.
    if (store != TTeamStore::None)
        fSoccer->SaveTeam(side, store == TTeamStore::AsNew);
    return true;
}

void TMatchController::StoreGoals(TMatch *match, const TMatch::TGoals &goals)
{
    const TMatch::TGoals before = match->Goals();
    match->SetGoals(goals);
    try {
        // Both teams in one store: a correction is never half written.
        fSoccer->SaveErgebnisse(match);
    } catch (...) {
        match->SetGoals(before);
        throw;
    }
    // The overview is drawn again from the current match, whichever match was corrected.
    ShowCorrectedResults();
}

// A correction in the archive: undo stores the goals before it again.
class TCorrectionCommand : public QUndoCommand {
public:
    TCorrectionCommand(TMatchController &c, qint64 matchId, TMatch::TGoals before, TMatch::TGoals after)
        : QUndoCommand(AerokickTexts::cCorrectionAction), fC(c), fMatchId(matchId), fBefore(before), fAfter(after)
    {
    }
    void undo() override { Store(fBefore); }
    void redo() override
    {
        if (fDone) {
            fDone = false;
            return;
        }
        Store(fAfter);
    }

private:
    void Store(const TMatch::TGoals &goals)
    {
        // Undo has no caller to take an error: it is reported, and memory stays as the file has it.
        try {
            TMatch *m = fC.Soccer().Matches().GetMatchById(fMatchId);
            if (!m)
                throw std::runtime_error(
                    QCoreApplication::translate("AerokickTexts", "Das korrigierte Match ist nicht mehr geladen.").toStdString());
            auto batch = fC.Batch();
            fC.StoreGoals(m, goals);
        } catch (...) {
            // The file keeps what it had: the step is no longer one to take back or again.
            setObsolete(true);
            emit fC.Failed(AerokickErrorText(std::current_exception()));
        }
    }
    TMatchController &fC;
    qint64 fMatchId;
    TMatch::TGoals fBefore, fAfter;
    bool fDone = true;
};

void TMatchController::CorrectMatch(TMatch *match, const TMatch::TGoals &goals)
{
    // A phase under way on it would put its own goals back over the correction.
    if (match == fSoccer->AktMatch() && SetUnderWay())
        throw std::runtime_error(AerokickTexts::cNoCorrectionUnderWay.Text().toStdString());
    ++fCorrections;
    auto batch = Batch();
    const TMatch::TGoals before = match->Goals();
    StoreGoals(match, goals);
    // Showing the corrected overview ends what the match's own commands could take back.
    fUndo->clear();
    fUndo->push(new TCorrectionCommand(*this, match->Id(), before, goals));
}

void TMatchController::ShowCorrectedResults()
{
    auto batch = Batch();
    TErgebnis *e1 = fSoccer->Ergebnis1();
    TErgebnis *e2 = fSoccer->Ergebnis2();
    for (int k = 0; k < 3; ++k) {
        fState.cells[0][size_t(k)] = {*e1->RundePtr(k + 1), TScoreboardState::TOutcome::None, false};
        fState.cells[1][size_t(k)] = {*e2->RundePtr(k + 1), TScoreboardState::TOutcome::None, false};
    }
    // A golden goal shows where one was scored (a level one after a penalty too).
    auto &g1 = fState.cells[0][TScoreboardState::cGoldenGoalCell], &g2 = fState.cells[1][TScoreboardState::cGoldenGoalCell];
    if (e1->Runde4() > 0 || e2->Runde4() > 0) {
        g1 = {e1->Runde4(), TScoreboardState::TOutcome::None, e1->Runde4() > e2->Runde4()};
        g2 = {e2->Runde4(), TScoreboardState::TOutcome::None, e2->Runde4() > e1->Runde4()};
    } else {
        g1 = g2 = {};
    }
}

void TMatchController::ShowTeam(int n)
{
    auto batch = Batch();
    fUndo->clear();
    // A team chosen: a match may start soon, so the sound output wakes now rather than at the beep.
    fSound->Prepare();
    TTeam *team = n == 1 ? fSoccer->GetTeam1() : fSoccer->GetTeam2();
    fState.teamId[n == 1 ? 0 : 1] = team->Id();
    fState.teamName[n == 1 ? 0 : 1] = team->TeamName();
    fState.teamColor[n == 1 ? 0 : 1] = team->TeamFarbe();
}

// ---- undo, and the set under way kept for a restart ----

bool TMatchController::SetUnderWay() const { return fTimer->isActive() || fIsPause; }

qint64 TMatchController::TimeLeft() const
{
    if (fTimer->isActive() && fCountDownCounter >= 4)
        return std::max<qint64>(0, fMillisToStop - (fTicks->Ticks() - fStartTicks));
    return fMillisToStop;
}

QString TMatchController::ClockText(qint64 millis) { return FormatNnSs(MilliSecToTime(millis)); }

TMatchController::TMemento TMatchController::Capture(TUndoKind kind, std::optional<qint64> timeLeft)
{
    TMemento m;
    // A plain goal stores nothing, so its undo needs neither the rows read nor written.
    m.match = fSoccer->Snapshot(kind == TUndoKind::Whole);
    m.state = fState;
    m.underWay = SetUnderWay();
    m.clockStarted = fMatchRunnung || fIsPause;
    m.timeLeft = timeLeft.value_or(TimeLeft());
    m.isStrafStoss = fIsStrafStoss;
    m.strafStossUndoActive = fStrafStossUndo.active;
    m.strafStossUndo[0] = fStrafStossUndo.aktRunde;
    m.strafStossUndo[1] = fStrafStossUndo.tore1;
    m.strafStossUndo[2] = fStrafStossUndo.tore2;
    return m;
}

void TMatchController::Restore(const TMemento &m, TUndoKind kind)
{
    auto batch = Batch();
    fSoccer->RestoreSnapshot(m.match);
    if (kind == TUndoKind::GoalOnly) {
        ShowGoals();
        return;
    }
    fState = m.state;
    fIsStrafStoss = m.isStrafStoss;
    fStrafStossUndo = {m.strafStossUndoActive, m.strafStossUndo[0], m.strafStossUndo[1], m.strafStossUndo[2]};
    fEndedStrafStoss = false;
    if (m.underWay) {
        // The set stands where it was, paused; p goes on at once, with no second start signal
        // (a set taken back during its first start signal starts with one).
        StandPaused(m.timeLeft);
        fGoOnAtOnce = m.clockStarted;
    } else {
        fTimer->stop();
        fIsPause = false;
        fGoOnAtOnce = false;
        fMatchRunnung = false;
        fCountDownCounter = 0;
    }
}

void TMatchController::StandPaused(qint64 millisLeft)
{
    auto batch = Batch();
    fTimer->stop();
    fMatchRunnung = false;
    fIsPause = true;
    fCountDownCounter = 0;
    fMillisToStop = millisLeft;
    fStartTime = MilliSecToTime(millisLeft);
    SetClock(fStartTime);
    SetAmpel(5);
}

void TMatchController::Perform(const QString &text, TUndoKind kind, std::function<void()> action,
                               std::optional<qint64> timeLeft)
{
    auto batch = Batch();
    TMemento before = Capture(kind, timeLeft);
    // Run first: an action that fails (a store refused) is no command to take back.
    action();
    fUndo->push(new TMatchUndoCommand(*this, text, kind, std::move(before), std::move(action)));
}

void TMatchController::KeepAfterPaint(bool on)
{
    fKeepAfterPaint = on;
    if (!on)
        KeepRunningSetNow();
}

void TMatchController::KeepRunningSetNow()
{
    if (!fKeepDue)
        return;
    fKeepDue = false;
    fKeepTimer->stop();
    const QString error = KeepRunningSet();
    if (!error.isEmpty())
        emit Failed(error);
}

QString TMatchController::KeepRunningSet()
{
    if (!fSoccer->HasConnection())
        return {};
    if (!SetUnderWay())
        fKeepFailed = false;
    try {
        if (SetUnderWay()) {
            TLaufenderSatz satz;
            satz.Modus = fIsStrafStoss                  ? TLaufenderSatz::StrafStoss
                         : fSoccer->GetAktRunde() == 4 ? TLaufenderSatz::GoldenesTor
                                                       : TLaufenderSatz::Regulaer;
            satz.RestMillis = TimeLeft();
            if (fStrafStossUndo.active && (fIsStrafStoss || fSoccer->GetAktRunde() == 4)) {
                satz.StrafStossRunde = fStrafStossUndo.aktRunde;
                satz.StrafStossTore1 = fStrafStossUndo.tore1;
                satz.StrafStossTore2 = fStrafStossUndo.tore2;
            }
            const std::array<int, 2> goals{fSoccer->GetRundenErgebnis(1), fSoccer->GetRundenErgebnis(2)};
            const int runde = fSoccer->GetAktRunde();
            TLaufenderSatz clockAside = satz;
            clockAside.RestMillis = fKeptSatz.RestMillis;
            const bool changed = !fKept || clockAside != fKeptSatz || goals != fKeptGoals || runde != fKeptRunde ||
                                 fIsPause != fKeptPause ||
                                 std::abs(satz.RestMillis - fKeptSatz.RestMillis) >= cKeepClockEvery;
            if (!changed)
                return {};
            fSoccer->StoreLaufenderSatz(satz);
            fKept = true;
            fKeptSatz = satz;
            fKeptGoals = goals;
            fKeptRunde = runde;
            fKeptPause = fIsPause;
            fKeepFailed = false;
        } else if (fKept) {
            fKept = false;
            fSoccer->ClearLaufenderSatz();
        }
    } catch (...) {
        // Publishing runs at the end of a command and must not throw; the operator is told once a
        // set, not at every goal and clock step that cannot be written either.
        if (!fKeepFailed) {
            fKeepFailed = true;
            return AerokickErrorText(std::current_exception());
        }
    }
    return {};
}

bool TMatchController::RestoreRunningSet()
{
    auto batch = Batch();
    const auto satz = fSoccer->RestoreLaufenderSatz();
    if (!satz)
        return false;
    fUndo->clear();
    ShowTeam(1);
    ShowTeam(2);
    ShowTorUebersicht(-1);
    const int runde = fSoccer->GetAktRunde();
    for (int r = 1; r <= std::min(runde - 1, 3); ++r)
        ShowSetCells(r, *fSoccer->GetErgebnis(1)->RundePtr(r), *fSoccer->GetErgebnis(2)->RundePtr(r));

    fIsStrafStoss = satz->Modus == TLaufenderSatz::StrafStoss;
    const bool phase = fIsStrafStoss || (satz->Modus == TLaufenderSatz::GoldenesTor && satz->StrafStossRunde >= 3);
    fStrafStossUndo = {phase, satz->StrafStossRunde, satz->StrafStossTore1, satz->StrafStossTore2};
    ShowSet();
    ShowGoals();
    StandPaused(satz->RestMillis);
    // Written again at once, as this run's own.
    fKept = false;
    return true;
}

void TMatchController::GiveUpRunningSet()
{
    auto batch = Batch();
    if (RestoreRunningSet())
        DoAbort();
    fSoccer->ClearLaufenderSatz();
    fKept = false;
    fUndo->clear();
}
