// JSON of the live feed, built with Qt's JSON classes.
#include "AerokickLiveJson.h"

#include <QJsonArray>
#include <QJsonDocument>
#include <QJsonObject>

namespace AerokickLive {

namespace {

QString ModeName(TScoreboardState::TMode m)
{
    using M = TScoreboardState::TMode;
    switch (m) {
    case M::Ready: return QStringLiteral("ready");
    case M::StartSignal: return QStringLiteral("startSignal");
    case M::GoldenGoal: return QStringLiteral("goldenGoal");
    case M::Penalty: return QStringLiteral("penalty");
    case M::Paused: return QStringLiteral("paused");
    case M::SetOver: return QStringLiteral("setOver");
    case M::MatchOver: return QStringLiteral("finished");
    case M::Regular: break;
    }
    return QStringLiteral("regular");
}

QString DecidedName(TMatchResult::TDecided d)
{
    using D = TMatchResult::TDecided;
    switch (d) {
    case D::Sets: return QStringLiteral("sets");
    case D::GoldenGoal: return QStringLiteral("goldenGoal");
    case D::Draw: return QStringLiteral("draw");
    case D::Open: break;
    }
    return QStringLiteral("open");
}

QJsonArray Pair(const std::array<int, 2> &v) { return {v[0], v[1]}; }

} // namespace

QString ColorName(TAlphaColor c) { return QStringLiteral("#%1").arg(c & 0xFFFFFF, 6, 16, QLatin1Char('0')); }

QByteArray StateJson(const TScoreboardState &s, const TClock &clock, quint64 seq)
{
    QJsonArray teams;
    for (int t = 0; t < 2; ++t)
        teams.append(QJsonObject{{"name", s.teamName[t]}, {"color", ColorName(s.teamColor[t])}});
    QJsonArray lights;
    for (auto l : s.lights)
        lights.append(ColorName(AerokickColors::LightColor(l)));
    QJsonArray sets;
    for (const auto &teamCells : s.cells) {
        QJsonArray row;
        for (int k = 0; k < 3; ++k)
            row.append(QJsonObject{{"text", teamCells[size_t(k)].Text()},
                                   {"color", ColorName(AerokickColors::CellColor(teamCells[size_t(k)].outcome))}});
        sets.append(row);
    }
    // The golden goal in a place of its own: null until one was played.
    QJsonValue golden;
    if (s.GoldenGoalShown()) {
        const auto &g1 = s.cells[0][TScoreboardState::cGoldenGoalCell], &g2 = s.cells[1][TScoreboardState::cGoldenGoalCell];
        golden = QJsonObject{{"goals", QJsonArray{*g1.goals, *g2.goals}},
                             {"text", QJsonArray{g1.Text(), g2.Text()}},
                             {"color", QJsonArray{ColorName(AerokickColors::CellColor(g1.outcome)),
                                                  ColorName(AerokickColors::CellColor(g2.outcome))}}};
    }
    const bool finished = s.mode == TScoreboardState::TMode::MatchOver;
    QString winner;
    if (finished)
        winner = s.result.WinnerIndex() < 0 ? QStringLiteral("Unentschieden") : s.teamName[size_t(s.result.WinnerIndex())];
    const QJsonObject o{{"seq", static_cast<qint64>(seq)},
                        {"teams", teams},
                        {"goals", Pair(s.goals)},
                        {"clock", s.ClockText()},
                        {"clockMillis", clock.millis},
                        {"clockRunning", clock.running},
                        {"takenAt", clock.takenAt},
                        {"set", s.SetText()},
                        {"lights", lights},
                        {"pause", s.mode == TScoreboardState::TMode::Paused},
                        {"mode", ModeName(s.mode)},
                        {"status", s.StatusText()},
                        {"sets", sets},
                        {"goldenGoal", golden},
                        {"setsWon", Pair(s.result.setsWon)},
                        {"finished", finished},
                        {"winner", winner},
                        {"decided", DecidedName(s.result.decided)}};
    return QJsonDocument(o).toJson(QJsonDocument::Compact);
}

QByteArray MatchJson(const AerokickExport::TMatchRow &r)
{
    QJsonArray sets;
    for (const auto &teamSets : r.sets)
        sets.append(QJsonArray{teamSets[0], teamSets[1], teamSets[2], teamSets[3]});
    QJsonArray penalties;
    for (const TStrafStoss &s : r.shots)
        penalties.append(QJsonObject{{"set", s.Runde}, {"goals", QJsonArray{s.Tore1, s.Tore2}}});
    QJsonObject o{{"date", r.date},
                        {"time", r.time},
                        {"teams", QJsonArray{r.team[0], r.team[1]}},
                        {"sets", sets},
                        {"setsWon", QJsonArray{r.result.setsWon[0], r.result.setsWon[1]}},
                        {"winner", r.winner},
                        {"decided", DecidedName(r.result.decided)}};
    // Only where the file keeps them: a file from before has none to tell.
    if (!penalties.isEmpty())
        o.insert("penalties", penalties);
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
