// The match flow without widgets: set clock, start signal, goals, pause, set end, golden goal and
// penalty; it publishes one scoreboard state that every view renders.
#pragma once

#include "AerokickErrorText.h"
#include "AerokickObjects.h"
#include "AerokickScoreboardState.h"
#include "AerokickSeams.h"

#include <QObject>
#include <functional>
#include <memory>
#include <optional>

class QTimer;
class QUndoStack;

// What the operator's keys and the Start button ask of the match.
enum class TMatchCommand { Start, StartOrAbort, Abort, Goal1, Goal2, PauseResume, Undo, Redo };

class TMatchController : public QObject {
    Q_OBJECT

public:
    // What a command did: nothing in this state (the key goes on to whoever else takes it), or the
    // teams must be chosen first.
    enum class TResult { Done, Ignored, TeamsMissing };
    enum class TGoldenGoal { Started, NotThreeSets, Declined };

    TMatchController(std::unique_ptr<TSoccerManager> soccer, std::shared_ptr<ITickSource> ticks,
                     std::shared_ptr<ISoundPlayer> sound, QObject *parent = nullptr);
    ~TMatchController() override;

    TSoccerManager &Soccer() { return *fSoccer; }
    // The questions a command asks ("Trotzdem ein Goldenes Tor spielen?"); without one the
    // answer is No.
    void SetDialogs(std::shared_ptr<IDialogService> dialogs) { fDialogs = std::move(dialogs); }
    const TScoreboardState &State() const { return fPublished; }
    // The one-second timer of the set clock; its ticks run TimerCountDownTimer.
    QTimer *Timer() const { return fTimer; }

    // Set length chosen in the settings: 180000, 120000, 60000 or 10000 ms. It applies from the next
    // set; while none is under way the clock shows it at once.
    void SetSetLength(qint64 millis);
    // Muted, the lights run as ever and no sound reaches the player.
    void SetMuted(bool muted) { fMuted = muted; }
    bool Muted() const { return fMuted; }

    bool ClockActive() const;
    // The goal and pause keys act: a clock runs (or its repeated start signal) or a pause stands.
    bool MatchKeysAct() const { return fMatchRunnung || fIsPause; }
    bool TeamsAssigned();

    static TDateTime MilliSecToTime(qint64 millis);
    // The one-second tick of the set clock: the start signal, the clock, the end by time.
    void TimerCountDownTimer();

    // ---- commands ----
    // A key or the Start button: whether it acts depends on the state (goals and pause while the
    // clock runs, only "weiter" in a pause, the start when nothing is under way).
    TResult Command(TMatchCommand command);
    void NewMatch();
    // Refused when fewer than three sets were played; a match already decided in sets asks first.
    TGoldenGoal StartGoldenGoal();
    // False when the match has not begun.
    bool StartPenalty();
    // Closes a match whose winner is known after set 3.
    void FinishMatch();

    // How a team put on a side is kept in the Teams table: not at all, its row updated (or
    // inserted for a team without one), or as a new row.
    enum class TTeamStore { None, Update, AsNew };
    // Puts team on side n (1 or 2); show puts its name and colour on the board. The same team (by
    // id) renamed or recoloured keeps the match. Another team on a match with a set played or
    // under way ends that match (it stays stored as played) and starts a new one, asked first; on
    // a finished match a new one starts. False when the operator said No: nothing changed.
    bool AssignTeam(int n, const TTeam &team, TTeamStore store, bool show);
    // A stored match's goals corrected (the archive): stored in one transaction and undoable until
    // the next set starts. A refused store leaves the match in memory and on the board as the file
    // has it, and is raised.
    void CorrectMatch(TMatch *match, const TMatch::TGoals &goals);
    // Counts the corrections made, so that a view of stored results knows to read them again.
    quint64 Corrections() const { return fCorrections; }
    // The scoreboard shows team n's current name and colour.
    void ShowTeam(int n);

    // ---- undo, and the set under way kept for a restart ----
    // Goals, set ends, aborts and "Match beenden"; other commands that change the match clear it.
    QUndoStack *UndoStack() const { return fUndo; }
    // A set is under way: its clock runs, its start signal runs, or it is paused.
    bool SetUnderWay() const;
    // Milliseconds left on the clock of the set under way.
    qint64 TimeLeft() const;
    // The "mm:ss" a number of milliseconds shows as.
    static QString ClockText(qint64 millis);
    // Continues a set kept in the file: teams, set, goals, mode and time left, paused; false when
    // none was kept.
    bool RestoreRunningSet();
    // Gives a kept set up as "Abbruch" would.
    void GiveUpRunningSet();
    // With a window: the set under way is written after the change is on the screen. The window
    // calls KeepRunningSetNow once it has painted while KeepDue(); a timer does it otherwise.
    void KeepAfterPaint(bool on);
    bool KeepDue() const { return fKeepDue; }
    void KeepRunningSetNow();

signals:
    void StateChanged();
    // An error of a timer tick, which has no caller to take it.
    void Failed(const QString &message);

private:
    friend class TMatchUndoCommand;
    friend class TCorrectionCommand;
    // The window keeps the names it is known by as thin forwarders to these steps.
    friend class TAerokickMainDlg;

