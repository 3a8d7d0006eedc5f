/*
 * Builds the HTML for two printed sheets and prints either one to an A4 PDF. The tournament sheet
 * has a title, a date line, one standings table per entry in the state's tables, optional notes
 * and the fixture list. The match report has the teams, four set cells, the sets won, the outcome
 * and the penalty shots. The free functions at the end either load the sheet from the database or
 * take one ready made, build the HTML and hand it to PrintPdf. Database errors are caught there
 * and returned as error text. Every piece of user text passes through Esc before it reaches the
 * markup.
 */
#include "AerokickTournamentSheets.h"

#include "AerokickDB.h"
#include "AerokickExport.h"
#include "AerokickObjects.h"
#include "AerokickResult.h"
#include "AerokickScoreboardState.h"
#include "AerokickTournamentCsv.h"
#include "AerokickTournamentPlan.h"

#include <QAbstractTextDocumentLayout>
#include <QCoreApplication>
#include <QDateTime>
#include <QFont>
#include <QFontMetricsF>
#include <QPageLayout>
#include <QPageSize>
#include <QPainter>
#include <QPdfWriter>
#include <QSaveFile>
#include <QTextDocument>

#include <algorithm>
#include <optional>

namespace {

// Opening tag shared by all tables; each table is built by string concatenation, so the caller
// appends the closing "</table>" itself.
const QString cTable = QStringLiteral("<table width=\"100%\" cellspacing=\"0\" cellpadding=\"3\" border=\"1\" "
                                      "style=\"border-collapse: collapse; border-color: #8c8c8c;\">");
const QString cHeadRow = QStringLiteral("<tr style=\"background-color: #d9d9d9; font-weight: bold;\">");

// Escapes &, <, > and quotes, so a team named "<b>" prints literally instead of turning into
// markup.
QString Esc(const QString &text) { return text.toHtmlEscaped(); }

// Does not escape: the caller passes either text already run through Esc or its own markup, such
// as "<b>…</b>".
QString Cell(const QString &html, const char *align = "left")
{
    return QStringLiteral("<td align=\"%1\">%2</td>").arg(QLatin1String(align), html);
}

// Escapes the text itself and adds a width attribute only when one is given; Head("Team", "left",
// "40%") yields <th align="left" width="40%">Team</th>.
QString Head(const QString &text, const char *align = "left", const QString &width = {})
{
    return QStringLiteral("<th align=\"%1\"%2>%3</th>")
        .arg(QLatin1String(align), width.isEmpty() ? QString() : QStringLiteral(" width=\"%1\"").arg(width), Esc(text));
}

// Every other line shaded: a long plan read across the page stays on its line.
QString Row(int index)
{
    // Index 0 is plain, 1 is shaded, 2 is plain, and so on.
    return index % 2 ? QStringLiteral("<tr style=\"background-color: #f0f0f0;\">") : QStringLiteral("<tr>");
}

// Pair(3, 1) gives "3:1".
QString Pair(int a, int b) { return QStringLiteral("%1:%2").arg(a).arg(b); }

// Adds a plus sign to positive values only: 4 gives "+4", 0 gives "0", -2 gives "-2".
QString Signed(int n) { return n > 0 ? QStringLiteral("+%1").arg(n) : QString::number(n); }

// Holds only static members; Q_DECLARE_TR_FUNCTIONS gives it tr(), so every sheet string is
// translated under the TTournamentSheets context.
class TTournamentSheets {
    Q_DECLARE_TR_FUNCTIONS(TTournamentSheets)

public:
    static QString Tournament(const TTournamentSheet &sh);
    static QString Match(const AerokickExport::TMatchRow &r, const std::optional<TMatchFixture> &fixture, bool finished);
    static QString NotFound(qint64 id) { return tr("Kein Turnier mit der Nummer %1 in der Datenbank.").arg(id); }

private:
    // Each size_t i in these helpers is a fixture index into the parallel arrays t.fixtures,
    // state.results, state.states and state.teams.
    static QString Standings(const TTournamentSheet &sh, size_t g);
    static QString Fixtures(const TTournamentSheet &sh);
    static QString RoundText(const TTournament &t, const TFixture &f);
    static QString ResultText(const TTournamentSheet &sh, size_t i);
    static QString StatusText(const TTournamentSheet &sh, size_t i);
};

QString TTournamentSheets::Tournament(const TTournamentSheet &sh)
{
    const TTournament &t = sh.t;
    QString html = QStringLiteral("<html><body>");
    html += QStringLiteral("<p style=\"font-size: 17pt; font-weight: bold; margin-bottom: 2px;\">%1</p>")
                .arg(Esc(tr("Turnier %1").arg(t.name)));
    // An invalid date leaves the first part empty, so the line reads ", Beginn 18:00 Uhr".
    const QString date = t.date.isValid() ? t.date.toString(QStringLiteral("dd.MM.yyyy")) : QString();
    html += QStringLiteral("<p style=\"margin-top: 0px;\">%1</p>")
                .arg(Esc(tr("%1, Beginn %2 Uhr").arg(date, t.start.toString(QStringLiteral("hh:mm")))));
    // Loops over state.tables, not t.groups; Standings reads t.groups[g] only when there is more
    // than one group.
    for (size_t g = 0; g < sh.state.tables.size(); ++g)
        html += Standings(sh, g);
    // Before the first result every rank is shared: the plan to hang up leaves the notes out.
    const bool begun = std::any_of(sh.state.results.begin(), sh.state.results.end(), [](const auto &r) { return r.has_value(); });
    // TournamentNotes gets a callback that turns a team ID into the name the sheet prints.
    const QString notes = begun ? TournamentNotes(t, sh.state, [&sh](qint64 team) { return sh.TeamName(team); }) : QString();
    if (!notes.isEmpty())
        html += QStringLiteral("<p>%1</p>").arg(Esc(notes).replace(QLatin1Char('\n'), QStringLiteral("<br>")));
    html += Fixtures(sh);
    html += QStringLiteral("</body></html>");
    return html;
}

QString TTournamentSheets::Standings(const TTournamentSheet &sh, size_t g)
{
    // With a single group the heading is just "Tabelle" and the group name is not used.
    const QString title = sh.t.groups.size() > 1 ? tr("Gruppe %1").arg(sh.t.groups[g]) : tr("Tabelle");
    QString html = QStringLiteral("<p style=\"font-size: 12pt; font-weight: bold; margin-top: 14px;\">%1</p>").arg(Esc(title));
    // Only the name's column has a width: the numbers take what they need, the name the rest.
    html += cTable + QStringLiteral("<thead>") + cHeadRow + Head(tr("Platz"), "right") + Head(tr("Team"), "left", "40%") +
            Head(tr("Sp."), "right") + Head(tr("S"), "right") + Head(tr("U"), "right") + Head(tr("N"), "right") +
            Head(tr("Sätze"), "right") + Head(tr("Tore"), "right") + Head(tr("Diff."), "right") + Head(tr("Pkt."), "right") +
            QStringLiteral("</tr></thead>");
    // A group that has not played yet lists its teams without ranks.
    const auto &rows = sh.state.tables[g];
    // If no row has played a match, the rank column stays empty for the whole group.
    const bool played = std::any_of(rows.begin(), rows.end(), [](const TStandingRow &r) { return r.played > 0; });
    int line = 0;
    for (const TStandingRow &r : rows) {
        // The points cell is bold; the rank gets a trailing dot, e.g. "1.".
        html += Row(line++) + Cell(played ? QStringLiteral("%1.").arg(r.rank) : QString(), "right") + Cell(Esc(sh.TeamName(r.team))) +
                Cell(QString::number(r.played), "right") + Cell(QString::number(r.won), "right") +
                Cell(QString::number(r.drawn), "right") + Cell(QString::number(r.lost), "right") +
                Cell(Pair(r.setsFor, r.setsAgainst), "right") + Cell(Pair(r.goalsFor, r.goalsAgainst), "right") +
                Cell(Signed(r.GoalDifference()), "right") + Cell(QStringLiteral("<b>%1</b>").arg(r.points), "right") +
                QStringLiteral("</tr>");
    }
    return html + QStringLiteral("</table>");
}

QString TTournamentSheets::RoundText(const TTournament &t, const TFixture &f)
{
    // Stages other than the group stage are named by StageText alone, with no round number.
    if (f.stage != TStage::Group)
        return StageText(f.stage);
    // The group index is bounds-checked; a negative or out-of-range group, or a single-group
    // tournament, falls back to plain "Runde n".
    if (t.groups.size() > 1 && f.group >= 0 && size_t(f.group) < t.groups.size())
        return tr("Gruppe %1, Runde %2").arg(t.groups[size_t(f.group)], QString::number(f.round));
    return tr("Runde %1").arg(f.round);
}

QString TTournamentSheets::ResultText(const TTournamentSheet &sh, size_t i)
{
    // An empty optional means no result yet, and the cell stays blank.
    const auto &r = sh.state.results[i];
    if (!r)
        return {};
    const TFixture &f = sh.t.fixtures[i];
    // Sets 2:1 with goals 15:12 give "2:1 (15:12)".
    QString text = QStringLiteral("%1 (%2)").arg(Pair(r->sets[0], r->sets[1]), Pair(r->goals[0], r->goals[1]));
    // A forfeit gets "kampflos" and skips the golden-goal lookup.
    if (f.forfeit)
        return text + QLatin1Char(' ') + tr("kampflos");
    // Recomputes the linked match's result from its stored goals; if that result was decided by
    // golden goal, the golden-goal cell heading (the "GG" of the legend) is appended.
    const auto m = sh.linked.find(f.matchId);
    if (m != sh.linked.end() && MatchResult(m->second.goals, 3, true).decided == TMatchResult::TDecided::GoldenGoal)
        text += QLatin1Char(' ') + TScoreboardState::SetHeading(TScoreboardState::cGoldenGoalCell);
    return text;
}

QString TTournamentSheets::StatusText(const TTournamentSheet &sh, size_t i)
{
    // A fixture waiting for a decision shows that text whatever its state is.
    const auto &waiting = sh.state.needsDecision;
    if (std::find(waiting.begin(), waiting.end(), int(i)) != waiting.end())
        return tr("Entscheidung offen");
    switch (sh.state.states[i]) {
    case TFixtureState::Open: return tr("offen");
    case TFixtureState::Running: return tr("läuft");
    case TFixtureState::Finished: return tr("beendet");
    }
    // Any value outside the three cases gives an empty status cell.
    return {};
}

QString TTournamentSheets::Fixtures(const TTournamentSheet &sh)
{
    const TTournament &t = sh.t;
    QString html = QStringLiteral("<p style=\"font-size: 12pt; font-weight: bold; margin-top: 14px;\">%1</p>").arg(Esc(tr("Spielplan")));
    html += cTable + QStringLiteral("<thead>") + cHeadRow + Head(tr("Nr"), "right") + Head(tr("Runde")) +
            Head(tr("Feld"), "right") + Head(tr("Beginn"), "right") + Head(tr("Team 1")) +
            Head(tr("Team 2")) + Head(tr("Ergebnis")) + Head(tr("Status")) + QStringLiteral("</tr></thead>");
    // The group count goes to SourceText, which words an unknown team's origin.
    const int groups = int(t.groups.size());
    for (size_t i = 0; i < t.fixtures.size(); ++i) {
        const TFixture &f = t.fixtures[i];
        QString team[2];
        for (size_t side = 0; side < 2; ++side) {
            // A negative ID means the team is not yet known, so its source is printed in grey
            // italics instead.
            const qint64 id = sh.state.teams[i][side];
            // A team still to be found reads as where it comes from, set apart from the known ones.
            team[side] = id >= 0 ? Esc(sh.TeamName(id))
                                 : QStringLiteral("<i style=\"color: #595959;\">%1</i>").arg(Esc(SourceText(f.source[side], groups)));
        }
        // The start time is the tournament start plus startMinute × 60 seconds; 18:00 with
        // startMinute 25 prints 18:25. QTime::addSecs wraps past midnight.
        html += Row(int(i)) + Cell(QString::number(f.number), "right") + Cell(Esc(RoundText(t, f))) +
                Cell(QString::number(f.field), "right") +
                Cell(t.start.addSecs(qint64(f.startMinute) * 60).toString(QStringLiteral("hh:mm")), "right") + Cell(team[0]) +
                Cell(team[1]) + Cell(Esc(ResultText(sh, i))) + Cell(Esc(StatusText(sh, i))) + QStringLiteral("</tr>");
    }
    html += QStringLiteral("</table>");
    // The legend explains the result format and the golden-goal mark used in the Ergebnis column.
    html += QStringLiteral("<p style=\"color: #595959;\">%1</p>")
                .arg(Esc(tr("Ergebnis: Sätze (Tore); GG: durch Goldenes Tor entschieden.")));
    return html;
}

QString TTournamentSheets::Match(const AerokickExport::TMatchRow &r, const std::optional<TMatchFixture> &fixture, bool finished)
{
    QString html = QStringLiteral("<html><body>");
    html += QStringLiteral("<p style=\"font-size: 12pt; color: #595959; margin-bottom: 0px;\">%1</p>").arg(Esc(tr("Spielbericht")));
    html += QStringLiteral("<p style=\"font-size: 17pt; font-weight: bold; margin-top: 2px;\">%1 – %2</p>")
                .arg(Esc(r.team[0]), Esc(r.team[1]));
    QString info = Esc(tr("%1, %2 Uhr").arg(r.date, r.at.toString(QStringLiteral("hh:mm"))));
    if (fixture)
        info += QStringLiteral("<br>") +
                Esc(tr("Turnier %1, Spiel %2, Feld %3")
                            .arg(fixture->tournament, QString::number(fixture->number), QString::number(fixture->field)));
    html += QStringLiteral("<p>%1</p>").arg(info);

    // The golden-goal set only where it was played; a dash says it was not.
    const bool golden = r.result.decided == TMatchResult::TDecided::GoldenGoal || r.sets[0][3] > 0 || r.sets[1][3] > 0;
    html += cTable + cHeadRow + Head(tr("Team"), "left", "40%");
    // The headings for cells 0 to 3 come from SetHeading, the same source the scoreboard uses.
    for (int cell = 0; cell < 4; ++cell)
        html += Head(TScoreboardState::SetHeading(cell), "center", "10%");
    html += Head(tr("Sätze"), "center", "20%") + QStringLiteral("</tr>");
    for (size_t side = 0; side < 2; ++side) {
        html += QStringLiteral("<tr>") + Cell(QStringLiteral("<b>%1</b>").arg(Esc(r.team[side])));
        for (size_t set = 0; set < 4; ++set)
            html += Cell(set < 3 || golden ? QString::number(r.sets[side][set]) : QStringLiteral("–"), "center");
        // The sets won come from the computed result, not from summing the cells.
        html += Cell(QStringLiteral("<b>%1</b>").arg(r.result.setsWon[side]), "center") + QStringLiteral("</tr>");
    }
    html += QStringLiteral("</table>");

    // An unfinished match prints a fixed notice instead of a result.
    const QString outcome = finished ? TScoreboardState::ResultText(r.result, r.team) : tr("Das Match ist noch nicht beendet.");
    html += QStringLiteral("<p style=\"font-size: 12pt; font-weight: bold; margin-top: 14px;\">%1</p>").arg(Esc(outcome));
    // An empty shot text is printed as "keine".
    const QString shots = StrafStossText(r.shots);
    html += QStringLiteral("<p>%1</p>").arg(Esc(tr("Strafstöße: %1").arg(shots.isEmpty() ? tr("keine") : shots)));
    html += QStringLiteral("</body></html>");
    return html;
}

// A4 portrait, written through a temporary file renamed at the end: a failure leaves no half file.
// Every page ends with the sheet's title, the moment it was made and "Seite 1 von 2".
bool PrintPdf(const QString &html, qreal pointSize, const QString &title, const QString &file, QString *error)
{
    // QSaveFile writes to a temporary file; only commit() replaces the target.
    QSaveFile out(file);
    // Stores the message built from QSaveFile's error text when error is not null, and returns
    // false, so every failure path reads "return failed();".
    const auto failed = [&] {
        if (error)
            *error = QCoreApplication::translate("AerokickExport", "Die Datei %1 konnte nicht geschrieben werden: %2")
                         .arg(file, out.errorString());
        return false;
    };
    if (!out.open(QIODevice::WriteOnly))
        return failed();
    {
        // The writer and painter live in this block so their destruction finishes the PDF data
        // before commit() renames the file.
        QPdfWriter pdf(&out);
        // QMarginsF takes left, top, right and bottom, so the margins are 15 mm on three sides and
        // 12 mm at the bottom, where the footer sits.
        pdf.setPageLayout(QPageLayout(QPageSize(QPageSize::A4), QPageLayout::Portrait, QMarginsF(15, 15, 15, 12),
                                      QPageLayout::Millimeter));
        // The text's own resolution: laid out at another, a table's cells break words they measured
        // as fitting.
        pdf.setResolution(96);
        pdf.setTitle(title);
        pdf.setCreator(QStringLiteral("KAVRO AEROKICK"));
        QFont font;
        font.setPointSizeF(pointSize);
        // Any letter spacing keeps Qt from joining "fi", "ff", "fl" into one glyph: text copied or
        // searched in the PDF reads as typed ("Pfingstcup", not a ligature).
        font.setLetterSpacing(QFont::AbsoluteSpacing, 0.05);
        QTextDocument doc;
        doc.setDefaultFont(font);
        // Lays the text out with the PDF's own metrics, at the resolution set above.
        doc.documentLayout()->setPaintDevice(&pdf);
        // With no document margin, the document's page rectangle is exactly the body area computed
        // below.
        doc.setDocumentMargin(0);
        doc.setHtml(html);
        // The printable area inside the margins, in device pixels at 96 dpi.
        const QRectF paper = pdf.pageLayout().paintRectPixels(pdf.resolution());
        QFont small = font;
        small.setPointSizeF(8);
        // The footer band is two 8 pt line heights; the text goes in its lower half, which leaves
        // a gap above it.
        const qreal footer = QFontMetricsF(small, &pdf).height() * 2;
        const QSizeF body(paper.width(), paper.height() - footer);
        // Setting the page size splits the document into pages of the body height; pageCount is
        // only valid after this.
        doc.setPageSize(body);
        const int pages = doc.pageCount();
        const QString footerLeft =
            title + QStringLiteral(" · ") +
            TTournamentSheets::tr("Stand: %1").arg(QDateTime::currentDateTime().toString(QStringLiteral("dd.MM.yyyy hh:mm")));
        QPainter painter(&pdf);
        // Returning here skips commit, so QSaveFile discards the temporary file.
        if (!painter.isActive())
            return failed();
        for (int page = 0; page < pages; ++page) {
            if (page > 0)
                pdf.newPage();
            painter.save();
            // Shifts the document up by whole pages and clips to the matching slice. With a body
            // height of 1000, page index 1 translates by -1000 and draws document y from 1000 to
            // 2000 at the top of the sheet.
            painter.translate(0, -page * body.height());
            doc.drawContents(&painter, QRectF(QPointF(0, page * body.height()), body));
            painter.restore();
            painter.setFont(small);
            painter.setPen(QColor(0x59, 0x59, 0x59));
            // Both footer texts share this rectangle: one aligned left, the other right.
            const QRectF line(0, body.height() + footer / 2, body.width(), footer / 2);
            painter.drawText(line, Qt::AlignLeft | Qt::AlignVCenter, footerLeft);
            painter.drawText(line, Qt::AlignRight | Qt::AlignVCenter, TTournamentSheets::tr("Seite %1 von %2").arg(page + 1).arg(pages));
        }
    }
    if (!out.commit())
        return failed();
    return true;
}

} // namespace

