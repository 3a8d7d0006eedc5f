// The tournament on the live feed: /api/tournament against a small tournament played on the
// controller, its answer while none is open, the standings page, and the feed's access rules on both.
#include "core_test_support.h"
#include "fake_seams.h"
#include "live_test_support.h"
#include "tournament_test_support.h"

#include "AerokickLiveFeed.h"
#include "AerokickMatchController.h"
#include "AerokickTournamentController.h"

#include <QJsonArray>

#include <algorithm>

using namespace livetest;

namespace {

QJsonObject Json(const QByteArray &body) { return QJsonDocument::fromJson(body).object(); }

const std::vector<QString> cTeams = {"Adler", QString::fromUtf8("Bären"), "Cobras", "Dachse", "Elche", "Falken"};

class LiveTournamentTest : public ::testing::Test {
protected:
    void SetUp() override
    {
        ticks = std::make_shared<wintest::FakeTicks>();
        sound = std::make_shared<wintest::FakeSound>();
        match = std::make_unique<TMatchController>(std::make_unique<TSoccerManager>(), ticks, sound);
        tc = std::make_unique<TTournamentController>(*match);
        feed = std::make_unique<TLiveFeed>(*match, match->Soccer());
    }
    void Start(TLiveOptions options = {})
    {
        options.port = 0;
        ASSERT_TRUE(feed->Start(options)) << feed->ErrorText().toStdString();
        port = feed->Port();
    }
    void TearDown() override
    {
        feed.reset();
        tc.reset();
        match.reset();
    }
    // Six teams in groups A and B on two fields, the group winners in a final.
    void Open(const std::function<void(TTournament &)> &adjust = {})
    {
        tourtest::OpenTournament(*match, *tc, cTeams, 2, 2, 1, adjust);
    }
    // The notes as the tournament's own words give them, line by line.
    QJsonArray Notes()
    {
        QJsonArray lines;
        for (const QString &l : TournamentNotes(T(), tc->State(), [this](qint64 id) { return tc->TeamName(id); }).split('\n'))
            if (!l.isEmpty())
                lines.append(l);
        return lines;
    }
    const TTournament &T() const { return tc->Tournament(); }
    QJsonObject Fixture(const QJsonObject &o, int number)
    {
        for (const QJsonValue &f : o["fixtures"].toArray())
            if (f["number"].toInt() == number)
                return f.toObject();
        ADD_FAILURE() << "no fixture " << number;
        return {};
    }

    coretest::TempCwd cwd;
    std::shared_ptr<wintest::FakeTicks> ticks;
    std::shared_ptr<wintest::FakeSound> sound;
    std::unique_ptr<TMatchController> match;
    std::unique_ptr<TTournamentController> tc;
    std::unique_ptr<TLiveFeed> feed;
    quint16 port = 0;
};

} // namespace

