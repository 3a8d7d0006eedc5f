// Team colours: the named colours the operator chooses from, and when a colour cannot be told
// apart on the audience board (from the white goal box it frames, or from the other team's).
#pragma once

#include "AerokickDateTime.h"

#include <QString>
#include <QVariant>
#include <vector>

namespace AerokickColors {

struct TNamedColor {
    const char *name; // German source text, translated where it is shown
    TAlphaColor value;
};

// About thirty colours, any two of them apart by more than cSameColor; in the order offered.
const std::vector<TNamedColor> &Named();
// The colour 0: stored, it reads back as the loading side's colour.
inline constexpr TAlphaColor cNoColor = 0;

// The colour's name in the interface language: a listed one's, "Keine Farbe" for 0, else
// "Eigene Farbe (#RRGGBB)" (#AARRGGBB when not opaque).
QString Name(TAlphaColor c);

// A stored TeamFarbe value as a colour: its low 32 bits, NULL or unreadable as 0.
TAlphaColor FromStored(const QVariant &v);

// The audience board's goal box: white, the team colour framing it.
inline constexpr TAlphaColor cGoalBox = 0xFFFFFFFF;

struct TLab {
    double L, a, b;
};
// CIE L*a*b* (D65) of a colour as seen on the goal box: a translucent one is blended with it.
TLab ToLab(TAlphaColor c);
// CIEDE2000 colour difference.
double DeltaE2000(const TLab &x, const TLab &y);
double Distance(TAlphaColor x, TAlphaColor y);

// Below this difference two colours are taken for the same one from the audience's seats.
// Pairs commonly mixed up lie below it (navy/dark blue 1.6, green/forest green 4.6, orange/dark
// orange 8.7, gold/yellow 11.6, blue violet/blue 12.0, light grey/white 9.5), the closest pairs
// of the list above it (silver/white 14.1, dark red/brown 14.4, blue/dark blue 15.0).
inline constexpr double cSameColor = 13.0;

// The frame vanishes into the white goal box.
bool TooLight(TAlphaColor c);
bool TooSimilar(TAlphaColor x, TAlphaColor y);

// Why the two teams of a match are hard to see or to tell apart on the board, in one German
// sentence; empty when nothing is wrong. A colour that vanishes is told before a pair that is
// alike. A blank name stands as "Team 1" / "Team 2".
QString Warning(const QString &team1, TAlphaColor color1, const QString &team2, TAlphaColor color2);

} // namespace AerokickColors
