// Reading the team list into memory so both team lists can be refilled from it.
#include "AerokickTeamQuery.h"

#include "AerokickDB.h"
#include "AerokickObjects.h"

#include <QSqlQuery>

void TTeamQuery::Open()
{
    if (fActive)
        return;
    QSqlQuery q(fConnection);
    q.setForwardOnly(true);
    AerokickSql::Prepare(q, fSQL);
    AerokickSql::Exec(q);
    QVector<QSqlRecord> rows;
    while (AerokickSql::Next(q))
        rows.push_back(q.record());
    fRows = std::move(rows);
    fCurrent = fRows.isEmpty() ? -1 : 0;
    fActive = true;
    emit Opened();
}

void TTeamQuery::Close()
{
    if (!fActive)
        return;
    fActive = false;
    fRows.clear();
    fCurrent = -1;
    emit Closed();
}

bool TTeamQuery::LocateId(qint64 id)
{
    for (int i = 0; i < fRows.size(); ++i) {
        if (AerokickRow::ReadInt64(fRows.at(i).value("ID")) == id) {
            fCurrent = i;
            return true;
        }
    }
    return false;
}
