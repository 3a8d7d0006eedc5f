// Storing and loading of teams, matches and results through the manager's connection.
#include "AerokickNames.h"
#include "AerokickDB.h"
#include "AerokickObjects.h"

#include <QCoreApplication>
#include <QElapsedTimer>
#include <QHash>
#include <QSet>
#include <QSqlQuery>
#include <QSqlRecord>

#include <QScopeGuard>

#include <array>
#include <functional>
#include <optional>

using namespace AerokickSql;

namespace {

const char *const cNoTeamName = QT_TRANSLATE_NOOP("TSoccerManager", "(kein Team)");

QString CutName(const QString &name)
{
    // An unset name is stored as empty text, not as NULL.
    return name.isNull() ? QStringLiteral("") : name.left(CodePointPrefix(name, cMaxNameChars));
}


// The row IDs a store may hand out, so a rolled-back store leaves the model as it was.
struct ErgebnisIds {
    qint64 id, matchId, teamId;
};

} // namespace

void TSoccerManager::SaveTeam(TTeam *aTeam, bool asNewTeam)
{
    const qint64 oldId = aTeam->fId;
    try {
        TAerokickTransaction tx(*fDBManager);
        if (aTeam->fId == -1 || asNewTeam) {
            QSqlQuery &ins = fDBManager->Statement("INSERT INTO Teams DEFAULT VALUES");
            aTeam->fId = ExecInsert(*fDBManager, ins, TAerokickDBManager::TeamTable());
        }
        QSqlQuery &upd = fDBManager->Statement("UPDATE Teams SET TeamName = ?, TeamFarbe = ? WHERE ID = ?");
        upd.bindValue(0, CutName(aTeam->TeamName()));
        upd.bindValue(1, static_cast<qint64>(aTeam->TeamFarbe()));
        upd.bindValue(2, aTeam->fId);
        ExecOneRow(upd);
        tx.Commit();
    } catch (...) {
        aTeam->fId = oldId;
        throw;
    }
}

void TSoccerManager::SaveMatch()
{
    if (!fAktMatch)
        return;
    TMatch *m = fAktMatch;
    std::vector<size_t> newShots;
    try {
        StoreAtomically(m, [&] {
            StoreMatchRow(m);
            StoreErgebnis(m->Ergebnisse().Items(0), m->GetTeam(1)->Id(), m);
            StoreErgebnis(m->Ergebnisse().Items(1), m->GetTeam(2)->Id(), m);
            // A penalty shot that ended goes with the store of its set.
            for (size_t i = 0; i < m->fStrafStoesse.size(); ++i) {
                TStrafStoss &s = m->fStrafStoesse[i];
                if (s.Id != -1)
                    continue;
                QSqlQuery &ins = fDBManager->Statement(
                    "INSERT INTO Strafstoss (MatchID, Runde, Tore1, Tore2) VALUES (?, ?, ?, ?)");
                ins.bindValue(0, m->fId);
                ins.bindValue(1, s.Runde);
                ins.bindValue(2, s.Tore1);
                ins.bindValue(3, s.Tore2);
                s.Id = ExecInsert(*fDBManager, ins, TAerokickDBManager::StrafStossTable());
                newShots.push_back(i);
            }
            // The set has ended: it is no longer one to continue after a crash.
            DropLaufenderSatz();
        });
    } catch (...) {
        for (size_t i : newShots)
            m->fStrafStoesse[i].Id = -1;
        throw;
    }
}

void TSoccerManager::StoreAtomically(TMatch *m, const std::function<void()> &store)
{
    const qint64 matchIdBefore = m->fId;
    ErgebnisIds before[2];
    for (int i = 0; i < 2; ++i) {
        const TErgebnis *e = m->Ergebnisse().Items(i);
        before[i] = {e->fId, e->fMatchId, e->fTeamId};
    }
    try {
        TAerokickTransaction tx(*fDBManager);
        store();
        tx.Commit();
    } catch (...) {
        m->fId = matchIdBefore;
        for (int i = 0; i < 2; ++i) {
            TErgebnis *e = m->Ergebnisse().Items(i);
            e->fId = before[i].id;
            e->fMatchId = before[i].matchId;
            e->fTeamId = before[i].teamId;
        }
        throw;
    }
}

