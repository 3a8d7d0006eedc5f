// Start-up measuring hook shared by the program and the benchmark's minimal window: with
// AEROKICK_QUIT_WHEN_SHOWN set, the first finished paint of the window prints the monotonic clock
// ("shown <ns>") on stdout and quits, so the benchmark can time process start to a painted window.
#pragma once

#include <QCoreApplication>
#include <QEvent>
#include <QObject>
#include <QTimer>

#include <cstdio>
#include <ctime>

class TStartupProbe : public QObject
{
public:
    // Does nothing unless the variable is set.
    static void Install(QObject *window)
    {
        if (qEnvironmentVariableIsSet("AEROKICK_QUIT_WHEN_SHOWN"))
            window->installEventFilter(new TStartupProbe(window));
    }

    static long long MonotonicNs()
    {
        timespec t{};
        clock_gettime(CLOCK_MONOTONIC, &t);
        return static_cast<long long>(t.tv_sec) * 1000000000LL + t.tv_nsec;
    }

protected:
    bool eventFilter(QObject *watched, QEvent *e) override
    {
        if (e->type() == QEvent::Paint && !fSeen) {
            fSeen = true;
            // Queued: runs after the whole window, children included, has been painted.
            QTimer::singleShot(0, this, [] {
                std::printf("shown %lld\n", MonotonicNs());
                std::fflush(stdout);
                QCoreApplication::quit();
            });
        }
        return QObject::eventFilter(watched, e);
    }

private:
    explicit TStartupProbe(QObject *parent) : QObject(parent) {}
    bool fSeen = false;
};
