// Plays start signals (three beeps a second apart, then the horn) through the real player for recording.
// Usage: aerokick_sound_check [--reopen] [--signals N --gap S] [--close-after MS] [--prepare] [--idle S]
//   --reopen        a beep after eight quiet seconds
//   --signals N     N start signals, each after S quiet seconds (--gap, default 10)
//   --close-after   how long the stream stays open without a sound (default: the player's)
//   --prepare       call Prepare() at the start
//   --idle S        play nothing, stay S seconds (to count wake-ups)
//   --replace       instead: the horn, and half a second into it a beep that must cut it off
#include "AerokickSound.h"

#include <QCoreApplication>
#include <QElapsedTimer>
#include <QTimer>

#include <cstdio>
#include <memory>

namespace {

// Calls Play and prints what it cost the calling thread.
void TimedPlay(TPulseSoundPlayer &player, const QByteArray &image, const char *what, const QElapsedTimer &clock)
{
    QElapsedTimer t;
    t.start();
    player.PlayImage(image);
    std::printf("%6lld ms  %-4s  Play() took %lld us\n", static_cast<long long>(clock.elapsed()), what,
                static_cast<long long>(t.nsecsElapsed() / 1000));
    std::fflush(stdout);
}

int IntAfter(const QStringList &args, const char *name, int fallback)
{
    const qsizetype i = args.indexOf(QLatin1String(name));
    return i >= 0 && i + 1 < args.size() ? args[i + 1].toInt() : fallback;
}

} // namespace

int main(int argc, char **argv)
{
    QCoreApplication app(argc, argv);
    const QStringList args = app.arguments();
    const bool reopen = args.contains(QStringLiteral("--reopen"));
    const int signalCount = IntAfter(args, "--signals", 1);
    const int gapMs = IntAfter(args, "--gap", 10) * 1000;
    const int idleMs = IntAfter(args, "--idle", -1) * 1000;
    const int closeAfter = IntAfter(args, "--close-after", TPulseSoundPlayer::kDefaultCloseAfterIdleMs);
    const QByteArray beep = AerokickSoundData(QStringLiteral("Resource_Beep"));
    const QByteArray horn = AerokickSoundData(QStringLiteral("Resource_Horn"));
    if (beep.isEmpty() || horn.isEmpty()) {
        std::fprintf(stderr, "sound resources missing\n");
        return 1;
    }

    auto player = std::make_unique<TPulseSoundPlayer>(closeAfter);
    if (args.contains(QStringLiteral("--prepare")))
        player->Prepare();
    QElapsedTimer clock;
    clock.start();
    auto at = [&](int ms, auto fn) { QTimer::singleShot(ms, Qt::PreciseTimer, &app, fn); };

    int end = idleMs;
    if (args.contains(QStringLiteral("--replace"))) {
        at(1000, [&] { TimedPlay(*player, horn, "horn", clock); });
        at(1500, [&] { TimedPlay(*player, beep, "beep", clock); });
        end = 4000;
    } else if (idleMs < 0) {
        const int period = 3000 + 1750 + gapMs;  // a signal, the horn's length, the quiet
        for (int k = 0; k < signalCount; ++k) {
            const int base = 1000 + k * period;
            for (int b = 0; b < 3; ++b)
                at(base + 1000 * b, [&] { TimedPlay(*player, beep, "beep", clock); });
            at(base + 3000, [&] {
                TimedPlay(*player, horn, "horn", clock);
                // Stands for database work or a dialog on the GUI thread right after the green light.
                QElapsedTimer busy;
                busy.start();
                while (busy.elapsed() < 200) {
                }
            });
        }
        end = 1000 + (signalCount - 1) * period + 6000;
        if (reopen) {
            at(end + 5000, [&] { TimedPlay(*player, beep, "beep", clock); });
            end += 7000;
        }
    }
    at(end, [&] {
        const TPulseSoundPlayer::TStats s = player->Stats();
        std::printf("requests %d, started %d, no device %d, stream opens %d, idle closes %d, output %s\n",
                    s.requests, s.started, s.noDevice, s.streamOpens, s.idleCloses,
                    player->HasOutput() ? "yes" : "no");
        player.reset();
        app.quit();
    });
    return app.exec();
}
