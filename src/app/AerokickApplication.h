// The application object: an error that escapes an event handler is shown, and the program goes on.
#pragma once

#include <QApplication>
#include <functional>

class TAerokickApplication : public QApplication {
public:
    TAerokickApplication(int &argc, char **argv);
    bool notify(QObject *receiver, QEvent *event) override;
    // Shows an escaped error; the main window routes it to its dialog service.
    static void SetErrorHandler(std::function<void(const QString &)> handler);
    static void ShowError(const QString &text);
};
