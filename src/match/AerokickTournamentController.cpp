/*
 * Links a stored tournament's fixtures to the match that the match controller plays. Open, Create
 * and NextMatch choose the current fixture (fCurrent) and the match played for it (fCurrentMatch).
 * OnMatchChanged runs on every published match state and every undo-stack move. It releases the
 * fixture when another match takes the board, and records the match's id once the match has one.
 * Refresh re-reads team names and linked matches, evaluates them into fState, stores the fixtures
 * that the evaluation changed, emits Changed, and queues AskDecision when the current fixture
 * needs a decision. Plan edits go through Edit, which works on a copy and takes it only after the
 * store call.
 */
#include "AerokickTournamentController.h"

#include "AerokickDB.h"
#include "AerokickErrorText.h"
#include "AerokickMatchController.h"
#include "AerokickSeams.h"
#include "AerokickTexts.h"
#include "AerokickTournamentPlan.h"

#include <QScopeGuard>
#include <QSqlQuery>
#include <QUndoStack>
#include <QVariant>


TTournamentController::TTournamentController(TMatchController &match, QObject *parent) : QObject(parent), fMatch(match)
{
    // Each published match state is checked. OnMatchChanged returns early when nothing it tracks
    // has moved.
    connect(&fMatch, &TMatchController::StateChanged, this, &TTournamentController::OnMatchChanged);
    // An undo publishes before the stack has moved: the move itself is looked at too.
    connect(fMatch.UndoStack(), &QUndoStack::indexChanged, this, &TTournamentController::OnMatchChanged);
}

void TTournamentController::Create(TTournament t)
{
    AerokickTournamentStore::Insert(fMatch.Soccer().DBManager(), t);
    // The tournament is loaded back by t.id rather than kept from t, so the controller holds what
    // was stored.
    Open(t.id);
}

void TTournamentController::Open(qint64 id)
{
    fT = AerokickTournamentStore::Load(fMatch.Soccer().DBManager(), id);
    // The link is cleared before the search, so a tournament without a matching fixture opens with
    // no current fixture.
    fCurrent = -1;
    fCurrentMatch = nullptr;
    // After a restart the match under way may be one of the tournament's: it is played on for it.
    TSoccerManager &soccer = fMatch.Soccer();
    if (soccer.HasAktMatch()) {
        TMatch *m = soccer.AktMatch();
        for (size_t i = 0; i < fT->fixtures.size(); ++i) {
            const TFixture &f = fT->fixtures[i];
            // A fixture matches either by its stored match id, or, while it is Running without an
            // id, by the same two team ids in the same order as the match on the board.
            const bool linked = m->Id() >= 0 && f.matchId == m->Id();
            const bool begun = f.state == TFixtureState::Running && f.matchId < 0 && m->HasTeam(1) && m->HasTeam(2) &&
                               f.team == std::array<qint64, 2>{m->Team1()->Id(), m->Team2()->Id()};
            if (linked || begun) {
                fCurrent = int(i);
                fCurrentMatch = m;
                break;
            }
        }
    }
    // The default snapshot's undo index of -1 never equals a stack index, so OnMatchChanged does
    // its work instead of returning early.
    fSeen = {};
    OnMatchChanged();
    Refresh();
}

void TTournamentController::Close()
{
    // Only the in-memory tournament is dropped. Changed lets the views clear.
    fT.reset();
    fState = {};
    fCurrent = -1;
    fCurrentMatch = nullptr;
    emit Changed();
}

QString TTournamentController::TeamName(qint64 team) const
{
    const auto it = fNames.find(team);
    // An unknown team id gives an empty name.
    return it != fNames.end() ? it->second : QString();
}

