// The live feed's JSON: the scoreboard state with its clock, a year's finished matches and the
// tournament.
#pragma once

#include "AerokickExport.h"
#include "AerokickScoreboardState.h"
#include "AerokickTournamentState.h"

#include <QByteArray>

#include <functional>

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
// The tournament as /api/tournament serves it: its plan, results, tables and notes.
// current: index of the fixture the match is played for, -1 for none.
QByteArray TournamentJson(const TTournament &t, const TTournamentState &s, int current,
                          const std::function<QString(qint64)> &teamName);
// /api/tournament while no tournament is open.
QByteArray NoTournamentJson();
// "#rrggbb" of a colour the scoreboard paints.
QString ColorName(TAlphaColor c);

} // namespace AerokickLive
