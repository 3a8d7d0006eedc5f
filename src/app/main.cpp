// Program block: the toolkit, the match controller, the main window, the message loop.
#include "AerokickApplication.h"
#include "AerokickMainFrm.h"
#include "AerokickPictures.h"
#include "AerokickStartupProbe.h"

int main(int argc, char **argv)
{
    TAerokickApplication app(argc, argv);
    AerokickLoadGermanTranslation(app);
    app.setWindowIcon(AerokickPictures::AppIcon());
    TAerokickServices services = TAerokickServices::Production();
    TMatchController match(std::make_unique<TSoccerManager>(), services.ticks, services.sound);
    TAerokickMainDlg AerokickMainDlg(services, &match);
    TAerokickApplication::SetErrorHandler([&](const QString &text) { AerokickMainDlg.Dialogs().ShowMessage(text); });
    TStartupProbe::Install(&AerokickMainDlg);
    AerokickMainDlg.show();
    const int rc = app.exec();
    TAerokickApplication::SetErrorHandler({});
    return rc;
}
