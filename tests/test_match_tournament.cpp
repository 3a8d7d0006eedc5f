// A tournament evening on the controllers with fake ticks and scripted answers: "Nächstes Spiel"
// and the match keys only, from the group to the final; the fixtures, the table and the file agree.
#include "tournament_evening.h"

using tournamenttest::TournamentEvening;

TEST_F(TournamentEvening, GroupThenSemiFinalsAndFinalWithNextMatchOnly)
{
    MakeEvening();
    const TTournament &t = tournament->Tournament();
    ASSERT_EQ(t.fixtures.size(), 13u); // 10 group fixtures, two semi-finals, the final
    for (int played = 0; played < 10; ++played) {
        ASSERT_EQ(tournament->NextMatch(), TTournamentController::TNext::Started) << played;
        const auto team = tournament->State().teams[size_t(tournament->CurrentFixture())];
        EXPECT_EQ(match->Soccer().Team1()->Id(), team[0]);
        EXPECT_EQ(match->Soccer().Team2()->Id(), team[1]);
        PlayFixture();
        EXPECT_EQ(tournament->State().states[size_t(tournament->CurrentFixture())], TFixtureState::Finished);
    }
    // The group as literal table: the earlier team in the list beat every later one 2:1.
    const auto &table = tournament->State().tables[0];
    ASSERT_EQ(table.size(), 5u);
    for (int r = 0; r < 5; ++r) {
        SCOPED_TRACE(r);
        EXPECT_EQ(table[size_t(r)].team, ids[size_t(r)]);
        EXPECT_EQ(table[size_t(r)].rank, r + 1);
        EXPECT_EQ(table[size_t(r)].points, 2 * (4 - r));
        EXPECT_EQ(table[size_t(r)].setsFor - table[size_t(r)].setsAgainst, (4 - r) * 1 - r * 1);
    }

    // Semi-final 1st against 4th: level in sets; the program asks for the golden goal.
    ASSERT_EQ(tournament->NextMatch(), TTournamentController::TNext::Started);
    const int semi = tournament->CurrentFixture();
    EXPECT_EQ(t.fixtures[size_t(semi)].stage, TStage::SemiFinal);
    const auto semiTeams = tournament->State().teams[size_t(semi)];
    dialogs->answers.push_back(true);
    PlayFixture(true);
    QCoreApplication::processEvents();
    ASSERT_FALSE(dialogs->questions.empty());
    EXPECT_TRUE(dialogs->questions.back().contains("Goldene Tor")) << dialogs->questions.back().toStdString();
    EXPECT_EQ(tournament->State().states[size_t(semi)], TFixtureState::Running);
    // The golden goal for the team placed better decides the semi-final.
    ASSERT_TRUE(match->SetUnderWay());
    for (int i = 0; i < 8 && !match->MatchKeysAct(); ++i) {
        ticks->now += 1000;
        match->TimerCountDownTimer();
    }
    match->Command(Index(semiTeams[0]) < Index(semiTeams[1]) ? TMatchCommand::Goal1 : TMatchCommand::Goal2);
    QCoreApplication::processEvents();
    ASSERT_EQ(tournament->State().states[size_t(semi)], TFixtureState::Finished);
    EXPECT_EQ(tournament->State().results[size_t(semi)]->team[size_t(tournament->State().results[size_t(semi)]->winner)],
              ids[0]);

    ASSERT_EQ(tournament->NextMatch(), TTournamentController::TNext::Started);
    PlayFixture();
    ASSERT_EQ(tournament->NextMatch(), TTournamentController::TNext::Started);
    const int final = tournament->CurrentFixture();
    EXPECT_EQ(t.fixtures[size_t(final)].stage, TStage::Final);
    auto finalists = tournament->State().teams[size_t(final)];
    std::sort(finalists.begin(), finalists.end());
    EXPECT_EQ(finalists, (std::array<qint64, 2>{ids[0], ids[1]}));
    PlayFixture();
    EXPECT_EQ(tournament->NextMatch(), TTournamentController::TNext::NoneLeft);

    // The file says the same: every fixture finished and linked to a finished match.
    const QSqlDatabase db = match->Soccer().Connextion();
    EXPECT_EQ(coretest::ScalarOf(db, "SELECT count(*) FROM TurnierSpiel s JOIN Match m ON m.ID = s.MatchID "
                                     "WHERE s.Status = 2 AND m.Fertig").toInt(),
              13);
}

