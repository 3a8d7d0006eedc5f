// The live feed in-process: the state after each step of a scripted match, the event stream, the
// finished matches against the export, the token, and abuse on the loopback address.
#include "core_test_support.h"
#include "fake_seams.h"
#include "live_test_support.h"
#include "AerokickDB.h"
#include "scripted_controller.h"

#include "AerokickExport.h"
#include "AerokickLiveFeed.h"
#include "AerokickMatchController.h"

#include <QColor>
#include <QHostInfo>
#include <QJsonArray>
#include <QNetworkInterface>
#include <QSignalSpy>
#include <QTcpServer>
#include <QTcpSocket>
#include <QTest>
#include <algorithm>
#include <atomic>
#include <functional>
#include <iostream>
#include <malloc.h>
#include <thread>

using namespace livetest;
using namespace scripted;

namespace {

// The feed's words for the modes, and its colours as the script's letters.
TScoreboardState::TMode ModeOf(const QString &name)
{
    using M = TScoreboardState::TMode;
    const std::pair<const char *, M> names[] = {
        {"ready", M::Ready},     {"startSignal", M::StartSignal}, {"regular", M::Regular},  {"goldenGoal", M::GoldenGoal},
        {"penalty", M::Penalty}, {"paused", M::Paused},           {"setOver", M::SetOver}, {"finished", M::MatchOver}};
    for (const auto &[text, mode] : names)
        if (name == text)
            return mode;
    ADD_FAILURE() << "unknown mode " << name.toStdString();
    return M::Ready;
}

char Letter(const QString &hex, bool light)
{
    const std::pair<const char *, char> lights[] = {{"#000000", 'k'}, {"#ff0000", 'r'}, {"#90ee90", 'g'}, {"#ffff00", 'y'}};
    const std::pair<const char *, char> cells[] = {{"#90ee90", 'W'}, {"#f08080", 'L'}, {"#ffffe0", 'D'}, {"#d3d3d3", 'C'}};
    for (const auto &[h, c] : light ? lights : cells)
        if (hex == h)
            return c;
    return '?';
}

// What the feed's JSON says, in the script's terms; the Start button's text is no part of it.
Shown FromJson(const QJsonObject &o, const Shown &expected)
{
    Shown v = expected;
    v.mode = ModeOf(o["mode"].toString());
    v.status = o["statusText"].toString().toStdString();
    v.goals = std::to_string(o["goals"][0].toInt()) + ":" + std::to_string(o["goals"][1].toInt());
    v.clock = o["clock"].toString().toStdString();
    v.set = o["setText"].toString().toStdString();
    v.lights.clear();
    for (int i = 0; i < 4; ++i)
        v.lights += Letter(o["lights"][i].toString(), true);
    v.pause = o["pause"].toBool();
    std::array<std::array<QString, 4>, 2> texts;
    std::array<std::array<char, 4>, 2> letters;
    for (int t = 0; t < 2; ++t) {
        for (int k = 0; k < 3; ++k) {
            texts[t][k] = o["sets"][t][k]["text"].toString();
            letters[t][k] = Letter(o["sets"][t][k]["color"].toString(), false);
        }
        // The golden goal has a place of its own, null until one was played.
        const bool golden = !o["goldenGoal"].isNull();
        texts[t][3] = golden ? o["goldenGoal"]["text"][t].toString() : QString();
        letters[t][3] = golden ? Letter(o["goldenGoal"]["color"][t].toString(), false) : 'C';
    }
    v.cells = CellsText(texts, letters);
    return v;
}

// Sets won, winner and how it was decided after each step of the script.
struct TResultRow {
    int won1, won2;
    const char *winner;
    const char *decided;
};
TResultRow ExpectedResult(const std::string &step)
{
    static const std::map<std::string, TResultRow> rows = {
        {"set 1 ends", {1, 0, "", "open"}},
        {"set 2 ends", {0, 1, "", "open"}},
        {"set 3 start", {0, 1, "", "open"}},
        {"set 3 green", {0, 1, "", "open"}},
        {"set 3 goal", {0, 1, "", "open"}},
        {"match ends level", {1, 1, "Unentschieden", "draw"}},
        {"golden goal", {1, 1, "", "draw"}},
        {"golden goal green", {1, 1, "", "draw"}},
        {"golden goal scored", {1, 1, "Adler", "goldenGoal"}},
    };
    const auto it = rows.find(step);
    return it == rows.end() ? TResultRow{0, 0, "", "open"} : it->second;
}

// The JSON the feed serves says what the script says the boards show after the step.
void ExpectShows(const QJsonObject &o, const Step &step)
{
    EXPECT_EQ(FromJson(o, step.shown), step.shown);
    const TResultRow r = ExpectedResult(step.name);
    EXPECT_EQ(o["setsWon"][0].toInt(), r.won1);
    EXPECT_EQ(o["setsWon"][1].toInt(), r.won2);
    EXPECT_EQ(o["version"].toInt(), 1);
    EXPECT_EQ(o["winnerText"].toString(), QString::fromUtf8(r.winner));
    // The winner as an index into teams: Adler is side 1; none while open and at a draw.
    if (std::string(r.winner) == "Adler")
        EXPECT_EQ(o["winner"].toInt(-1), 0);
    else
        EXPECT_TRUE(o["winner"].isNull());
    EXPECT_EQ(o["decided"].toString(), r.decided);
    // The status and the set as codes beside their texts.
    static const std::map<std::string, QString> statusCodes = {
        {"", "none"}, {"Pause", "pause"}, {"Goldenes Tor", "goldenGoal"}, {"Strafstoß", "penalty"},
        {"Unentschieden", "draw"}, {"Sieger: Adler durch Goldenes Tor – Sets 1:1", "won"}};
    const bool signal = step.shown.mode == TScoreboardState::TMode::StartSignal && !step.shown.status.empty();
    ASSERT_TRUE(signal || statusCodes.count(step.shown.status)) << step.shown.status;
    EXPECT_EQ(o["status"].toString(), signal ? QString("startSignal") : statusCodes.at(step.shown.status));
    const bool penalty = step.shown.set.find("Strafsto") != std::string::npos;
    if (!penalty)
        EXPECT_EQ(o["set"].toInt(), std::stoi(step.shown.set));
    EXPECT_EQ(o["setKind"].toString(), penalty                          ? "penalty"
                                       : std::stoi(step.shown.set) == 4 ? "goldenGoal"
                                                                        : "regular");
    EXPECT_EQ(o["finished"].toBool(), step.shown.mode == TScoreboardState::TMode::MatchOver);
    const std::array<QString, 2> names{"Adler", QString::fromUtf8("Bären")};
    const std::array<QString, 2> colors{"#ffd700", "#228b22"};
    for (int t = 0; t < 2; ++t) {
        EXPECT_EQ(o["teams"][t]["id"].toInt(), t + 1);
        EXPECT_EQ(o["teams"][t]["name"].toString(), names[t]);
        EXPECT_EQ(o["teams"][t]["color"].toString(), colors[t]);
    }
    // The clock in milliseconds as shown, running from the green light to the set's end.
    const QStringList mmss = QString::fromStdString(step.shown.clock).split(':');
    EXPECT_EQ(o["clockMillis"].toInteger(), (mmss[0].toInt() * 60 + mmss[1].toInt()) * 1000);
    using M = TScoreboardState::TMode;
    const M m = step.shown.mode;
    EXPECT_EQ(o["clockRunning"].toBool(), m == M::Regular || m == M::GoldenGoal || m == M::Penalty);
    EXPECT_NEAR(double(o["takenAt"].toInteger()), double(QDateTime::currentMSecsSinceEpoch()), 60000.0);
}

QJsonObject Json(const QByteArray &body) { return QJsonDocument::fromJson(body).object(); }

class LiveFeedTest : public ::testing::Test {
protected:
    // Seeds the file first where a test needs stored matches.
    void Begin(TLiveOptions options = {}, TLiveLimits limits = {})
    {
        ticks = std::make_shared<wintest::FakeTicks>();
        sound = std::make_shared<wintest::FakeSound>();
        match = std::make_unique<TMatchController>(std::make_unique<TSoccerManager>(), ticks, sound);
        PrepareMatch(*match);
        feed = std::make_unique<TLiveFeed>(*match, match->Soccer());
        feed->SetLimits(limits);
        options.port = 0;
        ASSERT_TRUE(feed->Start(options)) << feed->ErrorText().toStdString();
        port = feed->Port();
    }
    void TearDown() override
    {
        feed.reset();
        match.reset();
    }

