// A long run of matches played through the keys, the "Match" menu and the archive with the fake
// clock, in a fixed pseudo-random mix. A model of its own says what every match must leave in
// the database; the tables are compared with it row by row. The process's memory must not creep
// per match beyond the matches the manager holds.
#include "window_test_support.h"

#include "AerokickTexts.h"

#include <QElapsedTimer>
#include <QFile>
#include <QTimer>
#include <algorithm>
#include <array>
#include <cstdio>
#include <map>
#include <random>
#include <sstream>
#include <utility>

using namespace wintest;

namespace {

constexpr int kMatches = 500;
constexpr int kCheckpoint = 100;
constexpr int kSetSeconds = 10;
// A match object, its results, a tree node and a few rows of SQLite page cache stay far below this.
constexpr qint64 kMaxGrowthPerMatch = 20 * 1024;

const QString kPenaltyLabel = AerokickTexts::cPenaltySet;
const QString kAskNewMatch = AerokickTexts::cAskNewMatch;
const QString kAskFinish = AerokickTexts::cAskFinish;

using Goals = std::array<std::array<int, 4>, 2>; // [team][set]

// Texts as UTF-8, so a failure shows them readably.
std::string Str(const QString &s) { return s.toStdString(); }

// Resident memory of this process in bytes; 0 when /proc cannot tell.
qint64 ResidentBytes()
{
    QFile f("/proc/self/status");
    if (!f.open(QIODevice::ReadOnly | QIODevice::Text))
        return 0;
    for (const QByteArray &line : f.readAll().split('\n'))
        if (line.startsWith("VmRSS:"))
            return line.mid(6).trimmed().split(' ').value(0).toLongLong() * 1024;
    return 0;
}

// One match as the operator played it.
struct ModelMatch {
    QDateTime created;
    int runde = 1;
    bool fertig = false;
    Goals mem{}; // what the match holds in memory
    // What its rows must hold, once it has been stored.
    bool stored = false;
    int id = -1;
    std::array<int, 2> resultId{-1, -1};
    bool dbFertig = false;
    Goals db{};
};

enum class Kind { Regular, Golden, Penalty };
enum class End { ByTime, ByGoal, Aborted, Closed };

// What the mix did, so a run that never reached a path shows it.
struct Tally {
    int sets = 0, aborts = 0, pauses = 0, goldens = 0, goldenGoals = 0, penalties = 0, penaltyAborts = 0,
        closes = 0, closesMidSet = 0, abandoned = 0, corrections = 0, declined = 0;
};

} // namespace

class SoakTest : public WindowTest {
protected:
    void SetUp() override
    {
        // Matches are dated by the fake clock, on one day, so every finished match stays correctable.
        AerokickTime::SetNowProvider([this] { return kDay.addMSecs(ticks->now - fTick0); });
        WindowTest::SetUp();
        AssignTeams();
        TenSecondSets();
        team = {S().GetTeam1()->Id(), S().GetTeam2()->Id()};
        // The teams' assignment made the first match, at this moment of the fake clock.
        ModelMatch first;
        first.created = NowAt();
        model.push_back(first);
    }
    void TearDown() override
    {
        WindowTest::TearDown();
        AerokickTime::SetNowProvider(nullptr);
    }

    QDateTime NowAt() const { return kDay.addMSecs(ticks->now - fTick0); }
    ModelMatch &Cur() { return model.back(); }
    int Rand(int n) { return static_cast<int>(rng() % static_cast<unsigned>(n)); }
    bool Chance(int percent) { return Rand(100) < percent; }
    bool Idle() { return !D().TimerCountDown->isActive() && D().Match().State().mode != TScoreboardState::TMode::Paused; }
    // The operator looks away for a while; the timer is not running then.
    void Wait(int maxMs) { ticks->now += Rand(maxMs); }

    // The command just run asked exactly this one question.
    void ExpectAsked(size_t before, const QString &question)
    {
        ASSERT_EQ(dialogs->questions.size(), before + 1) << Str(question);
        EXPECT_EQ(Str(dialogs->questions.back()), Str(question));
    }

