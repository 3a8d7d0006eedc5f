// A tournament's sheets through the program's command-line forms: the PDF read back as text by
// pdftotext (tables, ranks and results in their order), the standings CSV byte for byte, the exit
// statuses; and a match's report written directly.
#include "core_test_support.h"
#include "tournament_evening.h"

#include "AerokickDB.h"
#include "AerokickLiveJson.h"
#include "AerokickObjects.h"
#include "AerokickTournamentSheets.h"
#include "AerokickTournamentState.h"
#include "AerokickTournamentStore.h"

#include <QDir>
#include <QFileInfo>
#include <QJsonArray>
#include <QJsonDocument>
#include <QJsonObject>
#include <QProcess>
#include <QProcessEnvironment>
#include <QRegularExpression>
#include <QStandardPaths>

#include <memory>

using namespace coretest;

namespace {

struct ProgramRun {
    int exitCode = -1;
    QString err;
};

ProgramRun Program(const QString &cwd, const QStringList &args)
{
    QProcess p;
    p.setWorkingDirectory(cwd);
    QProcessEnvironment env = QProcessEnvironment::systemEnvironment();
    // The sheet is printed in the interface's language: German here, whatever the machine's.
    env.insert("LANGUAGE", "de");
    env.insert("LC_ALL", "C.UTF-8");
    p.setProcessEnvironment(env);
    p.start(AEROKICK_PROGRAM, args);
    EXPECT_TRUE(p.waitForFinished(60000));
    return {p.exitStatus() == QProcess::NormalExit ? p.exitCode() : -1, QString::fromUtf8(p.readAllStandardError())};
}

// The PDF's text with its columns kept on their lines; empty when pdftotext failed.
QString PdfText(const QString &pdf)
{
    QProcess p;
    p.start("pdftotext", {"-layout", "-enc", "UTF-8", pdf, "-"});
    EXPECT_TRUE(p.waitForFinished(30000));
    EXPECT_EQ(p.exitCode(), 0) << p.readAllStandardError().toStdString();
    return QString::fromUtf8(p.readAllStandardOutput());
}

#define SKIP_WITHOUT_PDFTOTEXT()                                                                               \
    if (QStandardPaths::findExecutable("pdftotext").isEmpty())                                                   \
    GTEST_SKIP() << "pdftotext is not installed (Debian package poppler-utils, in scripts/setup.sh)"

// Words of a line as a pattern: the given cells in order, any run of blanks between them.
QRegularExpression Line(const QStringList &cells)
{
    QStringList escaped;
    for (const QString &c : cells)
        escaped << QRegularExpression::escape(c);
    return QRegularExpression("^\\s*" + escaped.join("\\s+") + "\\s*$", QRegularExpression::MultilineOption);
}

// Where each line is found in text, checked to come in the given order.
void ExpectLinesInOrder(const QString &text, const std::vector<QStringList> &lines)
{
    qsizetype last = -1;
    for (const QStringList &cells : lines) {
        const QRegularExpressionMatch m = Line(cells).match(text);
        ASSERT_TRUE(m.hasMatch()) << "no line " << cells.join(" | ").toStdString() << " in:\n" << text.toStdString();
        EXPECT_GT(m.capturedStart(), last) << cells.join(" | ").toStdString() << " out of order in:\n" << text.toStdString();
        last = m.capturedStart();
    }
}

qint64 AddTeam(TSoccerManager &s, const QString &name)
{
    TTeam t;
    t.SetTeamName(name);
    s.SaveTeam(&t, true);
    return t.Id();
}

TFixture Fixture(int number, int field, int slot, int round, std::array<qint64, 2> teams)
{
    TFixture f;
    f.number = number;
    f.group = 0;
    f.round = round;
    f.field = field;
    f.slot = slot;
    f.startMinute = slot * 15;
    f.team = teams;
    return f;
}

// Four teams in one group on two fields and a final between the first two. Played: a win on sets,
// a golden goal, a forfeit, a win with a penalty shot and a draw; one group fixture and the final
// are open.
struct Cup {
    TempCwd cwd;
    // Every match is played at this moment.
    FixedNow now{At(2026, 5, 24, 10, 3)};
    std::unique_ptr<TSoccerManager> s = std::make_unique<TSoccerManager>();
    qint64 adler = -1, baeren = -1, eulen = -1, woelfe = -1;
    qint64 goldenGoal = -1, penalty = -1, unlinked = -1;
    TTournament t;