    coretest::TempCwd cwd;
    std::shared_ptr<wintest::FakeTicks> ticks;
    std::shared_ptr<wintest::FakeSound> sound;
    std::unique_ptr<TMatchController> match;
    std::unique_ptr<TLiveFeed> feed;
    quint16 port = 0;
};

TEST_F(LiveFeedTest, StateAndEventsFollowEachStepOfAMatch)
{
    Begin();
    EventClient early(port);
    ASSERT_TRUE(early.WaitFor(1));
    EXPECT_TRUE(early.head.contains("Content-Type: text/event-stream")) << early.head.toStdString();
    const Step before{"before", Act::Key, 0, 0,
                      {TScoreboardState::TMode::Ready, "", "0:0", "00:10", "1", "Start Match", "kkkk", false,
                       ".C .C .C .C|.C .C .C .C"}};
    ExpectShows(early.events[0].state, before);
    for (const Step &s : Script()) {
        SCOPED_TRACE(s.name);
        const size_t before = early.events.size();
        QSignalSpy changed(match.get(), &TMatchController::StateChanged);
        Perform(*match, *ticks, s);
        const Reply r = Get(port, "/api/state");
        ASSERT_EQ(r.status, 200);
        ExpectShows(Json(r.body), s);
        // Every change is an event, in order; the last one is the state now.
        ASSERT_TRUE(early.WaitFor(before + size_t(changed.count())));
        for (size_t i = before; i < early.events.size(); ++i)
            EXPECT_EQ(early.events[i].id, early.events[i - 1].id + 1) << i;
        ExpectShows(early.events.back().state, s);
        EXPECT_EQ(Json(r.body)["seq"].toInteger(), qint64(early.events.back().id));
    }

    // A client that comes late gets the state at once, without waiting for a change.
    EventClient late(port);
    ASSERT_TRUE(late.WaitFor(1, 2000));
    EXPECT_EQ(late.events[0].id, early.events.back().id);
    ExpectShows(late.events[0].state, Script().back());
}

TEST_F(LiveFeedTest, MatchesOfAYearAreTheExport)
{
    coretest::Seed(cwd.Db(), {
        "INSERT INTO Teams VALUES (1, 'Adler', 1)",
        "INSERT INTO Teams VALUES (2, 'Wölfe; Süd', 1)",
        "INSERT INTO Match VALUES (1, '2025-05-02', '18:30:05.000', 1, 2, 1)",
        "INSERT INTO MatchErgebnisse VALUES (1, 1, 1, 3, 1, 2, 1)",
        "INSERT INTO MatchErgebnisse VALUES (2, 1, 2, 1, 3, 2, 0)",
        // set 3 had a penalty shot, 1:0, in its 2:2
        TAerokickDBManager::cCreateStrafStoss,
        "INSERT INTO Strafstoss VALUES (1, 1, 3, 1, 0)",
        "INSERT INTO Match VALUES (2, '2025-05-01', '09:00:00.000', 2, 1, 1)",
        "INSERT INTO MatchErgebnisse VALUES (3, 2, 2, 0, 0, 1, 0)",
        "INSERT INTO MatchErgebnisse VALUES (4, 2, 1, 2, 3, 0, 0)",
        "INSERT INTO Match VALUES (3, '2025-06-03', '11:00:00.000', 1, 2, 0)",
        "INSERT INTO Match VALUES (4, '2024-06-03', '11:00:00.000', 1, 2, 1)",
    });
    // The file the command-line export writes, from a manager of its own that is gone again.
    {
        TSoccerManager s;
        AerokickExport::WriteMatchesCsv(s, 2025, cwd.File("2025.csv"));
    }
    const QByteArray csv = coretest::ReadAll(cwd.File("2025.csv"));
    Begin();

    const Reply asCsv = Get(port, "/api/matches?year=2025&format=csv");
    ASSERT_EQ(asCsv.status, 200);
    EXPECT_EQ(asCsv.body, csv);
    const Reply asJson = Get(port, "/api/matches?year=2025");
    ASSERT_EQ(asJson.status, 200);
    // Each match written as the CSV file writes a line is that line.
    QStringList lines = QString::fromUtf8(csv.mid(3)).split("\r\n", Qt::SkipEmptyParts);
    lines.removeFirst();
    const QJsonArray matches = Json(asJson.body)["matches"].toArray();
    ASSERT_EQ(matches.size(), lines.size());
    ASSERT_EQ(matches.size(), 2);
    EXPECT_EQ(QJsonDocument(matches[1]["penalties"].toArray()).toJson(QJsonDocument::Compact), "[{\"goals\":[1,0],\"set\":3}]");
    EXPECT_FALSE(matches[0].toObject().contains("penalties"));
    EXPECT_EQ(Json(asJson.body)["version"].toInt(), 1);
    for (const QJsonValue &m : matches) {
        EXPECT_GT(m["id"].toInteger(), 0);
        EXPECT_GT(m["teams"][0]["id"].toInteger(), 0);
        EXPECT_NE(m["teams"][0]["id"].toInteger(), m["teams"][1]["id"].toInteger());
    }
    for (int i = 0; i < matches.size(); ++i) {
        const QJsonObject m = matches[i].toObject();
        auto quoted = [](QString t) { return t.contains(';') ? '"' + t + '"' : t; };
        QStringList f{QDate::fromString(m["date"].toString(), Qt::ISODate).toString("dd.MM.yyyy"), m["time"].toString(),
                      quoted(m["teams"][0]["name"].toString()), quoted(m["teams"][1]["name"].toString())};
        EXPECT_EQ(m["start"].toString(), m["date"].toString() + "T" + m["time"].toString());
        for (int t = 0; t < 2; ++t) {
            for (int k = 0; k < 3; ++k)
                f << QString::number(m["sets"][t][k].toInt());
            // Set 4 of the file is the golden goal, its own field (null when none was played).
            f << QString::number(m["goldenGoal"][t].toInt(0));
        }
        QStringList shots;
        for (const QJsonValue &v : m["penalties"].toArray()) {
            const QJsonObject p = v.toObject();
            shots << QString("Set %1: %2:%3").arg(p["set"].toInt()).arg(p["goals"][0].toInt()).arg(p["goals"][1].toInt());
        }
        f << QString::number(m["setsWon"][0].toInt()) << QString::number(m["setsWon"][1].toInt())
          << quoted(m["winnerText"].toString()) << shots.join(", ");
        EXPECT_EQ(f.join(';'), lines[i]);
    }
    EXPECT_EQ(Json(Get(port, "/api/matches?year=2023").body)["matches"].toArray().size(), 0);
    for (const char *bad : {"/api/matches", "/api/matches?year=", "/api/matches?year=20x5", "/api/matches?year=0",
                            "/api/matches?year=10000"})
        EXPECT_EQ(Get(port, bad).status, 400) << bad;
}

// A year too big for one step is made between the loop's other events and answered to every
// client that asked for it; a further year meanwhile is told to come again, a client gone
// meanwhile is left out, and a feed stopped meanwhile answers no one.
TEST_F(LiveFeedTest, ABigYearIsMadeInStepsForAllThatAskForIt)
{
    coretest::Seed(cwd.Db(), {
        "INSERT INTO Teams VALUES (1, 'Adler', 1)",
        "INSERT INTO Teams VALUES (2, 'Wölfe; Süd', 1)",
        "WITH RECURSIVE n(i) AS (SELECT 1 UNION ALL SELECT i + 1 FROM n WHERE i < 3000) "
        "INSERT INTO Match SELECT i, date('2025-01-01', '+' || (i % 300) || ' days'), '10:00:00.000', 1, 2, 1 FROM n",
        "INSERT INTO MatchErgebnisse (TeamID, Runde1, Runde2, Runde3, Runde4, MatchID) SELECT 1, ID % 4, 2, 1, 0, ID FROM Match",
        "INSERT INTO MatchErgebnisse (TeamID, Runde1, Runde2, Runde3, Runde4, MatchID) SELECT 2, 1, ID % 3, 2, 0, ID FROM Match",
    });
    {
        TSoccerManager s;
        ASSERT_EQ(AerokickExport::WriteMatchesCsv(s, 2025, cwd.File("2025.csv")), 3000);
    }
    const QByteArray csv = coretest::ReadAll(cwd.File("2025.csv"));
    TLiveLimits limits;
    limits.yearStepMs = 0;
    limits.maxYearLoads = 1;
    Begin({}, limits);

    const QByteArray request = WithHost("GET /api/matches?year=2025&format=csv HTTP/1.1\r\n\r\n", port);
    const auto ask = [&](const QByteArray &raw) {
        auto c = std::make_unique<QTcpSocket>();
        QObject::connect(c.get(), &QTcpSocket::connected, c.get(), [s = c.get(), raw] { s->write(raw); });
        c->connectToHost(QHostAddress::LocalHost, port);
        return c;
    };
    const auto answered = [](const std::vector<QTcpSocket *> &clients, int timeoutMs = 5000) {
        return QTest::qWaitFor([&] {
            return std::all_of(clients.begin(), clients.end(),
                               [](QTcpSocket *c) { return c->state() == QAbstractSocket::UnconnectedState; });
        }, timeoutMs);
    };
    auto first = ask(request), second = ask(request), gone = ask(request);
    ASSERT_TRUE(QTest::qWaitFor([&] { return feed->ConnectionCount() == 3; }));
    QCoreApplication::processEvents();
    gone->abort();
    QCoreApplication::processEvents();
    EXPECT_EQ(first->bytesAvailable(), 0) << "the year was made in one step";

    const Reply other = Get(port, "/api/matches?year=2024");
    EXPECT_EQ(other.status, 503);
    EXPECT_TRUE(other.head.contains("Retry-After:")) << other.head.toStdString();

    ASSERT_TRUE(answered({first.get(), second.get()}));
    for (QTcpSocket *c : {first.get(), second.get()}) {
        const Reply r = ParseReply(c->readAll());
        EXPECT_EQ(r.status, 200);
        EXPECT_EQ(r.body, csv);
    }
    EXPECT_EQ(Get(port, "/api/matches?year=2024").status, 200) << "the year is done: the next may come";

    auto late = ask(request);
    ASSERT_TRUE(QTest::qWaitFor([&] { return feed->ConnectionCount() == 1; }));
    QCoreApplication::processEvents();
    feed->Stop();
    ASSERT_TRUE(answered({late.get()}));
    EXPECT_EQ(late->readAll(), QByteArray());
}

TEST_F(LiveFeedTest, SharedFeedAsksForTheTokenOnEveryPath)
{
    const QString token = "0123456789abcdef0123456789abcdef";
    Begin({0, true, token});
    const QByteArray t = token.toUtf8();
    struct Case {
        QByteArray target;
        QByteArray headers;
        int status;
    };
    const Case cases[] = {
        {"/", "", 401},
        {"/overlay", "", 401},
        {"/api/state", "", 401},
        {"/api/events", "", 401},
        {"/api/matches?year=2026", "", 401},
        {"/gibt-es-nicht", "", 401},
        {"/api/state?token=", "", 401},
        {"/api/state?token=falsch", "", 401},
        {"/api/state?token=" + t + "0", "", 401},
        {"/api/state?token=" + t.left(31), "", 401},
        {"/api/state", "Authorization: Bearer falsch\r\n", 401},
        {"/api/state", "Authorization: " + t + "\r\n", 401},
        {"/api/state", "X-Aerokick-Token: " + t.toUpper() + "\r\n", 401},
        {"/api/state?token=" + t, "", 200},
        {"/overlay?token=" + t, "", 200},
        {"/api/matches?year=2026&token=" + t, "", 200},
        {"/api/state", "Authorization: Bearer " + t + "\r\n", 200},
        {"/api/state", "X-Aerokick-Token: " + t + "\r\n", 200},
        {"/gibt-es-nicht?token=" + t, "", 404},
    };
    for (const Case &c : cases)
        EXPECT_EQ(Get(port, c.target, c.headers).status, c.status) << c.target.toStdString() << " " << c.headers.toStdString();
    EventClient refused(port);
    EXPECT_FALSE(refused.WaitFor(1, 300));
    EventClient allowed(port, "/api/events?token=" + t);
    EXPECT_TRUE(allowed.WaitFor(1));
    EXPECT_TRUE(feed->OverlayUrl().endsWith("/overlay?token=" + token)) << feed->OverlayUrl().toStdString();
}

// Not shared, the feed cannot be reached from another address of the machine.
TEST_F(LiveFeedTest, UnsharedFeedListensOnLoopbackOnly)
{
    Begin();
    EXPECT_EQ(Get(port, "/api/state").status, 200);
    EXPECT_EQ(feed->OverlayUrl(), QString("http://127.0.0.1:%1/overlay").arg(port));
    QHostAddress lan;
    for (const QHostAddress &a : QNetworkInterface::allAddresses())
        if (a.protocol() == QAbstractSocket::IPv4Protocol && !a.isLoopback())
            lan = a;
    if (lan.isNull())
        GTEST_SKIP() << "this machine has no address beside the loopback address";
    QTcpSocket c;
    c.connectToHost(lan, port);
    EXPECT_TRUE(SpinUntil([&] { return c.state() == QAbstractSocket::UnconnectedState; }, 3000));
    EXPECT_NE(c.error(), QAbstractSocket::UnknownSocketError);
}

TEST_F(LiveFeedTest, PortInUseIsToldAndNothingElseHappens)
{
    Begin();
    TLiveFeed second(*match, match->Soccer());
    QSignalSpy changed(&second, &TLiveFeed::RunningChanged);
    EXPECT_FALSE(second.Start({port, false, {}}));
    EXPECT_FALSE(second.IsRunning());
    EXPECT_TRUE(second.ErrorText().contains(QString("Port %1 ist schon belegt").arg(port)))
        << second.ErrorText().toStdString();
    EXPECT_EQ(second.StatusText(), second.ErrorText());
    EXPECT_EQ(changed.count(), 1);
    // The first feed is untouched.
    EXPECT_EQ(Get(port, "/api/state").status, 200);
    EXPECT_FALSE(second.Start({0, true, {}})) << "shared without a token";
}

// A web page that rebinds its own name to this machine names itself in Host: the feed answers
// only its own names with its port, and refuses anything else before it looks at the request.
TEST_F(LiveFeedTest, OnlyRequestsForTheFeedsOwnNamesAreAnswered)
{
    struct Case {
        const char *host; // "%" stands for the feed's port
        bool shared;
        int status;
    };
    const QByteArray machine = QHostInfo::localHostName().toLower().toUtf8();
    const std::vector<Case> cases = {
        {"localhost:%", false, 200},
        {"LocalHost:%", false, 200},
        {"localhost.:%", false, 200},
        {"127.0.0.1:%", false, 200},
        {"127.8.9.10:%", false, 200},
        {"[::1]:%", false, 200},
        {"evil.example:%", false, 421},
        {"evil.example", false, 421},
        {"localhost", false, 421},
        {"localhost:1", false, 421},
        {"127.0.0.1.evil.example:%", false, 421},
        {"localhost:%x", false, 421},
        {"[::1", false, 421},
        {"", false, 421},
        {"scoreboard.halle:%", false, 421},
        // Shared: the machine's own name and the organiser's list too, nothing else.
        {"localhost:%", true, 200},
        {"scoreboard.halle:%", true, 200},
        {"evil.example:%", true, 421},
    };
    for (bool shared : {false, true}) {
        TLiveOptions options;
        options.shared = shared;
        options.token = shared ? QStringLiteral("0123456789abcdef0123456789abcdef") : QString();
        options.hosts = {QStringLiteral("Scoreboard.Halle")};
        Begin(options);
        const QByteArray auth = shared ? "X-Aerokick-Token: 0123456789abcdef0123456789abcdef\r\n" : "";
        std::vector<Case> all = cases;
        if (shared && !machine.isEmpty())
            all.push_back({machine.constData(), true, 0}); // filled below: the port is the feed's
        for (const Case &c : all) {
            if (c.shared != shared)
                continue;
            QByteArray host = c.host;
            host.replace("%", QByteArray::number(port));
            const bool machineCase = c.status == 0;
            if (machineCase)
                host += ":" + QByteArray::number(port);
            for (const char *target : {"/api/state", "/api/matches?year=2025", "/overlay"}) {
                const Reply r = Fetch(port, QByteArray("GET ") + target + " HTTP/1.1\r\nHost: " + host + "\r\n" + auth + "\r\n");
                EXPECT_EQ(r.status, machineCase ? 200 : c.status) << host.toStdString() << " " << target;
                if (r.status == 421)
                    EXPECT_FALSE(r.body.contains("Adler")) << host.toStdString();
            }
        }
        // A request without Host is no HTTP/1.1 request.
        EXPECT_EQ(Fetch(port, "GET /api/state HTTP/1.1\r\n" + auth + "\r\n").status, 400);
        feed.reset();
        match.reset();
    }
}

// Requests the feed refuses: each gets its status and the connection is closed.
struct BadRequest {
    const char *name;
    QByteArray raw;
    int status;
};
const std::vector<BadRequest> &BadRequests()
{
    static const std::vector<BadRequest> cases = {
        {"garbage", "garbage\r\n\r\n", 400},
        {"no target", "GET\r\n\r\n", 400},
        {"no version", "GET /api/state\r\n\r\n", 400},
        {"relative target", "GET api/state HTTP/1.1\r\n\r\n", 400},
        {"HTTP/2 text", "GET / HTTP/2.0\r\n\r\n", 400},
        {"header without colon", "GET /api/state HTTP/1.1\r\nKeinDoppelpunkt\r\n\r\n", 400},
        {"control byte in target", QByteArray("GET /a\x01z HTTP/1.1\r\n\r\n"), 400},
        {"binary", QByteArray("\x00\x01\x02\xff\xfe\r\n\r\n", 9), 400},
        {"POST with body", "POST /api/state HTTP/1.1\r\nContent-Length: 5\r\n\r\nhallo", 405},
        {"DELETE", "DELETE /api/matches?year=2026 HTTP/1.1\r\n\r\n", 405},
        {"GET with a body", "GET /api/state HTTP/1.1\r\nContent-Length: 10\r\n\r\n", 413},
        {"chunked", "GET /api/state HTTP/1.1\r\nTransfer-Encoding: chunked\r\n\r\n", 413},
        {"path outside", "GET /../../etc/passwd HTTP/1.1\r\n\r\n", 404},
        {"bad year", "GET /api/matches?year=abc HTTP/1.1\r\n\r\n", 400},
        {"headers too long", "GET / HTTP/1.1\r\nX: " + QByteArray(9000, 'a') + "\r\n\r\n", 431},
    };
    return cases;
}

TEST_F(LiveFeedTest, BadRequestsAreRefused)
{
    Begin();
    for (const BadRequest &c : BadRequests()) {
        const Reply r = Fetch(port, WithHost(c.raw, port));
        EXPECT_EQ(r.status, c.status) << c.name;
        EXPECT_TRUE(r.head.contains("Connection: close")) << c.name;
    }
    // HEAD answers without a body.
    const Reply head = Fetch(port, WithHost("HEAD /overlay HTTP/1.1\r\n\r\n", port));
    EXPECT_EQ(head.status, 200);
    EXPECT_TRUE(head.body.isEmpty());
    const Reply overlay = Get(port, "/overlay");
    EXPECT_TRUE(overlay.body.startsWith("<!DOCTYPE html>"));
    EXPECT_TRUE(head.head.contains("Content-Length: " + QByteArray::number(overlay.body.size())));
}

// A whole request waits for the window's thread, however busy that is, and is not timed out as a
// client that sends too slowly.
TEST_F(LiveFeedTest, ARequestWaitingForTheWindowIsNotTimedOut)
{
    TLiveLimits limits;
    limits.headerTimeoutMs = 300;
    Begin({}, limits);
    RawReply reply;
    std::atomic<bool> done = false;
    std::thread client([&] {
        const int fd = Connect(port);
        ::usleep(150000);
        SendAll(fd, WithHost("GET /api/state HTTP/1.1\r\n\r\n", port));
        reply = ReadToEnd(fd);
        ::close(fd);
        done = true;
    });
    // Busy from before the request comes until after its time would have run out.
    std::this_thread::sleep_for(std::chrono::milliseconds(600));
    EXPECT_TRUE(SpinUntil([&] { return done.load(); }));
    client.join();
    EXPECT_EQ(reply.reply.status, 200);
}

// The overlay carries the state it was served with; a team name cannot end its script.
TEST_F(LiveFeedTest, OverlayCarriesTheStateSafely)
{
    Begin();
    TTeam *t = match->Soccer().GetTeam1();
    t->SetTeamName("</script><script>alert(1)</script>");
    match->ShowTeam(1);
    const QByteArray page = Get(port, "/overlay").body;
    EXPECT_EQ(page.count("</script>"), 1) << page.toStdString();
    EXPECT_TRUE(page.contains("\\u003c/script>\\u003cscript>alert(1)")) << page.toStdString();
    EXPECT_FALSE(page.contains("/*STATE*/null"));
    // Nothing from outside: no fonts, scripts or styles fetched from elsewhere.
    for (const char *outside : {"http://", "https://", "src=", "@import", "url("})
        EXPECT_FALSE(page.contains(outside)) << outside;
}

// The overlay's own texts are in the language the program passes, of the two the page knows;
// anything else gets the program's own, German.
TEST_F(LiveFeedTest, OverlayIsServedInTheInterfaceLanguage)
{
    Begin();
    EXPECT_EQ(OverlayLanguage(Get(port, "/overlay").body), "\"de\"") << "German unless told";
    const struct {
        const char *language;
        const char *served;
    } cases[] = {{"en", "\"en\""}, {"de", "\"de\""}, {"", "\"de\""}, {"fr", "\"de\""}, {"en\"; alert(1); \"", "\"de\""}};
    for (const auto &c : cases) {
        SCOPED_TRACE(c.language);
        TLiveOptions options;
        options.port = 0;
        options.language = QString::fromUtf8(c.language);
        ASSERT_TRUE(feed->Start(options)) << feed->ErrorText().toStdString();
        port = feed->Port();
        EXPECT_EQ(OverlayLanguage(Get(port, "/overlay").body), c.served);
        EXPECT_EQ(OverlayLanguage(Get(port, "/?layout=strip&offline=hide").body), c.served);
    }
}

// A client that sends its request and then shuts its sending side still gets all of its answer:
// the end of what it sends is not the end of the connection. Each request 30 times, so that a
// fault that strikes now and then cannot pass.
TEST_F(LiveFeedTest, HalfClosedClientsGetTheirWholeAnswer)
{
    coretest::Seed(cwd.Db(), {
        "INSERT INTO Teams VALUES (1, 'Falken', 1)",
        "INSERT INTO Teams VALUES (2, 'Möwen', 1)",
        "INSERT INTO Match VALUES (1, '2025-05-02', '18:30:05.000', 1, 2, 1)",
        "INSERT INTO MatchErgebnisse VALUES (1, 1, 1, 3, 1, 2, 1)",
        "INSERT INTO MatchErgebnisse VALUES (2, 1, 2, 1, 3, 2, 0)",
    });
    Begin();
    struct Case {
        const char *name;
        QByteArray raw;
        int status;
        bool stream; // read up to its first event; the others to their end
    };
    const Case cases[] = {
        {"state", "GET /api/state HTTP/1.1\r\n\r\n", 200, false},
        {"overlay", "GET /overlay HTTP/1.1\r\n\r\n", 200, false},
        {"overlay, HEAD", "HEAD /overlay HTTP/1.1\r\n\r\n", 200, false},
        {"matches", "GET /api/matches?year=2025&format=csv HTTP/1.1\r\n\r\n", 200, false},
        {"unknown path", "GET /nirgends HTTP/1.1\r\n\r\n", 404, false},
        {"method", "DELETE /api/state HTTP/1.1\r\n\r\n", 405, false},
        {"events", "GET /api/events HTTP/1.1\r\n\r\n", 200, true},
    };
    const QByteArray state = Get(port, "/api/state").body;
    ASSERT_FALSE(state.isEmpty());
    for (const Case &c : cases) {
        SCOPED_TRACE(c.name);
        const QByteArray raw = WithHost(c.raw, port);
        // The answer to expect: the one a client gets that does not shut its side.
        Reply expected;
        if (!c.stream) {
            expected = Fetch(port, raw);
            ASSERT_EQ(expected.status, c.status);
        }
        std::vector<RawReply> got;
        std::atomic<bool> done = false;
        std::thread client([&] {
            for (int i = 0; i < 30; ++i) {
                const int fd = Connect(port);
                SendAll(fd, raw);
                ::shutdown(fd, SHUT_WR);
                got.push_back(ReadToEnd(fd, [&](const QByteArray &g) {
                    const qsizetype head = g.indexOf("\r\n\r\n");
                    return c.stream && head >= 0 && g.indexOf("\n\n", head + 4) >= 0;
                }));
                ::close(fd);
            }
            done = true;
        });
        EXPECT_TRUE(SpinUntil([&] { return done.load(); }, 30000));
        client.join();
        int whole = 0;
        for (const RawReply &r : got) {
            if (c.stream)
                whole += r.reply.status == 200 && r.reply.head.contains("Content-Type: text/event-stream") &&
                         r.reply.body.contains("\nevent: state\ndata: " + state + "\n\n");
            else
                whole += r.reply.status == c.status && r.reply.head == expected.head && r.reply.body == expected.body && r.closed;
        }
        EXPECT_EQ(whole, 30) << "last: status " << got.back().reply.status << ", " << got.back().reply.body.size() << " bytes";
    }
    EXPECT_TRUE(SpinUntil([&] { return feed->ConnectionCount() == 0; }, 3000)) << feed->ConnectionCount();
}

// The ones that take seconds: many connections, a big year, time limits waited for.
class LiveFeedSlow : public LiveFeedTest {
protected:
    // Until the feed has taken what came: its count of connections stays put for 300 ms.
    void WaitSettled()
    {
        int last = -1;
        QElapsedTimer still;
        still.start();
        SpinUntil([&] {
            if (const int n = feed->ConnectionCount(); n != last) {
                last = n;
                still.restart();
            }
            return still.elapsed() >= 300;
        });
    }
};

// Shared, a connection that has not shown the token keeps no slot from one that has it: however
// many connections from the network sit idle or send half a request, also new ones all the
// time, the organiser's overlay gets its page, its state and its stream. Only clients with the
// token in every slot make a further one wait, told so with a 503.
TEST_F(LiveFeedSlow, ConnectionsWithoutTheTokenNeverKeepItsHolderOut)
{
    const QByteArray token = "0123456789abcdef0123456789abcdef";
    struct Case {
        const char *name;
        const char *from; // the others' address; the organiser's is 127.0.0.1
        QByteArray sent;  // by each of the others: never a whole request
        bool churn;       // the others replace their connections all the time
    };
    const Case cases[] = {
        {"idle", "127.0.0.1", "", false},
        {"half a request", "127.0.0.1", "GET /api/state HTTP/1.1\r\nX-Langsam: ", false},
        {"idle, another address", "127.0.0.2", "", false},
        {"new idle ones all the time, another address", "127.0.0.2", "", true},
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(c.name);
        Begin({0, true, QString::fromLatin1(token)});
        {
            const auto open = [&] {
                const int fd = Connect(port, 5, c.from);
                if (fd >= 0 && !c.sent.isEmpty())
                    SendAll(fd, WithHost(c.sent, port));
                return fd;
            };
            std::vector<int> others;
            for (int i = 0; i < 200; ++i)
                others.push_back(open());
            WaitSettled();
            // Of one address, 16 without the token at most: the oldest give way to the newest.
            if (!c.churn)
                EXPECT_EQ(feed->ConnectionCount(), 16);
            std::atomic<bool> stop = false;
            std::thread churn;
            if (c.churn)
                churn = std::thread([&] {
                    for (size_t i = 0; !stop; i = (i + 1) % others.size()) {
                        ::close(others[i]);
                        others[i] = open();
                    }
                });
            for (int i = 0; i < 10; ++i)
                EXPECT_EQ(Get(port, "/api/state?token=" + token).status, 200) << i;
            const Reply page = Get(port, "/overlay?token=" + token);
            EXPECT_EQ(page.status, 200);
            EXPECT_TRUE(page.body.startsWith("<!DOCTYPE html>"));
            EventClient stream(port, "/api/events?token=" + token);
            EXPECT_TRUE(stream.WaitFor(1));
            stop = true;
            if (churn.joinable())
                churn.join();
            for (int fd : others)
                ::close(fd);
        }
        feed.reset();
        match.reset();
    }

    // Four slots, all of them streams with the token: one more waits, whether it has the token or not.
    TLiveLimits four;
    four.maxConnections = 4;
    Begin({0, true, QString::fromLatin1(token)}, four);
    std::vector<std::unique_ptr<EventClient>> streams;
    for (int i = 0; i < 4; ++i) {
        streams.push_back(std::make_unique<EventClient>(port, "/api/events?token=" + token));
        ASSERT_TRUE(streams.back()->WaitFor(1)) << i;
    }
    for (const QByteArray &target : {QByteArray("/api/state?token=" + token), QByteArray("/api/state")}) {
        const Reply full = Get(port, target);
        EXPECT_EQ(full.status, 503) << target.toStdString();
        EXPECT_TRUE(full.head.contains("Retry-After: 5")) << full.head.toStdString();
    }
    streams.pop_back();
    ASSERT_TRUE(SpinUntil([&] { return feed->StreamCount() == 3; }, 3000));
    EXPECT_EQ(Get(port, "/api/state?token=" + token).status, 200);
}

// The heap with what lies in mapped blocks of their own: a big text goes there.
size_t HeapAndMapped()
{
    QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
    const struct mallinfo2 m = mallinfo2();
    return m.uordblks + m.hblkhd;
}

// A big year that many clients ask for is made once and shared: clients that never read cost the
// feed no copy of it each and are dropped once they have read nothing for closeTimeoutMs; a slow
// client that keeps reading gets all of it however long that takes; while answers held for
// clients reach maxHeldBytes, another text is told to come again; a correction stored since is
// in the next answer.
TEST_F(LiveFeedSlow, ABigAnswerIsSharedAndGoesOutAsItIsRead)
{
    coretest::Seed(cwd.Db(), {
        "INSERT INTO Teams VALUES (1, 'Falken', 1)",
        "INSERT INTO Teams VALUES (2, 'Möwen', 1)",
        "WITH RECURSIVE n(i) AS (SELECT 1 UNION ALL SELECT i + 1 FROM n WHERE i < 50000) "
        "INSERT INTO Match SELECT i, date('2025-01-01', '+' || (i % 300) || ' days'), '10:00:00.000', 1, 2, 1 FROM n",
        "INSERT INTO MatchErgebnisse (TeamID, Runde1, Runde2, Runde3, Runde4, MatchID) SELECT 1, ID % 4, 2, 1, 0, ID FROM Match",
        "INSERT INTO MatchErgebnisse (TeamID, Runde1, Runde2, Runde3, Runde4, MatchID) SELECT 2, 1, ID % 3, 2, 0, ID FROM Match",
    });
    TLiveLimits limits;
    limits.closeTimeoutMs = 300;
    limits.maxHeldBytes = 4 << 20; // less than the year
    Begin({}, limits);
    const QByteArray request = WithHost("GET /api/matches?year=2025 HTTP/1.1\r\n\r\n", port);
    const QByteArray asCsv = WithHost("GET /api/matches?year=2025&format=csv HTTP/1.1\r\n\r\n", port);
    ASSERT_EQ(Fetch(port, asCsv, 30000).status, 200);
    const Reply first = Fetch(port, request, 30000);
    ASSERT_EQ(first.status, 200);
    ASSERT_EQ(Json(first.body)["matches"].toArray().size(), 50000);
    // More than the kernel keeps for a client (4 MiB here), so that a copy per client shows.
    ASSERT_GT(first.body.size(), 6 << 20);

    // Twenty clients that read nothing, each with a small receive window.
    const size_t heapBefore = HeapAndMapped();
    std::vector<int> idle;
    for (int i = 0; i < 20; ++i) {
        idle.push_back(Connect(port, 5, nullptr, 4096));
        ASSERT_TRUE(SendAll(idle.back(), request));
    }
    ASSERT_TRUE(SpinUntil([&] { return std::all_of(idle.begin(), idle.end(), [](int fd) { return Pending(fd) > 0; }); }, 30000));
    const size_t heapHeld = HeapAndMapped();
    EXPECT_LT(heapHeld, heapBefore + size_t(first.body.size()) / 2) << heapBefore << " -> " << heapHeld;
    int started = 0;
    for (int fd : idle) {
        char status[12];
        started += ::recv(fd, status, sizeof status, MSG_PEEK) == 12 && QByteArray(status, 12) == "HTTP/1.1 200";
    }
    EXPECT_EQ(started, 20) << "one text for all: none of them is held back";
    EXPECT_TRUE(SpinUntil([&] { return feed->ConnectionCount() == 0; }, 5000)) << feed->ConnectionCount();
    for (int fd : idle)
        ::close(fd);

    // 32 KiB every 10 ms: each read well within closeTimeoutMs, all of them far longer.
    QByteArray slow;
    qint64 tookMs = 0;
    std::atomic<bool> done = false;
    std::thread reader([&] {
        const int fd = Connect(port, 5, nullptr, 16384);
        SendAll(fd, request);
        QElapsedTimer t;
        t.start();
        char buf[32768];
        for (ssize_t n; (n = ::recv(fd, buf, sizeof buf, 0)) > 0; ::usleep(10000))
            slow.append(buf, n);
        tookMs = t.elapsed();
        ::close(fd);
        done = true;
    });
    SpinUntil([] { return false; }, 300);
    const Reply meanwhile = Fetch(port, asCsv);
    EXPECT_EQ(meanwhile.status, 503);
    EXPECT_TRUE(meanwhile.head.contains("Retry-After: 5")) << meanwhile.head.toStdString();
    EXPECT_TRUE(SpinUntil([&] { return done.load(); }, 60000));
    reader.join();
    EXPECT_EQ(Fetch(port, asCsv, 30000).status, 200) << "none held: the text is taken on";
    const Reply slowReply = ParseReply(slow);
    EXPECT_EQ(slowReply.status, 200);
    EXPECT_EQ(slowReply.body.size(), first.body.size());
    EXPECT_TRUE(slowReply.body == first.body);
    EXPECT_GT(tookMs, 1000) << "read faster than the time limit: nothing shown";

    // A match of the year corrected: the next answer has it.
    TMatch *corrected = nullptr;
    for (const auto &m : match->Soccer().Matches())
        if (m->Id() == 7)
            corrected = m.get();
    ASSERT_NE(corrected, nullptr);
    match->CorrectMatch(corrected, {{{9, 9, 9, 0}, {0, 0, 0, 0}}});
    const Reply after = Fetch(port, request, 30000);
    ASSERT_EQ(after.status, 200);
    int nines = 0;
    for (const QJsonValue &m : Json(after.body)["matches"].toArray())
        nines += QJsonDocument(m["sets"][0].toArray()).toJson(QJsonDocument::Compact) == "[9,9,9]";
    EXPECT_EQ(nines, 1);
}

// ---- abuse, on the loopback address, while a set's timer runs ----

struct AbuseCase {
    const char *name;
    int headerTimeoutMs; // the production 5 s, shortened where the test waits for it
    // Runs in a thread of its own against the port; returns a line of figures for the report.
    std::function<std::string(quint16 port, const TLiveLimits &limits)> run;
};

std::string Concurrent(quint16 port, const TLiveLimits &limits)
{
    int ok = 0, refused = 0, other = 0;
    // Five rounds of 200 connections opened at once; then each asks.
    for (int round = 0; round < 5; ++round) {
        std::vector<int> fds;
        for (int i = 0; i < 200; ++i)
            fds.push_back(Connect(port));
        for (int fd : fds)
            if (fd < 0 || !SendAll(fd, WithHost("GET /api/state HTTP/1.1\r\n\r\n", port)))
                ++refused;
        for (int fd : fds) {
            if (fd < 0)
                continue;
            const RawReply r = ReadToEnd(fd);
            ::close(fd);
            if (r.reply.status == 200 && r.closed)
                ++ok;
            else if (r.reply.status == 503 || r.reset)
                ++refused;
            else {
                ++other;
                ADD_FAILURE() << "status " << r.reply.status << " closed " << r.closed << " reset " << r.reset << " errno " << errno;
            }
        }
    }
    EXPECT_EQ(ok + refused, 1000);
    EXPECT_EQ(other, 0);
    EXPECT_GE(ok, 5 * limits.maxConnections / 2);
    return "5 x 200 at once: " + std::to_string(ok) + " answered, " + std::to_string(refused) + " refused (503)";
}

std::string Malformed(quint16 port, const TLiveLimits &)
{
    const auto &cases = BadRequests();
    int right = 0;
    for (int i = 0; i < 1000; ++i) {
        const BadRequest &c = cases[size_t(i) % cases.size()];
        const int fd = Connect(port);
        const bool sent = fd >= 0 && SendAll(fd, WithHost(c.raw, port));
        const RawReply r = fd >= 0 ? ReadToEnd(fd) : RawReply{};
        ::close(fd);
        // Closed with the client's unread bytes, the end may come as a reset.
        if (sent && r.reply.status == c.status && (r.closed || r.reset))
            ++right;
        else
            ADD_FAILURE() << c.name << ": status " << r.reply.status;
    }
    EXPECT_EQ(right, 1000);
    return "1000 malformed: " + std::to_string(right) + " refused with the right status";
}

std::string SlowLoris(quint16 port, const TLiveLimits &limits)
{
    std::vector<int> fds;
    for (int i = 0; i < 20; ++i) {
        fds.push_back(Connect(port));
        SendAll(fds.back(), WithHost("GET /api/state HTTP/1.1\r\nX-Langsam: ", port));
    }
    QElapsedTimer t;
    t.start();
    // One byte a client every 100 ms: never a whole request.
    bool allClosed = false;
    qint64 normalMs = -1;
    while (!allClosed && t.elapsed() < limits.headerTimeoutMs * 4) {
        allClosed = true;
        for (int fd : fds)
            allClosed = !SendAll(fd, "a") && allClosed;
        if (normalMs < 0 && t.elapsed() > limits.headerTimeoutMs / 2) {
            // Meanwhile a normal client is served at once.
            QElapsedTimer n;
            n.start();
            const int fd = Connect(port);
            SendAll(fd, WithHost("GET /api/state HTTP/1.1\r\n\r\n", port));
            EXPECT_EQ(ReadToEnd(fd).reply.status, 200);
            ::close(fd);
            normalMs = n.elapsed();
        }
        ::usleep(100000);
    }
    const qint64 dropped = t.elapsed();
    int timedOut = 0;
    for (int fd : fds) {
        timeval tv{0, 100000};
        ::setsockopt(fd, SOL_SOCKET, SO_RCVTIMEO, &tv, sizeof tv);
        const RawReply r = ReadToEnd(fd);
        timedOut += r.reply.status == 408 || r.reset;
        ::close(fd);
    }
    EXPECT_TRUE(allClosed);
    EXPECT_EQ(timedOut, 20);
    EXPECT_LT(normalMs, 1000);
    return "20 slow-loris clients dropped after " + std::to_string(dropped) + " ms (limit " +
           std::to_string(limits.headerTimeoutMs) + " ms), " + std::to_string(timedOut) + " with 408 or reset; a normal request meanwhile " +
           std::to_string(normalMs) + " ms";
}

std::string Huge(quint16 port, const TLiveLimits &)
{
    const int fd = Connect(port);
    const QByteArray big = WithHost("GET /api/state HTTP/1.1\r\nX-Gross: ", port) + QByteArray(10 * 1024 * 1024, 'a');
    const bool allSent = SendAll(fd, big);
    const RawReply r = ReadToEnd(fd);
    ::close(fd);
    EXPECT_TRUE(r.reply.status == 431 || r.reset) << r.reply.status;
    EXPECT_FALSE(allSent && r.reply.status == 200);
    return "10 MB request: " + (r.reply.status ? "status " + std::to_string(r.reply.status) : std::string("reset")) +
           (allSent ? ", all sent" : ", cut off by the server");
}

size_t HeapInUse()
{
    QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
    return mallinfo2().uordblks;
}

class LiveFeedAbuse : public LiveFeedTest, public ::testing::WithParamInterface<AbuseCase> {};

TEST_P(LiveFeedAbuse, BoundedAndTheScoreboardKeepsTicking)
{
    TLiveLimits limits;
    limits.headerTimeoutMs = GetParam().headerTimeoutMs;
    Begin({}, limits);
    EventClient watcher(port);
    ASSERT_TRUE(watcher.WaitFor(1));
    // A set whose lights are green; with the ticks held, its clock shows the same from then on.
    ASSERT_EQ(match->Command(TMatchCommand::Start), TMatchController::TResult::Done);
    for (int i = 0; i < 5; ++i)
        match->TimerCountDownTimer();
    const TScoreboardState shownBefore = match->State();
    QSqlDatabase db = match->Soccer().Connextion();
    auto Stored = [&] {
        coretest::Rows all;
        for (const auto &t : coretest::RowsOf(db, "SELECT name FROM sqlite_master WHERE type = 'table' ORDER BY name"))
            for (auto &row : coretest::RowsOf(db, "SELECT * FROM " + t[0].toString()))
                all.push_back(row);
        return all;
    };
    const coretest::Rows storedBefore = Stored();
    // Warm-up: the first request's one-time allocations are not a leak.
    ASSERT_EQ(Get(port, "/api/state").status, 200);
    ASSERT_EQ(Get(port, "/overlay").status, 200);
    const size_t heapBefore = HeapInUse();

    // The set's own timer, run fast so that many ticks fall into the abuse.
    const int interval = 10;
    match->Timer()->setInterval(interval);
    std::vector<qint64> gaps;
    QElapsedTimer sinceTick;
    sinceTick.start();
    QObject::connect(match->Timer(), &QTimer::timeout, feed.get(), [&] { gaps.push_back(sinceTick.restart()); });
    int maxConnections = 0;
    std::atomic<bool> done = false;
    std::string figures;
    std::thread clients([&] {
        figures = GetParam().run(port, limits);
        done = true;
    });
    // The timer is watched for a while even where the feed ends the abuse at once.
    QElapsedTimer watched;
    watched.start();
    EXPECT_TRUE(SpinUntil(
        [&] {
            maxConnections = std::max(maxConnections, feed->ConnectionCount());
            return done.load() && watched.elapsed() >= 200;
        },
        30000));
    clients.join();
    match->Timer()->setInterval(1000);
    ASSERT_GE(gaps.size(), 3u);
    gaps.erase(gaps.begin()); // from the start of the measure, not a whole interval
    std::sort(gaps.begin(), gaps.end());
    const qint64 late = gaps.back() - interval;
    const qint64 late99 = gaps[gaps.size() * 99 / 100] - interval;

    // Gone again: connections, memory; unchanged: what is shown and what is stored.
    EXPECT_TRUE(SpinUntil([&] { return feed->ConnectionCount() == 1; }, 3000)) << feed->ConnectionCount();
    const size_t heapAfter = HeapInUse();
    EXPECT_LE(maxConnections, limits.maxConnections);
    EXPECT_LT(late, 250) << "the set's timer fired late";
    EXPECT_LT(heapAfter, heapBefore + 512 * 1024) << heapBefore << " -> " << heapAfter;
    EXPECT_EQ(match->State(), shownBefore);
    EXPECT_EQ(Stored(), storedBefore);
    EXPECT_EQ(Get(port, "/api/state").status, 200);
    EXPECT_EQ(feed->StreamCount(), 1);
    std::cout << "[abuse] " << GetParam().name << ": " << figures << "; most connections " << maxConnections
              << "; timer " << gaps.size() << " ticks of " << interval << " ms, late at most " << late
              << " ms (p99 " << late99 << " ms); heap in use " << heapBefore / 1024 << " KB -> " << heapAfter / 1024
              << " KB" << std::endl;
}

INSTANTIATE_TEST_SUITE_P(Table, LiveFeedAbuse,
                         ::testing::Values(AbuseCase{"Concurrent", 5000, Concurrent}, AbuseCase{"Malformed", 5000, Malformed},
                                           AbuseCase{"SlowLoris", 1000, SlowLoris}, AbuseCase{"Huge", 5000, Huge}),
                         [](const auto &info) { return std::string(info.param.name); });

} // namespace
