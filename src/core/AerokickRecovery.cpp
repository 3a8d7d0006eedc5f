// The set under way kept in the file for a restart after a crash, and putting a match back to an
// earlier state with its stored rows (undo of a set end).
#include "AerokickDB.h"
#include "AerokickObjects.h"

#include <QCoreApplication>
#include <QScopeGuard>
#include <QSqlQuery>
#include <QSqlRecord>

#include <algorithm>
#include <array>
#include <cmath>
#include <optional>

using namespace AerokickSql;

namespace {

// One row, ID 1; the three tables of matches, results and teams stay as they are.
const char *const cCreateLaufenderSatz =
    R"(CREATE TABLE IF NOT EXISTS LaufenderSatz ("ID" INTEGER NOT NULL PRIMARY KEY, "MatchID" Integer, "Datum" Date, "Uhrzeit" Time, "Team1ID" Integer, "Team2ID" Integer, "Runde" Integer, "Fertig" Boolean, "Ergebnis1ID" Integer, "Ergebnis2ID" Integer, "Tore1Runde1" Integer, "Tore1Runde2" Integer, "Tore1Runde3" Integer, "Tore1Runde4" Integer, "Tore2Runde1" Integer, "Tore2Runde2" Integer, "Tore2Runde3" Integer, "Tore2Runde4" Integer, "Modus" Integer, "RestMillis" Integer, "StrafStossRunde" Integer, "StrafStossTore1" Integer, "StrafStossTore2" Integer))";

// The columns come in the order of the Col enum below, and ID is left out, so MatchID is column 0,
// the eight goal columns are 9 to 16 and StrafStossTore2 is 21.
const char *const cSelectLaufenderSatz =
    "SELECT MatchID, Datum, Uhrzeit, Team1ID, Team2ID, Runde, Fertig, Ergebnis1ID, Ergebnis2ID, "
    "Tore1Runde1, Tore1Runde2, Tore1Runde3, Tore1Runde4, Tore2Runde1, Tore2Runde2, Tore2Runde3, Tore2Runde4, "
    "Modus, RestMillis, StrafStossRunde, StrafStossTore1, StrafStossTore2 FROM LaufenderSatz WHERE ID = 1";

// Indexes into the select above. The eight goal columns start at cTore: team 1 sets 1 to 4, then
// team 2 sets 1 to 4. So cTore is 9, cModus is 17, and team 2 set 3 is cTore + 4 + 2 = 15.
enum Col {
    cMatchId, cDatum, cUhrzeit, cTeam1, cTeam2, cRunde, cFertig, cErg1, cErg2, cTore, // 8 goal columns
    cModus = cTore + 8, cRest, cStrafRunde, cStrafTore1, cStrafTore2
};

// The kept row, positioned on it; false when there is none.
bool ReadKeptRow(QSqlQuery &q)
{
    // The statement is prepared on the caller's query, so the caller reads the row through q.value
    // with the Col indexes for as long as q stays positioned on it.
    Prepare(q, cSelectLaufenderSatz);
    Exec(q);
    return Next(q);
}

// What the program itself stores: goals of a set, and the time left of the longest set.
constexpr qint64 cMaxGoals = 999;
// 180000 ms is three minutes.
constexpr qint64 cLongestSetMillis = 180000;

// A value of the kept row as a whole number; NULL, a fraction or text that is no number is none.
std::optional<qint64> ExactInt(const QVariant &v)
{
    // An invalid or NULL value is never a number, so the range checks in Within fail on it.
    if (v.isNull() || !v.isValid())
        return std::nullopt;
    // The integer types convert directly. Every other type falls through to the parse below: for
    // example, a 64-bit unsigned value above the qint64 range does not parse and is refused.
    switch (v.typeId()) {
    case QMetaType::LongLong:
    case QMetaType::Int:
    case QMetaType::UInt:
        return v.toLongLong();
    case QMetaType::Double: {
        const double d = v.toDouble();
        // A double counts only when it is finite and whole and below 9e15. That is under 2^53, so
        // it is held exactly and the cast cannot overflow: 3.0 gives 3, while 3.5 or infinity
        // gives none.
        if (!std::isfinite(d) || d != std::trunc(d) || std::fabs(d) > 9.0e15)
            return std::nullopt;
        return static_cast<qint64>(d);
    }
    default: {
        bool ok = false;
        // Text is trimmed and then parsed as a whole: " 12 " gives 12, and "12a" or "true" gives
        // none.
        const qint64 x = v.toString().trimmed().toLongLong(&ok);
        return ok ? std::optional<qint64>(x) : std::nullopt;
    }
    }
}

// Both bounds are inclusive, and a value with no whole number is never within.
bool Within(const QVariant &v, qint64 lo, qint64 hi)
{
    const auto x = ExactInt(v);
    return x && *x >= lo && *x <= hi;
}

// For fault messages only. NULL is spelled out, and any other value is clipped to 40 characters so
// a long text cannot swamp the message.
QString Shown(const QVariant &v)
{
    return v.isNull() ? QStringLiteral("NULL") : v.toString().left(40);
}

// Why the kept row must not be continued; empty when it may. A row is the program's own record
// of a set under way, so anything it could not have written is refused, never bounded and
// applied: ending such a set would store it over rows already stored.
QString KeptRowFault(TAerokickDBManager &dbm, const QSqlQuery &q)
{
    if (!Within(q.value(cRunde), 1, 4))
        return QCoreApplication::translate("TSoccerManager", "Set %1 gibt es nicht").arg(Shown(q.value(cRunde)));
    // Any value from Regulaer up to StrafStoss is accepted, so this relies on the order of those
    // enumerators.
    if (!Within(q.value(cModus), TLaufenderSatz::Regulaer, TLaufenderSatz::StrafStoss))
        return QCoreApplication::translate("TSoccerManager", "unbekannte Spielphase %1").arg(Shown(q.value(cModus)));
    if (!Within(q.value(cRest), 0, cLongestSetMillis))
        return QCoreApplication::translate("TSoccerManager", "Restzeit %1 ms").arg(Shown(q.value(cRest)));
    // Of the columns from cTore to cStrafTore2, only the eight set columns and the two penalty
    // goal counts hold goals. Phase, time left and penalty set have their own checks.
    for (int c = cTore; c <= cStrafTore2; ++c) {
        const bool goals = c < cModus || c == cStrafTore1 || c == cStrafTore2;
        if (goals && !Within(q.value(c), 0, cMaxGoals))
            return QCoreApplication::translate("TSoccerManager", "%1 Tore").arg(Shown(q.value(c)));
    }
    // Unlike Runde, 0 is accepted here.
    if (!Within(q.value(cStrafRunde), 0, 4))
        return QCoreApplication::translate("TSoccerManager", "Strafstoß in Set %1").arg(Shown(q.value(cStrafRunde)));
    // -1 in these ids means no stored row yet. Any other whole number must name a row, as checked
    // below.
    const auto matchId = ExactInt(q.value(cMatchId));
    const auto ergIds = std::array{ExactInt(q.value(cErg1)), ExactInt(q.value(cErg2))};
    if (!matchId || !ergIds[0] || !ergIds[1])
        return QCoreApplication::translate("TSoccerManager", "Match %1 gibt es nicht").arg(Shown(q.value(cMatchId)));
    bool finished = false;
    // With match id -1 there is no row to look up, and finished stays false, so the set may
    // continue.
    if (*matchId != -1) {
        QSqlQuery &m = dbm.Statement("SELECT Fertig FROM Match WHERE ID = ?");
        m.bindValue(0, *matchId);
        Exec(m);
        const bool exists = Next(m);
        // The match counts as finished only when its row exists and its stored Fertig is true.
        finished = exists && AerokickRow::ReadBool(m.value(0));
        m.finish();
        if (!exists)
            return QCoreApplication::translate("TSoccerManager", "Match %1 gibt es nicht").arg(*matchId);
    }
    // Each result row named must be one of the match's and its side's: ending the set updates it
    // by its id alone.
    for (int side = 0; side < 2; ++side) {
        // -1 means this side has no result row yet, so there is nothing to check.
        if (*ergIds[side] == -1)
            continue;
        QSqlQuery &e = dbm.Statement("SELECT MatchID, TeamID FROM MatchErgebnisse WHERE ID = ?");
        e.bindValue(0, *ergIds[side]);
        Exec(e);
        const bool found = Next(e);
        // The result row must carry this match's id and the team id the kept row gives for this
        // side; a row that is not found fails both checks.
        const bool ofMatch = found && AerokickRow::ReadInt64(e.value(0)) == *matchId;
        const bool ofSide = found && AerokickRow::ReadInt64(e.value(1)) ==
                                         AerokickRow::ReadInt64(q.value(side == 0 ? cTeam1 : cTeam2));
        e.finish();
        if (!ofMatch)
            return QCoreApplication::translate("TSoccerManager", "das Ergebnis %1 gehört nicht zu Match %2")
                .arg(*ergIds[side])
                .arg(*matchId);
        // The second side may not name the same row as the first, or both sides' goals would be
        // written into one row: ids {7, 7} pass for side 0 and are refused for side 1.
        if (!ofSide || (side == 1 && *ergIds[1] == *ergIds[0]))
            return QCoreApplication::translate("TSoccerManager", "das Ergebnis %1 gehört nicht zu Team %2")
                .arg(*ergIds[side])
                .arg(side + 1);
    }
    if (!finished)
        return QString(); // set 1 of a new match, or a set of one under way
    // A finished match goes on only with what is played after its end (a golden goal, a penalty),
    // and only with its stored sets as they are: never over the sets that decided it.
    const int runde = int(*ExactInt(q.value(cRunde)));
    // The kept set must itself be marked finished and be in set 4 or in the penalty phase.
    const bool afterTheEnd = AerokickRow::ReadBool(q.value(cFertig)) &&
                             (runde == 4 || *ExactInt(q.value(cModus)) == TLaufenderSatz::StrafStoss);
    // Both result rows must exist to compare against.
    bool setsAsStored = afterTheEnd && *ergIds[0] != -1 && *ergIds[1] != -1;
    for (int side = 0; side < 2 && setsAsStored; ++side) {
        QSqlQuery &e = dbm.Statement("SELECT Runde1, Runde2, Runde3, Runde4 FROM MatchErgebnisse WHERE ID = ?");
        e.bindValue(0, *ergIds[side]);
        Exec(e);
        setsAsStored = Next(e);
        // Only the sets before the current one are compared. In set 4, k runs over 0 to 2, and for
        // side 1 at k = 2 the kept column is cTore + 4 + 2, which is Tore2Runde3, compared with
        // stored Runde3.
        for (int k = 0; k < runde - 1 && setsAsStored; ++k)
            setsAsStored = AerokickRow::ReadInt64(e.value(k)) == *ExactInt(q.value(cTore + side * 4 + k));
        e.finish();
    }
    if (!setsAsStored)
        return QCoreApplication::translate("TSoccerManager", "Match %1 ist schon beendet").arg(*matchId);
    return QString();
}

} // namespace

