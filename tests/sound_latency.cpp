// Measures how long after Play() the player's sound is mixed, and whether it arrives whole.
// At the same instant as each Play() a 5 ms click goes out on the right channel through a bare
// PulseAudio stream with a 5 ms buffer; the sink's monitor is recorded in stereo, each sound is
// found by exact sample match with its WAV, the click as what the right channel holds beyond the
// sound. Needs a sound server with a null sink (audio-sink.sh start). Not run by ctest.
// Usage: aerokick_sound_latency [--signals N] [--horns N] [--gap S] [--close-after MS] [--prepare]
//                               [--monitor NAME] [--save REC.raw]
#include "AerokickSound.h"

#include <QCoreApplication>
#include <QElapsedTimer>
#include <QStringList>
#include <QThread>
#include <QTimer>

#include <pulse/error.h>
#include <pulse/simple.h>

#include <algorithm>
#include <atomic>
#include <cstdio>
#include <cstdlib>
#include <memory>
#include <mutex>
#include <thread>
#include <vector>

namespace {

constexpr int kRate = 44100;
constexpr int kClickFrames = kRate / 200;  // 5 ms
constexpr qint16 kClickLevel = 6000;
constexpr int kKeyFrames = 64;  // consecutive equal samples that identify a sound's start

pa_sample_spec Stereo()
{
    return pa_sample_spec{PA_SAMPLE_S16LE, kRate, 2};
}

pa_simple *OpenOrDie(pa_stream_direction_t dir, const char *device, const char *name, const pa_buffer_attr *attr)
{
    int err = 0;
    const pa_sample_spec format = Stereo();
    pa_simple *s = pa_simple_new(nullptr, "aerokick_sound_latency", dir, device, name, &format, nullptr, attr, &err);
    if (!s) {
        std::fprintf(stderr, "%s: %s\n", name, pa_strerror(err));
        std::exit(2);
    }
    return s;
}

struct TSound {
    const char *name;
    std::vector<qint16> pcm;  // interleaved stereo
    int firstLoud = 0;        // first frame whose left sample is not zero
    int Frames() const { return int(pcm.size() / 2); }
};

TSound Load(const char *name, const char *resource)
{
    TSound s{name, {}, 0};
    const QByteArray pcm = AerokickStereoPcm(AerokickSoundData(QString::fromLatin1(resource)));
    s.pcm.resize(size_t(pcm.size() / 2));
    std::memcpy(s.pcm.data(), pcm.constData(), size_t(pcm.size()));
    while (s.firstLoud < s.Frames() && s.pcm[size_t(2 * s.firstLoud)] == 0)
        ++s.firstLoud;
    return s;
}

struct TFound {
    long onset;          // frame of the sound's first frame in the recording
    const TSound *sound;
    int lostAtStart = 0; // frames of the sound's start that never came
    int mismatches = 0;  // frames after those not recorded exactly (left channel)
    long firstMismatch = -1;
};

// Each stretch of sound in the recording, matched sample for sample with the sound it starts
// like; a start cut short is found at the frame it resumes from.
std::vector<TFound> FindSounds(const std::vector<qint16> &rec, const std::vector<const TSound *> &sounds)
{
    const long frames = long(rec.size() / 2);
    auto left = [&](long i) { return rec[size_t(2 * i)]; };
    std::vector<TFound> found;
    long quiet = kRate;
    for (long i = 0; i < frames; ++i) {
        if (left(i) == 0) {
            ++quiet;
            continue;
        }
        const bool start = quiet > kRate / 100;
        quiet = 0;
        if (!start || i + kKeyFrames > frames)
            continue;
        bool matched = false;
        for (const TSound *s : sounds) {
            for (int k = s->firstLoud; k + kKeyFrames <= std::min(s->Frames(), kRate / 10) && !matched; ++k) {
                bool match = true;
                for (int j = 0; j < kKeyFrames && match; ++j)
                    match = left(i + j) == s->pcm[size_t(2 * (k + j))];
                if (!match)
                    continue;
                matched = true;
                TFound f{i - k, s, k - s->firstLoud};
                for (long j = k; j < s->Frames(); ++j) {
                    const long at = f.onset + j;
                    if (at >= frames || left(at) != s->pcm[size_t(2 * j)]) {
                        if (f.firstMismatch < 0)
                            f.firstMismatch = j;
                        ++f.mismatches;
                    }
                }
                found.push_back(f);
                i = std::max(i, f.onset + s->Frames() - 1);  // a tone repeats itself
            }
            if (matched)
                break;
        }
        if (!matched)
            std::printf("unknown sound at %.1f ms\n", 1000.0 * double(i) / kRate);
    }
    return found;
}

// Starts of the clicks: where the right channel differs from the sounds found.
std::vector<long> FindClicks(const std::vector<qint16> &rec, const std::vector<TFound> &found)
{
    const long frames = long(rec.size() / 2);
    std::vector<int> expected(size_t(frames), 0);
    for (const TFound &f : found)
        for (long k = 0; k < f.sound->Frames() && f.onset + k < frames; ++k)
            expected[size_t(f.onset + k)] = f.sound->pcm[size_t(2 * k + 1)];
    std::vector<long> clicks;
    long last = -10 * kRate;
    for (long i = 0; i < frames; ++i) {
        if (int(rec[size_t(2 * i + 1)]) - expected[size_t(i)] != 0) {
            if (i - last > kRate / 10)
                clicks.push_back(i);
            last = i;
        }
    }
    return clicks;
}

int IntAfter(const QStringList &args, const char *name, int fallback)
{
    const qsizetype i = args.indexOf(QLatin1String(name));
    return i >= 0 && i + 1 < args.size() ? args[i + 1].toInt() : fallback;
}

double Ms(long frames) { return 1000.0 * double(frames) / kRate; }

} // namespace