    explicit Cup(bool play = true)
    {
        adler = AddTeam(*s, "Adler");
        baeren = AddTeam(*s, "Bären");
        eulen = AddTeam(*s, "@Eulen <U18>");
        woelfe = AddTeam(*s, "Wölfe, Süd");
        t.name = "Pfingstcup";
        t.date = QDate(2026, 5, 24);
        t.start = QTime(10, 0);
        t.fields = 2;
        t.groups = {"A"};
        t.teams = {{adler, 0}, {baeren, 0}, {eulen, 0}, {woelfe, 0}};
        TFixture final;
        final.number = 7;
        final.stage = TStage::Final;
        final.field = 1;
        final.slot = 3;
        final.startMinute = 45;
        final.source[0].kind = final.source[1].kind = TTeamSource::TKind::GroupRank;
        final.source[0].group = final.source[1].group = 0;
        final.source[0].rank = 1;
        final.source[1].rank = 2;
        t.fixtures = {Fixture(1, 1, 0, 1, {adler, baeren}),  Fixture(2, 2, 0, 1, {eulen, woelfe}),
                      Fixture(3, 1, 1, 2, {adler, eulen}),   Fixture(4, 2, 1, 2, {baeren, woelfe}),
                      Fixture(5, 1, 2, 3, {adler, woelfe}),  Fixture(6, 2, 2, 3, {baeren, eulen}), final};
        AerokickTournamentStore::Insert(s->DBManager(), t);
        if (!play)
            return;
        t.fixtures[0].matchId = Play(adler, baeren, {{{3, 1, 2, 0}, {1, 2, 0, 0}}});
        // Sets 1:1 with set 3 drawn, then the golden goal to Wölfe.
        goldenGoal = t.fixtures[1].matchId = Play(eulen, woelfe, {{{2, 1, 1, 0}, {1, 2, 1, 1}}});
        EXPECT_TRUE(SetForfeit(t, 2, 0, t.forfeitSets, t.forfeitGoals));
        penalty = t.fixtures[3].matchId = Play(baeren, woelfe, {{{2, 2, 1, 0}, {1, 0, 1, 0}}}, true);
        t.fixtures[4].matchId = Play(adler, woelfe, {{{1, 0, 0, 0}, {0, 1, 0, 0}}});
        AerokickTournamentStore::Update(s->DBManager(), t);
        unlinked = Play(adler, baeren, {{{1, 1, 0, 0}, {0, 0, 0, 0}}});
    }

    // A finished match; with a penalty shot scored by team 1 in set 2.
    qint64 Play(qint64 a, qint64 b, const TMatch::TGoals &goals, bool withPenalty = false)
    {
        s->MakeNewMatch();
        s->Team1()->AssignValues(a, Name(a), {}, cColorRed);
        s->Team2()->AssignValues(b, Name(b), {}, cColorBlue);
        s->AktMatch()->SetGoals(goals);
        if (withPenalty)
            s->AddStrafStoss(2, 1, 0);
        s->CloseMatch();
        return s->AktMatch()->Id();
    }
    QString Name(qint64 id) const
    {
        return id == adler ? "Adler" : id == baeren ? "Bären" : id == eulen ? "@Eulen <U18>" : "Wölfe, Süd";
    }
    // The program may open the file only once the test's own connection is gone.
    void Close() { s.reset(); }
    QString Id() const { return QString::number(t.id); }
};

} // namespace

