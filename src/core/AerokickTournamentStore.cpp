/*
 * Stores tournaments in four SQLite tables: settings in Turnier, and groups, team entries and
 * fixtures in child tables keyed by TurnierID. Each write runs inside a TTx transaction, which
 * rolls back unless Commit is reached. Insert writes every row and copies the new IDs into the
 * tournament only after the commit. Load reads the rows back and clamps values that are out of
 * range. Update rewrites existing fixture and entry rows in place. LinkedMatches reads the
 * per-round goals of the matches linked to fixtures straight through SQLite's statement handle.
 * TTournament's two lookups by number and by team are defined here as well.
 */
#include "AerokickTournamentStore.h"

#include "AerokickDB.h"
#include "AerokickErrors.h"
#include "AerokickObjects.h"

#include <QCoreApplication>
#include <QSqlQuery>
#include <QVariant>

using namespace AerokickSql;

namespace {

// Deleting a tournament takes its groups, teams and fixtures along; matches and teams stay.
const char *const cCreateTurnier =
    R"(CREATE TABLE IF NOT EXISTS Turnier ("ID" INTEGER NOT NULL PRIMARY KEY AUTOINCREMENT, "Name" VARCHAR(100), "Datum" Date, "Beginn" Time, "PunkteSieg" Integer default 2, "PunkteUnentschieden" Integer default 1, "PunkteNiederlage" Integer default 0, "Wertung" VARCHAR(20) default 'S,T,D,G', "Felder" Integer default 1, "SpielMinuten" Integer default 12, "PauseMinuten" Integer default 3, "KampflosSaetze1" Integer default 2, "KampflosSaetze2" Integer default 0, "KampflosTore1" Integer default 0, "KampflosTore2" Integer default 0))";
// Nr is the group's position in TTournament::groups. Load reads the groups back ordered by it.
const char *const cCreateGruppe =
    R"(CREATE TABLE IF NOT EXISTS TurnierGruppe ("ID" INTEGER NOT NULL PRIMARY KEY AUTOINCREMENT, "TurnierID" Integer NOT NULL REFERENCES Turnier (ID) ON DELETE CASCADE, "Nr" Integer, "Name" VARCHAR(20)))";
// The UNIQUE constraint lets a team appear at most once per tournament, so inserting a duplicate
// entry fails.
const char *const cCreateTeam =
    R"(CREATE TABLE IF NOT EXISTS TurnierTeam ("ID" INTEGER NOT NULL PRIMARY KEY AUTOINCREMENT, "TurnierID" Integer NOT NULL REFERENCES Turnier (ID) ON DELETE CASCADE, "TeamID" Integer, "Gruppe" Integer, "Zurueckgezogen" Boolean default false, "Gestrichen" Boolean default false, UNIQUE ("TurnierID", "TeamID")))";
// The team and match columns are NULL when there is none. Quelle holds TTeamSource::ToText.
const char *const cCreateSpiel =
    R"(CREATE TABLE IF NOT EXISTS TurnierSpiel ("ID" INTEGER NOT NULL PRIMARY KEY AUTOINCREMENT, "TurnierID" Integer NOT NULL REFERENCES Turnier (ID) ON DELETE CASCADE, "Nr" Integer, "Gruppe" Integer, "Runde" Integer, "Phase" Integer, "Feld" Integer, "Slot" Integer, "StartMinute" Integer, "Team1ID" Integer, "Team2ID" Integer, "Quelle1" VARCHAR(20), "Quelle2" VARCHAR(20), "MatchID" Integer, "Status" Integer default 0, "Kampflos" Boolean default false, "Saetze1" Integer default 0, "Saetze2" Integer default 0, "Tore1" Integer default 0, "Tore2" Integer default 0))";
// This index serves the per-tournament fixture reads, which are ordered by Nr.
const char *const cCreateSpielIndex = R"(CREATE INDEX IF NOT EXISTS TurnierSpielTurnier ON TurnierSpiel (TurnierID, Nr))";

// CreateTables compares the number of tables it finds with this count.
const char *const cTables[] = {"Turnier", "TurnierGruppe", "TurnierTeam", "TurnierSpiel"};

// NULL and -1 map onto each other for optional IDs, in both directions.
qint64 IdOrNull(const QVariant &v) { return v.isNull() ? -1 : AerokickRow::ReadInt64(v); }
// This is a typed NULL, so the bound value keeps an integer type.
QVariant NullIfNone(qint64 id) { return id < 0 ? QVariant(QMetaType(QMetaType::LongLong)) : QVariant(id); }

// BEGIN IMMEDIATE takes SQLite's write lock at the start. The destructor issues ROLLBACK whenever
// Commit was not reached, and it does not check that statement's result.
class TTx {
public:
    explicit TTx(QSqlDatabase db) : fDb(db) { Exec(fDb, "BEGIN IMMEDIATE"); }
    ~TTx()
    {
        if (fOpen) {
            QSqlQuery rollback(fDb);
            rollback.exec("ROLLBACK");
        }
    }
    void Commit()
    {
        Exec(fDb, "COMMIT");
        // fOpen is cleared only after the COMMIT statement returns. If it does not return, the
        // destructor still rolls back.
        fOpen = false;
    }

private:
    QSqlDatabase fDb;
    bool fOpen = true;
};

// This binds 18 values in the column order Nr..Tore2. The INSERT binds TurnierID before them, and
// the UPDATE binds ID and TurnierID after, so both statements must keep this order.
void BindFixture(QSqlQuery &q, const TFixture &f)
{
    q.addBindValue(f.number);
    q.addBindValue(f.group);
    q.addBindValue(f.round);
    q.addBindValue(int(f.stage));
    q.addBindValue(f.field);
    q.addBindValue(f.slot);
    q.addBindValue(f.startMinute);
    q.addBindValue(NullIfNone(f.team[0]));
    q.addBindValue(NullIfNone(f.team[1]));
    q.addBindValue(f.source[0].ToText());
    q.addBindValue(f.source[1].ToText());
    q.addBindValue(NullIfNone(f.matchId));
    q.addBindValue(int(f.state));
    q.addBindValue(f.forfeit);
    q.addBindValue(f.forfeitSets[0]);
    q.addBindValue(f.forfeitSets[1]);
    q.addBindValue(f.forfeitGoals[0]);
    q.addBindValue(f.forfeitGoals[1]);
}

void CheckOneRow(QSqlQuery &q, const char *table)
{
    // The error text mentions a trigger as well as a missing row.
    if (q.numRowsAffected() != 1)
        throw EAerokickDBError(-1, QCoreApplication::translate("AerokickDB", "Die Zeile in %1 wurde nicht gespeichert (sie fehlt "
                                                                             "oder ein Trigger hat sie verworfen)")
                                       .arg(QLatin1String(table)));
}

} // namespace

