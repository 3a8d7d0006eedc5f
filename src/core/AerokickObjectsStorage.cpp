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

#include <algorithm>
#include <array>
#include <cmath>
#include <cstring>
#include <functional>
#include <limits>
#include <optional>
#include <sqlite3.h>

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
        fAktMatch->ResetTeam(1);
    else if (GetTeam2()->Id() == aTeamId)
        fAktMatch->ResetTeam(2);
    if (TTeam *t = fTeams->GetTeamById(aTeamId))
        fTeams->Delete(fTeams->IndexOf(t));
}

namespace {

using AerokickSql::TStatement;

// ---- values as the program reads them

using AerokickSql::BoolAt;
using AerokickSql::Int32At;
using AerokickSql::Int64At;
using AerokickSql::IsInteger;
using AerokickSql::QtValue;

// The value's text when it is text of exactly n bytes, else nullptr.
const unsigned char *TextOfSize(sqlite3_stmt *st, int c, int n)
{
    if (c < 0 || sqlite3_column_type(st, c) != SQLITE_TEXT || sqlite3_column_bytes(st, c) != n)
        return nullptr;
    return sqlite3_column_text(st, c);
}

// Digits at t[from..from+count) as a number; -1 when one is not a digit.
int Digits(const unsigned char *t, int from, int count)
{
    int v = 0;
    for (int i = from; i < from + count; ++i) {
        if (t[i] < '0' || t[i] > '9')
            return -1;
        v = v * 10 + (t[i] - '0');
    }
    return v;
}

// The day of a stored date: the form the program writes read at once, any other as before.
TDateTime DatumAt(sqlite3_stmt *st, int c)
{
    if (const unsigned char *t = TextOfSize(st, c, 10); t && t[4] == '-' && t[7] == '-') {
        const int y = Digits(t, 0, 4), m = Digits(t, 5, 2), d = Digits(t, 8, 2);
        if (y >= 0 && m >= 0 && d >= 0)
            return AerokickTime::DateToDays(QDate(y, m, d));
    }
    return std::trunc(AerokickTime::ParseDateText(AerokickRow::ReadText(QtValue(st, c))));
}

TDateTime UhrzeitAt(sqlite3_stmt *st, int c)
{
    TDateTime t = -1;
    if (const unsigned char *s = TextOfSize(st, c, 12); s && s[2] == ':' && s[5] == ':' && s[8] == '.') {
        const QTime time(Digits(s, 0, 2), Digits(s, 3, 2), Digits(s, 6, 2), Digits(s, 9, 3));
        if (time.isValid())
            t = AerokickTime::TimeToFraction(time);
    }
    if (t < 0)
        t = AerokickTime::ParseTimeText(AerokickRow::ReadText(QtValue(st, c)));
    return t - std::trunc(t);
}

// ---- which rows are the year's

// The rows whose date SQLite reads as the year (strftime('%Y', Datum)), found through ranges of
// the date that its index serves: every stored form SQLite reads as a date of the year lies in
// one of them, and within them SQLite's own reading decides. That holds for the program's table,
// whose Datum turns every text SQLite would read as a number into a number; a table of another
// layout is read as before, SQLite's reading applied to every row.
class TYearFilter {
public:
    explicit TYearFilter(int year) : fYear(QByteArray::number(year))
    {
        // SQLite writes a year as four digits, a sign before them: no row is of a year it writes
        // otherwise (999 is "0999"). The years before 1000 it does write so (-4713 to -100, from
        // a Julian day or a "-" before the date) are read as before.
        fEmpty = year < -4713 || (year > -100 && year < 1000) || year > 9999;
        fScan = year < 0;
        if (fEmpty || fScan)
            return;
        const auto day = [](int y, int m, int d) { return QString::asprintf("%04d-%02d-%02d", y, m, d).toLatin1(); };
        // The program's form and any longer one: a time after the date moves it by a day at most
        // (24:00, a time zone), so two days on either side.
        AddText(day(year - 1, 12, 30), year == 9999 ? QByteArray("9999-99") : day(year + 1, 1, 3));
        // A time alone is a time on 2000-01-01.
        if (year >= 1999 && year <= 2001)
            for (int h = 0; h <= 24; ++h)
                if (const QByteArray hh = QString::asprintf("%02d:", h).toLatin1(); !(fText[0].first <= hh && hh < fText[0].second))
                    AddText(hh, QString::asprintf("%02d;", h).toLatin1());
        // "now" in any case.
        AddText("N", "O");
        AddText("n", "o");
        // A number is a Julian day.
        fFirstDay = double(QDate(year, 1, 1).toJulianDay()) - 1.5;
        fAfterLastDay = double(QDate(year + 1, 1, 1).toJulianDay()) + 0.5;
    }