    // The current match reaches the database; its first store makes the match row and two result rows.
    void Store(ModelMatch &m)
    {
        if (!m.stored) {
            m.stored = true;
            m.id = ++lastMatchId;
            m.resultId[0] = ++lastResultId;
            m.resultId[1] = ++lastResultId;
        }
        m.dbFertig = m.fertig;
        m.db = m.mem;
    }

    void Goal(int side) { Key(side == 0 ? 'x' : 'm'); }

    // The Start button while a set is under way, or the Start key during its start signal: it gives
    // up that phase (a set, a golden goal, a penalty), finished match or not, with no question.
    bool StartPressed(bool key)
    {
        const size_t asked = dialogs->questions.size();
        if (key)
            Key('s');
        else
            D().btStart->click();
        EXPECT_FALSE(D().TimerCountDown->isActive());
        EXPECT_EQ(dialogs->questions.size(), asked);
        return true;
    }

    // Plays the set whose start signal has just begun, until it ends or the mix aborts it.
    End Play(Kind kind)
    {
        ModelMatch &m = Cur();
        const int set = m.runde - 1;
        int leftSec = kSetSeconds;
        bool resumed = false;
        for (;;) {
            for (int t = 1; t <= 4; ++t) {
                if (!resumed && Chance(4))
                    Goal(Rand(2)); // not counted before the first green light
                if (resumed && kind == Kind::Regular && Chance(8)) {
                    const int side = Rand(2);
                    Goal(side); // counted during the repeated start signal
                    ++m.mem[side][set];
                }
                if (!resumed && t < 4 && Chance(2) && StartPressed(true))
                    return End::Aborted;
                EXPECT_TRUE(D().TimerCountDown->isActive()) << "start signal tick " << t;
                Tick();
            }
            EXPECT_TRUE(D().Match().State().clockRunning);
            for (int k = 1;; ++k) {
                const int goalChance = kind == Kind::Regular ? 25 : kind == Kind::Golden ? 12 : 10;
                if (Chance(goalChance)) {
                    const int side = Rand(2);
                    Goal(side);
                    ++m.mem[side][set];
                    if (kind != Kind::Regular) {
                        EXPECT_FALSE(D().TimerCountDown->isActive()) << "a deciding goal ends the set";
                        return End::ByGoal;
                    }
                }
                if (Chance(2)) {
                    // Paused part-way through a second: only the whole seconds are taken off.
                    ticks->now += 1 + Rand(998);
                    Key('p');
                    EXPECT_EQ(D().Match().State().mode, TScoreboardState::TMode::Paused);
                    ++tally.pauses;
                    leftSec -= k - 1;
                    Wait(120000);
                    if (Chance(20))
                        Goal(Rand(2)); // paused: not counted
                    if (Chance(10))
                        Key('s'); // paused: does nothing
                    if (Chance(10) && StartPressed(false)) {
                        EXPECT_NE(D().Match().State().mode, TScoreboardState::TMode::Paused);
                        return End::Aborted;
                    }
                    Key('p');
                    EXPECT_NE(D().Match().State().mode, TScoreboardState::TMode::Paused);
                    resumed = true;
                    break;
                }
                if (kind == Kind::Regular && m.runde == 3 && Chance(1)) {
                    dialogs->answers.push_back(true);
                    const size_t asked = dialogs->questions.size();
                    D().mnuMatchFertig->trigger();
                    ExpectAsked(asked, kAskFinish);
                    EXPECT_FALSE(D().TimerCountDown->isActive());
                    return End::Closed;
                }
                if (Chance(kind == Kind::Regular ? 1 : 3) && StartPressed(false))
                    return End::Aborted;
                EXPECT_TRUE(D().TimerCountDown->isActive()) << "tick " << k << " after green, " << leftSec << " s left";
                if (!D().TimerCountDown->isActive())
                    return End::ByTime; // out of step with the model; the comparison will tell
                Tick();
                if (k == leftSec) {
                    EXPECT_FALSE(D().TimerCountDown->isActive()) << "the set ends " << kSetSeconds << " s after green";
                    EXPECT_EQ(Str(D().lbTimer->text()), "00:00");
                    return End::ByTime;
                }
            }
        }
    }

