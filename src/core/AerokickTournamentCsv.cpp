/*
 * Builds a tournament's results sheet from the store and writes its group tables as CSV.
 * LoadTournamentSheet reads the plan, its linked matches and the team names, then derives the
 * tables with EvaluateTournament. StandingsCsv walks those tables and names teams through
 * TeamName. FixtureOfMatch finds a single match's fixture with one joined query.
 */
#include "AerokickTournamentCsv.h"

#include "AerokickDB.h"
#include "AerokickExport.h"
#include "AerokickObjects.h"

#include <QCoreApplication>
#include <QSqlQuery>
#include <QVariant>

#include <algorithm>

using namespace AerokickSql;

QString TTournamentSheet::TeamName(qint64 team) const
{
    // An ID missing from names, such as a team deleted since, gets the translated placeholder
    // instead of an empty cell.
    const auto it = names.find(team);
    return it != names.end() ? it->second : QCoreApplication::translate("TSoccerManager", cDeletedTeamName);
}

std::optional<TTournamentSheet> LoadTournamentSheet(TAerokickDBManager &dbm, qint64 id)
{
    // Asked first, so that a wrong ID is told apart from a file that cannot be read.
    const auto list = AerokickTournamentStore::List(dbm);
    if (std::none_of(list.begin(), list.end(), [id](const auto &e) { return e.id == id; }))
        return std::nullopt;
    TTournamentSheet sheet;
    sheet.t = AerokickTournamentStore::Load(dbm, id);
    sheet.linked = AerokickTournamentStore::LinkedMatches(dbm, id);
    // Evaluated only after the plan and its linked matches are read, because the tables are
    // derived from both.
    sheet.state = EvaluateTournament(sheet.t, sheet.linked);
    sheet.names = AerokickTournamentStore::TeamNames(dbm, id);
    return sheet;
}

std::optional<TMatchFixture> FixtureOfMatch(TAerokickDBManager &dbm, qint64 matchId)
{
    // A negative ID is answered without a query.
    if (matchId < 0)
        return std::nullopt;
    QSqlQuery q(dbm.Connection());
    // When several fixtures name the same match, the one with the lowest row ID answers.
    Prepare(q, "SELECT t.Name, s.Nr, s.Feld FROM TurnierSpiel s JOIN Turnier t ON t.ID = s.TurnierID "
               "WHERE s.MatchID = ? ORDER BY s.ID LIMIT 1");
    q.addBindValue(matchId);
    Exec(q);
    if (!Next(q))
        return std::nullopt;
    return TMatchFixture{AerokickRow::ReadText(q.value(0)), AerokickRow::ReadInt32(q.value(1)),
                         AerokickRow::ReadInt32(q.value(2))};
}

namespace AerokickTournamentCsv {

QByteArray StandingsCsv(const TTournamentSheet &sheet)
{
    using AerokickExport::CsvField;
    QByteArray csv = AerokickExport::CsvHeadOf(QStringLiteral("Gruppe;Platz;Team;Spiele;Siege;Unentschieden;Niederlagen;"
                                                              "Saetze;Gegensaetze;Tore;Gegentore;Differenz;Punkte")
                                                   .split(QLatin1Char(';')));
    // Group names come from the plan by table index. A table with no name at that index gets an
    // empty Gruppe field.
    for (size_t g = 0; g < sheet.state.tables.size(); ++g) {
        const QString group = g < sheet.t.groups.size() ? sheet.t.groups[g] : QString();
        for (const TStandingRow &r : sheet.state.tables[g]) {
            QStringList f;
            f << CsvField(group) << QString::number(r.rank) << CsvField(sheet.TeamName(r.team));
            // These ten numbers follow group, rank and team, filling the head's 13 columns.
            // Differenz is the goal difference, and sets appear only as won and conceded.
            for (int n : {r.played, r.won, r.drawn, r.lost, r.setsFor, r.setsAgainst, r.goalsFor, r.goalsAgainst,
                          r.GoalDifference(), r.points})
                f << QString::number(n);
            csv += AerokickExport::CsvRecord(f);
        }
    }
    return csv;
}

} // namespace AerokickTournamentCsv
