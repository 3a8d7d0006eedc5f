// Storing and loading of teams, matches and results through the manager's connection.
#include "AerokickNames.h"
#include "AerokickDB.h"
#include "AerokickObjects.h"

#include <QHash>
#include <QSet>
#include <QSqlQuery>
#include <QSqlRecord>

using namespace AerokickSql;

namespace {

const char *const cNoTeamName = "(kein Team)";

QString CutName(const QString &name)
{
    // An unset name is stored as empty text, not as NULL.
    return name.isNull() ? QStringLiteral("") : name.left(CodePointPrefix(name, cMaxNameChars));
}

int InsertedId(QSqlQuery &q)
{
    bool ok = false;
    int id = q.lastInsertId().toInt(&ok);
    if (!ok)
        throw EAerokickDBError(-1, "Die neue Zeilen-ID konnte nicht gelesen werden");
    return id;
}

qint64 PairKey(int a, int b) { return (static_cast<qint64>(a) << 32) | static_cast<quint32>(b); }

} // namespace

void TSoccerManager::SaveTeam(TTeam *aTeam, bool asNewTeam)
{
    QSqlDatabase db = Connextion();
    if (aTeam->fId == -1 || asNewTeam) {
        QSqlQuery ins(db);
        Prepare(ins, "INSERT INTO Teams DEFAULT VALUES");
        Exec(ins);
        aTeam->fId = InsertedId(ins);
    }
    QSqlQuery upd(db);
    Prepare(upd, "UPDATE Teams SET TeamName = ?, TeamFarbe = ? WHERE ID = ?");
    upd.addBindValue(CutName(aTeam->TeamName()));
    upd.addBindValue(static_cast<qint64>(aTeam->TeamFarbe()));
    upd.addBindValue(aTeam->fId);
    Exec(upd);
}

void TSoccerManager::SaveMatch()
{
    if (!fAktMatch)
        return;
    TMatch *m = fAktMatch;
    QSqlDatabase db = Connextion();
    if (m->fId == -1) {
        QSqlQuery ins(db);
        Prepare(ins, "INSERT INTO Match (Datum, Uhrzeit, Team1ID, Team2ID, Fertig) VALUES (?, ?, ?, ?, ?)");
        ins.addBindValue(AerokickTime::DateText(m->Datum()));
        ins.addBindValue(AerokickTime::TimeText(m->Uhrzeit()));
        ins.addBindValue(m->GetTeam(1)->Id());
        ins.addBindValue(m->GetTeam(2)->Id());
        ins.addBindValue(m->Fertig() ? 1 : 0);
        Exec(ins);
        m->fId = InsertedId(ins);
    } else if (m->Fertig()) {
        QSqlQuery sel(db);
        Prepare(sel, "SELECT Fertig FROM Match WHERE ID = ?");
        sel.addBindValue(m->fId);
        Exec(sel);
        if (Next(sel) && AerokickRow::ReadBool(sel.value(0)) != m->Fertig()) {
            QSqlQuery upd(db);
            Prepare(upd, "UPDATE Match SET Fertig = ? WHERE ID = ?");
            upd.addBindValue(m->Fertig() ? 1 : 0);
            upd.addBindValue(m->fId);
            Exec(upd);
        }
    }
    SaveErgebnis(m->Ergebnisse().Items(0), m->GetTeam(1)->Id());
    SaveErgebnis(m->Ergebnisse().Items(1), m->GetTeam(2)->Id());
}

void TSoccerManager::SaveErgebnis(TErgebnis *Ergebnis, int TeamId, TMatch *aMatch)
{
    if (!aMatch)
        aMatch = fAktMatch;
    if (!aMatch)
        return;
    QSqlDatabase db = Connextion();
    if (Ergebnis->fId == -1) {
        const int matchId = aMatch->fId;
        QSqlQuery ins(db);
        Prepare(ins, "INSERT INTO MatchErgebnisse (MatchID, TeamID) VALUES (?, ?)");
        ins.addBindValue(matchId);
        ins.addBindValue(TeamId);
        Exec(ins);
        Ergebnis->fId = InsertedId(ins);
        Ergebnis->fMatchId = matchId;
        Ergebnis->fTeamId = TeamId;
    }
    QSqlQuery upd(db);
    Prepare(upd, "UPDATE MatchErgebnisse SET Runde1 = ?, Runde2 = ?, Runde3 = ?, Runde4 = ? WHERE ID = ?");
    upd.addBindValue(Ergebnis->Runde1());
    upd.addBindValue(Ergebnis->Runde2());
    upd.addBindValue(Ergebnis->Runde3());
    upd.addBindValue(Ergebnis->Runde4());
    upd.addBindValue(Ergebnis->fId);
    Exec(upd);
}