// fLaufenderSatzTable caches the answer: -1 is unknown, 0 is no table and 1 is the table exists.
// The catalogue is queried only while the value is -1.
bool TSoccerManager::LaufenderSatzTableExists()
{
    if (fLaufenderSatzTable < 0) {
        QSqlQuery &q = fDBManager->Statement("SELECT count(*) FROM sqlite_master WHERE type = 'table' AND name = 'LaufenderSatz'");
        Exec(q);
        fLaufenderSatzTable = Next(q) && q.value(0).toInt() > 0 ? 1 : 0;
        q.finish();
    }
    return fLaufenderSatzTable == 1;
}

// Writes the current match and the set state as the single row with ID 1, in one transaction, and
// creates the table on first use. INSERT OR REPLACE overwrites any earlier kept row, so the table
// holds at most one.
void TSoccerManager::StoreLaufenderSatz(const TLaufenderSatz &satz)
{
    TMatch *m = GetMatch();
    TAerokickTransaction tx(*fDBManager);
    // A table made in a transaction that is rolled back is gone again: the flag must not say
    // otherwise, or every later set end fails on a missing table.
    auto unknownUnlessCommitted = qScopeGuard([this] { fLaufenderSatzTable = -1; });
    if (!LaufenderSatzTableExists()) {
        Exec(fDBManager->Statement(cCreateLaufenderSatz));
        // This is set inside the transaction; the guard above puts it back to unknown if the
        // commit is never reached.
        fLaufenderSatzTable = 1;
    }
    QSqlQuery &q = fDBManager->Statement(
        "INSERT OR REPLACE INTO LaufenderSatz VALUES (1, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?)");
    // i counts bind positions. The order must follow the table's columns after ID, 22 values in
    // all.
    int i = 0;
    q.bindValue(i++, m->fId);
    q.bindValue(i++, AerokickTime::DateText(m->Datum()));
    q.bindValue(i++, AerokickTime::TimeText(m->Uhrzeit()));
    q.bindValue(i++, m->GetTeam(1)->Id());
    q.bindValue(i++, m->GetTeam(2)->Id());
    q.bindValue(i++, m->fAktRunde);
    q.bindValue(i++, m->fFertig ? 1 : 0);
    q.bindValue(i++, m->Ergebnisse().Items(0)->fId);
    q.bindValue(i++, m->Ergebnisse().Items(1)->fId);
    // Team 0's sets 1 to 4 first, then team 1's, matching Tore1Runde1 through Tore2Runde4.
    for (int team = 0; team < 2; ++team)
        for (int runde = 1; runde <= 4; ++runde)
            q.bindValue(i++, *m->Ergebnisse().Items(team)->RundePtr(runde));
    q.bindValue(i++, satz.Modus);
    q.bindValue(i++, satz.RestMillis);
    q.bindValue(i++, satz.StrafStossRunde);
    q.bindValue(i++, satz.StrafStossTore1);
    q.bindValue(i++, satz.StrafStossTore2);
    ExecOneRow(q);
    tx.Commit();
    // The guard is dismissed only after the commit has succeeded.
    unknownUnlessCommitted.dismiss();
}

