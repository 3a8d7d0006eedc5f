// Every scoreboard view renders the controller's state: a whole match played through the main
// window, with the controller's state and each window's widgets checked after every step.
#include "window_test_support.h"
#include "scripted_match.h"

#include <QTimer>
#include <QVariant>

using namespace wintest;
using namespace scripted;

namespace {

// What a window must show of the state, by objectName; a view shows the parts it has.
struct Expectation {
    std::vector<std::pair<QString, QString>> texts;
    std::vector<std::pair<QString, quint32>> fills;
};

Expectation ExpectedFrom(const TScoreboardState &st)
{
    Expectation e;
    for (int t = 0; t < 2; ++t) {
        e.texts.push_back({QString("lbNameTeam%1").arg(t + 1), st.teamName[t]});
        e.fills.push_back({QString("CircleTeam%1").arg(t + 1), st.teamColor[t]});
        e.texts.push_back({QString("lbTeam%1Tore").arg(t + 1), QString::number(st.goals[t])});
        for (int s = 0; s < 3; ++s) {
            e.texts.push_back({QString("lbERgTeam%1Tor%2").arg(t + 1).arg(s + 1), st.cells[t][s].text});
            e.fills.push_back({QString("recTeam%1Tor%2").arg(t + 1).arg(s + 1), st.cells[t][s].fill});
        }
    }
    e.texts.push_back({"lbTimer", st.clock});
    e.texts.push_back({"lbRunde", st.set});
    e.texts.push_back({"btStart", st.startText});
    e.texts.push_back({"lbStatus", st.StatusText()});
    for (int i = 0; i < 4; ++i)
        e.fills.push_back({QString("Circle%1").arg(i + 1), st.lights[i]});
    return e;
}

// Checks the widgets of one window against the state; the names in required must be there.
void ExpectWindowShows(QWidget *window, const TScoreboardState &st, const QStringList &required)
{
    SCOPED_TRACE(window->objectName().toStdString());
    QStringList seen;
    const Expectation e = ExpectedFrom(st);
    for (const auto &[name, text] : e.texts)
        if (QWidget *w = window->findChild<QWidget *>(name)) {
            seen << name;
            EXPECT_EQ(w->property("text").toString(), text) << name.toStdString();
        }
    for (const auto &[name, fill] : e.fills)
        if (QWidget *w = window->findChild<QWidget *>(name)) {
            seen << name;
            EXPECT_EQ(w->property("fill").toUInt(), fill) << name.toStdString();
        }
    for (const QString &name : required)
        EXPECT_TRUE(seen.contains(name)) << "missing " << name.toStdString();
}

const QStringList kMainWindowParts = {"lbNameTeam1", "lbNameTeam2", "CircleTeam1", "CircleTeam2", "lbTeam1Tore",
                                      "lbTeam2Tore", "lbTimer", "lbRunde", "btStart", "Circle1", "Circle4",
                                      "lbERgTeam1Tor1", "lbERgTeam2Tor3", "recTeam1Tor1", "recTeam2Tor3"};

} // namespace

class MatchViewsTest : public WindowTest {
protected:
    void SetUp() override
    {
        WindowTest::SetUp();
        AssignTeams();
        TenSecondSets();
        D().Match().ShowTeam(1);
        D().Match().ShowTeam(2);
    }

    void Perform(const Step &s)
    {
        switch (s.act) {
        case Act::Key: Key(s.key); break;
        case Act::Ticks:
            for (int i = 0; i < s.ticks; ++i) {
                ASSERT_TRUE(D().TimerCountDown->isActive());
                Tick();
            }
            break;
        case Act::Abort: D().btStart->click(); break;
        case Act::GoldenGoal: D().mnuGoldenRound->trigger(); break;
        case Act::Penalty: D().mnuStrafStoss->trigger(); break;
        case Act::NewMatch: D().mnuNeuesMatch->trigger(); break;
        }
    }

    virtual void ExpectViews(const TScoreboardState &st)
    {
        ExpectWindowShows(&D(), st, kMainWindowParts);
        EXPECT_EQ(!D().rectPause->isHidden(), st.pauseShown);
    }
};

TEST_F(MatchViewsTest, MainWindowShowsTheControllersStateThroughAMatch)
{
    for (const Step &s : Script()) {
        SCOPED_TRACE(s.name);
        Perform(s);
        EXPECT_EQ(FromState(D().Match().State()), s.shown);
        ExpectViews(D().Match().State());
    }
    EXPECT_TRUE(dialogs->messages.empty());
    EXPECT_TRUE(dialogs->questions.empty());
}
