// A group's table: points, the tie-breaks in the organiser's order, ranks left shared when nothing
// separates two teams, and the comparison of equal ranks across groups of different size.
#pragma once

#include "AerokickTournament.h"

#include <QString>
#include <QtGlobal>

#include <array>
#include <functional>
#include <utility>
#include <vector>

// One row for each of `teams` (a team given twice counts once), best first. Only results between
// two of `teams` count. Teams level on points are separated by `order`; direct comparison ranks
// the still-level teams by a table of their matches among each other (points, then set difference,
// goal difference and goals scored as they stand in `order`) and is asked again for any smaller
// group it leaves level. Teams level after everything share the rank (shared = true) and keep the
// order of `teams`.
std::vector<TStandingRow> ComputeStandings(const std::vector<qint64> &teams, const std::vector<TFixtureResult> &results,
                                           const TTournamentPoints &points, const std::vector<TTieBreak> &order);

// One line for each shared rank ("Platz 2 geteilt: …"), empty when no rank is shared.
QString StandingsNote(const std::vector<TStandingRow> &rows, const std::function<QString(qint64)> &teamName);

// The row at position `rank` (1-based) of every group that has one, as (group, row) indices, best
// first: compared per match played (points, then set difference, goal difference and goals scored
// in `order`; direct comparison does not reach across groups). Rows still level keep group order.
std::vector<std::pair<int, int>> RankAcrossGroups(const std::vector<std::vector<TStandingRow>> &groupTables, int rank,
                                                  const std::vector<TTieBreak> &order);

// A linked match as the table counts it: regular sets won, goals of all four sets, the winner by
// MatchResult (the golden goal decides), -1 for a draw.
TFixtureResult FixtureResultOfMatch(qint64 team1, qint64 team2, const std::array<std::array<int, 4>, 2> &goals,
                                    int setsFinished, bool finished);
