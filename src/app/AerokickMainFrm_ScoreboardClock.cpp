// Scoreboard screen: the set clock, lights, sounds, pause and resume, run by the match controller.
#include "AerokickMainFrm.h"

#include "AerokickSettings.h"

#include <QRadioButton>

int TAerokickMainDlg::GetMaxCount() const { return fMatch->GetMaxCount(); }
TDateTime TAerokickMainDlg::MilliSecToTime(qint64 millis) { return TMatchController::MilliSecToTime(millis); }
void TAerokickMainDlg::ResetTimer() { fMatch->ResetTimer(); }
void TAerokickMainDlg::SetAmpel(int mode) { fMatch->SetAmpel(mode); }
void TAerokickMainDlg::PlayBeep() { fMatch->PlayBeep(); }
void TAerokickMainDlg::PlayHorn() { fMatch->PlayHorn(); }
void TAerokickMainDlg::TimerCountDownTimer() { fMatch->TimerCountDownTimer(); }
void TAerokickMainDlg::Reset() { fMatch->Reset(); }

qint64 TAerokickMainDlg::ChosenSetLength() const
{
    // Before the settings page is made: what was chosen last time.
    if (!rbZeit3Min)
        return fSettings->SetLengthMillis();
    if (rbZeit2Min->isChecked())
        return 120000;
    if (rbZeit1Min->isChecked())
        return 60000;
    if (rbZeit10Seconds->isChecked())
        return 10000;
    return 180000;
}
