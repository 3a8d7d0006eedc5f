// What every scoreboard view shows of the match: one value the controller publishes.
#pragma once

#include "AerokickDateTime.h"

#include <QString>
#include <array>

// Colours of the start-signal lights and the per-set overview cells.
namespace AerokickColors {
constexpr TAlphaColor cLightOff = 0xFF000000;
constexpr TAlphaColor cLightRed = 0xFFFF0000;
constexpr TAlphaColor cLightGreen = 0xFF90EE90;
constexpr TAlphaColor cLightYellow = 0xFFFFFF00;
constexpr TAlphaColor cCellWinner = 0xFF90EE90;
constexpr TAlphaColor cCellLoser = 0xFFF08080;
constexpr TAlphaColor cCellDraw = 0xFFFFFFE0;
constexpr TAlphaColor cCellCleared = 0xFFD3D3D3;
constexpr TAlphaColor cCellInitial = 0xFFE0E0E0;
} // namespace AerokickColors

// A set-3 cell's text with the golden goal's mark: "+" behind it for the team that scored it.
QString WithGoldenGoalMark(const QString &shown, int goldenOwn, int goldenOther);

struct TScoreboardState {
    enum class TMode { Regular, GoldenGoal, Penalty, Paused, Finished };
    struct TCell {
        QString text;
        TAlphaColor fill = AerokickColors::cCellInitial;
        bool operator==(const TCell &) const = default;
    };

    std::array<QString, 2> teamName{QStringLiteral("Team1"), QStringLiteral("Team2")};
    std::array<TAlphaColor, 2> teamColor{0xFFFF0000, 0xFF0000FF};
    std::array<int, 2> goals{0, 0};
    QString clock = QStringLiteral("03:00");
    QString set = QStringLiteral("1");
    std::array<TAlphaColor, 4> lights{AerokickColors::cLightOff, AerokickColors::cLightOff, AerokickColors::cLightOff,
                                      AerokickColors::cLightOff};
    bool pauseShown = false;
    QString startText = QStringLiteral("Start Match");
    // By team (0, 1) and set (0..2).
    std::array<std::array<TCell, 3>, 2> cells{};
    TMode mode = TMode::Regular;
    // Sets won by each team, the golden goal counting as one; read at the match end.
    std::array<int, 2> setsWon{0, 0};

    // The audience's status line: "Pause", "Goldenes Tor", "Strafstoß", the winner or "Unentschieden".
    QString StatusText() const;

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
