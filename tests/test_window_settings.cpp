// What the operator chooses on the settings page and in the menu: kept between runs, keys of their
// own, the sound switched off or tested, the missing audio device shown, and the year exported.
#include "window_test_support.h"

#include "AerokickAudience.h"
#include "AerokickExport.h"
#include "AerokickTexts.h"

#include <QDir>
#include <QFile>
#include <QKeySequenceEdit>
#include <QSlider>
#include <QTimer>

using namespace wintest;

namespace {

class SettingsWindowTest : public WindowTest {
protected:
    void SetUp() override
    {
        Reload();
        Open();
    }
    // A settings object on the test's file, read afresh as at a new start.
    void Reload()
    {
        settings.reset();
        settings = std::make_shared<TAerokickSettings>(cwd.Path() + "/settings.ini");
    }
    void Restart()
    {
        Close();
        Reload();
        Open();
    }
    // A key as the window receives it when it holds the focus.
    bool Press(QKeyCombination k, const QString &text = {})
    {
        D().setFocus();
        QKeyEvent ev(QEvent::KeyPress, k.key(), k.keyboardModifiers(), text);
        QApplication::sendEvent(&D(), &ev);
        return ev.isAccepted();
    }
    // The key typed into a key field, as the operator does.
    void TypeKey(TAerokickAction a, Qt::Key key, Qt::KeyboardModifiers mods = Qt::NoModifier)
    {
        TKeyField *field = D().edTaste[int(a)];
        D().mnuEinstellung->trigger();
        field->setFocus();
        QTest::keyClick(field, key, mods);
    }
    QStringList HelpLines() const { return dlg->MemoHilfe->toPlainText().split('\n'); }
};

// A settings file that is no regular file is not read: the window starts with the defaults and
// says so once; a good file says nothing.
TEST_F(SettingsWindowTest, AnUnreadableSettingsFileIsNamedOnceAtTheStart)
{
    EXPECT_TRUE(dialogs->messages.empty());
    Close();
    const QString folder = cwd.Path() + "/settings-folder.ini";
    ASSERT_TRUE(QDir().mkpath(folder));
    settings = std::make_shared<TAerokickSettings>(folder);
    Open();
    ASSERT_EQ(dialogs->messages.size(), 1u);
    EXPECT_EQ(dialogs->messages[0],
              QString::fromUtf8("Die Einstellungen in %1 werden nicht gelesen (keine reguläre Datei); es gelten die "
                                "Voreinstellungen.")
                  .arg(folder));
    EXPECT_EQ(D().edTaste[int(TAerokickAction::TorTeam1)]->keySequence(), QKeySequence(Qt::Key_X));
}

TEST_F(SettingsWindowTest, EverythingChosenIsThereAfterARestart)
{
    D().mnuEinstellung->trigger();
    D().rbZeit1Min->setChecked(true);
    EXPECT_EQ(D().lbTimer->text(), "01:00") << "shown at once, not only after the next start";
    D().mnuTonAus->trigger();
    D().sbLautstaerke->setValue(40);
    TypeKey(TAerokickAction::TorTeam1, Qt::Key_PageDown);
    D().resize(1200, 800);
    D().close();

    Restart();
    D().ShowAsLastTime();
    QCoreApplication::processEvents();
    EXPECT_TRUE(D().rbZeit1Min->isChecked());
    EXPECT_EQ(D().lbTimer->text(), "01:00");
    EXPECT_TRUE(D().mnuTonAus->isChecked());
    EXPECT_TRUE(D().cbTonAus->isChecked());
    EXPECT_TRUE(D().Match().Muted());
    EXPECT_EQ(D().sbLautstaerke->value(), 40);
    EXPECT_EQ(sound->volume, 40) << "the player plays at the kept volume";
    EXPECT_EQ(D().edTaste[int(TAerokickAction::TorTeam1)]->keySequence(), QKeySequence(Qt::Key_PageDown));
    EXPECT_EQ(D().size(), QSize(1200, 800));
}

TEST_F(SettingsWindowTest, TheAudienceWindowOpensAgainWhenItWasOpen)
{
    D().ShowAudience();
    D().close();
    Restart();
    EXPECT_EQ(Access::Audience(D()), nullptr);
    D().ShowAsLastTime();
    ASSERT_NE(Access::Audience(D()), nullptr);
    EXPECT_TRUE(Access::Audience(D())->isVisible());
    EXPECT_TRUE(D().mnuZuschauerAnzeige->isChecked());

    Access::Audience(D())->hide();
    D().close();
    Restart();
    D().ShowAsLastTime();
    EXPECT_EQ(Access::Audience(D()), nullptr) << "closed before the window, it stays closed";
}

// The program killed (no closing): the audience window and full screen come back as they were
// at the last change, so a crash brings back the projector with the set.
TEST_F(SettingsWindowTest, AfterACrashTheAudienceWindowAndFullScreenComeBack)
{
    D().mnuZuschauerAnzeige->trigger();
    D().mnuVollbild->trigger();
    Close(); // no close event: the window just goes, as when the program is killed
    Reload();
    EXPECT_TRUE(settings->AudienceOpen());
    EXPECT_TRUE(settings->FullScreen());
    Open();
    D().ShowAsLastTime();
    ASSERT_NE(Access::Audience(D()), nullptr);
    EXPECT_TRUE(Access::Audience(D())->isVisible());
    EXPECT_TRUE(D().mnuVollbild->isChecked());

    D().mnuZuschauerAnzeige->trigger(); // off, then killed again
    Close();
    Reload();
    EXPECT_FALSE(settings->AudienceOpen());
}

// Keypad, clicker and function keys run a whole set; the old letters do nothing then.
TEST_F(SettingsWindowTest, ASetIsPlayedWithTheOperatorsKeys)
{
    AssignTeams();
    TenSecondSets();
    TypeKey(TAerokickAction::StartAbbruch, Qt::Key_F5);
    TypeKey(TAerokickAction::TorTeam1, Qt::Key_1, Qt::KeypadModifier);
    TypeKey(TAerokickAction::TorTeam2, Qt::Key_PageDown);
    TypeKey(TAerokickAction::PauseWeiter, Qt::Key_Up);
    TypeKey(TAerokickAction::Rueckgaengig, Qt::Key_Delete);
    EXPECT_TRUE(dialogs->messages.empty());
    D().CornerButton1->click();

    EXPECT_FALSE(Press(QKeyCombination(Qt::Key_S), "s"));
    EXPECT_FALSE(D().TimerCountDown->isActive());
    EXPECT_TRUE(Press(QKeyCombination(Qt::Key_F5)));
    Ticks(5);
    ASSERT_TRUE(D().Match().State().clockRunning);
    EXPECT_FALSE(Press(QKeyCombination(Qt::Key_X), "x"));
    EXPECT_TRUE(Press(QKeyCombination(Qt::KeypadModifier, Qt::Key_1), "1"));
    EXPECT_TRUE(Press(QKeyCombination(Qt::KeypadModifier, Qt::Key_1), "1"));
    EXPECT_TRUE(Press(QKeyCombination(Qt::Key_PageDown)));
    EXPECT_TRUE(Press(QKeyCombination(Qt::Key_PageDown)));
    EXPECT_TRUE(Press(QKeyCombination(Qt::Key_Delete)));
    EXPECT_TRUE(Press(QKeyCombination(Qt::Key_Up)));
    EXPECT_EQ(D().Match().State().mode, TScoreboardState::TMode::Paused);
    EXPECT_TRUE(Press(QKeyCombination(Qt::Key_Up)));
    EXPECT_EQ(D().Match().State().mode, TScoreboardState::TMode::StartSignal);
    Ticks(16); // the start signal again, then the rest of the set
    EXPECT_FALSE(D().Match().SetUnderWay());
    const auto rows = Rows("select Runde1 from MatchErgebnisse order by ID");
    ASSERT_EQ(rows.size(), 2u);
    EXPECT_EQ(rows[0][0].toInt(), 2);
    EXPECT_EQ(rows[1][0].toInt(), 1) << "the second goal of team 2 was taken back";
    EXPECT_TRUE(dialogs->messages.empty());
}

TEST_F(SettingsWindowTest, TheHelpPageNamesTheKeysInUse)
{
    TypeKey(TAerokickAction::TorTeam1, Qt::Key_K);
    TypeKey(TAerokickAction::TorTeam2, Qt::Key_F6);
    TypeKey(TAerokickAction::Rueckgaengig, Qt::Key_Delete);
    const QStringList lines = HelpLines();
    ASSERT_GE(lines.size(), 8);
    EXPECT_EQ(lines[3], "s oder S     : Starte eine neue Matchrunde") << "a key left alone keeps its line";
    EXPECT_EQ(lines[4], QString::fromUtf8("k oder K : ein Tor für Team 1 erfassen"));
    EXPECT_EQ(lines[5], QString::fromUtf8("F6 : ein Tor für Team 2 erfassen"));
    EXPECT_EQ(lines[7], QString::fromUtf8("Strg+Z oder ") + QKeySequence(Qt::Key_Delete).toString(QKeySequence::NativeText) +
                            QString::fromUtf8(" : letzte Eingabe rückgängig machen"));
    EXPECT_EQ(lines[8], QString::fromUtf8("Esc          : laufenden Satz, Goldenes Tor oder Strafstoß abbrechen"));
    // The menu's keys and the phases of a match are named too.
    for (const char *line : {"F8 : Ton aus- und wieder einschalten", "F2 : Zuschauer-Anzeige öffnen und schließen",
                             "F11 : Vollbild ein- und ausschalten",
                             "p oder P in der Pause: die Runde geht mit einem neuen Startsignal weiter."})
        EXPECT_TRUE(lines.contains(QString::fromUtf8(line))) << line;
    EXPECT_EQ(lines.filter(QString::fromUtf8("Match > Goldenes Tor starten")).size(), 1);
    EXPECT_EQ(lines.filter(QString::fromUtf8("Match > Strafstoß starten")).size(), 1);
}

TEST_F(SettingsWindowTest, AKeyInUseIsRefusedWithAMessage)
{
    TypeKey(TAerokickAction::TorTeam1, Qt::Key_M);
    ASSERT_EQ(dialogs->messages.size(), 1u);
    EXPECT_EQ(dialogs->messages[0],
              QString::fromUtf8("Die Taste „M“ ist schon „Tor Team 2“ zugeordnet. Bitte eine andere Taste wählen."));
    EXPECT_EQ(D().edTaste[int(TAerokickAction::TorTeam1)]->keySequence(), QKeySequence(Qt::Key_X))
        << "the field shows the key in use again";
    EXPECT_EQ(D().Settings().Key(TAerokickAction::TorTeam1), QKeySequence(Qt::Key_X));

    TypeKey(TAerokickAction::PauseWeiter, Qt::Key_F2);
    ASSERT_EQ(dialogs->messages.size(), 2u);
    EXPECT_TRUE(dialogs->messages[1].contains(QString::fromUtf8("„Zuschauer-Anzeige“")));
}

// Every key of a menu item is refused to the scoreboard keys, its first one under the item's name:
// a shortcut given to an item is reserved with it.
TEST_F(SettingsWindowTest, EveryMenuKeyIsReservedUnderItsItemsName)
{
    int keys = 0;
    for (QAction *a : D().findChildren<QAction *>()) {
        for (const QKeySequence &k : a->shortcuts()) {
            ++keys;
            const QString item = TAerokickSettings::ReservedBy(k);
            EXPECT_FALSE(item.isEmpty()) << a->objectName().toStdString() << " " << k.toString().toStdString();
            // Shift does not count: Ctrl+Shift+Z of "Wiederholen" is refused as Ctrl+Z.
            if (k == a->shortcut())
                EXPECT_TRUE(a->text().remove('&').startsWith(item)) << a->objectName().toStdString() << " " << item.toStdString();
        }
    }
    EXPECT_EQ(keys, 10); // F2, F11, F8, the mute key, Ctrl+Z, Ctrl+Y, Ctrl+Shift+Z, Ctrl+N, Ctrl+T, Ctrl+L
}

// A key an edit does not use itself (F5 in a name field) is still not the scoreboard's.
TEST_F(SettingsWindowTest, KeysIntoAFocusedEditNeverReachTheScoreboard)
{
    AssignTeams();
    TypeKey(TAerokickAction::StartAbbruch, Qt::Key_F5);
    TypeKey(TAerokickAction::TorTeam1, Qt::Key_PageDown);
    D().mnuTeamsAnlegen->trigger();
    D().activateWindow();
    D().edTeamName1->setFocus();
    QTest::keyClick(D().edTeamName1, Qt::Key_F5);
    EXPECT_FALSE(D().TimerCountDown->isActive());
    EXPECT_TRUE(dialogs->messages.empty());

    D().TabControl1->setCurrentWidget(D().tabMain);
    Press(QKeyCombination(Qt::Key_F5));
    Ticks(5);
    ASSERT_TRUE(D().Match().State().clockRunning);
    D().mnuTeamsAnlegen->trigger();
    D().edTeamName1->setFocus();
    QTest::keyClick(D().edTeamName1, Qt::Key_PageDown);
    QTest::keyClick(D().spinYear, Qt::Key_PageDown);
    EXPECT_EQ(S().GetRundenErgebnis(1), 0);
}

// A focused control that takes no text (a team or colour list, the language list, the archive's
// tree) leaves the scoreboard's keys to the scoreboard while a set is under way: a goal key is
// never lost to a list's search. With no set under way the lists find by typed letters as
// before, the start key among them.
TEST_F(SettingsWindowTest, ScoreboardKeysWinOverAFocusedListWhileASetIsUnderWay)
{
    Rows(QString::fromUtf8("INSERT INTO Teams (TeamName, TeamFarbe) VALUES ('Adler', 0), ('Bären', 0), ('Spatzen', 0)"));
    Restart();
    D().activateWindow();
    D().mnuTeamsAnlegen->trigger();
    const std::tuple<QComboBox *, Qt::Key, const char *> choices[] = {{D().cbAuswahlTeam1, Qt::Key_S, "Spatzen"},
                                                                      {D().cbAuswahlTeam2, Qt::Key_B, "Bären"}};
    for (const auto &[list, key, name] : choices) {
        list->setFocus();
        QTest::keyClick(list, key);
        EXPECT_EQ(list->currentText(), QString::fromUtf8(name));
    }
    EXPECT_FALSE(D().Match().SetUnderWay()) << "the start key typed into a list started the set";
    D().btTeamZurueck->click();
    Press(QKeyCombination(Qt::Key_S), "s");
    Ticks(5);
    ASSERT_TRUE(D().Match().State().clockRunning);

    struct Case {
        const char *name;
        QAction *page;
        QWidget *focus;
    };
    const Case cases[] = {{"team list", D().mnuTeamsAnlegen, D().cbAuswahlTeam1},
                          {"colour list", D().mnuTeamsAnlegen, D().ColorComboBoxTeam2},
                          {"language list", D().mnuEinstellung, D().cbSprache},
                          {"archive tree", D().mnuTorArchiv, D().TreeView1}};
    int goals = 0;
    for (const Case &c : cases) {
        SCOPED_TRACE(c.name);
        c.page->trigger();
        c.focus->setFocus();
        ASSERT_EQ(QApplication::focusWidget(), c.focus);
        QTest::keyClick(c.focus, Qt::Key_X, Qt::NoModifier);
        EXPECT_EQ(S().GetRundenErgebnis(1), ++goals);
    }
    // An open list is a window of its own; its keys are still this window's.
    D().mnuTeamsAnlegen->trigger();
    D().cbAuswahlTeam2->showPopup();
    QTest::keyClick(D().cbAuswahlTeam2->view(), Qt::Key_X);
    D().cbAuswahlTeam2->hidePopup();
    EXPECT_EQ(S().GetRundenErgebnis(1), ++goals) << "open list";
    EXPECT_EQ(D().cbAuswahlTeam1->currentText(), "Spatzen");
}

TEST_F(SettingsWindowTest, MutedTheLightsRunWithoutASound)
{
    AssignTeams();
    TenSecondSets();
    D().mnuTonAus->trigger();
    EXPECT_TRUE(D().cbTonAus->isChecked());
    Press(QKeyCombination(Qt::Key_S), "s");
    Tick();
    EXPECT_EQ(D().Match().State().lights[0], TScoreboardState::TLight::Red);
    Ticks(14);
    EXPECT_FALSE(D().Match().SetUnderWay());
    EXPECT_TRUE(sound->played.empty());

    D().cbTonAus->setChecked(false);
    EXPECT_FALSE(D().mnuTonAus->isChecked());
    Press(QKeyCombination(Qt::Key_S), "s");
    Tick();
    EXPECT_EQ(sound->played, std::vector<std::string>{"beep"});
}

TEST_F(SettingsWindowTest, TonTestenPlaysTheBeepAndTheHornEvenWhenMuted)
{
    D().mnuTonAus->trigger();
    D().btTonTesten->click();
    EXPECT_EQ(sound->played, std::vector<std::string>{"beep"});
    QTRY_COMPARE_WITH_TIMEOUT(sound->played.size(), size_t(2), 3000);
    EXPECT_EQ(sound->played[1], "horn");
}

TEST_F(SettingsWindowTest, TheNoDeviceNoticeFollowsTheSoundOutput)
{
    D().ShowAudience();
    EXPECT_FALSE(D().lbKeinAudio->isVisibleTo(&D()));
    sound->ReportOutput(false);
    QCoreApplication::processEvents();
    EXPECT_TRUE(D().lbKeinAudio->isVisibleTo(&D()));
    EXPECT_EQ(D().lbKeinAudio->text(), QString::fromUtf8("Kein Audiogerät – Startsignal nur optisch"));
    EXPECT_TRUE(Access::Audience(D())->findChildren<QLabel *>("lbKeinAudio").isEmpty()) << "the operator's notice only";
    sound->ReportOutput(true);
    QCoreApplication::processEvents();
    EXPECT_FALSE(D().lbKeinAudio->isVisibleTo(&D()));
}

class ExportWindowTest : public SettingsWindowTest {
protected:
    // One finished match in the shown year.
    void PlayAMatch()
    {
        AssignTeams("Adler; \"Horst\"", "=Bären");
        TenSecondSets();
        for (int set = 0; set < 2; ++set) {
            Press(QKeyCombination(Qt::Key_S), "s");
            Ticks(5);
            Press(QKeyCombination(Qt::Key_X), "x");
            Ticks(12);
        }
        D().mnuMatchFertig->trigger();
    }
};

TEST_F(ExportWindowTest, TheShownYearIsWrittenToTheChosenFile)
{
    dialogs->answers = {true};
    PlayAMatch();
    const int year = AerokickTime::Now().date().year();
    D().mnuTorArchiv->trigger();
    D().spinYear->setValue(year);
    const QString file = cwd.Path() + "/ergebnisse.csv";
    dialogs->fileNames = {file};
    D().btExportieren->click();
    ASSERT_EQ(dialogs->messages.size(), 1u);
    EXPECT_EQ(dialogs->messages[0], AerokickTexts::Exported(1, year, file));

    QFile f(file);
    ASSERT_TRUE(f.open(QIODevice::ReadOnly));
    const QByteArray written = f.readAll();
    S().LoadMatches(year);
    EXPECT_EQ(written, AerokickExport::MatchesCsv(AerokickExport::FinishedMatchesOfYear(S().Matches(), year)));
    EXPECT_TRUE(written.contains("\"Adler; \"\"Horst\"\"\""));
    EXPECT_TRUE(written.contains("'=Bären"));
}

TEST_F(ExportWindowTest, ACancelledDialogWritesNothingAndAFailureSaysSo)
{
    D().mnuTorArchiv->trigger();
    dialogs->fileNames = {QString()};
    D().btExportieren->click();
    EXPECT_TRUE(dialogs->messages.empty());

    // A regular file where the folder should be.
    QFile blocker(cwd.Path() + "/kein-ordner");
    ASSERT_TRUE(blocker.open(QIODevice::WriteOnly));
    blocker.close();
    dialogs->fileNames = {blocker.fileName() + "/ergebnisse.csv"};
    D().btExportieren->click();
    ASSERT_EQ(dialogs->messages.size(), 1u);
    EXPECT_TRUE(dialogs->messages[0].startsWith(QString::fromUtf8("Die Datei ") + blocker.fileName() + "/ergebnisse.csv"))
        << dialogs->messages[0].toStdString();
    EXPECT_FALSE(QFile::exists(blocker.fileName() + "/ergebnisse.csv"));
}

} // namespace

namespace {

// Tab walks the Teams page from the first control, the team buttons included, "zurück" last.
TEST_F(SettingsWindowTest, TabWalksTheTeamsPage)
{
    D().activateWindow();
    D().mnuTeamsAnlegen->trigger();
    QStringList walked;
    for (int i = 0; i < 13; ++i) {
        QTest::keyClick(D().focusWidget() ? D().focusWidget() : &D(), Qt::Key_Tab);
        walked << (D().focusWidget() ? D().focusWidget()->objectName() : "-");
    }
    EXPECT_EQ(walked, QStringList({"cbAuswahlTeam1", "edTeamName1", "ColorComboBoxTeam1", "imClearTeam", "imAppendTeam",
                                   "imDeleteTeam", "btLogoTeam1", "btOhneLogoTeam1", "cbAuswahlTeam2", "edTeamName2",
                                   "ColorComboBoxTeam2", "ImageTeamClear2", "imAppendTeam2"}));
}

} // namespace