void TSoccerManager::DeleteTeam(int aTeamId)
{
    QSqlQuery del(Connextion());
    Prepare(del, "DELETE FROM Teams WHERE ID = ?");
    del.addBindValue(aTeamId);
    Exec(del);
    if (del.numRowsAffected() <= 0)
        return;
    if (GetTeam1()->Id() == aTeamId)
        fAktMatch->fTeam1.reset();
    else if (GetTeam2()->Id() == aTeamId)
        fAktMatch->fTeam2.reset();
    if (TTeam *t = fTeams->GetTeamById(aTeamId))
        fTeams->Delete(fTeams->IndexOf(t));
}

void TSoccerManager::LoadMatches(int Year)
{
    // Sorted in every case, also when an error ends the load early.
    struct SortOnExit {
        TListOfMatch &list;
        ~SortOnExit() { list.SortByDateTime(); }
    } sortOnExit{*fMatches};

    QSqlDatabase db = Connextion();
    // Only the year, an integer, goes into the text; everything else is bound.
    const QString yearFilter = QString("strftime('%Y', Datum) = '%1'").arg(Year);

    QSqlQuery teamQuery(db);
    Prepare(teamQuery, "SELECT * FROM Teams WHERE ID IN (SELECT Team1ID FROM Match WHERE " + yearFilter +
                           " UNION SELECT Team2ID FROM Match WHERE " + yearFilter + ") ORDER BY ID");
    teamQuery.setForwardOnly(true);
    Exec(teamQuery);
    QHash<int, QSqlRecord> teamRows;
    while (Next(teamQuery)) {
        const QSqlRecord r = teamQuery.record();
        const int id = AerokickRow::ReadInt32(r.value("ID"));
        if (!teamRows.contains(id))
            teamRows.insert(id, r);
    }

    QSqlQuery resultQuery(db);
    Prepare(resultQuery, "SELECT * FROM MatchErgebnisse WHERE MatchID IN (SELECT ID FROM Match WHERE " +
                             yearFilter + ") ORDER BY ID");
    resultQuery.setForwardOnly(true);
    Exec(resultQuery);
    QHash<qint64, QSqlRecord> resultRows;
    while (Next(resultQuery)) {
        const QSqlRecord r = resultQuery.record();
        const qint64 key = PairKey(AerokickRow::ReadInt32(r.value("MatchID")), AerokickRow::ReadInt32(r.value("TeamID")));
        if (!resultRows.contains(key))
            resultRows.insert(key, r);
    }

    // The prefetch compares Team1ID/Team2ID as SQLite holds them; a value that reads as a team's
    // ID only once converted (3.5, the text " 3", a blob) is located by that ID itself, once.
    QSet<int> missingTeams;
    auto TeamRow = [&](int teamId, QSqlRecord &row) {
        auto it = teamRows.constFind(teamId);
        if (it != teamRows.constEnd()) {
            row = *it;
            return true;
        }
        if (missingTeams.contains(teamId))
            return false;
        QSqlQuery one(db);
        Prepare(one, "SELECT * FROM Teams WHERE ID = ? ORDER BY ID LIMIT 1");
        one.addBindValue(teamId);
        Exec(one);
        if (!Next(one)) {
            missingTeams.insert(teamId);
            return false;
        }
        row = one.record();
        teamRows.insert(teamId, row);
        return true;
    };

    QSet<int> known;
    for (const auto &m : *fMatches)
        known.insert(m->Id());
    QHash<int, TTeam *> cache;
    for (const auto &t : *fTeams)
        if (!cache.contains(t->Id()))
            cache.insert(t->Id(), t.get());

    QSqlQuery q(db);
    Prepare(q, "SELECT * FROM Match WHERE " + yearFilter);
    q.setForwardOnly(true);
    Exec(q);
    while (Next(q)) {
        const QSqlRecord row = q.record();
        const int aMatchId = AerokickRow::ReadInt32(row.value("ID"));
        if (known.contains(aMatchId))
            continue;
        known.insert(aMatchId);
        TMatch *m = fMatches->Add(std::make_unique<TMatch>());
        m->AssignDS(row);
        for (int side = 1; side <= 2; ++side) {
            TTeam *slot = m->GetTeam(side);
            const int teamId = slot->Id();
            TTeam *found = cache.value(teamId, nullptr);
            QSqlRecord teamRow;
            if (!found && TeamRow(teamId, teamRow)) {
                auto team = std::make_unique<TTeam>();
                team->AssignDS(teamRow, side == 1 ? cColorRed : cColorBlue);
                found = fTeams->Add(std::move(team));
                cache.insert(teamId, found);
            }
            if (found) {
                slot->AssignObj(*found);
            } else {
                // The team row is gone (or never existed): say so instead of an empty name.
                slot->SetTeamName(QString::fromUtf8(teamId < 0 ? cNoTeamName : cDeletedTeamName));
                slot->SetTeamFarbe(side == 1 ? cColorRed : cColorBlue);
            }
        }
        for (int idx = 0; idx < 2; ++idx) {
            auto it = resultRows.constFind(PairKey(m->Id(), m->GetTeam(idx + 1)->Id()));
            if (it != resultRows.constEnd())
                m->AssignErgebnis(idx, *it);
        }
    }
}