    bool Empty() const { return fEmpty; }

    // Whether the table is the program's own: its dates can be found through the index.
    void UseLayoutOf(sqlite3 *db)
    {
        TStatement info(db, "PRAGMA table_info(Match)");
        bool numericDatum = false, idIsRowid = false;
        int keys = 0;
        while (info.Step()) {
            const QByteArray name = reinterpret_cast<const char *>(sqlite3_column_text(info.Get(), 1));
            const QByteArray type = QByteArray(reinterpret_cast<const char *>(sqlite3_column_text(info.Get(), 2))).toUpper();
            const bool key = sqlite3_column_int(info.Get(), 5) > 0;
            keys += key;
            if (qstricmp(name.constData(), "Datum") == 0) {
                // SQLite's rules for a column's affinity from its declared type: a column of text,
                // of bytes or of no type keeps a text that SQLite would read as a number.
                numericDatum = type.contains("INT") || !(type.contains("CHAR") || type.contains("CLOB") ||
                                                         type.contains("TEXT") || type.contains("BLOB") || type.isEmpty());
            }
            if (qstricmp(name.constData(), "ID") == 0)
                idIsRowid = key && type == "INTEGER";
        }
        fByIndex = !fScan && numericDatum && idIsRowid && keys == 1;
    }
    bool ByIndex() const { return fByIndex; }

    // The year's candidate rows with their IDs and dates; by the index, or every row as before.
    QByteArray Sql() const
    {
        if (!fByIndex)
            return "SELECT * FROM Match WHERE strftime('%Y', Datum) = ?1";
        // Numbers, text, then any bytes: SQLite reads a blob's bytes as text, a number among them.
        QByteArray where = "(Datum >= ?1 AND Datum < ?2)";
        for (size_t i = 0; i < fText.size(); ++i)
            where += QByteArray(" OR (Datum >= ?%1 AND Datum < ?%2)").replace("%1", QByteArray::number(3 + 2 * i)).replace("%2", QByteArray::number(4 + 2 * i));
        where += " OR Datum >= ?" + QByteArray::number(3 + 2 * fText.size());
        return "SELECT ID, Datum FROM Match WHERE " + where;
    }

    void Bind(TStatement &q) const
    {
        if (!fByIndex) {
            q.Bind(1, fYear);
            return;
        }
        q.Bind(1, fFirstDay);
        q.Bind(2, fAfterLastDay);
        int i = 3;
        for (const auto &[from, to] : fText) {
            q.Bind(i++, from);
            q.Bind(i++, to);
        }
        sqlite3_bind_zeroblob(q.Get(), i, 0);
    }

