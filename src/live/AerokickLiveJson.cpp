// JSON of the live feed, built with Qt's JSON classes.
#include "AerokickLiveJson.h"

#include <QDateTime>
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

QString SetKindName(TScoreboardState::TSetKind k)
{
    using K = TScoreboardState::TSetKind;
    return k == K::GoldenGoal ? QStringLiteral("goldenGoal") : k == K::Penalty ? QStringLiteral("penalty") : QStringLiteral("regular");
}

// The status line as a code; its text is StatusText().
QString StatusCode(const TScoreboardState &s)
{
    using M = TScoreboardState::TMode;
    using K = TScoreboardState::TSetKind;
    switch (s.mode) {
    case M::Paused: return QStringLiteral("pause");
    case M::GoldenGoal: return QStringLiteral("goldenGoal");
    case M::Penalty: return QStringLiteral("penalty");
    case M::StartSignal:
        if (s.setKind != K::Regular)
            return QStringLiteral("startSignal");
        break;
    case M::MatchOver: return s.result.WinnerIndex() < 0 ? QStringLiteral("draw") : QStringLiteral("won");
    default: break;
    }
    return QStringLiteral("none");
}

QJsonValue WinnerIndex(const TMatchResult &r) { return r.WinnerIndex() < 0 ? QJsonValue() : QJsonValue(r.WinnerIndex()); }

QJsonArray Pair(const std::array<int, 2> &v) { return {v[0], v[1]}; }

} // namespace

QString ColorName(TAlphaColor c) { return QStringLiteral("#%1").arg(c & 0xFFFFFF, 6, 16, QLatin1Char('0')); }

QByteArray StateJson(const TScoreboardState &s, const TClock &clock, quint64 seq)
{
    QJsonArray teams;
    for (int t = 0; t < 2; ++t)
        teams.append(QJsonObject{{"id", s.teamId[t]}, {"name", s.teamName[t]}, {"color", ColorName(s.teamColor[t])}});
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
    QString winnerText;
    QJsonValue winner;
    if (finished) {
        winnerText = s.result.WinnerName(s.teamName);
        winner = WinnerIndex(s.result);
    }
    const QJsonObject o{{"version", cFeedVersion},
                        {"seq", static_cast<qint64>(seq)},
                        {"teams", teams},
                        {"goals", Pair(s.goals)},
                        {"clock", s.ClockText()},
                        {"clockMillis", clock.millis},
                        {"clockRunning", clock.running},
                        {"takenAt", clock.takenAt},
                        {"set", s.set},
                        {"setKind", SetKindName(s.setKind)},
                        {"setText", s.SetText()},
                        {"lights", lights},
                        {"pause", s.mode == TScoreboardState::TMode::Paused},
                        {"mode", ModeName(s.mode)},
                        {"status", StatusCode(s)},
                        {"statusText", s.StatusText()},
                        {"sets", sets},
                        {"goldenGoal", golden},
                        {"setsWon", Pair(s.result.setsWon)},
                        {"finished", finished},
                        {"winner", winner},
                        {"winnerText", winnerText},
                        {"decided", DecidedName(s.result.decided)}};
    return QJsonDocument(o).toJson(QJsonDocument::Compact);
}

QByteArray MatchJson(const AerokickExport::TMatchRow &r)
{
    QJsonArray sets;
    for (const auto &teamSets : r.sets)
        sets.append(QJsonArray{teamSets[0], teamSets[1], teamSets[2]});
    // A golden goal ends with its goal: none scored, none was played.
    const bool golden = r.sets[0][3] + r.sets[1][3] > 0;
    QJsonArray penalties;
    for (const TStrafStoss &s : r.shots)
        penalties.append(QJsonObject{{"set", s.Runde}, {"goals", QJsonArray{s.Tore1, s.Tore2}}});
    QJsonObject o{{"id", r.id},
                  {"date", r.day.toString(Qt::ISODate)},
                  {"time", r.at.toString(Qt::ISODate)},
                  {"start", QDateTime(r.day, r.at).toString(Qt::ISODate)},
                  {"teams", QJsonArray{QJsonObject{{"id", r.teamId[0]}, {"name", r.team[0]}},
                                       QJsonObject{{"id", r.teamId[1]}, {"name", r.team[1]}}}},
                  {"sets", sets},
                  {"goldenGoal", golden ? QJsonValue(QJsonArray{r.sets[0][3], r.sets[1][3]}) : QJsonValue()},
                  {"setsWon", QJsonArray{r.result.setsWon[0], r.result.setsWon[1]}},
                  {"winner", WinnerIndex(r.result)},
                  {"winnerText", r.winner},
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
    return "{\"matches\":[" + objects + "],\"version\":" + QByteArray::number(cFeedVersion) + ",\"year\":" +
           QByteArray::number(year) + '}';
}

} // namespace AerokickLive
