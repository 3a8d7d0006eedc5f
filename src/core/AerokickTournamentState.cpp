/*
 * Turns a tournament's plan and the finished matches linked to its fixtures into a
 * TTournamentState, and records forfeits and withdrawals on the plan itself. EvaluateTournament
 * works in three passes: group fixtures first, giving results and each group's table from fixtures
 * without struck teams; then knockout fixtures in plan order, whose sources resolve to teams from
 * complete tables or from earlier fixtures' results; and finally each fixture's state and the next
 * fixture to play. ApplyTournamentState copies the found teams and states back into the plan, and
 * TournamentNotes turns tables and undecided places into text. SetForfeit, ClearForfeit and
 * WithdrawTeam only edit fixtures and entries, so their effect shows in the next
 * EvaluateTournament.
 */
#include "AerokickTournamentState.h"

#include "AerokickStandings.h"

#include <QCoreApplication>
#include <QStringList>


namespace {

// The result of fixture f played by the teams it holds.
std::optional<TFixtureResult> ResultOf(const TFixture &f, const std::unordered_map<qint64, TLinkedMatch> &linked)
{
    // A negative team ID means the side is not known yet, so there can be no result.
    if (f.team[0] < 0 || f.team[1] < 0)
        return std::nullopt;
    // The winner comes from the stored sets alone, and equal sets give -1. For example,
    // forfeitSets {0, 2} gives winner 1.
    if (f.forfeit) {
        TFixtureResult r{f.team, f.forfeitSets, f.forfeitGoals, -1};
        r.winner = r.sets[0] > r.sets[1] ? 0 : r.sets[1] > r.sets[0] ? 1 : -1;
        return r;
    }
    // A fixture that is neither forfeited nor linked to a match has no result.
    if (f.matchId < 0)
        return std::nullopt;
    const auto it = linked.find(f.matchId);
    if (it == linked.end() || !it->second.finished)
        return std::nullopt;
    const TLinkedMatch &m = it->second;
    // A copy, so that swapping sides leaves the map's entry untouched.
    std::array<std::array<int, 4>, 2> goals = m.goals;
    // A match played with the sides the other way round counts for the same teams.
    if (m.team[0] == f.team[1] && m.team[1] == f.team[0])
        std::swap(goals[0], goals[1]);
    else if (m.team != f.team)
        return std::nullopt;
    TFixtureResult r = FixtureResultOfMatch(f.team[0], f.team[1], goals, 3, true);
    // A level knockout fixture gets no result. EvaluateTournament then lists it in needsDecision.
    if (f.stage != TStage::Group && r.winner < 0)
        return std::nullopt;
    return r;
}

} // namespace

// i must be a valid index into t.fixtures; nothing checks it.
std::optional<TFixtureResult> FixtureResult(const TTournament &t, int i,
                                            const std::unordered_map<qint64, TLinkedMatch> &linked)
{
    return ResultOf(t.fixtures[size_t(i)], linked);
}

