// An evening at the table, played on the controller with fake ticks and scripted answers: after
// every step the board's state and texts, the feed's JSON, the sounds and the stored rows are what
// the row says.
#include "core_test_support.h"
#include "fake_seams.h"
#include "scripted_controller.h"

#include "AerokickLiveJson.h"
#include "AerokickMatchController.h"

#include <QJsonArray>
#include <QJsonDocument>
#include <QJsonObject>
#include <QSqlQuery>

using namespace scripted;

namespace {

// Each kind of step the table can take; Perform turns each into one controller call or a run of
// fake ticks.
enum class Op { Key, Ticks, End, Abort, GoldenGoal, Penalty, Undo, Redo, Team };

// One operator action. What n means depends on op: the key letter for Key, the tick count for
// Ticks, the side 1 or 2 for Team; team is read only by Team.
struct Do {
    Op op;
    int n = 0;              // key, ticks, or the side for a team
    const char *team = nullptr;
    // Left at -1, no answer is queued and the step must ask nothing; otherwise Perform queues it
    // and checks afterwards that the step used it.
    int answer = -1;        // the operator's answer to the question the step asks: 1 yes, 0 no
};

// One step of the evening and all that must hold once it is done. The feed fields are compared
// with the JSON that AerokickLive::StateJson builds from the same state.
struct Row {
    const char *name;
    Do act;
    Shown shown;
    const char *names;   // "Adler:Bären"
    const char *won;     // the feed's setsWon
    const char *winner;  // the feed's winner
    const char *decided; // the feed's decided
    const char *sounds;  // what the step played
    // Built by Stored(): matches in ID order joined by " | ", the two teams of a match joined by
    // "-", four round digits per team, and "*" after a finished match.
    const char *stored;  // every match in the file: "Adler 1100-Bären 0010*" ("*" finished)
};

// Owns the controller and its fakes. Time advances only when a step adds to ticks->now, and every
// question is answered from the dialogs queue.
class Evening : public ::testing::Test {
protected:
    // Dialogs are set before PrepareMatch, so no question is asked before the script can answer
    // it.
    void SetUp() override
    {
        ticks = std::make_shared<wintest::FakeTicks>();
        sound = std::make_shared<wintest::FakeSound>();
        dialogs = std::make_shared<wintest::ScriptedDialogs>();
        match = std::make_unique<TMatchController>(std::make_unique<TSoccerManager>(), ticks, sound);
        match->SetDialogs(dialogs);
        PrepareMatch(*match);
        // Copies the controller's first team into the key Adler and its second into Bären, so a
        // Team step can later put either one back by that key.
        for (int n = 1; n <= 2; ++n)
            teams[n == 1 ? "Adler" : "Bären"].AssignObj(n == 1 ? *match->Soccer().GetTeam1() : *match->Soccer().GetTeam2());
        TTeam &cobras = teams["Cobras"];
        cobras.SetTeamName("Cobras");
        cobras.SetTeamFarbe(0xFF800080);
        // Cobras is saved before the first step, so a later Team step can assign a team the store
        // already holds.
        match->Soccer().SaveTeam(&cobras, true);
    }
    // The controller is destroyed here, before the members declared ahead of it, cwd among them,
    // are destroyed.
    void TearDown() override { match.reset(); }

