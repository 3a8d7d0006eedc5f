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

inline const QString cUndo = QString::fromUtf8("Rückgängig");
inline const QString cRedo = QStringLiteral("Wiederholen");
inline const QString cAskCloseDuringSet =
    QString::fromUtf8("Ein Satz läuft noch. Soll das Programm wirklich beendet werden? Der Satz kann beim "
                      "nächsten Start fortgesetzt werden.");

// Names of the undoable actions, as the menu shows them behind "Rückgängig: ".
inline QString GoalAction(int team) { return QStringLiteral("Tor Team %1").arg(team); }
inline const QString cSetEndAction = QStringLiteral("Satzende");
inline const QString cAbortAction = QStringLiteral("Abbruch");
inline const QString cFinishAction = QStringLiteral("Match beenden");

inline QString AskResume(const QString &team1, const QString &team2, int set, int goals1, int goals2,
                         const QString &left)
{
    return QString::fromUtf8("Ein unterbrochener Satz wurde gefunden: %1 – %2, Set %3, %4:%5, noch %6. Fortsetzen?")
        .arg(team1, team2)
        .arg(set)
        .arg(goals1)
        .arg(goals2)
        .arg(left);
}

inline const QString cNoAudio = QString::fromUtf8("Kein Audiogerät – Startsignal nur optisch");
inline const QString cMute = QStringLiteral("Ton aus");
inline const QString cExportTitle = QString::fromUtf8("Ergebnisse exportieren");
inline const QString cExportFilter = QString::fromUtf8("CSV-Dateien (*.csv)");
inline QString ExportFileName(int year) { return QStringLiteral("Aerokick-Ergebnisse-%1.csv").arg(year); }
inline QString Exported(int count, int year, const QString &file)
{
    const char *text = count == 1 ? "%1 Match aus %2 wurde exportiert nach:\n%3" : "%1 Matches aus %2 wurden exportiert nach:\n%3";
    return QString::fromUtf8(text).arg(count).arg(year).arg(file);
}

inline QString AskDeleteTeam(const QString &name)
{
    return QString::fromUtf8("Soll das Team \"%1\" gelöscht werden?").arg(name);
}

} // namespace AerokickTexts
