// What every scoreboard view shows of the match: one value the controller publishes. It carries
// meanings; each view turns them into colours and words through the helpers below.
#pragma once

#include "AerokickDateTime.h"
#include "AerokickResult.h"

#include <QString>
#include <array>
#include <optional>

struct TScoreboardState {
    // Ready: no set under way and none played yet; SetOver: between sets; MatchOver: finished.
    enum class TMode { Ready, StartSignal, Regular, GoldenGoal, Penalty, Paused, SetOver, MatchOver };
    // What the set under way (or the last one) is.
    enum class TSetKind { Regular, GoldenGoal, Penalty };
    enum class TLight { Off, Red, Green, Yellow };
    enum class TOutcome { None, Won, Lost, Draw };
    struct TCell {
        // Nothing shown while empty.
        std::optional<int> goals;
        TOutcome outcome = TOutcome::None;
        // Marks the golden goal's scorer.
        bool goldenGoal = false;
        QString Text() const;
        bool operator==(const TCell &) const = default;
    };
    static constexpr int cGoldenGoalCell = 3;

    std::array<qint64, 2> teamId{-1, -1};
    std::array<QString, 2> teamName{QStringLiteral("Team1"), QStringLiteral("Team2")};
    std::array<TAlphaColor, 2> teamColor{0xFFFF0000, 0xFF0000FF};
    std::array<int, 2> goals{0, 0};
    // What the clock shows, in milliseconds (whole seconds), and whether it counts down now.
    qint64 clockMillis = 180000;
    bool clockRunning = false;
    // 1 to 3, 4 for the golden-goal set; during a penalty the set it belongs to.
    int set = 1;
    TSetKind setKind = TSetKind::Regular;
    TMode mode = TMode::Ready;
    std::array<TLight, 4> lights{};
    // By team (0, 1) and set: sets 1 to 3, then the golden-goal set (cGoldenGoalCell).
    std::array<std::array<TCell, 4>, 2> cells{};
    // Sets won counts finished sets only; the winner once the match is over.
    TMatchResult result;

    // A set is under way: its start signal, its clock, or a pause.
    bool UnderWay() const;
    bool GoldenGoalShown() const { return cells[0][cGoldenGoalCell].goals.has_value(); }

    QString ClockText() const;
    // The set box: the number, or " Strafstoß " during a penalty.
    QString SetText() const;
    // The audience's status line: "Pause", "Goldenes Tor", "Strafstoß", the winner or "Unentschieden".
    QString StatusText() const;
    // How a finished match ended, in the status line's words: "Sieger: Adler – Sets 2:1".
    static QString ResultText(const TMatchResult &result, const std::array<QString, 2> &teamName);
    // The same in two lines for the end-of-match screen: "Sieger" or "Unentschieden", then
    // "Sets 2:1" (the winner's first) or "durch Goldenes Tor – Sets 1:1".
    static QString ResultHeading(const TMatchResult &result);
    static QString ResultDetail(const TMatchResult &result);
    // The overview's column head of a cell: "1", "2", "3", and "GG" for cGoldenGoalCell.
    static QString SetHeading(int cell);

    // What a screen reader says of each value: "Tore Team 1: 3", "Zeit: 01:55", "Set 2",
    // "Ampel: rot, rot, aus, aus", "Adler, Set 1: 3, gewonnen"; and the whole board in one line.
    QString SpokenGoals(int team) const;
    QString SpokenClock() const;
    QString SpokenSet() const;
    QString SpokenLights() const;
    QString SpokenCell(int team, int set) const;
    QString SpokenBoard() const;

    bool operator==(const TScoreboardState &) const = default;
};

// The colours every view gives the meanings: the lights and the overview cells.
namespace AerokickColors {
constexpr TAlphaColor cLightOff = 0xFF000000;
constexpr TAlphaColor cLightRed = 0xFFFF0000;
constexpr TAlphaColor cLightGreen = 0xFF90EE90;
constexpr TAlphaColor cLightYellow = 0xFFFFFF00;
constexpr TAlphaColor cCellWinner = 0xFF90EE90;
constexpr TAlphaColor cCellLoser = 0xFFF08080;
constexpr TAlphaColor cCellDraw = 0xFFFFFFE0;
constexpr TAlphaColor cCellCleared = 0xFFD3D3D3;
TAlphaColor LightColor(TScoreboardState::TLight light);
TAlphaColor CellColor(TScoreboardState::TOutcome outcome);
} // namespace AerokickColors