// A fixture played, one forfeited, one begun and a knockout not yet known, read back through the
// feed: every value the tournament holds, the table as the controller computed it.
TEST_F(LiveTournamentTest, TheTournamentIsServedWithItsTablesAndFixtures)
{
    // Points and an order of the tie-breaks the organiser chose, not the usual ones.
    Open([](TTournament &t) {
        t.points = {3, 1, 0};
        t.tieBreaks = {TTieBreak::GoalsScored, TTieBreak::DirectComparison, TTieBreak::SetDifference,
                       TTieBreak::GoalDifference};
    });
    ASSERT_EQ(tc->State().next, 0);
    const int played = T().fixtures[0].number;
    ASSERT_EQ(tc->NextMatch(), TTournamentController::TNext::Started);
    tourtest::PlayMatch(*match, *ticks);
    ASSERT_EQ(match->State().mode, TScoreboardState::TMode::MatchOver);
    const int forfeited = T().fixtures[size_t(tc->State().next)].number;
    ASSERT_TRUE(tc->Forfeit(forfeited, 1, {2, 0}, {3, 1}));
    ASSERT_EQ(tc->NextMatch(), TTournamentController::TNext::Started);
    const int running = T().fixtures[size_t(tc->CurrentFixture())].number;
    Start({0, false, {}, {}});
    feed->SetTournament(tc.get());

    const Reply r = Get(port, "/api/tournament");
    ASSERT_EQ(r.status, 200) << r.body.toStdString();
    EXPECT_TRUE(r.head.contains("Content-Type: application/json")) << r.head.toStdString();
    EXPECT_EQ(r.body, feed->TournamentJson());
    const QJsonObject o = Json(r.body);
    EXPECT_EQ(o["version"].toInt(), 1);
    EXPECT_EQ(o["id"].toInteger(), T().id);
    EXPECT_EQ(o["name"].toString(), "Hallenturnier");
    EXPECT_EQ(o["date"].toString(), "2026-12-18");
    EXPECT_EQ(o["start"].toString(), "10:00");
    EXPECT_EQ(o["fields"].toInt(), 2);
    EXPECT_EQ(o["points"].toObject(), (QJsonObject{{"win", 3}, {"draw", 1}, {"loss", 0}}));
    EXPECT_EQ(o["tieBreaks"].toArray(),
              (QJsonArray{"goalsScored", "directComparison", "setDifference", "goalDifference"}));
    EXPECT_EQ(o["next"].toInt(), T().fixtures[size_t(tc->State().next)].number);
    EXPECT_EQ(o["current"].toInt(), running);

    // The tables: each row as the controller has it, under its team's name.
    const QJsonArray groups = o["groups"].toArray();
    ASSERT_EQ(groups.size(), 2);
    for (int g = 0; g < 2; ++g) {
        SCOPED_TRACE(g);
        EXPECT_EQ(groups[g]["name"].toString(), g == 0 ? "A" : "B");
        EXPECT_FALSE(groups[g]["complete"].toBool());
        const QJsonArray table = groups[g]["table"].toArray();
        const auto &rows = tc->State().tables[size_t(g)];
        ASSERT_EQ(table.size(), 3);
        ASSERT_EQ(rows.size(), 3u);
        for (int i = 0; i < 3; ++i) {
            const TStandingRow &e = rows[size_t(i)];
            const QJsonObject row = table[i].toObject();
            EXPECT_EQ(row["teamId"].toInteger(), e.team);
            EXPECT_EQ(row["teamName"].toString(), tc->TeamName(e.team));
            const std::pair<const char *, int> values[] = {
                {"rank", e.rank},           {"played", e.played},         {"won", e.won},
                {"drawn", e.drawn},         {"lost", e.lost},             {"setsFor", e.setsFor},
                {"setsAgainst", e.setsAgainst}, {"goalsFor", e.goalsFor}, {"goalsAgainst", e.goalsAgainst},
                {"points", e.points}};
            for (const auto &[key, value] : values)
                EXPECT_EQ(row[key].toInt(-99), value) << key << " of " << row["teamName"].toString().toStdString();
            EXPECT_EQ(row["shared"].toBool(), e.shared);
        }
    }
    // The match played: side 1 won set 1 by a goal; its team leads its group with it.
    const TFixture &first = T().fixtures[size_t(T().FixtureIndex(played))];
    const QJsonObject f1 = Fixture(o, played);
    EXPECT_EQ(f1["state"].toString(), "beendet");
    EXPECT_FALSE(f1["forfeit"].toBool());
    EXPECT_EQ(f1["result"].toObject(),
              (QJsonObject{{"sets", QJsonArray{1, 0}}, {"goals", QJsonArray{1, 0}}, {"winner", 0}}));
    EXPECT_EQ(f1["teams"][0]["id"].toInteger(), first.team[0]);
    EXPECT_EQ(f1["teams"][0]["name"].toString(), tc->TeamName(first.team[0]));
    EXPECT_EQ(f1["teams"][1]["name"].toString(), tc->TeamName(first.team[1]));
    const QJsonObject leader = groups[first.group]["table"][0].toObject();
    EXPECT_EQ(leader["teamId"].toInteger(), first.team[0]);
    EXPECT_EQ(leader["played"].toInt(), 1);
    EXPECT_EQ(leader["setsFor"].toInt(), 1);
    EXPECT_EQ(leader["setsAgainst"].toInt(), 0);
    EXPECT_EQ(leader["points"].toInt(), 3);
    // The forfeit to side 2, its sets and goals as the organiser gave them, on side 2's side.
    const QJsonObject f2 = Fixture(o, forfeited);
    EXPECT_EQ(f2["state"].toString(), "beendet");
    EXPECT_TRUE(f2["forfeit"].toBool());
    EXPECT_EQ(f2["result"].toObject(),
              (QJsonObject{{"sets", QJsonArray{0, 2}}, {"goals", QJsonArray{1, 3}}, {"winner", 1}}));
    EXPECT_EQ(Fixture(o, running)["state"].toString(), "laeuft");
    EXPECT_TRUE(Fixture(o, running)["result"].isNull());

    // Every fixture: its place in the plan, its start as hh:mm from 10:00, its group or stage.
    const QJsonArray fixtures = o["fixtures"].toArray();
    ASSERT_EQ(fixtures.size(), qsizetype(T().fixtures.size()));
    int open = 0;
    for (const TFixture &f : T().fixtures) {
        SCOPED_TRACE(f.number);
        const QJsonObject j = Fixture(o, f.number);
        EXPECT_EQ(j["field"].toInt(), f.field);
        EXPECT_EQ(j["round"].toInt(), f.round);
        EXPECT_EQ(j["start"].toString(), QTime(10, 0).addSecs(60 * f.startMinute).toString("hh:mm"));
        if (f.stage == TStage::Group) {
            EXPECT_EQ(j["group"].toString(), T().groups[size_t(f.group)]);
            EXPECT_EQ(j["stage"].toString(), "group");
            EXPECT_EQ(j["stageText"].toString(), "Gruppe " + T().groups[size_t(f.group)]);
        } else {
            // The final of the group winners: not known while the groups play.
            EXPECT_TRUE(j["group"].isNull());
            EXPECT_EQ(j["stage"].toString(), "final");
            EXPECT_EQ(j["stageText"].toString(), "Finale");
            for (int side = 0; side < 2; ++side) {
                EXPECT_EQ(j["teams"][side]["id"].toInteger(), -1);
                EXPECT_EQ(j["teams"][side]["name"].toString(), "");
                EXPECT_EQ(j["teams"][side]["source"].toString(), side == 0 ? "1. Gruppe A" : "1. Gruppe B");
            }
        }
        if (f.number != played && f.number != forfeited && f.number != running) {
            EXPECT_EQ(j["state"].toString(), "offen");
            ++open;
        }
    }
    EXPECT_EQ(open, int(T().fixtures.size()) - 3);
    // A start after the first slot: match and break are 15 minutes.
    EXPECT_EQ(Fixture(o, T().fixtures.back().number)["start"].toString(),
              QTime(10, 0).addSecs(60 * 15 * T().fixtures.back().slot).toString("hh:mm"));
    EXPECT_GT(T().fixtures.back().slot, 0);
    // The notes line by line (a withdrawal gives one: see below).
    EXPECT_EQ(o["notes"].toArray(), Notes());
}

