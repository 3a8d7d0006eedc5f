// Start-up: process start to the first shown window, for the program and for a minimal Qt window
// program measured in the same run; each run starts in a fresh folder (the program creates its database there).
#include <benchmark/benchmark.h>

#include <QCoreApplication>
#include <QElapsedTimer>
#include <QProcess>
#include <QProcessEnvironment>
#include <QTemporaryDir>

namespace {

void RunUntilShown(benchmark::State &state, const char *program)
{
    QProcessEnvironment env = QProcessEnvironment::systemEnvironment();
    env.insert("AEROKICK_QUIT_WHEN_SHOWN", "1");
    if (!env.contains("QT_QPA_PLATFORM"))
        env.insert("QT_QPA_PLATFORM", "offscreen");
    for (auto _ : state) {
        QTemporaryDir dir;
        QProcess p;
        p.setProcessEnvironment(env);
        p.setWorkingDirectory(dir.path());
        p.setProcessChannelMode(QProcess::ForwardedErrorChannel);
        QElapsedTimer t;
        t.start();
        p.start(program, {});
        if (!p.waitForFinished(30000) || p.exitCode() != 0) {
            state.SkipWithError("program did not start and quit");
            break;
        }
        state.SetIterationTime(t.nsecsElapsed() / 1e9);
    }
}

void BM_StartupAerokick(benchmark::State &state) { RunUntilShown(state, AEROKICK_PROGRAM); }
void BM_StartupMinimalQtWindow(benchmark::State &state) { RunUntilShown(state, MINIMAL_PROGRAM); }
// Interleaved, so that a busy moment of the machine hits both alike.
BENCHMARK(BM_StartupMinimalQtWindow)->UseManualTime()->Unit(benchmark::kMillisecond)->Iterations(10)->Repetitions(3);
BENCHMARK(BM_StartupAerokick)->UseManualTime()->Unit(benchmark::kMillisecond)->Iterations(10)->Repetitions(3);

} // namespace

int main(int argc, char **argv)
{
    benchmark::Initialize(&argc, argv);
    QCoreApplication app(argc, argv);
    if (benchmark::ReportUnrecognizedArguments(argc, argv))
        return 1;
    benchmark::RunSpecifiedBenchmarks();
    benchmark::Shutdown();
    return 0;
}
