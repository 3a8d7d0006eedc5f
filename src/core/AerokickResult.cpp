// The sets-won and winner rule.
#include "AerokickResult.h"
#include "AerokickObjects.h"

#include <algorithm>

TMatchResult MatchResult(const std::array<std::array<int, 4>, 2> &goals, int setsFinished, bool finished)
{
    using W = TMatchResult::TWinner;
    using D = TMatchResult::TDecided;
    TMatchResult r;
    // A finished match counts all three regular sets whatever setsFinished says; an unfinished one
    // counts between 0 and 3 sets, so 5 counts 3 and -1 counts none. Index 3, the golden-goal set,
    // is never counted here.
    const int counted = finished ? 3 : std::clamp(setsFinished, 0, 3);
    for (int set = 0; set < counted; ++set) {
        // A level set adds to neither side.
        if (goals[0][size_t(set)] > goals[1][size_t(set)])
            ++r.setsWon[0];
        else if (goals[1][size_t(set)] > goals[0][size_t(set)])
            ++r.setsWon[1];
    }
    // An unfinished match keeps winner None and decided Open.
    if (!finished)
        return r;
    const int gg1 = goals[0][3], gg2 = goals[1][3];
    // The golden goal outranks sets: sets 2-1 for team 1 with golden goals 0-1 give Team2.
    if (gg1 != gg2) {
        r.winner = gg1 > gg2 ? W::Team1 : W::Team2;
        r.decided = D::GoldenGoal;
    } else if (r.setsWon[0] != r.setsWon[1]) {
        r.winner = r.setsWon[0] > r.setsWon[1] ? W::Team1 : W::Team2;
        r.decided = D::Sets;
    } else {
        r.decided = D::Draw;
    }
    return r;
}

TMatchResult MatchResult(TMatch &m)
{
    // An unfinished match stands at the set being played.
    return MatchResult(m.Goals(), m.Fertig() ? 3 : m.AktRunde() - 1, m.Fertig());
}
