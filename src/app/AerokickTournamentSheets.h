// Printed sheets as A4 PDF files in the interface's language: a tournament's tables and plan (before
// play the plan to hang up, results empty), and the report of one match.
#pragma once

#include <QString>
#include <QtGlobal>

class TAerokickDBManager;
class TMatch;
struct TTournamentSheet;

// Each writes the file whole or not at all; false with the reason in error (a tournament that is
// not in the file, a failing read, a file that cannot be written).
bool WriteTournamentPdf(TAerokickDBManager &dbm, qint64 tournamentId, const QString &file, QString *error);
bool WriteTournamentPdf(const TTournamentSheet &sheet, const QString &file, QString *error);
// The field and fixture number are printed when the match was played for a tournament's fixture.
bool WriteMatchPdf(TAerokickDBManager &dbm, TMatch &m, const QString &file, QString *error);

// What a tournament ID that names none is told.
QString TournamentNotFoundText(qint64 tournamentId);

// The sheets' text as the PDF files print it.
QString TournamentSheetHtml(const TTournamentSheet &sheet);
QString MatchSheetHtml(TAerokickDBManager &dbm, TMatch &m);
