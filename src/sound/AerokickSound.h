// The embedded start-signal sounds, the WAV reader and the PulseAudio sound player.
#pragma once

#include "AerokickSeams.h"

#include <QByteArray>
#include <QString>
#include <atomic>
#include <functional>
#include <memory>
#include <optional>

class QThread;

// The WAV image of "Resource_Beep" or "Resource_Horn" (name in any case); empty for other names.
QByteArray AerokickSoundData(const QString &name);

// Where the samples of a playable WAV image are: PCM, 16 bit, mono or stereo, 44100 Hz.
struct TWavFormat {
    int channels = 0;
    int sampleRate = 0;
    int bitsPerSample = 0;
    qsizetype fmtOffset = 0;   // start of the "fmt " chunk body
    qsizetype fmtSize = 0;
    qsizetype dataOffset = 0;  // start of the "data" chunk body
    qsizetype dataSize = 0;    // as declared; always whole frames within the image
};

// Reads the RIFF chunks of a WAV image; nullopt for anything malformed or not playable here.
std::optional<TWavFormat> AerokickParseWav(const QByteArray &image);

// Interleaved 16-bit stereo samples of a playable image (mono duplicated); empty if unplayable.
QByteArray AerokickStereoPcm(const QByteArray &image);

constexpr int kFrameBytes = 4; // 16-bit stereo

// What one write to the stream holds: leadIn bytes of silence, the sound, then tail bytes of
// silence (a sound shorter than the server's prebuffer would never start). A partial last frame is
// filled with silence: the server takes whole frames only.
QByteArray AerokickStreamImage(const QByteArray &pcm, qint64 leadIn, qint64 tail);

// Scales 16-bit samples in place to a volume of 0 to 100 %, on the curve of the sound server's own
// slider (the cube of the fraction): 50 % is an eighth of the amplitude.
void AerokickScaleVolume(char *pcm, qint64 bytes, int percent);

// Plays through a PulseAudio stream in push mode, fed by a thread of its own so a busy GUI thread
// cannot break a sound. The stream opens for the first sound or Prepare() and closes after a quiet spell.
class TPulseSoundPlayer : public ISoundPlayer {
public:
    // What the worker has done so far.
    struct TStats {
        int requests = 0;      // Play() calls handled
        int rejected = 0;      // images that are not playable WAV data
        int converted = 0;     // distinct images turned into stereo PCM
        int started = 0;       // sounds handed to an open stream
        int noDevice = 0;      // sounds dropped because there is no audio output
        int streamOpens = 0;   // times the stream was (re)opened
        int prepared = 0;      // Prepare() calls handled
        int idleCloses = 0;    // times the stream was closed after a quiet spell
    };

    static constexpr int kDefaultCloseAfterIdleMs = 3 * 60 * 1000;

    // When the thread starts and looks for an output: at once, or with the first Play(), Prepare()
    // or Stats(), so a program's start does not share its cores with the sound system's.
    enum class TStartThread { Now, OnFirstUse };

    // closeAfterIdleMs: how long the stream stays open after the last sound or Prepare().
    explicit TPulseSoundPlayer(int closeAfterIdleMs = kDefaultCloseAfterIdleMs,
                              TStartThread start = TStartThread::Now);
    ~TPulseSoundPlayer() override;
    TPulseSoundPlayer(const TPulseSoundPlayer &) = delete;
    TPulseSoundPlayer &operator=(const TPulseSoundPlayer &) = delete;

    // The program's beep or horn.
    void Play(TSoundSignal signal) override;
    // Queues a WAV image for the worker and returns at once.
    void PlayImage(const QByteArray &wavImage);

    // A sound may come soon: opens the stream ahead (if there is an output) so the first one
    // starts without the reopening delay, and restarts the quiet spell. Returns at once.
    void Prepare() override;

    // Whether there is an audio output to play on, as last seen by the sound thread: the default
    // output exists and the stream's last opening did not fail. False until the thread has
    // looked, right after construction. Cheap; any thread may poll it.
    bool HasOutput() const override;
    void SetOutputChangedHandler(std::function<void()> handler) override;
    // Scales the samples written from now on; the curve follows the sound server's own slider.
    void SetVolume(int percent) override;

    // Waits until the worker has handled every earlier Play(); for checks, not for the GUI thread.
    TStats Stats() const;

private:
    class TWorker;
    void StartThread() const;
    mutable bool fThreadStarted = false;
    const QByteArray fBeep = AerokickSoundData(QStringLiteral("Resource_Beep"));
    const QByteArray fHorn = AerokickSoundData(QStringLiteral("Resource_Horn"));
    struct TShared;
    std::shared_ptr<TShared> fShared;  // output state written by the worker, volume by the caller
    QThread *fThread;   // left running (and leaked) only if it cannot be stopped
    TWorker *fWorker;   // lives in fThread, deleted there when it finishes
};
