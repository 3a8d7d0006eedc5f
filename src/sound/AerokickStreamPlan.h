// When the sound thread opens and closes its stream, apart from Qt so a test can drive the clock.
#pragma once

#include <QtGlobal>

// The stream opens for a sound or a Prepare() and closes once nothing has been asked of it for
// closeAfterMs: an open stream keeps the sound server and a real device awake.
class TStreamPlan {
public:
    enum class TStep { Nothing, Open, Close };

    explicit TStreamPlan(qint64 closeAfterMs)
        : fCloseAfter(closeAfterMs)
    {
    }

    // A sound or a Prepare() at `now`; Open when there is no stream to use.
    TStep Use(qint64 now)
    {
        fLastUse = now;
        return fOpen ? TStep::Nothing : TStep::Open;
    }

    void Opened() { fOpen = true; }
    // Closed by the plan, or the open failed, or the server went away.
    void Closed() { fOpen = false; }
    bool IsOpen() const { return fOpen; }

    // When the stream may close, on the same clock as `now`; meaningless while closed.
    qint64 CloseDue() const { return fLastUse + fCloseAfter; }

    // At the close timer: a sound still playing keeps the stream, whatever the time.
    TStep Check(qint64 now, bool playing) const
    {
        return fOpen && !playing && now >= CloseDue() ? TStep::Close : TStep::Nothing;
    }

private:
    qint64 fCloseAfter;
    qint64 fLastUse = 0;
    bool fOpen = false;
};