void TSoccerManager::StoreMatchRow(TMatch *m)
{
    TAerokickDBManager &dbm = *fDBManager;
    if (m->fId == -1) {
        QSqlQuery &ins = dbm.Statement("INSERT INTO Match (Datum, Uhrzeit, Team1ID, Team2ID, Fertig) VALUES (?, ?, ?, ?, ?)");
        ins.bindValue(0, AerokickTime::DateText(m->Datum()));
        ins.bindValue(1, AerokickTime::TimeText(m->Uhrzeit()));
        ins.bindValue(2, m->GetTeam(1)->Id());
        ins.bindValue(3, m->GetTeam(2)->Id());
        ins.bindValue(4, m->Fertig() ? 1 : 0);
        m->fId = ExecInsert(dbm, ins, TAerokickDBManager::MatchTable());
    } else if (m->Fertig()) {
        QSqlQuery &sel = dbm.Statement("SELECT Fertig FROM Match WHERE ID = ?");
        sel.bindValue(0, m->fId);
        Exec(sel);
        const bool differs = Next(sel) && AerokickRow::ReadBool(sel.value(0)) != m->Fertig();
        sel.finish();
        if (differs) {
            QSqlQuery &upd = dbm.Statement("UPDATE Match SET Fertig = ? WHERE ID = ?");
            upd.bindValue(0, m->Fertig() ? 1 : 0);
            upd.bindValue(1, m->fId);
            ExecOneRow(upd);
        }
    }
}

void TSoccerManager::SaveErgebnis(TErgebnis *Ergebnis, qint64 TeamId, TMatch *aMatch)
{
    if (!aMatch)
        aMatch = fAktMatch;
    if (!aMatch)
        return;
    // A result that is not one of the match's own gets its IDs back here: a rolled-back row ID
    // kept would make every later store update a row that is not there.
    const ErgebnisIds before{Ergebnis->fId, Ergebnis->fMatchId, Ergebnis->fTeamId};
    try {
        StoreAtomically(aMatch, [&] { StoreErgebnis(Ergebnis, TeamId, aMatch); });
    } catch (...) {
        Ergebnis->fId = before.id;
        Ergebnis->fMatchId = before.matchId;
        Ergebnis->fTeamId = before.teamId;
        throw;
    }
}

void TSoccerManager::SaveErgebnisse(TMatch *aMatch)
{
    if (!aMatch)
        return;
    StoreAtomically(aMatch, [&] {
        StoreErgebnis(aMatch->Ergebnisse().Items(0), aMatch->GetTeam(1)->Id(), aMatch);
        StoreErgebnis(aMatch->Ergebnisse().Items(1), aMatch->GetTeam(2)->Id(), aMatch);
    });
}

void TSoccerManager::StoreErgebnis(TErgebnis *Ergebnis, qint64 TeamId, TMatch *aMatch)
{
    TAerokickDBManager &dbm = *fDBManager;
    if (Ergebnis->fId == -1) {
        const qint64 matchId = aMatch->fId;
        QSqlQuery &ins = dbm.Statement("INSERT INTO MatchErgebnisse (MatchID, TeamID) VALUES (?, ?)");
        ins.bindValue(0, matchId);
        ins.bindValue(1, TeamId);
        Ergebnis->fId = ExecInsert(dbm, ins, TAerokickDBManager::ErgebnisTable());
        Ergebnis->fMatchId = matchId;
        Ergebnis->fTeamId = TeamId;
    }
    QSqlQuery &upd = dbm.Statement("UPDATE MatchErgebnisse SET Runde1 = ?, Runde2 = ?, Runde3 = ?, Runde4 = ? WHERE ID = ?");
    upd.bindValue(0, Ergebnis->Runde1());
    upd.bindValue(1, Ergebnis->Runde2());
    upd.bindValue(2, Ergebnis->Runde3());
    upd.bindValue(3, Ergebnis->Runde4());
    upd.bindValue(4, Ergebnis->fId);
    ExecOneRow(upd);
}

