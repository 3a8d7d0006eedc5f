// Plays a start signal (three beeps a second apart, then the horn) through the real player for recording.
// Usage: aerokick_sound_check [--reopen]   (--reopen adds a beep after eight quiet seconds)
#include "AerokickSound.h"

#include <QCoreApplication>
#include <QElapsedTimer>
#include <QTimer>

#include <cstdio>
#include <memory>

namespace {

// Calls Play and prints what it cost the calling thread.
void TimedPlay(TAudioSinkPlayer &player, const QByteArray &image, const char *what, const QElapsedTimer &clock)
{
    QElapsedTimer t;
    t.start();
    player.Play(image);
    std::printf("%6lld ms  %-4s  Play() took %lld us\n", static_cast<long long>(clock.elapsed()), what,
                static_cast<long long>(t.nsecsElapsed() / 1000));
}

} // namespace

int main(int argc, char **argv)
{
    QCoreApplication app(argc, argv);
    const bool reopen = app.arguments().contains(QStringLiteral("--reopen"));
    const QByteArray beep = AerokickSoundData(QStringLiteral("Resource_Beep"));
    const QByteArray horn = AerokickSoundData(QStringLiteral("Resource_Horn"));
    if (beep.isEmpty() || horn.isEmpty()) {
        std::fprintf(stderr, "sound resources missing\n");
        return 1;
    }

    auto player = std::make_unique<TAudioSinkPlayer>();
    QElapsedTimer clock;
    clock.start();
    int tick = 0;
    QTimer timer;
    timer.setInterval(1000);
    QObject::connect(&timer, &QTimer::timeout, [&] {
        ++tick;
        if (tick <= 3) {
            TimedPlay(*player, beep, "beep", clock);
        } else if (tick == 4) {
            TimedPlay(*player, horn, "horn", clock);
            // Stands for database work or a dialog on the GUI thread right after the green light.
            QElapsedTimer busy;
            busy.start();
            while (busy.elapsed() < 200) {
            }
        } else if (reopen && tick == 12) {
            TimedPlay(*player, beep, "beep", clock);  // the stream has stayed open through the quiet
        } else if (tick >= (reopen ? 14 : 7)) {
            timer.stop();
            const TAudioSinkPlayer::TStats s = player->Stats();
            std::printf("requests %d, started %d, no device %d, sink opens %d\n", s.requests, s.started,
                        s.noDevice, s.sinkOpens);
            player.reset();
            app.quit();
        }
    });
    timer.start();
    return app.exec();
}
