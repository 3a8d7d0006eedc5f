// Embedded sound lookup, WAV chunk reader and the threaded player.
#include "AerokickSound.h"

#include "AerokickPulseStream.h"
#include "AerokickStreamPlan.h"

#include <QAudioDevice>
#include <QAudioFormat>
#include <QDeadlineTimer>
#include <QElapsedTimer>
#include <QFile>
#include <QIODevice>
#include <QMediaDevices>
#include <QThread>
#include <QTimer>
#include <QtEndian>

#include <algorithm>
#include <cmath>
#include <cstring>
#include <deque>
#include <limits>
#include <mutex>
#include <utility>

namespace {

constexpr int kRate = 44100;
constexpr qsizetype kStreamBufferBytes = kRate / 25 * kFrameBytes;  // 40 ms: the server's latency follows it
constexpr qint64 kLeadInBytes = kRate / 25 * kFrameBytes;  // 40 ms before the first sound of a fresh stream
constexpr qint64 kRestartLeadInBytes = kRate / 100 * kFrameBytes;  // 10 ms; up to 1.1 ms was lost
constexpr qint64 kMaxTimerMs = std::numeric_limits<int>::max();
constexpr std::size_t kCacheEntries = 8;

QByteArray ReadResource(const QString &path)
{
    QFile f(path);
    if (!f.open(QIODevice::ReadOnly))
        return {};
    return f.readAll();
}

struct TSoundStore {
    QByteArray beep = ReadResource(QStringLiteral(":/sounds/beep.wav"));
    QByteArray horn = ReadResource(QStringLiteral(":/sounds/horn.wav"));
};

const TSoundStore &Store()
{
    static const TSoundStore store;
    return store;
}

quint16 U16(const char *p) { return qFromLittleEndian<quint16>(p); }
quint32 U32(const char *p) { return qFromLittleEndian<quint32>(p); }

QAudioFormat StreamFormat()
{
    QAudioFormat f;
    f.setSampleRate(kRate);
    f.setChannelCount(2);
    f.setSampleFormat(QAudioFormat::Int16);
    return f;
}

} // namespace

QByteArray AerokickSoundData(const QString &name)
{
    if (name.compare(QLatin1String("Resource_Beep"), Qt::CaseInsensitive) == 0)
        return Store().beep;
    if (name.compare(QLatin1String("Resource_Horn"), Qt::CaseInsensitive) == 0)
        return Store().horn;
    return {};
}

std::optional<TWavFormat> AerokickParseWav(const QByteArray &image)
{
    const char *b = image.constData();
    const qint64 size = image.size();
    if (size < 12 || std::memcmp(b, "RIFF", 4) != 0 || std::memcmp(b + 8, "WAVE", 4) != 0)
        return std::nullopt;
    // Chunks past the declared RIFF length are not part of the file.
    const qint64 end = std::min<qint64>(size, 8 + qint64(U32(b + 4)));

    TWavFormat w;
    bool haveFmt = false;
    bool haveData = false;
    qint64 pos = 12;
    while (pos + 8 <= end && !(haveFmt && haveData)) {
        const char *id = b + pos;
        const qint64 len = U32(b + pos + 4);
        const qint64 body = pos + 8;
        if (body + len > end)
            break;  // a truncated chunk: nothing after it can be trusted
        if (!haveFmt && std::memcmp(id, "fmt ", 4) == 0) {
            if (len < 16)
                return std::nullopt;
            const char *f = b + body;
            const int tag = U16(f);
            w.channels = U16(f + 2);
            w.sampleRate = int(U32(f + 4));
            const quint32 byteRate = U32(f + 8);
            const int blockAlign = U16(f + 12);
            w.bitsPerSample = U16(f + 14);
            if (tag != 1 || (w.channels != 1 && w.channels != 2) || w.sampleRate != kRate
                || w.bitsPerSample != 16 || blockAlign != w.channels * 2
                || byteRate != quint32(kRate * blockAlign))
                return std::nullopt;
            w.fmtOffset = body;
            w.fmtSize = len;
            haveFmt = true;
        } else if (!haveData && std::memcmp(id, "data", 4) == 0) {
            w.dataOffset = body;
            w.dataSize = len;
            haveData = true;
        }
        pos = body + len + (len & 1);  // chunks are padded to an even length
    }
    if (!haveFmt || !haveData)
        return std::nullopt;
    w.dataSize -= w.dataSize % (w.channels * 2);
    return w;
}

