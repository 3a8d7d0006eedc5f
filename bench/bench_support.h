// Helpers shared by the benchmark programs.
#pragma once

#include <benchmark/benchmark.h>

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

// The main() of every benchmark program: Google Benchmark's flags first, then the Qt application
// (App) the benchmarks need, alive while they run.
template <typename App>
int RunBenchmarks(int argc, char **argv)
{
    benchmark::Initialize(&argc, argv);
    App app(argc, argv);
    if (benchmark::ReportUnrecognizedArguments(argc, argv))
        return 1;
    benchmark::RunSpecifiedBenchmarks();
    benchmark::Shutdown();
    return 0;
}