TEST(TournamentSheets, PdfShowsTablesAndPlanInOrder)
{
    SKIP_WITHOUT_PDFTOTEXT();
    Cup cup;
    cup.Close();
    const QString pdf = cup.cwd.File("pfingstcup.pdf");
    const ProgramRun run = Program(cup.cwd.Path(), {"--tournament-pdf", cup.Id(), pdf});
    ASSERT_EQ(run.exitCode, 0) << run.err.toStdString();
    const QString text = PdfText(pdf);
    ExpectLinesInOrder(text, {
        {"Turnier Pfingstcup"},
        {"24.05.2026, Beginn 10:00 Uhr"},
        {"Platz", "Team", "Sp.", "S", "U", "N", "Sätze", "Tore", "Diff.", "Pkt."},
        // Adler ahead on points; Wölfe before Bären on points, Bären before Eulen.
        {"1.", "Adler", "3", "2", "1", "0", "5:2", "7:4", "+3", "5"},
        {"2.", "Wölfe, Süd", "3", "1", "1", "1", "2:4", "8:10", "-2", "3"},
        {"3.", "Bären", "2", "1", "0", "1", "3:2", "8:8", "0", "2"},
        {"4.", "@Eulen <U18>", "2", "0", "0", "2", "1:3", "4:5", "-1", "0"},
        {"Nr", "Runde", "Feld", "Beginn", "Team 1", "Team 2", "Ergebnis", "Status"},
        {"1", "Runde 1", "1", "10:00", "Adler", "Bären", "2:1 (6:3)", "beendet"},
        {"2", "Runde 1", "2", "10:00", "@Eulen <U18>", "Wölfe, Süd", "1:1 (4:5) GG", "beendet"},
        {"3", "Runde 2", "1", "10:15", "Adler", "@Eulen <U18>", "2:0 (0:0) kampflos", "beendet"},
        {"4", "Runde 2", "2", "10:15", "Bären", "Wölfe, Süd", "2:0 (5:2)", "beendet"},
        {"5", "Runde 3", "1", "10:30", "Adler", "Wölfe, Süd", "1:1 (1:1)", "beendet"},
        {"6", "Runde 3", "2", "10:30", "Bären", "@Eulen <U18>", "offen"},
        // The final's teams are not known yet: where they come from.
        {"7", "Finale", "1", "10:45", "1. Platz", "2. Platz", "offen"},
    });
}

TEST(TournamentSheets, BeforePlayThePdfIsThePlanWithoutResults)
{
    SKIP_WITHOUT_PDFTOTEXT();
    Cup cup(false);
    cup.Close();
    const QString pdf = cup.cwd.File("plan.pdf");
    const ProgramRun run = Program(cup.cwd.Path(), {"--tournament-pdf", cup.Id(), pdf});
    ASSERT_EQ(run.exitCode, 0) << run.err.toStdString();
    const QString text = PdfText(pdf);
    // The teams in the order they were entered, without ranks (all would share the first) and
    // without the notes that would say so.
    ExpectLinesInOrder(text, {
        {"Adler", "0", "0", "0", "0", "0:0", "0:0", "0", "0"},
        {"Bären", "0", "0", "0", "0", "0:0", "0:0", "0", "0"},
        {"@Eulen <U18>", "0", "0", "0", "0", "0:0", "0:0", "0", "0"},
        {"1", "Runde 1", "1", "10:00", "Adler", "Bären", "offen"},
        {"2", "Runde 1", "2", "10:00", "@Eulen <U18>", "Wölfe, Süd", "offen"},
        {"7", "Finale", "1", "10:45", "1. Platz", "2. Platz", "offen"},
    });
    for (const char *absent : {"beendet", "geteilt"})
        EXPECT_FALSE(text.contains(absent)) << absent << " in:\n" << text.toStdString();
    EXPECT_FALSE(text.contains(QRegularExpression("^\\s*\\d+\\.\\s+Adler", QRegularExpression::MultilineOption)))
        << text.toStdString();
}

TEST(TournamentSheets, StandingsCsvAsWritten)
{
    Cup cup;
    cup.Close();
    const QString csv = cup.cwd.File("tabelle.csv");
    const ProgramRun run = Program(cup.cwd.Path(), {"--standings-csv", cup.Id(), csv});
    ASSERT_EQ(run.exitCode, 0) << run.err.toStdString();
    // The export's rules: byte order mark, the names after the first quoted, ";", CRLF; a name
    // with a separator quoted, one a spreadsheet would evaluate written as text.
    const QByteArray expected = QByteArray("\xEF\xBB\xBF") +
                                "Gruppe;\"Platz\";\"Team\";\"Spiele\";\"Siege\";\"Unentschieden\";\"Niederlagen\";"
                                "\"Saetze\";\"Gegensaetze\";\"Tore\";\"Gegentore\";\"Differenz\";\"Punkte\"\r\n"
                                "A;1;Adler;3;2;1;0;5;2;7;4;3;5\r\n"
                                "A;2;\"Wölfe, Süd\";3;1;1;1;2;4;8;10;-2;3\r\n"
                                "A;3;Bären;2;1;0;1;3;2;8;8;0;2\r\n"
                                "A;4;\"'@Eulen <U18>\";2;0;0;2;1;3;4;5;-1;0\r\n";
    EXPECT_EQ(ReadAll(csv).toStdString(), expected.toStdString());
}

