// Program block: the toolkit, the one main window, the message loop.
#include "AerokickApplication.h"
#include "AerokickCommandLine.h"
#include "AerokickMainFrm.h"
#include "AerokickPictures.h"
#include "AerokickStartupProbe.h"

int main(int argc, char **argv)
{
    if (const auto exported = RunCommandLineExport(argc, argv))
        return *exported;
    TAerokickApplication app(argc, argv);
    AerokickLoadGermanTranslation(app);
    app.setWindowIcon(AerokickPictures::AppIcon());
    TAerokickMainDlg AerokickMainDlg;
    TAerokickApplication::SetErrorHandler([&](const QString &text) { AerokickMainDlg.Dialogs().ShowMessage(text); });
    TStartupProbe::Install(&AerokickMainDlg);
    AerokickMainDlg.show();
    const int rc = app.exec();
    TAerokickApplication::SetErrorHandler({});
    return rc;
}