    // Whether SQLite reads the date in column c of the row as a day of the year.
    bool Contains(sqlite3_stmt *st, int c, TStatement &ask) const
    {
        // The program's own form, the one nearly every row has: a valid month and a day up to 31,
        // which SQLite takes as it is (a 31st of a shorter month becomes the next month's day).
        if (const unsigned char *t = TextOfSize(st, c, 10); t && t[4] == '-' && t[7] == '-' && Digits(t, 0, 4) >= 0) {
            const int m = Digits(t, 5, 2), d = Digits(t, 8, 2);
            if (m >= 1 && m <= 12 && d >= 1 && d <= 31)
                return memcmp(t, fYear.constData(), 4) == 0 && fYear.size() == 4;
        }
        if (!fByIndex)
            return true; // the statement asked SQLite already
        ask.Reset();
        sqlite3_bind_value(ask.Get(), 1, sqlite3_column_value(st, c));
        ask.Bind(2, fYear);
        return ask.Step() && sqlite3_column_int(ask.Get(), 0) == 1;
    }

    static QByteArray AskSql() { return "SELECT strftime('%Y', ?1) = ?2"; }

private:
    void AddText(const QByteArray &from, const QByteArray &to) { fText.emplace_back(from, to); }

    QByteArray fYear;
    std::vector<std::pair<QByteArray, QByteArray>> fText;
    double fFirstDay = 0, fAfterLastDay = 0;
    bool fEmpty = false, fScan = false;
    bool fByIndex = true;
};

// The year's match IDs and, for each, what the load made of it. Dense IDs (the usual case: a
// year's matches were stored one after another) are looked up by position, others by search.
class TYearIds {
public:
    // What a slot holds besides the match read for it.
    static inline TMatch *const cUnread = nullptr;
    static inline TMatch *const cSkipped = reinterpret_cast<TMatch *>(alignof(TMatch));

    void Build(const std::vector<std::vector<qint64>> &pieces)
    {
        size_t n = 0;
        fLo = std::numeric_limits<qint64>::max();
        fHi = std::numeric_limits<qint64>::min();
        for (const auto &piece : pieces)
            for (qint64 id : piece) {
                fLo = std::min(fLo, id);
                fHi = std::max(fHi, id);
                ++n;
            }
        if (n == 0)
            return;
        // IDs of any value a file may hold: the distance is taken without overflow.
        const quint64 gap = quint64(fHi) - quint64(fLo);
        fDense = gap < 4 * quint64(n) + 4096;
        if (fDense) {
            fSlots.assign(size_t(gap) + 1, cSkipped);
            fMember.assign(size_t(gap) + 1, false);
            for (const auto &piece : pieces)
                for (qint64 id : piece) {
                    fMember[size_t(id - fLo)] = true;
                    fSlots[size_t(id - fLo)] = cUnread;
                }
            fCount = int(std::count(fMember.begin(), fMember.end(), true));
        } else {
            fIds.reserve(n);
            for (const auto &piece : pieces)
                fIds.insert(fIds.end(), piece.begin(), piece.end());
            std::sort(fIds.begin(), fIds.end());
            fIds.erase(std::unique(fIds.begin(), fIds.end()), fIds.end());
            fSlots.assign(fIds.size(), cUnread);
            fCount = int(fIds.size());
        }
        fResults.assign(fSlots.size(), 0);
    }

    int Count() const { return fCount; }
    qint64 Lo() const { return fLo; }
    qint64 Hi() const { return fHi; }

    // The slot of a year's ID, nullptr for any other ID.
    TMatch **Slot(qint64 id)
    {
        const qint64 at = Position(id);
        return at < 0 ? nullptr : &fSlots[size_t(at)];
    }
    // Bit 0 and 1: team 1's and team 2's result row was read.
    quint8 *Results(qint64 id) { return &fResults[size_t(Position(id))]; }

private:
    qint64 Position(qint64 id) const
    {
        if (fCount == 0 || id < fLo || id > fHi)
            return -1;
        if (fDense)
            return fMember[size_t(id - fLo)] ? id - fLo : -1;
        const auto it = std::lower_bound(fIds.begin(), fIds.end(), id);
        return it != fIds.end() && *it == id ? it - fIds.begin() : -1;
    }