// Opens its own transaction. DropLaufenderSatz opens none and runs in whatever transaction its
// caller holds.
void TSoccerManager::ClearLaufenderSatz()
{
    if (!LaufenderSatzTableExists())
        return;
    TAerokickTransaction tx(*fDBManager);
    DropLaufenderSatz();
    tx.Commit();
}

void TSoccerManager::DropLaufenderSatz()
{
    if (!LaufenderSatzTableExists())
        return;
    // A row left behind would be offered again at the next start, and its set stored twice.
    ExecDelete(*fDBManager, fDBManager->Statement("DELETE FROM LaufenderSatz"), "SELECT count(*) FROM LaufenderSatz");
}

// Never returns normally. If the delete fails, that error is rethrown with its native code and the
// fault text. If it succeeds, an error with code -1 reports that the row was dropped, so the
// caller never goes on with the row.
void TSoccerManager::DropBadLaufenderSatz(const QString &fault)
{
    try {
        TAerokickTransaction tx(*fDBManager);
        DropLaufenderSatz();
        tx.Commit();
    } catch (const EAerokickDBError &e) {
        throw EAerokickDBError(e.NativeCode(),
                               QCoreApplication::translate("TSoccerManager",
                                                           "Der unterbrochene Satz in der Datenbank ist ungültig (%1) "
                                                           "und wird nicht fortgesetzt; er ließ sich nicht löschen: %2")
                                   .arg(fault, e.Message()));
    }
    throw EAerokickDBError(-1, QCoreApplication::translate("TSoccerManager", "Der unterbrochene Satz in der Datenbank ist "
                                                                             "ungültig (%1) und wurde verworfen.")
                                   .arg(fault));
}

