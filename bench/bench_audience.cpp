// The audience window's cost: a goal key until both windows have repainted, with the audience
// window at 3840 x 2160 beside the main window alone, and fitting the audience layout at 4K.
#include "AerokickApplication.h"
#include "AerokickAudience.h"
#include "AerokickMainFrm.h"

#include "bench_board.h"

#include <benchmark/benchmark.h>

#include <QApplication>
#include <QKeyEvent>
#include <QTemporaryDir>
#include <QTimer>
#include <memory>

namespace {

// Counts the paint events of one widget.
class PaintCounter : public QObject {
public:
    using QObject::QObject;
    bool eventFilter(QObject *, QEvent *e) override
    {
        if (e->type() == QEvent::Paint)
            ++paints;
        return false;
    }
    int paints = 0;
};

struct Board : TBenchBoard {
    // The audience window is a top-level window of its own.
    TAudienceWindow *Audience()
    {
        for (QWidget *w : QApplication::topLevelWidgets())
            if (auto *a = qobject_cast<TAudienceWindow *>(w))
                return a;
        return nullptr;
    }
    void OpenAudience(QSize size)
    {
        dlg.ShowAudience();
        TAudienceWindow *a = Audience();
        a->setWindowState(Qt::WindowNoState);
        a->resize(size);
        QCoreApplication::processEvents();
    }
};

// Key 'x' sent to the main window, then the event loop until every repaint it asked for is done.
void BM_GoalKeyRepainted(benchmark::State &state)
{
    Board b;
    const bool audience = state.range(0) != 0;
    if (audience)
        b.OpenAudience(QSize(3840, 2160));
    PaintCounter mainPaints, audiencePaints;
    b.dlg.lbTeam1Tore->installEventFilter(&mainPaints);
    if (audience)
        b.Audience()->lbTore[0]->installEventFilter(&audiencePaints);
    for (auto _ : state) {
        QKeyEvent ev(QEvent::KeyPress, Qt::Key_X, Qt::NoModifier, "x");
        QCoreApplication::sendEvent(&b.dlg, &ev);
        QCoreApplication::processEvents();
    }
    // Every goal was painted in each window shown.
    state.counters["main paints/goal"] = double(mainPaints.paints) / double(state.iterations());
    if (audience)
        state.counters["audience paints/goal"] = double(audiencePaints.paints) / double(state.iterations());
    state.SetLabel(audience ? "main + audience 3840x2160" : "main window alone");
}
BENCHMARK(BM_GoalKeyRepainted)->Arg(0)->Arg(1)->Unit(benchmark::kMillisecond)->UseRealTime();

// The audience layout placed and every text fitted, starting from the fonts it is created with
// (as when the window first gets its size) and again with nothing changed.
void BM_AudienceLayout(benchmark::State &state)
{
    Board b;
    b.OpenAudience(QSize(static_cast<int>(state.range(0)), static_cast<int>(state.range(1))));
    TAudienceWindow *a = b.Audience();
    const bool fromStart = state.range(2) != 0;
    QList<QLabel *> labels = a->findChildren<QLabel *>();
    QList<float> created;
    TAudienceWindow fresh(b.match, &b.dlg);
    for (QLabel *l : labels)
        created << FontSizeOf(fresh.findChild<QLabel *>(l->objectName()));
    for (auto _ : state) {
        if (fromStart) {
            state.PauseTiming();
            for (int i = 0; i < labels.size(); ++i)
                SetFontSize(labels[i], created[i], TAudienceWindow::cLargestFont);
            state.ResumeTiming();
        }
        a->LayoutControls();
    }
    state.SetLabel(fromStart ? "from the created sizes" : "nothing changed");
}
BENCHMARK(BM_AudienceLayout)
    ->Args({1920, 1080, 1})
    ->Args({3840, 2160, 1})
    ->Args({3840, 2160, 0})
    ->Unit(benchmark::kMicrosecond);

} // namespace

int main(int argc, char **argv)
{
    if (qEnvironmentVariableIsEmpty("QT_QPA_PLATFORM"))
        qputenv("QT_QPA_PLATFORM", "offscreen");
    return RunBenchmarks<TAerokickApplication>(argc, argv);
}