    void ExpectCounters(int set)
    {
        const ModelMatch &m = Cur();
        EXPECT_EQ(Str(D().lbTeam1Tore->text()), std::to_string(m.mem[0][set])) << "set " << set + 1;
        EXPECT_EQ(Str(D().lbTeam2Tore->text()), std::to_string(m.mem[1][set])) << "set " << set + 1;
    }

    // A regular set; already started when the answer to "new match?" started it.
    void RegularSet(bool started)
    {
        ModelMatch &m = Cur();
        const int n = m.runde;
        if (!started) {
            if (Chance(50))
                Key('s');
            else
                D().btStart->click();
        }
        EXPECT_EQ(Str(D().lbRunde->text()), std::to_string(n));
        EXPECT_EQ(Str(D().btStart->text()), "Abbruch");
        const End end = Play(Kind::Regular);
        if (end == End::Aborted) {
            ++tally.aborts;
            m.mem[0][n - 1] = m.mem[1][n - 1] = 0;
            EXPECT_EQ(Str(D().btStart->text()), "Start Match");
            return;
        }
        if (end == End::Closed) {
            ++tally.closesMidSet;
            m.fertig = true;
            Store(m);
            return;
        }
        ++tally.sets;
        ExpectCounters(n - 1);
        EXPECT_EQ(Str(D().lbErgTor[0][n - 1]->text()), std::to_string(m.mem[0][n - 1]));
        EXPECT_EQ(Str(D().lbErgTor[1][n - 1]->text()), std::to_string(m.mem[1][n - 1]));
        if (n < 3)
            ++m.runde;
        else
            m.fertig = true;
        Store(m);
    }

    void GoldenGoal()
    {
        ModelMatch &m = Cur();
        // A match decided in sets asks first; the soak plays it all the same.
        int won[2] = {0, 0};
        for (int set = 0; set < 3; ++set)
            if (m.mem[0][set] != m.mem[1][set])
                ++won[m.mem[0][set] > m.mem[1][set] ? 0 : 1];
        if (won[0] != won[1])
            dialogs->answers.push_back(true);
        D().mnuGoldenRound->trigger();
        ++tally.goldens;
        const int rundeBefore = m.runde;
        m.runde = 4;
        const int before[2] = {m.mem[0][3], m.mem[1][3]};
        m.mem[0][3] = m.mem[1][3] = 0;
        EXPECT_EQ(Str(D().lbRunde->text()), "4");
        const End end = Play(Kind::Golden);
        if (end == End::ByGoal)
            ++tally.goldenGoals;
        // Given up, the match is as before it: in set 3, or with the golden goal before it standing.
        if (end == End::Aborted) {
            m.runde = rundeBefore;
            m.mem[0][3] = before[0];
            m.mem[1][3] = before[1];
        }
        ExpectCounters(m.runde - 1);
        Store(m);
    }

    void Penalty()
    {
        ModelMatch &m = Cur();
        const int before = m.runde;
        if (!m.fertig)
            --m.runde; // the goals go to the set played last
        D().mnuStrafStoss->trigger();
        ++tally.penalties;
        EXPECT_EQ(Str(D().lbRunde->text()), Str(kPenaltyLabel));
        ExpectCounters(m.runde - 1);
        const End end = Play(Kind::Penalty);
        m.runde = before;
        if (end == End::Aborted) {
            // An aborted penalty gives the set back what it had.
            ++tally.penaltyAborts;
            EXPECT_EQ(S().GetAktRunde(), before);
            return;
        }
        Store(m);
    }

    void MatchBeenden(bool yes)
    {
        ModelMatch &m = Cur();
        const size_t asked = dialogs->questions.size();
        if (m.runde == 3)
            dialogs->answers.push_back(yes);
        D().mnuMatchFertig->trigger();
        if (m.runde != 3) {
            EXPECT_EQ(dialogs->questions.size(), asked) << "no question outside set 3";
            return;
        }
        ExpectAsked(asked, kAskFinish);
        if (!yes) {
            ++tally.declined;
            return;
        }
        ++tally.closes;
        m.fertig = true;
        Store(m);
    }

