// JSON of the live feed, built with Qt's JSON classes.
#include "AerokickLiveJson.h"

#include "AerokickTournamentPlan.h"

#include <QCoreApplication>
#include <QDateTime>
#include <QJsonArray>
#include <QJsonDocument>
#include <QJsonObject>

namespace AerokickLive {

namespace {

// Maps the scoreboard mode to its feed key. MatchOver is sent as "finished", not by its own name.
// Regular, and any value the cases do not list, falls through to "regular".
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

// Any value other than Sets, GoldenGoal and Draw, Open included, comes out as "open".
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

// Only GoldenGoal and Penalty have keys of their own; every other set kind is "regular".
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
    // Only Paused, GoldenGoal, Penalty, a non-regular StartSignal and MatchOver give a code. Every
    // other mode, and a regular set's start signal, gives "none".
    switch (s.mode) {
    case M::Paused: return QStringLiteral("pause");
    case M::GoldenGoal: return QStringLiteral("goldenGoal");
    case M::Penalty: return QStringLiteral("penalty");
    // A start signal is worth a status only before a golden goal or penalty set. For a regular set
    // it breaks out and yields "none".
    case M::StartSignal:
        if (s.setKind != K::Regular)
            return QStringLiteral("startSignal");
        break;
    // A negative winner index counts as no winner. For example, -1 gives "draw", while 0 or 1
    // gives "won".
    case M::MatchOver: return s.result.WinnerIndex() < 0 ? QStringLiteral("draw") : QStringLiteral("won");
    default: break;
    }
    return QStringLiteral("none");
}

// The feed's winner is null, not -1, when there is none. An index of 1 is written as the number 1.
QJsonValue WinnerIndex(const TMatchResult &r) { return r.WinnerIndex() < 0 ? QJsonValue() : QJsonValue(r.WinnerIndex()); }

// A two-element JSON array in the order of the std::array, team 0 first.
QJsonArray Pair(const std::array<int, 2> &v) { return {v[0], v[1]}; }

// Group, and any stage not listed, gives "group".
QString StageKey(TStage stage)
{
    switch (stage) {
    case TStage::RoundOf32: return QStringLiteral("roundOf32");
    case TStage::RoundOf16: return QStringLiteral("roundOf16");
    case TStage::QuarterFinal: return QStringLiteral("quarterFinal");
    case TStage::SemiFinal: return QStringLiteral("semiFinal");
    case TStage::ThirdPlace: return QStringLiteral("thirdPlace");
    case TStage::Final: return QStringLiteral("final");
    case TStage::Group: break;
    }
    return QStringLiteral("group");
}

// SetDifference, and any value not listed, gives "setDifference".
QString TieBreakKey(TTieBreak t)
{
    switch (t) {
    case TTieBreak::GoalDifference: return QStringLiteral("goalDifference");
    case TTieBreak::DirectComparison: return QStringLiteral("directComparison");
    case TTieBreak::GoalsScored: return QStringLiteral("goalsScored");
    case TTieBreak::SetDifference: break;
    }
    return QStringLiteral("setDifference");
}

// ASCII keys of the operator's words "offen", "läuft", "beendet".
QString FixtureStateKey(TFixtureState s)
{
    // Finished and Running have keys of their own; every other state gives "offen".
    return s == TFixtureState::Finished ? QStringLiteral("beendet")
           : s == TFixtureState::Running ? QStringLiteral("laeuft")
                                         : QStringLiteral("offen");
}

// Turns a fixture index into that fixture's own number. An index outside the list, such as -1 for
// none, gives null, so index 2 yields fixtures[2].number, not 2.
QJsonValue FixtureNumber(const TTournament &t, int index)
{
    return index >= 0 && index < int(t.fixtures.size()) ? QJsonValue(t.fixtures[size_t(index)].number) : QJsonValue();
}

} // namespace

// Drops the top byte and writes the low 24 bits as six lower-case hex digits, zero-padded. For
// example, 0xFF00A0FF becomes "#00a0ff".
QString ColorName(TAlphaColor c) { return QStringLiteral("#%1").arg(c & 0xFFFFFF, 6, 16, QLatin1Char('0')); }

