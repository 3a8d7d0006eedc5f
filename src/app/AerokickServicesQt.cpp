// The production forms of the seams: monotonic ticks, the PulseAudio player and message boxes.
#include "AerokickServices.h"

#include "AerokickSound.h"

#include <QElapsedTimer>
#include <QFileDialog>
#include <QMessageBox>

namespace {

// Ticks are milliseconds since this source was built, because the constructor starts the timer;
// the first reading is near zero and later readings never go backward.
class TQtTickSource : public ITickSource {
public:
    TQtTickSource() { fTimer.start(); }
    qint64 Ticks() override { return fTimer.elapsed(); }

private:
    QElapsedTimer fTimer; // monotonic clock
};

class TQtDialogService : public IDialogService {
public:
    // The parent is asked for again at each dialog, so the window it names may change or appear
    // after the services are made.
    explicit TQtDialogService(std::function<QWidget *()> parent) : fParent(std::move(parent)) {}
    void ShowMessage(const QString &text) override
    {
        QMessageBox box(QMessageBox::NoIcon, "KAVRO AEROKICK", text, QMessageBox::Ok, Parent());
        box.exec();
    }
    void AskWarning(const QString &text, const std::function<void()> &onYes) override
    {
        QMessageBox box(QMessageBox::Warning, "KAVRO AEROKICK", text, QMessageBox::Yes | QMessageBox::No, Parent());
        // Yes is the default button, so Enter confirms, and onYes runs only when the box returns
        // Yes.
        box.setDefaultButton(QMessageBox::Yes);
        if (box.exec() == QMessageBox::Yes)
            onYes();
    }
    QString AskSaveFileName(const QString &title, const QString &suggested, const QString &filter) override
    {
        // An empty string comes back when the operator cancels the file dialog.
        return QFileDialog::getSaveFileName(Parent(), title, suggested, filter);
    }
    QString AskOpenFileName(const QString &title, const QString &filter) override
    {
        return QFileDialog::getOpenFileName(Parent(), title, QString(), filter);
    }

private:
    // With no callback, or one that returns null, the dialog opens without a parent window.
    QWidget *Parent() const { return fParent ? fParent() : nullptr; }
    std::function<QWidget *()> fParent;
};

} // namespace

TAerokickServices TAerokickServices::Production(std::function<QWidget *()> dialogParent)
{
    // Only ticks, sound and dialogs are given, so settings keeps its default null; the player gets
    // its default idle-close delay and starts its thread on first use.
    return {std::make_shared<TQtTickSource>(),
            std::make_shared<TPulseSoundPlayer>(TPulseSoundPlayer::kDefaultCloseAfterIdleMs,
                                               TPulseSoundPlayer::TStartThread::OnFirstUse),
            std::make_shared<TQtDialogService>(std::move(dialogParent))};
}