    // Corrects the goals of one of today's finished matches in the archive.
    void Correction()
    {
        std::vector<ModelMatch *> finished;
        for (ModelMatch &m : model)
            if (m.fertig)
                finished.push_back(&m);
        if (finished.empty())
            return;
        D().mnuTorArchiv->trigger();
        ASSERT_EQ(D().TabControl1->currentWidget(), D().tabTorkorrektur);
        ASSERT_EQ(D().TreeView1->topLevelItemCount(), 1);
        QTreeWidgetItem *day = D().TreeView1->topLevelItem(0);
        EXPECT_EQ(Str(day->text(0)), Str(kDay.date().toString("dd.MM.yyyy")));
        ASSERT_EQ(day->childCount(), static_cast<int>(finished.size()));
        const int pick = Rand(static_cast<int>(finished.size()));
        ModelMatch &m = *finished[static_cast<size_t>(pick)];
        QTreeWidgetItem *item = day->child(pick);
        EXPECT_EQ(Str(item->text(0)), Str(m.created.time().toString("HH:mm:ss") + QString::fromUtf8(" Adler / Bären")));
        D().TreeView1->setCurrentItem(item);
        D().TreeView1Click();
        TMatch *shown = Access::TreeDict(D()).value(item, nullptr);
        ASSERT_NE(shown, nullptr);
        ASSERT_EQ(shown->Id(), m.id);
        for (int t = 0; t < 2; ++t)
            for (int k = 0; k < 4; ++k)
                EXPECT_EQ(D().SpinBoxTore[t][k]->value(), m.mem[t][k]) << "team " << t + 1 << " set " << k + 1;
        ASSERT_TRUE(D().CornerButtonSpeicherTore->isEnabled());
        for (int i = 1 + Rand(3); i > 0; --i) {
            const int t = Rand(2), k = Rand(4), v = Rand(10);
            D().SpinBoxTore[t][k]->setValue(v);
            m.mem[t][k] = v;
        }
        D().CornerButtonSpeicherTore->click();
        ++tally.corrections;
        // Confirmed on the archive page; "zurück" goes on to the board.
        EXPECT_EQ(D().TabControl1->currentWidget(), D().tabTorkorrektur);
        D().CornerButton2->click();
        EXPECT_EQ(D().TabControl1->currentWidget(), D().tabMain);
        // The row exists: only the counts change.
        m.db = m.mem;
    }

    // Starts the next match; true when its first set is already under way.
    bool NextMatch()
    {
        if (Cur().fertig && Chance(60)) {
            if (Chance(10)) {
                dialogs->answers.push_back(false);
                const size_t asked = dialogs->questions.size();
                Key('s');
                ExpectAsked(asked, kAskNewMatch);
                EXPECT_FALSE(D().TimerCountDown->isActive());
                ++tally.declined;
            }
            dialogs->answers.push_back(true);
            const size_t asked = dialogs->questions.size();
            Key('s');
            ExpectAsked(asked, kAskNewMatch);
            ModelMatch next;
            next.created = NowAt();
            model.push_back(next);
            return true;
        }
        if (!Cur().fertig)
            ++tally.abandoned;
        D().mnuNeuesMatch->trigger();
        ModelMatch next;
        next.created = NowAt();
        model.push_back(next);
        EXPECT_EQ(Str(D().lbRunde->text()), "1");
        return false;
    }