TTournamentController::TNext TTournamentController::NextMatch()
{
    // The checks run in this order, so the first failing reason is the one returned.
    if (!fT)
        return TNext::NoTournament;
    if (fMatch.SetUnderWay())
        return TNext::SetUnderWay;
    if (fState.next < 0)
        return TNext::NoneLeft;
    const int next = fState.next;
    // The teams that the last evaluation resolved for the fixture at that index.
    const std::array<qint64, 2> ids = fState.teams[size_t(next)];
    std::array<TTeam, 2> teams;
    QSqlQuery q(fMatch.Soccer().Connextion());
    AerokickSql::Prepare(q, "SELECT ID, TeamName, TeamFarbe FROM Teams WHERE ID = ?");
    for (int side = 0; side < 2; ++side) {
        q.addBindValue(ids[size_t(side)]);
        AerokickSql::Exec(q);
        if (AerokickSql::Next(q))
            teams[size_t(side)].AssignValues(q.value(0), q.value(1), q.value(2), side == 0 ? cColorRed : cColorBlue);
        else
            teams[size_t(side)].AssignValues(ids[size_t(side)], TeamName(ids[size_t(side)]), {},
                                             side == 0 ? cColorRed : cColorBlue);
        // finish releases the result before the same prepared query is bound and run for the next
        // side. A missing row falls back to the id and the cached name.
        q.finish();
    }
    // A match with sets played and no end is left only when the operator says so; its sets stay
    // stored as played.
    TSoccerManager &soccer = fMatch.Soccer();
    // Not finished and past round 1: at least one set has been played.
    const bool begun = !soccer.GetMatchFertig() && soccer.GetAktRunde() > 1;
    if (begun) {
        bool leave = false;
        if (fDialogs)
            fDialogs->AskWarning(QCoreApplication::translate("TTournamentController", "Das laufende Match ist nicht beendet. "
                                                                                      "Trotzdem das nächste Spiel laden?"),
                                 [&leave] { leave = true; });
        // leave is read right after AskWarning returns, so only a confirmation given during that
        // call counts. Without a dialog service a begun match is never left.
        if (!leave)
            return TNext::Declined;
    }
    // A fresh match for the fixture, so that the team change asks nothing more.
    if (begun || soccer.GetMatchFertig() || soccer.AktMatch()->Id() >= 0)
        fMatch.NewMatch();
    if (!fMatch.AssignTeam(1, teams[0], TMatchController::TTeamStore::None, true) ||
        !fMatch.AssignTeam(2, teams[1], TMatchController::TTeamStore::None, true))
        return TNext::Declined;
    // The previous fixture is released before the new one is taken, so it reopens unless it has a
    // result.
    ReleaseCurrent();
    fCurrent = next;
    fCurrentMatch = soccer.AktMatch();
    TFixture &f = fT->fixtures[size_t(next)];
    f.team = ids;
    f.state = TFixtureState::Running;
    // The fixture runs without a match id. OnMatchChanged writes the id in once the match has one.
    f.matchId = -1;
    Store({next});
    fSeen = {};
    OnMatchChanged();
    return TNext::Started;
}

void TTournamentController::ReleaseCurrent()
{
    if (!fT || fCurrent < 0)
        return;
    // A fixture whose match was given up or left for other teams is open again.
    const int i = fCurrent;
    fCurrent = -1;
    fCurrentMatch = nullptr;
    // A fixture with a result in fState keeps its state. Only the link is cleared.
    if (fState.results.size() > size_t(i) && fState.results[size_t(i)])
        return;
    TFixture &f = fT->fixtures[size_t(i)];
    f.state = TFixtureState::Open;
    f.matchId = -1;
    Store({i});
}

void TTournamentController::OnMatchChanged()
{
    if (!fT)
        return;
    TSoccerManager &soccer = fMatch.Soccer();
    TMatch *m = soccer.HasAktMatch() ? soccer.AktMatch() : nullptr;
    const TSeen seen{m,
                     m ? m->Id() : -1,
                     m && m->Fertig(),
                     m ? m->AktRunde() : 0,
                     fMatch.SetUnderWay(),
                     fMatch.UndoStack()->index(),
                     fMatch.UndoStack()->count(),
                     fMatch.Corrections()};
    // A publication that changes none of these fields returns before any database access.
    if (seen == fSeen)
        return;
    fSeen = seen;
    try {
        if (fCurrent >= 0) {
            // A different match on the board, such as a new or opened one, gives up the current
            // fixture.
            if (m != fCurrentMatch) {
                ReleaseCurrent();
            } else if (m && m->Id() >= 0 && fT->fixtures[size_t(fCurrent)].matchId != m->Id()) {
                fT->fixtures[size_t(fCurrent)].matchId = m->Id();
                Store({fCurrent});
            }
        }
        Refresh();
    } catch (...) {
        // Store and load errors become the Failed signal instead of reaching the code that emitted
        // the state.
        emit Failed(AerokickErrorText(std::current_exception()));
    }
}

void TTournamentController::Refresh()
{
    if (!fT)
        return;
    // Names are read again too: a team renamed on the Teams page shows so at once.
    fNames = AerokickTournamentStore::TeamNames(fMatch.Soccer().DBManager(), fT->id);
    const auto linked = AerokickTournamentStore::LinkedMatches(fMatch.Soccer().DBManager(), fT->id);
    fState = EvaluateTournament(*fT, linked);
    // ApplyTournamentState edits fT in place. The copy lets only the fixtures that differ be
    // written.
    const std::vector<TFixture> before = fT->fixtures;
    if (ApplyTournamentState(*fT, fState)) {
        std::vector<int> changed;
        for (size_t i = 0; i < before.size(); ++i)
            if (!(before[i] == fT->fixtures[i]))
                changed.push_back(int(i));
        Store(changed);
    }
    emit Changed();
    // Queued, so the question comes after this call and the Changed handlers have finished.
    // AskDecision checks its conditions again.
    if (fCurrent >= 0 && !fMatch.SetUnderWay() &&
        std::find(fState.needsDecision.begin(), fState.needsDecision.end(), fCurrent) != fState.needsDecision.end())
        QMetaObject::invokeMethod(this, &TTournamentController::AskDecision, Qt::QueuedConnection);
}

