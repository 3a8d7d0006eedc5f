// Builds the real main window with fake ticks, recorded sounds and scripted dialogs, in a
// temporary working directory that holds its own "Aerokick.db".
#pragma once

#include "core_test_support.h"
#include "fake_seams.h"

#include "AerokickApplication.h"
#include "AerokickMainFrm.h"
#include "AerokickSettings.h"
#include "AerokickSound.h"

#include <QAction>
#include <QApplication>
#include <QCheckBox>
#include <QComboBox>
#include <QGroupBox>
#include <QLabel>
#include <QLineEdit>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QRadioButton>
#include <QSpinBox>
#include <QTabWidget>
#include <QTreeWidget>
#include <QKeyEvent>
#include <QTest>
#include <deque>
#include <memory>

// Reads and sets the window's private state for checks.
struct TAerokickMainDlgTestAccess {
    static bool Team1Changed(TAerokickMainDlg &d) { return d.fTeam1Changed; }
    static bool Team2Changed(TAerokickMainDlg &d) { return d.fTeam2Changed; }
    static TMatch *ShownMatch(TAerokickMainDlg &d) { return d.fShownMatch; }
    static QString ScreenShotFile(TAerokickMainDlg &d) { return d.fScreenShotFile; }
    // The audience window, once it was opened.
    static TAudienceWindow *Audience(TAerokickMainDlg &d) { return d.fAudience.get(); }
    // The archive tree's match nodes.
    static QHash<QTreeWidgetItem *, TMatch *> &TreeDict(TAerokickMainDlg &d) { return *d.fTreeDict; }
    // The archive's load stops after every 256 rows, so a small year takes several steps.
    static void ShortArchivSteps(TAerokickMainDlg &d) { d.fArchivStepMs = 0; }
};
using Access = TAerokickMainDlgTestAccess;

namespace wintest {

class WindowTest : public ::testing::Test {
protected:
    void SetUp() override { Open(); }
    void TearDown() override { Close(); }

    void Close()
    {
        dlg.reset();
        match.reset();
    }

    // (Re)creates the controller and the window on the database in the test's folder, as the
    // program block does.
    // answersAtStart: for questions the window asks while it is created (a kept set).
    void Open(std::deque<bool> answersAtStart = {})
    {
        Close();
        ticks = std::make_shared<FakeTicks>();
        sound = std::make_shared<FakeSound>();
        dialogs = std::make_shared<ScriptedDialogs>();
        dialogs->answers = std::move(answersAtStart);
        match = std::make_unique<TMatchController>(std::make_unique<TSoccerManager>(), ticks, sound);
        dlg = std::make_unique<TAerokickMainDlg>(TAerokickServices{ticks, sound, dialogs, settings}, match.get());
        dlg->show();
        QCoreApplication::processEvents();
    }

    TAerokickMainDlg &D() { return *dlg; }
    TSoccerManager &S() { return dlg->Soccer(); }

    // A character key as the window receives it when no edit holds the focus.
    void Key(char c)
    {
        QKeyEvent ev(QEvent::KeyPress, QChar(c).toUpper().unicode(), Qt::NoModifier, QString(QChar(c)));
        QApplication::sendEvent(dlg.get(), &ev);
    }
    void Keys(const char *s)
    {
        for (; *s; ++s)
            Key(*s);
    }
    // One firing of the 1000 ms timer, the tick source having moved on by ms.
    void Tick(qint64 ms = 1000)
    {
        ticks->now += ms;
        dlg->TimerCountDownTimer();
    }
    void Ticks(int n)
    {
        for (int i = 0; i < n; ++i)
            Tick();
    }

    // Two stored teams become the match's teams, as the team editor would leave them.
    void AssignTeams(const QString &n1 = "Adler", const QString &n2 = "Bären")
    {
        TTeam *t1 = S().GetTeam1();
        t1->SetTeamName(n1);
        t1->SetTeamFarbe(0xFFFF0000);
        S().SaveTeam(t1, true);
        TTeam *t2 = S().GetTeam2();
        t2->SetTeamName(n2);
        t2->SetTeamFarbe(0xFF0000FF);
        S().SaveTeam(t2, true);
    }

    // Sets the set length through the settings page's radio buttons (10 s keeps tests short).
    void TenSecondSets() { dlg->rbZeit10Seconds->setChecked(true); }

    // The program's own connection: the exclusive lock keeps every other reader out while it lives.
    coretest::Rows Rows(const QString &sql) { return coretest::RowsOf(S().Connextion(), sql); }

    coretest::TempCwd cwd;
    std::shared_ptr<FakeTicks> ticks;
    std::shared_ptr<FakeSound> sound;
    std::shared_ptr<ScriptedDialogs> dialogs;
    // Kept between runs when a test gives one; otherwise the window keeps its choices in memory.
    std::shared_ptr<TAerokickSettings> settings;
    std::unique_ptr<TMatchController> match;
    std::unique_ptr<TAerokickMainDlg> dlg;
};

// Runs fn the way an event runs a handler: an error escaping it is caught by the program's
// application object and shown through the given dialogs, and the loop goes on.
inline void AsEvent(QObject *context, ScriptedDialogs &dialogs, const std::function<void()> &fn)
{
    TAerokickApplication::SetErrorHandler([&dialogs](const QString &t) { dialogs.ShowMessage(t); });
    QMetaObject::invokeMethod(context, fn, Qt::QueuedConnection);
    QCoreApplication::processEvents();
    TAerokickApplication::SetErrorHandler({});
}

} // namespace wintest
