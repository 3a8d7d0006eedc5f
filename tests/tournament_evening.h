// A tournament evening on the controllers with fake ticks and scripted answers: five teams in one
// group, the best four to the semi-finals, "Nächstes Spiel" and the match keys only.
#pragma once

#include "core_test_support.h"
#include "fake_seams.h"

#include "AerokickDB.h"
#include "AerokickMatchController.h"
#include "AerokickTournamentController.h"
#include "AerokickTournamentPlan.h"

#include <QCoreApplication>

namespace tournamenttest {

class TournamentEvening : public ::testing::Test {
protected:
    void SetUp() override
    {
        ticks = std::make_shared<wintest::FakeTicks>();
        dialogs = std::make_shared<wintest::ScriptedDialogs>();
        match = std::make_unique<TMatchController>(std::make_unique<TSoccerManager>(), ticks,
                                                   std::make_shared<wintest::FakeSound>());
        match->SetDialogs(dialogs);
        match->SetSetLength(10000);
        tournament = std::make_unique<TTournamentController>(*match);
        tournament->SetDialogs(dialogs);
        for (const char *name : {"Adler", "Bären", "Cobras", "Dachse", "Elche"}) {
            TTeam t;
            t.SetTeamName(QString::fromUtf8(name));
            match->Soccer().SaveTeam(&t, true);
            ids.push_back(t.Id());
        }
    }
    void TearDown() override
    {
        tournament.reset();
        match.reset();
    }

    // Five teams in one group, the best four to the semi-finals, then the final.
    void MakeEvening(bool thirdPlace = false)
    {
        TPlanOptions o;
        o.groups = {ids};
        o.qualifiersPerGroup = 4;
        o.thirdPlace = thirdPlace;
        TTournament t;
        t.name = "Abend";
        t.date = QDate(2026, 12, 18);
        t.groups = {"A"};
        for (qint64 id : ids)
            t.teams.push_back({id, 0});
        t.fixtures = MakePlan(o);
        tournament->Create(t);
    }

    int Index(qint64 team) const { return int(std::find(ids.begin(), ids.end(), team) - ids.begin()); }

    // One set with the keys: start, its signal, the goals of side 1 and side 2, to its end by time.
    void PlaySet(int goals1, int goals2)
    {
        ASSERT_EQ(match->Command(TMatchCommand::Start), TMatchController::TResult::Done);
        for (int i = 0; i < 40 && match->SetUnderWay(); ++i) {
            if (match->ClockActive() && match->MatchKeysAct() && (goals1 > 0 || goals2 > 0)) {
                match->Command(goals1 > 0 ? TMatchCommand::Goal1 : TMatchCommand::Goal2);
                (goals1 > 0 ? goals1 : goals2) -= 1;
                continue;
            }
            ticks->now += 1000;
            match->TimerCountDownTimer();
        }
        ASSERT_FALSE(match->SetUnderWay());
        QCoreApplication::processEvents();
    }

    // The current fixture played: the team listed first in `ids` wins 2:1 in sets, or the sets
    // stay level (1:1 and a drawn set) when `level`.
    void PlayFixture(bool level = false)
    {
        const int i = tournament->CurrentFixture();
        ASSERT_GE(i, 0);
        const auto team = tournament->State().teams[size_t(i)];
        const bool firstWins = Index(team[0]) < Index(team[1]);
        auto set = [&](bool firstSide, int goals) { firstSide ? PlaySet(goals, 0) : PlaySet(0, goals); };
        set(firstWins, 2);
        set(!firstWins, 1);
        if (level)
            PlaySet(1, 1);
        else
            set(firstWins, 3);
    }

    // The golden goal asked for after a level knockout match, scored by the team listed first.
    void DecideByGoldenGoal()
    {
        QCoreApplication::processEvents();
        ASSERT_TRUE(match->SetUnderWay());
        for (int i = 0; i < 8 && !match->MatchKeysAct(); ++i) {
            ticks->now += 1000;
            match->TimerCountDownTimer();
        }
        const auto team = tournament->State().teams[size_t(tournament->CurrentFixture())];
        match->Command(Index(team[0]) < Index(team[1]) ? TMatchCommand::Goal1 : TMatchCommand::Goal2);
        QCoreApplication::processEvents();
    }

    // The whole evening with "Nächstes Spiel" only: the group, the first semi-final level in sets
    // and decided by the golden goal, the other one and the final; the team listed first wins.
    void PlayWholeEvening()
    {
        MakeEvening();
        bool levelPlayed = false;
        while (tournament->NextMatch() == TTournamentController::TNext::Started) {
            const int i = tournament->CurrentFixture();
            if (tournament->Tournament().fixtures[size_t(i)].stage == TStage::SemiFinal && !levelPlayed) {
                levelPlayed = true;
                dialogs->answers.push_back(true);
                PlayFixture(true);
                DecideByGoldenGoal();
            } else {
                PlayFixture();
            }
        }
    }

    std::shared_ptr<wintest::FakeTicks> ticks;
    std::shared_ptr<wintest::ScriptedDialogs> dialogs;
    std::unique_ptr<TMatchController> match;
    std::unique_ptr<TTournamentController> tournament;
    std::vector<qint64> ids;
    coretest::TempCwd cwd;
};

} // namespace tournamenttest