int main(int argc, char **argv)
{
    QCoreApplication app(argc, argv);
    const QStringList args = app.arguments();
    const int signalCount = IntAfter(args, "--signals", 5);
    const int horns = IntAfter(args, "--horns", 20);
    const int gapMs = IntAfter(args, "--gap", 3) * 1000;
    const int closeAfter = IntAfter(args, "--close-after", TPulseSoundPlayer::kDefaultCloseAfterIdleMs);
    const qsizetype mi = args.indexOf(QStringLiteral("--monitor"));
    const QByteArray monitor = mi >= 0 && mi + 1 < args.size() ? args[mi + 1].toUtf8() : QByteArray("nullsink.monitor");

    const TSound beep = Load("beep", "Resource_Beep");
    const TSound horn = Load("horn", "Resource_Horn");
    const QByteArray beepWav = AerokickSoundData(QStringLiteral("Resource_Beep"));
    const QByteArray hornWav = AerokickSoundData(QStringLiteral("Resource_Horn"));

    // The recording: small fragments so it keeps up; what it holds is compared after the run.
    std::vector<qint16> rec;
    std::mutex recLock;
    std::atomic<bool> recording{true};
    pa_buffer_attr recAttr{uint32_t(-1), uint32_t(-1), uint32_t(-1), uint32_t(-1), uint32_t(441 * 4)};
    pa_simple *recStream = OpenOrDie(PA_STREAM_RECORD, monitor.constData(), "monitor", &recAttr);
    std::thread recorder([&] {
        std::vector<qint16> chunk(441 * 2);
        while (recording.load()) {
            int err = 0;
            if (pa_simple_read(recStream, chunk.data(), chunk.size() * 2, &err) < 0)
                break;
            std::lock_guard<std::mutex> g(recLock);
            rec.insert(rec.end(), chunk.begin(), chunk.end());
        }
    });

    const uint32_t clickBytes = kClickFrames * 4;
    pa_buffer_attr clickAttr{uint32_t(-1), clickBytes, uint32_t(-1), uint32_t(-1), uint32_t(-1)};
    pa_simple *clickStream = OpenOrDie(PA_STREAM_PLAYBACK, nullptr, "click", &clickAttr);
    std::vector<qint16> click(size_t(2 * kClickFrames), 0);
    for (int k = 0; k < kClickFrames; ++k)
        click[size_t(2 * k + 1)] = kClickLevel;

    auto player = std::make_unique<TPulseSoundPlayer>(closeAfter);
    if (args.contains(QStringLiteral("--prepare")))
        player->Prepare();

    struct TPlayed {
        const TSound *sound;
        qint64 playUs;  // what Play() cost the calling thread
    };
    std::vector<TPlayed> played;
    auto playWithClick = [&](const TSound *s, const QByteArray &wav) {
        QElapsedTimer t;
        t.start();
        player->PlayImage(wav);
        const qint64 us = t.nsecsElapsed() / 1000;
        int err = 0;
        pa_simple_write(clickStream, click.data(), click.size() * 2, &err);
        played.push_back({s, us});
    };

    // Start signals, then horns; the first sound waits for the recording to run.
    std::vector<std::pair<int, const TSound *>> plan;
    int t = 1500;
    for (int k = 0; k < signalCount; ++k, t += gapMs + 4750) {
        for (int b = 0; b < 3; ++b)
            plan.push_back({t + 1000 * b, &beep});
        plan.push_back({t + 3000, &horn});
    }
    for (int k = 0; k < horns; ++k, t += 2500)
        plan.push_back({t, &horn});
    for (const auto &[ms, s] : plan) {
        const QByteArray &wav = s == &beep ? beepWav : hornWav;
        QTimer::singleShot(ms, Qt::PreciseTimer, &app, [&, s = s] { playWithClick(s, wav); });
    }
    QTimer::singleShot(t + 2000, &app, [&] { app.quit(); });
    app.exec();

    const TPulseSoundPlayer::TStats stats = player->Stats();
    player.reset();
    recording = false;
    recorder.join();
    pa_simple_free(recStream);
    pa_simple_free(clickStream);

    std::lock_guard<std::mutex> g(recLock);
    const qsizetype si = args.indexOf(QStringLiteral("--save"));
    if (si >= 0 && si + 1 < args.size()) {
        if (FILE *f = std::fopen(args[si + 1].toLocal8Bit().constData(), "wb")) {
            std::fwrite(rec.data(), 2, rec.size(), f);
            std::fclose(f);
        }
    }
    const std::vector<TFound> found = FindSounds(rec, {&beep, &horn});
    const std::vector<long> clicks = FindClicks(rec, found);
    std::printf("played %zu, sounds found %zu, clicks found %zu, stream opens %d, idle closes %d\n",
                played.size(), found.size(), clicks.size(), stats.streamOpens, stats.idleCloses);
    if (found.size() != played.size()) {
        std::printf("FAULT: a sound is missing\n");
        return 1;
    }
    // Each sound's click is the one just before it; any other difference on the right channel
    // is a fault of its own.
    std::vector<double> offsets;
    std::vector<bool> clickUsed(clicks.size(), false);
    int broken = 0;
    for (size_t i = 0; i < played.size(); ++i) {
        const TFound &f = found[i];
        long click = -1;
        for (size_t c = 0; c < clicks.size(); ++c) {
            if (clicks[c] <= f.onset + kRate / 20 && clicks[c] >= f.onset - kRate / 5) {
                click = clicks[c];
                clickUsed[c] = true;
            }
        }
        broken += f.mismatches > 0 || f.lostAtStart > 0 || f.sound != played[i].sound || click < 0;
        std::printf("%2zu %-4s played as %-4s", i, played[i].sound->name, f.sound->name);
        if (click >= 0) {
            offsets.push_back(Ms(f.onset - click));
            std::printf(" offset %6.1f ms", offsets.back());
        } else {
            std::printf(" no click before it");
        }
        std::printf("  start lost %d frames, mismatched frames %d", f.lostAtStart, f.mismatches);
        if (f.mismatches)
            std::printf(" (from frame %ld)", f.firstMismatch);
        std::printf("  Play() %lld us\n", static_cast<long long>(played[i].playUs));
    }
    for (size_t c = 0; c < clicks.size(); ++c) {
        if (!clickUsed[c]) {
            ++broken;
            std::printf("FAULT: the right channel differs from the sound at %.1f ms with no click\n", Ms(clicks[c]));
        }
    }
    if (offsets.empty())
        return 1;
    std::vector<double> sorted = offsets;
    std::sort(sorted.begin(), sorted.end());
    std::printf("offset sound after click: median %.1f ms, min %.1f ms, worst %.1f ms; faults %d in %zu sounds\n",
                sorted[sorted.size() / 2], sorted.front(), sorted.back(), broken, played.size());
    return broken ? 1 : 0;
}