TEST(TournamentSheets, ExitStatusesAndNoHalfFile)
{
    Cup cup;
    const QString dir = cup.cwd.Path();
    ASSERT_TRUE(QDir(dir).mkdir("ordner.pdf"));
    // The test's own connection holds the file as the running program would.
    for (const char *form : {"--tournament-pdf", "--standings-csv"}) {
        const ProgramRun locked = Program(dir, {form, cup.Id(), cup.cwd.File("x")});
        EXPECT_EQ(locked.exitCode, 3) << form;
        EXPECT_TRUE(locked.err.contains("Datenbank konnte nicht geöffnet werden")) << locked.err.toStdString();
    }
    cup.Close();
    const QStringList before = QDir(dir).entryList(QDir::AllEntries | QDir::NoDotAndDotDot | QDir::Hidden);
    const struct {
        QStringList args;
        int status;
        const char *said;
    } cases[] = {
        {{cup.Id()}, 64, "Aufruf"},
        {{"kein Turnier", cup.cwd.File("x")}, 64, "Aufruf"},
        {{"999", cup.cwd.File("x")}, 64, "Kein Turnier mit der Nummer 999"},
        {{cup.Id(), cup.cwd.File("ordner.pdf")}, 4, "konnte nicht geschrieben werden"},
        {{cup.Id(), cup.cwd.File("fehlt/x")}, 4, "konnte nicht geschrieben werden"},
    };
    for (const char *form : {"--tournament-pdf", "--standings-csv"})
        for (const auto &c : cases) {
            const ProgramRun run = Program(dir, QStringList{form} + c.args);
            EXPECT_EQ(run.exitCode, c.status) << form << " " << c.args.join(' ').toStdString();
            EXPECT_TRUE(run.err.contains(QString::fromUtf8(c.said))) << run.err.toStdString();
        }
    EXPECT_EQ(QDir(dir).entryList(QDir::AllEntries | QDir::NoDotAndDotDot | QDir::Hidden), before);
    EXPECT_TRUE(QFileInfo(cup.cwd.File("ordner.pdf")).isDir());
    // No database at all: said so, nothing made.
    TempCwd empty;
    const ProgramRun none = Program(empty.Path(), {"--standings-csv", "1", empty.File("x.csv")});
    EXPECT_EQ(none.exitCode, 3);
    EXPECT_TRUE(QDir(empty.Path()).entryList(QDir::AllEntries | QDir::NoDotAndDotDot | QDir::Hidden).isEmpty());
}

TEST(TournamentSheets, MatchReport)
{
    SKIP_WITHOUT_PDFTOTEXT();
    Cup cup;
    TListOfMatch &matches = cup.s->Matches();
    const struct {
        const char *name;
        qint64 match;
        std::vector<QStringList> lines;
        const char *absent;
    } cases[] = {
        {"golden goal",
         cup.goldenGoal,
         {{"Spielbericht"},
          {"@Eulen <U18> – Wölfe, Süd"},
          {"24.05.2026, 10:03 Uhr"},
          {"Turnier Pfingstcup, Spiel 2, Feld 2"},
          {"Team", "1", "2", "3", "GG", "Sätze"},
          {"@Eulen <U18>", "2", "1", "1", "0", "1"},
          {"Wölfe, Süd", "1", "2", "1", "1", "1"},
          {"Sieger: Wölfe, Süd durch Goldenes Tor – Sets 1:1"},
          {"Strafstöße: keine"}},
         "Unentschieden"},
        {"penalty",
         cup.penalty,
         {{"Bären – Wölfe, Süd"},
          {"Turnier Pfingstcup, Spiel 4, Feld 2"},
          {"Bären", "2", "2", "1", "–", "2"},
          {"Wölfe, Süd", "1", "0", "1", "–", "0"},
          {"Sieger: Bären – Sets 2:0"},
          {"Strafstöße: Set 2: 1:0"}},
         "Goldenes Tor"},
        // Played for no fixture: no tournament, no field.
        {"unlinked", cup.unlinked, {{"Adler – Bären"}, {"Sieger: Adler – Sets 2:0"}}, "Feld"},
    };
    for (const auto &c : cases) {
        SCOPED_TRACE(c.name);
        TMatch *m = matches.GetMatchById(c.match);
        ASSERT_NE(m, nullptr);
        const QString pdf = cup.cwd.File(QString("%1.pdf").arg(c.match));
        QString error;
        ASSERT_TRUE(WriteMatchPdf(cup.s->DBManager(), *m, pdf, &error)) << error.toStdString();
        const QString text = PdfText(pdf);
        ExpectLinesInOrder(text, c.lines);
        EXPECT_FALSE(text.contains(QString::fromUtf8(c.absent))) << text.toStdString();
    }
    // A file that cannot be written: false, the reason, nothing left.
    QString error;
    EXPECT_FALSE(WriteMatchPdf(cup.s->DBManager(), *matches.GetMatchById(cup.penalty), cup.cwd.File("fehlt/x.pdf"), &error));
    EXPECT_TRUE(error.contains("konnte nicht geschrieben werden")) << error.toStdString();
    EXPECT_FALSE(QFileInfo::exists(cup.cwd.File("fehlt")));
}

