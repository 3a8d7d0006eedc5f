// Scoreboard screen: the Start button, the match keys and the "Match" menu commands.
#include "AerokickMainFrm.h"

#include <QPushButton>
#include <QTimer>

bool TAerokickMainDlg::TeamsAssigned()
{
    return fSoccer->GetTeam1()->Id() >= 0 && fSoccer->GetTeam2()->Id() >= 0;
}

void TAerokickMainDlg::FormKeyDown(quint16 &Key, QChar &KeyChar)
{
    if (KeyChar.isNull())
        return;
    const QChar c = KeyChar.toLower();
    if (fMatchRunnung) {
        if (c == 'p') {
            Pause();
            Key = 0;
        } else if (c == 'x') {
            GoalForTeam(1, Key);
        } else if (c == 'm') {
            GoalForTeam(2, Key);
        }
    } else if (fIsPause) {
        if (c == 'p') {
            Resume();
            Key = 0;
        }
    } else if (c == 's') {
        btStartClick();
        Key = 0;
    }
}

void TAerokickMainDlg::GoalForTeam(int team, quint16 &Key)
{
    if (team == 1) {
        fSoccer->IncErgebnisTeam1();
        lbTeam1Tore->setText(QString::number(fSoccer->GetRundenErgebnis(1)));
    } else {
        fSoccer->IncErgebnisTeam2();
        lbTeam2Tore->setText(QString::number(fSoccer->GetRundenErgebnis(2)));
    }
    if (fSoccer->GetAktRunde() == 4 || fIsStrafStoss)
        ExitMatch();
    Key = 0;
}

void TAerokickMainDlg::btStartClick()
{
    if (fSoccer->GetMatchFertig()) {
        Dialogs().AskWarning(QString::fromUtf8("Match ist aktuell beendet! Ein neues Match starten?"), [this] {
            mnuNeuesMatchClick();
            btStartClick();
        });
        return;
    }
    if (TeamsAssigned()) {
        if (TimerCountDown->isActive() || fIsPause) {
            const bool penalty = fIsStrafStoss && fStrafStossUndo.active;
            Reset();
            if (penalty) {
                // An aborted penalty gives the set back its goals and the match its set.
                fSoccer->UndoStrafStoss(fStrafStossUndo.aktRunde, fStrafStossUndo.tore1, fStrafStossUndo.tore2);
                fStrafStossUndo.active = false;
                lbRunde->setText(QString::number(fSoccer->GetAktRunde()));
                SetFontSize(lbRunde, CalcFontSize(lbRunde, lbRunde->text(), lbRunde->font()));
                lbTeam1Tore->setText(QString::number(fSoccer->GetRundenErgebnis(1)));
                lbTeam2Tore->setText(QString::number(fSoccer->GetRundenErgebnis(2)));
            }
        } else {
            StartMatch();
        }
    } else {
        mnuTeamsAnlegenClick();
        Dialogs().ShowMessage("Bitte zuerst die Teams zuweisen!");
    }
}

void TAerokickMainDlg::StartMatch()
{
    // A golden goal or penalty chosen during a pause ends the pause first.
    if (fIsPause) {
        fIsPause = false;
        rectPause->hide();
    }
    ResetTimer();
    fCountDownCounter = 0;
    if (fIsStrafStoss) {
        lbRunde->setText(QString::fromUtf8(" Strafstoß "));
        SetFontSize(lbRunde, CalcFontSize(lbRunde, lbRunde->text(), lbRunde->font()));
        lbTeam1Tore->setText(QString::number(fSoccer->GetRundenErgebnis(1)));
        lbTeam2Tore->setText(QString::number(fSoccer->GetRundenErgebnis(2)));
    } else {
        lbRunde->setText(QString::number(fSoccer->GetAktRunde()));
        SetFontSize(lbRunde, CalcFontSize(lbRunde, lbRunde->text(), lbRunde->font()));
        lbTeam1Tore->setText("0");
        lbTeam2Tore->setText("0");
    }
    if (!TimerCountDown->isActive())
        TimerCountDown->start();
    btStart->setText("Abbruch");
}

void TAerokickMainDlg::ExitMatch()
{
    TimerCountDown->stop();
    fIsPause = false;
    fEndedStrafStoss = fIsStrafStoss;
    fIsStrafStoss = false;
    fMatchRunnung = false;
    PlayHorn();
    SetAmpel(0);
    fCountDownCounter = 0;
    RundeFertig();
}

void TAerokickMainDlg::mnuNeuesMatchClick()
{
    if (!TeamsAssigned()) {
        mnuTeamsAnlegenClick();
        Dialogs().ShowMessage("Bitte zuerst die Teams zuweisen!");
        return;
    }
    ShowPage(tabMain);
    fSoccer->MakeNewMatch();
    ShowTorUebersicht(-1);
    Reset();
    lbRunde->setText(QString::number(fSoccer->GetAktRunde()));
    lbTeam1Tore->setText("0");
    lbTeam2Tore->setText("0");
}

void TAerokickMainDlg::mnuGoldenRoundClick()
{
    ShowPage(tabMain);
    if (!(fSoccer->GetMatchFertig() && TeamsAssigned() && fSoccer->GetAktRunde() >= 3)) {
        Dialogs().ShowMessage("Es wurden noch keine 3 Runden gespielt!");
        return;
    }
    if (fSoccer->GetAktRunde() == 3)
        fSoccer->incRunde(true);
    fSoccer->ResetToreFromRound();
    StartMatch();
}

void TAerokickMainDlg::mnuStrafStossClick()
{
    ShowPage(tabMain);
    // During a penalty the match is already stepped back (to set 1 for a penalty of set 1), so the
    // set test would refuse what is only a restart.
    if (!fIsStrafStoss && !(TeamsAssigned() && fSoccer->GetAktRunde() >= 2)) {
        fIsStrafStoss = false;
        Dialogs().ShowMessage("Das Match wurde noch nicht begonnen!");
        return;
    }
    // Chosen again during a penalty it restarts that penalty: the match is already stepped back.
    if (!fIsStrafStoss) {
        // A regular set under way is given up as with "Abbruch": its goals go with its clock,
        // or they would count on when the set is started again from 0:0 on the screen.
        if ((TimerCountDown->isActive() || fIsPause) && !fSoccer->GetMatchFertig())
            fSoccer->ResetToreFromRound();
        const int rundeBefore = fSoccer->GetAktRunde();
        fIsStrafStoss = true;
        fSoccer->decRunde();
        fStrafStossUndo = {true, rundeBefore, fSoccer->GetRundenErgebnis(1), fSoccer->GetRundenErgebnis(2)};
    }
    StartMatch();
}

void TAerokickMainDlg::mnuMatchFertigClick()
{
    ShowPage(tabMain);
    if (fSoccer->GetAktRunde() != 3)
        return;
    Dialogs().AskWarning(QString::fromUtf8("Soll das aktuelle Match wirklich beendet werden weil der Sieger feststeht?"),
                         [this] {
                             fSoccer->CloseMatch();
                             Reset();
                             lbRunde->setText("1");
                             lbTeam1Tore->setText("0");
                             lbTeam2Tore->setText("0");
                         });
}
