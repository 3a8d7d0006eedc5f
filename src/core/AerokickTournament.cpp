/*
 * Converts the tie-break order and a fixture's team source to and from the short text the file
 * keeps. Reading is lenient: TieBreaksFromText drops what it cannot use and fills up with
 * DefaultTieBreaks, and TTeamSource::FromText gives kind Team for malformed text, so any text
 * yields a value.
 */
#include "AerokickTournament.h"

#include <QStringList>

#include <algorithm>

namespace {
// Indexed by the enum's value, so SetDifference writes S, GoalDifference T, DirectComparison D and
// GoalsScored G.
constexpr char cTieBreakLetters[] = {'S', 'T', 'D', 'G'};
} // namespace

std::vector<TTieBreak> DefaultTieBreaks()
{
    return {TTieBreak::SetDifference, TTieBreak::GoalDifference, TTieBreak::DirectComparison, TTieBreak::GoalsScored};
}

QString TieBreaksToText(const std::vector<TTieBreak> &order)
{
    QStringList letters;
    for (TTieBreak t : order)
        letters << QString(QChar(cTieBreakLetters[int(t)]));
    return letters.join(QLatin1Char(','));
}

std::vector<TTieBreak> TieBreaksFromText(const QString &text)
{
    std::vector<TTieBreak> order;
    // Example: "G, x, G,S" keeps G once and then S, and skips x. The loop below appends T and D,
    // so the order read back is G,S,T,D. Letters match case-sensitively.
    for (const QString &part : text.split(QLatin1Char(','), Qt::SkipEmptyParts)) {
        const QString p = part.trimmed();
        if (p.size() != 1)
            continue;
        for (int i = 0; i < 4; ++i)
            if (p[0] == QLatin1Char(cTieBreakLetters[i]) && std::find(order.begin(), order.end(), TTieBreak(i)) == order.end())
                order.push_back(TTieBreak(i));
    }
    for (TTieBreak t : DefaultTieBreaks())
        if (std::find(order.begin(), order.end(), t) == order.end())
            order.push_back(t);
    return order;
}

QString TTeamSource::ToText() const
{
    switch (kind) {
    case TKind::Team:
        return {};
    case TKind::GroupRank:
        return QStringLiteral("G%1:%2").arg(group).arg(rank);
    case TKind::BestOfRank:
        return QStringLiteral("B%1:%2").arg(rank).arg(best);
    case TKind::Winner:
        return QStringLiteral("W%1").arg(fixture);
    case TKind::Loser:
        return QStringLiteral("L%1").arg(fixture);
    }
    return {};
}

TTeamSource TTeamSource::FromText(const QString &text)
{
    TTeamSource s;
    // Too short for a kind letter and a number. This and every malformed text below keep kind
    // Team, with the other fields at their defaults.
    if (text.size() < 2)
        return s;
    const QChar k = text[0];
    const QString rest = text.mid(1);
    bool ok1 = false, ok2 = false;
    if (k == QLatin1Char('G') || k == QLatin1Char('B')) {
        const QStringList parts = rest.split(QLatin1Char(':'));
        if (parts.size() != 2)
            return s;
        const int a = parts[0].toInt(&ok1), b = parts[1].toInt(&ok2);
        // Group indexes may be 0 (group A), while ranks and best positions start at 1.
        if (!ok1 || !ok2 || a < 0 || b < 1)
            return s;
        if (k == QLatin1Char('G')) {
            s.kind = TKind::GroupRank;
            s.group = a;
            s.rank = b;
        } else if (a >= 1) {
            s.kind = TKind::BestOfRank;
            s.rank = a;
            s.best = b;
        }
        return s;
    }
    if (k == QLatin1Char('W') || k == QLatin1Char('L')) {
        const int n = rest.toInt(&ok1);
        if (ok1 && n >= 1) {
            s.kind = k == QLatin1Char('W') ? TKind::Winner : TKind::Loser;
            s.fixture = n;
        }
    }
    return s;
}
