// The live feed's JSON: the scoreboard state with its clock, and a year's finished matches.
#pragma once

#include "AerokickExport.h"
#include "AerokickScoreboardState.h"

#include <QByteArray>

namespace AerokickLive {

// The version of the feed's JSON (docs/feed.md): fields are added within it, changed only with a
// new number.
constexpr int cFeedVersion = 1;

// The clock beside the state: what it shows is text, a browser needs the milliseconds to run it
// on smoothly between two updates.
struct TClock {
    qint64 millis = 0;
    bool running = false;
    qint64 takenAt = 0; // ms since the epoch
};

QByteArray StateJson(const TScoreboardState &state, const TClock &clock, quint64 seq);
// A year's finished matches as one document, from the matches' objects made one by one: each
// MatchJson ends in ",", the last one's is dropped.
QByteArray MatchJson(const AerokickExport::TMatchRow &r);
QByteArray MatchesJsonFromObjects(int year, QByteArray objects);
// "#rrggbb" of a colour the scoreboard paints.
QString ColorName(TAlphaColor c);

} // namespace AerokickLive