    // Drives the current match until it is finished or left unfinished, then the extras of a finished one.
    void PlayMatch(bool started)
    {
        while (!Cur().fertig && !::testing::Test::HasFatalFailure()) {
            if (!started) {
                Wait(20000);
                const int r = Rand(100);
                if (r < 3)
                    return; // left unfinished: the next match is started from the menu
                if (Cur().runde >= 2 && r < 12) {
                    Penalty();
                    continue;
                }
                if (Cur().runde == 3 && r < 22) {
                    MatchBeenden(!Chance(15));
                    continue;
                }
                if (Cur().runde < 3 && r < 16) {
                    MatchBeenden(true); // outside set 3: nothing happens
                    continue;
                }
            }
            RegularSet(started);
            started = false;
        }
        for (int extra = Rand(4); extra > 0 && !::testing::Test::HasFatalFailure(); --extra) {
            Wait(20000);
            const int r = Rand(100);
            if (r < 40)
                GoldenGoal();
            else if (r < 60)
                Penalty();
            else if (r < 70)
                MatchBeenden(true);
            else
                Correction();
        }
    }

    // The tables against the model, and the manager's matches against it too.
    void CheckDatabase(const char *when)
    {
        std::vector<std::string> faults;
        auto fault = [&](const ModelMatch &m, const std::string &what) {
            std::ostringstream os;
            os << when << ", match " << m.id << " of " << m.created.toString(Qt::ISODateWithMs).toStdString()
               << ": " << what;
            faults.push_back(os.str());
        };
        std::vector<const ModelMatch *> stored;
        for (const ModelMatch &m : model)
            if (m.stored)
                stored.push_back(&m);
        std::sort(stored.begin(), stored.end(), [](auto *a, auto *b) { return a->id < b->id; });

        const auto matches = Rows("select ID, Datum, Uhrzeit, Team1ID, Team2ID, Fertig from Match order by ID");
        ASSERT_EQ(matches.size(), stored.size()) << when;
        for (size_t i = 0; i < stored.size(); ++i) {
            const ModelMatch &m = *stored[i];
            const auto &r = matches[i];
            if (r[0].toInt() != m.id)
                fault(m, "row ID " + r[0].toString().toStdString());
            if (r[1].toString() != m.created.date().toString("yyyy-MM-dd"))
                fault(m, "Datum " + r[1].toString().toStdString());
            if (r[2].toString() != m.created.time().toString("HH:mm:ss.zzz"))
                fault(m, "Uhrzeit " + r[2].toString().toStdString());
            if (r[3].toInt() != team[0] || r[4].toInt() != team[1])
                fault(m, "teams " + r[3].toString().toStdString() + "/" + r[4].toString().toStdString());
            if (r[5].toInt() != (m.dbFertig ? 1 : 0))
                fault(m, "Fertig " + r[5].toString().toStdString());
        }

        const auto results = Rows("select ID, MatchID, TeamID, Runde1, Runde2, Runde3, Runde4 from MatchErgebnisse");
        ASSERT_EQ(results.size(), 2 * stored.size()) << when;
        std::map<int, const std::vector<QVariant> *> byId;
        for (const auto &r : results)
            byId[r[0].toInt()] = &r;
        for (const ModelMatch *pm : stored) {
            const ModelMatch &m = *pm;
            for (int t = 0; t < 2; ++t) {
                auto it = byId.find(m.resultId[static_cast<size_t>(t)]);
                if (it == byId.end()) {
                    fault(m, "no result row " + std::to_string(m.resultId[static_cast<size_t>(t)]));
                    continue;
                }
                const auto &r = *it->second;
                if (r[1].toInt() != m.id || r[2].toInt() != team[static_cast<size_t>(t)])
                    fault(m, "result " + r[0].toString().toStdString() + " belongs to " + r[1].toString().toStdString() +
                                 "/" + r[2].toString().toStdString());
                for (int k = 0; k < 4; ++k)
                    if (r[3 + k].toInt() != m.db[t][k])
                        fault(m, "team " + std::to_string(t + 1) + " set " + std::to_string(k + 1) + " stored " +
                                     r[3 + k].toString().toStdString() + ", shown " + std::to_string(m.db[t][k]));
            }
            TMatch *held = S().Matches().GetMatchById(m.id);
            if (!held) {
                fault(m, "not held by the manager");
                continue;
            }
            for (int t = 0; t < 2; ++t)
                for (int k = 0; k < 4; ++k)
                    if (*held->Ergebnisse().Items(t)->RundePtr(k + 1) != m.mem[t][k])
                        fault(m, "in memory team " + std::to_string(t + 1) + " set " + std::to_string(k + 1));
            if (held->Fertig() != m.fertig)
                fault(m, "finished in memory");
        }
        std::string first;
        for (size_t i = 0; i < std::min<size_t>(faults.size(), 12); ++i)
            first += "\n  " + faults[i];
        EXPECT_TRUE(faults.empty()) << faults.size() << " differences:" << first;
    }

