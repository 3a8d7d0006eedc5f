// Runs the real main window in a process of its own and takes commands on stdin, one per line,
// so that tests can kill it, limit its file size or run it as another user at a chosen moment.
// Time moves only by commands (the tick source is a counter); sound and database are the real ones.
// Answers every command with "OK <command>"; messages appear as "MSG: <text>", questions as "ASK: <text>" (answered Yes).
#include "AerokickApplication.h"
#include "AerokickMainFrm.h"

#include <QAction>
#include <QKeyEvent>
#include <QPushButton>
#include <QRadioButton>
#include <QSocketNotifier>
#include <QSpinBox>
#include <QTimer>
#include <QTreeWidget>

#include <functional>

#include <csignal>
#include <cstdio>
#include <sys/resource.h>
#include <unistd.h>

namespace {

class CountingTicks : public ITickSource {
public:
    qint64 Ticks() override { return now; }
    qint64 now = 1'000'000;
};

class PrintingDialogs : public IDialogService {
public:
    void ShowMessage(const QString &text) override { Print("MSG: " + text); }
    void AskWarning(const QString &text, const std::function<void()> &onYes) override
    {
        Print("ASK: " + text);
        // A question left open, to be killed during it.
        if (qEnvironmentVariableIsSet("AEROKICK_DRIVER_HOLD_QUESTIONS"))
            for (;;)
                ::pause();
        onYes();
    }
    static void Print(QString line)
    {
        line.replace("\r\n", " | ").replace('\n', " | ");
        std::printf("%s\n", line.toUtf8().constData());
        std::fflush(stdout);
    }
};

void SetFileSizeLimit(rlim_t soft)
{
    rlimit r{};
    getrlimit(RLIMIT_FSIZE, &r);
    r.rlim_cur = soft == RLIM_INFINITY ? r.rlim_max : soft;
    setrlimit(RLIMIT_FSIZE, &r);
}

} // namespace