void TSoccerManager::DeleteTeam(qint64 aTeamId)
{
    {
        TAerokickTransaction tx(*fDBManager);
        QSqlQuery &del = fDBManager->Statement("DELETE FROM Teams WHERE ID = ?");
        del.bindValue(0, aTeamId);
        const bool deleted = ExecDelete(*fDBManager, del, "SELECT count(*) FROM Teams WHERE ID = ?", {aTeamId}) > 0;
        tx.Commit();
        // The model follows only a committed delete.
        if (!deleted)
            return;
    }
    if (GetTeam1()->Id() == aTeamId)
        fAktMatch->fTeam1.reset();
    else if (GetTeam2()->Id() == aTeamId)
        fAktMatch->fTeam2.reset();
    if (TTeam *t = fTeams->GetTeamById(aTeamId))
        fTeams->Delete(fTeams->IndexOf(t));
}

namespace {

// Column positions looked up once per statement, the way QSqlRecord::value(name) finds them (any
// case, first match); a column the table lacks reads as an invalid QVariant, as before.
class TColumns {
public:
    TColumns(const QSqlQuery &q, std::initializer_list<const char *> names)
    {
        const QSqlRecord rec = q.record();
        for (const char *n : names)
            fIndex.push_back(rec.indexOf(QLatin1String(n)));
        fValues.resize(fIndex.size());
    }
    // The current row's values in the order of the names.
    const QVariant *Read(const QSqlQuery &q)
    {
        for (size_t i = 0; i < fIndex.size(); ++i)
            fValues[i] = fIndex[i] < 0 ? QVariant() : q.value(fIndex[i]);
        return fValues.data();
    }

private:
    std::vector<int> fIndex;
    std::vector<QVariant> fValues;
};

} // namespace

// The load's phases: the year's team rows, the count of its matches, its result rows, then the
// matches themselves, each read from a statement that stays open across steps.
class TSoccerManager::TYearLoad::TState {
public:
    TState(TSoccerManager &soccer, int Year)
        : s(soccer), db(soccer.Connextion()),
          // Only the year, an integer, goes into the text; everything else is bound.
          yearFilter(QString("strftime('%Y', Datum) = '%1'").arg(Year))
    {
        // Matches the list holds are not read again.
        for (const auto &m : *s.fMatches)
            known.insert(m->Id());
    }

    enum class TPhase { Teams, Count, Results, Shots, Matches, Done };

