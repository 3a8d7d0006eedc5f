// A tournament's plan and results as plain values: the plan maker, the table, the store and the
// views all speak these.
#pragma once

#include <QString>
#include <QtGlobal>

#include <array>
#include <vector>

// Points for a won, drawn and lost match.
struct TTournamentPoints {
    int win = 2;
    int draw = 1;
    int loss = 0;
    bool operator==(const TTournamentPoints &) const = default;
};

// What decides between teams level on points, in the order the organiser chose.
enum class TTieBreak { SetDifference = 0, GoalDifference = 1, DirectComparison = 2, GoalsScored = 3 };
// The usual order: set difference, goal difference, direct comparison, goals scored.
std::vector<TTieBreak> DefaultTieBreaks();
// "S,T,D,G" as the file keeps it; unknown letters are left out, missing ones appended in the
// usual order, so every order read back holds all four once.
QString TieBreaksToText(const std::vector<TTieBreak> &order);
std::vector<TTieBreak> TieBreaksFromText(const QString &text);

// Stages of the knockout after the groups.
enum class TStage { Group = 0, RoundOf32 = 1, RoundOf16 = 2, QuarterFinal = 3, SemiFinal = 4, ThirdPlace = 5, Final = 6 };

// Where a fixture's team comes from while it is not known yet.
struct TTeamSource {
    enum class TKind {
        Team = 0,      // known: the fixture's team
        GroupRank = 1, // the team ranked `rank` in group `group`
        BestOfRank = 2, // the `best`-th best of the teams ranked `rank` across all groups
        Winner = 3,    // the winner of fixture number `fixture`
        Loser = 4      // the loser of fixture number `fixture`
    };
    TKind kind = TKind::Team;
    int group = -1;   // GroupRank: the group's index (0 is "A")
    int rank = 0;     // GroupRank, BestOfRank: 1-based
    int best = 0;     // BestOfRank: 1-based
    int fixture = 0;  // Winner, Loser: the fixture's number
    bool operator==(const TTeamSource &) const = default;
    // Kept in the file as short text: "" (Team), "G0:1", "B3:2", "W12", "L12".
    QString ToText() const;
    static TTeamSource FromText(const QString &text);
};

enum class TFixtureState { Open = 0, Running = 1, Finished = 2 };

struct TFixture {
    qint64 id = -1;
    int number = 0;    // 1-based, the plan's order; a knockout source names it
    int group = -1;    // index of the group; -1 for the knockout
    int round = 1;     // group round (1-based) or, in the knockout, the stage's order
    TStage stage = TStage::Group;
    int field = 1;     // 1 to 16
    int slot = 0;      // 0-based time slot: the planned start is slot × (match + break) minutes
    int startMinute = 0; // planned start, minutes after the tournament's start
    std::array<qint64, 2> team{-1, -1}; // team IDs, -1 while not known
    std::array<TTeamSource, 2> source;
    qint64 matchId = -1;
    TFixtureState state = TFixtureState::Open;
    // A result the organiser set: a forfeit (sets and goals as given, no match played).
    bool forfeit = false;
    std::array<int, 2> forfeitSets{0, 0};
    std::array<int, 2> forfeitGoals{0, 0};
    bool operator==(const TFixture &) const = default;
};

// A played or forfeited fixture as the table counts it.
struct TFixtureResult {
    std::array<qint64, 2> team{-1, -1};
    std::array<int, 2> sets{0, 0};
    std::array<int, 2> goals{0, 0};
    int winner = -1; // 0 or 1, -1 for a draw
    bool operator==(const TFixtureResult &) const = default;
};

// One line of a group's table.
struct TStandingRow {
    qint64 team = -1;
    int rank = 0;        // 1-based; teams that stay level after every rule share the rank
    bool shared = false; // the rank is shared with another team
    int played = 0, won = 0, drawn = 0, lost = 0;
    int setsFor = 0, setsAgainst = 0;
    int goalsFor = 0, goalsAgainst = 0;
    int points = 0;
    int SetDifference() const { return setsFor - setsAgainst; }
    int GoalDifference() const { return goalsFor - goalsAgainst; }
    bool operator==(const TStandingRow &) const = default;
};
