// JSON of the live feed, built with Qt's JSON classes.
#include "AerokickLiveJson.h"

#include <QJsonArray>
#include <QJsonDocument>
#include <QJsonObject>
#include <QRegularExpression>

namespace AerokickLive {

namespace {

QString ModeName(TScoreboardState::TMode m)
{
    using M = TScoreboardState::TMode;
    switch (m) {
    case M::GoldenGoal: return QStringLiteral("goldenGoal");
    case M::Penalty: return QStringLiteral("penalty");
    case M::Paused: return QStringLiteral("paused");
    case M::Finished: return QStringLiteral("finished");
    case M::Regular: break;
    }
    return QStringLiteral("regular");
}

QJsonArray Pair(const std::array<int, 2> &v) { return {v[0], v[1]}; }

} // namespace

QString ColorName(TAlphaColor c) { return QStringLiteral("#%1").arg(c & 0xFFFFFF, 6, 16, QLatin1Char('0')); }

qint64 ClockTextMillis(const QString &text)
{
    static const QRegularExpression mmss(QStringLiteral("^(\\d{1,3}):(\\d{2})$"));
    const auto m = mmss.match(text.trimmed());
    if (!m.hasMatch())
        return 0;
    return (m.captured(1).toLongLong() * 60 + m.captured(2).toLongLong()) * 1000;
}

QByteArray StateJson(const TScoreboardState &s, const TClock &clock, quint64 seq)
{
    QJsonArray teams;
    for (int t = 0; t < 2; ++t)
        teams.append(QJsonObject{{"name", s.teamName[t]}, {"color", ColorName(s.teamColor[t])}});
    QJsonArray lights;
    for (TAlphaColor c : s.lights)
        lights.append(ColorName(c));
    QJsonArray sets;
    for (const auto &teamCells : s.cells) {
        QJsonArray row;
        for (const auto &cell : teamCells)
            row.append(QJsonObject{{"text", cell.text}, {"color", ColorName(cell.fill)}});
        sets.append(row);
    }
    const bool finished = s.mode == TScoreboardState::TMode::Finished;
    QString winner;
    if (finished)
        winner = s.setsWon[0] == s.setsWon[1] ? QStringLiteral("Unentschieden")
                                               : s.teamName[s.setsWon[0] > s.setsWon[1] ? 0 : 1];
    const QJsonObject o{{"seq", static_cast<qint64>(seq)},
                        {"teams", teams},
                        {"goals", Pair(s.goals)},
                        {"clock", s.clock},
                        {"clockMillis", clock.millis},
                        {"clockRunning", clock.running},
                        {"takenAt", clock.takenAt},
                        {"set", s.set},
                        {"lights", lights},
                        {"pause", s.pauseShown},
                        {"mode", ModeName(s.mode)},
                        {"status", s.StatusText()},
                        {"sets", sets},
                        {"setsWon", Pair(s.setsWon)},
                        {"finished", finished},
                        {"winner", winner}};
    return QJsonDocument(o).toJson(QJsonDocument::Compact);
}

QByteArray MatchJson(const AerokickExport::TMatchRow &r)
{
    QJsonArray sets;
    for (const auto &teamSets : r.sets)
        sets.append(QJsonArray{teamSets[0], teamSets[1], teamSets[2], teamSets[3]});
    const QJsonObject o{{"date", r.date},
                        {"time", r.time},
                        {"teams", QJsonArray{r.team[0], r.team[1]}},
                        {"sets", sets},
                        {"setsWon", QJsonArray{r.won.team1, r.won.team2}},
                        {"winner", r.winner}};
    return QJsonDocument(o).toJson(QJsonDocument::Compact) + ',';
}

QByteArray MatchesJsonFromObjects(int year, QByteArray objects)
{
    if (objects.endsWith(','))
        objects.chop(1);
    // Keys in the order a QJsonObject writes them.
    return "{\"matches\":[" + objects + "],\"year\":" + QByteArray::number(year) + '}';
}

} // namespace AerokickLive