// An evening played with "Nächstes Spiel" and the keys only: the file, the tables, the PDF's text
// and /api/tournament say the same.
class EveningSheets : public tournamenttest::TournamentEvening {};

TEST_F(EveningSheets, FileTablesPdfAndFeedAgree)
{
    SKIP_WITHOUT_PDFTOTEXT();
    PlayWholeEvening();
    const TTournament &t = tournament->Tournament();
    const TTournamentState &st = tournament->State();
    ASSERT_EQ(st.next, -1);
    for (size_t i = 0; i < t.fixtures.size(); ++i)
        ASSERT_EQ(st.states[i], TFixtureState::Finished) << i;
    // The file: every fixture linked to a finished match of its two teams.
    EXPECT_EQ(ScalarOf(match->Soccer().Connextion(),
                       "SELECT count(*) FROM TurnierSpiel s JOIN Match m ON m.ID = s.MatchID WHERE s.Status = 2 AND m.Fertig "
                       "AND ((m.Team1ID = s.Team1ID AND m.Team2ID = s.Team2ID) OR (m.Team1ID = s.Team2ID AND m.Team2ID = s.Team1ID))")
                  .toInt(),
              13);
    const auto &table = st.tables[0];
    const auto name = [this](qint64 id) { return tournament->TeamName(id); };

    // The feed: the same ranks, points and final.
    const QJsonObject json = QJsonDocument::fromJson(AerokickLive::TournamentJson(t, st, tournament->CurrentFixture(), name)).object();
    const QJsonArray rows = json["groups"].toArray()[0].toObject()["table"].toArray();
    ASSERT_EQ(rows.size(), 5);
    for (int r = 0; r < 5; ++r) {
        EXPECT_EQ(rows[r].toObject()["teamId"].toInteger(), table[size_t(r)].team);
        EXPECT_EQ(rows[r].toObject()["points"].toInt(), table[size_t(r)].points);
    }
    const QJsonObject final = json["fixtures"].toArray().last().toObject();
    EXPECT_EQ(final["stage"].toString(), "final");
    EXPECT_EQ(final["state"].toString(), "beendet");
    const int winner = final["result"].toObject()["winner"].toInt();
    EXPECT_EQ(final["teams"].toArray()[winner].toObject()["id"].toInteger(), ids[0]);

    // The PDF: the table's lines in rank order, the final with both finalists.
    const QString pdf = QDir(cwd.Path()).filePath("abend.pdf");
    QString error;
    ASSERT_TRUE(WriteTournamentPdf(match->Soccer().DBManager(), t.id, pdf, &error)) << error.toStdString();
    const QString text = PdfText(pdf);
    std::vector<QStringList> lines;
    for (const TStandingRow &r : table)
        lines.push_back({QString("%1.").arg(r.rank), name(r.team), QString::number(r.played), QString::number(r.won),
                         QString::number(r.drawn), QString::number(r.lost), QString("%1:%2").arg(r.setsFor).arg(r.setsAgainst),
                         QString("%1:%2").arg(r.goalsFor).arg(r.goalsAgainst),
                         r.GoalDifference() > 0 ? QString("+%1").arg(r.GoalDifference()) : QString::number(r.GoalDifference()),
                         QString::number(r.points)});
    ExpectLinesInOrder(text, lines);
    EXPECT_TRUE(text.contains(QRegularExpression(QString("Finale.*%1.*%2").arg(name(ids[0]), name(ids[1])))) ||
                text.contains(QRegularExpression(QString("Finale.*%1.*%2").arg(name(ids[1]), name(ids[0])))))
        << text.toStdString();
}