QByteArray AerokickStereoPcm(const QByteArray &image)
{
    const auto w = AerokickParseWav(image);
    if (!w || w->dataSize == 0)
        return {};
    const char *src = image.constData() + w->dataOffset;
    const qsizetype samples = w->dataSize / 2;
    const qsizetype frames = samples / w->channels;
    QByteArray out(frames * kFrameBytes, Qt::Uninitialized);
    auto *dst = reinterpret_cast<qint16 *>(out.data());
    if (w->channels == 2) {
        for (qsizetype i = 0; i < samples; ++i)
            dst[i] = qFromLittleEndian<qint16>(src + 2 * i);
    } else {
        for (qsizetype i = 0; i < frames; ++i)
            dst[2 * i] = dst[2 * i + 1] = qFromLittleEndian<qint16>(src + 2 * i);
    }
    return out;
}

QByteArray AerokickStreamImage(const QByteArray &pcm, qint64 leadIn, qint64 tail)
{
    const qint64 whole = (pcm.size() + kFrameBytes - 1) / kFrameBytes * kFrameBytes;
    QByteArray out(leadIn + whole + tail, '\0');
    std::memcpy(out.data() + leadIn, pcm.constData(), size_t(pcm.size()));
    return out;
}

void AerokickScaleVolume(char *pcm, qint64 bytes, int percent)
{
    if (percent >= 100)
        return;
    const double v = std::max(percent, 0) / 100.0;
    const double gain = v * v * v;
    auto *samples = reinterpret_cast<qint16 *>(pcm);
    for (qint64 i = 0, n = bytes / 2; i < n; ++i)
        samples[i] = static_cast<qint16>(std::lround(samples[i] * gain));
}

struct TPulseSoundPlayer::TShared {
    std::atomic<bool> hasOutput{false};
    std::atomic<bool> looked{false};  // the first look is news even when it finds nothing
    std::atomic<int> volume{100};
    std::mutex handlerLock;
    std::function<void()> onOutputChanged;
};

// Owns the stream and everything it touches; all of it runs on the player's thread.
class TPulseSoundPlayer::TWorker : public QObject {
public:
    TWorker(int closeAfterIdleMs, std::shared_ptr<TShared> shared)
        : fStream([this] { QMetaObject::invokeMethod(this, [this] { OnBroken(); }, Qt::QueuedConnection); })
        , fPlan(closeAfterIdleMs)
        , fShared(std::move(shared))
    {
        fCloseTimer.setSingleShot(true);
        connect(&fCloseTimer, &QTimer::timeout, this, [this] { CloseIfQuiet(); });
        fClock.start();
    }

    ~TWorker() override
    {
        fClosing = true;
        fCloseTimer.stop();
    }

    // First thing on the thread: learn whether there is an output, and follow its changes.
    void Start()
    {
        fDevices = new QMediaDevices(this);
        connect(fDevices, &QMediaDevices::audioOutputsChanged, this, [this] { OnOutputsChanged(); });
        UpdateHasOutput();
    }

