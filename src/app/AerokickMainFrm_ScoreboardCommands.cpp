// Scoreboard screen: the Start button, the match keys and the "Match" menu commands.
#include "AerokickMainFrm.h"

#include "AerokickSettings.h"
#include "AerokickTexts.h"

#include <QUndoStack>



// Turns a key press into a match command and clears Key when one was handled, so the caller can
// tell the press was used. Example: KeyChar 'g' gives code 'G', which as a Qt::Key is Qt::Key_G;
// with no character, Key itself is used, and codes 0 and 0xFFFF are dropped.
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
    // An unbound key returns false, so FormKeyDown leaves Key as it was.
    const std::optional<TAerokickAction> action = Settings().ActionOf(key);
    if (!action)
        return false;
    // The controller decides whether the key acts in this state; the start key only starts.
    TMatchCommand command = TMatchCommand::Undo;
    switch (*action) {
    case TAerokickAction::Rueckgaengig: command = TMatchCommand::Undo; break;
    case TAerokickAction::PauseWeiter: command = TMatchCommand::PauseResume; break;
    case TAerokickAction::TorTeam1: command = TMatchCommand::Goal1; break;
    case TAerokickAction::TorTeam2: command = TMatchCommand::Goal2; break;
    case TAerokickAction::StartAbbruch: command = TMatchCommand::Start; break;
    case TAerokickAction::Abbruch: command = TMatchCommand::Abort; break;
    }
    return MatchCommand(command);
}

bool TAerokickMainDlg::MatchCommand(TMatchCommand command)
{
    switch (fMatch->Command(command)) {
    case TMatchController::TResult::Done: return true;
    case TMatchController::TResult::Ignored: return false;
    // A start without teams opens team entry and shows a message, and counts as handled; any
    // result not listed falls through to false.
    case TMatchController::TResult::TeamsMissing:
        mnuTeamsAnlegenClick();
        Dialogs().ShowMessage(AerokickTexts::cTeamsMissing);
        return true;
    }
    return false;
}

void TAerokickMainDlg::btStartClick()
{
    // After a finished match with no set under way, the main page is shown before the
    // start-or-abort command goes to the controller.
    if (fSoccer->GetMatchFertig() && !fMatch->SetUnderWay())
        ShowPage(tabMain);
    MatchCommand(TMatchCommand::StartOrAbort);
}

void TAerokickMainDlg::StartMatch() { fMatch->StartMatch(); }
void TAerokickMainDlg::ExitMatch() { fMatch->ExitMatch(); }

void TAerokickMainDlg::mnuNeuesMatchClick()
{
    // Without assigned teams the team entry opens and nothing starts, the same path MatchCommand
    // takes for TeamsMissing.
    if (!fMatch->TeamsAssigned()) {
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
    if (fMatch->StartGoldenGoal() == TMatchController::TGoldenGoal::NotThreeSets)
        Dialogs().ShowMessage(AerokickTexts::cNoThreeSets);
}

void TAerokickMainDlg::mnuStrafStossClick()
{
    ShowPage(tabMain);
    if (!fMatch->StartPenalty())
        Dialogs().ShowMessage(AerokickTexts::cNotBegun);
}

void TAerokickMainDlg::mnuRueckgaengigClick() { fMatch->Command(TMatchCommand::Undo); }
void TAerokickMainDlg::mnuWiederholenClick() { fMatch->Command(TMatchCommand::Redo); }

void TAerokickMainDlg::OfferRunningSet()
{
    const auto kept = fSoccer->HasConnection() ? fSoccer->PeekLaufenderSatz() : std::nullopt;
    if (!kept)
        return;
    // The board and the feed show the kept set, paused, while the question is open.
    ShowPage(tabMain);
    fMatch->RestoreRunningSet();
    // resume is read right after AskWarning returns, so only a confirmation run before that return
    // keeps the set; otherwise the controller gives it up.
    bool resume = false;
    Dialogs().AskWarning(AerokickTexts::AskResume(kept->Team1, kept->Team2, kept->Runde, kept->Tore1, kept->Tore2,
                                                  TMatchController::ClockText(kept->Satz.RestMillis)),
                         [&resume] { resume = true; });
    if (!resume)
        fMatch->GiveUpRunningSet();
}

void TAerokickMainDlg::mnuMatchFertigClick()
{
    ShowPage(tabMain);
    // Finishing is offered only in set 3; in any other set the menu command does nothing.
    if (fSoccer->GetAktRunde() != 3)
        return;
    Dialogs().AskWarning(AerokickTexts::cAskFinish, [this] { fMatch->FinishMatch(); });
}