// A linear search that returns the first fixture with this number, or -1.
int TTournament::FixtureIndex(int number) const
{
    for (size_t i = 0; i < fixtures.size(); ++i)
        if (fixtures[i].number == number)
            return int(i);
    return -1;
}

// Returns the first entry for the team, or nullptr when it has none.
const TTournamentEntry *TTournament::Entry(qint64 team) const
{
    for (const TTournamentEntry &e : teams)
        if (e.team == team)
            return &e;
    return nullptr;
}

namespace AerokickTournamentStore {

void CreateTables(QSqlDatabase db)
{
    QSqlQuery q(db);
    Prepare(q, "SELECT count(*) FROM sqlite_master WHERE type = 'table' AND name IN ('Turnier', 'TurnierGruppe', "
               "'TurnierTeam', 'TurnierSpiel')");
    Exec(q);
    Next(q);
    // When all four tables already exist, nothing is written.
    if (q.value(0).toInt() == int(std::size(cTables)))
        return;
    // finish ends the SELECT before the transaction begins.
    q.finish();
    TTx tx(db);
    // IF NOT EXISTS lets this run when only some of the tables exist.
    for (const char *sql : {cCreateTurnier, cCreateGruppe, cCreateTeam, cCreateSpiel, cCreateSpielIndex})
        Exec(db, QString::fromUtf8(sql));
    tx.Commit();
}

// Everything is written in one transaction. t.id and the fixture IDs are set only after the
// commit, so a throw leaves t as it was.
void Insert(TAerokickDBManager &dbm, TTournament &t)
{
    QSqlDatabase db = dbm.Connection();
    TTx tx(db);
    QSqlQuery q(db);
    Prepare(q, "INSERT INTO Turnier (Name, Datum, Beginn, PunkteSieg, PunkteUnentschieden, PunkteNiederlage, Wertung, "
               "Felder, SpielMinuten, PauseMinuten, KampflosSaetze1, KampflosSaetze2, KampflosTore1, KampflosTore2) "
               "VALUES (?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?)");
    q.addBindValue(t.name);
    q.addBindValue(t.date.toString(Qt::ISODate));
    // The start time is stored as HH:mm text, which Load parses with the same format.
    q.addBindValue(t.start.toString(QStringLiteral("HH:mm")));
    q.addBindValue(t.points.win);
    q.addBindValue(t.points.draw);
    q.addBindValue(t.points.loss);
    q.addBindValue(TieBreaksToText(t.tieBreaks));
    q.addBindValue(t.fields);
    q.addBindValue(t.matchMinutes);
    q.addBindValue(t.breakMinutes);
    q.addBindValue(t.forfeitSets[0]);
    q.addBindValue(t.forfeitSets[1]);
    q.addBindValue(t.forfeitGoals[0]);
    q.addBindValue(t.forfeitGoals[1]);
    const qint64 id = ExecInsert(dbm, q, QStringLiteral("Turnier"));

    QSqlQuery g(db);
    Prepare(g, "INSERT INTO TurnierGruppe (TurnierID, Nr, Name) VALUES (?, ?, ?)");
    for (size_t i = 0; i < t.groups.size(); ++i) {
        g.addBindValue(id);
        // The group's index becomes Nr, which later fixes the group's position on load.
        g.addBindValue(int(i));
        g.addBindValue(t.groups[i]);
        Exec(g);
        CheckOneRow(g, "TurnierGruppe");
    }
    QSqlQuery e(db);
    Prepare(e, "INSERT INTO TurnierTeam (TurnierID, TeamID, Gruppe, Zurueckgezogen, Gestrichen) VALUES (?, ?, ?, ?, ?)");
    for (const TTournamentEntry &entry : t.teams) {
        e.addBindValue(id);
        e.addBindValue(entry.team);
        e.addBindValue(entry.group);
        e.addBindValue(entry.withdrawn);
        e.addBindValue(entry.struck);
        Exec(e);
        CheckOneRow(e, "TurnierTeam");
    }
    QSqlQuery f(db);
    Prepare(f, "INSERT INTO TurnierSpiel (TurnierID, Nr, Gruppe, Runde, Phase, Feld, Slot, StartMinute, Team1ID, Team2ID, "
               "Quelle1, Quelle2, MatchID, Status, Kampflos, Saetze1, Saetze2, Tore1, Tore2) "
               "VALUES (?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?)");
    std::vector<qint64> ids;
    for (const TFixture &fx : t.fixtures) {
        f.addBindValue(id);
        BindFixture(f, fx);
        // ExecInsert returns each fixture's new row ID, in the same order as t.fixtures.
        ids.push_back(ExecInsert(dbm, f, QStringLiteral("TurnierSpiel")));
    }
    tx.Commit();
    t.id = id;
    for (size_t i = 0; i < ids.size(); ++i)
        t.fixtures[i].id = ids[i];
}

// Throws when the tournament is missing. Child rows are read by TurnierID in a fixed order, so
// positions and plan order come back stable.
TTournament Load(TAerokickDBManager &dbm, qint64 id)
{
    QSqlDatabase db = dbm.Connection();
    TTournament t;
    QSqlQuery q(db);
    Prepare(q, "SELECT Name, Datum, Beginn, PunkteSieg, PunkteUnentschieden, PunkteNiederlage, Wertung, Felder, "
               "SpielMinuten, PauseMinuten, KampflosSaetze1, KampflosSaetze2, KampflosTore1, KampflosTore2 "
               "FROM Turnier WHERE ID = ?");
    q.addBindValue(id);
    Exec(q);
    if (!Next(q))
        throw EAerokickDBError(-1, QCoreApplication::translate("AerokickDB", "Das Turnier %1 ist nicht in der Datenbank").arg(id));
    using namespace AerokickRow;
    t.id = id;
    t.name = ReadText(q.value(0));
    t.date = QDate::fromString(ReadText(q.value(1)), Qt::ISODate);
    const QTime start = QTime::fromString(ReadText(q.value(2)), QStringLiteral("HH:mm"));
    // An empty or unreadable time keeps TTournament's default start.
    if (start.isValid())
        t.start = start;
    t.points = {ReadInt32(q.value(3)), ReadInt32(q.value(4)), ReadInt32(q.value(5))};
    t.tieBreaks = TieBreaksFromText(ReadText(q.value(6)));
    // Fields are clamped to 1..16, and minutes are kept at 1 or more for a match and 0 or more for
    // a break, whatever the row holds.
    t.fields = std::clamp(ReadInt32(q.value(7)), 1, 16);
    t.matchMinutes = std::max(1, ReadInt32(q.value(8)));
    t.breakMinutes = std::max(0, ReadInt32(q.value(9)));
    t.forfeitSets = {ReadInt32(q.value(10)), ReadInt32(q.value(11))};
    t.forfeitGoals = {ReadInt32(q.value(12)), ReadInt32(q.value(13))};

    QSqlQuery g(db);
    Prepare(g, "SELECT Nr, Name FROM TurnierGruppe WHERE TurnierID = ? ORDER BY Nr");
    g.addBindValue(id);
    Exec(g);
    while (Next(g))
        t.groups.push_back(ReadText(g.value(1)));

    QSqlQuery e(db);
    Prepare(e, "SELECT TeamID, Gruppe, Zurueckgezogen, Gestrichen FROM TurnierTeam WHERE TurnierID = ? ORDER BY ID");
    e.addBindValue(id);
    Exec(e);
    while (Next(e))
        t.teams.push_back({ReadInt64(e.value(0)), ReadInt32(e.value(1)), ReadBool(e.value(2)), ReadBool(e.value(3))});

    QSqlQuery f(db);
    Prepare(f, "SELECT ID, Nr, Gruppe, Runde, Phase, Feld, Slot, StartMinute, Team1ID, Team2ID, Quelle1, Quelle2, MatchID, "
               "Status, Kampflos, Saetze1, Saetze2, Tore1, Tore2 FROM TurnierSpiel WHERE TurnierID = ? ORDER BY Nr, ID");
    f.addBindValue(id);
    Exec(f);
    while (Next(f)) {
        TFixture fx;
        fx.id = ReadInt64(f.value(0));
        fx.number = ReadInt32(f.value(1));
        fx.group = ReadInt32(f.value(2));
        fx.round = ReadInt32(f.value(3));
        // The stored enum values are clamped into range, so a bad value becomes a valid stage or
        // state.
        fx.stage = TStage(std::clamp(ReadInt32(f.value(4)), 0, int(TStage::Final)));
        fx.field = ReadInt32(f.value(5));
        fx.slot = ReadInt32(f.value(6));
        fx.startMinute = ReadInt32(f.value(7));
        fx.team = {IdOrNull(f.value(8)), IdOrNull(f.value(9))};
        fx.source = {TTeamSource::FromText(ReadText(f.value(10))), TTeamSource::FromText(ReadText(f.value(11)))};
        fx.matchId = IdOrNull(f.value(12));
        fx.state = TFixtureState(std::clamp(ReadInt32(f.value(13)), 0, 2));
        fx.forfeit = ReadBool(f.value(14));
        fx.forfeitSets = {ReadInt32(f.value(15)), ReadInt32(f.value(16))};
        fx.forfeitGoals = {ReadInt32(f.value(17)), ReadInt32(f.value(18))};
        t.fixtures.push_back(fx);
    }
    return t;
}

std::vector<TListEntry> List(TAerokickDBManager &dbm)
{
    std::vector<TListEntry> list;
    QSqlQuery q(dbm.Connection());
    // Dates are stored as ISO text, so ordering by the text is ordering by date: newest first,
    // then the newest ID.
    Prepare(q, "SELECT ID, Name, Datum FROM Turnier ORDER BY Datum DESC, ID DESC");
    Exec(q);
    while (Next(q))
        list.push_back({AerokickRow::ReadInt64(q.value(0)), AerokickRow::ReadText(q.value(1)),
                        QDate::fromString(AerokickRow::ReadText(q.value(2)), Qt::ISODate)});
    return list;
}

// Only existing rows are updated, matched by ID and tournament, and fixtures are never added or
// removed here. With only, just those fixture indices are written, and at() throws on one out of
// range. Every entry row is always rewritten.
void Update(TAerokickDBManager &dbm, const TTournament &t, const std::vector<int> *only)
{
    QSqlDatabase db = dbm.Connection();
    TTx tx(db);
    QSqlQuery f(db);
    Prepare(f, "UPDATE TurnierSpiel SET Nr = ?, Gruppe = ?, Runde = ?, Phase = ?, Feld = ?, Slot = ?, StartMinute = ?, "
               "Team1ID = ?, Team2ID = ?, Quelle1 = ?, Quelle2 = ?, MatchID = ?, Status = ?, Kampflos = ?, Saetze1 = ?, "
               "Saetze2 = ?, Tore1 = ?, Tore2 = ? WHERE ID = ? AND TurnierID = ?");
    auto write = [&](const TFixture &fx) {
        BindFixture(f, fx);
        f.addBindValue(fx.id);
        f.addBindValue(t.id);
        ExecOneRow(f);
    };
    if (only) {
        for (int i : *only)
            write(t.fixtures.at(size_t(i)));
    } else {
        for (const TFixture &fx : t.fixtures)
            write(fx);
    }
    QSqlQuery e(db);
    // Entry rows are matched by team ID, so an entry whose team is not yet in the table updates no
    // row.
    Prepare(e, "UPDATE TurnierTeam SET Gruppe = ?, Zurueckgezogen = ?, Gestrichen = ? WHERE TurnierID = ? AND TeamID = ?");
    for (const TTournamentEntry &entry : t.teams) {
        e.addBindValue(entry.group);
        e.addBindValue(entry.withdrawn);
        e.addBindValue(entry.struck);
        e.addBindValue(t.id);
        e.addBindValue(entry.team);
        ExecOneRow(e);
    }
    tx.Commit();
}

void Delete(TAerokickDBManager &dbm, qint64 id)
{
    QSqlDatabase db = dbm.Connection();
    TTx tx(db);
    QSqlQuery q(db);
    // The child rows follow through the ON DELETE CASCADE clauses of the schema.
    Prepare(q, "DELETE FROM Turnier WHERE ID = ?");
    q.addBindValue(id);
    Exec(q);
    // A missing tournament makes the count 0 here, which throws and rolls the transaction back.
    CheckOneRow(q, "Turnier");
    tx.Commit();
}

std::unordered_map<qint64, QString> TeamNames(TAerokickDBManager &dbm, qint64 tournamentId)
{
    std::unordered_map<qint64, QString> names;
    QSqlQuery q(dbm.Connection());
    // The LEFT JOIN keeps an entry whose team is gone from Teams. It gets the translated
    // cDeletedTeamName.
    Prepare(q, "SELECT t.TeamID, n.TeamName FROM TurnierTeam t LEFT JOIN Teams n ON n.ID = t.TeamID WHERE t.TurnierID = ?");
    q.addBindValue(tournamentId);
    Exec(q);
    while (Next(q))
        names[AerokickRow::ReadInt64(q.value(0))] = q.value(1).isNull()
                                                        ? QCoreApplication::translate("TSoccerManager", cDeletedTeamName)
                                                        : AerokickRow::ReadText(q.value(1));
    return names;
}

// The inner joins leave out matches without result rows, so ResultOf sees them as not finished.
std::unordered_map<qint64, TLinkedMatch> LinkedMatches(TAerokickDBManager &dbm, qint64 tournamentId)
{
    std::unordered_map<qint64, TLinkedMatch> linked;
    // Thousands of rows after every result: read through SQLite's own handle, no QVariant each.
    TStatement q(Handle(dbm.Connection(), QStringLiteral("TurnierSpiel")),
                 "SELECT m.ID, m.Team1ID, m.Team2ID, m.Fertig, e.TeamID, e.Runde1, e.Runde2, e.Runde3, e.Runde4 "
                 "FROM TurnierSpiel s JOIN Match m ON m.ID = s.MatchID JOIN MatchErgebnisse e ON e.MatchID = m.ID "
                 "WHERE s.TurnierID = ? ORDER BY m.ID, e.ID");
    q.Bind(1, tournamentId);
    sqlite3_stmt *st = q.Get();
    // Each team takes the first row of its ID, as the year's load reads them.
    qint64 lastId = -1;
    TLinkedMatch *m = nullptr;
    // Bit 0 marks that side 0's goals are filled and bit 1 marks side 1. The mask is reset for
    // each match.
    quint8 done = 0;
    while (q.Step()) {
        const qint64 mid = Int64At(st, 0);
        // !m starts the first match. After that, a new ID starts the next map entry.
        if (!m || mid != lastId) {
            lastId = mid;
            m = &linked[mid];
            m->team = {Int64At(st, 1), Int64At(st, 2)};
            m->finished = BoolAt(st, 3);
            done = 0;
        }
        const qint64 teamId = Int64At(st, 4);
        for (int side = 0; side < 2; ++side) {
            // A second row for the same team is skipped. For example, with rows A, B, A for one
            // match, the last row is ignored.
            if ((done & (1u << side)) || m->team[size_t(side)] != teamId)
                continue;
            done |= quint8(1u << side);
            for (int r = 0; r < 4; ++r)
                m->goals[size_t(side)][size_t(r)] = Int32At(st, 5 + r);
        }
    }
    return linked;
}

} // namespace AerokickTournamentStore