void TTournamentController::Store(const std::vector<int> &fixtures)
{
    // An empty list makes no store call.
    if (fixtures.empty())
        return;
    AerokickTournamentStore::Update(fMatch.Soccer().DBManager(), *fT, &fixtures);
}

void TTournamentController::AskDecision()
{
    if (!fT || fAsking || fCurrent < 0 || fMatch.SetUnderWay() || !fDialogs)
        return;
    if (std::find(fState.needsDecision.begin(), fState.needsDecision.end(), fCurrent) == fState.needsDecision.end())
        return;
    TSoccerManager &soccer = fMatch.Soccer();
    // Asked once for each state of the match: a No leaves the fixture open until the menu is used.
    const int key = soccer.GetAktRunde() * 1000 + fMatch.UndoStack()->index();
    if (key == fAskedFor)
        return;
    fAskedFor = key;
    fAsking = true;
    // fAsking stops a second question while one is open, and the guard resets it however
    // AskWarning returns.
    auto done = qScopeGuard([this] { fAsking = false; });
    // Before round 4 the regular sets are tied, so a golden goal is offered. From round 4 on, the
    // golden goal has been played, so a penalty is offered.
    if (soccer.GetAktRunde() < 4)
        fDialogs->AskWarning(QCoreApplication::translate("TTournamentController",
                                                         "Das K.-o.-Spiel steht nach Sätzen unentschieden und braucht einen "
                                                         "Sieger. Jetzt das Goldene Tor spielen?"),
                             [this] { fMatch.StartGoldenGoal(); });
    else
        fDialogs->AskWarning(QCoreApplication::translate("TTournamentController",
                                                         "Das Goldene Tor brachte keinen Sieger. Jetzt einen Strafstoß spielen?"),
                             [this] { fMatch.StartPenalty(); });
}

bool TTournamentController::Edit(const std::function<bool(TTournament &)> &edit)
{
    if (!fT)
        return false;
    TTournament changed = *fT;
    if (!edit(changed))
        return false;
    // The whole tournament is written (no index list). If this throws, fT is still unchanged,
    // because the copy is taken only afterwards.
    AerokickTournamentStore::Update(fMatch.Soccer().DBManager(), changed, nullptr);
    // A move renumbers and re-sorts the plan: the fixture under way is found again by its row.
    const qint64 currentId = fCurrent >= 0 ? fT->fixtures[size_t(fCurrent)].id : -1;
    *fT = std::move(changed);
    fCurrent = -1;
    // fCurrent stays -1 when the fixture under way no longer exists.
    for (size_t i = 0; i < fT->fixtures.size(); ++i)
        if (currentId >= 0 && fT->fixtures[i].id == currentId)
            fCurrent = int(i);
    Refresh();
    return true;
}

bool TTournamentController::MoveFixture(int number, int field, int slot)
{
    return Edit([&](TTournament &t) {
        // field must lie between 1 and the field count, and a count below 1 is treated as 1. One
        // slot lasts match plus break minutes.
        if (field < 1 || field > std::max(1, t.fields))
            return false;
        return ::MoveFixture(t.fixtures, number, field, slot, t.matchMinutes + t.breakMinutes);
    });
}

// The leading :: calls the free function, not this member of the same name.
bool TTournamentController::SwapTeams(int number) { return Edit([&](TTournament &t) { return ::SwapTeams(t.fixtures, number); }); }

bool TTournamentController::Forfeit(int number, int winnerSide, std::array<int, 2> sets, std::array<int, 2> goals)
{
    // The plan number is turned into an index. SetForfeit gets it even when it is -1.
    return Edit([&](TTournament &t) { return SetForfeit(t, t.FixtureIndex(number), winnerSide, sets, goals); });
}

bool TTournamentController::ClearForfeit(int number)
{
    return Edit([&](TTournament &t) { return ::ClearForfeit(t, t.FixtureIndex(number)); });
}

void TTournamentController::Withdraw(qint64 team, bool strike)
{
    // The edit always agrees, so the tournament is always stored and refreshed.
    Edit([&](TTournament &t) {
        WithdrawTeam(t, team, strike);
        return true;
    });
}

bool TTournamentController::SetKnockoutTeam(int number, int side, qint64 team)
{
    return Edit([&](TTournament &t) {
        const int i = t.FixtureIndex(number);
        if (i < 0 || (side != 0 && side != 1) || !t.Entry(team))
            return false;
        TFixture &f = t.fixtures[size_t(i)];
        // Only a knockout fixture that is still Open, not linked and not forfeited takes the team,
        // and never on both sides.
        if (f.stage == TStage::Group || f.matchId >= 0 || f.forfeit || f.state != TFixtureState::Open ||
            f.team[size_t(1 - side)] == team)
            return false;
        // The place's source is reset to a default TTeamSource and the team is set directly.
        f.source[size_t(side)] = TTeamSource{};
        f.team[size_t(side)] = team;
        return true;
    });
}
