// The interface's language: the program's own texts and Qt's, chosen once at start.
#pragma once

#include <QLocale>
#include <QString>

#include <memory>

class QCoreApplication;
class QTranslator;

// "en" or "de". An empty choice follows the system: English when its first language is English,
// German otherwise (the program's own language).
QString AerokickInterfaceLanguage(const QString &chosen, const QLocale &system = QLocale::system());

// Holds the installed translators; a new language replaces them, the end removes them.
class TAerokickLanguage {
public:
    explicit TAerokickLanguage(QCoreApplication *app);
    ~TAerokickLanguage();
    TAerokickLanguage(const TAerokickLanguage &) = delete;
    TAerokickLanguage &operator=(const TAerokickLanguage &) = delete;

    // False when the language's texts could not be loaded; the interface stays German then.
    bool Use(const QString &language);
    QString Current() const { return fCurrent; }

private:
    void Remove();

    QCoreApplication *fApp;
    std::unique_ptr<QTranslator> fOwn, fQt;
    QString fCurrent = QStringLiteral("de");
};
