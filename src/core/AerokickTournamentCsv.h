// A tournament as its results sheets print it, read from the file, and the groups' tables as a CSV
// file for the desk (written as the match export writes its file).
#pragma once

#include "AerokickTournamentState.h"

#include <QByteArray>
#include <QString>

#include <optional>
#include <unordered_map>

class TAerokickDBManager;

struct TTournamentSheet {
    TTournament t;
    std::unordered_map<qint64, TLinkedMatch> linked;
    TTournamentState state;
    // The tournament's teams by ID; a team deleted since is "(gelöschtes Team)".
    std::unordered_map<qint64, QString> names;
    QString TeamName(qint64 team) const;
};

// Nothing when the file holds no tournament with that ID; a failing read raises EAerokickDBError.
std::optional<TTournamentSheet> LoadTournamentSheet(TAerokickDBManager &dbm, qint64 id);

// The tournament fixture a match was played for.
struct TMatchFixture {
    QString tournament;
    int number = 0;
    int field = 1;
};
std::optional<TMatchFixture> FixtureOfMatch(TAerokickDBManager &dbm, qint64 matchId);

namespace AerokickTournamentCsv {
// A line per team and group in table order, under the head; the columns stay German in every
// language, as the match export's do.
QByteArray StandingsCsv(const TTournamentSheet &sheet);
} // namespace AerokickTournamentCsv
