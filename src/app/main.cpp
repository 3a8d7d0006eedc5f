// Program block: the toolkit, the one main window, the message loop.
#include "AerokickApplication.h"
#include "AerokickMainFrm.h"
#include "AerokickPictures.h"

#include <QTimer>

int main(int argc, char **argv)
{
    TAerokickApplication app(argc, argv);
    AerokickLoadGermanTranslation(app);
    app.setWindowIcon(AerokickPictures::AppIcon());
    TAerokickMainDlg AerokickMainDlg;
    TAerokickApplication::SetErrorHandler([&](const QString &text) { AerokickMainDlg.Dialogs().ShowMessage(text); });
    AerokickMainDlg.show();
    // For the start-up benchmark: leave as soon as the first shown window has been processed.
    if (qEnvironmentVariableIsSet("AEROKICK_QUIT_WHEN_SHOWN"))
        QTimer::singleShot(0, &app, &QCoreApplication::quit);
    const int rc = app.exec();
    TAerokickApplication::SetErrorHandler({});
    return rc;
}