// Builds one compact JSON object from the scoreboard state, the clock's raw milliseconds and the
// caller's sequence number.
QByteArray StateJson(const TScoreboardState &s, const TClock &clock, quint64 seq)
{
    QJsonArray teams;
    // Exactly two teams are written, index 0 and 1, in the same order as goals, setsWon and
    // winner.
    for (int t = 0; t < 2; ++t)
        teams.append(QJsonObject{{"id", s.teamId[t]}, {"name", s.teamName[t]}, {"color", ColorName(s.teamColor[t])}});
    QJsonArray lights;
    // Each light is written as the colour the scoreboard paints for it, in the state's order.
    for (auto l : s.lights)
        lights.append(ColorName(AerokickColors::LightColor(l)));
    QJsonArray sets;
    // One row per team. Each row holds only the first three cells (the regular sets), while the
    // golden-goal cell goes into "goldenGoal" below.
    for (const auto &teamCells : s.cells) {
        QJsonArray row;
        for (int k = 0; k < 3; ++k)
            row.append(QJsonObject{{"text", teamCells[size_t(k)].Text()},
                                   {"color", ColorName(AerokickColors::CellColor(teamCells[size_t(k)].outcome))}});
        sets.append(row);
    }
    // The golden goal in a place of its own: null until one was played.
    QJsonValue golden;
    // Both golden-goal cells' goals are dereferenced here. The code therefore relies on them being
    // set whenever GoldenGoalShown() holds.
    if (s.GoldenGoalShown()) {
        const auto &g1 = s.cells[0][TScoreboardState::cGoldenGoalCell], &g2 = s.cells[1][TScoreboardState::cGoldenGoalCell];
        golden = QJsonObject{{"goals", QJsonArray{*g1.goals, *g2.goals}},
                             {"text", QJsonArray{g1.Text(), g2.Text()}},
                             {"color", QJsonArray{ColorName(AerokickColors::CellColor(g1.outcome)),
                                                  ColorName(AerokickColors::CellColor(g2.outcome))}}};
    }
    // Winner and winnerText stay null and empty until MatchOver, so a running match never carries
    // a provisional winner.
    const bool finished = s.mode == TScoreboardState::TMode::MatchOver;
    QString winnerText;
    QJsonValue winner;
    if (finished) {
        winnerText = s.result.WinnerName(s.teamName);
        winner = WinnerIndex(s.result);
    }
    // The unsigned seq is cast to qint64 because that is the widest integer QJsonValue takes.
    // QJsonObject writes its keys sorted, whatever the order listed here.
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
    // Compact output has no whitespace or newlines, so it fits into a single "data:" line of an
    // event frame.
    return QJsonDocument(o).toJson(QJsonDocument::Compact);
}

// One finished match as a compact object followed by a comma. MatchesJsonFromObjects joins such
// pieces and drops the last comma.
QByteArray MatchJson(const AerokickExport::TMatchRow &r)
{
    QJsonArray sets;
    // Per team, only the three regular sets go into "sets"; index 3 holds the golden goal.
    for (const auto &teamSets : r.sets)
        sets.append(QJsonArray{teamSets[0], teamSets[1], teamSets[2]});
    // A golden goal ends with its goal: none scored, none was played.
    const bool golden = r.sets[0][3] + r.sets[1][3] > 0;
    QJsonArray penalties;
    // Each penalty entry carries the set it belongs to (Runde) and both sides' goals (Tore1,
    // Tore2).
    for (const TStrafStoss &s : r.shots)
        penalties.append(QJsonObject{{"set", s.Runde}, {"goals", QJsonArray{s.Tore1, s.Tore2}}});
    // "start" joins the separate day and time into one ISO date-time.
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
    // The trailing comma lets callers join objects by plain concatenation without parsing them.
    return QJsonDocument(o).toJson(QJsonDocument::Compact) + ',';
}

// The document is written by hand around objects already serialised, so the matches are not parsed
// again. An empty input gives "matches":[].
QByteArray MatchesJsonFromObjects(int year, QByteArray objects)
{
    // Only one trailing comma is removed: the one the last MatchJson added.
    if (objects.endsWith(','))
        objects.chop(1);
    // Keys in the order a QJsonObject writes them.
    return "{\"matches\":[" + objects + "],\"version\":" + QByteArray::number(cFeedVersion) + ",\"year\":" +
           QByteArray::number(year) + '}';
}