    // ---- the steps of the commands ----
    int GetMaxCount() const;
    void ResetTimer();
    void SetAmpel(int mode);
    void PlayBeep();
    void PlayHorn();
    void Reset();
    void Pause();
    void Resume();
    // The caller has checked that both teams are assigned.
    void StartMatch();
    void ExitMatch();
    void RundeFertig();
    void ShowTorUebersicht(int runde);
    void Goal(int team);
    // The Start button during a start signal, a set or a pause: the phase is given up.
    void Abort();
    // The current match's stored results in the overview after a correction, cells cleared.
    void ShowCorrectedResults();

    // Everything an undo puts back: the match with its stored rows, the flow and the state.
    struct TMemento {
        TMatchSnapshot match;
        TScoreboardState state;
        bool underWay = false;
        // Its clock had run (its first start signal was over).
        bool clockStarted = false;
        qint64 timeLeft = 0;
        bool isStrafStoss = false;
        bool strafStossUndoActive = false;
        int strafStossUndo[3]{};
    };
    enum class TUndoKind { GoalOnly, Whole };
    // timeLeft: what the set had left, when it is known better than the clock (0 at an end by time).
    TMemento Capture(TUndoKind kind, std::optional<qint64> timeLeft = std::nullopt);
    void Restore(const TMemento &m, TUndoKind kind);
    // Runs action as an undoable command named text.
    void Perform(const QString &text, TUndoKind kind, std::function<void()> action,
                 std::optional<qint64> timeLeft = std::nullopt);
    void DoGoal(int team);
    void DoAbort();
    // Writes goals into match and stores them; on an error the match keeps what it had.
    void StoreGoals(TMatch *match, const TMatch::TGoals &goals);
    void EndByTime();
    void StandPaused(qint64 millisLeft);
    bool Ask(const QString &question);
    void GoOnAtOnce();
    // Keeps the set under way in the file; the error to report, once a set, if it could not.
    QString KeepRunningSet();
    void ShowSetCells(int runde, int t1, int t2);

    // Commands nest; the state is published once, when the outermost one ends.
    auto Batch();
    void Publish();
    void SetClock(TDateTime value);
    void ShowGoals();
    // The set box: the current set and what kind of set it is.
    void ShowSet();

    std::unique_ptr<TSoccerManager> fSoccer;
    std::shared_ptr<ITickSource> fTicks;
    std::shared_ptr<ISoundPlayer> fSound;
    std::shared_ptr<IDialogService> fDialogs;
    QTimer *fTimer = nullptr;
    // Written by the commands; published as a whole when the outermost command ends.
    TScoreboardState fState;
    TScoreboardState fPublished;
    int fBatchDepth = 0;

    qint64 fSetLength = 180000;
    TDateTime fStartTime = 0;
    qint64 fStartTicks = 0;
    bool fIsPause = false;
    int fCountDownCounter = 0;
    bool fMatchRunnung = false;
    qint64 fMillisToStop = 0;
    bool fIsStrafStoss = false;
    // What a penalty shot changed, so that aborting it can give the set back.
    struct TStrafStossUndo {
        bool active = false;
        int aktRunde = 0;
        int tore1 = 0;
        int tore2 = 0;
    } fStrafStossUndo;
    // A set end or deciding goal taken back: the set stands paused and goes on without a start
    // signal (at 00:00 the next goal or "weiter" ends it again at once).
    bool fGoOnAtOnce = false;
    // The phase that just ended was a penalty shot (its flag is cleared before the set end runs).
    bool fEndedStrafStoss = false;

    QUndoStack *fUndo = nullptr;
    // A redone action plays no sounds: the horn belongs to the moment the set really ended.
    bool fQuiet = false;
    bool fMuted = false;
    bool fKeepAfterPaint = false;
    bool fKeepDue = false;
    QTimer *fKeepTimer = nullptr;
    // What was last kept of the set under way, so that an unchanged set is not written again.
    bool fKept = false;
    TLaufenderSatz fKeptSatz;
    std::array<int, 2> fKeptGoals{};
    int fKeptRunde = 0;
    bool fKeptPause = false;
    bool fKeepFailed = false;
    quint64 fCorrections = 0;
};
