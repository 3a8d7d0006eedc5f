// The match flow without widgets: set clock, start signal, goals, pause, set end, golden goal and
// penalty; it publishes one scoreboard state that every view renders.
#pragma once

#include "AerokickErrorText.h"
#include "AerokickObjects.h"
#include "AerokickScoreboardState.h"
#include "AerokickSeams.h"

#include <QObject>
#include <memory>

class QTimer;

class TMatchController : public QObject {
    Q_OBJECT

public:
    TMatchController(std::unique_ptr<TSoccerManager> soccer, std::shared_ptr<ITickSource> ticks,
                     std::shared_ptr<ISoundPlayer> sound, QObject *parent = nullptr);
    ~TMatchController() override;

    TSoccerManager &Soccer() { return *fSoccer; }
    const TScoreboardState &State() const { return fPublished; }
    // The one-second timer of the set clock; its ticks run TimerCountDownTimer.
    QTimer *Timer() const { return fTimer; }

    // Set length chosen in the settings: 180000, 120000, 60000 or 10000 ms.
    void SetSetLength(qint64 millis);

    bool ClockActive() const;
    bool MatchRunning() const { return fMatchRunnung; }
    bool IsPause() const { return fIsPause; }
    bool IsStrafStoss() const { return fIsStrafStoss; }
    int CountDownCounter() const { return fCountDownCounter; }
    qint64 MillisToStop() const { return fMillisToStop; }
    bool TeamsAssigned();

    // ---- clock ----
    int GetMaxCount() const;
    static TDateTime MilliSecToTime(qint64 millis);
    void ResetTimer();
    void SetAmpel(int mode);
    void PlayBeep();
    void PlayHorn();
    void Reset();
    void TimerCountDownTimer();
    void Pause();
    void Resume();

    // ---- commands; the caller has checked that both teams are assigned ----
    void StartMatch();
    void ExitMatch();
    void RundeFertig();
    void ShowTorUebersicht(int runde);
    void Goal(int team);
    // The Start button during a start signal, a set or a pause: the phase is given up.
    void Abort();
    void NewMatch();
    // False when fewer than three sets were played.
    bool StartGoldenGoal();
    // False when the match has not begun.
    bool StartPenalty();
    // Closes a match whose winner is known after set 3.
    void FinishMatch();
    // The current match's stored results in the overview after a correction, cells cleared.
    void ShowCorrectedResults();
    // The scoreboard shows team n's current name and colour.
    void ShowTeam(int n);

signals:
    void StateChanged();
    // An error of a timer tick, which has no caller to take it.
    void Failed(const QString &message);

private:
    // Commands nest; the state is published once, when the outermost one ends.
    auto Batch();
    void Publish();
    void SetClock(TDateTime value);
    void ShowGoals();

    std::unique_ptr<TSoccerManager> fSoccer;
    std::shared_ptr<ITickSource> fTicks;
    std::shared_ptr<ISoundPlayer> fSound;
    QTimer *fTimer = nullptr;
    QByteArray fBeepStream;
    QByteArray fHornStream;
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
    // The phase that just ended was a penalty shot (its flag is cleared before the set end runs).
    bool fEndedStrafStoss = false;
};
