// The team query: "select * from Teams order by TeamName" on the manager's connection, read into memory.
#pragma once

#include <QObject>
#include <QSqlDatabase>
#include <QSqlRecord>
#include <QVector>

class TTeamQuery : public QObject {
    Q_OBJECT
public:
    explicit TTeamQuery(QObject *parent = nullptr) : QObject(parent) {}

    void SetConnection(const QSqlDatabase &db) { fConnection = db; }
    void SetSQL(const QString &sql) { fSQL = sql; }
    void SetIndexFieldNames(const QString &names) { fIndexFieldNames = names; }

    // Runs the statement and keeps its rows; a failure raises EAerokickDBError and leaves it closed.
    void Open();
    void Close();
    bool Active() const { return fActive; }

    int RecordCount() const { return fRows.size(); }
    const QSqlRecord &Row(int i) const { return fRows.at(i); }
    // Moves to the first row whose ID equals id; false (and no move) when there is none.
    bool LocateId(qint64 id);
    QSqlRecord Current() const { return fCurrent >= 0 && fCurrent < fRows.size() ? fRows.at(fCurrent) : QSqlRecord(); }

signals:
    void Opened();
    void Closed();

private:
    QSqlDatabase fConnection;
    QString fSQL;
    QString fIndexFieldNames;
    QVector<QSqlRecord> fRows;
    int fCurrent = -1;
    bool fActive = false;
};
