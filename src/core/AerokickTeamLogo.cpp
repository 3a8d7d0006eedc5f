/*
 * Reads and writes a team's logo bytes in the TeamLogo table, one row per team. Load first checks
 * that the table exists, so a database that never stored a logo gives an empty result instead of a
 * failing query. Store creates the table when needed and then deletes or replaces the row, all
 * inside one transaction.
 */
#include "AerokickTeamLogo.h"

#include "AerokickDB.h"

#include <QSqlQuery>
#include <QVariant>

namespace {

// Deleting a team takes its logo along.
const char *const cCreateTeamLogo = R"(CREATE TABLE IF NOT EXISTS TeamLogo (
  "TeamID" INTEGER NOT NULL PRIMARY KEY REFERENCES Teams (ID) ON DELETE CASCADE,
  "Bild" BLOB NOT NULL))";

bool TableExists(const QSqlDatabase &db)
{
    QSqlQuery q(db);
    AerokickSql::Prepare(q, "SELECT 1 FROM sqlite_master WHERE type = 'table' AND name = 'TeamLogo'");
    AerokickSql::Exec(q);
    return AerokickSql::Next(q);
}

} // namespace

namespace AerokickTeamLogo {

QByteArray Load(const QSqlDatabase &db, qint64 teamId)
{
    // A negative ID or a missing table gives an empty array without querying.
    if (teamId < 0 || !TableExists(db))
        return {};
    QSqlQuery q(db);
    AerokickSql::Prepare(q, "SELECT Bild FROM TeamLogo WHERE TeamID = ?");
    q.addBindValue(teamId);
    AerokickSql::Exec(q);
    return AerokickSql::Next(q) ? q.value(0).toByteArray() : QByteArray();
}

void Store(const QSqlDatabase &db, qint64 teamId, const QByteArray &image)
{
    QSqlDatabase c = db;
    // BEGIN IMMEDIATE takes the write lock up front, so creating the table and changing the row
    // commit or roll back together.
    AerokickSql::Exec(c, "BEGIN IMMEDIATE");
    try {
        AerokickSql::Exec(c, cCreateTeamLogo);
        QSqlQuery q(c);
        if (image.isEmpty()) {
            AerokickSql::Prepare(q, "DELETE FROM TeamLogo WHERE TeamID = ?");
            q.addBindValue(teamId);
            AerokickSql::Exec(q);
        } else {
            // TeamID is the primary key, so an existing logo is overwritten.
            AerokickSql::Prepare(q, "INSERT OR REPLACE INTO TeamLogo (TeamID, Bild) VALUES (?, ?)");
            q.addBindValue(teamId);
            q.addBindValue(image);
            AerokickSql::ExecOneRow(q);
        }
        AerokickSql::Exec(c, "COMMIT");
    } catch (...) {
        // Any failure, COMMIT included, rolls back and rethrows; the rollback's own result is
        // ignored.
        QSqlQuery rollback(c);
        rollback.exec("ROLLBACK");
        throw;
    }
}

} // namespace AerokickTeamLogo
