// Choosing and installing the interface's language.
#include "AerokickLanguage.h"

#include <QCoreApplication>
#include <QLibraryInfo>
#include <QTranslator>

QString AerokickInterfaceLanguage(const QString &chosen, const QLocale &system)
{
    if (chosen == QLatin1String("de") || chosen == QLatin1String("en"))
        return chosen;
    const QStringList ui = system.uiLanguages();
    const QString first = ui.isEmpty() ? system.name() : ui.first();
    return first == QLatin1String("en") || first.startsWith(QLatin1String("en-")) ||
                   first.startsWith(QLatin1String("en_"))
               ? QStringLiteral("en")
               : QStringLiteral("de");
}

TAerokickLanguage::TAerokickLanguage(QCoreApplication *app) : fApp(app) {}

TAerokickLanguage::~TAerokickLanguage() { Remove(); }

void TAerokickLanguage::Remove()
{
    for (auto *t : {fOwn.get(), fQt.get()})
        if (t)
            fApp->removeTranslator(t);
    fOwn.reset();
    fQt.reset();
    fCurrent = QStringLiteral("de");
}

bool TAerokickLanguage::Use(const QString &language)
{
    Remove();
    const QString qtPath = QLibraryInfo::path(QLibraryInfo::TranslationsPath);
    if (language == QLatin1String("en")) {
        // The German texts are the source; English comes from the program's own translation.
        // Qt's own texts are English already.
        auto own = std::make_unique<QTranslator>();
        if (!own->load(QStringLiteral(":/i18n/aerokick_en.qm")))
            return false;
        fApp->installTranslator(own.get());
        fOwn = std::move(own);
        fCurrent = language;
        return true;
    }
    // German: only Qt's standard dialog buttons need texts ("&Ja", "&Nein").
    auto qt = std::make_unique<QTranslator>();
    if (qt->load(QLocale(QLocale::German, QLocale::Germany), QStringLiteral("qtbase"), QStringLiteral("_"), qtPath)) {
        fApp->installTranslator(qt.get());
        fQt = std::move(qt);
    }
    return language == QLatin1String("de");
}