TTournamentState EvaluateTournament(const TTournament &t, const std::unordered_map<qint64, TLinkedMatch> &linked)
{
    TTournamentState s;
    const size_t n = t.fixtures.size();
    s.results.resize(n);
    s.states.resize(n);
    s.teams.resize(n);
    const int groups = int(t.groups.size());
    s.tables.resize(size_t(groups));
    // Every group starts complete, and any group fixture that still counts but has no result
    // clears its flag.
    s.groupComplete.assign(size_t(groups), true);
    // A team with no entry counts as not struck.
    auto struck = [&t](qint64 team) {
        const TTournamentEntry *e = t.Entry(team);
        return e && e->struck;
    };

    std::vector<std::vector<TFixtureResult>> groupResults(static_cast<size_t>(groups));
    for (size_t i = 0; i < n; ++i) {
        const TFixture &f = t.fixtures[i];
        s.teams[i] = f.team;
        // Knockout results wait for the second pass, because their teams may still change there.
        if (f.stage != TStage::Group)
            continue;
        s.results[i] = FixtureResult(t, int(i), linked);
        // A group fixture whose group is out of range keeps its result but feeds no table or
        // completeness flag.
        if (f.group < 0 || f.group >= groups)
            continue;
        if (!s.results[i]) {
            // A fixture of a struck team no longer has to be played for the table.
            if (!struck(f.team[0]) && !struck(f.team[1]))
                s.groupComplete[size_t(f.group)] = false;
        } else if (!struck(f.team[0]) && !struck(f.team[1])) {
            // Only fixtures without a struck team go into the table.
            groupResults[size_t(f.group)].push_back(*s.results[i]);
        }
    }
    // Every entry of the group that is not struck is in its table, even one without any result
    // yet.
    for (int g = 0; g < groups; ++g) {
        std::vector<qint64> teams;
        for (const TTournamentEntry &e : t.teams)
            if (e.group == g && !e.struck)
                teams.push_back(e.team);
        s.tables[size_t(g)] = ComputeStandings(teams, groupResults[size_t(g)], t.points, t.tieBreaks);
    }
    // A best-of-rank source needs every group to be complete, not just one.
    const bool allComplete = std::all_of(s.groupComplete.begin(), s.groupComplete.end(), [](bool c) { return c; });

    // The knockout in plan order: a source always names an earlier fixture.
    auto resolve = [&](const TTeamSource &src, qint64 known) -> qint64 {
        using K = TTeamSource::TKind;
        // For K::Team, known is the team already stored in the fixture for that side.
        switch (src.kind) {
        case K::Team:
            return known;
        case K::GroupRank: {
            if (src.group < 0 || src.group >= groups || !s.groupComplete[size_t(src.group)])
                return -1;
            const auto &table = s.tables[size_t(src.group)];
            if (src.rank < 1 || src.rank > int(table.size()))
                return -1;
            const TStandingRow &row = table[size_t(src.rank - 1)];
            // A shared rank leaves the place open. The same place may be recorded once per fixture
            // that names it, and TournamentNotes removes the repeats.
            if (row.shared) {
                s.undecidedPlaces.emplace_back(src.group, src.rank);
                return -1;
            }
            return row.team;
        }
        case K::BestOfRank: {
            if (!allComplete)
                return -1;
            // order lists (group, row) pairs for that rank across all tables. best is 1-based, so
            // best 2 takes order[1].
            const auto order = RankAcrossGroups(s.tables, src.rank, t.tieBreaks);
            if (src.best < 1 || src.best > int(order.size()))
                return -1;
            const auto [g, row] = order[size_t(src.best - 1)];
            return s.tables[size_t(g)][size_t(row)].team;
        }
        case K::Winner:
        case K::Loser: {
            const int j = t.FixtureIndex(src.fixture);
            // This works because knockout fixtures are walked in plan order, so an earlier
            // fixture's result is already set in this loop.
            if (j < 0 || !s.results[size_t(j)])
                return -1;
            const TFixtureResult &r = *s.results[size_t(j)];
            if (r.winner < 0)
                return -1;
            // The loser is the other side. With winner 0, Loser gives r.team[1].
            return r.team[size_t(src.kind == K::Winner ? r.winner : 1 - r.winner)];
        }
        }
        return -1;
    };
    for (size_t i = 0; i < n; ++i) {
        const TFixture &f = t.fixtures[i];
        if (f.stage == TStage::Group)
            continue;
        // Once begun, a fixture keeps the teams it was played by.
        if (f.matchId < 0 && !f.forfeit)
            for (int side = 0; side < 2; ++side)
                s.teams[i][size_t(side)] = resolve(f.source[size_t(side)], f.team[size_t(side)]);
        // The result is judged with the resolved teams, not the ones stored in the plan.
        TFixture resolved = f;
        resolved.team = s.teams[i];
        s.results[i] = ResultOf(resolved, linked);
        // A finished match that still gives no result needs a decision. This covers a level
        // knockout match and also one played by other teams than the resolved ones.
        if (!s.results[i] && f.matchId >= 0) {
            const auto it = linked.find(f.matchId);
            if (it != linked.end() && it->second.finished)
                s.needsDecision.push_back(int(i));
        }
    }

    // next is the open fixture with both teams known in the lowest slot, with ties going to the
    // lower number. For example, open fixtures in slots 3 and 2 pick the one in slot 2.
    int bestSlot = 0;
    for (size_t i = 0; i < n; ++i) {
        const TFixture &f = t.fixtures[i];
        // A stored Finished without a current result drops back to Running or Open.
        s.states[i] = s.results[i] ? TFixtureState::Finished
                      : f.state == TFixtureState::Running || f.matchId >= 0 ? TFixtureState::Running
                                                                            : TFixtureState::Open;
        if (s.states[i] != TFixtureState::Open || s.teams[i][0] < 0 || s.teams[i][1] < 0)
            continue;
        if (s.next < 0 || f.slot < bestSlot || (f.slot == bestSlot && f.number < t.fixtures[size_t(s.next)].number)) {
            s.next = int(i);
            bestSlot = f.slot;
        }
    }
    return s;
}

