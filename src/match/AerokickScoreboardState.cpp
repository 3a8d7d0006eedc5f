// Texts derived from the scoreboard state.
#include "AerokickScoreboardState.h"

#include <algorithm>

QString WithGoldenGoalMark(const QString &shown, int goldenOwn, int goldenOther)
{
    return goldenOwn > goldenOther ? shown + QStringLiteral("+") : shown;
}

QString TScoreboardState::StatusText() const
{
    switch (mode) {
    case TMode::Paused:
        return QStringLiteral("Pause");
    case TMode::GoldenGoal:
        return QStringLiteral("Goldenes Tor");
    case TMode::Penalty:
        return QString::fromUtf8("Strafstoß");
    case TMode::Finished:
        if (setsWon[0] == setsWon[1])
            return QStringLiteral("Unentschieden");
        return QStringLiteral("Sieger: %1 – Sets %2:%3")
            .arg(setsWon[0] > setsWon[1] ? teamName[0] : teamName[1])
            .arg(std::max(setsWon[0], setsWon[1]))
            .arg(std::min(setsWon[0], setsWon[1]));
    case TMode::Regular:
        break;
    }
    return QString();
}