int main(int argc, char **argv)
{
    // A write beyond the file size limit fails with EFBIG instead of ending the process.
    std::signal(SIGXFSZ, SIG_IGN);
    if (qEnvironmentVariableIsEmpty("QT_QPA_PLATFORM"))
        qputenv("QT_QPA_PLATFORM", "offscreen");
    TAerokickApplication app(argc, argv);
    auto ticks = std::make_shared<CountingTicks>();
    TAerokickServices services = TAerokickServices::Production();
    services.ticks = ticks;
    services.dialogs = std::make_shared<PrintingDialogs>();
    TAerokickMainDlg dlg(services);
    TAerokickApplication::SetErrorHandler([](const QString &t) { PrintingDialogs::Print("MSG: " + t); });
    dlg.show();

    // Time always moves; the handler runs only while its timer would fire, as in the program.
    auto tick = [&] {
        ticks->now += 1000;
        if (dlg.TimerCountDown->isActive())
            dlg.TimerCountDownTimer();
    };
    auto key = [&](QChar c) {
        QKeyEvent ev(QEvent::KeyPress, c.toUpper().unicode(), Qt::NoModifier, QString(c));
        QApplication::sendEvent(&dlg, &ev);
    };

    auto run = [&](const QString &line) {
        const QStringList w = line.split(' ', Qt::SkipEmptyParts);
        if (w.isEmpty())
            return;
        const QString cmd = w[0];
        if (cmd == "teams") {
            for (int side = 1; side <= 2; ++side) {
                TTeam *t = side == 1 ? dlg.Soccer().GetTeam1() : dlg.Soccer().GetTeam2();
                t->SetTeamName(w.value(side, side == 1 ? "Nord" : "Sued"));
                dlg.Soccer().SaveTeam(t, true);
            }
            dlg.rbZeit10Seconds->setChecked(true);
            dlg.btInfoZurueckClick();
        } else if (cmd == "key") {
            for (QChar c : w.value(1))
                key(c);
        } else if (cmd == "ticks") {
            for (int i = 0; i < w.value(1).toInt(); ++i)
                tick();
        } else if (cmd == "set") { // until the clock stops: the set has ended
            for (int i = 0; i < 1000 && dlg.TimerCountDown->isActive(); ++i)
                tick();
        } else if (cmd == "menu") {
            if (auto *a = dlg.findChild<QAction *>(w.value(1)))
                a->trigger();
            else
                PrintingDialogs::Print("NOTFOUND " + w.value(1));
        } else if (cmd == "click") {
            if (auto *b = dlg.findChild<QPushButton *>(w.value(1)))
                b->click();
            else
                PrintingDialogs::Print("NOTFOUND " + w.value(1));
        } else if (cmd == "archive") { // the year's tree, then the first match of it
            dlg.spinYear->setValue(w.value(1).toInt());
            dlg.mnuTorArchivClick();
            QTreeWidgetItem *day = dlg.TreeView1->topLevelItem(0);
            if (day && day->childCount() > 0) {
                dlg.TreeView1->setCurrentItem(day->child(0));
                dlg.TreeView1Click();
            }
            int matches = 0;
            for (int i = 0; i < dlg.TreeView1->topLevelItemCount(); ++i)
                matches += dlg.TreeView1->topLevelItem(i)->childCount();
            PrintingDialogs::Print(QString("TREE %1").arg(matches));
        } else if (cmd == "limit") {
            SetFileSizeLimit(static_cast<rlim_t>(w.value(1).toLongLong()));
        } else if (cmd == "unlimit") {
            SetFileSizeLimit(RLIM_INFINITY);
        } else if (cmd == "status") {
            PrintingDialogs::Print(QString("STATUS connected=%1 panel=%2 set=%3 goals=%4:%5 underway=%6 clock=%7 "
                                           "page=%8 teams=%9")
                                       .arg(dlg.Soccer().HasConnection())
                                       .arg(dlg.findChild<QWidget *>("pnlNoConnection") != nullptr)
                                       .arg(dlg.Soccer().HasAktMatch() ? dlg.Soccer().GetAktRunde() : 0)
                                       .arg(dlg.Soccer().HasAktMatch() ? dlg.Soccer().GetRundenErgebnis(1) : 0)
                                       .arg(dlg.Soccer().HasAktMatch() ? dlg.Soccer().GetRundenErgebnis(2) : 0)
                                       .arg(dlg.Match().SetUnderWay())
                                       .arg(dlg.lbTimer->text())
                                       .arg(dlg.TabControl1->currentWidget()->objectName())
                                       .arg(dlg.cbAuswahlTeam1->count()));
        } else if (cmd == "quit") {
            if (auto *b = dlg.findChild<QPushButton *>("btClose"))
                b->click(); // the panel's own way out
            else
                dlg.close();
        }
    };

    // A command is acknowledged once the window has painted its change and written the set under
    // way after it, as the program does a moment after each key.
    std::function<void(const QString &)> ackWhenKept = [&](const QString &line) {
        if (dlg.Match().KeepDue())
            QTimer::singleShot(2, &dlg, [&, line] { ackWhenKept(line); });
        else
            PrintingDialogs::Print("OK " + line);
    };

    // Commands arrive on stdin; each one runs as an event, where escaped errors are caught.
    QByteArray pending;
    QSocketNotifier input(STDIN_FILENO, QSocketNotifier::Read);
    QObject::connect(&input, &QSocketNotifier::activated, &dlg, [&] {
        char buf[4096];
        const ssize_t n = ::read(STDIN_FILENO, buf, sizeof buf);
        if (n <= 0) {
            input.setEnabled(false);
            dlg.close();
            return;
        }
        pending.append(buf, n);
        int nl;
        while ((nl = pending.indexOf('\n')) >= 0) {
            const QString line = QString::fromUtf8(pending.left(nl)).trimmed();
            pending.remove(0, nl + 1);
            QMetaObject::invokeMethod(&dlg, [&, line] {
                // As the application object does for an error escaping a handler.
                try {
                    run(line);
                } catch (const EAerokickDBError &e) {
                    TAerokickApplication::ShowError(e.Message());
                } catch (const std::exception &e) {
                    TAerokickApplication::ShowError(QString::fromUtf8(e.what()));
                }
                ackWhenKept(line);
            }, Qt::QueuedConnection);
        }
    });
    const int rc = app.exec();
    TAerokickApplication::SetErrorHandler({});
    PrintingDialogs::Print(QString("EXIT %1").arg(rc));
    return rc;
}
