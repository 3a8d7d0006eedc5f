// Texts and colours derived from the scoreboard state.
#include "AerokickScoreboardState.h"
#include "AerokickTexts.h"

#include <QCoreApplication>
#include <QStringList>

#include <algorithm>
#include <utility>

namespace {

// Translates under the "TScoreboardState" context, the same context every QT_TRANSLATE_NOOP in
// this file marks, so the marked source texts are found at run time.
QString Tr(const char *source) { return QCoreApplication::translate("TScoreboardState", source); }

} // namespace

namespace AerokickColors {

// Off, and any value outside the listed cases, leaves the switch and gets cLightOff.
TAlphaColor LightColor(TScoreboardState::TLight light)
{
    using L = TScoreboardState::TLight;
    switch (light) {
    case L::Red: return cLightRed;
    case L::Green: return cLightGreen;
    case L::Yellow: return cLightYellow;
    case L::Off: break;
    }
    return cLightOff;
}

// None, and any value outside the listed cases, leaves the switch and gets cCellCleared.
TAlphaColor CellColor(TScoreboardState::TOutcome outcome)
{
    using O = TScoreboardState::TOutcome;
    switch (outcome) {
    case O::Won: return cCellWinner;
    case O::Lost: return cCellLoser;
    case O::Draw: return cCellDraw;
    case O::None: break;
    }
    return cCellCleared;
}

} // namespace AerokickColors

QString TScoreboardState::TCell::Text() const
{
    // An unset count gives an empty string, so an untouched cell stays blank. Otherwise the count
    // is shown, with "+" for the golden goal's scorer: 2 goals with goldenGoal set give "2+".
    if (!goals)
        return QString();
    return QString::number(*goals) + (goldenGoal ? QStringLiteral("+") : QString());
}

bool TScoreboardState::UnderWay() const
{
    // Paused counts as under way. Ready, SetOver and MatchOver do not.
    switch (mode) {
    case TMode::StartSignal:
    case TMode::Regular:
    case TMode::GoldenGoal:
    case TMode::Penalty:
    case TMode::Paused: return true;
    case TMode::Ready:
    case TMode::SetOver:
    case TMode::MatchOver: break;
    }
    return false;
}

QString TScoreboardState::ClockText() const
{
    // Rounds to the nearest second: 114600 ms plus 500 is 115100, which gives 115 s and shows
    // "01:55". Results below zero are clamped to 0.
    const qint64 seconds = std::max<qint64>(0, (clockMillis + 500) / 1000);
    // Both fields are zero-padded to two digits, and minutes are taken modulo 60, so 3600 s shows
    // "00:00".
    return QStringLiteral("%1:%2").arg((seconds / 60) % 60, 2, 10, QChar('0')).arg(seconds % 60, 2, 10, QChar('0'));
}

QString TScoreboardState::SetText() const
{
    // During a penalty the box shows the fixed penalty text, while set still names the set the
    // penalty belongs to.
    if (setKind == TSetKind::Penalty)
        return AerokickTexts::cPenaltySet;
    return QString::number(set);
}

namespace {

// The sets as the result texts give them: the winner's first (team 1's without a winner).
std::pair<int, int> SetsWinnerFirst(const TMatchResult &result)
{
    // A negative index (no winner) is clamped to 0, so team 1's sets come first. With winner index
    // 1 and setsWon {1, 2}, the pair is {2, 1}.
    const int w = std::max(0, result.WinnerIndex());
    return {result.setsWon[size_t(w)], result.setsWon[size_t(1 - w)]};
}

} // namespace

QString TScoreboardState::ResultText(const TMatchResult &result, const std::array<QString, 2> &teamName)
{
    const int w = result.WinnerIndex();
    // A negative winner index means a draw, so no name or sets are shown.
    if (w < 0)
        return Tr(QT_TRANSLATE_NOOP("TScoreboardState", "Unentschieden"));
    const auto [own, other] = SetsWinnerFirst(result);
    if (result.decided == TMatchResult::TDecided::GoldenGoal)
        return Tr(QT_TRANSLATE_NOOP("TScoreboardState", "Sieger: %1 durch Goldenes Tor – Sets %2:%3"))
            .arg(teamName[size_t(w)])
            .arg(own)
            .arg(other);
    // Winner 0 named "Adler" with setsWon {2, 1} gives "Sieger: Adler – Sets 2:1".
    return Tr(QT_TRANSLATE_NOOP("TScoreboardState", "Sieger: %1 – Sets %2:%3")).arg(teamName[size_t(w)]).arg(own).arg(other);
}

QString TScoreboardState::ResultHeading(const TMatchResult &result)
{
    // Only whether a winner exists picks the heading.
    return result.WinnerIndex() < 0 ? Tr(QT_TRANSLATE_NOOP("TScoreboardState", "Unentschieden"))
                                     : Tr(QT_TRANSLATE_NOOP("TScoreboardState", "Sieger"));
}

QString TScoreboardState::ResultDetail(const TMatchResult &result)
{
    // No draw branch: a draw shows the sets with team 1's first, through SetsWinnerFirst.
    const auto [own, other] = SetsWinnerFirst(result);
    if (result.decided == TMatchResult::TDecided::GoldenGoal)
        return Tr(QT_TRANSLATE_NOOP("TScoreboardState", "durch Goldenes Tor – Sets %1:%2")).arg(own).arg(other);
    return Tr(QT_TRANSLATE_NOOP("TScoreboardState", "Sets %1:%2")).arg(own).arg(other);
}

