// Test forms of the seams: ticks moved by hand, sounds recorded by name, scripted dialogs.
#pragma once

#include <gtest/gtest.h>

#include "AerokickSeams.h"

#include <deque>
#include <functional>
#include <string>
#include <vector>

namespace wintest {

class FakeTicks : public ITickSource {
public:
    qint64 Ticks() override { return now; }
    qint64 now = 5'000'000'000LL; // far from zero: only differences may matter
};

// Records each sound by name: "beep" or "horn".
class FakeSound : public ISoundPlayer {
public:
    void Prepare() override { ++prepared; }
    int prepared = 0;
    void Play(TSoundSignal signal) override { played.push_back(signal == TSoundSignal::Beep ? "beep" : "horn"); }
    std::vector<std::string> played;

    bool HasOutput() const override { return hasOutput; }
    void SetOutputChangedHandler(std::function<void()> handler) override { onOutputChanged = std::move(handler); }
    void SetVolume(int percent) override { volume = percent; }
    // As the sound thread does: a new state, then the handler.
    void ReportOutput(bool has)
    {
        hasOutput = has;
        if (onOutputChanged)
            onOutputChanged();
    }
    bool hasOutput = true;
    int volume = -1;
    std::function<void()> onOutputChanged;
};

// Records every message and question; questions take their answers from a script.
class ScriptedDialogs : public IDialogService {
public:
    void ShowMessage(const QString &text) override { messages.push_back(text); }
    void AskWarning(const QString &text, const std::function<void()> &onYes) override
    {
        questions.push_back(text);
        // What the program does while the question is open (its loop runs on in a real box).
        if (whileAsked)
            whileAsked(text);
        if (answers.empty()) {
            ADD_FAILURE() << "unscripted question: " << text.toStdString();
            return;
        }
        const bool yes = answers.front();
        answers.pop_front();
        if (yes)
            onYes();
    }
    QString AskSaveFileName(const QString &title, const QString &suggested, const QString &) override
    {
        return NextFileName(title, title + ": " + suggested);
    }
    QString AskOpenFileName(const QString &title, const QString &) override { return NextFileName(title, title); }
    // The next scripted answer of a file dialog, the dialog noted as asked.
    QString NextFileName(const QString &title, const QString &asked)
    {
        questions.push_back(asked);
        if (fileNames.empty()) {
            ADD_FAILURE() << "unscripted file dialog: " << title.toStdString();
            return {};
        }
        const QString name = fileNames.front();
        fileNames.pop_front();
        return name;
    }
    std::vector<QString> messages;
    std::vector<QString> questions;
    std::deque<bool> answers;
    std::deque<QString> fileNames;
    std::function<void(const QString &)> whileAsked;
};

} // namespace wintest
