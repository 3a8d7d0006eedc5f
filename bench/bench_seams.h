// Silent seams for the window benchmarks: no time passes, no sound plays, no dialog opens.
#pragma once

#include "AerokickSeams.h"

class NoTicks : public ITickSource {
public:
    qint64 Ticks() override { return 0; }
};
class NoSound : public ISoundPlayer {
public:
    void Play(TSoundSignal) override {}
};
class NoDialogs : public IDialogService {
public:
    void ShowMessage(const QString &) override {}
    void AskWarning(const QString &, const std::function<void()> &) override {}
};
