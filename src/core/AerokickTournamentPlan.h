// The tournament's plan: round robins per group, the knockout after them, fields and time slots,
// and the edits an organiser may make before play. Plain functions on TFixture values.
#pragma once

#include "AerokickTournament.h"

#include <QString>
#include <QtGlobal>

#include <array>
#include <vector>

// Rounds of a round robin for n teams (indices 0..n-1) by the circle method; each pair is
// {first side, second side}. Every pair meets once, no team twice in a round, and each team's
// first-side and second-side counts differ by at most one. With odd n one team sits out each
// round (each exactly once, so never two rounds running). Rounds and the fixtures inside them are
// ordered so that, played one after the other on one field, the last fixture of a round and the
// first of the next share no team (n = 3 and 4 cannot avoid it: two such steps are left, the
// fewest possible); with odd n a round opens with the team that sat out the round before and
// closes with the one that sits out the round after.
std::vector<std::vector<std::array<int, 2>>> RoundRobinRounds(int n);

struct TPlanOptions {
    std::vector<std::vector<qint64>> groups; // team IDs per group; 2 to 64 teams each
    int fields = 1;                          // 1 to 16
    int matchMinutes = 12;                   // one fixture's slot length
    int breakMinutes = 3;                    // break between slots
    // Knockout after the groups: 0 = none; otherwise the best `qualifiersPerGroup` of each group go
    // on, plus the best `bestOfNextRank` teams ranked qualifiersPerGroup + 1 across all groups.
    int qualifiersPerGroup = 0;
    int bestOfNextRank = 0;
    bool thirdPlace = true; // a match for third place when there are semi-finals
};

// Teams in the knockout: groups × qualifiersPerGroup + bestOfNextRank (0 without a knockout).
int KnockoutTeamCount(const TPlanOptions &o);

// The whole plan, numbered 1..N in the order of (slot, field). Group rounds of all groups run side
// by side; the knockout pairs group winners with lower-placed teams of other groups, keeps teams
// of one group in different halves where it can, and plays the final last. Throws
// std::invalid_argument for options that make no plan (group sizes, fields, knockout sizes that are
// not 2, 4, 8, 16 or 32, more qualifiers than teams, a team in two groups).
std::vector<TFixture> MakePlan(const TPlanOptions &o);

// Most slots a team sits idle between two of its fixtures (0 with fewer than two fixtures).
int LongestWait(const std::vector<TFixture> &plan, qint64 team);

// Planned start of a slot, in minutes after the tournament's start.
int SlotStartMinute(int slot, int matchMinutes, int breakMinutes);

// Orders the plan by (slot, field), numbers it 1..N and points Winner/Loser sources at the new
// numbers.
void SortPlan(std::vector<TFixture> &plan);

// Edits before play. Each returns false and leaves the plan as it was when not allowed: the fixture
// (and one it would trade places with) must be open, without a match and without a forfeit; no team
// may be in two fixtures of one slot; a knockout fixture must come after every fixture it depends on;
// a fixture that has started keeps its number. A successful move re-sorts and renumbers the plan
// (SortPlan). MoveFixture onto a place that is taken trades places with that fixture. slotMinutes
// (match plus break) sets the new start; 0 takes it from the plan's own start times.
bool MoveFixture(std::vector<TFixture> &plan, int number, int newField, int newSlot, int slotMinutes = 0);
// Keeps the fixture's field.
bool ReorderFixture(std::vector<TFixture> &plan, int number, int newSlot, int slotMinutes = 0);
// Swaps the two sides of one fixture, teams and sources alike.
bool SwapTeams(std::vector<TFixture> &plan, int number);

// Labels for the views (German, through QCoreApplication::translate("TTournamentPlan", ...)).
// "1. Gruppe A", "1. Platz" with a single group, "3. Platz, Nr. 2 der Besten", "Sieger Spiel 12",
// "Verlierer Spiel 12"; empty for a known team.
QString SourceText(const TTeamSource &source, int groupCount);
QString StageText(TStage stage);
// "A", "B" ... "Z", "AA", "AB" ...
QString GroupName(int index);
