// The PulseAudio playback stream of the sound thread.
#include "AerokickPulseStream.h"

#include <pulse/context.h>
#include <pulse/stream.h>
#include <pulse/thread-mainloop.h>

#include <utility>

namespace {

// The lock of the PulseAudio thread for one scope.
class TLocked {
public:
    explicit TLocked(pa_threaded_mainloop *loop)
        : fLoop(loop)
    {
        // Locks in the constructor and unlocks in the destructor, so each return path inside a
        // scope releases the loop; copying is deleted because a copy would unlock twice.
        pa_threaded_mainloop_lock(fLoop);
    }
    ~TLocked() { pa_threaded_mainloop_unlock(fLoop); }
    TLocked(const TLocked &) = delete;
    TLocked &operator=(const TLocked &) = delete;

private:
    pa_threaded_mainloop *fLoop;
};

// Waits, holding the loop's lock, until the state is `ready`; false once it cannot get there.
template <typename TState, typename TGet, typename TGood>
bool WaitReady(pa_threaded_mainloop *loop, TGet state, TState ready, TGood good)
{
    // pa_threaded_mainloop_wait releases the lock while it sleeps and takes it back on wake-up;
    // the wake-up comes from the state callbacks' signal, so a wait without such a callback would
    // never return.
    for (;;) {
        const TState now = state();
        if (now == ready)
            return true;
        // A state that is not good (failed or terminated) can never become ready.
        if (!good(now))
            return false;
        pa_threaded_mainloop_wait(loop);
    }
}

} // namespace

TPulseStream::TPulseStream(std::function<void()> onBroken)
    : fOnBroken(std::move(onBroken))
{
}

TPulseStream::~TPulseStream()
{
    Disconnect();
}

bool TPulseStream::Connect()
{
    fLoop = pa_threaded_mainloop_new();
    if (!fLoop)
        return false;
    // The loop never ran, so it is freed here directly; fLoop stays null and Disconnect() has
    // nothing to do.
    if (pa_threaded_mainloop_start(fLoop) < 0) {
        pa_threaded_mainloop_free(fLoop);
        fLoop = nullptr;
        return false;
    }
    bool ok = false;
    {
        TLocked lock(fLoop);
        fContext = pa_context_new(pa_threaded_mainloop_get_api(fLoop), "Aerokick");
        if (fContext) {
            // Set before connecting, so each state change wakes WaitReady below.
            pa_context_set_state_callback(fContext, &TPulseStream::OnContextState, this);
            // A program that starts a sound server of its own would hide that there is none.
            ok = pa_context_connect(fContext, nullptr, PA_CONTEXT_NOAUTOSPAWN, nullptr) >= 0
                 && WaitReady(
                     fLoop, [this] { return pa_context_get_state(fContext); }, PA_CONTEXT_READY,
                     [](pa_context_state_t st) { return PA_CONTEXT_IS_GOOD(st); });
        }
    }
    // Runs after the lock scope has ended: Disconnect() locks on its own and then stops the loop
    // thread.
    if (!ok)
        Disconnect();
    return ok;
}

void TPulseStream::Disconnect()
{
    if (!fLoop)
        return;
    // The stream belongs to the context, so it goes first.
    Close();
    {
        TLocked lock(fLoop);
        if (fContext) {
            // Cleared first so teardown wakes nobody through a half-dismantled object.
            pa_context_set_state_callback(fContext, nullptr, nullptr);
            pa_context_disconnect(fContext);
            pa_context_unref(fContext);
            fContext = nullptr;
        }
    }
    // Outside the lock scope, because stopping waits for the loop thread.
    pa_threaded_mainloop_stop(fLoop);
    pa_threaded_mainloop_free(fLoop);
    fLoop = nullptr;
}

