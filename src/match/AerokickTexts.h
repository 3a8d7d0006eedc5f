// The program's own messages and questions, in one place for the program and its tests.
#pragma once

#include <QCoreApplication>
#include <QString>

namespace AerokickTexts {

// A text in the interface's language: the German source text, translated where it is shown,
// so that a language chosen at start applies to texts defined before it.
struct TText {
    const char *source;
    QString Text() const { return QCoreApplication::translate("AerokickTexts", source); }
    operator QString() const { return Text(); }
};

inline QString Tr(const char *source) { return QCoreApplication::translate("AerokickTexts", source); }

inline constexpr TText cTeamsMissing{QT_TRANSLATE_NOOP("AerokickTexts", "Bitte zuerst die Teams zuweisen!")};
inline constexpr TText cNoThreeSets{QT_TRANSLATE_NOOP("AerokickTexts", "Es wurden noch keine 3 Runden gespielt!")};
inline constexpr TText cNotBegun{QT_TRANSLATE_NOOP("AerokickTexts", "Das Match wurde noch nicht begonnen!")};
inline constexpr TText cAskNewMatch{
    QT_TRANSLATE_NOOP("AerokickTexts", "Match ist aktuell beendet! Ein neues Match starten?")};
inline QString AskGoldenGoalDecided(int sets1, int sets2)
{
    return Tr(QT_TRANSLATE_NOOP("AerokickTexts",
                                "Das Match ist bereits entschieden (Sets %1:%2). Trotzdem ein Goldenes Tor spielen?"))
        .arg(sets1)
        .arg(sets2);
}
inline constexpr TText cAskFinish{
    QT_TRANSLATE_NOOP("AerokickTexts", "Soll das aktuelle Match wirklich beendet werden weil der Sieger feststeht?")};
// What the set box shows during a penalty shot.
inline constexpr TText cPenaltySet{QT_TRANSLATE_NOOP("AerokickTexts", " Strafstoß ")};
inline constexpr TText cNoTeamName{QT_TRANSLATE_NOOP("AerokickTexts", "Geben Sie mindestens einen Teamnamen an!")};
inline constexpr TText cTeamSaved{QT_TRANSLATE_NOOP("AerokickTexts", "Teamdaten wurden gespeichert.")};
inline constexpr TText cSameTeams{QT_TRANSLATE_NOOP(
    "AerokickTexts",
    "Team(name) 1 und Team(name) 2 sind identisch, bitte wählen Sie zwei unterschiedliche Teams!")};
inline constexpr TText cScreenshotSaved{QT_TRANSLATE_NOOP("AerokickTexts", "Screenshot gespeichert!")};
// The archive's progress bar while a year loads: matches read of the year's matches.
inline constexpr TText cArchivLaden{QT_TRANSLATE_NOOP("AerokickTexts", "%v von %m Matches")};

inline constexpr TText cUndo{QT_TRANSLATE_NOOP("AerokickTexts", "Rückgängig")};
inline constexpr TText cRedo{QT_TRANSLATE_NOOP("AerokickTexts", "Wiederholen")};
inline constexpr TText cAskCloseDuringSet{
    QT_TRANSLATE_NOOP("AerokickTexts", "Ein Satz läuft noch. Soll das Programm wirklich beendet werden? Der Satz "
                                       "kann beim nächsten Start fortgesetzt werden.")};

// Names of the undoable actions, as the menu shows them behind "Rückgängig: ".
inline QString GoalAction(int team) { return Tr(QT_TRANSLATE_NOOP("AerokickTexts", "Tor Team %1")).arg(team); }
inline constexpr TText cSetEndAction{QT_TRANSLATE_NOOP("AerokickTexts", "Satzende")};
inline constexpr TText cAbortAction{QT_TRANSLATE_NOOP("AerokickTexts", "Abbruch")};
inline constexpr TText cFinishAction{QT_TRANSLATE_NOOP("AerokickTexts", "Match beenden")};
inline constexpr TText cCorrectionAction{QT_TRANSLATE_NOOP("AerokickTexts", "Torkorrektur")};
inline constexpr TText cNoCorrectionUnderWay{
    QT_TRANSLATE_NOOP("AerokickTexts", "Das aktuelle Match kann nicht korrigiert werden, solange ein Satz läuft.")};

inline QString AskTeamChange(const QString &team1, const QString &team2, const QString &newTeam)
{
    return Tr(QT_TRANSLATE_NOOP("AerokickTexts",
                                "Das laufende Match %1 – %2 wird beendet und ein neues Match mit %3 begonnen. Fortfahren?"))
        .arg(team1, team2, newTeam);
}

inline QString AskResume(const QString &team1, const QString &team2, int set, int goals1, int goals2,
                         const QString &left)
{
    return Tr(QT_TRANSLATE_NOOP("AerokickTexts",
                                "Ein unterbrochener Satz wurde gefunden: %1 – %2, Set %3, %4:%5, noch %6. Fortsetzen?"))
        .arg(team1, team2)
        .arg(set)
        .arg(goals1)
        .arg(goals2)
        .arg(left);
}

inline constexpr TText cNoAudio{QT_TRANSLATE_NOOP("AerokickTexts", "Kein Audiogerät – Startsignal nur optisch")};
inline constexpr TText cMute{QT_TRANSLATE_NOOP("AerokickTexts", "Ton aus")};
inline constexpr TText cExportTitle{QT_TRANSLATE_NOOP("AerokickTexts", "Ergebnisse exportieren")};
inline constexpr TText cExportFilter{QT_TRANSLATE_NOOP("AerokickTexts", "CSV-Dateien (*.csv)")};
// The suggested file name stays German: the file's columns are German in every language.
inline QString ExportFileName(int year) { return QStringLiteral("Aerokick-Ergebnisse-%1.csv").arg(year); }
inline QString Exported(int count, int year, const QString &file)
{
    const char *text = count == 1 ? QT_TRANSLATE_NOOP("AerokickTexts", "%1 Match aus %2 wurde exportiert nach:\n%3")
                                  : QT_TRANSLATE_NOOP("AerokickTexts", "%1 Matches aus %2 wurden exportiert nach:\n%3");
    return Tr(text).arg(count).arg(year).arg(file);
}

inline QString AskDeleteTeam(const QString &name)
{
    return Tr(QT_TRANSLATE_NOOP("AerokickTexts", "Soll das Team \"%1\" gelöscht werden?")).arg(name);
}

} // namespace AerokickTexts
