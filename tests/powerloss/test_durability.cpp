// Power loss and kills around stores. The driver plays matches through TSoccerManager in a child
// process under the power-loss library, which logs every write and sync of the database and its
// journal. Power loss: copies of the files as a crash at many points could leave them must pass
// the integrity check and hold everything stored before. Kills: after a kill before or after any
// write of a store, the reopened file holds the state before the store or after it, nothing between.
// The replay's crash model has small cases of its own.
#include "powerloss_replay.h"

#include "AerokickDB.h"
#include "AerokickObjects.h"

#include <gtest/gtest.h>

#include <QDir>
#include <QProcess>
#include <QProcessEnvironment>
#include <QRegularExpression>
#include <QTemporaryDir>
#include <algorithm>
#include <cstdio>
#include <random>
#include <set>

using namespace powerloss;

namespace {

// tmpfs when there is one: the replay decides what survives, so the real syncs need not be slow.
QString ScratchTemplate()
{
    const QDir shm("/dev/shm");
    return (shm.exists() ? shm.path() : QDir::tempPath()) + "/aerokick-powerloss-XXXXXX";
}

struct DriverRun {
    QProcess::ExitStatus status = QProcess::NormalExit;
    int exitCode = -1;
    QString errors;
    std::vector<Event> events;
};

// Runs the driver in `dir` under the power-loss library; `env` adds kill settings.
DriverRun RunDriver(const QString &dir, const QStringList &args, const QMap<QString, QString> &env = {})
{
    DriverRun run;
    const QString log = dir + ".log";
    QFile::remove(log);
    QProcessEnvironment e = QProcessEnvironment::systemEnvironment();
    e.insert("LD_PRELOAD", AEROKICK_POWERLOSS_PRELOAD);
    e.insert("AEROKICK_POWERLOSS_LOG", log);
    // In a sanitizer build the library comes before the sanitizer's runtime.
    e.insert("ASAN_OPTIONS", e.value("ASAN_OPTIONS") + ":verify_asan_link_order=0");
    for (auto it = env.begin(); it != env.end(); ++it)
        e.insert(it.key(), it.value());
    QProcess p;
    p.setProcessEnvironment(e);
    p.start(AEROKICK_POWERLOSS_DRIVER, QStringList{"--dir", dir} + args);
    if (!p.waitForStarted(10000) || !p.waitForFinished(120000)) {
        run.errors = "driver did not run: " + p.errorString();
        p.kill();
        p.waitForFinished(5000);
        return run;
    }
    run.status = p.exitStatus();
    run.exitCode = p.exitCode();
    run.errors = QString::fromUtf8(p.readAllStandardError());
    QString error;
    if (!ReadLog(log, &run.events, &error))
        run.errors += "\n" + error;
    QFile::remove(log);
    return run;
}

// A case's text as a test name.
std::string Identifier(const char *text)
{
    return QString(text).replace(QRegularExpression("[^A-Za-z0-9]"), "_").toStdString();
}

// ---- the crash model of the replay ----

Event Ev(PowerlossEvent type, qint64 offset = 0, const char *data = "")
{
    return Event{type, kPowerlossDb, offset, 0, QByteArray(data)};
}

// A file image in short: "absent", or its length and each run of non-zero bytes with its offset.
std::string Describe(const FileImage &f)
{
    if (!f.exists)
        return "absent";
    QString out = QString("len %1").arg(f.bytes.size());
    for (qsizetype i = 0; i < f.bytes.size();) {
        if (f.bytes[i] == '\0') {
            ++i;
            continue;
        }
        qsizetype end = i;
        while (end < f.bytes.size() && f.bytes[end] != '\0')
            ++end;
        out += QString(" [%1:%2]").arg(i).arg(QString::fromLatin1(f.bytes.mid(i, end - i)));
        i = end;
    }
    return out.toStdString();
}

struct ReplayCase {
    const char *name;
    std::vector<Event> events;
    size_t cut; // events before the power loss
    std::set<std::string> outcomes; // every state the database file may be left in, over all orders
};

const ReplayCase kReplayCases[] = {
    {"synced write stays", {Ev(kPowerlossCreate), Ev(kPowerlossWrite, 0, "AB"), Ev(kPowerlossSync)}, 3, {"len 2 [0:AB]"}},
    {"unsynced write may be lost",
     {Ev(kPowerlossCreate), Ev(kPowerlossSync), Ev(kPowerlossWrite, 0, "AB")}, 3, {"len 0", "len 2 [0:AB]"}},
    {"unsynced overwrite leaves old or new",
     {Ev(kPowerlossCreate), Ev(kPowerlossWrite, 0, "AB"), Ev(kPowerlossSync), Ev(kPowerlossWrite, 0, "CD")}, 4,
     {"len 2 [0:AB]", "len 2 [0:CD]"}},
    {"a sync after the cut does not count",
     {Ev(kPowerlossCreate), Ev(kPowerlossSync), Ev(kPowerlossWrite, 0, "AB"), Ev(kPowerlossSync)}, 3,
     {"len 0", "len 2 [0:AB]"}},
    {"a write across a page boundary lands in two pieces",
     {Ev(kPowerlossCreate), Ev(kPowerlossSync), Ev(kPowerlossWrite, 4094, "WXYZ")}, 3,
     {"len 0", "len 4096 [4094:WX]", "len 4098 [4096:YZ]", "len 4098 [4094:WXYZ]"}},
    {"unsynced writes land in any order",
     {Ev(kPowerlossCreate), Ev(kPowerlossSync), Ev(kPowerlossWrite, 0, "A"), Ev(kPowerlossWrite, 0, "BC")}, 4,
     {"len 0", "len 1 [0:A]", "len 2 [0:BC]", "len 2 [0:AC]"}},
    {"synced truncate stays",
     {Ev(kPowerlossCreate), Ev(kPowerlossWrite, 0, "ABCD"), Ev(kPowerlossTruncate, 2), Ev(kPowerlossSync)}, 4,
     {"len 2 [0:AB]"}},
    {"an unsynced creation may be missing",
     {Ev(kPowerlossCreate), Ev(kPowerlossWrite, 0, "AB")}, 2, {"absent", "len 0", "len 2 [0:AB]"}},
    {"an unlink without a folder sync may be missing",
     {Ev(kPowerlossCreate), Ev(kPowerlossWrite, 0, "AB"), Ev(kPowerlossSync), Ev(kPowerlossUnlink)}, 4,
     {"absent", "len 2 [0:AB]"}},
    {"an unlink with a folder sync stays",
     {Ev(kPowerlossCreate), Ev(kPowerlossWrite, 0, "AB"), Ev(kPowerlossSync), Ev(kPowerlossUnlink),
      Ev(kPowerlossDirSync)},
     5, {"absent"}},
    {"a file created anew after an unlink starts empty",
     {Ev(kPowerlossCreate), Ev(kPowerlossWrite, 0, "AB"), Ev(kPowerlossSync), Ev(kPowerlossUnlink),
      Ev(kPowerlossDirSync), Ev(kPowerlossCreate), Ev(kPowerlossWrite, 1, "C"), Ev(kPowerlossSync)},
     8, {"len 2 [1:C]"}},
};

void PrintTo(const ReplayCase &c, std::ostream *os) { *os << c.name; }

class CrashModel : public ::testing::TestWithParam<ReplayCase> {};

TEST_P(CrashModel, LeavesExactlyThePossibleStates)
{
    const ReplayCase &c = GetParam();
    std::set<std::string> seen;
    for (uint32_t seed = 1; seed <= 64; ++seed)
        seen.insert(Describe(BuildImage(c.events, c.cut, seed).db));
    EXPECT_EQ(seen, c.outcomes);
}

INSTANTIATE_TEST_SUITE_P(Replay, CrashModel, ::testing::ValuesIn(kReplayCases),
                         [](const ::testing::TestParamInfo<ReplayCase> &info) { return Identifier(info.param.name); });

// ---- power loss ----

struct PowerLossFigures {
    int cuts = 0;
    int copies = 0;
    int corrupt = 0;
    int lost = 0; // copies with at least one stored item missing or changed
    QStringList examples;
};

constexpr int kMatches = 120;
constexpr int kCuts = 50;
constexpr int kOrders = 4;
// One store is one commit once stores are transactions: OFF then leaves fewer half-written files,
// about 1 in 100 copies, so the fault search looks at more orders.
constexpr int kOrdersToFindTheFault = 16;

// Plays the matches, then checks copies at kCuts points, each in every write-back order. The cut
// points are chosen at random (fixed seed) among the log events from the start, or with
// `afterFirstStore` from the end of the first store on.
PowerLossFigures PowerLoss(const QString &synchronous, int orders, bool afterFirstStore = false)
{
    PowerLossFigures f;
    QTemporaryDir scratch(ScratchTemplate());
    const QString playDir = scratch.filePath("play"), copyDir = scratch.filePath("copy");
    QDir().mkpath(playDir);
    QDir().mkpath(copyDir);
    QStringList args{"--matches", QString::number(kMatches)};
    if (!synchronous.isEmpty())
        args << "--synchronous" << synchronous;
    const DriverRun run = RunDriver(playDir, args);
    EXPECT_EQ(run.status, QProcess::NormalExit);
    EXPECT_EQ(run.exitCode, 0) << run.errors.toStdString();
    const std::vector<StoreMarks> stores = StoresOf(run.events);
    if (stores.empty()) {
        ADD_FAILURE() << "the driver marked no store: " << run.errors.toStdString();
        return f;
    }
    const size_t first = afterFirstStore ? stores.front().endEvent + 1 : 1;
    std::mt19937 pick(20261216u);
    std::uniform_int_distribution<size_t> where(first, run.events.size());
    std::set<size_t> cuts;
    while (cuts.size() < static_cast<size_t>(kCuts) && cuts.size() < run.events.size() - first + 1)
        cuts.insert(where(pick));
    for (size_t cut : cuts) {
        ++f.cuts;
        const Expectation expected = ExpectationAt(stores, cut);
        for (uint32_t order = 1; order <= static_cast<uint32_t>(orders); ++order) {
            ++f.copies;
            QString error;
            if (!WriteImage(BuildImage(run.events, cut, order * 7919u + static_cast<uint32_t>(cut)), copyDir, &error)) {
                ADD_FAILURE() << error.toStdString();
                continue;
            }
            const Verdict v = CheckCopy(copyDir, expected);
            const QString where = QString("cut after event %1 of %2, order %3").arg(cut).arg(run.events.size()).arg(order);
            if (v.corrupt) {
                ++f.corrupt;
                f.examples << where + ": corrupt: " + v.why;
            } else if (!v.lost.isEmpty()) {
                ++f.lost;
                f.examples << where + QString(": %1 items lost, first: ").arg(v.lost.size()) + v.lost.first();
            }
        }
    }
    std::printf("[power loss, synchronous %s] %d matches, %zu stores, %zu log events: %d cut points x %d orders "
                "= %d copies, %d corrupt, %d with lost results\n",
                synchronous.isEmpty() ? "as the program sets it" : qPrintable(synchronous), kMatches, stores.size(),
                run.events.size(), f.cuts, orders, f.copies, f.corrupt, f.lost);
    for (const QString &ex : f.examples.mid(0, 5))
        std::printf("  %s\n", qPrintable(ex));
    return f;
}

TEST(PowerLoss, NothingStoredIsCorruptOrLostAtAnyCut)
{
    const PowerLossFigures f = PowerLoss({}, kOrders);
    EXPECT_EQ(f.cuts, kCuts);
    EXPECT_EQ(f.corrupt, 0);
    EXPECT_EQ(f.lost, 0);
}

// The same harness must find the fault it is there for, or its zero above means nothing.
TEST(PowerLoss, FindsCorruptionWithSynchronousOff)
{
    const PowerLossFigures f = PowerLoss("OFF", kOrdersToFindTheFault);
    EXPECT_EQ(f.cuts, kCuts);
    EXPECT_GT(f.corrupt, 0);
}

// And it must not cry wolf: with syncs every completed store survives every cut, even when a
// store is several commits. The forced setting comes after the tables were created unsynced, so
// the cuts start once a store has been synced.
TEST(PowerLoss, FindsNothingWithSynchronousFull)
{
    const PowerLossFigures f = PowerLoss("FULL", kOrders, true);
    EXPECT_EQ(f.cuts, kCuts);
    EXPECT_EQ(f.corrupt, 0);
    EXPECT_EQ(f.lost, 0);
}

// ---- kills ----

// What a half store of each kind looks like; the only states allowed are before and after it.
struct KillCase {
    const char *store;
    const char *half;
};
void PrintTo(const KillCase &c, std::ostream *os) { *os << c.store; }
const KillCase kKillCases[] = {
    {"set-end 1.1", "match row without its results, or one team's set stored and the other's not"},
    {"team-save 2", "a new team row with a NULL name"},
    {"set-end 1.3", "a match marked finished with set 3 not stored"},
    {"correction 1", "one team's result corrected and the other's not"},
};

// Named checks that no complete store can fail: each query counts the offending rows.
struct Invariant {
    const char *what;
    const char *countSql;
};
const Invariant kInvariants[] = {
    {"team row with NULL name", "SELECT COUNT(*) FROM Teams WHERE TeamName IS NULL"},
    {"match without exactly one result row per team",
     "SELECT COUNT(*) FROM Match m WHERE (SELECT COUNT(*) FROM MatchErgebnisse e WHERE e.MatchID = m.ID AND "
     "e.TeamID = m.Team1ID) <> 1 OR (SELECT COUNT(*) FROM MatchErgebnisse e WHERE e.MatchID = m.ID AND "
     "e.TeamID = m.Team2ID) <> 1"},
};

// Reopens the folder the way the program starts: the manager's own connection rolls back a hot journal.
QString ReopenedState(const QString &dir, QStringList *broken)
{
    const QString old = QDir::currentPath();
    QDir::setCurrent(dir);
    QString state;
    {
        TSoccerManager mgr;
        if (!mgr.HasConnection()) {
            broken->append("no connection after the kill");
        } else {
            QSqlDatabase db = mgr.Connextion();
            state = StateDump(db);
            for (const Invariant &inv : kInvariants) {
                QSqlQuery q(db);
                if (!q.exec(inv.countSql) || !q.next())
                    broken->append(QString(inv.what) + ": query failed: " + q.lastError().text());
                else if (q.value(0).toLongLong() != 0)
                    broken->append(inv.what);
            }
        }
    }
    QDir::setCurrent(old);
    return state;
}

class KillAroundStore : public ::testing::TestWithParam<KillCase> {};

TEST_P(KillAroundStore, LeavesTheStateBeforeOrAfterNeverBetween)
{
    const KillCase kase = GetParam();
    const QStringList script{"--matches", "2", "--dump-state"};
    QTemporaryDir scratch(ScratchTemplate());
    const QString refDir = scratch.filePath("reference");
    QDir().mkpath(refDir);
    const DriverRun ref = RunDriver(refDir, script);
    ASSERT_EQ(ref.exitCode, 0) << ref.errors.toStdString();
    const std::vector<StoreMarks> stores = StoresOf(ref.events);
    auto it = std::find_if(stores.begin(), stores.end(), [&](const StoreMarks &s) { return s.label == kase.store; });
    ASSERT_NE(it, stores.end()) << "the script has no store " << kase.store;
    const StoreMarks store = *it;
    ASSERT_LT(store.writesBefore, store.writesAfter) << "the store wrote nothing";
    ASSERT_NE(store.stateBefore, store.stateAfter) << "the store changed nothing";

    int kills = 0, before = 0, after = 0;
    QStringList half;
    for (quint64 n = store.writesBefore + 1; n <= store.writesAfter; ++n) {
        for (const char *when : {"before", "after"}) {
            const QString dir = scratch.filePath(QString("kill-%1-%2").arg(n).arg(when));
            QDir().mkpath(dir);
            const DriverRun run = RunDriver(dir, script, {{"KILL_AT_WRITE", QString::number(n)}, {"KILL_WHEN", when}});
            ASSERT_EQ(run.status, QProcess::CrashExit) << "not killed at write " << n << " " << when << ": exit "
                                                       << run.exitCode << " " << run.errors.toStdString();
            ++kills;
            QStringList broken;
            const QString state = ReopenedState(dir, &broken);
            const QString where = QString("killed %1 write %2 (store writes %3..%4)")
                                      .arg(when)
                                      .arg(n)
                                      .arg(store.writesBefore + 1)
                                      .arg(store.writesAfter);
            if (!broken.isEmpty() || (state != store.stateBefore && state != store.stateAfter))
                half << where + ": " + (broken.isEmpty() ? QString("neither before nor after") : broken.join(", ")) +
                            "\n    found:\n" + state + "\n    before the store:\n" + store.stateBefore +
                            "\n    after the store:\n" + store.stateAfter;
            else if (state == store.stateBefore)
                ++before;
            else
                ++after;
            QDir(dir).removeRecursively();
        }
    }
    std::printf("[kill around %s] %d kills: %d before the store, %d after it, %zd half (%s)\n", kase.store, kills,
                before, after, half.size(), kase.half);
    EXPECT_TRUE(half.isEmpty()) << half.size() << " half stores (" << kase.half << "), first:\n"
                                << half.first().toStdString();
    EXPECT_GT(after, 0) << "no kill came after the store's commit";
}

INSTANTIATE_TEST_SUITE_P(Stores, KillAroundStore, ::testing::ValuesIn(kKillCases),
                         [](const ::testing::TestParamInfo<KillCase> &info) { return Identifier(info.param.store); });

} // namespace
