// What a store put into the database, as lines "key=value" that read the same whether they come
// from the driver's objects or from a database file, and a full dump of the three tables.
#pragma once

#include <QMap>
#include <QSqlDatabase>
#include <QSqlError>
#include <QSqlQuery>
#include <QSqlRecord>
#include <QString>
#include <QStringList>
#include <QVariant>

namespace powerloss {

inline QString Cell(const QVariant &v) { return v.isNull() ? QStringLiteral("NULL") : v.toString(); }

inline QString TeamKey(const QVariant &id) { return "team " + Cell(id); }
inline QString MatchKey(const QVariant &id) { return "match " + Cell(id); }
inline QString ResultKey(const QVariant &matchId, const QVariant &teamId)
{
    return "result " + Cell(matchId) + "/" + Cell(teamId);
}
inline QString Values(const QList<QVariant> &values)
{
    QStringList cells;
    for (const QVariant &v : values)
        cells << Cell(v);
    return cells.join('|');
}

using Items = QMap<QString, QString>;

// Runs `sql` and hands each row to `row`; on failure returns false and SQLite's code and text.
template <typename F>
bool ForEachRow(QSqlDatabase db, const QString &sql, F row, int *code, QString *error)
{
    QSqlQuery q(db);
    q.setForwardOnly(true);
    if (!q.exec(sql)) {
        *code = q.lastError().nativeErrorCode().toInt();
        *error = q.lastError().text();
        return false;
    }
    while (q.next())
        row(q);
    if (q.lastError().isValid()) {
        *code = q.lastError().nativeErrorCode().toInt();
        *error = q.lastError().text();
        return false;
    }
    return true;
}

// The items as the program reads them back: for a match and team the first result row by ID.
inline bool StoredItems(QSqlDatabase db, Items *items, int *code, QString *error)
{
    auto add = [items](const QString &key, const QString &value) {
        if (!items->contains(key))
            items->insert(key, value);
    };
    return ForEachRow(
               db, "SELECT ID, TeamName, TeamFarbe FROM Teams ORDER BY ID",
               [&](QSqlQuery &q) { add(TeamKey(q.value(0)), Values({q.value(1), q.value(2)})); }, code, error) &&
           ForEachRow(
               db, "SELECT ID, Datum, Uhrzeit, Team1ID, Team2ID, Fertig FROM Match ORDER BY ID",
               [&](QSqlQuery &q) {
                   add(MatchKey(q.value(0)), Values({q.value(1), q.value(2), q.value(3), q.value(4), q.value(5)}));
               },
               code, error) &&
           ForEachRow(
               db, "SELECT MatchID, TeamID, Runde1, Runde2, Runde3, Runde4 FROM MatchErgebnisse ORDER BY ID",
               [&](QSqlQuery &q) {
                   add(ResultKey(q.value(0), q.value(1)), Values({q.value(2), q.value(3), q.value(4), q.value(5)}));
               },
               code, error);
}

// Every row and column of the three tables, row IDs included: two equal dumps are equal files.
inline QString StateDump(QSqlDatabase db)
{
    QStringList lines;
    int code = 0;
    QString error;
    for (const char *table : {"Teams", "Match", "MatchErgebnisse"}) {
        const bool ok = ForEachRow(
            db, QString("SELECT * FROM %1 ORDER BY ID").arg(table),
            [&](QSqlQuery &q) {
                QList<QVariant> values;
                for (int i = 0; i < q.record().count(); ++i)
                    values << q.value(i);
                lines << QString(table) + ": " + Values(values);
            },
            &code, &error);
        if (!ok)
            lines << QString("%1: error %2 %3").arg(table).arg(code).arg(error);
    }
    return lines.join('\n');
}

} // namespace powerloss