    // One step; false when the budget ran out first.
    bool Run(qint64 budgetMs)
    {
        QElapsedTimer clock;
        clock.start();
        int rows = 0;
        const auto inBudget = [&] { return budgetMs < 0 || ++rows % 256 != 0 || clock.elapsed() < budgetMs; };
        while (phase != TPhase::Done) {
            const TPhase before = phase;
            switch (phase) {
            case TPhase::Teams:
                if (!teamCols) {
                    QElapsedTimer firstRow;
                    firstRow.start();
                    Open(query, "SELECT * FROM Teams WHERE ID IN (SELECT Team1ID FROM Match WHERE " + yearFilter +
                                    " UNION SELECT Team2ID FROM Match WHERE " + yearFilter + ") ORDER BY ID");
                    passMs = firstRow.elapsed();
                    teamCols.emplace(query, std::initializer_list<const char *>{"ID", "TeamName", "TeamFarbe"});
                }
                while (inBudget()) {
                    if (!Next(query)) {
                        phase = TPhase::Count;
                        break;
                    }
                    const QVariant *v = teamCols->Read(query);
                    const qint64 id = AerokickRow::ReadInt64(v[0]);
                    if (!teamRows.contains(id))
                        teamRows.insert(id, {v[0], v[1], v[2]});
                }
                break;
            case TPhase::Results:
                if (!resultCols) {
                    Open(query, "SELECT * FROM MatchErgebnisse WHERE MatchID IN (SELECT ID FROM Match WHERE " +
                                    yearFilter + ") ORDER BY ID");
                    resultCols.emplace(query, std::initializer_list<const char *>{"ID", "TeamID", "Runde1", "Runde2",
                                                                                  "Runde3", "Runde4", "MatchID"});
                }
                // Read into a result of its own at once: a year holds two result rows a match.
                while (inBudget()) {
                    if (!Next(query)) {
                        phase = TPhase::Shots;
                        break;
                    }
                    const QVariant *v = resultCols->Read(query);
                    const std::pair<qint64, qint64> key{AerokickRow::ReadInt64(v[6]), AerokickRow::ReadInt64(v[1])};
                    if (resultRows.contains(key))
                        continue;
                    reader.AssignErgebnisValues(0, v);
                    resultRows.insert(key, *reader.Ergebnisse().Items(0));
                }
                break;
            case TPhase::Shots:
                // Penalty shots are few: the whole table, without a pass over the year's matches.
                if (!shotsOpen) {
                    Open(query, "SELECT MatchID, ID, Runde, Tore1, Tore2 FROM Strafstoss ORDER BY ID");
                    shotsOpen = true;
                }
                while (inBudget()) {
                    if (!Next(query)) {
                        phase = TPhase::Matches;
                        break;
                    }
                    shots[AerokickRow::ReadInt64(query.value(0))].push_back(
                        {AerokickRow::ReadInt64(query.value(1)), AerokickRow::ReadInt32(query.value(2)),
                         AerokickRow::ReadInt32(query.value(3)), AerokickRow::ReadInt32(query.value(4))});
                }
                break;
            case TPhase::Count:
                // For the progress and to size the tables once; one pass over the year without reading its rows.
                Open(query, "SELECT count(*) FROM Match WHERE " + yearFilter);
                total = Next(query) ? AerokickRow::ReadInt32(query.value(0)) : 0;
                // Sized once: growing them row by row copies and frees large tables, and the
                // allocator's merging of the freed pieces grows with the year.
                resultRows.reserve(2 * qsizetype(std::max(total, 0)));
                known.reserve(known.size() + std::max(total, 0));
                loaded.reserve(size_t(std::max(total, 0)));
                phase = TPhase::Results;
                break;
            case TPhase::Matches:
                if (!matchCols) {
                    Open(query, "SELECT * FROM Match WHERE " + yearFilter);
                    matchCols.emplace(query, std::initializer_list<const char *>{"Id", "Datum", "Uhrzeit", "Team1ID",
                                                                                 "Team2ID", "Fertig"});
                }
                ReadMatches(inBudget);
                break;
            case TPhase::Done:
                break;
            }
            if (phase != TPhase::Done && budgetMs >= 0 && clock.elapsed() >= budgetMs)
                return false;
            // The next statement's first row can cost a pass over the matches, about as long as
            // the first statement's took: it starts a step of its own when it would not fit
            // into this one. A small file stays one step.
            if (phase != before && phase != TPhase::Done && budgetMs >= 0 && clock.elapsed() + passMs >= budgetMs)
                return false;
        }
        return true;
    }

    // The matches read join the list, but none the list got meanwhile (a set stored during the
    // load); sorted in every case, also when an error ended the load.
    void Finish()
    {
        phase = TPhase::Done;
        query = QSqlQuery();
        const auto sortOnExit = qScopeGuard([this] { s.fMatches->SortByDateTime(); });
        if (loaded.empty())
            return;
        QSet<qint64> held;
        for (const auto &m : *s.fMatches)
            held.insert(m->Id());
        for (auto &m : loaded)
            if (!held.contains(m->Id()))
                s.fMatches->Add(std::move(m));
        loaded.clear();
    }

    TPhase phase = TPhase::Teams;
    int read = 0;
    // The first statement's first row: one pass over the matches, in ms.
    qint64 passMs = 0;
    int total = -1;

private:
    struct TeamValues {
        QVariant id, name, farbe;
    };

    void Open(QSqlQuery &q, const QString &sql)
    {
        q = QSqlQuery(db);
        Prepare(q, sql);
        q.setForwardOnly(true);
        Exec(q);
    }

