// The team rows, read once into a query model that both team lists share.
#include "AerokickTeamQuery.h"

#include "AerokickDB.h"
#include "AerokickObjects.h"

#include <QSqlError>
#include <QSqlQuery>
#include <functional>
#include <utility>

namespace {

// Rows read when the lists open; further rows follow when a list is scrolled to them or a search
// needs them, so 100,000 teams open as fast as a few hundred.
constexpr int cRowsReadAtOpen = 1000;

// The lists find and report a team by its ID (findData, currentData), so every column answers
// Qt::UserRole with the row's ID; names are shown as text, NULL as the empty text.
class TTeamRowsModel : public QSqlQueryModel {
public:
    using QSqlQueryModel::QSqlQueryModel;

    // Called once when a step after the rows read so far fails.
    std::function<void(const QSqlError &)> onReadFailed;

    void fetchMore(const QModelIndex &parent = QModelIndex()) override
    {
        QSqlQueryModel::fetchMore(parent);
        // The model ends such a list quietly, which would pass for a shorter one.
        const QSqlError e = query().lastError();
        if (e.isValid() && !fFailed && onReadFailed) {
            fFailed = true;
            onReadFailed(e);
        }
    }

    void FetchAll()
    {
        while (canFetchMore())
            fetchMore();
    }

    // Finding a team by its ID or by typed letters looks at every row, not only those read yet.
    QModelIndexList match(const QModelIndex &from, int role, const QVariant &value, int hits,
                          Qt::MatchFlags flags) const override
    {
        // Typed letters in a list with no team chosen yet search from the first column, the ID:
        // they are meant for the names.
        const QModelIndex start = role == Qt::DisplayRole && fNameColumn >= 0 && from.isValid() && from.column() != fNameColumn
                                      ? index(from.row(), fNameColumn)
                                      : from;
        // A search that wraps around (typed letters) must wrap at the real end: it reads all first.
        auto *self = const_cast<TTeamRowsModel *>(this);
        if (canFetchMore() && (flags.testFlag(Qt::MatchWrap) || hits < 0))
            self->FetchAll();
        QModelIndexList found = QSqlQueryModel::match(start, role, value, hits, flags);
        if (found.isEmpty() && canFetchMore()) {
            self->FetchAll();
            found = QSqlQueryModel::match(start, role, value, hits, flags);
        }
        return found;
    }

    QVariant data(const QModelIndex &item, int role) const override
    {
        if (!item.isValid())
            return QVariant();
        if (role == Qt::UserRole)
            return fIdColumn < 0 ? QVariant()
                                 : QVariant(AerokickRow::ReadInt64(QSqlQueryModel::data(index(item.row(), fIdColumn))));
        if ((role == Qt::DisplayRole || role == Qt::EditRole) && item.column() == fNameColumn)
            return AerokickRow::ReadText(QSqlQueryModel::data(item, role));
        return QSqlQueryModel::data(item, role);
    }

protected:
    // The columns are looked up once per statement: a list of 100,000 teams asks for every row.
    void queryChange() override
    {
        const QSqlRecord columns = record();
        fIdColumn = columns.indexOf("ID");
        fNameColumn = columns.indexOf("TeamName");
        fFailed = false;
    }

private:
    int fIdColumn = -1;
    int fNameColumn = -1;
    bool fFailed = false;
};

} // namespace

TTeamQuery::TTeamQuery(QObject *parent) : QObject(parent), fModel(new TTeamRowsModel(this))
{
    static_cast<TTeamRowsModel *>(fModel)->onReadFailed = [this](const QSqlError &e) {
        QString message;
        try {
            AerokickSql::Raise(e, fSQL);
        } catch (const std::exception &raised) {
            message = QString::fromStdString(raised.what());
        }
        // Reported after the view's own call has returned: the lists are closed then.
        QMetaObject::invokeMethod(this, [this, message] { emit ReadFailed(message); }, Qt::QueuedConnection);
    };
}

int TTeamQuery::NameColumn() const { return fModel->record().indexOf("TeamName"); }

void TTeamQuery::Open()
{
    if (fActive)
        return;
    QSqlQuery q(fConnection);
    AerokickSql::Prepare(q, fSQL);
    AerokickSql::Exec(q);
    auto *rows = static_cast<TTeamRowsModel *>(fModel);
    const auto report = std::exchange(rows->onReadFailed, nullptr);
    rows->setQuery(std::move(q));
    // The model stops quietly at a step that fails after the first row (a damaged page, a failing
    // expression), which would pass for a shorter list: ask the query after the rows read now.
    while (rows->canFetchMore() && rows->rowCount() < cRowsReadAtOpen)
        rows->fetchMore();
    rows->onReadFailed = report;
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
    if (fModel->rowCount() == 0)
        return false;
    const QModelIndexList found = fModel->match(fModel->index(0, 0), Qt::UserRole, QVariant(id), 1, Qt::MatchExactly);
    if (found.isEmpty())
        return false;
    fCurrent = found.first().row();
    return true;
}
