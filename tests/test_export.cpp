// The CSV export through the program's command-line form, read back by Python's csv module as a
// spreadsheet would read it, and its exit statuses.
#include "core_test_support.h"
#include "AerokickDB.h"

#include <QDir>
#include <QFileInfo>
#include <QJsonArray>
#include <QJsonDocument>
#include <QProcess>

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

// Rows of the file as Python's csv module reads it with ";" (the BOM taken off by utf-8-sig).
std::vector<QStringList> ReadCsv(const QString &file)
{
    QProcess py;
    py.start("python3", {"-c",
                         "import csv, json, sys\n"
                         "raw = open(sys.argv[1], 'rb').read()\n"
                         "assert raw.startswith(b'\\xef\\xbb\\xbf'), 'no byte order mark'\n"
                         "assert raw.count(b'\\n') == raw.count(b'\\r\\n') + raw.count(b'Zeile\\nzwei'), 'bare LF'\n"
                         "with open(sys.argv[1], newline='', encoding='utf-8-sig') as f:\n"
                         "    print(json.dumps(list(csv.reader(f, delimiter=';'))))\n",
                         file});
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

} // namespace
