// Scoreboard screen: the Start button, the match keys and the "Match" menu commands.
#include "AerokickMainFrm.h"

#include "AerokickTexts.h"

#include <QUndoStack>


bool TAerokickMainDlg::TeamsAssigned()
{
    return fMatch->TeamsAssigned();
}

void TAerokickMainDlg::FormKeyDown(quint16 &Key, QChar &KeyChar)
{
    if (KeyChar.isNull())
        return;
    const QChar c = KeyChar.toLower();
    if (fMatch->MatchRunning()) {
        if (c == 'p') {
            Pause();
            Key = 0;
        } else if (c == 'x') {
            GoalForTeam(1, Key);
        } else if (c == 'm') {
            GoalForTeam(2, Key);
        }
    } else if (fMatch->IsPause()) {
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
    fMatch->Goal(team);
    Key = 0;
}

void TAerokickMainDlg::btStartClick()
{
    if (fSoccer->GetMatchFertig()) {
        Dialogs().AskWarning(AerokickTexts::cAskNewMatch, [this] {
            mnuNeuesMatchClick();
            btStartClick();
        });
        return;
    }
    if (TeamsAssigned()) {
        if (fMatch->ClockActive() || fMatch->IsPause())
            fMatch->Abort();
        else
            StartMatch();
    } else {
        mnuTeamsAnlegenClick();
        Dialogs().ShowMessage(AerokickTexts::cTeamsMissing);
    }
}

void TAerokickMainDlg::StartMatch() { fMatch->StartMatch(); }
void TAerokickMainDlg::ExitMatch() { fMatch->ExitMatch(); }

void TAerokickMainDlg::mnuNeuesMatchClick()
{
    if (!TeamsAssigned()) {
        mnuTeamsAnlegenClick();
        Dialogs().ShowMessage(AerokickTexts::cTeamsMissing);
        return;
    }
    ShowPage(tabMain);
    fMatch->NewMatch();
}

void TAerokickMainDlg::mnuGoldenRoundClick()
{
    ShowPage(tabMain);
    if (!fMatch->StartGoldenGoal())
        Dialogs().ShowMessage(AerokickTexts::cNoThreeSets);
}

void TAerokickMainDlg::mnuStrafStossClick()
{
    ShowPage(tabMain);
    if (!fMatch->StartPenalty())
        Dialogs().ShowMessage(AerokickTexts::cNotBegun);
}

void TAerokickMainDlg::mnuRueckgaengigClick() { fMatch->UndoStack()->undo(); }
void TAerokickMainDlg::mnuWiederholenClick() { fMatch->UndoStack()->redo(); }

void TAerokickMainDlg::OfferRunningSet()
{
    const auto kept = fSoccer->HasConnection() ? fSoccer->PeekLaufenderSatz() : std::nullopt;
    if (!kept)
        return;
    bool resume = false;
    Dialogs().AskWarning(AerokickTexts::AskResume(kept->Team1, kept->Team2, kept->Runde, kept->Tore1, kept->Tore2,
                                                  TMatchController::ClockText(kept->Satz.RestMillis)),
                         [&resume] { resume = true; });
    ShowPage(tabMain);
    if (resume)
        fMatch->RestoreRunningSet();
    else
        fMatch->GiveUpRunningSet();
}

void TAerokickMainDlg::mnuMatchFertigClick()
{
    ShowPage(tabMain);
    if (fSoccer->GetAktRunde() != 3)
        return;
    Dialogs().AskWarning(AerokickTexts::cAskFinish, [this] { fMatch->FinishMatch(); });
}
