// The CSV export through the program's command-line form, read back by Python's csv module as a
// spreadsheet would read it, and its exit statuses; the fields as written; and the export read by
// Gnumeric and LibreOffice themselves, where they are installed.
#include "core_test_support.h"
#include "AerokickDB.h"
#include "AerokickExport.h"

#include <QDir>
#include <QFileInfo>
#include <QJsonArray>
#include <QJsonDocument>
#include <QProcess>
#include <QProcessEnvironment>
#include <QStandardPaths>

using namespace coretest;

namespace {

struct ExportRun {
    int exitCode = -1;
    QString err;
};

ExportRun Export(const QString &cwd, const QStringList &args)
{
    QProcess p;
    p.setWorkingDirectory(cwd);
    p.start(AEROKICK_PROGRAM, QStringList{"--export-csv"} + args);
    EXPECT_TRUE(p.waitForFinished(30000));
    return {p.exitStatus() == QProcess::NormalExit ? p.exitCode() : -1, QString::fromUtf8(p.readAllStandardError())};
}

// Rows of a file as a Python script prints them, a JSON array of arrays of strings.
std::vector<QStringList> PythonRows(const char *script, const QString &file)
{
    QProcess py;
    py.start("python3", {"-c", script, file});
    EXPECT_TRUE(py.waitForFinished(30000));
    EXPECT_EQ(py.exitCode(), 0) << py.readAllStandardError().toStdString();
    std::vector<QStringList> rows;
    for (const auto &row : QJsonDocument::fromJson(py.readAllStandardOutput()).array()) {
        QStringList fields;
        for (const auto &f : row.toArray())
            fields << f.toString();
        rows.push_back(fields);
    }
    return rows;
}

// Rows of the file as Python's csv module reads it with ";" (the BOM taken off by utf-8-sig).
std::vector<QStringList> ReadCsv(const QString &file)
{
    return PythonRows("import csv, json, sys\n"
                      "raw = open(sys.argv[1], 'rb').read()\n"
                      "assert raw.startswith(b'\\xef\\xbb\\xbf'), 'no byte order mark'\n"
                      "assert raw.count(b'\\n') == raw.count(b'\\r\\n') + raw.count(b'Zeile\\nzwei'), 'bare LF'\n"
                      "with open(sys.argv[1], newline='', encoding='utf-8-sig') as f:\n"
                      "    print(json.dumps(list(csv.reader(f, delimiter=';'))))\n",
                      file);
}

const QStringList kHeader = QString::fromUtf8("Datum;Uhrzeit;Team 1;Team 2;Team 1 Set 1;Team 1 Set 2;Team 1 Set 3;"
                                              "Team 1 Set 4;Team 2 Set 1;Team 2 Set 2;Team 2 Set 3;Team 2 Set 4;"
                                              "Sätze Team 1;Sätze Team 2;Sieger;Strafstöße")
                                .split(';');

TEST(Export, YearReadBackFieldByField)
{
    TempCwd cwd;
    Seed(cwd.Db(), {
        "INSERT INTO Teams VALUES (1, 'a;b', 1)",
        "INSERT INTO Teams VALUES (2, 'Sag \"Hallo\"', 1)",
        "INSERT INTO Teams VALUES (3, 'Zeile\nzwei', 1)",
        "INSERT INTO Teams VALUES (4, '=SUMME(A1:A9)', 1)",
        "INSERT INTO Teams VALUES (5, '+49 Falken', 1)",
        "INSERT INTO Teams VALUES (6, '@Eulen', 1)",
        "INSERT INTO Teams VALUES (7, 'Wölfe Süd', 1)",
        // golden goal: 2:2 after three sets, set 4 1:0
        "INSERT INTO Match VALUES (1, '2025-05-02', '18:30:05.000', 1, 2, 1)",
        "INSERT INTO MatchErgebnisse VALUES (1, 1, 1, 3, 1, 2, 1)",
        "INSERT INTO MatchErgebnisse VALUES (2, 1, 2, 1, 3, 2, 0)",
        // a penalty added to set 2 (4:3); team 8 was deleted
        "INSERT INTO Match VALUES (2, '2025-05-01', '09:00:00.000', 3, 8, 1)",
        "INSERT INTO MatchErgebnisse VALUES (3, 2, 3, 0, 4, 1, 0)",
        "INSERT INTO MatchErgebnisse VALUES (4, 2, 8, 2, 3, 0, 0)",
        TAerokickDBManager::cCreateStrafStoss,
        "INSERT INTO Strafstoss VALUES (1, 2, 2, 1, 0)",
        // a draw of formula-like names
        "INSERT INTO Match VALUES (3, '2025-06-01', '10:00:00.000', 4, 5, 1)",
        "INSERT INTO MatchErgebnisse VALUES (5, 3, 4, 1, 0, 0, 0)",
        "INSERT INTO MatchErgebnisse VALUES (6, 3, 5, 0, 1, 0, 0)",
        "INSERT INTO Match VALUES (4, '2025-06-02', '11:00:00.000', 6, 7, 1)",
        "INSERT INTO MatchErgebnisse VALUES (7, 4, 6, 0, 0, 0, 0)",
        "INSERT INTO MatchErgebnisse VALUES (8, 4, 7, 1, 1, 1, 0)",
        // not exported: unfinished, and another year
        "INSERT INTO Match VALUES (5, '2025-06-03', '11:00:00.000', 1, 2, 0)",
        "INSERT INTO Match VALUES (6, '2024-06-03', '11:00:00.000', 1, 2, 1)",
    });
    const QString out = cwd.File("ergebnisse.csv");
    const ExportRun run = Export(cwd.Path(), {"2025", out});
    ASSERT_EQ(run.exitCode, 0) << run.err.toStdString();

    const std::vector<QStringList> expected = {
        kHeader,
        {"01.05.2025", "09:00:00", "Zeile\nzwei", QString::fromUtf8("(gelöschtes Team)"), "0", "4", "1", "0", "2", "3",
         "0", "0", "2", "1", "Zeile\nzwei", "Set 2: 1:0"},
        // Sets 1:1 and the golden goal to team 1: the golden-goal set is no set won.
        {"02.05.2025", "18:30:05", "a;b", "Sag \"Hallo\"", "3", "1", "2", "1", "1", "3", "2", "0", "1", "1", "a;b", ""},
        {"01.06.2025", "10:00:00", "'=SUMME(A1:A9)", "'+49 Falken", "1", "0", "0", "0", "0", "1", "0", "0", "1", "1",
         "Unentschieden", ""},
        {"02.06.2025", "11:00:00", "'@Eulen", QString::fromUtf8("Wölfe Süd"), "0", "0", "0", "0", "1", "1", "1", "0", "0",
         "3", QString::fromUtf8("Wölfe Süd"), ""},
    };
    const std::vector<QStringList> rows = ReadCsv(out);
    ASSERT_EQ(rows.size(), expected.size());
    for (size_t r = 0; r < rows.size(); ++r) {
        ASSERT_EQ(rows[r].size(), expected[r].size()) << "row " << r;
        for (int f = 0; f < rows[r].size(); ++f)
            EXPECT_EQ(rows[r][f], expected[r][f]) << "row " << r << ", field " << f;
    }
}

TEST(Export, ExitStatusesAndNoHalfFile)
{
    TempCwd cwd;
    Seed(cwd.Db(), {"INSERT INTO Teams VALUES (1, 'A', 1)", "INSERT INTO Match VALUES (1, '2025-05-02', '18:30:05.000', 1, 1, 1)"});
    // usage
    EXPECT_EQ(Export(cwd.Path(), {"2025"}).exitCode, 64);
    EXPECT_EQ(Export(cwd.Path(), {"kein Jahr", cwd.File("x.csv")}).exitCode, 64);
    EXPECT_FALSE(QFileInfo::exists(cwd.File("x.csv")));
    // the target cannot be written: a folder in its place, or a missing folder; nothing is left behind
    ASSERT_TRUE(QDir(cwd.Path()).mkdir("ziel.csv"));
    const QStringList before = QDir(cwd.Path()).entryList(QDir::AllEntries | QDir::NoDotAndDotDot | QDir::Hidden);
    ExportRun bad = Export(cwd.Path(), {"2025", cwd.File("ziel.csv")});
    EXPECT_EQ(bad.exitCode, 4);
    EXPECT_TRUE(bad.err.contains("konnte nicht geschrieben werden")) << bad.err.toStdString();
    EXPECT_EQ(Export(cwd.Path(), {"2025", cwd.File("fehlt/x.csv")}).exitCode, 4);
    EXPECT_EQ(QDir(cwd.Path()).entryList(QDir::AllEntries | QDir::NoDotAndDotDot | QDir::Hidden), before);
    EXPECT_TRUE(QFileInfo(cwd.File("ziel.csv")).isDir());
    // the database cannot be opened
    TempCwd other;
    ASSERT_TRUE(QDir(other.Path()).mkdir("Aerokick.db"));
    ExportRun noDb = Export(other.Path(), {"2025", other.File("x.csv")});
    EXPECT_EQ(noDb.exitCode, 3);
    EXPECT_TRUE(noDb.err.contains(QString::fromUtf8("Datenbank konnte nicht geöffnet werden"))) << noDb.err.toStdString();
    EXPECT_FALSE(QFileInfo::exists(other.File("x.csv")));
    // no database at all: said so, and nothing is made (no empty database, no file)
    TempCwd empty;
    ExportRun none = Export(empty.Path(), {"2025", empty.File("x.csv")});
    EXPECT_EQ(none.exitCode, 3);
    EXPECT_TRUE(none.err.contains("Keine Datenbank gefunden")) << none.err.toStdString();
    EXPECT_TRUE(QDir(empty.Path()).entryList(QDir::AllEntries | QDir::NoDotAndDotDot | QDir::Hidden).isEmpty());
    // and the good case, with an empty year
    EXPECT_EQ(Export(cwd.Path(), {"2030", cwd.File("leer.csv")}).exitCode, 0);
    EXPECT_EQ(ReadCsv(cwd.File("leer.csv")), (std::vector<QStringList>{kHeader}));
}

// The head as written: the names after the first are quoted, so Gnumeric's guess finds ";".
TEST(Export, HeadAsWritten)
{
    EXPECT_EQ(AerokickExport::CsvHead(),
              QByteArray("\xEF\xBB\xBF") +
                  QString::fromUtf8("Datum;\"Uhrzeit\";\"Team 1\";\"Team 2\";\"Team 1 Set 1\";\"Team 1 Set 2\";"
                                    "\"Team 1 Set 3\";\"Team 1 Set 4\";\"Team 2 Set 1\";\"Team 2 Set 2\";"
                                    "\"Team 2 Set 3\";\"Team 2 Set 4\";\"Sätze Team 1\";\"Sätze Team 2\";\"Sieger\";"
                                    "\"Strafstöße\"\r\n")
                      .toUtf8());
}

// A drawn match's line with the given first team, as written.
TEST(Export, FieldsAsWritten)
{
    const struct {
        const char *team;
        const char *line;
    } cases[] = {
        {"Adler", "13.05.2025;10:00:00;Adler;B;1;0;0;0;0;1;0;0;1;1;Unentschieden;\r\n"},
        {"a;b", "13.05.2025;10:00:00;\"a;b\";B;1;0;0;0;0;1;0;0;1;1;Unentschieden;\r\n"},
        // LibreOffice's import splits at "," and tab too unless told otherwise.
        {"Wölfe, Süd", "13.05.2025;10:00:00;\"Wölfe, Süd\";B;1;0;0;0;0;1;0;0;1;1;Unentschieden;\r\n"},
        {"Tab\tEnde", "13.05.2025;10:00:00;\"Tab\tEnde\";B;1;0;0;0;0;1;0;0;1;1;Unentschieden;\r\n"},
        {"Sag \"Hallo\"", "13.05.2025;10:00:00;\"Sag \"\"Hallo\"\"\";B;1;0;0;0;0;1;0;0;1;1;Unentschieden;\r\n"},
        // what a spreadsheet would evaluate is written as text
        {"=1+2", "13.05.2025;10:00:00;\"'=1+2\";B;1;0;0;0;0;1;0;0;1;1;Unentschieden;\r\n"},
        {"+49 Falken", "13.05.2025;10:00:00;\"'+49 Falken\";B;1;0;0;0;0;1;0;0;1;1;Unentschieden;\r\n"},
        {"-1", "13.05.2025;10:00:00;\"'-1\";B;1;0;0;0;0;1;0;0;1;1;Unentschieden;\r\n"},
        {"@Eulen", "13.05.2025;10:00:00;\"'@Eulen\";B;1;0;0;0;0;1;0;0;1;1;Unentschieden;\r\n"},
        {"\t=1", "13.05.2025;10:00:00;\"'\t=1\";B;1;0;0;0;0;1;0;0;1;1;Unentschieden;\r\n"},
        {"Zeile\nzwei", "13.05.2025;10:00:00;\"Zeile\nzwei\";B;1;0;0;0;0;1;0;0;1;1;Unentschieden;\r\n"},
        {"Zeile\r\nzwei", "13.05.2025;10:00:00;\"Zeile\r\nzwei\";B;1;0;0;0;0;1;0;0;1;1;Unentschieden;\r\n"},
        // No line of the file begins with a quote: a line break before one, or at the end, is a space.
        {"x\n\"y\"", "13.05.2025;10:00:00;\"x \"\"y\"\"\";B;1;0;0;0;0;1;0;0;1;1;Unentschieden;\r\n"},
        {"x\r\n", "13.05.2025;10:00:00;\"x \";B;1;0;0;0;0;1;0;0;1;1;Unentschieden;\r\n"},
    };
    for (const auto &c : cases) {
        AerokickExport::TMatchRow r;
        r.date = "13.05.2025";
        r.time = "10:00:00";
        r.team = {QString::fromUtf8(c.team), "B"};
        r.sets = {{{1, 0, 0, 0}, {0, 1, 0, 0}}};
        r.result.setsWon = {1, 1};
        r.winner = "Unentschieden";
        EXPECT_EQ(AerokickExport::CsvLine(r), QByteArray(c.line)) << c.team;
    }
}

// The export read by a spreadsheet program's own import, run headless: Gnumeric's ssconvert as it
// opens a .csv file, and LibreOffice with the defaults of its import dialog (separators ",", ";" and
// tab, formulas not evaluated, UTF-8 as the dialog finds it from the byte order mark), once more with
// formulas evaluated. --convert-to without options would use LibreOffice's own API default instead
// (comma only, Windows-1252): see README.
enum class Sheet { Gnumeric, LibreOffice, LibreOfficeEvaluating };
const char *const kSheetNames[] = {"gnumeric", "libreoffice", "libreoffice_evaluating"};
void PrintTo(Sheet s, std::ostream *os) { *os << kSheetNames[int(s)]; }

struct SheetCase {
    const char *name;
    QStringList seed;
    int year;
    // The cells each reads; they differ in how they show dates and in the formula guard "'":
    // Gnumeric takes it for its text mark, LibreOffice keeps it.
    std::vector<QStringList> gnumeric;
    std::vector<QStringList> libreoffice;
};

const std::vector<SheetCase> &SheetCases()
{
    static const QStringList head = kHeader;
    static const QStringList plain = {
        "INSERT INTO Teams VALUES (1, 'Adler', 1)",
        "INSERT INTO Teams VALUES (2, 'Wölfe Süd', 1)",
        "INSERT INTO Match VALUES (1, '2025-05-13', '10:00:00.000', 1, 2, 1)",
        "INSERT INTO MatchErgebnisse VALUES (1, 1, 1, 1, 0, 0, 0)",
        "INSERT INTO MatchErgebnisse VALUES (2, 1, 2, 0, 1, 0, 0)",
    };
    static const std::vector<SheetCase> cases = {
        // No field needs quotes: Gnumeric read the old file as one column.
        {"plain",
         plain,
         2025,
         {head, {"2025/05/13", "10:00:00", "Adler", "Wölfe Süd", "1", "0", "0", "0", "0", "1", "0", "0", "1", "1", "Unentschieden", ""}},
         {head, {"13.05.2025", "10:00:00", "Adler", "Wölfe Süd", "1", "0", "0", "0", "0", "1", "0", "0", "1", "1", "Unentschieden", ""}}},
        {"empty_year", plain, 2030, {head}, {head}},
        {"hostile",
         {
             "INSERT INTO Teams VALUES (1, 'a;b', 1)",
             "INSERT INTO Teams VALUES (2, '(Gast) Eulen', 1)",
             "INSERT INTO Teams VALUES (3, 'Sag \"Hallo\"', 1)",
             "INSERT INTO Teams VALUES (4, 'Wölfe, Süd', 1)",
             "INSERT INTO Teams VALUES (5, '=1+2', 1)",
             "INSERT INTO Teams VALUES (6, '-1+2', 1)",
             "INSERT INTO Teams VALUES (7, '+1+2', 1)",
             "INSERT INTO Teams VALUES (8, '@Eulen', 1)",
             "INSERT INTO Teams VALUES (9, 'Zeile\nzwei', 1)",
             "INSERT INTO Teams VALUES (10, 'Tab\tEnde', 1)",
             "INSERT INTO Teams VALUES (11, 'x\n\"y\"', 1)",
             "INSERT INTO Teams VALUES (12, 'Adler', 1)",
             // a quoted field, then one beginning with "(": the old guess took "(" for the separator
             "INSERT INTO Match VALUES (1, '2025-05-13', '10:00:00.000', 1, 2, 1)",
             "INSERT INTO MatchErgebnisse VALUES (1, 1, 1, 1, 1, 0, 0)",
             "INSERT INTO MatchErgebnisse VALUES (2, 1, 2, 0, 0, 0, 0)",
             // penalty shots in two sets: their text has a comma
             "INSERT INTO Match VALUES (2, '2025-05-14', '10:00:00.000', 3, 4, 1)",
             "INSERT INTO MatchErgebnisse VALUES (3, 2, 3, 1, 2, 0, 0)",
             "INSERT INTO MatchErgebnisse VALUES (4, 2, 4, 0, 1, 1, 0)",
             TAerokickDBManager::cCreateStrafStoss,
             "INSERT INTO Strafstoss VALUES (1, 2, 2, 1, 0)",
             "INSERT INTO Strafstoss VALUES (2, 2, 3, 0, 1)",
             "INSERT INTO Match VALUES (3, '2025-05-15', '10:00:00.000', 5, 6, 1)",
             "INSERT INTO MatchErgebnisse VALUES (5, 3, 5, 1, 0, 0, 0)",
             "INSERT INTO MatchErgebnisse VALUES (6, 3, 6, 0, 1, 0, 0)",
             "INSERT INTO Match VALUES (4, '2025-05-16', '10:00:00.000', 7, 8, 1)",
             "INSERT INTO MatchErgebnisse VALUES (7, 4, 7, 0, 0, 0, 0)",
             "INSERT INTO MatchErgebnisse VALUES (8, 4, 8, 1, 1, 1, 0)",
             "INSERT INTO Match VALUES (5, '2025-05-17', '10:00:00.000', 9, 10, 1)",
             "INSERT INTO MatchErgebnisse VALUES (9, 5, 9, 0, 0, 0, 0)",
             "INSERT INTO MatchErgebnisse VALUES (10, 5, 10, 0, 0, 1, 0)",
             // a line break before a quote: Gnumeric took the line after it for the one to guess from
             "INSERT INTO Match VALUES (6, '2025-05-18', '10:00:00.000', 11, 12, 1)",
             "INSERT INTO MatchErgebnisse VALUES (11, 6, 11, 1, 0, 0, 0)",
             "INSERT INTO MatchErgebnisse VALUES (12, 6, 12, 0, 0, 0, 0)",
         },
         2025,
         {head,
          {"2025/05/13", "10:00:00", "a;b", "(Gast) Eulen", "1", "1", "0", "0", "0", "0", "0", "0", "2", "0", "a;b", ""},
          {"2025/05/14", "10:00:00", "Sag \"Hallo\"", "Wölfe, Süd", "1", "2", "0", "0", "0", "1", "1", "0", "2", "1",
           "Sag \"Hallo\"", "Set 2: 1:0, Set 3: 0:1"},
          {"2025/05/15", "10:00:00", "=1+2", "-1+2", "1", "0", "0", "0", "0", "1", "0", "0", "1", "1", "Unentschieden", ""},
          {"2025/05/16", "10:00:00", "+1+2", "@Eulen", "0", "0", "0", "0", "1", "1", "1", "0", "0", "3", "@Eulen", ""},
          {"2025/05/17", "10:00:00", "Zeile\nzwei", "Tab\tEnde", "0", "0", "0", "0", "0", "0", "1", "0", "0", "1",
           "Tab\tEnde", ""},
          {"2025/05/18", "10:00:00", "x \"y\"", "Adler", "1", "0", "0", "0", "0", "0", "0", "0", "1", "0", "x \"y\"", ""}},
         {head,
          {"13.05.2025", "10:00:00", "a;b", "(Gast) Eulen", "1", "1", "0", "0", "0", "0", "0", "0", "2", "0", "a;b", ""},
          {"14.05.2025", "10:00:00", "Sag \"Hallo\"", "Wölfe, Süd", "1", "2", "0", "0", "0", "1", "1", "0", "2", "1",
           "Sag \"Hallo\"", "Set 2: 1:0, Set 3: 0:1"},
          {"15.05.2025", "10:00:00", "'=1+2", "'-1+2", "1", "0", "0", "0", "0", "1", "0", "0", "1", "1", "Unentschieden", ""},
          {"16.05.2025", "10:00:00", "'+1+2", "'@Eulen", "0", "0", "0", "0", "1", "1", "1", "0", "0", "3", "'@Eulen", ""},
          {"17.05.2025", "10:00:00", "Zeile\nzwei", "Tab\tEnde", "0", "0", "0", "0", "0", "0", "1", "0", "0", "1",
           "Tab\tEnde", ""},
          {"18.05.2025", "10:00:00", "x \"y\"", "Adler", "1", "0", "0", "0", "0", "0", "0", "0", "1", "0", "x \"y\"", ""}}},
    };
    return cases;
}

// Runs a program to its end in a fixed locale (the tools show dates after it).
void RunTool(const QString &program, const QStringList &args)
{
    QProcessEnvironment env = QProcessEnvironment::systemEnvironment();
    env.insert("LC_ALL", "C.UTF-8");
    env.insert("LANG", "C.UTF-8");
    QProcess p;
    p.setProcessEnvironment(env);
    p.start(program, args);
    ASSERT_TRUE(p.waitForFinished(180000)) << program.toStdString();
    EXPECT_EQ(p.exitCode(), 0) << program.toStdString() << ": " << p.readAllStandardError().toStdString();
}

class SpreadsheetImport : public ::testing::TestWithParam<std::tuple<size_t, Sheet>> {};

TEST_P(SpreadsheetImport, ReadsTheDesksColumns)
{
    const SheetCase &c = SheetCases()[std::get<0>(GetParam())];
    const Sheet sheet = std::get<1>(GetParam());
    const QString program = QStandardPaths::findExecutable(sheet == Sheet::Gnumeric ? "ssconvert" : "soffice");
    if (program.isEmpty())
        GTEST_SKIP() << (sheet == Sheet::Gnumeric ? "ssconvert not installed (apt-get install gnumeric)"
                                                  : "soffice not installed (apt-get install libreoffice-calc-nogui)");
    TempCwd cwd;
    Seed(cwd.Db(), c.seed);
    const QString csv = cwd.File("ergebnisse.csv");
    const ExportRun run = Export(cwd.Path(), {QString::number(c.year), csv});
    ASSERT_EQ(run.exitCode, 0) << run.err.toStdString();

    // The cells written out again as comma-separated UTF-8, formulas as their values.
    ASSERT_TRUE(QDir(cwd.Path()).mkdir("out"));
    const QString out = cwd.File("out/ergebnisse.csv");
    if (sheet == Sheet::Gnumeric) {
        RunTool(program, {"--export-type=Gnumeric_stf:stf_csv", csv, out});
    } else {
        const QString evaluate = sheet == Sheet::LibreOfficeEvaluating ? "true" : "false";
        RunTool(program, {"-env:UserInstallation=file://" + cwd.File("profile"), "--headless",
                          "--infilter=Text - txt - csv (StarCalc):44/59/9,34,76,1,,0,false,false,false,false,false,," + evaluate,
                          "--convert-to", "csv:Text - txt - csv (StarCalc):44,34,76,1,,0,false,true,true,false,false",
                          "--outdir", cwd.File("out"), csv});
    }
    ASSERT_TRUE(QFileInfo::exists(out));
    const std::vector<QStringList> rows = PythonRows("import csv, json, sys\n"
                                                     "with open(sys.argv[1], newline='', encoding='utf-8-sig') as f:\n"
                                                     "    print(json.dumps(list(csv.reader(f))))\n",
                                                     out);
    const std::vector<QStringList> &expected = sheet == Sheet::Gnumeric ? c.gnumeric : c.libreoffice;
    ASSERT_EQ(rows.size(), expected.size()) << "a row per line";
    for (size_t r = 0; r < rows.size(); ++r) {
        ASSERT_EQ(rows[r].size(), expected[r].size()) << "row " << r << ": " << rows[r].join('|').toStdString();
        for (int f = 0; f < rows[r].size(); ++f)
            EXPECT_EQ(rows[r][f], expected[r][f]) << "row " << r << ", field " << f;
    }
}

std::string SheetCaseName(const ::testing::TestParamInfo<SpreadsheetImport::ParamType> &info)
{
    return std::string(SheetCases()[std::get<0>(info.param)].name) + "_" + kSheetNames[int(std::get<1>(info.param))];
}

INSTANTIATE_TEST_SUITE_P(Csv, SpreadsheetImport,
                         ::testing::Combine(::testing::Range(size_t{0}, SheetCases().size()),
                                            ::testing::Values(Sheet::Gnumeric, Sheet::LibreOffice,
                                                              Sheet::LibreOfficeEvaluating)),
                         SheetCaseName);

} // namespace