// s must come from EvaluateTournament on this t, since it is read by the same indices. Teams are
// written for every fixture, but the evaluation keeps stored teams for fixtures already begun.
bool ApplyTournamentState(TTournament &t, const TTournamentState &s)
{
    bool changed = false;
    for (size_t i = 0; i < t.fixtures.size(); ++i) {
        TFixture &f = t.fixtures[i];
        if (f.team != s.teams[i]) {
            f.team = s.teams[i];
            changed = true;
        }
        if (f.state != s.states[i]) {
            f.state = s.states[i];
            changed = true;
        }
    }
    return changed;
}

QString TournamentNotes(const TTournament &t, const TTournamentState &s, const std::function<QString(qint64)> &teamName)
{
    QStringList notes;
    // The group's name is prefixed only when there is more than one group.
    for (size_t g = 0; g < s.tables.size(); ++g) {
        const QString note = StandingsNote(s.tables[g], teamName);
        if (!note.isEmpty())
            notes << (t.groups.size() > 1 ? QCoreApplication::translate("TTournament", "Gruppe %1: %2").arg(t.groups[g], note)
                                          : note);
    }
    for (const TTournamentEntry &e : t.teams)
        if (e.withdrawn)
            notes << (e.struck ? QCoreApplication::translate(
                                     "TTournament", "%1 zurückgezogen: gespielte Spiele gestrichen, restliche nicht gewertet")
                               : QCoreApplication::translate(
                                     "TTournament", "%1 zurückgezogen: gespielte Spiele gewertet, restliche kampflos verloren"))
                         .arg(teamName(e.team));
    for (const auto &[g, rank] : s.undecidedPlaces)
        notes << QCoreApplication::translate("TTournament", "%1. Platz in Gruppe %2 geteilt: das K.-o.-Spiel wartet auf die "
                                                            "Entscheidung der Turnierleitung")
                     .arg(rank)
                     .arg(t.groups[size_t(g)]);
    // Removing duplicates drops the repeated undecided places that resolve may record.
    notes.removeDuplicates();
    return notes.join(QLatin1Char('\n'));
}

// sets and goals give the winner's value first. With winner 1 and sets {2, 0}, forfeitSets becomes
// {0, 2}. A forfeit that is already there is overwritten.
bool SetForfeit(TTournament &t, int i, int winner, std::array<int, 2> sets, std::array<int, 2> goals)
{
    if (i < 0 || i >= int(t.fixtures.size()) || (winner != 0 && winner != 1))
        return false;
    TFixture &f = t.fixtures[size_t(i)];
    if (f.matchId >= 0 || f.team[0] < 0 || f.team[1] < 0)
        return false;
    f.forfeit = true;
    const size_t w = size_t(winner), l = size_t(1 - winner);
    f.forfeitSets[w] = sets[0];
    f.forfeitSets[l] = sets[1];
    f.forfeitGoals[w] = goals[0];
    f.forfeitGoals[l] = goals[1];
    f.state = TFixtureState::Finished;
    return true;
}

bool ClearForfeit(TTournament &t, int i)
{
    if (i < 0 || i >= int(t.fixtures.size()) || !t.fixtures[size_t(i)].forfeit)
        return false;
    TFixture &f = t.fixtures[size_t(i)];
    f.forfeit = false;
    f.forfeitSets = {0, 0};
    f.forfeitGoals = {0, 0};
    // The fixture always goes back to Open. The next evaluation sets Running again if it is linked
    // to a match.
    f.state = TFixtureState::Open;
    return true;
}

// Every entry of the team is marked withdrawn. Fixtures already forfeited or begun are left alone.
void WithdrawTeam(TTournament &t, qint64 team, bool strike)
{
    for (TTournamentEntry &e : t.teams)
        if (e.team == team) {
            e.withdrawn = true;
            e.struck = strike;
        }
    for (size_t i = 0; i < t.fixtures.size(); ++i) {
        const TFixture &f = t.fixtures[i];
        if (f.forfeit || f.matchId >= 0)
            continue;
        const int side = f.team[0] == team ? 0 : f.team[1] == team ? 1 : -1;
        // The other side wins. SetForfeit refuses a fixture whose other team is not known yet,
        // such as a knockout fixture still waiting on a source, and its false return is ignored
        // here.
        if (side >= 0)
            SetForfeit(t, int(i), 1 - side, t.forfeitSets, t.forfeitGoals);
    }
}
