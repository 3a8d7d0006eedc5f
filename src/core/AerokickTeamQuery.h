// The team query: "select * from Teams order by TeamName" on the manager's connection, held in
// one model that both team lists show.
#pragma once

#include <QObject>
#include <QSqlDatabase>
#include <QSqlQueryModel>
#include <QSqlRecord>

class TTeamQuery : public QObject {
    Q_OBJECT
public:
    explicit TTeamQuery(QObject *parent = nullptr);

    void SetConnection(const QSqlDatabase &db) { fConnection = db; }
    // The stored teams by name, unless another statement is set.
    void SetSQL(const QString &sql) { fSQL = sql; }

    // Runs the statement and reads its first rows; a failure among them, also one after the
    // first row, raises EAerokickDBError and leaves it closed. A failure in a later row, read
    // when a list or a search reaches it, is told by ReadFailed.
    void Open();
    void Close();
    bool Active() const { return fActive; }

    // Rows of the query read so far: TeamName shown, the row's ID as Qt::UserRole in every column.
    QSqlQueryModel *Model() const { return fModel; }
    int NameColumn() const;

    int RecordCount() const { return fModel->rowCount(); }
    QSqlRecord Row(int i) const { return fModel->record(i); }
    // Moves to the first row whose ID equals id; false (and no move) when there is none.
    bool LocateId(qint64 id);
    QSqlRecord Current() const { return fCurrent >= 0 && fCurrent < RecordCount() ? Row(fCurrent) : QSqlRecord(); }

signals:
    // SQLite's message and code of a step that failed after Open; the query stays open.
    void ReadFailed(const QString &message);

private:
    QSqlDatabase fConnection;
    QString fSQL = QStringLiteral("select * from Teams order by TeamName");
    QSqlQueryModel *fModel;
    int fCurrent = -1;
    bool fActive = false;
};
