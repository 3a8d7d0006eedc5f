// The settings page's live feed group: switching, port, sharing with its token, a port in use, the
// choices lasting between runs, and --live-port's run on the loopback address only.
#include "live_test_support.h"
#include "window_test_support.h"

#include "AerokickLanguage.h"
#include "AerokickLiveFeed.h"

#include <QCheckBox>
#include <QJsonArray>
#include <QJsonDocument>
#include <QJsonObject>
#include <QLabel>
#include <QLineEdit>
#include <QSpinBox>
#include <QTcpServer>

using namespace wintest;
using livetest::Get;

namespace {

quint16 FreePort()
{
    QTcpServer probe;
    probe.listen(QHostAddress::LocalHost, 0);
    return probe.serverPort();
}

class LiveSettingsTest : public WindowTest {
protected:
    void SetUp() override
    {
        settings = std::make_shared<TAerokickSettings>(cwd.File("aerokick.ini"));
        Open();
    }
    void SetPort(quint16 port)
    {
        D().spinLivePort->setValue(port);
        emit D().spinLivePort->editingFinished();
    }
    QString Status() { return D().lbLiveStatus->text(); }
};

TEST_F(LiveSettingsTest, SwitchedOnSharedAndOffFromThePage)
{
    for (const char *name : {"gbLiveAnzeige", "cbLiveAnzeige", "spinLivePort", "cbLiveFreigeben", "lbLiveToken", "lbLiveStatus"})
        EXPECT_TRUE(D().findChild<QWidget *>(name)) << name;
    EXPECT_FALSE(D().Live().IsRunning()) << "off by default";
    EXPECT_EQ(D().spinLivePort->value(), 8765);
    EXPECT_EQ(Status(), "Live-Anzeige aus");

    const quint16 port = FreePort();
    SetPort(port);
    D().cbLiveAnzeige->setChecked(true);
    ASSERT_TRUE(D().Live().IsRunning());
    EXPECT_EQ(Status(), QString::fromUtf8("Live-Anzeige läuft: http://127.0.0.1:%1/overlay").arg(port));
    EXPECT_EQ(Get(port, "/api/state").status, 200);

    D().cbLiveFreigeben->setChecked(true);
    const QString token = settings->LiveToken();
    EXPECT_EQ(token.size(), 32);
    EXPECT_TRUE(D().lbLiveToken->text().contains(token)) << D().lbLiveToken->text().toStdString();
    EXPECT_TRUE(Status().endsWith(QString(":%1/overlay?token=%2").arg(port).arg(token))) << Status().toStdString();
    EXPECT_EQ(Get(port, "/api/state").status, 401);
    EXPECT_EQ(Get(port, "/api/state?token=" + token.toUtf8()).status, 200);

    // The choices last: a new window on the same settings starts the feed as set.
    EXPECT_TRUE(settings->LiveFeed());
    EXPECT_TRUE(settings->LiveShared());
    EXPECT_EQ(settings->LivePort(), port);
    settings = std::make_shared<TAerokickSettings>(cwd.File("aerokick.ini"));
    Open();
    EXPECT_TRUE(D().cbLiveAnzeige->isChecked());
    EXPECT_EQ(D().StartLiveAsSet(), QString());
    EXPECT_TRUE(D().Live().IsRunning());
    EXPECT_TRUE(D().Live().Shared());
    EXPECT_EQ(Get(port, "/api/state?token=" + token.toUtf8()).status, 200);

    D().cbLiveAnzeige->setChecked(false);
    EXPECT_FALSE(D().Live().IsRunning());
    EXPECT_EQ(Status(), "Live-Anzeige aus");
    EXPECT_EQ(Get(port, "/api/state").status, 0) << "nothing listens any more";
}

// The stream's overlay says its own few words in the language the settings choose for the
// interface.
TEST_F(LiveSettingsTest, TheOverlayFollowsTheInterfaceLanguage)
{
    D().cbLiveAnzeige->setChecked(true);
    for (const char *language : {"en", "de", ""}) {
        SCOPED_TRACE(language);
        settings->SetLanguage(language);
        // A new port starts the feed again, with the options of now.
        const quint16 port = FreePort();
        SetPort(port);
        ASSERT_TRUE(D().Live().IsRunning());
        ASSERT_EQ(D().Live().Port(), port);
        EXPECT_EQ(livetest::OverlayLanguage(Get(port, "/overlay").body),
                  "\"" + AerokickInterfaceLanguage(language).toStdString() + "\"");
    }
}

TEST_F(LiveSettingsTest, PortInUseIsShownAndTheProgramGoesOn)
{
    QTcpServer other;
    ASSERT_TRUE(other.listen(QHostAddress::LocalHost, 0));
    SetPort(other.serverPort());
    D().cbLiveAnzeige->setChecked(true);
    EXPECT_FALSE(D().Live().IsRunning());
    EXPECT_TRUE(Status().contains(QString("Port %1 ist schon belegt").arg(other.serverPort()))) << Status().toStdString();
    // A free port then works.
    const quint16 port = FreePort();
    SetPort(port);
    EXPECT_TRUE(D().Live().IsRunning());
    EXPECT_EQ(Get(port, "/api/state").status, 200);
    // The scoreboard is untouched by it all.
    AssignTeams();
    TenSecondSets();
    Keys("s");
    Ticks(4);
    Keys("x");
    EXPECT_EQ(D().lbTeam1Tore->text(), "1");
}

// --live-port: the loopback address for this run, whatever the settings say, which stay as they were.
TEST_F(LiveSettingsTest, CommandLinePortIsLoopbackForThisRunOnly)
{
    settings->SetLiveFeed(true, 2000, true);
    const quint16 port = FreePort();
    ASSERT_TRUE(D().StartLiveForThisRun(port));
    EXPECT_FALSE(D().Live().Shared());
    EXPECT_EQ(Get(port, "/api/state").status, 200) << "no token asked for";
    EXPECT_EQ(Status(), QString::fromUtf8("Live-Anzeige läuft: http://127.0.0.1:%1/overlay").arg(port));
    EXPECT_TRUE(settings->LiveShared());
    EXPECT_EQ(settings->LivePort(), 2000);
}

// The shared feed answers to further names the organiser types in (a hall's DNS name); what is
// no host name is refused with a message, and the names last.
TEST_F(LiveSettingsTest, FurtherNamesOfTheSharedFeed)
{
    const quint16 port = FreePort();
    SetPort(port);
    D().cbLiveAnzeige->setChecked(true);
    EXPECT_FALSE(D().edLiveNamen->isEnabled()) << "names matter only to a shared feed";
    D().cbLiveFreigeben->setChecked(true);
    ASSERT_TRUE(D().edLiveNamen->isEnabled());
    const QByteArray token = settings->LiveToken().toUtf8();
    auto HostAnswer = [&](const QByteArray &host) {
        return livetest::Fetch(port, "GET /api/state?token=" + token + " HTTP/1.1\r\nHost: " + host + "\r\n\r\n").status;
    };
    EXPECT_EQ(HostAnswer("anzeige.halle.local:" + QByteArray::number(port)), 421);

    D().edLiveNamen->setText(QString::fromUtf8("anzeige.halle.local, böse/name; 10.0.0.5  anzeige.halle.local"));
    emit D().edLiveNamen->editingFinished();
    EXPECT_EQ(settings->LiveHosts(), (QStringList{"anzeige.halle.local", "10.0.0.5"}));
    EXPECT_EQ(D().edLiveNamen->text(), "anzeige.halle.local, 10.0.0.5");
    ASSERT_EQ(dialogs->messages.size(), 1u);
    EXPECT_EQ(dialogs->messages[0],
              QString::fromUtf8("Diese Namen sind keine Rechnernamen oder Adressen und werden nicht verwendet: böse/name"));
    const struct {
        QByteArray host;
        int status;
    } cases[] = {{"anzeige.halle.local:" + QByteArray::number(port), 200},
                 {"10.0.0.5:" + QByteArray::number(port), 200},
                 {"andere.halle.local:" + QByteArray::number(port), 421},
                 {"anzeige.halle.local:1", 421}};
    for (const auto &c : cases)
        EXPECT_EQ(HostAnswer(c.host), c.status) << c.host.toStdString();

    settings = std::make_shared<TAerokickSettings>(cwd.File("aerokick.ini"));
    Open();
    EXPECT_EQ(D().edLiveNamen->text(), "anzeige.halle.local, 10.0.0.5");
}

// After a crash the feed is up before the question about the kept set, and serves that set,
// paused, while the operator decides: the stream's overlay never shows "offline" meanwhile.
TEST_F(LiveSettingsTest, TheFeedServesAKeptSetWhileItIsAskedAbout)
{
    const quint16 port = FreePort();
    settings->SetLiveFeed(true, port, false);
    AssignTeams();
    TenSecondSets();
    for (const bool resume : {false, true}) {
        SCOPED_TRACE(resume ? "resumed" : "given up");
        // Set 1 at 2:1, then the program is gone.
        Keys("s");
        Ticks(4);
        Keys("xxm");
        Close();

        ticks = std::make_shared<FakeTicks>();
        dialogs = std::make_shared<ScriptedDialogs>();
        dialogs->answers = {resume};
        QJsonObject shown;
        dialogs->whileAsked = [&](const QString &) {
            const livetest::Reply r = Get(port, "/api/state");
            EXPECT_EQ(r.status, 200);
            shown = QJsonDocument::fromJson(r.body).object();
        };
        match = std::make_unique<TMatchController>(std::make_unique<TSoccerManager>(TSoccerManager::TOpen::Later),
                                                   ticks, sound);
        // As the program starts: the rest of the start waits for the first paint, the feed does not.
        dlg = std::make_unique<TAerokickMainDlg>(TAerokickServices{ticks, sound, dialogs, settings}, match.get(), nullptr,
                                                 TAerokickMainDlg::TStart::AfterFirstPaint);
        EXPECT_EQ(D().StartLiveAsSet(), QString());
        ASSERT_EQ(dialogs->questions.size(), 1u);
        EXPECT_EQ(shown["mode"].toString(), "paused");
        EXPECT_EQ(shown["goals"].toArray(), (QJsonArray{2, 1}));
        EXPECT_EQ(shown["teams"].toArray()[1].toObject()["name"].toString(), QString::fromUtf8("Bären"));
        const int kept = resume ? 1 : 0;
        EXPECT_EQ(D().Match().State().goals, (std::array<int, 2>{2 * kept, kept}));
        EXPECT_EQ(D().Match().SetUnderWay(), resume);
        dialogs->whileAsked = nullptr;
        D().show();
    }
}

} // namespace