// The same text is used for the PDF error and anywhere else a missing ID is reported.
QString TournamentNotFoundText(qint64 tournamentId) { return TTournamentSheets::NotFound(tournamentId); }

QString TournamentSheetHtml(const TTournamentSheet &sheet) { return TTournamentSheets::Tournament(sheet); }

bool WriteTournamentPdf(const TTournamentSheet &sheet, const QString &file, QString *error)
{
    // Small enough for the whole plan of a usual evening on one page.
    return PrintPdf(TournamentSheetHtml(sheet), 9.5, TTournamentSheets::tr("Turnier %1").arg(sheet.t.name), file, error);
}

bool WriteTournamentPdf(TAerokickDBManager &dbm, qint64 tournamentId, const QString &file, QString *error)
{
    try {
        // A failed read throws EAerokickDBError; an ID with no tournament returns an empty
        // optional instead.
        const auto sheet = LoadTournamentSheet(dbm, tournamentId);
        if (!sheet) {
            if (error)
                *error = TournamentNotFoundText(tournamentId);
            return false;
        }
        // PrintPdf reports its own failures through error, so only the load needs the try.
        return WriteTournamentPdf(*sheet, file, error);
    } catch (const EAerokickDBError &e) {
        if (error)
            *error = e.Message();
        return false;
    }
}

QString MatchSheetHtml(TAerokickDBManager &dbm, TMatch &m)
{
    // FixtureOfMatch may return an empty optional, in which case no tournament line is printed;
    // Fertig decides between the outcome and the "not finished" notice.
    return TTournamentSheets::Match(AerokickExport::MatchRow(m), FixtureOfMatch(dbm, m.Id()), m.Fertig());
}

bool WriteMatchPdf(TAerokickDBManager &dbm, TMatch &m, const QString &file, QString *error)
{
    QString html;
    // Only the database-dependent HTML building sits in the try; printing runs afterwards.
    try {
        html = MatchSheetHtml(dbm, m);
    } catch (const EAerokickDBError &e) {
        if (error)
            *error = e.Message();
        return false;
    }
    // The report uses a larger 11 pt font.
    return PrintPdf(html, 11, TTournamentSheets::tr("Spielbericht"), file, error);
}
