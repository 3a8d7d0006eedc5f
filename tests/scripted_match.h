// A whole match as a script of operator actions (10-second sets, teams "Adler" and "Bären"), with
// what every scoreboard must show after each action.
#pragma once

#include <gtest/gtest.h>

#include "AerokickScoreboardState.h"

#include <ostream>
#include <string>
#include <vector>

namespace scripted {

enum class Act { Key, Ticks, Abort, GoldenGoal, Penalty, NewMatch };

// What a scoreboard shows, in short texts, so that a failed step prints readably.
struct Shown {
    TScoreboardState::TMode mode;
    std::string status;
    std::string goals;  // "2:1"
    std::string clock;
    std::string set;
    std::string start;
    std::string lights; // a letter a light: k off, r red, g green, y yellow
    bool pause;
    std::string cells;  // team 1's three cells "|" team 2's: text ("." when empty) and fill letter
    bool operator==(const Shown &) const = default;
};

inline void PrintTo(const Shown &s, std::ostream *os)
{
    *os << "{mode " << int(s.mode) << ", '" << s.status << "', " << s.goals << ", " << s.clock << ", set '" << s.set
        << "', '" << s.start << "', lights " << s.lights << ", pause " << s.pause << ", cells " << s.cells << "}";
}

struct Step {
    const char *name;
    Act act;
    char key;  // Act::Key
    int ticks; // Act::Ticks
    Shown shown;
};

inline char LightLetter(TAlphaColor c)
{
    using namespace AerokickColors;
    switch (c) {
    case cLightOff: return 'k';
    case cLightRed: return 'r';
    case cLightGreen: return 'g';
    case cLightYellow: return 'y';
    default: return '?';
    }
}

inline char FillLetter(TAlphaColor c)
{
    using namespace AerokickColors;
    switch (c) {
    case cCellWinner: return 'W';
    case cCellLoser: return 'L';
    case cCellDraw: return 'D';
    case cCellCleared: return 'C';
    case cCellInitial: return 'I';
    default: return '?';
    }
}

inline std::string CellsText(const std::array<std::array<QString, 3>, 2> &texts,
                             const std::array<std::array<TAlphaColor, 3>, 2> &fills)
{
    std::string out;
    for (int t = 0; t < 2; ++t) {
        if (t)
            out += "|";
        for (int s = 0; s < 3; ++s) {
            if (s)
                out += " ";
            out += texts[t][s].isEmpty() ? std::string(".") : texts[t][s].toStdString();
            out += FillLetter(fills[t][s]);
        }
    }
    return out;
}

inline Shown FromState(const TScoreboardState &st)
{
    std::string lights;
    for (TAlphaColor c : st.lights)
        lights += LightLetter(c);
    std::array<std::array<QString, 3>, 2> texts;
    std::array<std::array<TAlphaColor, 3>, 2> fills;
    for (int t = 0; t < 2; ++t)
        for (int s = 0; s < 3; ++s) {
            texts[t][s] = st.cells[t][s].text;
            fills[t][s] = st.cells[t][s].fill;
        }
    return {st.mode,
            st.StatusText().toStdString(),
            std::to_string(st.goals[0]) + ":" + std::to_string(st.goals[1]),
            st.clock.toStdString(),
            st.set.toStdString(),
            st.startText.toStdString(),
            lights,
            st.pauseShown,
            CellsText(texts, fills)};
}

inline const std::vector<Step> &Script()
{
    using M = TScoreboardState::TMode;
    const auto R = M::Regular;
    static const std::string cleared = ".C .C .C|.C .C .C";
    static const std::vector<Step> steps = {
        {"start", Act::Key, 's', 0, {R, "", "0:0", "00:10", "1", "Abbruch", "kkkk", false, cleared}},
        {"start signal", Act::Ticks, 0, 3, {R, "", "0:0", "00:10", "1", "Abbruch", "rrrk", false, cleared}},
        {"green", Act::Ticks, 0, 1, {R, "", "0:0", "00:10", "1", "Abbruch", "gggg", false, cleared}},
        {"goal 1", Act::Key, 'x', 0, {R, "", "1:0", "00:10", "1", "Abbruch", "gggg", false, cleared}},
        {"goal 1 again", Act::Key, 'x', 0, {R, "", "2:0", "00:10", "1", "Abbruch", "gggg", false, cleared}},
        {"goal 2", Act::Key, 'm', 0, {R, "", "2:1", "00:10", "1", "Abbruch", "gggg", false, cleared}},
        {"3 s played", Act::Ticks, 0, 3, {R, "", "2:1", "00:07", "1", "Abbruch", "gggg", false, cleared}},
        {"pause", Act::Key, 'p', 0, {M::Paused, "Pause", "2:1", "00:07", "1", "Abbruch", "yyyy", true, cleared}},
        {"resume", Act::Key, 'p', 0, {R, "", "2:1", "00:07", "1", "Abbruch", "yyyy", false, cleared}},
        {"repeated signal", Act::Ticks, 0, 2, {R, "", "2:1", "00:07", "1", "Abbruch", "rryy", false, cleared}},
        {"green again", Act::Ticks, 0, 2, {R, "", "2:1", "00:07", "1", "Abbruch", "gggg", false, cleared}},
        {"set 1 ends", Act::Ticks, 0, 7,
         {R, "", "2:1", "00:00", "1", "Start Match", "kkkk", false, "2W .C .C|1L .C .C"}},
        {"penalty of set 1", Act::Penalty, 0, 0,
         {M::Penalty, "Strafstoß", "2:1", "00:10", " Strafstoß ", "Abbruch", "kkkk", false, "2W .C .C|1L .C .C"}},
        {"penalty green", Act::Ticks, 0, 4,
         {M::Penalty, "Strafstoß", "2:1", "00:10", " Strafstoß ", "Abbruch", "gggg", false, "2W .C .C|1L .C .C"}},
        {"penalty scored", Act::Key, 'm', 0,
         {R, "", "2:2", "00:10", " Strafstoß ", "Start Match", "kkkk", false, "2D .C .C|2D .C .C"}},
        {"set 2 start", Act::Key, 's', 0, {R, "", "0:0", "00:10", "2", "Abbruch", "kkkk", false, "2D .C .C|2D .C .C"}},
        {"set 2 green", Act::Ticks, 0, 4, {R, "", "0:0", "00:10", "2", "Abbruch", "gggg", false, "2D .C .C|2D .C .C"}},
        {"set 2 goal", Act::Key, 'm', 0, {R, "", "0:1", "00:10", "2", "Abbruch", "gggg", false, "2D .C .C|2D .C .C"}},
        {"abort", Act::Abort, 0, 0, {R, "", "0:0", "00:10", "2", "Start Match", "kkkk", false, "2D .C .C|2D .C .C"}},
        {"set 2 again", Act::Key, 's', 0, {R, "", "0:0", "00:10", "2", "Abbruch", "kkkk", false, "2D .C .C|2D .C .C"}},
        {"set 2 again green", Act::Ticks, 0, 4,
         {R, "", "0:0", "00:10", "2", "Abbruch", "gggg", false, "2D .C .C|2D .C .C"}},
        {"set 2 again goal", Act::Key, 'm', 0, {R, "", "0:1", "00:10", "2", "Abbruch", "gggg", false, "2D .C .C|2D .C .C"}},
        {"set 2 ends", Act::Ticks, 0, 10,
         {R, "", "0:1", "00:00", "2", "Start Match", "kkkk", false, "2D 0L .C|2D 1W .C"}},
        {"set 3 start", Act::Key, 's', 0, {R, "", "0:0", "00:10", "3", "Abbruch", "kkkk", false, "2D 0L .C|2D 1W .C"}},
        {"set 3 green", Act::Ticks, 0, 4, {R, "", "0:0", "00:10", "3", "Abbruch", "gggg", false, "2D 0L .C|2D 1W .C"}},
        {"set 3 goal", Act::Key, 'x', 0, {R, "", "1:0", "00:10", "3", "Abbruch", "gggg", false, "2D 0L .C|2D 1W .C"}},
        {"match ends level", Act::Ticks, 0, 10,
         {M::Finished, "Unentschieden", "1:0", "00:00", "3", "Start Match", "kkkk", false, "2D 0L 1W|2D 1W 0L"}},
        {"golden goal", Act::GoldenGoal, 0, 0,
         {M::GoldenGoal, "Goldenes Tor", "0:0", "00:10", "4", "Abbruch", "kkkk", false, "2D 0L 1W|2D 1W 0L"}},
        {"golden goal green", Act::Ticks, 0, 4,
         {M::GoldenGoal, "Goldenes Tor", "0:0", "00:10", "4", "Abbruch", "gggg", false, "2D 0L 1W|2D 1W 0L"}},
        {"golden goal scored", Act::Key, 'x', 0,
         {M::Finished, "Sieger: Adler – Sets 2:1", "1:0", "00:10", "4", "Start Match", "kkkk", false,
          "2D 0L 1+W|2D 1W 0L"}},
        {"new match", Act::NewMatch, 0, 0, {R, "", "0:0", "00:10", "1", "Start Match", "kkkk", false, cleared}},
    };
    return steps;
}

} // namespace scripted