    const QDateTime kDay{QDate(2025, 6, 14), QTime(1, 0)};
    const qint64 fTick0 = FakeTicks().now;
    std::mt19937 rng{20250614u};
    std::vector<ModelMatch> model;
    std::array<qint64, 2> team{};
    int lastMatchId = 0;
    int lastResultId = 0;
    Tally tally;
};

TEST_F(SoakTest, FiveHundredMatchesStoreWhatTheScoreboardShowed)
{
    ASSERT_EQ(Rows("select count(*) from Match")[0][0].toInt(), 0);
    QElapsedTimer clock;
    clock.start();
    qint64 rssAtCheckpoint = 0;
    bool started = false;
    for (int i = 0; i < kMatches && !HasFatalFailure(); ++i) {
        if (i > 0)
            started = NextMatch();
        PlayMatch(started);
        ASSERT_TRUE(Idle()) << "match " << i + 1;
        // What the event loop would do between matches.
        QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
        QCoreApplication::processEvents();
        if (i + 1 == kCheckpoint) {
            CheckDatabase("after 100 matches");
            rssAtCheckpoint = ResidentBytes();
        }
    }
    ASSERT_FALSE(HasFatalFailure());
    const qint64 rssAtEnd = ResidentBytes();
    CheckDatabase("after 500 matches");
    ASSERT_EQ(static_cast<int>(model.size()), kMatches);
    EXPECT_EQ(NowAt().date(), kDay.date()) << "the run must stay on one day";

    // The mix reached every path.
    EXPECT_GT(tally.sets, 1000);
    const std::pair<const char *, int> reached[] = {
        {"aborts", tally.aborts},         {"pauses", tally.pauses},
        {"golden goals", tally.goldens},  {"golden goals decided", tally.goldenGoals},
        {"penalties", tally.penalties},   {"penalties aborted", tally.penaltyAborts},
        {"closed", tally.closes},         {"closed mid-set", tally.closesMidSet},
        {"left", tally.abandoned},        {"corrections", tally.corrections},
        {"declined", tally.declined}};
    for (const auto &[what, n] : reached)
        EXPECT_GT(n, 5) << what;

    const double perMatch = static_cast<double>(rssAtEnd - rssAtCheckpoint) / (kMatches - kCheckpoint);
    std::printf("soak: %d matches in %lld ms; sets %d, aborts %d, pauses %d, golden goals %d (%d decided), "
                "penalties %d (%d aborted), closed %d (+%d mid-set), left %d, corrections %d, declined %d\n"
                "soak: VmRSS %lld KB after %d matches, %lld KB after %d, %.0f bytes per match\n",
                kMatches, static_cast<long long>(clock.elapsed()), tally.sets, tally.aborts, tally.pauses,
                tally.goldens, tally.goldenGoals, tally.penalties, tally.penaltyAborts, tally.closes,
                tally.closesMidSet, tally.abandoned, tally.corrections, tally.declined,
                static_cast<long long>(rssAtCheckpoint / 1024), kCheckpoint, static_cast<long long>(rssAtEnd / 1024),
                kMatches, perMatch);
#if defined(__SANITIZE_ADDRESS__)
    // The sanitizer's quarantine keeps freed memory on purpose, so the figure says nothing here.
    std::printf("soak: memory growth not judged under AddressSanitizer\n");
#else
    ASSERT_GT(rssAtCheckpoint, 0) << "VmRSS unreadable";
    EXPECT_LT(perMatch, kMaxGrowthPerMatch) << "memory grows by " << perMatch << " bytes per match";
#endif
}