// Reads the kept row and fills in the team names without touching the current match. It returns
// none when there is no table or no row; an invalid row is deleted and an error is thrown.
std::optional<TSoccerManager::TLaufenderSatzInfo> TSoccerManager::PeekLaufenderSatz()
{
    if (!LaufenderSatzTableExists())
        return std::nullopt;
    // A query of its own, which stays positioned on the row while KeptRowFault runs its lookups
    // through the manager's statements.
    QSqlQuery q(Connextion());
    if (!ReadKeptRow(q))
        return std::nullopt;
    const QString fault = KeptRowFault(*fDBManager, q);
    if (!fault.isEmpty()) {
        // The read is ended before the row is deleted.
        q.finish();
        DropBadLaufenderSatz(fault);
    }
    // Checked above: every value is a whole number within its range.
    const auto value = [&q](int column) { return *ExactInt(q.value(column)); };
    TLaufenderSatzInfo info;
    info.Runde = int(value(cRunde));
    const int runde = info.Runde;
    info.Satz.Modus = int(value(cModus));
    info.Satz.RestMillis = value(cRest);
    info.Satz.StrafStossRunde = int(value(cStrafRunde));
    info.Satz.StrafStossTore1 = int(value(cStrafTore1));
    info.Satz.StrafStossTore2 = int(value(cStrafTore2));
    // The goals of the current set only: in set 3, team 1 is column cTore + 2 and team 2 is cTore
    // + 6.
    info.Tore1 = int(value(cTore + runde - 1));
    info.Tore2 = int(value(cTore + 4 + runde - 1));
    for (int side = 1; side <= 2; ++side) {
        QSqlQuery t(Connextion());
        Prepare(t, "SELECT TeamName FROM Teams WHERE ID = ?");
        t.addBindValue(AerokickRow::ReadInt64(q.value(side == 1 ? cTeam1 : cTeam2)));
        Exec(t);
        // A team whose row is gone is shown under the translated cDeletedTeamName.
        const QString name = Next(t) ? AerokickRow::ReadText(t.value(0)) : QCoreApplication::translate("TSoccerManager", cDeletedTeamName);
        (side == 1 ? info.Team1 : info.Team2) = name;
    }
    return info;
}

