// Program block: the toolkit, the match controller, the main window, the message loop.
#include "AerokickApplication.h"
#include "AerokickCommandLine.h"
#include "AerokickLanguage.h"
#include "AerokickLiveFeed.h"
#include "AerokickMainFrm.h"
#include "AerokickPictures.h"
#include "AerokickSettings.h"
#include "AerokickStartupProbe.h"

#include <QCommandLineParser>
#include <QPointer>
#include <QTextStream>
#include <QTimer>

int main(int argc, char **argv)
{
    if (const auto exported = RunCommandLineExport(argc, argv))
        return *exported;
    if (const auto info = RunCommandLineInfo(argc, argv))
        return *info;
    TAerokickApplication app(argc, argv);
    auto settings = std::make_shared<TAerokickSettings>();
    TAerokickLanguage language(&app);
    language.Use(AerokickInterfaceLanguage(settings->Language()));
    app.setWindowIcon(AerokickPictures::AppIcon());
    QCommandLineParser options;
    const TWindowOptions windowOptions = AddWindowOptions(options);
    const QCommandLineOption &audienceScreen = windowOptions.audienceScreen, &livePort = windowOptions.livePort;
    options.process(app);

    // Message boxes belong to the main window, so they open over it and not on the audience's screen.
    QPointer<QWidget> dialogParent;
    TAerokickServices services = TAerokickServices::Production([&dialogParent] { return dialogParent.data(); });
    services.settings = settings;
    // The controller, the feed and the window as peers: the feed reads the controller, the window
    // renders it and sets the feed up.
    TMatchController match(std::make_unique<TSoccerManager>(TSoccerManager::TOpen::Later), services.ticks, services.sound);
    TLiveFeed live(match, match.Soccer());
    TAerokickMainDlg AerokickMainDlg(services, &match, nullptr, TAerokickMainDlg::TStart::AfterFirstPaint, &live);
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
    // The feed as set, or on the loopback address for this run only.
    QString liveProblem;
    if (options.isSet(livePort)) {
        bool ok = false;
        const int port = options.value(livePort).toInt(&ok);
        if (!ok || port < 1 || port > 65535)
            liveProblem = QCoreApplication::translate(
                "main", "--live-port braucht eine Portnummer von 1 bis 65535; die Live-Anzeige bleibt aus.");
        else if (!AerokickMainDlg.StartLiveForThisRun(static_cast<quint16>(port)))
            liveProblem = AerokickMainDlg.Live().ErrorText();
    } else {
        liveProblem = AerokickMainDlg.StartLiveAsSet();
    }
    if (!liveProblem.isEmpty()) {
        // The program goes on without the feed; the message comes once the window is up.
        QTextStream(stderr) << liveProblem << "\n";
        QTimer::singleShot(0, &AerokickMainDlg, [&] { AerokickMainDlg.Dialogs().ShowMessage(liveProblem); });
    }
    const int rc = app.exec();
    TAerokickApplication::SetErrorHandler({});
    return rc;
}
