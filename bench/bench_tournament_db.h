// A round robin of n teams with every match played and linked, stored through the manager's own
// file: the tournament the table and the Turnier page are measured on.
#pragma once

#include "AerokickObjects.h"
#include "AerokickTournamentPlan.h"
#include "AerokickTournamentStore.h"

#include <QSqlQuery>

namespace benchtournament {

inline TTournament PlayedRoundRobin(TSoccerManager &soccer, int teams)
{
    QSqlQuery(soccer.Connextion()).exec("PRAGMA synchronous = OFF");
    TTournament t;
    std::vector<qint64> ids;
    for (int i = 0; i < teams; ++i) {
        TTeam team;
        team.SetTeamName(QString("Team %1").arg(i));
        soccer.SaveTeam(&team, true);
        ids.push_back(team.Id());
        t.teams.push_back({team.Id(), 0});
    }
    TPlanOptions o;
    o.groups = {ids};
    o.fields = 8;
    t.name = "Bench";
    t.date = QDate(2026, 12, 18);
    t.groups = {"A"};
    t.fixtures = MakePlan(o);
    // Goals from the fixture's number, so the table has every kind of tie.
    for (TFixture &f : t.fixtures) {
        soccer.MakeNewMatch();
        soccer.Team1()->AssignValues(f.team[0], QString(), {}, cColorRed);
        soccer.Team2()->AssignValues(f.team[1], QString(), {}, cColorBlue);
        const int n = f.number;
        soccer.AktMatch()->SetGoals({{{n % 3, (n / 3) % 4, (n / 7) % 2, 0}, {(n / 2) % 3, n % 4, (n / 5) % 3, 0}}});
        soccer.CloseMatch();
        f.matchId = soccer.AktMatch()->Id();
    }
    AerokickTournamentStore::Insert(soccer.DBManager(), t);
    return t;
}

} // namespace benchtournament