// PeekLaufenderSatz checks the row first, and throws after dropping an invalid one. The row is
// then read again because Peek's query is gone. A new match is built from it and made the current
// one, and the set state is returned for the caller to resume.
std::optional<TLaufenderSatz> TSoccerManager::RestoreLaufenderSatz()
{
    const auto info = PeekLaufenderSatz();
    if (!info)
        return std::nullopt;
    QSqlQuery q(Connextion());
    if (!ReadKeptRow(q))
        return std::nullopt;
    auto restored = std::make_unique<TMatch>(TMatch::FromRow{});
    TMatch *m = restored.get();
    m->fId = AerokickRow::ReadInt64(q.value(cMatchId));
    // The date keeps only the whole part and the time only the fractional part, so a time text
    // parsed to 1.25 becomes 0.25.
    m->fDatum = std::trunc(AerokickTime::ParseDateText(AerokickRow::ReadText(q.value(cDatum))));
    const TDateTime t = AerokickTime::ParseTimeText(AerokickRow::ReadText(q.value(cUhrzeit)));
    m->fUhrzeit = t - std::trunc(t);
    m->fAktRunde = info->Runde;
    m->fFertig = AerokickRow::ReadBool(q.value(cFertig));
    for (int side = 1; side <= 2; ++side) {
        const qint64 teamId = AerokickRow::ReadInt64(q.value(side == 1 ? cTeam1 : cTeam2));
        QSqlQuery tq(Connextion());
        Prepare(tq, "SELECT * FROM Teams WHERE ID = ?");
        tq.addBindValue(teamId);
        Exec(tq);
        TTeam *slot = m->GetTeam(side);
        if (Next(tq)) {
            // Side 1 is assigned red and side 2 blue.
            slot->AssignDS(tq.record(), side == 1 ? cColorRed : cColorBlue);
        } else {
            // The team row is gone: the id is kept and the placeholder name is shown.
            slot->fId = teamId;
            slot->SetTeamName(QCoreApplication::translate("TSoccerManager", cDeletedTeamName));
        }
        TErgebnis *e = m->Ergebnisse().Items(side - 1);
        e->fId = AerokickRow::ReadInt64(q.value(side == 1 ? cErg1 : cErg2));
        // The match and team ids are filled in only for results that have a stored row.
        if (e->fId != -1) {
            e->fMatchId = m->fId;
            e->fTeamId = teamId;
        }
        // All four sets are restored from the kept row, not only those before the current one.
        for (int runde = 1; runde <= 4; ++runde)
            *e->RundePtr(runde) = AerokickRow::ReadInt32(q.value(cTore + (side - 1) * 4 + runde - 1));
    }
    // The penalty shots of its sets already stored.
    if (m->fId != -1) {
        QSqlQuery shots(Connextion());
        // ORDER BY ID keeps the shots in the order they were stored.
        Prepare(shots, "SELECT ID, Runde, Tore1, Tore2 FROM Strafstoss WHERE MatchID = ? ORDER BY ID");
        shots.addBindValue(m->fId);
        Exec(shots);
        while (Next(shots))
            m->fStrafStoesse.push_back({AerokickRow::ReadInt64(shots.value(0)), AerokickRow::ReadInt32(shots.value(1)),
                                        AerokickRow::ReadInt32(shots.value(2)), AerokickRow::ReadInt32(shots.value(3))});
    }
    // The new match passes into fMatches, and what Add returns becomes the current match.
    fAktMatch = fMatches->Add(std::move(restored));
    return info->Satz;
}