    bool fDense = true;
    qint64 fLo = 0, fHi = -1;
    int fCount = 0;
    std::vector<qint64> fIds;
    std::vector<bool> fMember;
    std::vector<TMatch *> fSlots;
    std::vector<quint8> fResults;
};

// A match's place in the archive's order: its day, then its time of day.
qint64 SortKey(const TMatch &m)
{
    return static_cast<qint64>(std::trunc(m.Datum())) * 86400000 + AerokickTime::FractionToMillis(m.Uhrzeit());
}

bool Before(qint64 keyA, qint64 idA, qint64 keyB, qint64 idB)
{
    return keyA != keyB ? keyA < keyB : idA < idB;
}

} // namespace

// The load's phases, each read a few hundred rows at a time: the IDs of the year's matches
// through the index of the date, the list's own matches among them, the matches themselves in
// the order of their IDs, the result rows and the penalty shots; then, a piece at a time, the
// sort into the archive's order and a look at the list, which the end merges with them.
class TSoccerManager::TYearLoad::TState {
public:
    TState(TSoccerManager &soccer, int Year) : s(soccer), filter(Year) {}

    enum class TPhase { Ids, Build, Known, Matches, Results, Shots, Sort, Order, List, Finishing, Done };

    // One step; false when the budget ran out first.
    bool Run(qint64 budgetMs)
    {
        QElapsedTimer clock;
        clock.start();
        int rows = 0;
        const auto inBudget = [&] {
            if (++rows % 256 != 0)
                return true;
            // The pages read stay in SQLite's cache otherwise, a year's worth of memory taken afresh.
            if (rows % 4096 == 0)
                sqlite3_db_release_memory(db);
            return budgetMs < 0 || clock.elapsed() < budgetMs;
        };
        const auto over = [&] { return budgetMs >= 0 && clock.elapsed() >= budgetMs; };
        if (!db)
            db = AerokickSql::Handle(s.Connextion(), "SELECT * FROM Match");
        while (phase != TPhase::Done) {
            // A piece done at once that takes memory as big as the year (the IDs' table, the
            // list at the end) starts a step of its own unless this one has just begun: a big
            // year's first touch of fresh memory costs milliseconds.
            if ((phase == TPhase::Build || phase == TPhase::Finishing) && budgetMs >= 0 && clock.elapsed() > budgetMs / 2)
                return false;
            switch (phase) {
            case TPhase::Ids:
                ReadIds(inBudget);
                break;
            case TPhase::Build:
                BuildIds();
                break;
            case TPhase::Known:
                MarkKnown(inBudget);
                break;
            case TPhase::Matches:
                ReadMatches(inBudget);
                break;
            case TPhase::Results:
                ReadResults(inBudget);
                break;
            case TPhase::Shots:
                ReadShots(inBudget);
                break;
            case TPhase::Sort:
                SortStep(over);
                break;
            case TPhase::Order:
                OrderStep(inBudget);
                break;
            case TPhase::List:
                ListStep(inBudget);
                break;
            case TPhase::Finishing:
                phase = TPhase::Done;
                break;
            case TPhase::Done:
                break;
            }
            if (phase != TPhase::Done && over())
                return false;
        }
        return true;
    }

    // The matches read join the list in the archive's order, but none the list got meanwhile (a
    // set stored during the load); after an error none join, and the list is sorted all the same.
    void Finish(bool failed)
    {
        phase = TPhase::Done;
        query.reset();
        ask.reset();
        teamQuery.reset();
        if (failed) {
            loaded.clear();
            ordered.clear();
            keyed.clear();
        }
        Merge();
        if (db)
            sqlite3_db_release_memory(db);
    }

