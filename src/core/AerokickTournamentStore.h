// Tournaments in the same file as the matches: four tables of their own beside the existing ones.
// A fixture links to the match played for it; its result is always read from that match's rows,
// so a correction in the archive or an undo counts at once.
#pragma once

#include "AerokickTournament.h"

#include <QDate>
#include <QSqlDatabase>
#include <QTime>

#include <array>
#include <unordered_map>
#include <vector>

class TAerokickDBManager;

struct TTournamentEntry {
    qint64 team = -1;
    int group = -1;
    // Withdrawn: its open fixtures are forfeited; struck: its played ones no longer count.
    bool withdrawn = false;
    bool struck = false;
    bool operator==(const TTournamentEntry &) const = default;
};

struct TTournament {
    qint64 id = -1;
    QString name;
    QDate date;
    QTime start{10, 0};
    TTournamentPoints points;
    std::vector<TTieBreak> tieBreaks = DefaultTieBreaks();
    int fields = 1;
    int matchMinutes = 12;
    int breakMinutes = 3;
    // A forfeit's result unless the organiser sets another: the winner's sets and goals first.
    std::array<int, 2> forfeitSets{2, 0};
    std::array<int, 2> forfeitGoals{0, 0};
    std::vector<QString> groups;
    std::vector<TTournamentEntry> teams;
    std::vector<TFixture> fixtures;

    int FixtureIndex(int number) const;
    const TTournamentEntry *Entry(qint64 team) const;
};

// A linked match as the file holds it.
struct TLinkedMatch {
    std::array<qint64, 2> team{-1, -1};
    std::array<std::array<int, 4>, 2> goals{};
    bool finished = false;
};

namespace AerokickTournamentStore {
// Creates the tournament tables a file lacks, in one transaction; a file that has them is not
// written to.
void CreateTables(QSqlDatabase db);

// Stores a new tournament with its groups, teams and fixtures in one transaction and sets the IDs.
void Insert(TAerokickDBManager &dbm, TTournament &t);
TTournament Load(TAerokickDBManager &dbm, qint64 id);

struct TListEntry {
    qint64 id = -1;
    QString name;
    QDate date;
};
// Newest first.
std::vector<TListEntry> List(TAerokickDBManager &dbm);

// Writes the fixtures and entries as t holds them (plan edits, links, forfeits, withdrawals), in
// one transaction; each row must exist.
// only: the fixtures to write by index (nullptr: all).
void Update(TAerokickDBManager &dbm, const TTournament &t, const std::vector<int> *only = nullptr);
void Delete(TAerokickDBManager &dbm, qint64 id);

// The names of the tournament's teams by ID; a team deleted since has the deleted team's name.
std::unordered_map<qint64, QString> TeamNames(TAerokickDBManager &dbm, qint64 tournamentId);

// The linked matches of a tournament by match ID, read in one statement.
std::unordered_map<qint64, TLinkedMatch> LinkedMatches(TAerokickDBManager &dbm, qint64 tournamentId);
} // namespace AerokickTournamentStore
