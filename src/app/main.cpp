// Program block: the toolkit, the match controller, the main window, the message loop.
#include "AerokickApplication.h"
#include "AerokickCommandLine.h"
#include "AerokickMainFrm.h"
#include "AerokickPictures.h"
#include "AerokickSettings.h"
#include "AerokickStartupProbe.h"

#include <QCommandLineParser>
#include <QPointer>

int main(int argc, char **argv)
{
    if (const auto exported = RunCommandLineExport(argc, argv))
        return *exported;
    TAerokickApplication app(argc, argv);
    AerokickLoadGermanTranslation(app);
    app.setWindowIcon(AerokickPictures::AppIcon());
    QCommandLineParser options;
    options.addHelpOption();
    const QCommandLineOption audienceScreen(
        "audience-screen", QString::fromUtf8("Zuschauer-Anzeige beim Start auf Bildschirm N öffnen (ab 1)."), "N");
    options.addOption(audienceScreen);
    options.process(app);

    // Message boxes belong to the main window, so they open over it and not on the audience's screen.
    QPointer<QWidget> dialogParent;
    TAerokickServices services = TAerokickServices::Production([&dialogParent] { return dialogParent.data(); });
    services.settings = std::make_shared<TAerokickSettings>();
    TMatchController match(std::make_unique<TSoccerManager>(TSoccerManager::TOpen::Later), services.ticks, services.sound);
    TAerokickMainDlg AerokickMainDlg(services, &match, nullptr, TAerokickMainDlg::TStart::AfterFirstPaint);
    dialogParent = &AerokickMainDlg;
    // A large year loads in steps, so the window keeps painting and taking keys.
    AerokickMainDlg.SetArchivStepMs(40);
    TAerokickApplication::SetErrorHandler([&](const QString &text) { AerokickMainDlg.Dialogs().ShowMessage(text); });
    TStartupProbe::Install(&AerokickMainDlg);
    AerokickMainDlg.ShowAsLastTime();
    if (options.isSet(audienceScreen)) {
        bool ok = false;
        const int n = options.value(audienceScreen).toInt(&ok);
        // A number that names no screen still opens the window, where it would open by F2.
        AerokickMainDlg.ShowAudience(ok && n >= 1 ? n - 1 : -1);
    }
    const int rc = app.exec();
    TAerokickApplication::SetErrorHandler({});
    return rc;
}
