// The export command: no display is needed, so it runs on a core application.
#include "AerokickCommandLine.h"

#include "AerokickLanguage.h"
#include "AerokickSettings.h"
#include "Kavro_Funktionen.h"

#include "AerokickDB.h"
#include "AerokickExport.h"
#include "AerokickObjects.h"

#include <QCommandLineParser>
#include <QCoreApplication>
#include <QDir>
#include <QFileInfo>
#include <QTextStream>
#include <cstring>
#include <memory>

std::optional<int> RunCommandLineExport(int argc, char **argv)
{
    if (argc < 2 || std::strcmp(argv[1], "--export-csv") != 0)
        return std::nullopt;
    QCoreApplication app(argc, argv);
    QTextStream err(stderr);
    bool yearOk = false;
    const int year = argc == 4 ? QString::fromLocal8Bit(argv[2]).toInt(&yearOk) : 0;
    if (!yearOk || year < 1 || year > 9999) {
        err << "Aufruf: Kavro_Aerokick --export-csv JAHR DATEI\n";
        return 64; // usage, as sysexits names it
    }
    // Without a database there is nothing to export; opening would make an empty one.
    if (!QFileInfo(QString::fromLatin1(cDatabaseName)).exists()) {
        err << QString::fromUtf8("Keine Datenbank gefunden: ") << QDir::current().filePath(QString::fromLatin1(cDatabaseName))
            << "\n";
        return 3;
    }
    TSoccerManager s;
    if (!s.HasConnection()) {
        err << QString::fromUtf8("Die Datenbank konnte nicht geöffnet werden: ") << s.DBManager().OpenError() << "\n";
        return 3;
    }
    try {
        AerokickExport::WriteMatchesCsv(s, year, QString::fromLocal8Bit(argv[3]));
    } catch (const EAerokickExportError &e) {
        err << e.Message() << "\n";
        return 4;
    } catch (const std::exception &e) {
        err << QString::fromStdString(e.what()) << "\n";
        return 3;
    }
    return 0;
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
    // Prints and ends the process with status 0 (or 1 for an unknown option).
    options.process(app);
    return 0;
}
