// The settings page's live feed group: switching, port, sharing with its token, a port in use, the
// choices lasting between runs, and --live-port's run on the loopback address only.
#include "live_test_support.h"
#include "window_test_support.h"

#include "AerokickLiveFeed.h"

#include <QCheckBox>
#include <QLabel>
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

} // namespace
