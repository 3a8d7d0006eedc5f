// Who has won how many sets and who wins the match: the one rule every view, the feed and the
// export ask.
#pragma once

#include <QString>

#include <array>

struct TMatchResult {
    enum class TWinner { None, Team1, Team2 };
    // Open: the match is not finished. Draw: finished level in sets, no golden goal scored.
    enum class TDecided { Open, Sets, GoldenGoal, Draw };
    // Finished regular sets won (sets 1 to 3); the golden-goal set never counts here.
    std::array<int, 2> setsWon{0, 0};
    TWinner winner = TWinner::None;
    TDecided decided = TDecided::Open;
    // 0 or 1, the winner's side; -1 without one.
    int WinnerIndex() const { return winner == TWinner::Team1 ? 0 : winner == TWinner::Team2 ? 1 : -1; }
    // The winner's name as the export and the feed write it, "Unentschieden" without one.
    QString WinnerName(const std::array<QString, 2> &teamName) const
    {
        return WinnerIndex() < 0 ? QStringLiteral("Unentschieden") : teamName[size_t(WinnerIndex())];
    }
    bool operator==(const TMatchResult &) const = default;
};

// goals[team][set], sets 1 to 3 and the golden-goal set 4 (penalty goals included in their set).
// setsFinished counts the regular sets already over (0 to 3); a set still being played counts for
// nobody. A finished match's winner is the golden goal's scorer when one was scored, otherwise the
// team with more sets.
TMatchResult MatchResult(const std::array<std::array<int, 4>, 2> &goals, int setsFinished, bool finished);

class TMatch;
// A stored match: finished ones count all three sets.
TMatchResult MatchResult(TMatch &m);
