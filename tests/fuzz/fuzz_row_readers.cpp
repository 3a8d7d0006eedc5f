// libFuzzer target over the row readers: the input bytes decide a small "Aerokick.db" (rows of
// Teams, Match and MatchErgebnisse holding values of any SQLite type, sometimes tables of another
// layout); the readers run on its rows directly, then a manager opened on the file loads the years
// present and every loaded match is touched. A crash, a sanitizer report, an exception other than
// EAerokickDBError or a loaded value that contradicts a plainly stored one is a finding.
#include "AerokickDB.h"
#include "AerokickObjects.h"

#include <QCoreApplication>
#include <QDir>
#include <QFile>
#include <QHash>
#include <QSqlDatabase>
#include <QSqlError>
#include <QSqlQuery>
#include <QSqlRecord>
#include <QTemporaryDir>
#include <QVariant>

#include <algorithm>
#include <cmath>
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <iterator>
#include <limits>
#include <vector>

namespace {

// Reads the input front to back; once it is used up every read gives zeros.
class Input {
public:
    // Keeps only the pointer and size, so the caller's buffer must outlive every read made through
    // this object.
    Input(const uint8_t *data, size_t size) : fData(data), fSize(size) {}
    // Past the end it returns 0 without moving on, so a short input still drives every later
    // choice the same way each time.
    uint8_t Byte() { return fPos < fSize ? fData[fPos++] : 0; }
    // Big-endian: the first byte read becomes the most significant, so the bytes 0x01, 0x02 with n
    // = 2 give 0x0102 = 258. With n above 8 the earliest bytes are shifted out of the 64-bit
    // value.
    uint64_t Bytes(int n)
    {
        uint64_t v = 0;
        for (int i = 0; i < n; ++i)
            v = (v << 8) | Byte();
        return v;
    }
    QByteArray Chunk(int maxLen)
    {
        // The length byte is taken modulo maxLen + 1, giving 0..maxLen; with maxLen 24 a byte of
        // 30 gives length 5. Once the input is used up the length is 0 and the chunk is empty.
        const int len = Byte() % (maxLen + 1);
        QByteArray out;
        for (int i = 0; i < len; ++i)
            out.append(static_cast<char>(Byte()));
        return out;
    }

private:
    const uint8_t *fData;
    size_t fSize;
    size_t fPos = 0;
};

// Aborting makes libFuzzer keep the current input as a crash; [[noreturn]] lets callers go on as
// if the bad case cannot continue.
[[noreturn]] void Finding(const char *what, const QString &detail = {})
{
    std::fprintf(stderr, "FINDING: %s %s\n", what, detail.toUtf8().constData());
    std::abort();
}

// Integers at and just past the 32-bit and 64-bit edges, picked by one byte in case 4 of Value.
const qint64 kInts[] = {0,
                        1,
                        -1,
                        2,
                        std::numeric_limits<qint32>::max(),
                        std::numeric_limits<qint32>::min(),
                        qint64(std::numeric_limits<qint32>::max()) + 1,
                        qint64(std::numeric_limits<qint32>::min()) - 1,
                        0xFFFFFFFFLL,
                        4294901760LL, // opaque red as stored
                        4278190335LL, // opaque blue as stored
                        0x100000000LL,
                        0x100000005LL,
                        qint64(0xFFFFFFFF00000000ULL),
                        std::numeric_limits<qint64>::max(),
                        std::numeric_limits<qint64>::min()};

// Reals for case 5 of Value: fractions, signed zero, infinities, NaN and values on both sides of
// the 32-bit integer limits.
const double kReals[] = {0.5,
                         -0.0,
                         1.0,
                         3.999,
                         -2.5,
                         1e300,
                         -1e300,
                         std::numeric_limits<double>::infinity(),
                         -std::numeric_limits<double>::infinity(),
                         std::numeric_limits<double>::quiet_NaN(),
                         2147483647.9,
                         2147483648.0,
                         -2147483649.0,
                         9.3e18,
                         4294901760.0,
                         2460000.5, // a Julian day number, which strftime reads as a date
                         45700.25};

// Texts for case 6 of Value: well-formed and malformed dates and times, boolean and number
// spellings, and plain words.
const char *const kTexts[] = {"2025-02-03",
                              "2025-13-45",
                              "x",
                              "",
                              "2024-02-29",
                              "2023-02-29",
                              "0000-01-01",
                              "9999-12-31",
                              "2025-02-03 23:59:59",
                              "2025-02-03T10:00",
                              "20250203",
                              "2025-2-3",
                              " 2025-02-03 ",
                              "1899-12-30",
                              "-0001-01-01",
                              "2025-02-03xyz",
                              "09:05:03.007",
                              "23:59:59.999",
                              "24:00:00.000",
                              "12:00",
                              "12:00:00",
                              "23:59:59.9999",
                              "25:61:61",
                              "09:05:03.5",
                              "09:05:03.",
                              "09:05:03.5e308",
                              "00:00:00.000",
                              "-1:00:00",
                              "true",
                              "false",
                              "TRUE",
                              "NaN",
                              "inf",
                              " 42 ",
                              "1e3",
                              "0x10",
                              "99999999999",
                              "-2147483648",
                              "4294901760",
                              "\xC3\x84\xC3\x96\xC3\x9C\xC3\x9F", // ÄÖÜß
                              "Adler"};

// One value of any SQLite storage class.
QVariant Value(Input &in)
{
    // One selector byte modulo 10 picks the kind: cases 0 to 8 as listed, 9 falls to the default.
    switch (in.Byte() % 10) {
    case 0:
        return QVariant(); // NULL
    case 1:
        // byte % 8 gives 0..7, minus 1 gives -1..6; the range is small so IDs in different tables
        // often match and results do point at matches and teams.
        return QVariant(qlonglong(in.Byte() % 8) - 1); // -1..6: keys that meet each other
    case 2:
        // The cast to qint32 sign-extends, so four 0xFF bytes give -1 rather than 4294967295.
        return QVariant(qlonglong(static_cast<qint32>(in.Bytes(4))));
    case 3:
        // All 64 bits as a signed value, so a leading byte of 0x80 or more gives a negative
        // number.
        return QVariant(qlonglong(in.Bytes(8)));
    case 4:
        return QVariant(qlonglong(kInts[in.Byte() % std::size(kInts)]));
    case 5: {
        // One byte chooses between the table and raw bits; raw bits can be any double, NaNs with
        // payloads and subnormals among them.
        if (in.Byte() % 2)
            return QVariant(kReals[in.Byte() % std::size(kReals)]);
        const uint64_t bits = in.Bytes(8);
        double d;
        std::memcpy(&d, &bits, sizeof d);
        return QVariant(d);
    }
    case 6:
        return QVariant(QString::fromUtf8(kTexts[in.Byte() % std::size(kTexts)]));
    case 7:
        return QVariant(QString::fromUtf8(in.Chunk(24)));
    case 8:
        // A QByteArray binds as a blob, not as text.
        return QVariant(in.Chunk(24)); // blob
    default: {
        // Raw UTF-16 units, lone surrogates included.
        const QByteArray raw = in.Chunk(16);
        QString s;
        // Each pair of bytes forms one big-endian UTF-16 unit; an odd last byte is dropped, so a
        // 5-byte chunk gives 2 units.
        for (int i = 0; i + 1 < raw.size(); i += 2)
            s.append(QChar(static_cast<char16_t>((uint8_t(raw[i]) << 8) | uint8_t(raw[i + 1]))));
        return QVariant(s);
    }
    }
}

// One table form for a run: its create statement and the columns FillTable may fill, in that
// order.
struct Layout {
    const char *create; // nullptr: the program's own statement
    std::vector<const char *> columns;
};

// Entry 0 is the program's own form; the others drop, reorder, retype, recase or add columns. Bits
// 0 and 1 of the flags byte choose the entry.
const Layout kTeams[] = {
    {nullptr, {"ID", "TeamName", "TeamFarbe"}},
    {"CREATE TABLE Teams (Name TEXT, Colour REAL)", {"Name", "Colour"}},
    {"CREATE TABLE Teams (TeamFarbe TEXT, TeamName BLOB, ID)", {"TeamFarbe", "TeamName", "ID"}},
    {"CREATE TABLE Teams (id INTEGER PRIMARY KEY, teamname, TEAMFARBE, extra)", {"id", "teamname", "TEAMFARBE", "extra"}},
};
const Layout kMatch[] = {
    {nullptr, {"ID", "Datum", "Uhrzeit", "Team1ID", "Team2ID", "Fertig"}},
    {"CREATE TABLE Match (ID, Datum, Uhrzeit, Team1ID, Team2ID, Fertig)",
     {"ID", "Datum", "Uhrzeit", "Team1ID", "Team2ID", "Fertig"}},
    {"CREATE TABLE Match (ID INTEGER PRIMARY KEY, Datum TEXT)", {"ID", "Datum"}},
    {"CREATE TABLE Match (Datum, ID, Fertig, Team2ID, Team1ID, Uhrzeit, More)",
     {"Datum", "ID", "Fertig", "Team2ID", "Team1ID", "Uhrzeit", "More"}},
};
const Layout kErgebnisse[] = {
    {nullptr, {"ID", "MatchID", "TeamID", "Runde1", "Runde2", "Runde3", "Runde4"}},
    {"CREATE TABLE MatchErgebnisse (ID, MatchID, TeamID, Runde1, Runde2, Runde3, Runde4)",
     {"ID", "MatchID", "TeamID", "Runde1", "Runde2", "Runde3", "Runde4"}},
    {"CREATE TABLE MatchErgebnisse (ID INTEGER PRIMARY KEY, MatchID, TeamID, Runde1)",
     {"ID", "MatchID", "TeamID", "Runde1"}},
    {"CREATE TABLE MatchErgebnisse (MatchID, TeamID)", {"MatchID", "TeamID"}},
};

// Only used for setup statements, which must succeed; if one fails the run could not build the
// database it meant to test.
void Exec(QSqlDatabase &db, const QString &sql)
{
    QSqlQuery q(db);
    if (!q.exec(sql))
        Finding("writing the database failed:", sql + ": " + q.lastError().text());
}

// Inserts rows; a row the table refuses (a duplicate or non-integer key) is left out.
void FillTable(QSqlDatabase &db, const char *table, const Layout &layout, int rows, Input &in)
{
    for (int r = 0; r < rows; ++r) {
        QStringList cols, marks;
        QVariantList values;
        // Bit c of the mask leaves column c out so the table's default or NULL fills it; mask
        // 0b101 skips columns 0 and 2. Only the first 8 columns can be skipped, and no layout here
        // has more than 7.
        const unsigned mask = in.Byte();
        for (size_t c = 0; c < layout.columns.size(); ++c) {
            if (c < 8 && (mask >> c) & 1)
                continue; // left to its default
            cols << layout.columns[c];
            marks << "?";
            // A value is read only for included columns, so the mask also decides how much input
            // each row uses.
            values << Value(in);
        }
        QSqlQuery q(db);
        // With every column skipped the statement uses DEFAULT VALUES, since an empty column list
        // is not valid SQL.
        const QString sql = cols.isEmpty() ? QString("INSERT INTO %1 DEFAULT VALUES").arg(table)
                                           : QString("INSERT INTO %1 (%2) VALUES (%3)")
                                                 .arg(table, cols.join(", "), marks.join(", "));
        // Column names come from the layouts here, so a statement that does not prepare is a
        // finding, not bad input.
        if (!q.prepare(sql))
            Finding("prepare failed:", sql + ": " + q.lastError().text());
        for (const QVariant &v : values)
            q.addBindValue(v);
        // A refused row is expected (duplicate or non-integer key, table full) and only logged
        // when AEROKICK_FUZZ_VERBOSE is set.
        if (!q.exec() && qEnvironmentVariableIsSet("AEROKICK_FUZZ_VERBOSE"))
            std::fprintf(stderr, "row left out: %s: %s\n", sql.toUtf8().constData(), q.lastError().text().toUtf8().constData());
    }
}

// Rows come back in rowid order, the same order RunOne uses to read rowids and years, so index i
// means the same row in both lists.
std::vector<QSqlRecord> ReadTable(QSqlDatabase &db, const char *table)
{
    std::vector<QSqlRecord> out;
    QSqlQuery q(db);
    q.setForwardOnly(true);
    if (!q.exec(QString("SELECT * FROM %1 ORDER BY rowid").arg(table)))
        return out; // a table without rowid order is not made here
    while (q.next())
        out.push_back(q.record());
    return out;
}

// True only for a value stored as an integer inside the 32-bit range, optionally giving it;
// CheckLoaded compares loaded values only against stored ones that pass this.
bool PlainInt(const QVariant &v, qint64 *out = nullptr)
{
    if (v.typeId() != QMetaType::LongLong)
        return false;
    const qint64 x = v.toLongLong();
    if (x < std::numeric_limits<qint32>::min() || x > std::numeric_limits<qint32>::max())
        return false;
    if (out)
        *out = x;
    return true;
}

// A row whose ID is beyond 32 bits reads as 0, so two rows can stand for one ID; the first one
// read wins, and which one that is only the query order tells.
bool OnlyOneReadsAs(const std::vector<QSqlRecord> &rows, qint64 id)
{
    // Counts the rows whose ID the program's own reader turns into id; more than one means the
    // check cannot tell which row a loaded object came from.
    int n = 0;
    for (const QSqlRecord &r : rows)
        n += AerokickRow::ReadInt32(r.value("ID")) == id;
    return n == 1;
}

// Keeps the reads of Touch from being optimised away.
volatile quint64 gSink = 0;

// Touches everything a screen could read of a match.
void Touch(TMatch &m)
{
    // Whatever rows exist, every match must carry two results.
    if (m.Ergebnisse().Count() != 2)
        Finding("a match without exactly two results");
    // A match's set number must stay within 1..4, its Datum must be a whole day count and its
    // Uhrzeit a fraction of one day.
    if (m.AktRunde() < 1 || m.AktRunde() > 4)
        Finding("set number out of range");
    if (!std::isfinite(m.Datum()) || m.Datum() != std::trunc(m.Datum()))
        Finding("Datum with a time part", QString::number(m.Datum()));
    if (!std::isfinite(m.Uhrzeit()) || m.Uhrzeit() < 0 || m.Uhrzeit() >= 1)
        Finding("Uhrzeit outside one day", QString::number(m.Uhrzeit()));
    // The conversions run for what sanitizers may catch; their text lengths go into the sink so
    // the calls are not dropped.
    const QDateTime at = AerokickTime::ToDateTime(m.GetAsDateTime());
    // Unsigned: IDs are 64-bit, and a sum of them may wrap without meaning anything.
    quint64 sink = at.toString("yyyy_MM_dd_HH_mm_ss").size();
    sink += quint64(AerokickTime::DateText(m.Datum()).size() + AerokickTime::TimeText(m.Uhrzeit()).size());
    for (int side = 1; side <= 2; ++side) {
        TTeam *t = m.GetTeam(side);
        sink += quint64(t->TeamName().toUtf8().size()) + t->TeamFarbe() + quint64(t->Id());
    }
    for (int i = 0; i < 2; ++i) {
        TErgebnis *e = m.Ergebnisse().Items(i);
        // Added set by set, as the count does: a step out of range is an overflow even if the total fits.
        qint64 wide = 0;
        bool fits = true;
        // Example: sets INT_MAX, 1, -1, 0 end at INT_MAX, but the second partial sum is INT_MAX +
        // 1, so fits turns false and Summe must throw.
        for (int k = 1; k <= 4; ++k) {
            wide += *e->RundePtr(k);
            fits = fits && wide >= std::numeric_limits<int>::min() && wide <= std::numeric_limits<int>::max();
        }
        // Summe must either return exactly the wide sum when every step fits, or throw
        // EIntOverflow, and only when some step did not fit.
        try {
            const int sum = e->Summe();
            if (!fits || sum != wide)
                Finding("wrong sum of a result", QString::number(wide));
        } catch (const EIntOverflow &) {
            if (fits)
                Finding("overflow reported for a sum that fits", QString::number(wide));
        }
        sink += quint64(e->Id()) + quint64(e->MatchId()) + quint64(e->TeamId());
    }
    gSink = sink;
}

// What a match loaded from rows of the program's own layout must say, where the row is plain.
void CheckLoaded(TSoccerManager &mgr, const std::vector<QSqlRecord> &teams, const std::vector<QSqlRecord> &matches,
                 const std::vector<QSqlRecord> &results, const QHash<qint64, QString> &yearOfRowid,
                 const std::vector<qint64> &matchRowids)
{
    // Result rows are compared only when every result row in the table has plain-integer MatchID
    // and TeamID.
    bool plainKeys = true;
    for (const QSqlRecord &r : results)
        plainKeys = plainKeys && PlainInt(r.value("MatchID")) && PlainInt(r.value("TeamID"));

    // matches[i] and matchRowids[i] come from reads in the same rowid order; RunOne aborts earlier
    // if their sizes differ.
    for (size_t i = 0; i < matches.size(); ++i) {
        const QSqlRecord &row = matches[i];
        qint64 id = 0;
        // The archive asks for a year by its decimal digits: "0999" or "-001" is never asked for.
        const QString year = yearOfRowid.value(matchRowids[i]);
        // Skipped: an ID that is not plain, a Datum from which SQLite reads no year, a year that
        // toInt does not give back unchanged ("0999" becomes 999), or an ID two rows share.
        if (!PlainInt(row.value("ID"), &id) || year.isEmpty() || year != QString::number(year.toInt()) ||
            !OnlyOneReadsAs(matches, id))
            continue;
        // Counts loaded matches with this ID; anything but one is a finding, so m is set whenever
        // the checks below run.
        int found = 0;
        TMatch *m = nullptr;
        for (const auto &held : mgr.Matches())
            if (held->Id() == id) {
                ++found;
                m = held.get();
            }
        if (found != 1)
            Finding("a stored match is not loaded exactly once, ID", QString::number(id));
        qint64 v = 0;
        // Fertig is compared only when stored as a plain integer, where any nonzero value means
        // finished.
        if (PlainInt(row.value("Fertig"), &v) && m->Fertig() != (v != 0))
            Finding("Fertig read wrongly, match", QString::number(id));
        for (int side = 1; side <= 2; ++side)
            if (PlainInt(row.value(side == 1 ? "Team1ID" : "Team2ID"), &v) && m->GetTeam(side)->Id() != v)
                Finding("team ID read wrongly, match", QString::number(id));
        // Datum is compared only for exactly ten characters that parse as yyyy-MM-dd: "2025-02-03"
        // is checked, "2025-2-3" is not.
        const QString datum = row.value("Datum").typeId() == QMetaType::QString ? row.value("Datum").toString() : QString();
        const QDate date = QDate::fromString(datum, "yyyy-MM-dd");
        if (datum.size() == 10 && date.isValid() && AerokickTime::DaysToDate(m->Datum()) != date)
            Finding("Datum read wrongly:", datum);
        // Uhrzeit is compared only for exactly twelve characters in HH:mm:ss.zzz: "09:05:03.007"
        // is checked, "12:00" is not.
        const QString zeit = row.value("Uhrzeit").typeId() == QMetaType::QString ? row.value("Uhrzeit").toString() : QString();
        const QTime time = QTime::fromString(zeit, "HH:mm:ss.zzz");
        if (zeit.size() == 12 && time.isValid() && AerokickTime::FractionToTime(m->Uhrzeit()) != time)
            Finding("Uhrzeit read wrongly:", zeit);

        for (int side = 1; side <= 2; ++side) {
            TTeam *t = m->GetTeam(side);
            for (const QSqlRecord &tr : teams) {
                qint64 tid = 0;
                // Only a team row whose plain ID equals the loaded team's ID, and which alone
                // reads as that ID, is compared.
                if (!PlainInt(tr.value("ID"), &tid) || tid != t->Id() || !OnlyOneReadsAs(teams, tid))
                    continue;
                const QVariant name = tr.value("TeamName");
                // The name is compared only when stored as text that is valid UTF-16, so the lone
                // surrogates of case 9 of Value are left out.
                if (name.typeId() == QMetaType::QString && name.toString().isValidUtf16() &&
                    t->TeamName() != name.toString())
                    Finding("team name read wrongly:", QString("team %1 stored '%2', loaded '%3'").arg(tid).arg(name.toString(), t->TeamName()));
                const QVariant farbe = tr.value("TeamFarbe");
                // Only the low 32 bits of an integer colour are compared; a low part of 0 is
                // skipped, since a loaded team always has a nonzero colour.
                if (farbe.typeId() == QMetaType::LongLong) {
                    const quint32 low = static_cast<quint32>(farbe.toLongLong());
                    if (low != 0 && t->TeamFarbe() != low)
                        Finding("team colour read wrongly:", farbe.toString());
                }
            }
            if (!plainKeys)
                continue;
            // The first result row in rowid order with this match and team; the loaded result must
            // come from it.
            const QSqlRecord *first = nullptr;
            for (const QSqlRecord &rr : results)
                if (rr.value("MatchID").toLongLong() == id && rr.value("TeamID").toLongLong() == t->Id()) {
                    first = &rr;
                    break;
                }
            TErgebnis *e = m->Ergebnisse().Items(side - 1);
            // Without a row the result keeps ID -1 and sums to 0.
            if (!first) {
                if (e->Id() != -1 || e->Summe() != 0)
                    Finding("a result without a row was filled, match", QString::number(id));
                continue;
            }
            if (PlainInt(first->value("ID"), &v) && e->Id() != v)
                Finding("result taken from another row, match", QString::number(id));
            if (e->MatchId() != id)
                Finding("result not tied to its match", QString::number(id));
            for (int k = 1; k <= 4; ++k)
                if (PlainInt(first->value(QString("Runde%1").arg(k)), &v) && *e->RundePtr(k) != v)
                    Finding("goal count read wrongly, match", QString::number(id));
        }
    }
}

// Adjacent matches must rise by whole day, then by milliseconds of the time, then by ID.
void CheckSorted(TListOfMatch &list)
{
    for (int i = 1; i < list.Count(); ++i) {
        TMatch *a = list[i - 1], *b = list[i];
        const qint64 da = qint64(std::trunc(a->Datum())), db = qint64(std::trunc(b->Datum()));
        const qint64 ma = AerokickTime::FractionToMillis(a->Uhrzeit()), mb = AerokickTime::FractionToMillis(b->Uhrzeit());
        if (da > db || (da == db && (ma > mb || (ma == mb && a->Id() > b->Id()))))
            Finding("matches not sorted by date and time");
    }
}

QTemporaryDir &Dir()
{
    // Created once, on first use, and kept for the whole process; it is also the working
    // directory.
    static QTemporaryDir dir(QDir::tempPath() + "/aerokick-fuzz-XXXXXX");
    return dir;
}

void RunOne(const uint8_t *data, size_t size)
{
    Input in(data, size);
    // Bits 0-1 pick the Teams layout, 2-3 the Match layout, 4-5 the results layout, bit 6 adds a
    // year; flags 0x46 give layouts 2, 1 and 0 plus an extra year.
    const uint8_t flags = in.Byte();
    const int teamLayout = flags & 3, matchLayout = (flags >> 2) & 3, ergLayout = (flags >> 4) & 3;
    // Checks of loaded values against stored ones run only when all three tables use the program's
    // own form.
    const bool ownLayout = teamLayout == 0 && matchLayout == 0 && ergLayout == 0;
    const QString path = Dir().filePath(cDatabaseName);
    // Each input starts from a new file, so rows of one run never reach the next.
    QFile::remove(path);

    std::vector<QSqlRecord> teams, matches, results;
    std::vector<qint64> matchRowids;
    QHash<qint64, QString> yearOfRowid;
    std::vector<int> years;
    {
        // A connection name of its own; it is removed only after the block ends, when no
        // QSqlDatabase copy still refers to it.
        QSqlDatabase db = QSqlDatabase::addDatabase("QSQLITE", "fuzz-writer");
        db.setDatabaseName(path);
        if (!db.open())
            Finding("cannot create the database:", db.lastError().text());
        // Journal in memory and no syncs: the file only has to live for one run.
        Exec(db, "PRAGMA journal_mode = MEMORY");
        Exec(db, "PRAGMA synchronous = OFF");
        // A layout without its own statement uses the manager's.
        Exec(db, kTeams[teamLayout].create ? kTeams[teamLayout].create : TAerokickDBManager::cCreateTeams);
        Exec(db, kMatch[matchLayout].create ? kMatch[matchLayout].create : TAerokickDBManager::cCreateMatch);
        Exec(db, kErgebnisse[ergLayout].create ? kErgebnisse[ergLayout].create : TAerokickDBManager::cCreateErgebnisse);
        // Each row commits by itself: a row past the largest ID fails as "full" and would roll back a whole transaction.
        FillTable(db, "Teams", kTeams[teamLayout], in.Byte() % 6, in);
        // One byte each sets the row counts: teams 0..5, matches 0..7, results 0..11.
        FillTable(db, "Match", kMatch[matchLayout], in.Byte() % 8, in);
        FillTable(db, "MatchErgebnisse", kErgebnisse[ergLayout], in.Byte() % 12, in);
        // Read back after filling, so the lists hold only the rows the tables accepted.
        teams = ReadTable(db, "Teams");
        matches = ReadTable(db, "Match");
        results = ReadTable(db, "MatchErgebnisse");
        {
            QSqlQuery q(db);
            // strftime gives the year SQLite itself reads from Datum, or NULL when it reads none;
            // NULL turns into empty text and adds no year.
            q.exec("SELECT rowid, strftime('%Y', Datum) FROM Match ORDER BY rowid");
            while (q.next()) {
                matchRowids.push_back(q.value(0).toLongLong());
                const QString y = q.value(1).toString();
                yearOfRowid.insert(q.value(0).toLongLong(), y);
                bool ok = false;
                const int year = y.toInt(&ok);
                if (ok && std::find(years.begin(), years.end(), year) == years.end())
                    years.push_back(year);
            }
        }
        // Two bytes as a signed 16-bit year, so 0xFFFF gives -1: years with no stored match or a
        // negative one are loaded too.
        if (flags & 0x40)
            years.push_back(static_cast<qint16>(in.Bytes(2)));
        db.close();
    }
    QSqlDatabase::removeDatabase("fuzz-writer");
    if (matchRowids.size() != matches.size())
        Finding("row count changed between two reads");

    // The readers straight on the rows, whatever the layout.
    for (const QSqlRecord &r : teams) {
        TTeam t;
        // The given default colour must leave no team with colour 0, whatever the row holds.
        t.AssignDS(r, cColorRed);
        if (t.TeamFarbe() == 0)
            Finding("a team without a colour");
    }
    for (const QSqlRecord &r : matches) {
        TMatch m;
        m.AssignDS(r);
        // Result rows go to sides 0 and 1 in turn, later rows replacing earlier ones.
        for (size_t i = 0; i < results.size(); ++i)
            m.AssignErgebnis(static_cast<int>(i % 2), results[i]);
        Touch(m);
    }
    if (!matches.empty()) {
        TMatch m;
        try {
            // Index 2 must throw EArgumentOutOfRange; a match row serves as the record since it
            // must be refused before being read.
            m.AssignErgebnis(2, matches[0]);
            Finding("a third result was accepted");
        } catch (const EArgumentOutOfRange &) {
        }
    }

    // The manager on the file, as the archive loads it.
    TSoccerManager mgr;
    if (!mgr.HasConnection())
        Finding("the database could not be opened");
    // Foreign layouts may throw EAerokickDBError on load; only the program's own layout must load
    // cleanly.
    for (int year : years) {
        try {
            mgr.LoadMatches(year);
        } catch (const EAerokickDBError &e) {
            if (ownLayout)
                Finding("loading the program's own layout failed:", e.Message());
        }
        CheckSorted(mgr.Matches());
        const int held = mgr.Matches().Count();
        try {
            // A second load of the same year must leave the match count unchanged.
            mgr.LoadMatches(year);
        } catch (const EAerokickDBError &) {
        }
        if (mgr.Matches().Count() != held)
            Finding("loading a year twice added matches");
    }
    for (const auto &m : mgr.Matches())
        Touch(*m);
    // The teams the manager holds must have a nonzero colour too.
    for (const auto &t : mgr.Teams())
        if (t->TeamFarbe() == 0)
            Finding("a cached team without a colour");
    if (ownLayout)
        CheckLoaded(mgr, teams, matches, results, yearOfRowid, matchRowids);
}

// Drops every Qt message except a fatal one, which aborts like a finding.
void Quiet(QtMsgType type, const QMessageLogContext &, const QString &msg)
{
    if (type == QtFatalMsg) {
        std::fprintf(stderr, "Qt fatal: %s\n", msg.toUtf8().constData());
        std::abort();
    }
}

} // namespace

extern "C" int LLVMFuzzerInitialize(int *argc, char ***argv)
{
    // Missing fields of foreign layouts make Qt warn on every read.
    qInstallMessageHandler(Quiet);
    // Static so the application object outlives each input.
    static QCoreApplication app(*argc, *argv);
    // The manager opens its database by name in the current directory, where RunOne writes
    // cDatabaseName.
    if (!Dir().isValid() || !QDir::setCurrent(Dir().path()))
        Finding("no working folder");
    return 0;
}

extern "C" int LLVMFuzzerTestOneInput(const uint8_t *data, size_t size)
{
    // EAerokickDBError is the only exception allowed out of a run; any other kind aborts as a
    // finding.
    try {
        RunOne(data, size);
    } catch (const EAerokickDBError &) {
        // The data-access layer's own error is what the screens show; not a finding.
    } catch (const std::exception &e) {
        Finding("uncaught exception:", QString::fromUtf8(e.what()));
    } catch (...) {
        Finding("uncaught exception of unknown type");
    }
    return 0;
}