    TPhase phase = TPhase::Ids;
    int read = 0;
    int total = -1;

private:
    template <typename InBudget>
    void ReadIds(const InBudget &inBudget)
    {
        // Every table the load reads is looked at first, also for a year without matches: a file
        // that lost one is told at once.
        PrepareTeamQuery();
        if (filter.Empty()) {
            phase = TPhase::Build;
            return;
        }
        if (!query) {
            filter.UseLayoutOf(db);
            query = std::make_unique<TStatement>(db, filter.Sql());
            filter.Bind(*query);
            ask = std::make_unique<TStatement>(db, TYearFilter::AskSql());
            col[0] = filter.ByIndex() ? 0 : query->Column("Id");
            col[1] = filter.ByIndex() ? 1 : query->Column("Datum");
        }
        sqlite3_stmt *st = query->Get();
        while (inBudget()) {
            if (!query->Step()) {
                query.reset();
                ask.reset();
                phase = TPhase::Build;
                return;
            }
            if (filter.Contains(st, col[1], *ask)) {
                // In pieces: a vector that grows copies the whole of it at once.
                if (candidates.empty() || candidates.back().size() == cPiece) {
                    candidates.emplace_back();
                    candidates.back().reserve(cPiece);
                }
                candidates.back().push_back(Int64At(st, col[0]));
            }
        }
    }

    void BuildIds()
    {
        ids.Build(candidates);
        candidates = {};
        total = ids.Count();
        loaded.reserve(size_t(total));
        keyed.reserve(size_t(total));
        phase = TPhase::Known;
    }

    // Matches the list holds are not read again.
    template <typename InBudget>
    void MarkKnown(const InBudget &inBudget)
    {
        const TListOfMatch &list = *s.fMatches;
        for (; listNext < list.Count() && ids.Count() > 0; ++listNext) {
            if (!inBudget())
                return;
            if (TMatch **slot = ids.Slot(list[listNext]->Id()); slot && *slot == TYearIds::cUnread) {
                *slot = TYearIds::cSkipped;
                ++held;
            }
        }
        listNext = 0;
        phase = TPhase::Matches;
    }

    template <typename InBudget>
    void ReadMatches(const InBudget &inBudget)
    {
        // The list holds them all already (the year loaded again): nothing to read.
        if (held == ids.Count()) {
            read = total;
            phase = TPhase::Results;
            return;
        }
        if (!query) {
            // The program's table: the IDs' range in the order of the IDs. Another: its rows as before.
            if (filter.ByIndex()) {
                query = std::make_unique<TStatement>(db, "SELECT * FROM Match WHERE ID >= ?1 AND ID <= ?2");
                query->Bind(1, ids.Lo());
                query->Bind(2, ids.Hi());
            } else {
                query = std::make_unique<TStatement>(db, filter.Sql());
                filter.Bind(*query);
            }
            for (int i = 0; i < 6; ++i)
                col[i] = query->Column(std::array{"Id", "Datum", "Uhrzeit", "Team1ID", "Team2ID", "Fertig"}[size_t(i)]);
        }
        sqlite3_stmt *st = query->Get();
        while (inBudget()) {
            if (!query->Step()) {
                query.reset();
                phase = TPhase::Results;
                return;
            }
            const qint64 id = Int64At(st, col[0]);
            TMatch **slot = ids.Slot(id);
            if (!slot)
                continue;
            ++read;
            if (*slot != TYearIds::cUnread)
                continue;
            loaded.push_back(std::make_unique<TMatch>(TMatch::FromRow{}));
            TMatch *m = loaded.back().get();
            *slot = m;
            m->fId = id;
            m->fDatum = DatumAt(st, col[1]);
            m->fUhrzeit = UhrzeitAt(st, col[2]);
            m->fFertig = BoolAt(st, col[5]);
            m->fTeamSet = 3;
            for (int side = 0; side < 2; ++side)
                SetTeam(m->fTeams[side], Int64At(st, col[3 + side]), side);
            keyed.push_back({SortKey(*m), id, loaded.size() - 1});
        }
    }