    void PlayNow(const QByteArray &image)
    {
        if (fClosing)
            return;
        ++fStats.requests;
        const QByteArray pcm = PcmFor(image);
        if (pcm.isEmpty()) {
            ++fStats.rejected;
            return;
        }
        const qint64 now = fClock.elapsed();
        const bool fresh = fPlan.Use(now) == TStreamPlan::TStep::Open;
        if (fresh && !OpenStream()) {
            ++fStats.noDevice;
            return;
        }
        // The whole sound at once: the server holds it, so a busy machine cannot starve it (fed
        // 40 ms at a time from a 5 ms timer, 4 of 20 horns broke with both cores busy). Silence
        // goes first: a fresh stream wants a moment, and one that ran dry or was flushed
        // restarts by the server rewinding, which drops its first millisecond or so. Silence
        // after it too: a sound shorter than the prebuffer would never start.
        QByteArray out = AerokickStreamImage(pcm, fresh ? kLeadInBytes : kRestartLeadInBytes, kStreamBufferBytes);
        const qint64 n = out.size();
        AerokickScaleVolume(out.data(), n, fShared->volume.load(std::memory_order_relaxed));
        // Whatever of the last sound is still queued gives way to this one.
        if (!fresh)
            fStream.Flush();
        if (!fStream.Write(out.constData(), n)) {
            ++fStats.noDevice;
            return;
        }
        ++fStats.started;
        fPlayingUntil = now + n * 1000 / (kRate * kFrameBytes);
        ArmClose();
    }

    void PrepareNow()
    {
        if (fClosing)
            return;
        ++fStats.prepared;
        if (fPlan.Use(fClock.elapsed()) == TStreamPlan::TStep::Open) {
            // Nothing is written: the stream waits, open and unstarted, for the first sound.
            if (!OpenStream())
                return;
        }
        ArmClose();
    }

    TPulseSoundPlayer::TStats Stats() const { return fStats; }

private:
    struct TCached {
        QByteArray image;  // held so its address cannot be reused by another image
        QByteArray pcm;
    };

    // Conversion once per distinct image; the callers pass the same kept resource each time.
    QByteArray PcmFor(const QByteArray &image)
    {
        for (const TCached &c : fCache) {
            if (c.image.constData() == image.constData() && c.image.size() == image.size())
                return c.pcm;
        }
        QByteArray pcm = AerokickStereoPcm(image);
        if (pcm.isEmpty())
            return {};
        ++fStats.converted;
        if (fCache.size() >= kCacheEntries)
            fCache.pop_front();
        fCache.push_back({image, pcm});
        return pcm;
    }

    void ArmClose()
    {
        if (fPlan.IsOpen())
            fCloseTimer.start(int(std::clamp<qint64>(fPlan.CloseDue() - fClock.elapsed(), 0, kMaxTimerMs)));
    }

    void CloseIfQuiet()
    {
        const qint64 now = fClock.elapsed();
        if (fPlan.Check(now, now < fPlayingUntil) == TStreamPlan::TStep::Close) {
            ++fStats.idleCloses;
            DropStream();
        } else if (fPlan.IsOpen()) {
            // Used again since the timer was set, or a sound longer than the quiet spell plays.
            fCloseTimer.start(int(std::clamp<qint64>(
                std::max(fPlan.CloseDue(), fPlayingUntil) - now, 0, kMaxTimerMs)));
        }
    }

    bool OpenStream()
    {
        if (!fStream.Open(kStreamBufferBytes)) {
            fOpenFailed = true;
            SetHasOutput(false);
            return false;
        }
        fStreamDevice = QMediaDevices::defaultAudioOutput();
        fOpenFailed = false;
        fPlan.Opened();
        ++fStats.streamOpens;
        SetHasOutput(true);
        return true;
    }

    // The server went away under an open stream; the next sound tries a new connection.
    void OnBroken()
    {
        if (fClosing || !fStream.IsBroken())
            return;  // an old notice: the stream open now is another
        fOpenFailed = true;
        DropStream();
        SetHasOutput(false);
    }

    void OnOutputsChanged()
    {
        fOpenFailed = false;
        // A stream left on a device that is no longer the default would play where nobody listens.
        if (fStream.IsOpen() && fStreamDevice != QMediaDevices::defaultAudioOutput())
            DropStream();
        UpdateHasOutput();
    }

    void UpdateHasOutput()
    {
        const QAudioDevice device = QMediaDevices::defaultAudioOutput();
        SetHasOutput(!fOpenFailed && !device.isNull() && device.isFormatSupported(StreamFormat()));
    }

