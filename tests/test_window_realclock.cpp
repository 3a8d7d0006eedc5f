// The real timer path: a 10-second set on the production tick source and Qt's one-second timer.
#include "window_test_support.h"

#include <QElapsedTimer>

using namespace wintest;

namespace {

// Notes when each sound was asked for, on the test's own monotonic clock.
class TimedSound : public ISoundPlayer {
public:
    TimedSound() { clock.start(); }
    void Play(TSoundSignal signal) override
    {
        events.push_back({signal == TSoundSignal::Horn ? "horn" : "beep", clock.elapsed()});
    }
    struct Event {
        std::string name;
        qint64 at;
    };
    std::vector<Event> events;
    QElapsedTimer clock;
};

} // namespace

TEST(RealClock, TenSecondSetEndsWithinOneTick)
{
    coretest::TempCwd cwd;
    auto sound = std::make_shared<TimedSound>();
    auto dialogs = std::make_shared<ScriptedDialogs>();
    TAerokickMainDlg dlg(TAerokickServices{TAerokickServices::Production().ticks, sound, dialogs});
    dlg.show();
    for (TTeam *t : {dlg.Soccer().GetTeam1(), dlg.Soccer().GetTeam2()}) {
        t->SetTeamName(t == dlg.Soccer().GetTeam1() ? "Nord" : QString::fromUtf8("Süd"));
        dlg.Soccer().SaveTeam(t, true);
    }
    dlg.rbZeit10Seconds->setChecked(true);
    dlg.btInfoZurueckClick(); // takes the new length over, as "zurück" on the settings page does
    ASSERT_EQ(dlg.lbTimer->text(), "00:10");

    QKeyEvent s(QEvent::KeyPress, Qt::Key_S, Qt::NoModifier, "s");
    QApplication::sendEvent(&dlg, &s);
    QStringList shown;
    QElapsedTimer guard;
    guard.start();
    while (guard.elapsed() < 25000 && sound->events.size() < 5) {
        QTest::qWait(20);
        if (shown.isEmpty() || shown.back() != dlg.lbTimer->text())
            shown << dlg.lbTimer->text();
    }
    ASSERT_EQ(sound->events.size(), 5u) << "the set did not end";
    std::vector<std::string> names;
    for (const auto &e : sound->events)
        names.push_back(e.name);
    EXPECT_EQ(names, (std::vector<std::string>{"beep", "beep", "beep", "horn", "horn"}));
    // From the green light to the end: the set's length, within one tick of the timer.
    const qint64 length = sound->events[4].at - sound->events[3].at;
    EXPECT_GE(length, 9000);
    EXPECT_LE(length, 11000);
    // The start signal is one tick per light.
    EXPECT_NEAR(double(sound->events[3].at - sound->events[0].at), 3000.0, 300.0);
    EXPECT_EQ(shown.back(), "00:00");
    EXPECT_TRUE(shown.contains("00:05"));
    // The set end wrote the overview: a 0:0 set is a draw on both cells of set 1.
    EXPECT_EQ(dlg.recTeam1Tor1->Fill(), 0xFFFFFFE0u);
    EXPECT_EQ(dlg.recTeam2Tor1->Fill(), 0xFFFFFFE0u);
    EXPECT_EQ(dlg.Soccer().GetAktRunde(), 2);
    EXPECT_EQ(dlg.Circle4->Fill(), 0xFF000000u);
}
