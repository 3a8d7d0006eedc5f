// The export command: no display is needed, so it runs on a core application.
#include "AerokickCommandLine.h"

#include "AerokickDB.h"
#include "AerokickExport.h"
#include "AerokickObjects.h"

#include <QCoreApplication>
#include <QDir>
#include <QFileInfo>
#include <QTextStream>
#include <cstring>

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
