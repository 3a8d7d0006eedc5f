// Start-up: process start to the first painted window, for the program and for a minimal Qt window
// program measured in the same run; each run starts in a fresh folder (the program creates its database there).
// The child stamps the monotonic clock after its first paint, so its shutdown is not counted.
#include <benchmark/benchmark.h>

#include "AerokickStartupProbe.h"
#include "bench_support.h"

#include <QCoreApplication>
#include <QProcess>
#include <QProcessEnvironment>
#include <QTemporaryDir>

#include <algorithm>
#include <vector>

namespace {

// Milliseconds from process start to the child's stamp after its first paint; negative on failure.
double MsUntilShown(const char *program)
{
    QProcessEnvironment env = QProcessEnvironment::systemEnvironment();
    env.insert("AEROKICK_QUIT_WHEN_SHOWN", "1");
    // Under Xvfb (a display is set) the real X platform, otherwise off screen.
    if (!env.contains("QT_QPA_PLATFORM"))
        env.insert("QT_QPA_PLATFORM", env.contains("DISPLAY") ? "xcb" : "offscreen");
    QTemporaryDir dir;
    // Each start as the very first: no window place or audience window kept from an earlier run.
    env.insert("XDG_CONFIG_HOME", dir.filePath("config"));
    QProcess p;
    p.setProcessEnvironment(env);
    p.setWorkingDirectory(dir.path());
    p.setProcessChannelMode(QProcess::ForwardedErrorChannel);
    const long long started = TStartupProbe::MonotonicNs();
    p.start(program, {});
    const bool ended = p.waitForFinished(30000) && p.exitCode() == 0;
    const QByteArray out = p.readAllStandardOutput();
    const qsizetype at = out.indexOf("shown ");
    if (!ended || at < 0)
        return -1;
    return (out.mid(at + 6).trimmed().toLongLong() - started) / 1e6;
}

double Median(std::vector<double> v)
{
    std::sort(v.begin(), v.end());
    return v.empty() ? 0 : v[v.size() / 2];
}

// The three programs take turns within each iteration, so a busy moment of the machine hits all
// alike; the counters are medians, the iteration time is the program's own.
void BM_Startup(benchmark::State &state)
{
    std::vector<double> program, minimal, text;
    for (auto _ : state) {
        const double m = MsUntilShown(MINIMAL_PROGRAM);
        const double t = MsUntilShown(LABEL_PROGRAM);
        const double a = MsUntilShown(AEROKICK_PROGRAM);
        if (m < 0 || t < 0 || a < 0) {
            state.SkipWithError("a program did not paint its window and quit");
            return;
        }
        minimal.push_back(m);
        text.push_back(t);
        program.push_back(a);
        state.SetIterationTime(a / 1e3);
    }
    state.counters["program_ms"] = Median(program);
    state.counters["minimal_ms"] = Median(minimal);
    state.counters["minimal_text_ms"] = Median(text);
    // Against the window with one label: both pay for starting the font system.
    state.counters["ratio"] = Median(program) / Median(text);
}
BENCHMARK(BM_Startup)->UseManualTime()->Unit(benchmark::kMillisecond)->Iterations(30);

} // namespace

int main(int argc, char **argv) { return RunBenchmarks<QCoreApplication>(argc, argv); }
