// The program's own messages and questions, in one place for the program and its tests.
#pragma once

#include <QString>

namespace AerokickTexts {

inline const QString cTeamsMissing = QStringLiteral("Bitte zuerst die Teams zuweisen!");
inline const QString cNoThreeSets = QStringLiteral("Es wurden noch keine 3 Runden gespielt!");
inline const QString cNotBegun = QStringLiteral("Das Match wurde noch nicht begonnen!");
inline const QString cAskNewMatch = QStringLiteral("Match ist aktuell beendet! Ein neues Match starten?");
inline const QString cAskFinish =
    QStringLiteral("Soll das aktuelle Match wirklich beendet werden weil der Sieger feststeht?");
// What the set box shows during a penalty shot.
inline const QString cPenaltySet = QString::fromUtf8(" Strafstoß ");
inline const QString cNoTeamName = QStringLiteral("Geben Sie mindestens einen Teamnamen an!");
inline const QString cTeamSaved = QStringLiteral("Teamdaten wurden gespeichert.");
inline const QString cSameTeams = QString::fromUtf8(
    "Team(name) 1 und Team(name) 2 sind identisch, bitte wählen Sie zwei unterschiedliche Teams!");
inline const QString cScreenshotSaved = QStringLiteral("Screenshot gespeichert!");

inline QString AskDeleteTeam(const QString &name)
{
    return QString::fromUtf8("Soll das Team \"%1\" gelöscht werden?").arg(name);
}

} // namespace AerokickTexts