QByteArray TournamentJson(const TTournament &t, const TTournamentState &s, int current,
                          const std::function<QString(qint64)> &teamName)
{
    // Group names come from the plan. An index with no name there, such as a fixture's group
    // beyond t.groups, falls back to GroupName(g).
    const int groupCount = int(t.groups.size());
    const auto groupName = [&](int g) { return g >= 0 && g < groupCount ? t.groups[size_t(g)] : GroupName(g); };
    QJsonArray tieBreaks;
    for (TTieBreak b : t.tieBreaks)
        tieBreaks.append(TieBreakKey(b));
    QJsonArray groups;
    // The groups are the plan's. A group with no table in the state gets an empty table, and
    // "complete" is false when the state has no entry for it.
    for (int g = 0; g < groupCount; ++g) {
        QJsonArray table;
        if (size_t(g) < s.tables.size())
            for (const TStandingRow &r : s.tables[size_t(g)])
                table.append(QJsonObject{{"rank", r.rank},
                                         {"shared", r.shared},
                                         {"teamId", r.team},
                                         {"teamName", teamName(r.team)},
                                         {"played", r.played},
                                         {"won", r.won},
                                         {"drawn", r.drawn},
                                         {"lost", r.lost},
                                         {"setsFor", r.setsFor},
                                         {"setsAgainst", r.setsAgainst},
                                         {"goalsFor", r.goalsFor},
                                         {"goalsAgainst", r.goalsAgainst},
                                         {"points", r.points}});
        groups.append(QJsonObject{{"name", groupName(g)},
                                  {"complete", size_t(g) < s.groupComplete.size() && s.groupComplete[size_t(g)]},
                                  {"table", table}});
    }
    QJsonArray fixtures;
    for (size_t i = 0; i < t.fixtures.size(); ++i) {
        const TFixture &f = t.fixtures[i];
        // The state's team ids win when the state covers this fixture, otherwise the plan's are
        // used. A negative id, for a team not yet known, gets an empty name.
        const std::array<qint64, 2> ids = i < s.teams.size() ? s.teams[i] : f.team;
        QJsonArray teams;
        for (size_t side = 0; side < 2; ++side)
            teams.append(QJsonObject{{"id", ids[side]},
                                     {"name", ids[side] >= 0 ? teamName(ids[side]) : QString()},
                                     {"source", SourceText(f.source[side], groupCount)}});
        QJsonValue result;
        // The result stays null unless the state holds one for this index. A negative winner is
        // written as null, as in WinnerIndex.
        if (i < s.results.size() && s.results[i]) {
            const TFixtureResult &r = *s.results[i];
            result = QJsonObject{{"sets", Pair(r.sets)},
                                 {"goals", Pair(r.goals)},
                                 {"winner", r.winner < 0 ? QJsonValue() : QJsonValue(r.winner)}};
        }
        // Group fixtures carry the group's name and a translated "Gruppe %1" stage text. Other
        // stages get a null group and StageText. The state key falls back to the plan's state when
        // the state lacks the fixture.
        const bool group = f.stage == TStage::Group;
        // The start time is the tournament start plus startMinute minutes, in hh:mm. For example,
        // 09:00 with startMinute 75 gives "10:15".
        fixtures.append(QJsonObject{
            {"number", f.number},
            {"group", group ? QJsonValue(groupName(f.group)) : QJsonValue()},
            {"stage", StageKey(f.stage)},
            {"stageText", group ? QCoreApplication::translate("TLiveFeed", "Gruppe %1").arg(groupName(f.group))
                                : StageText(f.stage)},
            {"round", f.round},
            {"field", f.field},
            {"start", t.start.addSecs(qint64(f.startMinute) * 60).toString(QStringLiteral("hh:mm"))},
            {"teams", teams},
            {"state", FixtureStateKey(i < s.states.size() ? s.states[i] : f.state)},
            {"result", result},
            {"forfeit", f.forfeit}});
    }
    QJsonArray notes;
    // The notes text is split into one array element per line, with empty lines dropped.
    for (const QString &line : TournamentNotes(t, s, teamName).split(QLatin1Char('\n'), Qt::SkipEmptyParts))
        notes.append(line);
    // "next" and "current" both go through FixtureNumber, so each is a fixture number or null,
    // never an index.
    const QJsonObject o{{"version", cFeedVersion},
                        {"id", t.id},
                        {"name", t.name},
                        {"date", t.date.toString(Qt::ISODate)},
                        {"start", t.start.toString(QStringLiteral("hh:mm"))},
                        {"fields", t.fields},
                        {"points", QJsonObject{{"win", t.points.win}, {"draw", t.points.draw}, {"loss", t.points.loss}}},
                        {"tieBreaks", tieBreaks},
                        {"groups", groups},
                        {"fixtures", fixtures},
                        {"next", FixtureNumber(t, s.next)},
                        {"current", FixtureNumber(t, current)},
                        {"notes", notes}};
    return QJsonDocument(o).toJson(QJsonDocument::Compact);
}

QByteArray NoTournamentJson()
{
    // This is the body TLiveServer sends with status 404 for /api/tournament when it gets no
    // tournament JSON. The error text is translated into the interface's language.
    const QJsonObject o{{"version", cFeedVersion},
                        {"error", "noTournament"},
                        {"errorText", QCoreApplication::translate("TLiveFeed", "Es ist kein Turnier geöffnet.")}};
    return QJsonDocument(o).toJson(QJsonDocument::Compact);
}

} // namespace AerokickLive