// What the organiser changes is served at the next request: the answer is made again after the
// controller's change, not kept from before.
TEST_F(LiveTournamentTest, AChangeIsServedAtTheNextRequest)
{
    Open();
    Start();
    feed->SetTournament(tc.get());
    const QJsonObject before = Json(Get(port, "/api/tournament").body);
    ASSERT_EQ(before["version"].toInt(), 1);
    EXPECT_EQ(before["notes"].toArray(), Notes());
    const int number = T().fixtures[0].number;
    EXPECT_EQ(Json(Get(port, "/api/tournament").body), before) << "nothing changed";

    const qint64 withdrawn = T().fixtures[0].team[1];
    tc->Withdraw(withdrawn, false);
    const QJsonObject after = Json(Get(port, "/api/tournament").body);
    const QJsonArray notes = after["notes"].toArray();
    EXPECT_EQ(notes, Notes());
    const auto withdrawal = [](const QJsonArray &lines, const QString &team) {
        return std::count_if(lines.begin(), lines.end(),
                             [&](const QJsonValue &l) { return l.toString().startsWith(team + " zurückgezogen"); });
    };
    EXPECT_EQ(withdrawal(before["notes"].toArray(), tc->TeamName(withdrawn)), 0);
    EXPECT_EQ(withdrawal(notes, tc->TeamName(withdrawn)), 1) << QJsonDocument(after).toJson().toStdString();
    QJsonObject f;
    for (const QJsonValue &v : after["fixtures"].toArray())
        if (v["number"].toInt() == number)
            f = v.toObject();
    EXPECT_TRUE(f["forfeit"].toBool());
    EXPECT_EQ(f["state"].toString(), "beendet");
    EXPECT_EQ(f["result"].toObject()["winner"].toInt(), 0);

    // Another tournament controller, with none open, then back.
    TTournamentController other(*match);
    feed->SetTournament(&other);
    EXPECT_EQ(Get(port, "/api/tournament").status, 404);
    const qint64 struck = T().fixtures[1].team[0];
    tc->Withdraw(struck, true); // while the feed showed another
    feed->SetTournament(tc.get());
    EXPECT_EQ(withdrawal(Json(Get(port, "/api/tournament").body)["notes"].toArray(), tc->TeamName(struck)), 1);
}