QString TScoreboardState::SetHeading(int cell)
{
    // Cells 0 to 2 show "1" to "3". cGoldenGoalCell (3) shows "GG".
    return cell == cGoldenGoalCell ? Tr(QT_TRANSLATE_NOOP("TScoreboardState", "GG")) : QString::number(cell + 1);
}

QString TScoreboardState::StatusText() const
{
    switch (mode) {
    case TMode::Paused: return Tr(QT_TRANSLATE_NOOP("TScoreboardState", "Pause"));
    case TMode::GoldenGoal: return Tr(QT_TRANSLATE_NOOP("TScoreboardState", "Goldenes Tor"));
    case TMode::Penalty: return Tr(QT_TRANSLATE_NOOP("TScoreboardState", "Strafstoß"));
    // At the start signal the mode is not yet GoldenGoal or Penalty, so the set kind picks the
    // text. A regular set's start signal falls through to the empty string.
    case TMode::StartSignal:
        if (setKind == TSetKind::GoldenGoal)
            return Tr(QT_TRANSLATE_NOOP("TScoreboardState", "Goldenes Tor"));
        if (setKind == TSetKind::Penalty)
            return Tr(QT_TRANSLATE_NOOP("TScoreboardState", "Strafstoß"));
        break;
    // Uses this state's own result and teamName.
    case TMode::MatchOver: return ResultText(result, teamName);
    case TMode::Ready:
    case TMode::Regular:
    case TMode::SetOver: break;
    }
    return QString();
}

namespace {

// The spoken word for a light. Off, and any unlisted value, say "aus".
QString LightWord(TScoreboardState::TLight l)
{
    using L = TScoreboardState::TLight;
    switch (l) {
    case L::Red: return Tr(QT_TRANSLATE_NOOP("TScoreboardState", "rot"));
    case L::Green: return Tr(QT_TRANSLATE_NOOP("TScoreboardState", "grün"));
    case L::Yellow: return Tr(QT_TRANSLATE_NOOP("TScoreboardState", "gelb"));
    case L::Off: break;
    }
    return Tr(QT_TRANSLATE_NOOP("TScoreboardState", "aus"));
}

} // namespace

QString TScoreboardState::SpokenGoals(int team) const
{
    // team is the 0-based index into goals and is spoken one higher: goals[0] = 3 gives "Tore Team
    // 1: 3".
    return Tr(QT_TRANSLATE_NOOP("TScoreboardState", "Tore Team %1: %2")).arg(team + 1).arg(goals[size_t(team)]);
}

QString TScoreboardState::SpokenClock() const { return Tr(QT_TRANSLATE_NOOP("TScoreboardState", "Zeit: %1")).arg(ClockText()); }

// trimmed drops the spaces that the penalty text carries for the set box.
QString TScoreboardState::SpokenSet() const { return Tr(QT_TRANSLATE_NOOP("TScoreboardState", "Set %1")).arg(SetText().trimmed()); }

QString TScoreboardState::SpokenLights() const
{
    QStringList words;
    // One word per light, in array order. {Red, Red, Off, Off} gives "Ampel: rot, rot, aus, aus".
    for (TLight l : lights)
        words << LightWord(l);
    return Tr(QT_TRANSLATE_NOOP("TScoreboardState", "Ampel: %1")).arg(words.join(QStringLiteral(", ")));
}

QString TScoreboardState::SpokenCell(int team, int set) const
{
    // team (0 or 1) and set (0 to 3) index the cells directly, so a regular set is spoken as set +
    // 1.
    const TCell &c = cells[size_t(team)][size_t(set)];
    const QString text = c.Text();
    // An empty cell is spoken as a dash instead of nothing. The golden-goal cell gets its own
    // wording without a set number.
    QString said = set == cGoldenGoalCell
                       ? Tr(QT_TRANSLATE_NOOP("TScoreboardState", "%1, Goldenes Tor: %2")).arg(teamName[size_t(team)]).arg(text.isEmpty() ? QStringLiteral("–") : text)
                       : Tr(QT_TRANSLATE_NOOP("TScoreboardState", "%1, Set %2: %3"))
                             .arg(teamName[size_t(team)])
                             .arg(set + 1)
                             .arg(text.isEmpty() ? QStringLiteral("–") : text);
    // The outcome follows the value, as in "Adler, Set 1: 3, gewonnen". None adds nothing.
    switch (c.outcome) {
    case TOutcome::Won: said += Tr(QT_TRANSLATE_NOOP("TScoreboardState", ", gewonnen")); break;
    case TOutcome::Lost: said += Tr(QT_TRANSLATE_NOOP("TScoreboardState", ", verloren")); break;
    case TOutcome::Draw: said += Tr(QT_TRANSLATE_NOOP("TScoreboardState", ", unentschieden")); break;
    case TOutcome::None: break;
    }
    return said;
}

QString TScoreboardState::SpokenBoard() const
{
    // With the default names this gives "Team1 3 : 1 Team2, Set 2, Zeit: 01:55". The last call
    // fills %4, %5 and %6 in one pass.
    QString said = QStringLiteral("%1 %2 : %3 %4, %5, %6")
                       .arg(teamName[0])
                       .arg(goals[0])
                       .arg(goals[1])
                       .arg(teamName[1], SpokenSet(), SpokenClock());
    // The status is added only when non-empty, so modes without a status leave no trailing comma.
    if (const QString status = StatusText(); !status.isEmpty())
        said += QStringLiteral(", ") + status;
    return said;
}