    // The match's team as the team list holds it: read once per load and kept there; a team
    // row that is not there is named so.
    void SetTeam(TTeam &slot, qint64 teamId, int side)
    {
        const TAlphaColor sideColor = side == 0 ? cColorRed : cColorBlue;
        TTeam *found = FindTeam(teamId, sideColor);
        if (found) {
            slot.AssignObj(*found);
            return;
        }
        slot.fId = teamId;
        if (missingNames[0].isNull()) {
            missingNames[0] = QCoreApplication::translate("TSoccerManager", cNoTeamName);
            missingNames[1] = QCoreApplication::translate("TSoccerManager", cDeletedTeamName);
        }
        slot.fTeamName = missingNames[teamId < 0 ? 0 : 1];
        slot.fTeamFarbe = sideColor;
    }

    TTeam *FindTeam(qint64 teamId, TAlphaColor sideColor)
    {
        // The team list may have lost a team since the last step, and another load may have
        // added some.
        const TListOfTeams &teams = *s.fTeams;
        if (teams.Removals() != teamRemovals || teams.Count() < teamsSeen) {
            teamCache.clear();
            teamsSeen = 0;
            teamRemovals = teams.Removals();
        }
        for (; teamsSeen < teams.Count(); ++teamsSeen) {
            TTeam *t = teams[teamsSeen];
            if (!teamCache.contains(t->Id()))
                teamCache.insert(t->Id(), t);
        }
        if (TTeam *t = teamCache.value(teamId, nullptr))
            return t;
        if (missingTeams.contains(teamId))
            return nullptr;
        PrepareTeamQuery();
        teamQuery->Reset();
        teamQuery->Bind(1, teamId);
        if (!teamQuery->Step()) {
            missingTeams.insert(teamId);
            return nullptr;
        }
        sqlite3_stmt *st = teamQuery->Get();
        auto team = std::make_unique<TTeam>();
        team->AssignValues(QtValue(st, teamCol[0]), QtValue(st, teamCol[1]), QtValue(st, teamCol[2]), sideColor);
        teamQuery->Reset();
        TTeam *added = s.fTeams->Add(std::move(team));
        ++teamsSeen;
        teamCache.insert(teamId, added);
        return added;
    }

    void PrepareTeamQuery()
    {
        if (teamQuery)
            return;
        teamQuery = std::make_unique<TStatement>(db, "SELECT * FROM Teams WHERE ID = ?1 ORDER BY ID LIMIT 1");
        for (int i = 0; i < 3; ++i)
            teamCol[i] = teamQuery->Column(std::array{"ID", "TeamName", "TeamFarbe"}[size_t(i)]);
    }

    // The match read for id, or nullptr.
    TMatch *Loaded(qint64 id)
    {
        TMatch **slot = ids.Slot(id);
        return slot && *slot != TYearIds::cUnread && *slot != TYearIds::cSkipped ? *slot : nullptr;
    }

    template <typename InBudget>
    void ReadResults(const InBudget &inBudget)
    {
        if (!query) {
            query = std::make_unique<TStatement>(db, "SELECT * FROM MatchErgebnisse ORDER BY ID");
            for (int i = 0; i < 7; ++i)
                col[i] = query->Column(std::array{"ID", "TeamID", "Runde1", "Runde2", "Runde3", "Runde4", "MatchID"}[size_t(i)]);
        }
        sqlite3_stmt *st = query->Get();
        while (inBudget()) {
            if (loaded.empty() || !query->Step()) {
                query.reset();
                phase = TPhase::Shots;
                return;
            }
            // A row belongs to a match when its MatchID, as SQLite holds it, is the match's ID.
            if (!IsInteger(st, col[6]))
                continue;
            const qint64 matchId = sqlite3_column_int64(st, col[6]);
            TMatch *m = Loaded(matchId);
            if (!m)
                continue;
            quint8 &done = *ids.Results(matchId);
            const qint64 teamId = Int64At(st, col[1]);
            // Each team takes the first row of its ID; a team on both sides takes it twice.
            for (int side = 0; side < 2; ++side) {
                if ((done & (1u << side)) || m->fTeams[side].fId != teamId)
                    continue;
                done |= quint8(1u << side);
                TErgebnis &e = *m->fErgebnisse.Items(side);
                e.fId = Int64At(st, col[0]);
                e.fMatchId = m->fId;
                e.fTeamId = teamId;
                e.fRunde1 = Int32At(st, col[2]);
                e.fRunde2 = Int32At(st, col[3]);
                e.fRunde3 = Int32At(st, col[4]);
                e.fRunde4 = Int32At(st, col[5]);
            }
        }
    }

