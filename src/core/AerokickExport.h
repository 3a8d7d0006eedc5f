// The finished matches of a year as a CSV file for a spreadsheet (the tournament desk's form).
#pragma once

#include <QByteArray>
#include <QDate>
#include <QString>
#include <QStringList>
#include <QTime>
#include <array>
#include <functional>
#include <memory>
#include <stdexcept>
#include <vector>

#include "AerokickObjects.h"
#include "AerokickResult.h"

// A file that could not be written; the message says which and why.
class EAerokickExportError : public std::runtime_error {
public:
    explicit EAerokickExportError(const QString &message) : std::runtime_error(message.toStdString()), fMessage(message) {}
    QString Message() const { return fMessage; }

private:
    QString fMessage;
};

namespace AerokickExport {

// Finished matches of the year, sorted by date and time as the archive shows them.
std::vector<TMatch *> FinishedMatchesOfYear(const TListOfMatch &matches, int year);

// One finished match as the export lists it; the CSV file and the live feed both write these.
struct TMatchRow {
    qint64 id = -1;
    QDate day;
    QTime at;
    QString date; // dd.MM.yyyy
    QString time; // HH:mm:ss
    std::array<qint64, 2> teamId{-1, -1};
    std::array<QString, 2> team;
    // Goals of sets 1 to 4, by team.
    std::array<std::array<int, 4>, 2> sets{};
    TMatchResult result;
    QString winner;
    // Its penalty shots where the file keeps them.
    std::vector<TStrafStoss> shots;
};
TMatchRow MatchRow(TMatch &m);

// UTF-8 with a byte order mark, ";" between fields, CRLF line ends; text that a spreadsheet
// would take for a formula is written as text.
QByteArray MatchesCsv(const std::vector<TMatch *> &matches);
// The file's byte order mark and head line, and the line of one match, each with its line end.
QByteArray CsvHead();
QByteArray CsvLine(const TMatchRow &r);

// The rules of every CSV file the program writes, for the tournament's table too: a text field
// quoted where it must be and written as text where a spreadsheet would evaluate it; the byte
// order mark and a head of the given names; fields joined by ";" with the line end, as UTF-8.
QString CsvField(const QString &text);
QByteArray CsvHeadOf(const QStringList &names);
QByteArray CsvRecord(const QStringList &fields);

// A year's finished matches loaded and made into text a line a match, in steps: a big year
// never holds the window for long. Step until it returns true; a failure is raised as
// LoadMatches raises it.
class TYearText {
public:
    using TLine = std::function<QByteArray(const TMatchRow &)>;
    TYearText(TSoccerManager &s, int year, TLine line);
    ~TYearText();
    TYearText(const TYearText &) = delete;
    TYearText &operator=(const TYearText &) = delete;

    // One step of about budgetMs; all at once when budgetMs is negative.
    bool Step(qint64 budgetMs);
    int Year() const { return fYear; }
    // Progress: matches read while loading, then lines made; Total is -1 while not known.
    int Done() const;
    int Total() const;
    // The lines made, in the archive's order; Count of them.
    const QByteArray &Text() const { return fText; }
    int Count() const { return int(fNext); }

private:
    TSoccerManager &fSoccer;
    const int fYear;
    const TLine fLine;
    std::unique_ptr<TSoccerManager::TYearLoad> fLoad;
    std::vector<TMatch *> fPicked;
    size_t fNext = 0;
    QByteArray fText;
};

// Writes the text whole or not at all.
void WriteFile(const QString &fileName, const QByteArray &text);

// Loads the year through the manager and writes the file whole or not at all; returns the number
// of matches written.
int WriteMatchesCsv(TSoccerManager &s, int year, const QString &fileName);

} // namespace AerokickExport