// Captures the in-memory match. With withRows it also reads what is stored for it (result sets,
// Fertig, newest penalty id), which RestoreRows writes back.
TMatchSnapshot TSoccerManager::Snapshot(bool withRows)
{
    TMatch *m = GetMatch();
    TMatchSnapshot snap;
    snap.MatchId = m->fId;
    for (int team = 0; team < 2; ++team) {
        TErgebnis *e = m->Ergebnisse().Items(team);
        snap.ErgebnisId[team] = e->fId;
        for (int runde = 1; runde <= 4; ++runde)
            snap.Tore[team][runde - 1] = *e->RundePtr(runde);
    }
    snap.AktRunde = m->fAktRunde;
    snap.Fertig = m->fFertig;
    snap.StrafStoesse = m->fStrafStoesse;
    snap.WithRows = withRows;
    for (int team = 0; team < 2 && withRows; ++team) {
        if (snap.ErgebnisId[team] == -1)
            continue;
        QSqlQuery &q = fDBManager->Statement("SELECT Runde1, Runde2, Runde3, Runde4 FROM MatchErgebnisse WHERE ID = ?");
        q.bindValue(0, snap.ErgebnisId[team]);
        Exec(q);
        // If the result row is not found, StoredTore keeps its default.
        if (Next(q))
            for (int k = 0; k < 4; ++k)
                snap.StoredTore[team][k] = AerokickRow::ReadInt32(q.value(k));
        q.finish();
    }
    if (withRows && snap.MatchId != -1) {
        QSqlQuery &q = fDBManager->Statement("SELECT Fertig FROM Match WHERE ID = ?");
        q.bindValue(0, snap.MatchId);
        Exec(q);
        // A missing match row counts as not finished.
        snap.StoredFertig = Next(q) && AerokickRow::ReadBool(q.value(0));
        q.finish();
        QSqlQuery &shots = fDBManager->Statement("SELECT max(ID) FROM Strafstoss WHERE MatchID = ?");
        shots.bindValue(0, snap.MatchId);
        Exec(shots);
        // max(ID) is NULL when the match has no shots, and -1 then stands for none, so a restore
        // deletes every shot with ID above -1.
        snap.StoredStrafStossId = Next(shots) && !shots.value(0).isNull() ? AerokickRow::ReadInt64(shots.value(0)) : -1;
        shots.finish();
    }
    return snap;
}

