// Texts derived from the scoreboard state.
#include "AerokickScoreboardState.h"

#include <QCoreApplication>
#include <QStringList>

#include <algorithm>

namespace {

QString Tr(const char *source) { return QCoreApplication::translate("TScoreboardState", source); }

} // namespace

QString WithGoldenGoalMark(const QString &shown, int goldenOwn, int goldenOther)
{
    return goldenOwn > goldenOther ? shown + QStringLiteral("+") : shown;
}

QString TScoreboardState::StatusText() const
{
    switch (mode) {
    case TMode::Paused:
        return Tr(QT_TRANSLATE_NOOP("TScoreboardState", "Pause"));
    case TMode::GoldenGoal:
        return Tr(QT_TRANSLATE_NOOP("TScoreboardState", "Goldenes Tor"));
    case TMode::Penalty:
        return Tr(QT_TRANSLATE_NOOP("TScoreboardState", "Strafstoß"));
    case TMode::Finished:
        if (setsWon[0] == setsWon[1])
            return Tr(QT_TRANSLATE_NOOP("TScoreboardState", "Unentschieden"));
        return Tr(QT_TRANSLATE_NOOP("TScoreboardState", "Sieger: %1 – Sets %2:%3"))
            .arg(setsWon[0] > setsWon[1] ? teamName[0] : teamName[1])
            .arg(std::max(setsWon[0], setsWon[1]))
            .arg(std::min(setsWon[0], setsWon[1]));
    case TMode::Regular:
        break;
    }
    return QString();
}

namespace {

QString ColorWord(TAlphaColor c)
{
    switch (c) {
    case AerokickColors::cLightRed: return Tr(QT_TRANSLATE_NOOP("TScoreboardState", "rot"));
    case AerokickColors::cLightGreen: return Tr(QT_TRANSLATE_NOOP("TScoreboardState", "grün"));
    case AerokickColors::cLightYellow: return Tr(QT_TRANSLATE_NOOP("TScoreboardState", "gelb"));
    default: return Tr(QT_TRANSLATE_NOOP("TScoreboardState", "aus"));
    }
}

} // namespace

QString TScoreboardState::SpokenGoals(int team) const
{
    return Tr(QT_TRANSLATE_NOOP("TScoreboardState", "Tore Team %1: %2")).arg(team + 1).arg(goals[size_t(team)]);
}

QString TScoreboardState::SpokenClock() const { return Tr(QT_TRANSLATE_NOOP("TScoreboardState", "Zeit: %1")).arg(clock); }

QString TScoreboardState::SpokenSet() const { return Tr(QT_TRANSLATE_NOOP("TScoreboardState", "Set %1")).arg(set.trimmed()); }

QString TScoreboardState::SpokenLights() const
{
    QStringList words;
    for (TAlphaColor c : lights)
        words << ColorWord(c);
    return Tr(QT_TRANSLATE_NOOP("TScoreboardState", "Ampel: %1")).arg(words.join(QStringLiteral(", ")));
}

QString TScoreboardState::SpokenCell(int team, int set) const
{
    const TCell &c = cells[size_t(team)][size_t(set)];
    QString said = Tr(QT_TRANSLATE_NOOP("TScoreboardState", "%1, Set %2: %3")).arg(teamName[size_t(team)]).arg(set + 1).arg(c.text.isEmpty() ? QStringLiteral("–") : c.text);
    if (c.fill == AerokickColors::cCellWinner)
        said += Tr(QT_TRANSLATE_NOOP("TScoreboardState", ", gewonnen"));
    else if (c.fill == AerokickColors::cCellLoser)
        said += Tr(QT_TRANSLATE_NOOP("TScoreboardState", ", verloren"));
    else if (c.fill == AerokickColors::cCellDraw)
        said += Tr(QT_TRANSLATE_NOOP("TScoreboardState", ", unentschieden"));
    return said;
}

QString TScoreboardState::SpokenBoard() const
{
    QString said = QStringLiteral("%1 %2 : %3 %4, %5, %6")
                       .arg(teamName[0])
                       .arg(goals[0])
                       .arg(goals[1])
                       .arg(teamName[1], SpokenSet(), SpokenClock());
    if (const QString status = StatusText(); !status.isEmpty())
        said += QStringLiteral(", ") + status;
    return said;
}