bool TPulseStream::Open(qint64 bufferBytes)
{
    // An open stream is kept as it is; a different bufferBytes has no effect.
    if (fStream)
        return true;
    if (fLoop) {
        bool ready;
        {
            TLocked lock(fLoop);
            // fContext is set whenever fLoop is: a failed Connect() leaves both null.
            ready = pa_context_get_state(fContext) == PA_CONTEXT_READY;
        }
        if (!ready)
            Disconnect();  // the server went away since: connect afresh
    }
    if (!fLoop && !Connect())
        return false;

    TLocked lock(fLoop);
    // 2 bytes × 2 channels = 4 bytes per frame, matching kFrameBytes.
    const pa_sample_spec format{PA_SAMPLE_S16LE, 44100, 2};
    fStream = pa_stream_new(fContext, "Aerokick", &format, nullptr);
    if (!fStream)
        return false;
    pa_stream_set_state_callback(fStream, &TPulseStream::OnStreamState, this);
    // Only the target is ours; the rest as the server sees fit (prebuffer and request sizes).
    pa_buffer_attr attr;
    // uint32_t(-1) leaves a value to the server.
    attr.maxlength = uint32_t(-1);
    attr.tlength = uint32_t(bufferBytes);
    attr.prebuf = uint32_t(-1);
    attr.minreq = uint32_t(-1);
    attr.fragsize = uint32_t(-1);
    // With ADJUST_LATENCY the target length sets the overall latency, e.g. 7056 bytes / 4 = 1764
    // frames = 40 ms at 44100 Hz.
    const bool ok = pa_stream_connect_playback(fStream, nullptr, &attr, PA_STREAM_ADJUST_LATENCY, nullptr, nullptr) >= 0
                    && WaitReady(
                        fLoop, [this] { return pa_stream_get_state(fStream); }, PA_STREAM_READY,
                        [](pa_stream_state_t st) { return PA_STREAM_IS_GOOD(st); });
    // fRunning is set only after the wait, so a failure while opening is not reported through
    // onBroken; fBroken is reset so an earlier stream's failure does not mark this one.
    fRunning = ok;
    fBroken = false;
    if (!ok) {
        pa_stream_set_state_callback(fStream, nullptr, nullptr);
        pa_stream_disconnect(fStream);
        pa_stream_unref(fStream);
        fStream = nullptr;
    }
    return ok;
}

void TPulseStream::Close()
{
    if (!fStream)
        return;
    TLocked lock(fLoop);
    pa_stream_set_state_callback(fStream, nullptr, nullptr);
    pa_stream_disconnect(fStream);
    pa_stream_unref(fStream);
    fStream = nullptr;
    fRunning = false;
}

void TPulseStream::Flush()
{
    if (!fStream)
        return;
    TLocked lock(fLoop);
    // Not waited on: Flush() returns before the server has dropped the queued data.
    if (pa_operation *op = pa_stream_flush(fStream, nullptr, nullptr))
        pa_operation_unref(op);
}

bool TPulseStream::Write(const char *data, qint64 bytes)
{
    if (!fStream)
        return false;
    TLocked lock(fLoop);
    // With no free callback PulseAudio copies the data, so the caller may reuse its buffer; writes
    // append after what is queued.
    return pa_stream_write(fStream, data, size_t(bytes), nullptr, 0, PA_SEEK_RELATIVE) >= 0;
}

void TPulseStream::OnContextState(pa_context *, void *self)
{
    pa_threaded_mainloop_signal(static_cast<TPulseStream *>(self)->fLoop, 0);
}

void TPulseStream::OnStreamState(pa_stream *s, void *self)
{
    // A lost server ends the stream too. Only a stream that was running is news; a failed
    // opening is Open()'s answer.
    auto *me = static_cast<TPulseStream *>(self);
    // Runs on the loop thread with the lock held, which guards fRunning.
    if (me->fRunning && !PA_STREAM_IS_GOOD(pa_stream_get_state(s))) {
        me->fRunning = false;
        me->fBroken = true;
        me->fOnBroken();
    }
    // Signalled in every case so WaitReady in Open() sees the outcome.
    pa_threaded_mainloop_signal(me->fLoop, 0);
}
