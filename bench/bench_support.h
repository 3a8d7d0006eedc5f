// Helpers shared by the benchmark programs.
#pragma once

#include <QDir>
#include <QString>

// The program keeps "Aerokick.db" in the current folder: a benchmark works in a folder of its own.
class CwdScope {
public:
    explicit CwdScope(const QString &dir) : fOld(QDir::currentPath()) { QDir::setCurrent(dir); }
    ~CwdScope() { QDir::setCurrent(fOld); }

private:
    QString fOld;
};