    void SetHasOutput(bool has)
    {
        const bool before = fShared->hasOutput.exchange(has, std::memory_order_relaxed);
        if (fShared->looked.exchange(true) && before == has)
            return;
        std::lock_guard lock(fShared->handlerLock);
        if (fShared->onOutputChanged)
            fShared->onOutputChanged();
    }

    void DropStream()
    {
        fCloseTimer.stop();
        fPlan.Closed();
        fStream.Close();
    }

    TPulseStream fStream;
    QAudioDevice fStreamDevice;  // the default output when the stream opened
    QMediaDevices *fDevices = nullptr;
    QTimer fCloseTimer{this};
    QElapsedTimer fClock;
    qint64 fPlayingUntil = 0;  // on fClock: when the last sound written has played out
    TStreamPlan fPlan;
    std::shared_ptr<TShared> fShared;
    bool fOpenFailed = false;
    bool fClosing = false;
    std::deque<TCached> fCache;
    TPulseSoundPlayer::TStats fStats;
};

TPulseSoundPlayer::TPulseSoundPlayer(int closeAfterIdleMs, TStartThread start)
    : fShared(std::make_shared<TShared>())
    , fThread(new QThread)
    , fWorker(new TWorker(closeAfterIdleMs, fShared))
{
    fThread->setObjectName(QStringLiteral("AerokickSound"));
    fWorker->moveToThread(fThread);
    // Deleted on its own thread as the thread finishes, so the stream closes where it lives.
    QObject::connect(fThread, &QThread::finished, fWorker, &QObject::deleteLater);
    if (start == TStartThread::Now)
        StartThread();
}

void TPulseSoundPlayer::StartThread() const
{
    if (fThreadStarted)
        return;
    fThreadStarted = true;
    fThread->start();
    QMetaObject::invokeMethod(fWorker, [w = fWorker] { w->Start(); }, Qt::QueuedConnection);
}

TPulseSoundPlayer::~TPulseSoundPlayer()
{
    if (!fThreadStarted) {
        // Never used: the worker never ran, so it goes here.
        delete fWorker;
        delete fThread;
        return;
    }
    fThread->quit();
    // A sound server that never answers must not hold up the program's exit.
    if (!fThread->wait(QDeadlineTimer(3000))) {
        qWarning("AerokickSound: audio thread did not stop; leaving it behind");
        return;
    }
    delete fThread;
}

void TPulseSoundPlayer::Play(TSoundSignal signal)
{
    PlayImage(signal == TSoundSignal::Beep ? fBeep : fHorn);
}

void TPulseSoundPlayer::PlayImage(const QByteArray &wavImage)
{
    StartThread();
    QMetaObject::invokeMethod(fWorker, [w = fWorker, wavImage] { w->PlayNow(wavImage); },
                              Qt::QueuedConnection);
}

void TPulseSoundPlayer::Prepare()
{
    StartThread();
    QMetaObject::invokeMethod(fWorker, [w = fWorker] { w->PrepareNow(); }, Qt::QueuedConnection);
}

bool TPulseSoundPlayer::HasOutput() const
{
    return fShared->hasOutput.load(std::memory_order_relaxed);
}

void TPulseSoundPlayer::SetOutputChangedHandler(std::function<void()> handler)
{
    const bool wanted = bool(handler);
    {
        std::lock_guard lock(fShared->handlerLock);
        fShared->onOutputChanged = std::move(handler);
        // Set after the sound thread's first look, it hears of that look at once.
        if (fShared->onOutputChanged && fShared->looked.load())
            fShared->onOutputChanged();
    }
    // Someone waits to hear whether there is an output: the thread must look.
    if (wanted)
        StartThread();
}

void TPulseSoundPlayer::SetVolume(int percent)
{
    fShared->volume.store(std::clamp(percent, 0, 100), std::memory_order_relaxed);
}

TPulseSoundPlayer::TStats TPulseSoundPlayer::Stats() const
{
    Q_ASSERT(QThread::currentThread() != fThread);
    StartThread();
    TStats s;
    QMetaObject::invokeMethod(fWorker, [w = fWorker, &s] { s = w->Stats(); },
                              Qt::BlockingQueuedConnection);
    return s;
}