TEST_F(TournamentEvening, AMatchLeftForOtherTeamsLeavesItsFixtureOpen)
{
    MakeEvening();
    ASSERT_EQ(tournament->NextMatch(), TTournamentController::TNext::Started);
    const int first = tournament->CurrentFixture();
    PlaySet(1, 0);
    EXPECT_EQ(tournament->State().states[size_t(first)], TFixtureState::Running);
    EXPECT_GE(tournament->Tournament().fixtures[size_t(first)].matchId, 0);
    // A match with a set played is left only when the operator says so.
    dialogs->answers.push_back(false);
    EXPECT_EQ(tournament->NextMatch(), TTournamentController::TNext::Declined);
    EXPECT_EQ(tournament->CurrentFixture(), first);
    EXPECT_TRUE(dialogs->questions.back().contains("nicht beendet")) << dialogs->questions.back().toStdString();
    // During a set the next match waits.
    ASSERT_EQ(match->Command(TMatchCommand::Start), TMatchController::TResult::Done);
    EXPECT_EQ(tournament->NextMatch(), TTournamentController::TNext::SetUnderWay);
    match->Command(TMatchCommand::Abort);
    // Another team put on the board ends the match (asked) and frees the fixture.
    TTeam other;
    other.SetTeamName("Gast");
    match->Soccer().SaveTeam(&other, true);
    dialogs->answers.push_back(true);
    ASSERT_TRUE(match->AssignTeam(1, other, TMatchController::TTeamStore::None, true));
    QCoreApplication::processEvents();
    EXPECT_EQ(tournament->CurrentFixture(), -1);
    EXPECT_EQ(tournament->Tournament().fixtures[size_t(first)].state, TFixtureState::Open);
    EXPECT_EQ(tournament->Tournament().fixtures[size_t(first)].matchId, -1);
    EXPECT_EQ(tournament->State().next, first);
    // Opened again (a restart), the tournament reads the same from the file.
    const qint64 id = tournament->Tournament().id;
    tournament->Open(id);
    EXPECT_EQ(tournament->State().next, first);
}

TEST_F(TournamentEvening, ACorrectionInTheArchiveChangesTheTableAtOnce)
{
    MakeEvening();
    ASSERT_EQ(tournament->NextMatch(), TTournamentController::TNext::Started);
    PlayFixture();
    const int first = tournament->CurrentFixture();
    const auto before = tournament->State().tables[0];
    const auto result = *tournament->State().results[size_t(first)];
    const qint64 winner = result.team[size_t(result.winner)];
    // The loser is given every set.
    TMatch *m = match->Soccer().AktMatch();
    TMatch::TGoals goals{};
    const int loserSide = m->Team1()->Id() == winner ? 1 : 0;
    goals[size_t(loserSide)] = {1, 1, 1, 0};
    match->CorrectMatch(m, goals);
    const auto after = tournament->State().tables[0];
    EXPECT_NE(after, before);
    const auto &r = *tournament->State().results[size_t(first)];
    EXPECT_NE(r.team[size_t(r.winner)], winner);
    // Undone, the table is as before.
    match->Command(TMatchCommand::Undo);
    EXPECT_EQ(tournament->State().tables[0], before);
}

// Teams level after every rule leave the knockout places open: "Nächstes Spiel" waits until the
// organiser fixes them, and only on a knockout fixture not begun.
TEST_F(TournamentEvening, AKnockoutPlaceLeftOpenIsTheOrganisersToFix)
{
    MakeEvening();
    const TTournament &t = tournament->Tournament();
    for (const TFixture &f : std::vector<TFixture>(t.fixtures))
        if (f.stage == TStage::Group)
            ASSERT_TRUE(tournament->Forfeit(f.number, 0, {1, 1}, {0, 0})) << f.number;
    EXPECT_FALSE(tournament->State().undecidedPlaces.empty());
    EXPECT_EQ(tournament->NextMatch(), TTournamentController::TNext::NoneLeft);
    int semi = -1;
    for (const TFixture &f : t.fixtures)
        if (f.stage == TStage::SemiFinal && semi < 0)
            semi = f.number;
    ASSERT_GT(semi, 0);
    EXPECT_FALSE(tournament->SetKnockoutTeam(1, 0, ids[0])) << "a group fixture keeps its teams";
    ASSERT_TRUE(tournament->SetKnockoutTeam(semi, 0, ids[2]));
    EXPECT_FALSE(tournament->SetKnockoutTeam(semi, 1, ids[2])) << "not against itself";
    ASSERT_TRUE(tournament->SetKnockoutTeam(semi, 1, ids[4]));
    ASSERT_EQ(tournament->NextMatch(), TTournamentController::TNext::Started);
    EXPECT_EQ(t.fixtures[size_t(tournament->CurrentFixture())].number, semi);
    EXPECT_EQ(match->Soccer().Team1()->Id(), ids[2]);
    EXPECT_EQ(match->Soccer().Team2()->Id(), ids[4]);
    // Begun, it can no longer be changed; kept in the file.
    EXPECT_FALSE(tournament->SetKnockoutTeam(semi, 0, ids[1]));
    tournament->Open(t.id);
    EXPECT_EQ(tournament->State().teams[size_t(t.FixtureIndex(semi))], (std::array<qint64, 2>{ids[2], ids[4]}));
}