    template <typename InBudget>
    void ReadMatches(const InBudget &inBudget)
    {
        // Teams are looked up afresh each step: one may have been deleted since the last.
        QHash<qint64, TTeam *> cache;
        for (const auto &t : *s.fTeams)
            if (!cache.contains(t->Id()))
                cache.insert(t->Id(), t.get());
        while (inBudget()) {
            if (!Next(query)) {
                phase = TPhase::Done;
                return;
            }
            ++read;
            const QVariant *row = matchCols->Read(query);
            const qint64 aMatchId = AerokickRow::ReadInt64(row[0]);
            if (known.contains(aMatchId))
                continue;
            known.insert(aMatchId);
            loaded.push_back(std::make_unique<TMatch>(TMatch::FromRow{}));
            TMatch *m = loaded.back().get();
            m->AssignValues(row);
            for (int side = 1; side <= 2; ++side) {
                TTeam *slot = m->GetTeam(side);
                const qint64 teamId = slot->Id();
                TTeam *found = cache.value(teamId, nullptr);
                TeamValues teamRow;
                if (!found && TeamRow(teamId, teamRow)) {
                    auto team = std::make_unique<TTeam>();
                    team->AssignValues(teamRow.id, teamRow.name, teamRow.farbe, side == 1 ? cColorRed : cColorBlue);
                    found = s.fTeams->Add(std::move(team));
                    cache.insert(teamId, found);
                }
                if (found) {
                    slot->AssignObj(*found);
                } else {
                    // The team row is gone (or never existed): say so instead of an empty name.
                    slot->SetTeamName(QCoreApplication::translate("TSoccerManager", teamId < 0 ? cNoTeamName : cDeletedTeamName));
                    slot->SetTeamFarbe(side == 1 ? cColorRed : cColorBlue);
                }
            }
            if (auto shot = shots.constFind(m->Id()); shot != shots.constEnd())
                m->fStrafStoesse = *shot;
            for (int idx = 0; idx < 2; ++idx) {
                auto it = resultRows.constFind({m->Id(), m->GetTeam(idx + 1)->Id()});
                if (it != resultRows.constEnd()) {
                    TErgebnis *e = m->Ergebnisse().Items(idx);
                    *e = *it;
                    e->fMatchId = m->fId;
                }
            }
        }
    }

    // The prefetch compares Team1ID/Team2ID as SQLite holds them; a value that reads as a team's
    // ID only once converted (3.5, the text " 3", a blob) is located by that ID itself, once.
    bool TeamRow(qint64 teamId, TeamValues &row)
    {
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
        TColumns cols(one, {"ID", "TeamName", "TeamFarbe"});
        const QVariant *v = cols.Read(one);
        row = {v[0], v[1], v[2]};
        teamRows.insert(teamId, row);
        return true;
    }

    TSoccerManager &s;
    QSqlDatabase db;
    const QString yearFilter;
    QSqlQuery query;
    std::optional<TColumns> teamCols, resultCols, matchCols;
    QHash<qint64, TeamValues> teamRows;
    QHash<std::pair<qint64, qint64>, TErgebnis> resultRows;
    // Penalty shots by match, in the order played.
    QHash<qint64, std::vector<TStrafStoss>> shots;
    bool shotsOpen = false;
    TMatch reader{TMatch::FromRow{}};
    QSet<qint64> missingTeams;
    QSet<qint64> known;
    std::vector<std::unique_ptr<TMatch>> loaded;
};

TSoccerManager::TYearLoad::TYearLoad(TSoccerManager &soccer, int Year)
    : d(std::make_unique<TState>(soccer, Year))
{
}

TSoccerManager::TYearLoad::~TYearLoad() = default;

bool TSoccerManager::TYearLoad::Step(qint64 budgetMs)
{
    if (Done())
        return true;
    try {
        if (!d->Run(budgetMs))
            return false;
    } catch (...) {
        d->Finish();
        throw;
    }
    d->Finish();
    return true;
}

bool TSoccerManager::TYearLoad::Done() const { return d->phase == TState::TPhase::Done; }
int TSoccerManager::TYearLoad::Read() const { return d->read; }
int TSoccerManager::TYearLoad::Total() const { return d->total; }

void TSoccerManager::LoadMatches(int Year)
{
    TYearLoad load(*this, Year);
    load.Step(-1);
}