    void Perform(const Do &d)
    {
        // Queued before the action, so that a question the action asks, possibly from deep inside
        // the controller, finds its answer ready.
        if (d.answer >= 0)
            dialogs->answers.push_back(d.answer == 1);
        switch (d.op) {
        case Op::Key:
            // Rows use 's' to start, 'x' for a goal of team 1, 'm' for a goal of team 2 and 'p'
            // for pause or weiter; KeyCommand maps the letter.
            match->Command(KeyCommand(char(d.n)));
            break;
        case Op::Ticks:
            // Each tick moves the fake clock on by exactly 1000 ms and calls the timer handler
            // directly. The assert stops the step at the first tick that finds the clock stopped,
            // so a row that asks for more ticks than the set has fails there.
            for (int i = 0; i < d.n; ++i) {
                ASSERT_TRUE(match->ClockActive());
                ticks->now += 1000;
                match->TimerCountDownTimer();
            }
            break;
        case Op::End:
            // Ticks until the clock stops. 30 only bounds the loop: a 10-second set after a 4-tick
            // signal stops within 14 ticks.
            for (int i = 0; i < 30 && match->ClockActive(); ++i) {
                ticks->now += 1000;
                match->TimerCountDownTimer();
            }
            ASSERT_FALSE(match->ClockActive());
            break;
        case Op::Abort: match->Command(TMatchCommand::Abort); break;
        case Op::GoldenGoal: match->StartGoldenGoal(); break;
        case Op::Penalty: ASSERT_TRUE(match->StartPenalty()); break;
        case Op::Undo: match->Command(TMatchCommand::Undo); break;
        case Op::Redo: match->Command(TMatchCommand::Redo); break;
        case Op::Team:
            ASSERT_TRUE(teams.count(d.team));
            // The result of AssignTeam is not checked; whether the team was taken shows in the
            // row's names and board.
            match->AssignTeam(d.n, teams[d.team], TMatchController::TTeamStore::None, true);
            break;
        }
        // A leftover answer means the step asked fewer questions than the row expects. The queue
        // is cleared even so, so the next step starts with none.
        EXPECT_TRUE(dialogs->answers.empty()) << "a scripted answer was not asked for";
        dialogs->answers.clear();
    }

    // Reads every result row joined to its match and team, ordered by match and then by result
    // row. For example, match 1, finished, with Adler at 1,1,0,0 and Bären at 0,0,2,1 reads "Adler
    // 1100-Bären 0021*".
    std::string Stored()
    {
        QSqlQuery q(match->Soccer().Connextion());
        EXPECT_TRUE(q.exec("SELECT m.ID, m.Fertig, t.TeamName, e.Runde1, e.Runde2, e.Runde3, e.Runde4 FROM Match m "
                           "JOIN MatchErgebnisse e ON e.MatchID = m.ID JOIN Teams t ON t.ID = e.TeamID ORDER BY m.ID, e.ID"));
        std::string out;
        // A start of -1 means the first row opens a match without a separator. The finished flag
        // is held until that match's rows are done, because its "*" is written only when the next
        // match starts or after the loop.
        qint64 last = -1;
        bool fertig = false;
        while (q.next()) {
            // A new match ID closes the previous one: its "*" if it was finished, then " | ".
            if (q.value(0).toLongLong() != last) {
                if (last >= 0)
                    out += std::string(fertig ? "*" : "") + " | ";
                last = q.value(0).toLongLong();
                fertig = q.value(1).toBool();
            } else {
                // A second team of the same match is joined to the first with "-".
                out += "-";
            }
            out += q.value(2).toString().toStdString() + " ";
            for (int k = 3; k <= 6; ++k)
                out += std::to_string(q.value(k).toInt());
        }
        // The last match has no successor to close it, so its "*" is added here.
        if (last >= 0 && fertig)
            out += "*";
        return out;
    }

    coretest::TempCwd cwd;
    std::shared_ptr<wintest::FakeTicks> ticks;
    std::shared_ptr<wintest::FakeSound> sound;
    std::shared_ptr<wintest::ScriptedDialogs> dialogs;
    std::unique_ptr<TMatchController> match;
    // operator[] on a missing name would silently create an empty team, so Perform checks count
    // before it looks a team up.
    std::map<std::string, TTeam> teams;
};

// Joins with single spaces and no leading space; an empty list gives "", which is what rows whose
// step played nothing expect.
std::string Join(const std::vector<std::string> &v)
{
    std::string out;
    for (const auto &s : v)
        out += (out.empty() ? "" : " ") + s;
    return out;
}

} // namespace

