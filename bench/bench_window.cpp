// The window's own work: one ResizeControls at the initial size and at 4K, and the archive
// (mnuTorArchivClick) for a year of 10,000 finished matches, first and second click.
#include "AerokickApplication.h"
#include "AerokickMainFrm.h"

#include "bench_seams.h"
#include "bench_support.h"
#include "bench_year_db.h"

#include "AerokickTournamentController.h"
#include "bench_tournament_db.h"

#include <benchmark/benchmark.h>

#include <QDir>
#include <QElapsedTimer>
#include <QPushButton>
#include <QLabel>
#include <QSqlDatabase>
#include <QSpinBox>
#include <QSqlQuery>
#include <QTemporaryDir>
#include <QTreeWidget>
#include <QComboBox>
#include <QLineEdit>
#include <QAction>
#include <QFile>
#include <QFileInfo>
#include <cstdlib>
#include <map>
#include <memory>
#include <sqlite3.h>
#include <atomic>
#include <chrono>
#include <functional>
#include <thread>

namespace {

std::unique_ptr<TAerokickMainDlg> MakeWindow()
{
    auto d = std::make_unique<TAerokickMainDlg>(TAerokickServices{
        std::make_shared<NoTicks>(), std::make_shared<NoSound>(), std::make_shared<NoDialogs>()});
    d->show();
    QCoreApplication::processEvents();
    return d;
}

// Each call starts from the initial font sizes, as after the window has just been resized.
void BM_ResizeControls(benchmark::State &state)
{
    QTemporaryDir dir;
    CwdScope cwd(dir.path());
    auto d = MakeWindow();
    d->resize(static_cast<int>(state.range(0)), static_cast<int>(state.range(1)));
    QCoreApplication::processEvents();
    const QList<QLabel *> five = {d->lbTeam1Tore, d->lbTeam2Tore, d->lbTimer, d->lbRundeTxt, d->lbRunde};
    const float initial[] = {72, 72, 72, 32, 72};
    for (auto _ : state) {
        state.PauseTiming();
        for (int i = 0; i < five.size(); ++i)
            SetFontSize(five[i], initial[i]);
        state.ResumeTiming();
        d->ResizeControls();
    }
}
BENCHMARK(BM_ResizeControls)->Args({1046, 643})->Args({3840, 2160})->Unit(benchmark::kMicrosecond);

// A repeated resize event with nothing changed: one step up is tried and refused.
void BM_ResizeControlsRepeated(benchmark::State &state)
{
    QTemporaryDir dir;
    CwdScope cwd(dir.path());
    auto d = MakeWindow();
    d->resize(static_cast<int>(state.range(0)), static_cast<int>(state.range(1)));
    QCoreApplication::processEvents();
    for (auto _ : state)
        d->ResizeControls();
}
BENCHMARK(BM_ResizeControlsRepeated)->Args({1046, 643})->Args({3840, 2160})->Unit(benchmark::kMicrosecond);

constexpr int cYear = 2025;

// 10,000 finished matches of cYear between 200 teams, two result rows each.
const QString &ArchiveFolder()
{
    static QTemporaryDir dir;
    static bool built = false;
    if (!built) {
        built = true;
        CwdScope cwd(dir.path());
        { TSoccerManager s; } // creates the schema
        QSqlDatabase db = QSqlDatabase::addDatabase("QSQLITE", "bench-archive");
        db.setDatabaseName(dir.filePath("Aerokick.db"));
        if (!db.open())
            std::abort();
        QSqlQuery q(db);
        q.exec("BEGIN");
        QSqlQuery team(db), match(db), result(db);
        team.prepare("INSERT INTO Teams (ID, TeamName, TeamFarbe) VALUES (?, ?, ?)");
        for (int t = 1; t <= 200; ++t) {
            team.addBindValue(t);
            team.addBindValue(QString("Team %1").arg(t));
            team.addBindValue(qint64(0xFF336699));
            if (!team.exec())
                std::abort();
        }
        match.prepare("INSERT INTO Match (ID, Datum, Uhrzeit, Team1ID, Team2ID, Fertig) VALUES (?, ?, ?, ?, ?, 1)");
        result.prepare("INSERT INTO MatchErgebnisse (MatchID, TeamID, Runde1, Runde2, Runde3, Runde4) VALUES (?, ?, 1, 2, 3, 0)");
        for (int m = 1; m <= 10000; ++m) {
            const int t1 = m % 200 + 1, t2 = (m * 7) % 199 + 1 == t1 ? t1 % 200 + 1 : (m * 7) % 199 + 1;
            match.addBindValue(m);
            match.addBindValue(QDate(cYear, 1, 1).addDays(m % 365).toString("yyyy-MM-dd"));
            match.addBindValue(QTime(8, 0).addSecs(m % 36000).toString("HH:mm:ss.zzz"));
            match.addBindValue(t1);
            match.addBindValue(t2);
            if (!match.exec())
                std::abort();
            for (int t : {t1, t2}) {
                result.addBindValue(m);
                result.addBindValue(t);
                if (!result.exec())
                    std::abort();
            }
        }
        q.exec("COMMIT");
        db.close();
    }
    QSqlDatabase::removeDatabase("bench-archive");
    return *new QString(dir.path());
}

// The matches the archive's tree shows: the leaves under its date nodes.
int MatchNodes(const QTreeWidget &tree)
{
    int n = 0;
    for (int i = 0; i < tree.topLevelItemCount(); ++i)
        n += tree.topLevelItem(i)->childCount();
    return n;
}

void BM_TorArchivFirstClick(benchmark::State &state)
{
    CwdScope cwd(ArchiveFolder());
    for (auto _ : state) {
        state.PauseTiming();
        auto d = MakeWindow();
        d->spinYear->setValue(cYear);
        state.ResumeTiming();
        d->mnuTorArchivClick();
        QCoreApplication::processEvents(); // the tree is laid out and painted
        state.PauseTiming();
        if (MatchNodes(*d->TreeView1) != 10000)
            state.SkipWithError("tree incomplete");
        d.reset();
        state.ResumeTiming();
    }
}
BENCHMARK(BM_TorArchivFirstClick)->Unit(benchmark::kMillisecond)->Iterations(5);

void BM_TorArchivSecondClick(benchmark::State &state)
{
    CwdScope cwd(ArchiveFolder());
    auto d = MakeWindow();
    d->spinYear->setValue(cYear);
    d->mnuTorArchivClick();
    for (auto _ : state) {
        d->mnuTorArchivClick();
        QCoreApplication::processEvents();
    }
    if (MatchNodes(*d->TreeView1) != 10000)
        state.SkipWithError("tree incomplete");
}
BENCHMARK(BM_TorArchivSecondClick)->Unit(benchmark::kMillisecond)->Iterations(5);

// The longest time the window's loop is held, in ms: the start, then each pass of the loop
// while busy; and the whole time.
template <typename Start, typename Busy>
std::pair<double, double> LongestBlock(Start start, Busy busy)
{
    QElapsedTimer all, one;
    all.start();
    one.start();
    start();
    double worst = one.nsecsElapsed() / 1e6;
    while (busy()) {
        one.restart();
        QCoreApplication::processEvents();
        worst = std::max(worst, one.nsecsElapsed() / 1e6);
    }
    return {worst, all.nsecsElapsed() / 1e6};
}

void ReportBlocks(benchmark::State &state, const std::vector<double> &longest, const std::vector<double> &totals,
                  const std::vector<double> &raws)
{
    state.counters["longest_block_ms"] = benchyear::Median(longest);
    state.counters["total_ms"] = benchyear::Median(totals);
    state.counters["plain_scan_ms"] = benchyear::Median(raws);
    state.counters["ratio"] = benchyear::Median(longest) / benchyear::Median(raws);
}

// A year of 100,000 matches opened in the archive: the longest time the window's loop is held
// (the click, then each pass of the loop until "Laden" is enabled again), and the whole load,
// against the raw scan of the same rows in the same run.
void BM_TorArchivLongestBlock(benchmark::State &state)
{
    const int matches = static_cast<int>(state.range(0));
    const QString folder = benchyear::DatabaseFolder(matches);
    CwdScope cwd(folder);
    std::vector<double> longest, totals, raws;
    for (auto _ : state) {
        auto d = MakeWindow();
        d->SetArchivStepMs(40); // as the program does
        d->spinYear->setValue(benchyear::cYear);
        const auto [worst, total] = LongestBlock([&] { d->mnuTorArchivClick(); },
                                                 [&] { return !d->btRefreshArchiv->isEnabled(); });
        if (MatchNodes(*d->TreeView1) != matches)
            state.SkipWithError("tree incomplete");
        state.SetIterationTime(worst / 1e3);
        longest.push_back(worst);
        totals.push_back(total);
        d.reset();
        raws.push_back(benchyear::PlainScanMicros(QDir(folder).filePath(cDatabaseName)) / 1e3);
    }
    ReportBlocks(state, longest, totals, raws);
}
BENCHMARK(BM_TorArchivLongestBlock)->Arg(100000)->UseManualTime()->Unit(benchmark::kMillisecond)->Iterations(5);

// The export of a year of 100,000 matches from the archive: the longest time the window's loop
// is held (the click, then each pass until "Exportieren…" is enabled again) and the whole
// export, beside the raw scan of the year in the same run. Before it was made in steps, the
// click held the window for the whole export.
class ExportTo : public NoDialogs {
public:
    explicit ExportTo(QString file) : fFile(std::move(file)) {}
    QString AskSaveFileName(const QString &, const QString &, const QString &) override { return fFile; }

private:
    QString fFile;
};

void BM_ExportLongestBlock(benchmark::State &state)
{
    const int matches = static_cast<int>(state.range(0));
    const QString folder = benchyear::DatabaseFolder(matches);
    CwdScope cwd(folder);
    QTemporaryDir out;
    std::vector<double> longest, totals, raws;
    for (auto _ : state) {
        auto d = std::make_unique<TAerokickMainDlg>(TAerokickServices{
            std::make_shared<NoTicks>(), std::make_shared<NoSound>(), std::make_shared<ExportTo>(out.filePath("jahr.csv"))});
        d->show();
        QCoreApplication::processEvents();
        d->SetArchivStepMs(40); // as the program does
        d->spinYear->setValue(benchyear::cYear);
        const auto [worst, total] = LongestBlock([&] { d->btExportieren->click(); },
                                                 [&] { return !d->btExportieren->isEnabled(); });
        totals.push_back(total);
        if (QFileInfo(out.filePath("jahr.csv")).size() < matches * 40)
            state.SkipWithError("file incomplete");
        state.SetIterationTime(worst / 1e3);
        longest.push_back(worst);
        d.reset();
        QFile::remove(out.filePath("jahr.csv"));
        raws.push_back(benchyear::PlainScanMicros(QDir(folder).filePath(cDatabaseName)) / 1e3);
    }
    ReportBlocks(state, longest, totals, raws);
}
BENCHMARK(BM_ExportLongestBlock)->Arg(100000)->UseManualTime()->Unit(benchmark::kMillisecond)->Iterations(5);

// Runs the window's loop until done() holds.
template <typename Done>
void RunUntil(Done done)
{
    while (!done())
        QCoreApplication::processEvents(QEventLoop::WaitForMoreEvents);
}

// A thread of its own posts a call stamped with the time of posting to the window's thread every
// 2 ms; how long such a call waited until it ran is how long the window's thread was held.
class Watchdog {
public:
    Watchdog() : fState(std::make_shared<State>()), fThread([state = fState] { Post(state); }) {}
    ~Watchdog()
    {
        fState->stop = true;
        fThread.join();
        QCoreApplication::processEvents();
    }
    // The longest wait since the last Reset, in ms.
    double LongestMs() const { return fState->longest; }
    void Reset() { fState->longest = 0; }
    // The longest wait while action runs, the loop quiet for 20 ms before and after it.
    double Watch(const std::function<void()> &action)
    {
        const auto settle = [] {
            RunUntil([t0 = QElapsedTimer()]() mutable {
                if (!t0.isValid())
                    t0.start();
                return t0.elapsed() > 20;
            });
        };
        settle();
        Reset();
        action();
        settle();
        return LongestMs();
    }

private:
    struct State {
        std::atomic<bool> stop{false};
        double longest = 0; // the window's thread alone
    };
    static void Post(const std::shared_ptr<State> &state)
    {
        while (!state->stop) {
            const auto stamp = std::chrono::steady_clock::now();
            QMetaObject::invokeMethod(
                qApp,
                [state, stamp] {
                    const double waited = std::chrono::duration<double, std::milli>(std::chrono::steady_clock::now() - stamp).count();
                    state->longest = std::max(state->longest, waited);
                },
                Qt::QueuedConnection);
            std::this_thread::sleep_for(std::chrono::milliseconds(2));
        }
    }
    std::shared_ptr<State> fState;
    std::thread fThread;
};


// The limit for any one piece of work on the window's thread: the anchor of the watchdog benchmarks.
constexpr double cStepLimitMs = 50;

// A big year opened in the archive as the program does it (steps of 40 ms): the longest wait of
// the watchdog's calls from the click until the tree is shown, against the 50 ms limit; the
// whole load and the plain scan of the same rows beside it.
void BM_ArchivWatchdog(benchmark::State &state)
{
    const int matches = static_cast<int>(state.range(0));
    const QString folder = benchyear::DatabaseFolder(matches);
    CwdScope cwd(folder);
    std::vector<double> longest, totals, plains;
    for (auto _ : state) {
        auto d = MakeWindow();
        d->SetArchivStepMs(40); // as the program does
        d->spinYear->setValue(benchyear::cYear);
        QElapsedTimer all;
        {
            Watchdog dog;
            RunUntil([&, t0 = QElapsedTimer()]() mutable {
                if (!t0.isValid())
                    t0.start();
                return t0.elapsed() > 20; // the watchdog runs before the click
            });
            dog.Reset();
            all.start();
            d->mnuTorArchivClick();
            RunUntil([&] { return d->btRefreshArchiv->isEnabled(); });
            totals.push_back(all.nsecsElapsed() / 1e6);
            RunUntil([&, t0 = QElapsedTimer()]() mutable {
                if (!t0.isValid())
                    t0.start();
                return t0.elapsed() > 10; // a call posted during the last step has run
            });
            longest.push_back(dog.LongestMs());
        }
        if (MatchNodes(*d->TreeView1) != matches)
            state.SkipWithError("tree incomplete");
        state.SetIterationTime(longest.back() / 1e3);
        d.reset();
        plains.push_back(benchyear::PlainScanMicros(QDir(folder).filePath(cDatabaseName)) / 1e3);
    }
    state.counters["longest_wait_ms"] = benchyear::Median(longest);
    state.counters["total_ms"] = benchyear::Median(totals);
    state.counters["plain_scan_ms"] = benchyear::Median(plains);
    state.counters["limit_ms"] = cStepLimitMs;
    state.counters["ratio"] = benchyear::Median(longest) / cStepLimitMs;
}
BENCHMARK(BM_ArchivWatchdog)->Arg(500000)->UseManualTime()->Unit(benchmark::kMillisecond)->Iterations(3);

// Stored teams, named so that their order by name differs from their IDs.
const QString &TeamsFolder(int teams)
{
    static std::map<int, QString> folders;
    auto found = folders.find(teams);
    if (found != folders.end())
        return found->second;
    auto *dir = new QTemporaryDir;
    {
        CwdScope cwd(dir->path());
        { TSoccerManager s; } // creates the schema
    }
    {
        QSqlDatabase db = QSqlDatabase::addDatabase("QSQLITE", "bench-teams");
        db.setDatabaseName(dir->filePath(cDatabaseName));
        if (!db.open())
            std::abort();
        QSqlQuery q(db);
        q.exec("BEGIN");
        q.prepare("INSERT INTO Teams (ID, TeamName, TeamFarbe) VALUES (?, ?, ?)");
        for (int t = 1; t <= teams; ++t) {
            q.addBindValue(t);
            q.addBindValue(QString("Team %1").arg((t * 7919) % teams, 6, 10, QChar('0')));
            q.addBindValue(qint64(0xFF336699));
            if (!q.exec())
                std::abort();
        }
        q.exec("COMMIT");
        db.close();
    }
    QSqlDatabase::removeDatabase("bench-teams");
    return folders.emplace(teams, dir->path()).first->second;
}

// The anchor: the team lists' statement through SQLite's C interface, every column read.
double RawTeamScanMs(const QString &file)
{
    QElapsedTimer t;
    t.start();
    sqlite3 *db = nullptr;
    if (sqlite3_open_v2(QFile::encodeName(file).constData(), &db, SQLITE_OPEN_READWRITE, nullptr) != SQLITE_OK)
        std::abort();
    sqlite3_stmt *st = nullptr;
    if (sqlite3_prepare_v2(db, "select * from Teams order by TeamName", -1, &st, nullptr) != SQLITE_OK)
        std::abort();
    qint64 sink = 0;
    while (sqlite3_step(st) == SQLITE_ROW)
        sink += sqlite3_column_int64(st, 0) + sqlite3_column_bytes(st, 1) + sqlite3_column_int64(st, 2);
    sqlite3_finalize(st);
    sqlite3_close(db);
    benchmark::DoNotOptimize(sink);
    return t.nsecsElapsed() / 1e6;
}

// 100,000 stored teams: the longest block of the start after the first frame, opening the
// Teams page with its list, choosing a team, and storing one (the lists are filled again).
void BM_TeamLists(benchmark::State &state)
{
    const int teams = static_cast<int>(state.range(0));
    const QString folder = TeamsFolder(teams);
    CwdScope cwd(folder);
    std::vector<double> start, page, popup, choose, store, raws;
    int n = 0;
    for (auto _ : state) {
        auto d = std::make_unique<TAerokickMainDlg>(
            TAerokickServices{std::make_shared<NoTicks>(), std::make_shared<NoSound>(), std::make_shared<NoDialogs>()},
            nullptr, nullptr, TAerokickMainDlg::TStart::AfterFirstPaint);
        // The first frame, then the deferred start with the lists, and a few passes more.
        const double worst = LongestBlock([&] { d->show(); },
                                          [&, passes = 0]() mutable { return ++passes <= 5 || !d->cbAuswahlTeam1; })
                                 .first;
        start.push_back(worst);

        QElapsedTimer one;
        one.start();
        d->mnuTeamsAnlegen->trigger();
        QCoreApplication::processEvents();
        page.push_back(one.nsecsElapsed() / 1e6);

        one.restart();
        d->cbAuswahlTeam1->showPopup();
        QCoreApplication::processEvents();
        popup.push_back(one.nsecsElapsed() / 1e6);
        d->cbAuswahlTeam1->hidePopup();

        // A team far down the list, found by its ID as a refill does.
        one.restart();
        d->cbAuswahlTeam1->setCurrentIndex(d->cbAuswahlTeam1->findData(qint64(teams / 2)));
        QCoreApplication::processEvents();
        choose.push_back(one.nsecsElapsed() / 1e6);

        d->edTeamName2->setText(QString("Neu %1").arg(++n));
        one.restart();
        d->imAppendTeam2->click();
        QCoreApplication::processEvents();
        store.push_back(one.nsecsElapsed() / 1e6);
        // The chosen team stays chosen through the refill.
        if (d->cbAuswahlTeam1->currentText() != QString("Team %1").arg((teams / 2 * 7919) % teams, 6, 10, QChar('0')))
            state.SkipWithError("team not kept");
        d.reset();
        raws.push_back(RawTeamScanMs(QDir(folder).filePath(cDatabaseName)));
        state.SetIterationTime(worst / 1e3);
    }
    const double raw = benchyear::Median(raws);
    state.counters["start_block_ms"] = benchyear::Median(start);
    state.counters["page_ms"] = benchyear::Median(page);
    state.counters["popup_ms"] = benchyear::Median(popup);
    state.counters["choose_ms"] = benchyear::Median(choose);
    state.counters["store_ms"] = benchyear::Median(store);
    state.counters["raw_scan_ms"] = raw;
    state.counters["ratio"] = std::max({benchyear::Median(start), benchyear::Median(page),
                                        benchyear::Median(popup), benchyear::Median(choose), benchyear::Median(store)}) / raw;
}
BENCHMARK(BM_TeamLists)->Arg(100000)->UseManualTime()->Unit(benchmark::kMillisecond)->Iterations(5);

// A big team list as the operator meets it, watched as above: the Teams page opened with its
// list, the list unfolded, a team far down chosen and a new team stored (the lists are filled
// again). The start itself, with its first reading of the list, is the start-up's benchmark.
void BM_TeamListWatchdog(benchmark::State &state)
{
    const int teams = static_cast<int>(state.range(0));
    const QString folder = TeamsFolder(teams);
    CwdScope cwd(folder);
    std::vector<double> page, popup, choose, store, longest;
    int n = 0;
    for (auto _ : state) {
        auto d = MakeWindow();
        Watchdog dog;
        const auto watch = [&dog](std::vector<double> &into, const std::function<void()> &action) {
            into.push_back(dog.Watch(action));
        };
        watch(page, [&] { d->mnuTeamsAnlegen->trigger(); });
        watch(popup, [&] { d->cbAuswahlTeam1->showPopup(); });
        d->cbAuswahlTeam1->hidePopup();
        watch(choose, [&] { d->cbAuswahlTeam1->setCurrentIndex(d->cbAuswahlTeam1->findData(qint64(teams / 2))); });
        d->edTeamName2->setText(QString("Neu %1").arg(++n));
        watch(store, [&] { d->imAppendTeam2->click(); });
        if (d->cbAuswahlTeam1->currentText() != QString("Team %1").arg((teams / 2 * 7919) % teams, 6, 10, QChar('0')))
            state.SkipWithError("team not kept");
        longest.push_back(std::max({page.back(), popup.back(), choose.back(), store.back()}));
        state.SetIterationTime(longest.back() / 1e3);
    }
    state.counters["page_ms"] = benchyear::Median(page);
    state.counters["popup_ms"] = benchyear::Median(popup);
    state.counters["choose_ms"] = benchyear::Median(choose);
    state.counters["store_ms"] = benchyear::Median(store);
    state.counters["longest_wait_ms"] = benchyear::Median(longest);
    state.counters["limit_ms"] = cStepLimitMs;
    state.counters["ratio"] = benchyear::Median(longest) / cStepLimitMs;
}
BENCHMARK(BM_TeamListWatchdog)->Arg(100000)->Arg(1000000)->UseManualTime()->Unit(benchmark::kMillisecond)->Iterations(3);

// A 64-team round robin with every match played (2,016), in a file of its own; its ID.
qint64 TournamentFolder(QTemporaryDir &dir)
{
    CwdScope cwd(dir.path());
    TSoccerManager soccer;
    return benchtournament::PlayedRoundRobin(soccer, 64).id;
}

// The tournament opened and the Turnier page shown: the longest wait of the watchdog's calls
// against the 50 ms limit.
void BM_TurnierPageWatchdog(benchmark::State &state)
{
    QTemporaryDir dir;
    const qint64 id = TournamentFolder(dir);
    CwdScope cwd(dir.path());
    std::vector<double> open, page, longest;
    for (auto _ : state) {
        auto d = MakeWindow();
        Watchdog dog;
        const auto watch = [&dog](std::vector<double> &into, const std::function<void()> &action) {
            into.push_back(dog.Watch(action));
        };
        watch(open, [&] { d->Tournament().Open(id); });
        watch(page, [&] { d->mnuTurnierSeite->trigger(); });
        if (d->Tournament().State().tables.empty() || d->Tournament().State().tables[0].size() != 64)
            state.SkipWithError("tournament not shown");
        longest.push_back(std::max(open.back(), page.back()));
        state.SetIterationTime(longest.back() / 1e3);
    }
    state.counters["open_ms"] = benchyear::Median(open);
    state.counters["page_ms"] = benchyear::Median(page);
    state.counters["longest_wait_ms"] = benchyear::Median(longest);
    state.counters["limit_ms"] = cStepLimitMs;
    state.counters["ratio"] = benchyear::Median(longest) / cStepLimitMs;
}
BENCHMARK(BM_TurnierPageWatchdog)->UseManualTime()->Unit(benchmark::kMillisecond)->Iterations(3);

} // namespace

int main(int argc, char **argv)
{
    if (qEnvironmentVariableIsEmpty("QT_QPA_PLATFORM"))
        qputenv("QT_QPA_PLATFORM", "offscreen");
    return RunBenchmarks<TAerokickApplication>(argc, argv);
}
