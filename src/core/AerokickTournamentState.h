// What a tournament's plan and the file's results give at this moment: each fixture's result and
// state, the teams the knockout has found, the groups' tables and the next fixture to play. Every
// view and the feed read it from here.
#pragma once

#include "AerokickTournamentStore.h"

#include <functional>
#include <optional>

struct TTournamentState {
    // By fixture index, as in TTournament::fixtures.
    std::vector<std::optional<TFixtureResult>> results;
    std::vector<TFixtureState> states;
    std::vector<std::array<qint64, 2>> teams;
    // By group: its table, the teams in it (struck ones left out) and whether all its fixtures
    // have a result.
    std::vector<std::vector<TStandingRow>> tables;
    std::vector<bool> groupComplete;
    // A knockout place that a shared rank leaves open: group, rank (1-based).
    std::vector<std::pair<int, int>> undecidedPlaces;
    // Index of the next fixture to play: the earliest open one with both teams known; -1: none.
    int next = -1;
    // A knockout fixture whose match is finished level: it needs a golden goal or a penalty.
    std::vector<int> needsDecision;
};

// The result of fixture index i alone (a forfeit, or its linked match when finished and played
// by its teams); a knockout fixture without a winner has none.
std::optional<TFixtureResult> FixtureResult(const TTournament &t, int i,
                                            const std::unordered_map<qint64, TLinkedMatch> &linked);
TTournamentState EvaluateTournament(const TTournament &t, const std::unordered_map<qint64, TLinkedMatch> &linked);
// Writes into t what the state found: the knockout's teams of fixtures not begun and each
// fixture's state. True when anything changed.
bool ApplyTournamentState(TTournament &t, const TTournamentState &s);
// The notes under the tables in the operator's words: shared ranks, withdrawn teams, knockout
// places a shared rank leaves open.
QString TournamentNotes(const TTournament &t, const TTournamentState &s, const std::function<QString(qint64)> &teamName);

// A forfeit of fixture index i won by side winner (0 or 1), with the winner's sets and goals
// first. False for a fixture whose match has begun or whose teams are not known.
bool SetForfeit(TTournament &t, int i, int winner, std::array<int, 2> sets, std::array<int, 2> goals);
// Takes a forfeit back; false when there was none.
bool ClearForfeit(TTournament &t, int i);
// A team leaves the tournament: its fixtures not begun are forfeited to the other team (with the
// tournament's forfeit score); strike: its played ones no longer count either.
void WithdrawTeam(TTournament &t, qint64 team, bool strike);
