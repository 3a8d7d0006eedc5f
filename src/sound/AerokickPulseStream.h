// A PulseAudio playback stream written from one thread, with nothing that ticks while it is quiet.
#pragma once

#include <QtGlobal>

#include <atomic>
#include <functional>

struct pa_context;
struct pa_stream;
struct pa_threaded_mainloop;

// 16-bit stereo at 44.1 kHz to the default output. Qt's sink wakes its thread every 20 ms while
// open even when nothing is written; this one sleeps until it is written to.
class TPulseStream {
public:
    // onBroken runs on the PulseAudio thread when the server goes away or the stream fails.
    explicit TPulseStream(std::function<void()> onBroken);
    ~TPulseStream();
    TPulseStream(const TPulseStream &) = delete;
    TPulseStream &operator=(const TPulseStream &) = delete;

    // Connects (once) and opens the stream with a target buffer of bufferBytes; false if there is
    // no server or no output. Never starts a server.
    bool Open(qint64 bufferBytes);
    // Closes the stream; the connection stays for the next Open().
    void Close();
    bool IsOpen() const { return fStream != nullptr; }
    // The open stream has failed since (the server went away); a notice from onBroken may be
    // older than the stream open now, so check here.
    bool IsBroken() const { return fBroken; }

    // Queues the bytes after what is queued; false once broken.
    bool Write(const char *data, qint64 bytes);
    // Drops what is queued and not yet played.
    void Flush();

private:
    bool Connect();
    void Disconnect();
    static void OnContextState(pa_context *c, void *self);
    static void OnStreamState(pa_stream *s, void *self);

    std::function<void()> fOnBroken;
    pa_threaded_mainloop *fLoop = nullptr;
    pa_context *fContext = nullptr;
    pa_stream *fStream = nullptr;
    bool fRunning = false;              // under the loop's lock
    std::atomic<bool> fBroken{false};
};
