// The scripted match played straight on a controller: what the window's keys do while no edit
// has the focus, with ticks moved by hand.
#pragma once

#include "fake_seams.h"
#include "scripted_match.h"

#include "AerokickMatchController.h"

namespace scripted {

// Teams "Adler" and "Bären" stored and shown, 10-second sets.
inline void PrepareMatch(TMatchController &match)
{
    match.SetSetLength(10000);
    for (int n = 1; n <= 2; ++n) {
        TTeam *t = n == 1 ? match.Soccer().GetTeam1() : match.Soccer().GetTeam2();
        t->SetTeamName(n == 1 ? "Adler" : QString::fromUtf8("Bären"));
        t->SetTeamFarbe(n == 1 ? 0xFFFFD700 : 0xFF228B22);
        match.Soccer().SaveTeam(t, true);
        match.ShowTeam(n);
    }
}

// The operator's key letters as the controller's commands: p pause/weiter, x and m goals, s start.
inline TMatchCommand KeyCommand(char key)
{
    return key == 'p' ? TMatchCommand::PauseResume
           : key == 'x' ? TMatchCommand::Goal1
           : key == 'm' ? TMatchCommand::Goal2
                        : TMatchCommand::Start;
}

inline void Perform(TMatchController &match, wintest::FakeTicks &ticks, const Step &s)
{
    switch (s.act) {
    case Act::Key:
        match.Command(KeyCommand(s.key));
        break;
    case Act::Ticks:
        for (int i = 0; i < s.ticks; ++i) {
            ASSERT_TRUE(match.ClockActive());
            ticks.now += 1000;
            match.TimerCountDownTimer();
        }
        break;
    case Act::Abort: match.Command(TMatchCommand::Abort); break;
    case Act::GoldenGoal: ASSERT_EQ(match.StartGoldenGoal(), TMatchController::TGoldenGoal::Started); break;
    case Act::Penalty: ASSERT_TRUE(match.StartPenalty()); break;
    case Act::NewMatch: match.NewMatch(); break;
    }
}

} // namespace scripted
