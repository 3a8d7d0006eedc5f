// Builds the real main window with fake ticks, recorded sounds and scripted dialogs, in a
// temporary working directory that holds its own "Aerokick.db".
#pragma once

#include "core_test_support.h"

#include "AerokickApplication.h"
#include "AerokickMainFrm.h"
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
    static bool IsPause(TAerokickMainDlg &d) { return d.fIsPause; }
    static bool MatchRunning(TAerokickMainDlg &d) { return d.fMatchRunnung; }
    static int CountDownCounter(TAerokickMainDlg &d) { return d.fCountDownCounter; }
    static bool IsStrafStoss(TAerokickMainDlg &d) { return d.fIsStrafStoss; }
    static qint64 MillisToStop(TAerokickMainDlg &d) { return d.fMillisToStop; }
    static bool Team1Changed(TAerokickMainDlg &d) { return d.fTeam1Changed; }
    static bool Team2Changed(TAerokickMainDlg &d) { return d.fTeam2Changed; }
    static TMatch *ShownMatch(TAerokickMainDlg &d) { return d.fShownMatch; }
};
using Access = TAerokickMainDlgTestAccess;

namespace wintest {

class FakeTicks : public ITickSource {
public:
    qint64 Ticks() override { return now; }
    qint64 now = 5'000'000'000LL; // far from zero: only differences may matter
};

// Records each sound by name: "beep", "horn" or "other".
class FakeSound : public ISoundPlayer {
public:
    void Play(const QByteArray &wav) override
    {
        if (wav == AerokickSoundData("Resource_Beep"))
            played.push_back("beep");
        else if (wav == AerokickSoundData("Resource_Horn"))
            played.push_back("horn");
        else
            played.push_back("other");
    }
    std::vector<std::string> played;
};

// Records every message and question; questions take their answers from a script.
class ScriptedDialogs : public IDialogService {
public:
    void ShowMessage(const QString &text) override { messages.push_back(text); }
    void AskWarning(const QString &text, const std::function<void()> &onYes) override
    {
        questions.push_back(text);
        if (answers.empty()) {
            ADD_FAILURE() << "unscripted question: " << text.toStdString();
            return;
        }
        const bool yes = answers.front();
        answers.pop_front();
        if (yes)
            onYes();
    }
    std::vector<QString> messages;
    std::vector<QString> questions;
    std::deque<bool> answers;
};

class WindowTest : public ::testing::Test {
protected:
    void SetUp() override { Open(); }
    void TearDown() override { dlg.reset(); }

    // (Re)creates the window on the database in the test's folder.
    void Open()
    {
        dlg.reset();
        ticks = std::make_shared<FakeTicks>();
        sound = std::make_shared<FakeSound>();
        dialogs = std::make_shared<ScriptedDialogs>();
        dlg = std::make_unique<TAerokickMainDlg>(TAerokickServices{ticks, sound, dialogs});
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
