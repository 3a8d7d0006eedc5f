// Scoreboard screen: the set clock, the start-signal lights, the two sounds, pause and resume.
#include "AerokickMainFrm.h"

#include <QPushButton>
#include <QRadioButton>
#include <QTimer>
#include <algorithm>
#include <cmath>

namespace {

// A tick counts as the whole second it is nearest to: timer ticks arrive a few milliseconds
// late or early, and a tick read as 9.998 s must not hold the clock for another second.
constexpr qint64 cTickTolerance = 500;

QString FormatNnSs(TDateTime value)
{
    const qint64 totalSeconds = std::max<qint64>(0, std::llround(value * 86400.0));
    return QString("%1:%2").arg((totalSeconds / 60) % 60, 2, 10, QChar('0')).arg(totalSeconds % 60, 2, 10, QChar('0'));
}

} // namespace

int TAerokickMainDlg::GetMaxCount() const
{
    if (rbZeit2Min->isChecked())
        return 120000;
    if (rbZeit1Min->isChecked())
        return 60000;
    if (rbZeit10Seconds->isChecked() || fIsStrafStoss)
        return 10000;
    return 180000;
}

TDateTime TAerokickMainDlg::MilliSecToTime(qint64 millis)
{
    if (millis < 0)
        millis = 0;
    const qint64 days = millis / 86400000;
    const qint64 secondsInHour = (millis % 86400000) / 1000 % 3600;
    return static_cast<double>(days) + static_cast<double>(secondsInHour) / 86400.0;
}

void TAerokickMainDlg::ResetTimer()
{
    fMillisToStop = GetMaxCount();
    fStartTime = MilliSecToTime(fMillisToStop);
    lbTimer->setText(FormatNnSs(fStartTime));
}

void TAerokickMainDlg::SetAmpel(int mode)
{
    TCircleShape *lights[] = {Circle1, Circle2, Circle3, Circle4};
    switch (mode) {
    case 1:
    case 2:
    case 3:
        lights[mode - 1]->SetFill(0xFFFF0000);
        break;
    case 4:
        for (auto *c : lights)
            c->SetFill(0xFF90EE90);
        break;
    case 5:
        for (auto *c : lights)
            c->SetFill(0xFFFFFF00);
        break;
    default:
        for (auto *c : lights)
            c->SetFill(0xFF000000);
        break;
    }
}

void TAerokickMainDlg::PlayBeep() { fServices.sound->Play(fBeepStream); }
void TAerokickMainDlg::PlayHorn() { fServices.sound->Play(fHornStream); }

void TAerokickMainDlg::TimerCountDownTimer()
{
    fCountDownCounter += 1;
    if (fCountDownCounter >= 1 && fCountDownCounter <= 3) {
        PlayBeep();
        SetAmpel(fCountDownCounter);
    } else if (fCountDownCounter == 4) {
        fStartTicks = fServices.ticks->Ticks();
        PlayHorn();
        fMatchRunnung = true;
        SetAmpel(4);
    } else if (fCountDownCounter >= 5) {
        const qint64 diff = fServices.ticks->Ticks() - fStartTicks + cTickTolerance;
        if (diff < fMillisToStop) {
            lbTimer->setText(FormatNnSs(fStartTime - MilliSecToTime(diff)));
        } else {
            TimerCountDown->stop();
            lbTimer->setText(FormatNnSs(0));
            fMatchRunnung = false;
            SetAmpel(0);
            PlayHorn();
            fCountDownCounter = 0;
            fEndedStrafStoss = fIsStrafStoss;
            fIsStrafStoss = false;
            RundeFertig();
        }
    }
}

void TAerokickMainDlg::Pause()
{
    TimerCountDown->stop();
    // Only a phase whose lights have turned green has run; during a repeated start signal
    // the clock stands still, so nothing is taken off.
    if (fCountDownCounter >= 4)
        fStartTime = fStartTime - MilliSecToTime(fServices.ticks->Ticks() - fStartTicks);
    const double frac = std::fabs(fStartTime - std::trunc(fStartTime));
    fMillisToStop = std::llround(frac * 86400000.0);
    fIsPause = true;
    fMatchRunnung = false;
    SetAmpel(5);
    PlayHorn();
    rectPause->show();
}

void TAerokickMainDlg::Resume()
{
    fIsPause = false;
    fMatchRunnung = true;
    fCountDownCounter = 0;
    rectPause->hide();
    if (!TimerCountDown->isActive())
        TimerCountDown->start();
}

void TAerokickMainDlg::Reset()
{
    TimerCountDown->stop();
    rectPause->hide();
    btStart->setText("Start Match");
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
