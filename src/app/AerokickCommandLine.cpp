// The export commands: no display is needed, so they run on a core application (the PDF on an
// offscreen GUI application, for its fonts).
#include "AerokickCommandLine.h"

#include "AerokickLanguage.h"
#include "AerokickSettings.h"
#include "Kavro_Funktionen.h"

#include "AerokickDB.h"
#include "AerokickExport.h"
#include "AerokickObjects.h"
#include "AerokickTournamentCsv.h"
#include "AerokickTournamentSheets.h"

#include <QCommandLineParser>
#include <QCoreApplication>
#include <QDir>
#include <QFileInfo>
#include <QGuiApplication>
#include <QTextStream>
#include <cstring>
#include <memory>

namespace {

// The file in the current folder opened, or the status to end with (3) said on err.
std::unique_ptr<TSoccerManager> OpenDatabase(QTextStream &err)
{
    // Without a database there is nothing to export; opening would make an empty one.
    if (!QFileInfo(QString::fromLatin1(cDatabaseName)).exists()) {
        err << QString::fromUtf8("Keine Datenbank gefunden: ") << QDir::current().filePath(QString::fromLatin1(cDatabaseName))
            << "\n";
        return nullptr;
    }
    auto s = std::make_unique<TSoccerManager>();
    if (!s->HasConnection()) {
        err << QString::fromUtf8("Die Datenbank konnte nicht geöffnet werden: ") << s->DBManager().OpenError() << "\n";
        return nullptr;
    }
    return s;
}

int ExportYear(int argc, char **argv)
{
    QCoreApplication app(argc, argv);
    QTextStream err(stderr);
    bool yearOk = false;
    const int year = argc == 4 ? QString::fromLocal8Bit(argv[2]).toInt(&yearOk) : 0;
    if (!yearOk || year < 1 || year > 9999) {
        err << "Aufruf: Kavro_Aerokick --export-csv JAHR DATEI\n";
        return 64; // usage, as sysexits names it
    }
    const auto s = OpenDatabase(err);
    if (!s)
        return 3;
    try {
        AerokickExport::WriteMatchesCsv(*s, year, QString::fromLocal8Bit(argv[3]));
    } catch (const EAerokickExportError &e) {
        err << e.Message() << "\n";
        return 4;
    } catch (const std::exception &e) {
        err << QString::fromStdString(e.what()) << "\n";
        return 3;
    }
    return 0;
}

// "--tournament-pdf ID FILE" and "--standings-csv ID FILE", with the statuses of the year's export;
// an ID that names no tournament is a wrong argument.
int ExportTournament(int argc, char **argv, bool pdf)
{
    std::unique_ptr<QCoreApplication> app;
    std::unique_ptr<TAerokickLanguage> language;
    if (pdf) {
        // The PDF is laid out with fonts, which need a GUI application; it never shows a window,
        // so no display is needed either.
        qputenv("QT_QPA_PLATFORM", "offscreen");
        app = std::make_unique<QGuiApplication>(argc, argv);
        // The sheet is printed in the interface's language; the CSV file's columns stay German.
        const auto settings = std::make_shared<TAerokickSettings>();
        language = std::make_unique<TAerokickLanguage>(app.get());
        language->Use(AerokickInterfaceLanguage(settings->Language()));
    } else {
        app = std::make_unique<QCoreApplication>(argc, argv);
    }
    QTextStream err(stderr);
    bool idOk = false;
    const qint64 id = argc == 4 ? QString::fromLocal8Bit(argv[2]).toLongLong(&idOk) : 0;
    if (!idOk) {
        err << QCoreApplication::translate("main", "Aufruf: Kavro_Aerokick %1 TURNIER-ID DATEI").arg(QString::fromLatin1(argv[1]))
            << "\n";
        return 64;
    }
    const auto s = OpenDatabase(err);
    if (!s)
        return 3;
    const QString file = QString::fromLocal8Bit(argv[3]);
    try {
        const auto sheet = LoadTournamentSheet(s->DBManager(), id);
        if (!sheet) {
            err << TournamentNotFoundText(id) << "\n";
            return 64;
        }
        if (pdf) {
            QString error;
            if (!WriteTournamentPdf(*sheet, file, &error)) {
                err << error << "\n";
                return 4;
            }
        } else {
            AerokickExport::WriteFile(file, AerokickTournamentCsv::StandingsCsv(*sheet));
        }
    } catch (const EAerokickExportError &e) {
        err << e.Message() << "\n";
        return 4;
    } catch (const std::exception &e) {
        err << QString::fromStdString(e.what()) << "\n";
        return 3;
    }
    return 0;
}

} // namespace

std::optional<int> RunCommandLineExport(int argc, char **argv)
{
    if (argc < 2)
        return std::nullopt;
    if (std::strcmp(argv[1], "--export-csv") == 0)
        return ExportYear(argc, argv);
    if (std::strcmp(argv[1], "--tournament-pdf") == 0 || std::strcmp(argv[1], "--standings-csv") == 0)
        return ExportTournament(argc, argv, std::strcmp(argv[1], "--tournament-pdf") == 0);
    return std::nullopt;
}

TWindowOptions AddWindowOptions(QCommandLineParser &options)
{
    TWindowOptions o{
        QCommandLineOption("audience-screen",
                           QCoreApplication::translate("main", "Zuschauer-Anzeige beim Start auf Bildschirm N öffnen (ab 1)."),
                           "N"),
        QCommandLineOption("live-port",
                           QCoreApplication::translate(
                               "main", "Live-Anzeige für diesen Lauf auf Port N einschalten (nur auf diesem Rechner)."),
                           "N")};
    options.addOption(o.audienceScreen);
    options.addOption(o.livePort);
    return o;
}

std::optional<int> RunCommandLineInfo(int argc, char **argv)
{
    bool asked = false;
    for (int i = 1; i < argc; ++i)
        for (const char *info : {"--help", "-h", "--help-all", "--version", "-v"})
            asked = asked || std::strcmp(argv[i], info) == 0;
    if (!asked)
        return std::nullopt;
    QCoreApplication app(argc, argv);
    app.setApplicationVersion(GetAppVersion());
    const auto settings = std::make_shared<TAerokickSettings>();
    TAerokickLanguage language(&app);
    language.Use(AerokickInterfaceLanguage(settings->Language()));
    QCommandLineParser options;
    options.setApplicationDescription(QStringLiteral("KAVRO AEROKICK"));
    options.addHelpOption();
    options.addVersionOption();
    AddWindowOptions(options);
    options.addPositionalArgument(QStringLiteral("--export-csv"),
                                  QCoreApplication::translate("main", "--export-csv JAHR DATEI: die fertigen Matches eines Jahres "
                                                                      "als CSV-Datei schreiben, ohne Fenster."));
    options.addPositionalArgument(QStringLiteral("--tournament-pdf"),
                                  QCoreApplication::translate("main", "--tournament-pdf TURNIER-ID DATEI: Tabellen und Spielplan "
                                                                      "eines Turniers als PDF-Datei schreiben, ohne Fenster."));
    options.addPositionalArgument(QStringLiteral("--standings-csv"),
                                  QCoreApplication::translate("main", "--standings-csv TURNIER-ID DATEI: die Tabellen eines "
                                                                      "Turniers als CSV-Datei schreiben, ohne Fenster."));
    // Prints and ends the process with status 0 (or 1 for an unknown option).
    options.process(app);
    return 0;
}
