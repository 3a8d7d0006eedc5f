// A goal key until the new count is painted, on the real window with its real store (SQLite,
// synchronous FULL, in a folder of its own), beside a bare label that paints a key's new text. The
// two are measured in turn in the same run; ratio is the median of the window over the median of
// the label. The disk's syncs per goal are counted by running the bench under strace (see README).
#include "bench_board.h"

#include <benchmark/benchmark.h>

#include <QApplication>
#include <QElapsedTimer>
#include <QKeyEvent>
#include <QLabel>
#include <algorithm>
#include <functional>
#include <vector>

namespace {

// Notes the time of the first paint after it is armed.
class PaintStamp : public QObject {
public:
    explicit PaintStamp(const QElapsedTimer &clock) : fClock(clock) {}
    bool eventFilter(QObject *, QEvent *e) override
    {
        if (e->type() == QEvent::Paint && armed) {
            armed = false;
            paintedAt = fClock.nsecsElapsed();
        }
        return false;
    }
    bool armed = false;
    qint64 paintedAt = 0;

private:
    const QElapsedTimer &fClock;
};

// The anchor: a window with one label that shows the count of the keys it was sent.
class BareLabel : public QLabel {
public:
    BareLabel()
    {
        setAlignment(Qt::AlignCenter);
        QFont f = font();
        f.setPixelSize(300);
        f.setBold(true);
        setFont(f);
        setText("0");
        resize(1046, 643);
    }

protected:
    void keyPressEvent(QKeyEvent *) override { setText(QString::number(++fCount)); }

private:
    int fCount = 0;
};

double Median(std::vector<double> v)
{
    std::sort(v.begin(), v.end());
    return v.empty() ? 0 : v[v.size() / 2];
}

// Sends x to the widget and runs the loop until the watched label has painted; milliseconds.
double KeyToPaint(QWidget *target, PaintStamp &stamp, const QElapsedTimer &clock)
{
    stamp.armed = true;
    const qint64 sent = clock.nsecsElapsed();
    QKeyEvent ev(QEvent::KeyPress, Qt::Key_X, Qt::NoModifier, "x");
    QCoreApplication::sendEvent(target, &ev);
    while (stamp.armed)
        QCoreApplication::processEvents(QEventLoop::AllEvents, 5);
    const double ms = double(stamp.paintedAt - sent) / 1e6;
    // What the key left to do afterwards (the write of the set under way) is not the paint's.
    for (int i = 0; i < 3; ++i)
        QCoreApplication::processEvents();
    return ms;
}

void BM_GoalKeyToPaint(benchmark::State &state)
{
    TBenchBoard b;
    // The clock runs (3 minutes, more than the run takes): the set is under way and kept.
    b.match.Timer()->start();
    // 1: the set under way written before the paint, as it was, to compare.
    if (state.range(0) == 1)
        b.match.KeepAfterPaint(false);
    b.dlg.resize(1046, 643);
    BareLabel label;
    label.show();
    QElapsedTimer clock;
    clock.start();
    PaintStamp programPaint(clock), labelPaint(clock);
    b.dlg.lbTeam1Tore->installEventFilter(&programPaint);
    label.installEventFilter(&labelPaint);
    for (int i = 0; i < 20; ++i)
        QCoreApplication::processEvents();
    std::vector<double> program, anchor;
    for (auto _ : state) {
        // In turn, so a busy moment of the machine falls on both.
        anchor.push_back(KeyToPaint(&label, labelPaint, clock));
        program.push_back(KeyToPaint(&b.dlg, programPaint, clock));
        state.SetIterationTime(program.back() / 1e3);
    }
    state.counters["program ms"] = Median(program);
    state.counters["label ms"] = Median(anchor);
    state.counters["ratio"] = Median(program) / Median(anchor);
    state.counters["goals"] = b.dlg.lbTeam1Tore->text().toDouble();
    state.SetLabel(state.range(0) == 0 ? "written after the paint" : "written before the paint");
}
BENCHMARK(BM_GoalKeyToPaint)->Arg(0)->Arg(1)->UseManualTime()->Unit(benchmark::kMillisecond)->Iterations(60);

} // namespace

int main(int argc, char **argv)
{
    QApplication app(argc, argv);
    benchmark::Initialize(&argc, argv);
    benchmark::RunSpecifiedBenchmarks();
    benchmark::Shutdown();
    return 0;
}
