// The seams between the program and the outside world: tick source, sound output and dialogs.
#pragma once

#include <QByteArray>
#include <QString>
#include <functional>

// Monotonic milliseconds; only differences are used.
class ITickSource {
public:
    virtual ~ITickSource() = default;
    virtual qint64 Ticks() = 0;
};

// The start signal's sounds.
enum class TSoundSignal { Beep, Horn };

// Plays a signal at once, replacing any sound still playing; never blocks.
class ISoundPlayer {
public:
    virtual ~ISoundPlayer() = default;
    virtual void Play(TSoundSignal signal) = 0;
    // A sound may come soon (teams are chosen, a set runs): the output may be opened ahead, so
    // the first beep of a start signal is not late.
    virtual void Prepare() {}
    // Whether a sound can be heard at all: false when no audio output could be found or opened.
    virtual bool HasOutput() const { return true; }
    // Called, on any thread, whenever HasOutput() may have changed; an empty function stops it.
    virtual void SetOutputChangedHandler(std::function<void()> handler) { (void)handler; }
    // Loudness of the sounds to come, 0 to 100.
    virtual void SetVolume(int percent) { (void)percent; }
};

class IDialogService {
public:
    virtual ~IDialogService() = default;
    // Message box with one OK button.
    virtual void ShowMessage(const QString &text) = 0;
    // Warning with Yes and No, Yes the default; onYes runs only on Yes.
    virtual void AskWarning(const QString &text, const std::function<void()> &onYes) = 0;
    // A file to write, chosen in a file dialog; empty when the operator cancels.
    virtual QString AskSaveFileName(const QString &title, const QString &suggested, const QString &filter)
    {
        (void)title, (void)suggested, (void)filter;
        return {};
    }
    // A file to read, chosen in a file dialog; empty when the operator cancels.
    virtual QString AskOpenFileName(const QString &title, const QString &filter)
    {
        (void)title, (void)filter;
        return {};
    }
};
