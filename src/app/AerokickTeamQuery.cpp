// The team rows, read once into a query model that both team lists share.
#include "AerokickTeamQuery.h"

#include "AerokickDB.h"
#include "AerokickObjects.h"

#include <QSqlError>
#include <QSqlQuery>

namespace {

// The lists find and report a team by its ID (findData, currentData), so every column answers
// Qt::UserRole with the row's ID; names are shown as text, NULL as the empty text.
class TTeamRowsModel : public QSqlQueryModel {
public:
    using QSqlQueryModel::QSqlQueryModel;

    QVariant data(const QModelIndex &item, int role) const override
    {
        if (!item.isValid())
            return QVariant();
        if (role == Qt::UserRole) {
            const int id = record().indexOf("ID");
            return id < 0 ? QVariant() : QVariant(AerokickRow::ReadInt64(QSqlQueryModel::data(index(item.row(), id))));
        }
        if ((role == Qt::DisplayRole || role == Qt::EditRole) && item.column() == record().indexOf("TeamName"))
            return AerokickRow::ReadText(QSqlQueryModel::data(item, role));
        return QSqlQueryModel::data(item, role);
    }
};

} // namespace

TTeamQuery::TTeamQuery(QObject *parent) : QObject(parent), fModel(new TTeamRowsModel(this)) {}

int TTeamQuery::NameColumn() const { return fModel->record().indexOf("TeamName"); }

void TTeamQuery::Open()
{
    if (fActive)
        return;
    QSqlQuery q(fConnection);
    AerokickSql::Prepare(q, fSQL);
    AerokickSql::Exec(q);
    fModel->setQuery(std::move(q));
    // The model stops quietly at a step that fails after the first row (a damaged page, a failing
    // expression), which would pass for a shorter list: read to the end, then ask the query
    // (100,000 teams: about 0.15 s).
    while (fModel->canFetchMore())
        fModel->fetchMore();
    const QSqlError e = fModel->query().lastError();
    if (e.isValid()) {
        fModel->clear();
        AerokickSql::Raise(e, fSQL);
    }
    fCurrent = fModel->rowCount() > 0 ? 0 : -1;
    fActive = true;
}

void TTeamQuery::Close()
{
    if (!fActive)
        return;
    fActive = false;
    fModel->clear();
    fCurrent = -1;
}

bool TTeamQuery::LocateId(qint64 id)
{
    const int column = fModel->record().indexOf("ID");
    for (int i = 0; column >= 0 && i < fModel->rowCount(); ++i) {
        if (AerokickRow::ReadInt64(fModel->data(fModel->index(i, column))) == id) {
            fCurrent = i;
            return true;
        }
    }
    return false;
}
