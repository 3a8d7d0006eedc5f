// Scoreboard screen: the Start button, the match keys and the "Match" menu commands.
#include "AerokickMainFrm.h"

#include "AerokickSettings.h"
#include "AerokickTexts.h"

#include <QUndoStack>


bool TAerokickMainDlg::TeamsAssigned()
{
    return fMatch->TeamsAssigned();
}

void TAerokickMainDlg::FormKeyDown(quint16 &Key, QChar &KeyChar)
{
    // A typed character names its key as Qt does: the upper case letter's code.
    int code = KeyChar.isNull() ? Key : int(KeyChar.toUpper().unicode());
    if (code == 0 || code == 0xFFFF)
        return;
    if (KeyCommand(QKeyCombination(Qt::Key(code))))
        Key = 0;
}

bool TAerokickMainDlg::KeyCommand(QKeyCombination key)
{
    const std::optional<TAerokickAction> action = Settings().ActionOf(key);
    if (!action)
        return false;
    quint16 taken = 1;
    // Which key acts depends on the clock: goals and pause while it runs, only "weiter" in a
    // pause, the start when neither; undo at any time.
    switch (*action) {
    case TAerokickAction::Rueckgaengig:
        mnuRueckgaengigClick();
        return true;
    case TAerokickAction::PauseWeiter:
        if (fMatch->MatchRunning())
            Pause();
        else if (fMatch->IsPause())
            Resume();
        else
            return false;
        return true;
    case TAerokickAction::TorTeam1:
    case TAerokickAction::TorTeam2:
        if (!fMatch->MatchRunning())
            return false;
        GoalForTeam(*action == TAerokickAction::TorTeam1 ? 1 : 2, taken);
        return true;
    case TAerokickAction::StartAbbruch:
        if (fMatch->MatchRunning() || fMatch->IsPause())
            return false;
        btStartClick();
        return true;
    }
    return false;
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
