// What the sound thread writes to its stream, apart from the player so a test can read it.
#pragma once

#include <QByteArray>
#include <QIODevice>

#include <algorithm>
#include <cstring>
#include <limits>

constexpr int kFrameBytes = 4; // 16-bit stereo

// The stream's content: lead-in silence, the sound, then silence for ever.
class TPcmSource : public QIODevice {
public:
    using QIODevice::QIODevice;

    // A fresh stream starts frame-aligned with nothing delivered.
    void Restart()
    {
        fDelivered = 0;
        fPcm.clear();
        fPos = 0;
    }

    // Swaps in a sound; leadIn bytes of silence come first.
    void SetSound(const QByteArray &pcm, qint64 leadIn)
    {
        // Keep the frame grid if the sink ever asked for a partial frame.
        const qint64 misalign = fDelivered % kFrameBytes;
        fPcm = pcm;
        fPos = -(leadIn + (misalign ? kFrameBytes - misalign : 0));
    }

    qint64 RemainingBytes() const { return std::max<qint64>(0, fPcm.size() - fPos); }

    bool isSequential() const override { return true; }
    // The sink shrinks its prebuffer to a small reported size; the stream is endless.
    qint64 bytesAvailable() const override
    {
        return std::numeric_limits<qint32>::max() + QIODevice::bytesAvailable();
    }

protected:
    // Always the full length: a short read is taken as the end of the stream and cuts the sound.
    qint64 readData(char *data, qint64 maxlen) override
    {
        if (maxlen <= 0)
            return 0;
        qint64 done = 0;
        if (fPos < 0) {
            const qint64 n = std::min(-fPos, maxlen);
            std::memset(data, 0, size_t(n));
            fPos += n;
            done = n;
        }
        if (done < maxlen && fPos < fPcm.size()) {
            const qint64 n = std::min(fPcm.size() - fPos, maxlen - done);
            std::memcpy(data + done, fPcm.constData() + fPos, size_t(n));
            fPos += n;
            done += n;
        }
        if (done < maxlen)
            std::memset(data + done, 0, size_t(maxlen - done));
        fDelivered += maxlen;
        return maxlen;
    }

    qint64 writeData(const char *, qint64) override { return -1; }

private:
    QByteArray fPcm;
    qint64 fPos = 0;
    qint64 fDelivered = 0;
};

