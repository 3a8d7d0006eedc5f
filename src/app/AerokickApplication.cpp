// Catches errors where events are delivered: an exception must not cross Qt's event loop.
#include "AerokickApplication.h"

#include "AerokickErrorText.h"

#include <QMessageBox>
#include <QScopeGuard>
#include <QThread>
#include <exception>

namespace {
std::function<void(const QString &)> &handler()
{
    static std::function<void(const QString &)> h;
    return h;
}
bool gShowing = false;
} // namespace

TAerokickApplication::TAerokickApplication(int &argc, char **argv) : QApplication(argc, argv) {}

void TAerokickApplication::SetErrorHandler(std::function<void(const QString &)> h) { handler() = std::move(h); }

void TAerokickApplication::ShowError(const QString &text)
{
    // Events of the sound thread pass here too; a message box belongs to the window's thread.
    if (QThread::currentThread() != QCoreApplication::instance()->thread()) {
        QMetaObject::invokeMethod(QCoreApplication::instance(), [text] { ShowError(text); }, Qt::QueuedConnection);
        return;
    }
    // An error raised while its own message is open is not stacked on top of it.
    if (gShowing)
        return;
    gShowing = true;
    const auto done = qScopeGuard([] { gShowing = false; });
    try {
        if (handler())
            handler()(text);
        else
            QMessageBox::critical(nullptr, "KAVRO AEROKICK", text);
    } catch (...) {
        // Showing an error must not raise another.
    }
}

bool TAerokickApplication::notify(QObject *receiver, QEvent *event)
{
    try {
        return QApplication::notify(receiver, event);
    } catch (...) {
        ShowError(AerokickErrorText(std::current_exception()));
    }
    return false;
}