// Without an open tournament: 404 with JSON of the feed's version, for GET and HEAD; the standings
// page is served all the same and waits for one.
TEST_F(LiveTournamentTest, WithoutATournamentTheAnswerIs404)
{
    Start();
    const auto expectNone = [&](const char *when) {
        SCOPED_TRACE(when);
        const Reply r = Get(port, "/api/tournament");
        EXPECT_EQ(r.status, 404);
        EXPECT_TRUE(r.head.contains("Content-Type: application/json")) << r.head.toStdString();
        const QJsonObject o = Json(r.body);
        EXPECT_EQ(o["version"].toInt(), 1);
        EXPECT_EQ(o["error"].toString(), "noTournament");
        EXPECT_EQ(o["errorText"].toString(), QString::fromUtf8("Es ist kein Turnier geöffnet."));
        const Reply head = Fetch(port, WithHost("HEAD /api/tournament HTTP/1.1\r\n\r\n", port));
        EXPECT_EQ(head.status, 404);
        EXPECT_TRUE(head.body.isEmpty());
        const Reply page = Get(port, "/overlay/standings");
        EXPECT_EQ(page.status, 200);
        EXPECT_TRUE(page.body.contains("take(null);")) << "no tournament in the page";
        EXPECT_TRUE(feed->TournamentJson().isEmpty());
    };
    expectNone("no controller");
    feed->SetTournament(tc.get());
    expectNone("nothing opened");
    Open();
    EXPECT_EQ(Get(port, "/api/tournament").status, 200);
    tc->Close();
    expectNone("closed");
    {
        TTournamentController gone(*match);
        feed->SetTournament(&gone);
    }
    expectNone("controller deleted");
}

