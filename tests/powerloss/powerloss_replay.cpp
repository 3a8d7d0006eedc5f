// Replay of the power-loss log: parsing, building a copy at a cut point, checking the copy.
#include "powerloss_replay.h"

#include "core_test_support.h"

#include <QDir>
#include <QFile>
#include <QSqlDatabase>
#include <QSqlError>
#include <algorithm>
#include <cstring>
#include <map>
#include <random>

namespace powerloss {

bool ReadLog(const QString &path, std::vector<Event> *events, QString *error)
{
    QFile f(path);
    if (!f.open(QIODevice::ReadOnly)) {
        *error = "cannot read " + path;
        return false;
    }
    const QByteArray all = f.readAll();
    qsizetype pos = 0;
    while (pos < all.size()) {
        PowerlossRecord r;
        // Checking that a whole header is left guards the memcpy below; a log that stops cleanly
        // on a record boundary ends the loop instead.
        if (all.size() - pos < static_cast<qsizetype>(sizeof r)) {
            *error = QString("log ends inside a record header at byte %1").arg(pos);
            return false;
        }
        std::memcpy(&r, all.constData() + pos, sizeof r);
        pos += sizeof r;
        // Compared as unsigned against the bytes left, so an oversized length from a damaged
        // header fails here rather than being cut down when cast to qsizetype.
        if (static_cast<quint64>(all.size() - pos) < r.length) {
            *error = QString("log ends inside a record at byte %1").arg(pos);
            return false;
        }
        // Events are appended to the caller's vector, so records parsed before a failure stay in
        // it.
        events->push_back(Event{static_cast<PowerlossEvent>(r.type), static_cast<PowerlossFile>(r.file), r.offset,
                                r.writes, all.mid(pos, static_cast<qsizetype>(r.length))});
        pos += static_cast<qsizetype>(r.length);
    }
    return true;
}

namespace {

// A mark's text: "begin|end LABEL", then key=value lines, then optionally "--state--" and a dump.
struct ParsedMark {
    bool begin = false;
    QString label;
    Items items;
    QString state;
};

// For "end set-end 1.1\nteam 1=A|red", begin is false, the label is "set-end 1.1" (everything
// after the first space) and the one item is "team 1" = "A|red"; lines with no '=' or a leading
// '=' are skipped, and a repeated key keeps its last value.
ParsedMark ParseMark(const QByteArray &text)
{
    ParsedMark m;
    const QString s = QString::fromUtf8(text);
    const qsizetype stateAt = s.indexOf("\n--state--\n");
    const QStringList lines = (stateAt < 0 ? s : s.left(stateAt)).split('\n');
    if (stateAt >= 0)
        m.state = s.mid(stateAt + 11);
    m.begin = lines[0].startsWith("begin ");
    m.label = lines[0].section(' ', 1);
    for (qsizetype i = 1; i < lines.size(); ++i) {
        const qsizetype eq = lines[i].indexOf('=');
        if (eq > 0)
            m.items.insert(lines[i].left(eq), lines[i].mid(eq + 1));
    }
    return m;
}

constexpr qint64 kPage = 4096;

struct Op {
    const Event *event;
    qint64 from, to; // the part of a write this piece covers
};

// Ops are kept in log order; durableOps counts those covered by the last sync, and existDurable
// and unlinkDurable say whether the creation and the unlink were synced.
struct Incarnation {
    std::vector<Op> ops;
    size_t durableOps = 0;
    bool existDurable = false;
    bool unlinked = false;
    bool unlinkDurable = false;
};

// A truncate sets the size to its offset. A write piece grows the file with zeros up to its end,
// so a later page can land without an earlier one and leave a zero gap.
void Apply(QByteArray &bytes, const Op &op)
{
    if (op.event->type == kPowerlossTruncate) {
        bytes.resize(op.event->offset, '\0');
        return;
    }
    const qint64 end = op.event->offset + op.to;
    if (bytes.size() < end)
        bytes.resize(end, '\0');
    std::memcpy(bytes.data() + op.event->offset + op.from, op.event->data.constData() + op.from,
                static_cast<size_t>(op.to - op.from));
}

// Each write split at page boundaries: pages reach the disk one by one.
std::vector<Op> Pieces(const Op &op)
{
    if (op.event->type != kPowerlossWrite)
        return {op};
    std::vector<Op> out;
    qint64 from = 0;
    const qint64 size = op.event->data.size();
    while (from < size) {
        // Offset 4094 with 4 bytes: from 0 gives pageEnd 4096 and to 2; from 2 gives pageEnd 8192
        // and to 4, so the pieces are [0,2) and [2,4).
        const qint64 pageEnd = (op.event->offset + from) / kPage * kPage + kPage;
        const qint64 to = std::min(size, pageEnd - op.event->offset);
        out.push_back(Op{op.event, from, to});
        from = to;
    }
    return out;
}

// Synced ops are replayed in order. Each later piece is kept with probability one half, and the
// kept pieces are shuffled, so an older write may land after a newer one, as in the "AC" case.
FileImage Content(const Incarnation &inc, std::mt19937 &rng)
{
    FileImage image;
    image.exists = true;
    for (size_t i = 0; i < inc.durableOps; ++i)
        Apply(image.bytes, inc.ops[i]);
    std::vector<Op> pending;
    std::bernoulli_distribution keep(0.5);
    for (size_t i = inc.durableOps; i < inc.ops.size(); ++i)
        for (const Op &piece : Pieces(inc.ops[i]))
            if (keep(rng))
                pending.push_back(piece);
    std::shuffle(pending.begin(), pending.end(), rng);
    for (const Op &op : pending)
        Apply(image.bytes, op);
    return image;
}

// The newest incarnation whose directory entry survived; none when its unlink did.
FileImage Resolve(const std::vector<Incarnation> &incs, std::mt19937 &rng)
{
    std::bernoulli_distribution coin(0.5);
    // Runs from the newest incarnation back; if its creation is not synced and the coin says it
    // did not survive, an older one is tried.
    for (size_t i = incs.size(); i-- > 0;) {
        const Incarnation &inc = incs[i];
        // A surviving unlink hides every older incarnation too, so the file is absent.
        if (inc.unlinked && (inc.unlinkDurable || coin(rng)))
            return {};
        if (inc.existDurable || coin(rng))
            return Content(inc, rng);
    }
    return {};
}

} // namespace

// A begin mark opens a store. An end mark fills only the newest store, and only when the labels
// match; a store with no end keeps endEvent == beginEvent and empty items.
std::vector<StoreMarks> StoresOf(const std::vector<Event> &events)
{
    std::vector<StoreMarks> stores;
    for (size_t i = 0; i < events.size(); ++i) {
        if (events[i].type != kPowerlossMark)
            continue;
        const ParsedMark m = ParseMark(events[i].data);
        if (m.begin) {
            StoreMarks s;
            s.label = m.label;
            s.beginEvent = s.endEvent = i;
            s.writesBefore = s.writesAfter = events[i].writes;
            s.stateBefore = m.state;
            stores.push_back(s);
        } else if (!stores.empty() && stores.back().label == m.label) {
            StoreMarks &s = stores.back();
            s.endEvent = i;
            s.writesAfter = events[i].writes;
            s.items = m.items;
            s.stateAfter = m.state;
        }
    }
    return stores;
}

Image BuildImage(const std::vector<Event> &events, size_t cut, uint32_t seed)
{
    std::map<PowerlossFile, std::vector<Incarnation>> files;
    // A write or sync to a file that has no live incarnation, either never created or last
    // unlinked, starts one implicitly.
    auto current = [&files](PowerlossFile f) -> Incarnation & {
        auto &incs = files[f];
        if (incs.empty() || incs.back().unlinked)
            incs.emplace_back();
        return incs.back();
    };
    // Only events before the cut count; a cut past the end replays the whole log.
    for (size_t i = 0; i < std::min(cut, events.size()); ++i) {
        const Event &e = events[i];
        switch (e.type) {
        case kPowerlossCreate:
            files[e.file].emplace_back();
            break;
        case kPowerlossWrite:
        case kPowerlossTruncate:
            // The Op points into `events`, and a whole write is one op; it is split into pages
            // only if still unsynced at the cut.
            current(e.file).ops.push_back(Op{&e, 0, e.data.size()});
            break;
        case kPowerlossSync: {
            Incarnation &inc = current(e.file);
            // A sync makes every op so far durable, as well as the file's creation.
            inc.durableOps = inc.ops.size();
            inc.existDurable = true;
            break;
        }
        case kPowerlossDirSync:
            // A folder sync makes creations and unlinks durable for every incarnation of both
            // files.
            for (auto &[file, incs] : files)
                for (Incarnation &inc : incs) {
                    inc.existDurable = true;
                    inc.unlinkDurable = inc.unlinked;
                }
            break;
        case kPowerlossUnlink:
            // An unlink of a file never seen is ignored.
            if (!files[e.file].empty())
                files[e.file].back().unlinked = true;
            break;
        default:
            break;
        }
    }
    // Both files draw from one generator, db first, so the same events, cut and seed always give
    // the same image.
    std::mt19937 rng(seed);
    Image image;
    image.db = Resolve(files[kPowerlossDb], rng);
    image.journal = Resolve(files[kPowerlossJournal], rng);
    return image;
}

bool WriteImage(const Image &image, const QString &dir, QString *error)
{
    const std::pair<const FileImage *, const char *> files[] = {{&image.db, "Aerokick.db"},
                                                                {&image.journal, "Aerokick.db-journal"}};
    for (const auto &[file, name] : files) {
        const QString path = QDir(dir).filePath(name);
        // Removed first, so an absent file in this image leaves no file behind from the previous
        // copy.
        QFile::remove(path);
        if (!file->exists)
            continue;
        QFile f(path);
        if (!f.open(QIODevice::WriteOnly) || f.write(file->bytes) != file->bytes.size()) {
            *error = "cannot write " + path;
            return false;
        }
    }
    return true;
}

// Completed stores add their items in log order, so later stores overwrite earlier keys. A store
// that began before the cut but ended at or after it becomes `running`; if several did, the last
// one wins.
Expectation ExpectationAt(const std::vector<StoreMarks> &stores, size_t cut)
{
    Expectation e;
    for (const StoreMarks &s : stores) {
        if (s.endEvent < cut) {
            for (auto it = s.items.begin(); it != s.items.end(); ++it)
                e.stored.insert(it.key(), it.value());
        } else if (s.beginEvent < cut) {
            e.running = s.items;
        }
    }
    return e;
}

namespace {

constexpr int kSqliteError = 1; // "no such table": the schema never reached the file

} // namespace

Verdict CheckCopy(const QString &dir, const Expectation &expected)
{
    Verdict v;
    coretest::RawDb c(QDir(dir).filePath("Aerokick.db"));
    if (!c.IsOpen()) {
        v.corrupt = true;
        v.why = "open: " + c.OpenError().text();
        return v;
    }
    int code = 0;
    QString error;
    QStringList integrity;
    if (!ForEachRow(c.Db(), "PRAGMA integrity_check", [&](QSqlQuery &q) { integrity << Cell(q.value(0)); }, &code,
                    &error)) {
        v.corrupt = true;
        v.why = QString("integrity_check failed: %1 (code %2)").arg(error).arg(code);
        return v;
    }
    if (integrity != QStringList{"ok"}) {
        v.corrupt = true;
        v.why = "integrity_check: " + integrity.join("; ").left(300);
        return v;
    }
    Items found;
    // Code 1 never makes the copy corrupt. With nothing expected, it is only noted in `why`; with
    // items expected, `found` stays partial and the loop below reports the missing items as lost.
    if (!StoredItems(c.Db(), &found, &code, &error) && (code != kSqliteError || expected.stored.isEmpty())) {
        v.corrupt = code != kSqliteError;
        v.why = QString("reading the tables: %1 (code %2)").arg(error).arg(code);
        if (v.corrupt)
            return v;
    }
    for (auto it = expected.stored.begin(); it != expected.stored.end(); ++it) {
        const QString value = found.value(it.key(), "(missing)");
        // A key passes if it holds its last stored value or the running store's value. When the
        // running store lacks the key, the fallback equals the stored value, so only that value
        // passes.
        if (value != it.value() && value != expected.running.value(it.key(), it.value()))
            v.lost << QString("%1: expected %2, found %3").arg(it.key(), it.value(), value);
    }
    return v;
}

} // namespace powerloss