TEST_F(Evening, TwoMatchesWithGoldenGoalsPenaltiesAbortsTeamChangesAndUndo)
{
    using M = TScoreboardState::TMode;
    // Short names keep the mode column of the table narrow.
    const M Rd = M::Ready, S = M::StartSignal, R = M::Regular, G = M::GoldenGoal, P = M::Penalty, Pa = M::Paused,
            O = M::SetOver, F = M::MatchOver;
    // Expected cells as FromState renders them: four sets for team 1, then "|", then four for team
    // 2. "+" marks the golden-goal set, as in ggB and ggA, where it stands in the fourth place.
    const char *const none = ".C .C .C .C|.C .C .C .C";
    const char *const set1 = "1W .C .C .C|0L .C .C .C";
    const char *const set2 = "1W 1W .C .C|0L 0L .C .C";
    const char *const set3 = "1W 1W 0L .C|0L 0L 1W .C";
    const char *const pen3 = "1W 1W 0L .C|0L 0L 2W .C";
    const char *const ggB = "1W 1W 0L 0L|0L 0L 2W 1+W";
    const char *const ggA = "1W 1W 0L 1+W|0L 0L 2W 0L";
    const char *const ggP = "1W 1W 0L 1D|0L 0L 2W 1D";
    const char *const AB = "Adler:Bären", *const AC = "Adler:Cobras";
    // The sounds of a full start signal, played across the first four ticks of a set; "two lights"
    // shows only the two beeps of its first two ticks.
    const char *const signal = "beep beep beep horn";
    const char *const won2to1 = "Sieger: Adler – Sets 2:1";
    // The file once Bären win the golden goal: their fourth round holds 1 and the match is
    // finished; redo brings back exactly this.
    const char *const stored1 = "Adler 1100-Bären 0021*";
    // Each row's expectations hold after its own step, and earlier steps carry over, so the order
    // of rows is part of the test.
    const std::vector<Row> rows = {
        // Match 1: Adler against Bären.
        {"start set 1", {Op::Key, 's'}, {S, "", "0:0", "00:10", "1", "Abbruch", "kkkk", false, none}, AB, "0:0", "", "open", "", ""},
        {"green", {Op::Ticks, 4}, {R, "", "0:0", "00:10", "1", "Abbruch", "gggg", false, none}, AB, "0:0", "", "open", signal, ""},
        {"goal Adler", {Op::Key, 'x'}, {R, "", "1:0", "00:10", "1", "Abbruch", "gggg", false, none}, AB, "0:0", "", "open", "", ""},
        {"set 1 over", {Op::End}, {O, "", "1:0", "00:00", "1", "Start Match", "kkkk", false, set1}, AB, "1:0", "", "open", "horn",
         "Adler 1000-Bären 0000"},
        {"Cobras for Bären: no", {Op::Team, 2, "Cobras", 0}, {O, "", "1:0", "00:00", "1", "Start Match", "kkkk", false, set1}, AB,
         "1:0", "", "open", "", "Adler 1000-Bären 0000"},
        {"start set 2", {Op::Key, 's'}, {S, "", "0:0", "00:10", "2", "Abbruch", "kkkk", false, set1}, AB, "1:0", "", "open", "",
         "Adler 1000-Bären 0000"},
        {"set 2 green", {Op::Ticks, 4}, {R, "", "0:0", "00:10", "2", "Abbruch", "gggg", false, set1}, AB, "1:0", "", "open", signal,
         "Adler 1000-Bären 0000"},
        {"goal Adler", {Op::Key, 'x'}, {R, "", "1:0", "00:10", "2", "Abbruch", "gggg", false, set1}, AB, "1:0", "", "open", "",
         "Adler 1000-Bären 0000"},
        {"set 2 over", {Op::End}, {O, "", "1:0", "00:00", "2", "Start Match", "kkkk", false, set2}, AB, "2:0", "", "open", "horn",
         "Adler 1100-Bären 0000"},
        {"set 2 end undone", {Op::Undo}, {Pa, "Pause", "1:0", "00:00", "2", "Abbruch", "yyyy", true, set1}, AB, "1:0", "", "open",
         "", "Adler 1000-Bären 0000"},
        {"missed goal ends it at once", {Op::Key, 'm'}, {O, "", "1:1", "00:00", "2", "Start Match", "kkkk", false,
         "1W 1D .C .C|0L 1D .C .C"}, AB, "1:0", "", "open", "", "Adler 1100-Bären 0100"},
        {"missed goal undone", {Op::Undo}, {Pa, "Pause", "1:0", "00:00", "2", "Abbruch", "yyyy", true, set1}, AB, "1:0", "", "open",
         "", "Adler 1000-Bären 0000"},
        {"weiter at 00:00 ends it", {Op::Key, 'p'}, {O, "", "1:0", "00:00", "2", "Start Match", "kkkk", false, set2}, AB, "2:0", "",
         "open", "", "Adler 1100-Bären 0000"},
        {"start set 3", {Op::Key, 's'}, {S, "", "0:0", "00:10", "3", "Abbruch", "kkkk", false, set2}, AB, "2:0", "", "open", "",
         "Adler 1100-Bären 0000"},
        {"set 3 green", {Op::Ticks, 4}, {R, "", "0:0", "00:10", "3", "Abbruch", "gggg", false, set2}, AB, "2:0", "", "open", signal,
         "Adler 1100-Bären 0000"},
        {"goal Bären", {Op::Key, 'm'}, {R, "", "0:1", "00:10", "3", "Abbruch", "gggg", false, set2}, AB, "2:0", "", "open", "",
         "Adler 1100-Bären 0000"},
        {"set 3 aborted", {Op::Abort}, {O, "", "0:0", "00:10", "3", "Start Match", "kkkk", false, set2}, AB, "2:0", "", "open", "",
         "Adler 1100-Bären 0000"},
        {"set 3 again", {Op::Key, 's'}, {S, "", "0:0", "00:10", "3", "Abbruch", "kkkk", false, set2}, AB, "2:0", "", "open", "",
         "Adler 1100-Bären 0000"},
        {"set 3 green", {Op::Ticks, 4}, {R, "", "0:0", "00:10", "3", "Abbruch", "gggg", false, set2}, AB, "2:0", "", "open", signal,
         "Adler 1100-Bären 0000"},
        {"goal Bären", {Op::Key, 'm'}, {R, "", "0:1", "00:10", "3", "Abbruch", "gggg", false, set2}, AB, "2:0", "", "open", "",
         "Adler 1100-Bären 0000"},
        {"pause", {Op::Key, 'p'}, {Pa, "Pause", "0:1", "00:10", "3", "Abbruch", "yyyy", true, set2}, AB, "2:0", "", "open", "horn",
         "Adler 1100-Bären 0000"},
        {"weiter", {Op::Key, 'p'}, {S, "", "0:1", "00:10", "3", "Abbruch", "yyyy", false, set2}, AB, "2:0", "", "open", "",
         "Adler 1100-Bären 0000"},
        {"signal again", {Op::Ticks, 4}, {R, "", "0:1", "00:10", "3", "Abbruch", "gggg", false, set2}, AB, "2:0", "", "open", signal,
         "Adler 1100-Bären 0000"},
        {"match over 2:1", {Op::End}, {F, won2to1, "0:1", "00:00", "3", "Start Match", "kkkk", false, set3}, AB, "2:1", "Adler",
         "sets", "horn", "Adler 1100-Bären 0010*"},
        {"penalty of set 3", {Op::Penalty}, {S, "Strafstoß", "0:1", "00:10", " Strafstoß ", "Abbruch", "kkkk", false, set3}, AB,
         "2:1", "", "sets", "", "Adler 1100-Bären 0010*"},
        {"penalty green", {Op::Ticks, 4}, {P, "Strafstoß", "0:1", "00:10", " Strafstoß ", "Abbruch", "gggg", false, set3}, AB,
         "2:1", "", "sets", signal, "Adler 1100-Bären 0010*"},
        {"penalty Bären", {Op::Key, 'm'}, {F, won2to1, "0:2", "00:10", " Strafstoß ", "Start Match", "kkkk", false, pen3}, AB,
         "2:1", "Adler", "sets", "horn", "Adler 1100-Bären 0020*"},
        {"golden goal refused", {Op::GoldenGoal, 0, nullptr, 0},
         {F, won2to1, "0:2", "00:10", " Strafstoß ", "Start Match", "kkkk", false, pen3}, AB, "2:1", "Adler", "sets", "",
         "Adler 1100-Bären 0020*"},
        {"golden goal", {Op::GoldenGoal, 0, nullptr, 1}, {S, "Goldenes Tor", "0:0", "00:10", "4", "Abbruch", "kkkk", false, pen3},
         AB, "2:1", "", "sets", "", "Adler 1100-Bären 0020*"},
        {"golden goal green", {Op::Ticks, 4}, {G, "Goldenes Tor", "0:0", "00:10", "4", "Abbruch", "gggg", false, pen3}, AB, "2:1",
         "", "sets", signal, "Adler 1100-Bären 0020*"},
        // Given up, the first golden goal leaves the match in set 3 as it was.
        {"golden goal aborted", {Op::Abort}, {F, won2to1, "0:2", "00:10", "3", "Start Match", "kkkk", false, pen3}, AB, "2:1",
         "Adler", "sets", "", "Adler 1100-Bären 0020*"},
        {"golden goal again", {Op::GoldenGoal, 0, nullptr, 1}, {S, "Goldenes Tor", "0:0", "00:10", "4", "Abbruch", "kkkk", false, pen3},
         AB, "2:1", "", "sets", "", "Adler 1100-Bären 0020*"},
        {"its green", {Op::Ticks, 4}, {G, "Goldenes Tor", "0:0", "00:10", "4", "Abbruch", "gggg", false, pen3}, AB, "2:1", "",
         "sets", signal, "Adler 1100-Bären 0020*"},
        {"2 s played", {Op::Ticks, 2}, {G, "Goldenes Tor", "0:0", "00:08", "4", "Abbruch", "gggg", false, pen3}, AB, "2:1", "",
         "sets", "", "Adler 1100-Bären 0020*"},
        {"golden goal Bären", {Op::Key, 'm'},
         {F, "Sieger: Bären durch Goldenes Tor – Sets 1:2", "0:1", "00:08", "4", "Start Match", "kkkk", false, ggB}, AB, "2:1",
         "Bären", "goldenGoal", "horn", stored1},
        {"golden goal undone", {Op::Undo}, {Pa, "Pause", "0:0", "00:08", "4", "Abbruch", "yyyy", true, pen3}, AB, "2:1", "", "sets",
         "", "Adler 1100-Bären 0020*"},
        {"redone, quietly", {Op::Redo},
         {F, "Sieger: Bären durch Goldenes Tor – Sets 1:2", "0:1", "00:08", "4", "Start Match", "kkkk", false, ggB}, AB, "2:1",
         "Bären", "goldenGoal", "", stored1},
        {"undone again", {Op::Undo}, {Pa, "Pause", "0:0", "00:08", "4", "Abbruch", "yyyy", true, pen3}, AB, "2:1", "", "sets", "",
         "Adler 1100-Bären 0020*"},
        {"weiter goes on at once", {Op::Key, 'p'}, {G, "Goldenes Tor", "0:0", "00:08", "4", "Abbruch", "gggg", false, pen3}, AB,
         "2:1", "", "sets", "", "Adler 1100-Bären 0020*"},
        {"1 s on", {Op::Ticks, 1}, {G, "Goldenes Tor", "0:0", "00:07", "4", "Abbruch", "gggg", false, pen3}, AB, "2:1", "", "sets",
         "", "Adler 1100-Bären 0020*"},
        {"golden goal Adler", {Op::Key, 'x'},
         {F, "Sieger: Adler durch Goldenes Tor – Sets 2:1", "1:0", "00:07", "4", "Start Match", "kkkk", false, ggA}, AB, "2:1",
         "Adler", "goldenGoal", "horn", "Adler 1101-Bären 0020*"},
        {"penalty of the golden goal", {Op::Penalty},
         {S, "Strafstoß", "1:0", "00:10", " Strafstoß ", "Abbruch", "kkkk", false, ggA}, AB, "2:1", "", "goldenGoal", "",
         "Adler 1101-Bären 0020*"},
        {"its green", {Op::Ticks, 4}, {P, "Strafstoß", "1:0", "00:10", " Strafstoß ", "Abbruch", "gggg", false, ggA}, AB, "2:1", "",
         "goldenGoal", signal, "Adler 1101-Bären 0020*"},
        // The penalty belongs to the golden-goal set: level there, the sets decide again.
        {"penalty Bären", {Op::Key, 'm'}, {F, won2to1, "1:1", "00:10", " Strafstoß ", "Start Match", "kkkk", false, ggP}, AB, "2:1",
         "Adler", "sets", "horn", "Adler 1101-Bären 0021*"},
        {"another golden goal", {Op::GoldenGoal, 0, nullptr, 1},
         {S, "Goldenes Tor", "0:0", "00:10", "4", "Abbruch", "kkkk", false, ggP}, AB, "2:1", "", "sets", "",
         "Adler 1101-Bären 0021*"},
        // Given up, the golden-goal set has what it had before.
        {"given up", {Op::Abort}, {F, won2to1, "1:1", "00:10", "4", "Start Match", "kkkk", false, ggP}, AB, "2:1", "Adler",
         "sets", "", "Adler 1101-Bären 0021*"},
        // Match 2: another team on a finished match starts a new one without a question.
        {"Cobras for Bären", {Op::Team, 2, "Cobras"}, {Rd, "", "0:0", "00:10", "1", "Start Match", "kkkk", false, none}, AC, "0:0",
         "", "open", "", "Adler 1101-Bären 0021*"},
        {"start", {Op::Key, 's'}, {S, "", "0:0", "00:10", "1", "Abbruch", "kkkk", false, none}, AC, "0:0", "", "open", "",
         "Adler 1101-Bären 0021*"},
        {"green", {Op::Ticks, 4}, {R, "", "0:0", "00:10", "1", "Abbruch", "gggg", false, none}, AC, "0:0", "", "open", signal,
         "Adler 1101-Bären 0021*"},
        {"goal Adler", {Op::Key, 'x'}, {R, "", "1:0", "00:10", "1", "Abbruch", "gggg", false, none}, AC, "0:0", "", "open", "",
         "Adler 1101-Bären 0021*"},
        {"set 1 over", {Op::End}, {O, "", "1:0", "00:00", "1", "Start Match", "kkkk", false, set1}, AC, "1:0", "", "open", "horn",
         "Adler 1101-Bären 0021* | Adler 1000-Cobras 0000"},
        // After set 1, yes: a new match with Bären; the played set stays with Cobras.
        {"Bären for Cobras: yes", {Op::Team, 2, "Bären", 1}, {Rd, "", "0:0", "00:10", "1", "Start Match", "kkkk", false, none}, AB,
         "0:0", "", "open", "", "Adler 1101-Bären 0021* | Adler 1000-Cobras 0000"},
        {"start", {Op::Key, 's'}, {S, "", "0:0", "00:10", "1", "Abbruch", "kkkk", false, none}, AB, "0:0", "", "open", "",
         "Adler 1101-Bären 0021* | Adler 1000-Cobras 0000"},
        {"two lights", {Op::Ticks, 2}, {S, "", "0:0", "00:10", "1", "Abbruch", "rrkk", false, none}, AB, "0:0", "", "open",
         "beep beep", "Adler 1101-Bären 0021* | Adler 1000-Cobras 0000"},
        {"start signal aborted", {Op::Abort}, {Rd, "", "0:0", "00:10", "1", "Start Match", "kkkk", false, none}, AB, "0:0", "",
         "open", "", "Adler 1101-Bären 0021* | Adler 1000-Cobras 0000"},
        // The clock had not run: taken back, the set starts with its signal again.
        {"abort undone", {Op::Undo}, {Pa, "Pause", "0:0", "00:10", "1", "Abbruch", "yyyy", true, none}, AB, "0:0", "", "open", "",
         "Adler 1101-Bären 0021* | Adler 1000-Cobras 0000"},
        {"weiter", {Op::Key, 'p'}, {S, "", "0:0", "00:10", "1", "Abbruch", "yyyy", false, none}, AB, "0:0", "", "open", "",
         "Adler 1101-Bären 0021* | Adler 1000-Cobras 0000"},
        {"green", {Op::Ticks, 4}, {R, "", "0:0", "00:10", "1", "Abbruch", "gggg", false, none}, AB, "0:0", "", "open", signal,
         "Adler 1101-Bären 0021* | Adler 1000-Cobras 0000"},
        {"goal Bären", {Op::Key, 'm'}, {R, "", "0:1", "00:10", "1", "Abbruch", "gggg", false, none}, AB, "0:0", "", "open", "",
         "Adler 1101-Bären 0021* | Adler 1000-Cobras 0000"},
        {"set 1 over", {Op::End}, {O, "", "0:1", "00:00", "1", "Start Match", "kkkk", false, "0L .C .C .C|1W .C .C .C"}, AB, "0:1",
         "", "open", "horn", "Adler 1101-Bären 0021* | Adler 1000-Cobras 0000 | Adler 0000-Bären 1000"},
    };
    for (const Row &row : rows) {
        SCOPED_TRACE(row.name);
        // Cleared for every row, so sounds is only what this step played and not what earlier
        // steps played.
        sound->played.clear();
        Perform(row.act);
        const TScoreboardState &st = match->State();
        EXPECT_EQ(FromState(st), row.shown);
        EXPECT_EQ((st.teamName[0] + ":" + st.teamName[1]).toStdString(), row.names);
        EXPECT_EQ(Join(sound->played), row.sounds);
        EXPECT_EQ(Stored(), row.stored);
        // The feed is built from the state just published. Its clock arguments are taken from that
        // same state, so its clock text and status text must equal the board's own.
        const QJsonObject o =
            QJsonDocument::fromJson(AerokickLive::StateJson(st, {st.clockMillis, st.clockRunning, 0}, 1)).object();
        EXPECT_EQ(o["statusText"].toString().toStdString(), row.shown.status);
        EXPECT_EQ(std::to_string(o["setsWon"][0].toInt()) + ":" + std::to_string(o["setsWon"][1].toInt()), row.won);
        EXPECT_EQ(o["winnerText"].toString().toStdString(), row.winner);
        EXPECT_EQ(o["decided"].toString().toStdString(), row.decided);
        EXPECT_EQ(o["clock"].toString().toStdString(), row.shown.clock);
    }
    // Questions in the order they were asked, one for each row that carries an answer: the team
    // change refused in set 1, the four golden goals on a decided match, and the team change
    // accepted after set 1 of match 2. Putting Cobras on the finished match 1 asks nothing.
    EXPECT_EQ(dialogs->questions,
              (std::vector<QString>{
                  QString::fromUtf8("Das laufende Match Adler – Bären wird beendet und ein neues Match mit Cobras begonnen. Fortfahren?"),
                  "Das Match ist bereits entschieden (Sets 2:1). Trotzdem ein Goldenes Tor spielen?",
                  "Das Match ist bereits entschieden (Sets 2:1). Trotzdem ein Goldenes Tor spielen?",
                  "Das Match ist bereits entschieden (Sets 2:1). Trotzdem ein Goldenes Tor spielen?",
                  "Das Match ist bereits entschieden (Sets 2:1). Trotzdem ein Goldenes Tor spielen?",
                  QString::fromUtf8(
                      "Das laufende Match Adler – Cobras wird beendet und ein neues Match mit Bären begonnen. Fortfahren?"),
              }));
    // No row should have led to a plain message; one would mean a refused or failed action that
    // the table does not expect.
    EXPECT_TRUE(dialogs->messages.empty());
    // Each penalty shot kept with its own goals beside the results: set 3 and the golden-goal set.
    QSqlQuery shots(match->Soccer().Connextion());
    // Penalty shots are stored apart from the round results, one row per shot with the match, the
    // round and the goals of both teams.
    ASSERT_TRUE(shots.exec("SELECT MatchID, Runde, Tore1, Tore2 FROM Strafstoss ORDER BY ID"));
    std::string kept;
    while (shots.next())
        kept += shots.value(0).toString().toStdString() + " " + shots.value(1).toString().toStdString() + " " +
                shots.value(2).toString().toStdString() + ":" + shots.value(3).toString().toStdString() + "|";
    // Two shots in match 1: round 3, won by Bären 0:1, and round 4, the golden-goal set, also 0:1.
    EXPECT_EQ(kept, "1 3 0:1|1 4 0:1|");
}