// Puts the stored rows back to the snapshot in one transaction, comparing the snapshot's ids with
// the current match's.
void TSoccerManager::RestoreRows(const TMatchSnapshot &snap)
{
    TMatch *m = GetMatch();
    TAerokickDBManager &dbm = *fDBManager;
    TAerokickTransaction tx(dbm);
    // Rows made since the snapshot go again; rows that existed get their values back.
    for (int team = 0; team < 2; ++team) {
        TErgebnis *e = m->Ergebnisse().Items(team);
        // A result row made since the snapshot is deleted.
        if (snap.ErgebnisId[team] == -1 && e->fId != -1) {
            QSqlQuery &del = dbm.Statement("DELETE FROM MatchErgebnisse WHERE ID = ?");
            del.bindValue(0, e->fId);
            ExecOneRow(del);
            CheckDeleted(dbm, del, "SELECT count(*) FROM MatchErgebnisse WHERE ID = ?", {e->fId});
        } else if (snap.ErgebnisId[team] != -1) {
            QSqlQuery &upd = dbm.Statement(
                "UPDATE MatchErgebnisse SET Runde1 = ?, Runde2 = ?, Runde3 = ?, Runde4 = ? WHERE ID = ?");
            for (int k = 0; k < 4; ++k)
                upd.bindValue(k, snap.StoredTore[team][k]);
            upd.bindValue(4, snap.ErgebnisId[team]);
            ExecOneRow(upd);
        }
    }
    // Penalty rows stored since go with the set end that stored them.
    if (m->fId != -1) {
        // If the match had no row at the snapshot, all its shots are newer. Otherwise only shots
        // above the snapshot's newest go: with StoredStrafStossId 12, shots 13 and up are deleted.
        const qint64 after = snap.MatchId == -1 ? qint64(-1) : snap.StoredStrafStossId;
        QSqlQuery &del = dbm.Statement("DELETE FROM Strafstoss WHERE MatchID = ? AND ID > ?");
        del.bindValue(0, m->fId);
        del.bindValue(1, after);
        ExecDelete(dbm, del, "SELECT count(*) FROM Strafstoss WHERE MatchID = ? AND ID > ?", {m->fId, after});
    }
    // A match row made since the snapshot is deleted last, after its results and shots.
    if (snap.MatchId == -1 && m->fId != -1) {
        QSqlQuery &del = dbm.Statement("DELETE FROM Match WHERE ID = ?");
        del.bindValue(0, m->fId);
        ExecOneRow(del);
        CheckDeleted(dbm, del, "SELECT count(*) FROM Match WHERE ID = ?", {m->fId});
    } else if (snap.MatchId != -1) {
        QSqlQuery &upd = dbm.Statement("UPDATE Match SET Fertig = ? WHERE ID = ?");
        upd.bindValue(0, snap.StoredFertig ? 1 : 0);
        upd.bindValue(1, snap.MatchId);
        ExecOneRow(upd);
    }
    tx.Commit();
}

// The rows are restored before any field is assigned, so if RestoreRows throws, the in-memory
// match is left as it was.
void TSoccerManager::RestoreSnapshot(const TMatchSnapshot &snap)
{
    if (snap.WithRows)
        RestoreRows(snap);
    TMatch *m = GetMatch();
    m->fId = snap.MatchId;
    for (int team = 0; team < 2; ++team) {
        TErgebnis *e = m->Ergebnisse().Items(team);
        e->fId = snap.ErgebnisId[team];
        // A result with no row also loses its match and team ids.
        if (e->fId == -1)
            e->fMatchId = e->fTeamId = -1;
        for (int runde = 1; runde <= 4; ++runde)
            *e->RundePtr(runde) = snap.Tore[team][runde - 1];
    }
    m->fAktRunde = snap.AktRunde;
    m->fFertig = snap.Fertig;
    m->fStrafStoesse = snap.StrafStoesse;
}
