// A whole match as a script of operator actions (10-second sets, teams "Adler" and "Bären"), with
// what every scoreboard must show after each action.
#pragma once

#include <gtest/gtest.h>

#include "AerokickScoreboardState.h"

#include <ostream>
#include <string>
#include <vector>

namespace scripted {

// The kinds of step: Key uses the step's key and Ticks its tick count, while the other kinds use
// neither field.
enum class Act { Key, Ticks, Abort, GoldenGoal, Penalty, NewMatch };

// What a scoreboard shows, in short texts, so that a failed step prints readably.
struct Shown {
    TScoreboardState::TMode mode;
    std::string status;
    std::string goals;  // "2:1"
    // The clock text counts down from the set length, e.g. "00:10" becomes "00:07" after three
    // ticks in the script.
    std::string clock;
    // The set text is normally the set number ("4" for the golden goal), but " Strafstoß ", padded
    // with spaces, while a penalty is on.
    std::string set;
    // FromState sets this to "Abbruch" while the state reports UnderWay, and to "Start Match"
    // otherwise.
    std::string start;
    // FromState writes one letter for each entry of the state's lights, in order; the script
    // expects four.
    std::string lights; // a letter a light: k off, r red, g green, y yellow
    // FromState sets this to true only for mode Paused.
    bool pause;
    // CellsText actually writes four entries a team (sets 1 to 3 and golden goal), e.g. ".C .C .C
    // .C|.C .C .C .C".
    std::string cells;  // team 1's three cells "|" team 2's: text ("." when empty) and fill letter
    // The defaulted comparison checks every field, so a step fails on any single difference, and
    // PrintTo shows both sides.
    bool operator==(const Shown &) const = default;
};

// Found by argument-dependent lookup in this namespace, so gtest prints a Shown with it instead of
// as raw bytes. The mode is printed as its integer value.
inline void PrintTo(const Shown &s, std::ostream *os)
{
    *os << "{mode " << int(s.mode) << ", '" << s.status << "', " << s.goals << ", " << s.clock << ", set '" << s.set
        << "', '" << s.start << "', lights " << s.lights << ", pause " << s.pause << ", cells " << s.cells << "}";
}

// One row of the script: name labels the step in failures, act picks what is done, and shown is
// the display expected right after it.
struct Step {
    const char *name;
    Act act;
    char key;  // Act::Key
    int ticks; // Act::Ticks
    Shown shown;
};

// Maps the four listed colours to the same letters as the light enum overload, so shown colours
// and state lights compare alike. Any other colour gives '?', which no expected string holds.
inline char LightLetter(TAlphaColor c)
{
    switch (c) {
    case 0xFF000000: return 'k';
    case 0xFFFF0000: return 'r';
    case 0xFF90EE90: return 'g';
    case 0xFFFFFF00: return 'y';
    default: return '?';
    }
}

inline char LightLetter(TScoreboardState::TLight l)
{
    using L = TScoreboardState::TLight;
    // Every value other than Red, Green and Yellow falls through to 'k'.
    return l == L::Red ? 'r' : l == L::Green ? 'g' : l == L::Yellow ? 'y' : 'k';
}

// The cell colours a view paints: light green won, light red lost, pale yellow level, grey nothing.
inline char FillLetter(TAlphaColor c)
{
    // Gives the same letters as OutcomeLetter, so cells read from painted colours and from state
    // outcomes compare equal. Unlisted colours give '?'.
    switch (c) {
    case 0xFF90EE90: return 'W';
    case 0xFFF08080: return 'L';
    case 0xFFFFFFE0: return 'D';
    case 0xFFD3D3D3: return 'C';
    default: return '?';
    }
}

inline char OutcomeLetter(TScoreboardState::TOutcome o)
{
    using O = TScoreboardState::TOutcome;
    // Every outcome other than Won, Lost and Draw becomes 'C', the letter of an empty cell in the
    // script.
    return o == O::Won ? 'W' : o == O::Lost ? 'L' : o == O::Draw ? 'D' : 'C';
}

// Team 1's four cells (sets 1 to 3, golden goal) "|" team 2's: text ("." when empty) and a letter.
inline std::string CellsText(const std::array<std::array<QString, 4>, 2> &texts,
                             const std::array<std::array<char, 4>, 2> &letters)
{
    std::string out;
    for (int t = 0; t < 2; ++t) {
        if (t)
            out += "|";
        for (int s = 0; s < 4; ++s) {
            if (s)
                out += " ";
            // An empty text becomes ".", so every cell has a text and then a letter. Text "2" with
            // Won gives "2W", and a golden-goal text "1+" gives "1+W".
            out += texts[t][s].isEmpty() ? std::string(".") : texts[t][s].toStdString();
            out += letters[t][s];
        }
    }
    return out;
}

// Turns a state into its short texts. Goals become "a:b" from team 1 then team 2, e.g. 2 and 1
// give "2:1".
inline Shown FromState(const TScoreboardState &st)
{
    std::string lights;
    for (auto l : st.lights)
        lights += LightLetter(l);
    std::array<std::array<QString, 4>, 2> texts;
    std::array<std::array<char, 4>, 2> letters;
    // Both teams' four cells are copied before CellsText joins them with spaces, and the two teams
    // with "|".
    for (int t = 0; t < 2; ++t)
        for (int s = 0; s < 4; ++s) {
            texts[t][s] = st.cells[t][s].Text();
            letters[t][s] = OutcomeLetter(st.cells[t][s].outcome);
        }
    // The values must follow the order of Shown's fields, since this is aggregate initialisation.
    return {st.mode,
            st.StatusText().toStdString(),
            std::to_string(st.goals[0]) + ":" + std::to_string(st.goals[1]),
            st.ClockText().toStdString(),
            st.SetText().toStdString(),
            st.UnderWay() ? "Abbruch" : "Start Match",
            lights,
            st.mode == TScoreboardState::TMode::Paused,
            CellsText(texts, letters)};
}

// Built once on the first call as a function-local static and handed out by reference. The steps
// depend on each other and must run in order. For example, "3 s played" takes the clock from 00:10
// to 00:07, and the seven ticks of "set 1 ends" take it to 00:00, scoring 2W against 1L.
inline const std::vector<Step> &Script()
{
    using M = TScoreboardState::TMode;
    // Short names for the modes that recur in the rows below.
    const auto R = M::Regular, S = M::StartSignal, O = M::SetOver;
    // The cells before any set has a result, expected again after "new match".
    static const std::string cleared = ".C .C .C .C|.C .C .C .C";
    static const std::vector<Step> steps = {
        {"start", Act::Key, 's', 0, {S, "", "0:0", "00:10", "1", "Abbruch", "kkkk", false, cleared}},
        {"start signal", Act::Ticks, 0, 3, {S, "", "0:0", "00:10", "1", "Abbruch", "rrrk", false, cleared}},
        {"green", Act::Ticks, 0, 1, {R, "", "0:0", "00:10", "1", "Abbruch", "gggg", false, cleared}},
        {"goal 1", Act::Key, 'x', 0, {R, "", "1:0", "00:10", "1", "Abbruch", "gggg", false, cleared}},
        {"goal 1 again", Act::Key, 'x', 0, {R, "", "2:0", "00:10", "1", "Abbruch", "gggg", false, cleared}},
        {"goal 2", Act::Key, 'm', 0, {R, "", "2:1", "00:10", "1", "Abbruch", "gggg", false, cleared}},
        {"3 s played", Act::Ticks, 0, 3, {R, "", "2:1", "00:07", "1", "Abbruch", "gggg", false, cleared}},
        {"pause", Act::Key, 'p', 0, {M::Paused, "Pause", "2:1", "00:07", "1", "Abbruch", "yyyy", true, cleared}},
        {"resume", Act::Key, 'p', 0, {S, "", "2:1", "00:07", "1", "Abbruch", "yyyy", false, cleared}},
        {"repeated signal", Act::Ticks, 0, 2, {S, "", "2:1", "00:07", "1", "Abbruch", "rryy", false, cleared}},
        {"green again", Act::Ticks, 0, 2, {R, "", "2:1", "00:07", "1", "Abbruch", "gggg", false, cleared}},
        {"set 1 ends", Act::Ticks, 0, 7,
         {O, "", "2:1", "00:00", "1", "Start Match", "kkkk", false, "2W .C .C .C|1L .C .C .C"}},
        {"penalty of set 1", Act::Penalty, 0, 0,
         {S, "Strafstoß", "2:1", "00:10", " Strafstoß ", "Abbruch", "kkkk", false, "2W .C .C .C|1L .C .C .C"}},
        {"penalty green", Act::Ticks, 0, 4,
         {M::Penalty, "Strafstoß", "2:1", "00:10", " Strafstoß ", "Abbruch", "gggg", false, "2W .C .C .C|1L .C .C .C"}},
        {"penalty scored", Act::Key, 'm', 0,
         {O, "", "2:2", "00:10", " Strafstoß ", "Start Match", "kkkk", false, "2D .C .C .C|2D .C .C .C"}},
        {"set 2 start", Act::Key, 's', 0, {S, "", "0:0", "00:10", "2", "Abbruch", "kkkk", false, "2D .C .C .C|2D .C .C .C"}},
        {"set 2 green", Act::Ticks, 0, 4, {R, "", "0:0", "00:10", "2", "Abbruch", "gggg", false, "2D .C .C .C|2D .C .C .C"}},
        {"set 2 goal", Act::Key, 'm', 0, {R, "", "0:1", "00:10", "2", "Abbruch", "gggg", false, "2D .C .C .C|2D .C .C .C"}},
        {"abort", Act::Abort, 0, 0, {O, "", "0:0", "00:10", "2", "Start Match", "kkkk", false, "2D .C .C .C|2D .C .C .C"}},
        {"set 2 again", Act::Key, 's', 0, {S, "", "0:0", "00:10", "2", "Abbruch", "kkkk", false, "2D .C .C .C|2D .C .C .C"}},
        {"set 2 again green", Act::Ticks, 0, 4,
         {R, "", "0:0", "00:10", "2", "Abbruch", "gggg", false, "2D .C .C .C|2D .C .C .C"}},
        {"set 2 again goal", Act::Key, 'm', 0, {R, "", "0:1", "00:10", "2", "Abbruch", "gggg", false, "2D .C .C .C|2D .C .C .C"}},
        {"set 2 ends", Act::Ticks, 0, 10,
         {O, "", "0:1", "00:00", "2", "Start Match", "kkkk", false, "2D 0L .C .C|2D 1W .C .C"}},
        {"set 3 start", Act::Key, 's', 0, {S, "", "0:0", "00:10", "3", "Abbruch", "kkkk", false, "2D 0L .C .C|2D 1W .C .C"}},
        {"set 3 green", Act::Ticks, 0, 4, {R, "", "0:0", "00:10", "3", "Abbruch", "gggg", false, "2D 0L .C .C|2D 1W .C .C"}},
        {"set 3 goal", Act::Key, 'x', 0, {R, "", "1:0", "00:10", "3", "Abbruch", "gggg", false, "2D 0L .C .C|2D 1W .C .C"}},
        {"match ends level", Act::Ticks, 0, 10,
         {M::MatchOver, "Unentschieden", "1:0", "00:00", "3", "Start Match", "kkkk", false, "2D 0L 1W .C|2D 1W 0L .C"}},
        {"golden goal", Act::GoldenGoal, 0, 0,
         {S, "Goldenes Tor", "0:0", "00:10", "4", "Abbruch", "kkkk", false, "2D 0L 1W .C|2D 1W 0L .C"}},
        {"golden goal green", Act::Ticks, 0, 4,
         {M::GoldenGoal, "Goldenes Tor", "0:0", "00:10", "4", "Abbruch", "gggg", false, "2D 0L 1W .C|2D 1W 0L .C"}},
        {"golden goal scored", Act::Key, 'x', 0,
         {M::MatchOver, "Sieger: Adler durch Goldenes Tor – Sets 1:1", "1:0", "00:10", "4", "Start Match", "kkkk",
          false, "2D 0L 1W 1+W|2D 1W 0L 0L"}},
        {"new match", Act::NewMatch, 0, 0, {M::Ready, "", "0:0", "00:10", "1", "Start Match", "kkkk", false, cleared}},
    };
    return steps;
}

} // namespace scripted