    template <typename InBudget>
    void ReadShots(const InBudget &inBudget)
    {
        // Penalty shots are few: the whole table, in the order played.
        if (!query)
            query = std::make_unique<TStatement>(db, "SELECT MatchID, ID, Runde, Tore1, Tore2 FROM Strafstoss ORDER BY ID");
        sqlite3_stmt *st = query->Get();
        while (inBudget()) {
            if (loaded.empty() || !query->Step()) {
                query.reset();
                phase = TPhase::Sort;
                return;
            }
            if (TMatch *m = Loaded(Int64At(st, 0)))
                m->fStrafStoesse.push_back({Int64At(st, 1), Int32At(st, 2), Int32At(st, 3), Int32At(st, 4)});
        }
    }

    // A match's place in the archive's order (day and time, then ID), and where it is.
    struct TKeyed {
        qint64 key;
        qint64 id;
        size_t index;
        bool operator<(const TKeyed &o) const { return Before(key, id, o.key, o.id); }
    };
    static constexpr size_t cRun = 1024;

    // A merge sort, a run or a merge at a time.
    template <typename Over>
    void SortStep(const Over &over)
    {
        const size_t n = keyed.size();
        while (sortWidth == 0 && sortFrom < n) {
            std::sort(keyed.begin() + ptrdiff_t(sortFrom), keyed.begin() + ptrdiff_t(std::min(n, sortFrom + cRun)));
            sortFrom += cRun;
            if (over())
                return;
        }
        if (sortWidth == 0) {
            sortWidth = cRun;
            sortFrom = 0;
            // Not filled in advance: its pages are first touched by the merges, a step at a time.
            merged.reset(new TKeyed[n]);
        }
        while (sortWidth < n) {
            while (sortFrom < n) {
                const auto first = keyed.begin() + ptrdiff_t(sortFrom);
                const auto middle = keyed.begin() + ptrdiff_t(std::min(n, sortFrom + sortWidth));
                const auto last = keyed.begin() + ptrdiff_t(std::min(n, sortFrom + 2 * sortWidth));
                std::merge(first, middle, middle, last, merged.get() + sortFrom);
                sortFrom += 2 * sortWidth;
                // A merge of two halves of a big year is a few milliseconds: the clock is looked at after each.
                if (over())
                    return;
            }
            std::copy(merged.get(), merged.get() + n, keyed.begin());
            sortWidth *= 2;
            sortFrom = 0;
        }
        merged.reset();
        // Room for the list's matches too: the end merges them in place.
        ordered.reserve(n + size_t(s.fMatches->Count()) + 64);
        phase = TPhase::Order;
    }

    // The matches read, moved into the sorted order.
    template <typename InBudget>
    void OrderStep(const InBudget &inBudget)
    {
        while (ordered.size() < keyed.size()) {
            if (!inBudget())
                return;
            ordered.push_back(std::move(loaded[keyed[ordered.size()].index]));
        }
        loaded = std::vector<std::unique_ptr<TMatch>>();
        phase = TPhase::List;
    }

    // What the end needs of the list's matches, read here: their place in the order and IDs.
    struct TListed {
        const TMatch *match;
        qint64 key;
        qint64 id;
    };

    template <typename InBudget>
    void ListStep(const InBudget &inBudget)
    {
        const TListOfMatch &list = *s.fMatches;
        listed.reserve(size_t(list.Count()));
        while (int(listed.size()) < list.Count()) {
            if (!inBudget())
                return;
            const TMatch *m = list[int(listed.size())];
            listed.push_back({m, SortKey(*m), m->Id()});
        }
        phase = TPhase::Finishing;
    }