// The feed's rules hold for the new paths: Host first, then the token of a shared feed; each
// served with its own type.
TEST_F(LiveTournamentTest, HostAndTokenRulesHoldForTheTournament)
{
    Open();
    const QString token = "0123456789abcdef0123456789abcdef";
    const QByteArray t = token.toUtf8();
    struct Case {
        bool shared;
        QByteArray target;
        QByteArray host; // "%" stands for the feed's port
        int status;
        QByteArray type;
    };
    const Case cases[] = {
        {false, "/api/tournament", "localhost:%", 200, "application/json"},
        {false, "/overlay/standings", "127.0.0.1:%", 200, "text/html; charset=utf-8"},
        {false, "/overlay/standings?vollbild&sekunden=8", "[::1]:%", 200, "text/html; charset=utf-8"},
        {false, "/api/tournament", "evil.example:%", 421, "text/plain; charset=utf-8"},
        {false, "/overlay/standings", "localhost:1", 421, "text/plain; charset=utf-8"},
        {false, "/overlay/standingsX", "localhost:%", 404, "text/plain; charset=utf-8"},
        {true, "/api/tournament", "localhost:%", 401, "text/plain; charset=utf-8"},
        {true, "/overlay/standings", "localhost:%", 401, "text/plain; charset=utf-8"},
        {true, "/api/tournament?token=falsch", "localhost:%", 401, "text/plain; charset=utf-8"},
        {true, "/api/tournament?token=" + t, "localhost:%", 200, "application/json"},
        {true, "/overlay/standings?token=" + t, "localhost:%", 200, "text/html; charset=utf-8"},
        {true, "/api/tournament?token=" + t, "evil.example:%", 421, "text/plain; charset=utf-8"},
    };
    for (bool shared : {false, true}) {
        Start({0, shared, shared ? token : QString(), {}});
        for (const Case &c : cases) {
            if (c.shared != shared)
                continue;
            QByteArray host = c.host;
            host.replace("%", QByteArray::number(port));
            SCOPED_TRACE(c.target.toStdString() + " " + host.toStdString());
            feed->SetTournament(tc.get());
            const Reply r = Fetch(port, "GET " + c.target + " HTTP/1.1\r\nHost: " + host + "\r\n\r\n");
            EXPECT_EQ(r.status, c.status);
            EXPECT_TRUE(r.head.contains("Content-Type: " + c.type + "\r\n")) << r.head.toStdString();
            if (c.status != 200)
                EXPECT_FALSE(r.body.contains("Adler"));
        }
    }
    // The unknown path's list names the new ones.
    Start();
    const QByteArray list = Get(port, "/nichts").body;
    EXPECT_TRUE(list.contains("/api/tournament") && list.contains("/overlay/standings")) << list.toStdString();
    EXPECT_EQ(feed->StandingsUrl(), QString("http://127.0.0.1:%1/overlay/standings").arg(port));
}

// The standings page starts from the tournament it was served with; a team name cannot end its
// script, and its own words follow the interface language.
TEST_F(LiveTournamentTest, TheStandingsPageCarriesTheTournamentSafely)
{
    std::vector<QString> names = cTeams;
    names[0] = "</script><script>alert(1)</script>";
    tourtest::OpenTournament(*match, *tc, names, 2);
    Start();
    feed->SetTournament(tc.get());
    const QByteArray page = Get(port, "/overlay/standings").body;
    EXPECT_TRUE(page.startsWith("<!DOCTYPE html>"));
    EXPECT_EQ(page.count("</script>"), 1);
    EXPECT_TRUE(page.contains("\\u003c/script>\\u003cscript>alert(1)")) << page.toStdString();
    EXPECT_TRUE(page.contains("\"name\":\"Hallenturnier\""));
    EXPECT_FALSE(page.contains("/*STATE*/"));
    for (const char *outside : {"http://", "https://", "src=", "@import", "url("})
        EXPECT_FALSE(page.contains(outside)) << outside;
    EXPECT_EQ(OverlayLanguage(page), "\"de\"");
    TLiveOptions english;
    english.language = "en";
    Start(english);
    EXPECT_EQ(OverlayLanguage(Get(port, "/overlay/standings").body), "\"en\"");
    const Reply head = Fetch(port, WithHost("HEAD /overlay/standings HTTP/1.1\r\n\r\n", port));
    EXPECT_EQ(head.status, 200);
    EXPECT_TRUE(head.body.isEmpty());
}
