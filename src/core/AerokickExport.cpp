// CSV export of a year's finished matches.
#include "AerokickExport.h"
#include "AerokickObjects.h"

#include <QCoreApplication>
#include <QElapsedTimer>
#include <QRegularExpression>
#include <QSaveFile>

#include <cmath>

namespace AerokickExport {

QString CsvField(const QString &text)
{
    QString t = text;
    // Gnumeric guesses the separator from the first line after the head that begins with a quote,
    // lines inside a field counted: so a line break before a quote, or at the end, is a space.
    static const QRegularExpression breakBeforeQuote(QStringLiteral("[\r\n]+(?=\"|\\z)"));
    t.replace(breakBeforeQuote, QStringLiteral(" "));
    // A leading =, +, -, @ (or a tab or CR before them) makes a spreadsheet evaluate the cell.
    if (!t.isEmpty() && QStringLiteral("=+-@\t\r").contains(t.at(0)))
        t.prepend(QLatin1Char('\''));
    // LibreOffice's import dialog splits at "," and tab as well as ";" unless told otherwise.
    static const QRegularExpression needsQuotes(QStringLiteral("[;,\t\"\r\n]"));
    if (t.contains(needsQuotes) || t != text)
        return QLatin1Char('"') + t.replace(QLatin1Char('"'), QStringLiteral("\"\"")) + QLatin1Char('"');
    return t;
}

std::vector<TMatch *> FinishedMatchesOfYear(const TListOfMatch &matches, int year)
{
    std::vector<TMatch *> out;
    const QDate first(year, 1, 1), after(year + 1, 1, 1);
    if (!first.isValid() || !after.isValid()) {
        for (const auto &m : matches)
            if (m->Fertig() && AerokickTime::DaysToDate(m->Datum()).year() == year)
                out.push_back(m.get());
        return out;
    }
    // The year as a range of day numbers: no date made for each of a big year's matches.
    const double from = AerokickTime::DateToDays(first), to = AerokickTime::DateToDays(after);
    for (const auto &m : matches) {
        const double day = std::trunc(m->Datum());
        if (m->Fertig() && day >= from && day < to)
            out.push_back(m.get());
    }
    return out;
}

TMatchRow MatchRow(TMatch &m)
{
    TMatchRow r;
    r.id = m.Id();
    r.day = AerokickTime::DaysToDate(m.Datum());
    r.at = AerokickTime::FractionToTime(m.Uhrzeit());
    r.date = r.day.toString("dd.MM.yyyy");
    r.time = r.at.toString("HH:mm:ss");
    r.teamId = {m.GetTeam(1)->Id(), m.GetTeam(2)->Id()};
    r.team = {m.GetTeam(1)->TeamName(), m.GetTeam(2)->TeamName()};
    r.sets = m.Goals();
    r.result = MatchResult(m);
    r.shots = m.StrafStoesse();
    r.winner = r.result.WinnerName(r.team);
    return r;
}

QByteArray CsvHeadOf(const QStringList &names)
{
    // Gnumeric takes "," for the separator unless it finds a quoted field, and then a character
    // beside that field's quotes: the names after the first are quoted, so that character is ";".
    QString head = names.value(0);
    for (qsizetype i = 1; i < names.size(); ++i)
        head += QStringLiteral(";\"") + names[i] + QLatin1Char('"');
    return QByteArray("\xEF\xBB\xBF") + (head + QStringLiteral("\r\n")).toUtf8();
}

QByteArray CsvRecord(const QStringList &fields)
{
    return (fields.join(QLatin1Char(';')) + QStringLiteral("\r\n")).toUtf8();
}

QByteArray CsvHead()
{
    return CsvHeadOf(QString::fromUtf8("Datum;Uhrzeit;Team 1;Team 2;"
                                       "Team 1 Set 1;Team 1 Set 2;Team 1 Set 3;Team 1 Set 4;"
                                       "Team 2 Set 1;Team 2 Set 2;Team 2 Set 3;Team 2 Set 4;"
                                       "Sätze Team 1;Sätze Team 2;Sieger;Strafstöße")
                         .split(QLatin1Char(';')));
}

QByteArray CsvLine(const TMatchRow &r)
{
    QStringList f;
    f << r.date << r.time << CsvField(r.team[0]) << CsvField(r.team[1]);
    for (const auto &teamSets : r.sets)
        for (int goals : teamSets)
            f << QString::number(goals);
    f << QString::number(r.result.setsWon[0]) << QString::number(r.result.setsWon[1]) << CsvField(r.winner)
      << CsvField(StrafStossText(r.shots));
    return CsvRecord(f);
}

QByteArray MatchesCsv(const std::vector<TMatch *> &matches)
{
    QByteArray csv = CsvHead();
    for (TMatch *m : matches)
        csv += CsvLine(MatchRow(*m));
    return csv;
}

TYearText::TYearText(TSoccerManager &s, int year, TLine line)
    : fSoccer(s), fYear(year), fLine(std::move(line)), fLoad(std::make_unique<TSoccerManager::TYearLoad>(s, year))
{
}

TYearText::~TYearText() = default;

bool TYearText::Step(qint64 budgetMs)
{
    QElapsedTimer clock;
    clock.start();
    const auto spent = [&] { return budgetMs >= 0 && clock.elapsed() >= budgetMs; };
    if (fLoad) {
        if (!fLoad->Step(budgetMs))
            return false;
        fLoad.reset();
        fPicked = FinishedMatchesOfYear(fSoccer.Matches(), fYear);
        if (spent())
            return false;
    }
    // The clock is looked at every 256 lines, after the first ones of a step: each step makes some.
    for (int made = 0; fNext < fPicked.size(); ++made) {
        if (made > 0 && made % 256 == 0 && spent())
            return false;
        fText += fLine(MatchRow(*fPicked[fNext]));
        ++fNext;
    }
    return true;
}

int TYearText::Done() const { return fLoad ? fLoad->Read() : int(fNext); }
int TYearText::Total() const { return fLoad ? fLoad->Total() : int(fPicked.size()); }

void WriteFile(const QString &fileName, const QByteArray &text)
{
    // Through a temporary file renamed at the end: a failure leaves no half file.
    QSaveFile file(fileName);
    if (!file.open(QIODevice::WriteOnly) || file.write(text) != text.size() || !file.commit())
        throw EAerokickExportError(QCoreApplication::translate("AerokickExport", "Die Datei %1 konnte nicht geschrieben werden: %2")
                                       .arg(fileName, file.errorString()));
}

int WriteMatchesCsv(TSoccerManager &s, int year, const QString &fileName)
{
    TYearText lines(s, year, CsvLine);
    lines.Step(-1);
    WriteFile(fileName, CsvHead() + lines.Text());
    return lines.Count();
}

} // namespace AerokickExport