    // The list and the matches read as one list in the archive's order; the list's first among
    // equals, as a stable sort of the two would have them.
    void Merge()
    {
        std::vector<std::unique_ptr<TMatch>> &items = s.fMatches->fItems;
        // What the list looked like when it was read may have changed since (a match deleted);
        // matches added since are read now.
        bool same = listed.size() <= items.size();
        for (size_t i = 0; same && i < listed.size(); ++i)
            same = listed[i].match == items[i].get();
        if (!same)
            listed.clear();
        for (size_t i = listed.size(); i < items.size(); ++i)
            listed.push_back({items[i].get(), SortKey(*items[i]), items[i]->Id()});
        // A match the list got meanwhile is the list's.
        QSet<const TMatch *> dropped;
        if (!ordered.empty())
            for (const TListed &l : listed)
                if (const TMatch *m = Loaded(l.id))
                    dropped.insert(m);
        const auto listedBefore = [](const TListed &a, const TListed &b) { return Before(a.key, a.id, b.key, b.id); };
        const bool sorted = std::is_sorted(listed.begin(), listed.end(), listedBefore);
        if (sorted && ordered.empty()) {
            listed.clear();
            return;
        }
        std::vector<size_t> order(listed.size());
        for (size_t i = 0; i < order.size(); ++i)
            order[i] = i;
        if (!sorted)
            std::stable_sort(order.begin(), order.end(), [&](size_t a, size_t b) { return listedBefore(listed[a], listed[b]); });
        const size_t n = ordered.size(), m = order.size();
        if (dropped.isEmpty() && n > 0 && ordered.capacity() >= n + m) {
            // In place from the back, into the room kept for the list: no year-sized memory anew.
            ordered.resize(n + m);
            size_t i = n, j = m, k = n + m;
            while (j > 0) {
                const TListed &l = listed[order[j - 1]];
                if (i > 0 && !Before(keyed[i - 1].key, keyed[i - 1].id, l.key, l.id))
                    ordered[--k] = std::move(ordered[--i]);
                else
                    ordered[--k] = std::move(items[order[--j]]);
            }
            items.swap(ordered);
        } else {
            std::vector<std::unique_ptr<TMatch>> all;
            all.reserve(items.size() + n - size_t(dropped.size()));
            size_t i = 0;
            for (size_t j = 0; j < n; ++j) {
                if (!dropped.isEmpty() && dropped.contains(ordered[j].get()))
                    continue;
                const TKeyed &k = keyed[j];
                while (i < m && !Before(k.key, k.id, listed[order[i]].key, listed[order[i]].id))
                    all.push_back(std::move(items[order[i++]]));
                all.push_back(std::move(ordered[j]));
            }
            while (i < m)
                all.push_back(std::move(items[order[i++]]));
            items.swap(all);
        }
        ordered.clear();
        listed.clear();
    }

    TSoccerManager &s;
    TYearFilter filter;
    sqlite3 *db = nullptr;
    std::unique_ptr<TStatement> query, ask, teamQuery;
    int col[7]{};
    int teamCol[3]{};
    static constexpr size_t cPiece = 65536;
    std::vector<std::vector<qint64>> candidates;
    TYearIds ids;
    int listNext = 0;
    // The year's matches the list held when the load began.
    int held = 0;
    // The matches read, in the order of their IDs, then in the archive's.
    std::vector<std::unique_ptr<TMatch>> loaded, ordered;
    std::vector<TKeyed> keyed;
    std::unique_ptr<TKeyed[]> merged;
    size_t sortWidth = 0, sortFrom = 0;
    std::vector<TListed> listed;
    QHash<qint64, TTeam *> teamCache;
    int teamsSeen = 0;
    quint64 teamRemovals = 0;
    QSet<qint64> missingTeams;
    QString missingNames[2];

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
        d->Finish(true);
        throw;
    }
    d->Finish(false);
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
