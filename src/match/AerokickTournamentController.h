// A tournament beside the match: the plan and its table, "Nächstes Spiel", and the fixture that
// takes the result of the match played for it. No widgets: the Turnier page and the feed render
// what it publishes.
#pragma once

#include "AerokickTournamentState.h"

#include <QObject>

#include <functional>
#include <memory>
#include <optional>

class TMatch;
class TMatchController;
class IDialogService;

class TTournamentController : public QObject {
    Q_OBJECT

public:
    explicit TTournamentController(TMatchController &match, QObject *parent = nullptr);

    void SetDialogs(std::shared_ptr<IDialogService> dialogs) { fDialogs = std::move(dialogs); }

    // Stores a new tournament (its plan made) and opens it.
    void Create(TTournament t);
    // Opens a stored tournament; the last one opened is opened again at start.
    void Open(qint64 id);
    void Close();
    bool HasTournament() const { return fT.has_value(); }
    const TTournament &Tournament() const { return *fT; }
    const TTournamentState &State() const { return fState; }
    // The fixture the current match is played for (its index), or -1.
    int CurrentFixture() const { return fCurrent; }
    QString TeamName(qint64 team) const;

    enum class TNext { Started, NoTournament, NoneLeft, SetUnderWay, Declined };
    // Both teams of the next open fixture onto the board and a new match linked to it.
    TNext NextMatch();

    // Plan edits before play and the organiser's decisions; each is stored at once. False when
    // the fixture may not be changed that way.
    bool MoveFixture(int number, int field, int slot);
    bool SwapTeams(int number);
    bool Forfeit(int number, int winnerSide, std::array<int, 2> sets, std::array<int, 2> goals);
    bool ClearForfeit(int number);
    void Withdraw(qint64 team, bool strike);
    // The organiser's decision for a knockout place a shared rank leaves open (or any place of a
    // knockout fixture not begun): the team is fixed there.
    bool SetKnockoutTeam(int number, int side, qint64 team);

    // Reads the linked matches again and publishes the state (after a correction in the archive).
    void Refresh();

signals:
    void Changed();
    void Failed(const QString &message);

private:
    void OnMatchChanged();
    // Writes the given fixtures (by index) as the model holds them.
    void Store(const std::vector<int> &fixtures);
    // The current fixture given up: open again unless it has its result.
    void ReleaseCurrent();
    void AskDecision();
    // Runs edit on a copy; stored and taken only when it agrees and the store succeeds.
    bool Edit(const std::function<bool(TTournament &)> &edit);

    TMatchController &fMatch;
    std::shared_ptr<IDialogService> fDialogs;
    std::optional<TTournament> fT;
    TTournamentState fState;
    int fCurrent = -1;
    // The match played for the current fixture, compared only, never read through.
    const TMatch *fCurrentMatch = nullptr;
    std::unordered_map<qint64, QString> fNames;
    // What the match last looked like when the tournament looked at it: it reads the file only
    // when a set has ended, a match changed, an undo or a correction happened.
    struct TSeen {
        const void *match = nullptr;
        qint64 matchId = -1;
        bool fertig = false;
        int runde = 0;
        bool underWay = false;
        int undoIndex = -1;
        int undoCount = -1;
        quint64 corrections = 0;
        bool operator==(const TSeen &) const = default;
    } fSeen;
    bool fAsking = false;
    int fAskedFor = -1;
};
