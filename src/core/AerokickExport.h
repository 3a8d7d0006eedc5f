// The finished matches of a year as a CSV file for a spreadsheet (the tournament desk's form).
#pragma once

#include <QByteArray>
#include <QString>
#include <array>
#include <stdexcept>
#include <vector>

class TMatch;
class TListOfMatch;
class TSoccerManager;

// A file that could not be written; the message says which and why.
class EAerokickExportError : public std::runtime_error {
public:
    explicit EAerokickExportError(const QString &message) : std::runtime_error(message.toStdString()), fMessage(message) {}
    QString Message() const { return fMessage; }

private:
    QString fMessage;
};

namespace AerokickExport {

// Sets won by each team over sets 1 to 4, and the winner's name or "Unentschieden".
struct TSetsWon {
    int team1 = 0;
    int team2 = 0;
};
TSetsWon SetsWon(TMatch &m);
QString Winner(TMatch &m);

// Finished matches of the year, sorted by date and time as the archive shows them.
std::vector<TMatch *> FinishedMatchesOfYear(const TListOfMatch &matches, int year);

// One finished match as the export lists it; the CSV file and the live feed both write these.
struct TMatchRow {
    QString date; // dd.MM.yyyy
    QString time; // HH:mm:ss
    std::array<QString, 2> team;
    // Goals of sets 1 to 4, by team.
    std::array<std::array<int, 4>, 2> sets{};
    TSetsWon won;
    QString winner;
};
std::vector<TMatchRow> MatchRows(const std::vector<TMatch *> &matches);

// UTF-8 with a byte order mark, ";" between fields, CRLF line ends; text that a spreadsheet
// would take for a formula is written as text.
QByteArray MatchesCsv(const std::vector<TMatch *> &matches);

// Loads the year through the manager and writes the file whole or not at all; returns the number
// of matches written.
int WriteMatchesCsv(TSoccerManager &s, int year, const QString &fileName);

} // namespace AerokickExport
