// A tournament on a controller for the views' and the feed's tests: teams stored, the plan made
// and opened, and a whole match played for the next fixture with ticks moved by hand.
#pragma once

#include "fake_seams.h"

#include "AerokickMatchController.h"
#include "AerokickTournamentController.h"
#include "AerokickTournamentPlan.h"

#include <QDate>
#include <QString>

#include <functional>
#include <vector>

namespace tourtest {

// The teams stored under these names and dealt in turn into `groups` groups (the first into A,
// the second into B ...); a knockout of `qualifiers` per group where given. Opened on tc, after
// `adjust` had its say.
inline void OpenTournament(TMatchController &match, TTournamentController &tc, const std::vector<QString> &names,
                           int groups, int fields = 1, int qualifiers = 0,
                           const std::function<void(TTournament &)> &adjust = {})
{
    TTournament t;
    t.name = QStringLiteral("Hallenturnier");
    t.date = QDate(2026, 12, 18);
    t.fields = fields;
    TPlanOptions o;
    o.fields = fields;
    o.matchMinutes = t.matchMinutes;
    o.breakMinutes = t.breakMinutes;
    o.qualifiersPerGroup = qualifiers;
    o.groups.resize(size_t(groups));
    for (int g = 0; g < groups; ++g)
        t.groups.push_back(GroupName(g));
    for (size_t i = 0; i < names.size(); ++i) {
        TTeam team;
        team.SetTeamName(names[i]);
        match.Soccer().SaveTeam(&team, true);
        const int g = int(i % size_t(groups));
        t.teams.push_back({team.Id(), g});
        o.groups[size_t(g)].push_back(team.Id());
    }
    t.fixtures = MakePlan(o);
    if (adjust)
        adjust(t);
    tc.Create(t);
}

// `n` team names: "Team 01", "Team 02" ...
inline std::vector<QString> Numbered(int n)
{
    std::vector<QString> names;
    for (int i = 1; i <= n; ++i)
        names.push_back(QStringLiteral("Team %1").arg(i, 2, 10, QLatin1Char('0')));
    return names;
}

inline void Tick(TMatchController &match, wintest::FakeTicks &ticks, int n)
{
    for (int i = 0; i < n; ++i) {
        ticks.now += 1000;
        match.TimerCountDownTimer();
    }
}

// Side 1 scores once in set 1 of three 10-second sets: it wins 1:0 in sets and goals. Stops with
// the first set under way when `stopInFirstSet`.
inline void PlayMatch(TMatchController &match, wintest::FakeTicks &ticks, bool stopInFirstSet = false)
{
    match.SetSetLength(10000);
    match.Command(TMatchCommand::Start);
    Tick(match, ticks, 4); // the start signal
    match.Command(TMatchCommand::Goal1);
    if (stopInFirstSet)
        return;
    Tick(match, ticks, 10);
    for (int set = 2; set <= 3; ++set) {
        match.Command(TMatchCommand::Start);
        Tick(match, ticks, 14);
    }
}

} // namespace tourtest
