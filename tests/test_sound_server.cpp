// The player against a real sound server of the test's own (PulseAudio with a null sink): the
// stream closes when quiet and reopens for the next sound, and a server that goes away is noticed.
#include "AerokickSound.h"

#include <gtest/gtest.h>

#include <QDeadlineTimer>
#include <QDir>
#include <QFile>
#include <QProcess>
#include <QStandardPaths>
#include <QTemporaryDir>
#include <QThread>

#include <functional>
#include <memory>

namespace {

// Asks the player until `done` holds; false if it never does within the deadline.
bool WaitFor(const TPulseSoundPlayer &player, const std::function<bool(const TPulseSoundPlayer::TStats &)> &done)
{
    QDeadlineTimer deadline(10000);
    while (!deadline.hasExpired()) {
        if (done(player.Stats()))
            return true;
        QThread::msleep(20);
    }
    return false;
}

class SoundPlayerOnServer : public ::testing::Test {
protected:
    static void SetUpTestSuite()
    {
        if (QStandardPaths::findExecutable(QStringLiteral("pulseaudio")).isEmpty())
            return;
        sDir = std::make_unique<QTemporaryDir>();
        const QString socket = sDir->filePath(QStringLiteral("native"));
        QFile script(sDir->filePath(QStringLiteral("pa.pa")));
        if (!script.open(QIODevice::WriteOnly))
            return;
        script.write(QStringLiteral("load-module module-native-protocol-unix socket=%1 auth-anonymous=1\n"
                                    "load-module module-null-sink sink_name=testsink rate=44100\n"
                                    "set-default-sink testsink\n")
                         .arg(socket)
                         .toUtf8());
        script.close();
        // Before the first audio call: Qt connects to the server once per process.
        qputenv("PULSE_SERVER", ("unix:" + socket).toUtf8());
        qputenv("PULSE_RUNTIME_PATH", sDir->path().toUtf8());
        sServer = std::make_unique<QProcess>();
        sServer->setProcessChannelMode(QProcess::ForwardedErrorChannel);
        sServer->start(QStringLiteral("pulseaudio"),
                       {QStringLiteral("-n"), QStringLiteral("-F"), script.fileName(),
                        QStringLiteral("--exit-idle-time=-1"), QStringLiteral("--daemonize=no"),
                        QStringLiteral("--log-target=file:") + sDir->filePath(QStringLiteral("log"))});
        if (!sServer->waitForStarted(5000)) {
            sServer.reset();
            return;
        }
        QDeadlineTimer deadline(10000);
        while (!QFile::exists(socket) && !deadline.hasExpired())
            QThread::msleep(20);
        sSocket = socket;
    }

    static void TearDownTestSuite()
    {
        StopServer();
        sDir.reset();
    }

    static void StopServer()
    {
        if (sServer) {
            sServer->terminate();
            sServer->waitForFinished(5000);
            sServer.reset();
        }
    }

    void SetUp() override
    {
        if (!sServer || !QFile::exists(sSocket))
            GTEST_SKIP() << "no pulseaudio to run a sound server (apt-get install pulseaudio)";
    }

    static std::unique_ptr<QTemporaryDir> sDir;
    static std::unique_ptr<QProcess> sServer;
    static QString sSocket;
    const QByteArray beep = AerokickSoundData(QStringLiteral("Resource_Beep"));
};

std::unique_ptr<QTemporaryDir> SoundPlayerOnServer::sDir;
std::unique_ptr<QProcess> SoundPlayerOnServer::sServer;
QString SoundPlayerOnServer::sSocket;

// In one run of the whole program this comes first: the next test stops the server.
TEST_F(SoundPlayerOnServer, ClosesWhenQuietAndReopensForTheNextSound)
{
    TPulseSoundPlayer player(300);
    player.Stats();
    EXPECT_TRUE(player.HasOutput());

    player.Prepare();
    TPulseSoundPlayer::TStats s = player.Stats();
    EXPECT_EQ(s.streamOpens, 1);
    EXPECT_EQ(s.idleCloses, 0);
    ASSERT_TRUE(WaitFor(player, [](const auto &st) { return st.idleCloses == 1; }));

    player.PlayImage(beep);
    player.PlayImage(beep);  // replaces the first on the same stream
    s = player.Stats();
    EXPECT_EQ(s.streamOpens, 2);
    EXPECT_EQ(s.started, 2);
    EXPECT_EQ(s.noDevice, 0);
    ASSERT_TRUE(WaitFor(player, [](const auto &st) { return st.idleCloses == 2; }));
    s = player.Stats();
    EXPECT_EQ(s.streamOpens, 2) << "nothing reopened it while quiet";
    EXPECT_TRUE(player.HasOutput());
}

TEST_F(SoundPlayerOnServer, NoticesTheServerGoingAway)
{
    TPulseSoundPlayer player(60000);
    player.Prepare();
    ASSERT_EQ(player.Stats().streamOpens, 1);
    ASSERT_TRUE(player.HasOutput());

    StopServer();
    player.PlayImage(beep);
    ASSERT_TRUE(WaitFor(player, [&](const auto &) { return !player.HasOutput(); }));
    player.PlayImage(beep);  // no stall, no crash: dropped
    const TPulseSoundPlayer::TStats s = player.Stats();
    EXPECT_GE(s.noDevice, 1);
    EXPECT_EQ(s.requests, 2);
}

} // namespace
