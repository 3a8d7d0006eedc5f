// The main window's frame: start-up state, menu and page switching, the no-database panel,
// text fitting, version and help texts, and errors escaping an event handler.
#include "window_test_support.h"
#include "ink_support.h"

#include "AerokickApplication.h"
#include "AerokickTexts.h"
#include "Kavro_Funktionen.h"

#include <QAction>
#include <QFontMetricsF>
#include <QMenuBar>
#include <QScreen>
#include <QGraphicsOpacityEffect>
#include <QMessageBox>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QRadioButton>
#include <QTabBar>
#include <QTabWidget>
#include <QThread>

#include <atomic>
#include <stdexcept>
#include <QTimer>

using namespace wintest;

using ShellTest = WindowTest;

TEST_F(ShellTest, StartsOnTheScoreboardWithTheInitialState)
{
    EXPECT_EQ(D().windowTitle(), "KAVRO AEROKICK");
    EXPECT_EQ(QApplication::applicationDisplayName(), "KAVRO AEROKICK");
    EXPECT_EQ(D().lbCaption->text(), "AEROKICK");
    EXPECT_EQ(D().TabControl1->currentWidget(), D().tabMain);
    EXPECT_FALSE(D().TabControl1->tabBar()->isVisible());
    EXPECT_EQ(D().centralWidget()->size(), QSize(1046, 643));
    EXPECT_EQ(D().lbTimer->text(), "03:00");
    for (TCircleShape *c : {D().Circle1, D().Circle2, D().Circle3, D().Circle4})
        EXPECT_EQ(c->Fill(), 0xFF000000u) << c->objectName().toStdString();
    EXPECT_FALSE(D().rectPause->isVisible());
    EXPECT_EQ(D().rectTeam1->Stroke(), 0xFFFF0000u);
    EXPECT_EQ(D().rectTeam2->Stroke(), 0xFF0000FFu);
    EXPECT_EQ(D().RectangleBackGround->Fill(), 0xFF4169E1u);
    EXPECT_TRUE(D().rbZeit3Min->isChecked());
    EXPECT_EQ(D().spinYear->value(), QDate::currentDate().year());
    EXPECT_TRUE(D().cbAuswahlTeam1->isEnabled());
    EXPECT_TRUE(D().cbAuswahlTeam2->isEnabled());
    EXPECT_EQ(D().findChild<QWidget *>("pnlNoConnection"), nullptr);
    EXPECT_EQ(D().btStart->focusPolicy(), Qt::NoFocus);
    // Without the tab strip the page is 26 higher than at its initial layout; with the window made
    // that much lower the grid has its initial size 1026 x 540.
    EXPECT_EQ(D().GridPanelLayout1->size(), QSize(1026, 566));
    D().resize(D().width(), D().height() - 26);
    QCoreApplication::processEvents();
    ASSERT_EQ(D().GridPanelLayout1->size(), QSize(1026, 540));
    const std::vector<double> cols = D().GridPanelLayout1->ColumnWidths();
    const std::vector<double> rows = D().GridPanelLayout1->RowHeights();
    ASSERT_EQ(cols.size(), 5u);
    ASSERT_EQ(rows.size(), 4u);
    EXPECT_EQ(cols[0], 313);
    EXPECT_EQ(cols[3], 313);
    EXPECT_EQ(rows[1], 209);
    EXPECT_EQ(rows[2], 171);
    // The goal labels fill their boxes, no wider.
    EXPECT_EQ(D().lbTeam1Tore->width(), D().rectTeam1->width() - 10);
    EXPECT_EQ(D().lbTeam2Tore->width(), D().rectTeam2->width() - 10);
}

TEST_F(ShellTest, MenuItemsInOrderWithTheirTexts)
{
    QStringList top;
    for (QAction *a : D().menuBar()->actions())
        top << a->text();
    // Each with the letter Alt opens it; the visible text is the same.
    EXPECT_EQ(top, QStringList({"&Einstellung", "&Teams", "&Match", "T&urnier", "&Ansicht", "&Hilfe", "&Info"}));
    QStringList sub;
    for (QAction *a : D().mnuMatch->actions())
        sub << a->text() + "|" + a->objectName();
    EXPECT_EQ(sub, QStringList({QString::fromUtf8("&Neues Match starten|mnuNeuesMatch"),
                                QString::fromUtf8("&Goldenes Tor starten|mnuGoldenRound"),
                                QString::fromUtf8("&Strafstoß starten|mnuStrafStoss"),
                                QString::fromUtf8("Tor Ü&bersicht|mnuToruebersicht"),
                                QString::fromUtf8("Match b&eenden|mnuMatchFertig"),
                                QString::fromUtf8("Tor &Archiv|mnuTorArchiv"), "|",
                                QString::fromUtf8("Rückgängig|mnuRueckgaengig"), "Wiederholen|mnuWiederholen"}));
    // The two views and the sound: check items with their keys.
    QStringList view;
    for (QAction *a : D().mnuAnsicht->actions())
        view << a->text() + "|" + a->objectName() + "|" + a->shortcut().toString() + "|" + (a->isCheckable() ? "check" : "");
    EXPECT_EQ(view, QStringList({"&Zuschauer-Anzeige|mnuZuschauerAnzeige|F2|check", "&Vollbild|mnuVollbild|F11|check",
                                 "|||", "&Ton aus|mnuTonAus|F8|check", "|||", "Ta&belle zeigen|mnuZuschauerTabelle|Ctrl+T|",
                                 QString::fromUtf8("&Nächste Spiele zeigen|mnuZuschauerSpiele|Ctrl+L|"),
                                 "Tabelle und Spiele im &Wechsel|mnuZuschauerWechsel||check"}));
}

// Every way to another page, and every way back.
TEST_F(ShellTest, PageSwitchesFromMenuAndButtons)
{
    struct Case {
        const char *name;
        QAction *TAerokickMainDlg::*item;
        QWidget *TAerokickMainDlg::*page;
        QPushButton *TAerokickMainDlg::*back;
    };
    const Case cases[] = {
        {"Einstellung", &TAerokickMainDlg::mnuEinstellung, &TAerokickMainDlg::tabEinstellung, &TAerokickMainDlg::CornerButton1},
        {"Teams", &TAerokickMainDlg::mnuTeamsAnlegen, &TAerokickMainDlg::tabTeams, &TAerokickMainDlg::btTeamZurueck},
        {"Hilfe", &TAerokickMainDlg::mnuHilfe, &TAerokickMainDlg::tabHilfe, &TAerokickMainDlg::btHilfeZurueck},
        {"Info", &TAerokickMainDlg::mnuInfo, &TAerokickMainDlg::tabInfo, &TAerokickMainDlg::btInfoZurueck},
        {"Tor Archiv", &TAerokickMainDlg::mnuTorArchiv, &TAerokickMainDlg::tabTorkorrektur, &TAerokickMainDlg::CornerButton2},
        {"Tor Übersicht", &TAerokickMainDlg::mnuToruebersicht, &TAerokickMainDlg::tabTorkorrektur, &TAerokickMainDlg::CornerButton2},
        {"Turnier", &TAerokickMainDlg::mnuTurnierSeite, &TAerokickMainDlg::tabTurnier, &TAerokickMainDlg::btTurnierZurueck},
    };
    AssignTeams(); // "zurück" on the Teams page needs two different teams
    for (const Case &c : cases) {
        SCOPED_TRACE(c.name);
        (D().*c.item)->trigger();
        EXPECT_EQ(D().TabControl1->currentWidget(), D().*c.page);
        EXPECT_TRUE((D().*c.back)->isVisible());
        EXPECT_EQ((D().*c.back)->text(), QString::fromUtf8("zurück"));
        (D().*c.back)->click();
        EXPECT_EQ(D().TabControl1->currentWidget(), D().tabMain);
    }
    EXPECT_TRUE(dialogs->messages.empty());
}

// A set length chosen between sets shows on the clock at once, however the page is left.
TEST_F(ShellTest, ChosenSetLengthShowsAtOnce)
{
    D().mnuEinstellung->trigger();
    D().rbZeit1Min->setChecked(true);
    D().mnuHilfe->trigger();
    EXPECT_EQ(D().lbTimer->text(), "01:00");
    D().btHilfeZurueck->click();
    EXPECT_EQ(D().lbTimer->text(), "01:00");
    D().mnuEinstellung->trigger();
    D().rbZeit10Seconds->setChecked(true);
    D().CornerButton1->click();
    EXPECT_EQ(D().lbTimer->text(), "00:10");
    Open(); // with nothing stored, a new window starts at three minutes
    EXPECT_TRUE(D().rbZeit3Min->isChecked());
    EXPECT_EQ(D().lbTimer->text(), "03:00");
}

TEST_F(ShellTest, VersionAndHelpTexts)
{
    EXPECT_EQ(GetAppVersion(), "Version: 1.1.0.0 ");
    EXPECT_EQ(D().lbAppVersion->text(), "Version: 1.1.0.0 ");
    EXPECT_EQ(D().MemoHilfe->toPlainText().split('\n'),
              QStringList({"KAVRO AEROKICK", "", "Tastaturbefehle:",
                           "s oder S     : Starte eine neue Matchrunde",
                           QString::fromUtf8("x oder X     : ein Tor für Team 1 erfassen"),
                           QString::fromUtf8("m oder M   : ein Tor für Team 2 erfassen"),
                           "p oder P     : Runde pausieren",
                           QString::fromUtf8("Strg+Z oder Rücktaste : letzte Eingabe rückgängig machen"),
                           QString::fromUtf8("Esc          : laufenden Satz, Goldenes Tor oder Strafstoß abbrechen"),
                           QString::fromUtf8("Strg+Y oder Strg+Umschalt+Z : rückgängig Gemachtes wiederholen"),
                           QString::fromUtf8("F8 : Ton aus- und wieder einschalten"),
                           QString::fromUtf8("F2 : Zuschauer-Anzeige öffnen und schließen"),
                           QString::fromUtf8("F11 : Vollbild ein- und ausschalten"),
                           QString::fromUtf8("Strg+N : nächstes Spiel des Turniers laden"),
                           QString::fromUtf8("Strg+T / Strg+L : Turniertabelle / nächste Spiele auf der "
                                             "Zuschauer-Anzeige (noch einmal: zurück)"),
                           "",
                           "p oder P in der Pause: die Runde geht mit einem neuen Startsignal weiter.",
                           QString::fromUtf8("Match > Goldenes Tor starten: nach drei Sätzen ein weiterer Satz; sein "
                                             "erstes Tor entscheidet das Match."),
                           QString::fromUtf8("Match > Strafstoß starten: ein kurzer Satz, dessen Tore zum letzten Satz "
                                             "zählen; das erste Tor beendet ihn.")}));
    EXPECT_TRUE(D().MemoHilfe->isReadOnly());
    const QStringList lic = D().memLizenzInfo->toPlainText().split('\n');
    ASSERT_EQ(lic.size(), 11);
    EXPECT_EQ(lic[3], "");
    EXPECT_EQ(lic[9], "");
    for (int i = 5; i <= 8; ++i)
        EXPECT_TRUE(lic[i].startsWith("  - ")) << lic[i].toStdString();
    EXPECT_EQ(lic[10], QString::fromUtf8("Es werden keinerlei persönliche Daten gespeichert, eine "
                                         "Datenschutzerklärung ist daher nicht erforderlich."));
    EXPECT_EQ(D().gbZeitEinstellung->title(), "Count-Down Zeit:");
    const QStringList radios = {D().rbZeit3Min->text(), D().rbZeit2Min->text(), D().rbZeit1Min->text(),
                                D().rbZeit10Seconds->text()};
    EXPECT_EQ(radios, QStringList({"3 Minuten", "2 Minuten", "1 Minute", "10 Sekunden"}));
}

// Fitting: the table of edge cases on a plain label of known size.
TEST_F(ShellTest, CalcFontSizeEdgeCases)
{
    QLabel probe(D().tabMain);
    QFont f = D().lbTimer->font();
    f.setPixelSize(40);
    probe.resize(200, 60);

    // Fits at the start: grows to the largest size still strictly inside.
    const float grown = D().CalcFontSize(&probe, "00", f);
    EXPECT_GT(grown, 40.f);
    QFont g = f;
    g.setPixelSize(int(grown));
    QFontMetricsF m(g);
    EXPECT_LT(m.horizontalAdvance("00"), 200);
    EXPECT_LT(m.height(), 60);
    g.setPixelSize(int(grown) + 1);
    QFontMetricsF m1(g);
    EXPECT_TRUE(m1.horizontalAdvance("00") >= 200 || m1.height() >= 60);

    // One size above, where it no longer fits, shrinks back to it; starting from the found size
    // finds it again (repeated resize keeps sizes).
    EXPECT_EQ(D().CalcFontSize(&probe, "00", g), grown);
    QFont again = f;
    again.setPixelSize(int(grown));
    EXPECT_EQ(D().CalcFontSize(&probe, "00", again), grown);

    // Exactly as wide as the control does not fit: a size whose text width is a whole number of
    // pixels, in a control of just that width, shrinks.
    QFont e = f;
    int exactSize = 0;
    for (int size = 20; size <= 60 && !exactSize; ++size) {
        e.setPixelSize(size);
        const qreal w = QFontMetricsF(e).horizontalAdvance("00");
        if (w == std::floor(w))
            exactSize = size;
    }
    ASSERT_NE(exactSize, 0) << "no size from 20 to 60 gives a whole-pixel width";
    e.setPixelSize(exactSize);
    probe.resize(int(QFontMetricsF(e).horizontalAdvance("00")), 200);
    EXPECT_LT(D().CalcFontSize(&probe, "00", e), float(exactSize));
    probe.resize(probe.width() + 1, 200);
    EXPECT_EQ(D().CalcFontSize(&probe, "00", e), float(exactSize));

    // Too small even for 8: the first size below 8, never smaller.
    probe.resize(3, 3);
    EXPECT_EQ(D().CalcFontSize(&probe, "03:59", f), 7.f);
}

// Whole steps from the start size, one measurement per step: the slow way the fast fitting must agree with.
static float SteppedFontSize(const QWidget *c, const QString &text, const QFont &font)
{
    auto fits = [&](float size) {
        const QFontMetricsF fm(FontWithSize(font, size));
        return fm.horizontalAdvance(text) < c->width() && fm.height() < c->height();
    };
    float size = font.pixelSize();
    if (fits(size)) {
        while (size + 1 <= 512 && fits(size + 1))
            size += 1;
        return size;
    }
    do
        size -= 1;
    while (size >= 8 && !fits(size));
    return size;
}

TEST_F(ShellTest, CalcFontSizeAgreesWithWholeStepsEverywhere)
{
    QLabel probe(D().tabMain);
    const QStringList texts = {"00", " 03:59 ", "Set", "1", QString::fromUtf8(" Strafstoß ")};
    const QSize boxes[] = {{329, 406}, {300, 150}, {260, 49}, {40, 40}, {10, 300}, {2000, 2000}, {7, 7}, {1000, 20}};
    const int starts[] = {7, 8, 32, 72, 200};
    for (const QString &t : texts)
        for (QSize box : boxes)
            for (int start : starts) {
                probe.resize(box);
                QFont f = D().lbTimer->font();
                f.setPixelSize(start);
                SCOPED_TRACE(QString("%1 in %2x%3 from %4").arg(t).arg(box.width()).arg(box.height()).arg(start).toStdString());
                EXPECT_EQ(D().CalcFontSize(&probe, t, f), SteppedFontSize(&probe, t, f));
            }
    // Around the smallest size shrinking may stop at: just wide or high enough for 8, or a pixel
    // short of it, from large starts whose straight scaling lands near 8.
    for (const QString &t : texts) {
        const QFontMetricsF m8(FontWithSize(D().lbTimer->font(), 8));
        const int w8 = qCeil(m8.horizontalAdvance(t)), h8 = qCeil(m8.height());
        for (int d = -1; d <= 2; ++d)
            for (QSize box : {QSize(w8 + d, 300), QSize(3000, h8 + d)})
                for (int start : {9, 32, 72, 200}) {
                    probe.resize(box);
                    QFont f = D().lbTimer->font();
                    f.setPixelSize(start);
                    SCOPED_TRACE(
                        QString("%1 in %2x%3 from %4").arg(t).arg(box.width()).arg(box.height()).arg(start).toStdString());
                    EXPECT_EQ(D().CalcFontSize(&probe, t, f), SteppedFontSize(&probe, t, f));
                }
    }
}

// The fitting that runs by itself when the window first gets its size must already be right:
// a fit by hand afterwards changes nothing.
TEST_F(ShellTest, FirstShownWindowIsAlreadyFitted)
{
    const QList<QLabel *> five = {D().lbTeam1Tore, D().lbTeam2Tore, D().lbTimer, D().lbRundeTxt, D().lbRunde};
    QList<int> shown;
    for (QLabel *l : five)
        shown << FontSizeOf(l);
    D().ResizeControls();
    QList<int> fitted;
    for (QLabel *l : five)
        fitted << FontSizeOf(l);
    EXPECT_EQ(shown, fitted);
    EXPECT_LT(QFontMetricsF(D().lbTimer->font()).horizontalAdvance("03:59"), D().lbTimer->width());
}

// Typed names are shown as they are, tags included, not as markup.
TEST_F(ShellTest, NamesAreShownAsPlainText)
{
    for (QLabel *l : {D().lbNameTeam1, D().lbNameTeam2}) {
        l->setText("Adler");
        const int plain = l->sizeHint().width();
        l->setText("<i>Adler</i>");
        EXPECT_GT(l->sizeHint().width(), plain) << l->objectName().toStdString();
    }
}

TEST_F(ShellTest, ResizeFitsOnlyTheFiveLabelsAndRepeatsStable)
{
    const int name = FontSizeOf(D().lbNameTeam1), cell = FontSizeOf(D().lbERgTeam1Tor1);
    D().ResizeControls();
    const QList<QLabel *> five = {D().lbTeam1Tore, D().lbTeam2Tore, D().lbTimer, D().lbRundeTxt, D().lbRunde};
    QList<int> sizes;
    for (QLabel *l : five)
        sizes << FontSizeOf(l);
    D().ResizeControls();
    D().ResizeControls();
    QList<int> again;
    for (QLabel *l : five)
        again << FontSizeOf(l);
    EXPECT_EQ(sizes, again);

    // A lower window: the goal counters shrink with the height; a large one lets them grow past
    // their first size, both digits inside their box. The fitting itself is checked here, also
    // below the window's minimum size.
    D().setMinimumSize(0, 0);
    const QSize initial = D().size();
    D().resize(1046, 400);
    QCoreApplication::processEvents();
    EXPECT_LT(FontSizeOf(D().lbTeam1Tore), sizes[0]);
    D().resize(1920, 1080);
    QCoreApplication::processEvents();
    EXPECT_GT(FontSizeOf(D().lbTeam1Tore), 1.5 * sizes[0]);
    EXPECT_LT(QFontMetricsF(D().lbTeam1Tore->font()).tightBoundingRect("00").width(), D().lbTeam1Tore->width());
    EXPECT_TRUE(D().rectTeam1->rect().contains(D().lbTeam1Tore->geometry()));
    EXPECT_EQ(FontSizeOf(D().lbNameTeam1), name);
    EXPECT_EQ(FontSizeOf(D().lbERgTeam1Tor1), cell);
    EXPECT_EQ(FontSizeOf(D().lbToreTeam1), 16);

    // A tiny window: below 8 but within the toolkit's 1..512, and the fitting ends; back at the
    // initial size every label grows back to its size.
    D().resize(120, 90);
    QCoreApplication::processEvents();
    for (QLabel *l : five) {
        if (l != D().lbRundeTxt) // fixed 49 high in a fixed-width column: it keeps its size
            EXPECT_LT(FontSizeOf(l), 8) << l->objectName().toStdString();
        EXPECT_GE(FontSizeOf(l), 1) << l->objectName().toStdString();
    }
    D().resize(initial);
    QCoreApplication::processEvents();
    QList<int> back;
    for (QLabel *l : five)
        back << FontSizeOf(l);
    EXPECT_EQ(back, sizes);
}

// Started where "Aerokick.db" cannot be a database file: the window opens with the panel.
TEST_F(ShellTest, NoDatabasePanelCoversTheWindowAndClosesNormally)
{
    Close();
    ASSERT_TRUE(QFile::remove(cwd.Db()));
    ASSERT_TRUE(QDir(cwd.Path()).mkdir("Aerokick.db")); // a folder where the file belongs
    Open();
    auto *panel = D().findChild<QWidget *>("pnlNoConnection");
    ASSERT_NE(panel, nullptr);
    EXPECT_TRUE(panel->isVisible());
    EXPECT_EQ(panel->geometry(), D().centralWidget()->rect());
    auto *lbError = panel->findChild<QLabel *>("lbError");
    ASSERT_NE(lbError, nullptr);
    // The real cause, not the access rights it used to blame for every failure.
    EXPECT_EQ(lbError->text(),
              QString::fromUtf8("Die App kann nicht auf die Datenbank zugreifen oder sie erstellen!\r\n"
                                "An der Stelle von %1 liegt keine gewöhnliche Datei, sondern z. B. ein Ordner, eine "
                                "Pipe oder ein Verweis auf ein Gerät.\r\n"
                                "Entfernen Sie es, dann legt die App beim nächsten Start eine neue Datenbank an.\r\n"
                                "Beenden Sie bitte nun die App!")
                  .arg(cwd.Db()));
    // On top of everything, at 0.9 opacity.
    EXPECT_EQ(D().centralWidget()->childAt(D().centralWidget()->rect().center()), lbError);
    auto *effect = qobject_cast<QGraphicsOpacityEffect *>(panel->graphicsEffect());
    ASSERT_NE(effect, nullptr);
    EXPECT_DOUBLE_EQ(effect->opacity(), 0.9);
    // The button across the bottom, 50 high; the message above it with margins of 20.
    auto *btClose = panel->findChild<QPushButton *>("btClose");
    ASSERT_NE(btClose, nullptr);
    EXPECT_EQ(btClose->geometry(), QRect(0, panel->height() - 50, panel->width(), 50));
    EXPECT_EQ(lbError->geometry(), QRect(20, 20, panel->width() - 40, panel->height() - 50 - 40));
    for (QWidget *w : {static_cast<QWidget *>(btClose), static_cast<QWidget *>(lbError)}) {
        EXPECT_TRUE(w->font().bold()) << w->objectName().toStdString();
        EXPECT_EQ(FontSizeOf(w), 16) << w->objectName().toStdString();
    }
    lbError->ensurePolished();
    EXPECT_EQ(lbError->palette().color(QPalette::WindowText), QColor(0xFF, 0, 0));
    EXPECT_FALSE(D().cbAuswahlTeam1->isEnabled());
    EXPECT_FALSE(D().cbAuswahlTeam2->isEnabled());
    EXPECT_EQ(D().cbAuswahlTeam1->count(), 0);
    // The menu still works.
    D().mnuHilfe->trigger();
    EXPECT_EQ(D().TabControl1->currentWidget(), D().tabHilfe);
    EXPECT_EQ(btClose->text(), QString::fromUtf8("Anwendung schließen"));
    btClose->click();
    EXPECT_FALSE(D().isVisible());
    dlg.reset(); // the normal shutdown
    EXPECT_TRUE(dialogs->messages.empty());
}

// An error that escapes a handler is shown and the program goes on.
TEST_F(ShellTest, EscapedErrorIsShownAndTheLoopGoesOn)
{
    TAerokickApplication::SetErrorHandler([this](const QString &t) { dialogs->ShowMessage(t); });
    QTimer::singleShot(0, &D(), [] { throw EAerokickDBError(8, "attempt to write a readonly database (SQLite-Code 8)"); });
    QTest::qWait(20);
    TAerokickApplication::SetErrorHandler({});
    ASSERT_EQ(dialogs->messages.size(), 1u);
    EXPECT_TRUE(dialogs->messages[0].contains("SQLite-Code 8"));
    D().mnuInfo->trigger();
    EXPECT_EQ(D().TabControl1->currentWidget(), D().tabInfo);
}

// An error that escapes an event of another thread (the sound player's) is shown on the window's
// thread, where a message box may be opened, and that thread goes on working.
TEST_F(ShellTest, ErrorOnAnotherThreadIsShownOnTheWindowThread)
{
    std::vector<std::pair<QString, QThread *>> shown;
    TAerokickApplication::SetErrorHandler([&](const QString &t) { shown.emplace_back(t, QThread::currentThread()); });
    QThread worker;
    QObject onWorker;
    onWorker.moveToThread(&worker);
    worker.start();
    QMetaObject::invokeMethod(&onWorker, [] { throw std::runtime_error("Fehler im Tonausgabe-Thread"); },
                              Qt::QueuedConnection);
    std::atomic<bool> alive{false};
    QMetaObject::invokeMethod(&onWorker, [&] { alive = true; }, Qt::QueuedConnection);
    EXPECT_TRUE(QTest::qWaitFor([&] { return !shown.empty() && alive; }, 5000));
    TAerokickApplication::SetErrorHandler({});
    worker.quit();
    worker.wait();
    ASSERT_EQ(shown.size(), 1u);
    EXPECT_EQ(shown[0].first, "Fehler im Tonausgabe-Thread");
    EXPECT_EQ(shown[0].second, QCoreApplication::instance()->thread());
}

// The production dialogs: a message has one OK button; a question is a warning with Yes and No,
// Yes the default, and its effect runs only on Yes, however the box is closed.
TEST(ProductionDialogs, QuestionRunsItsEffectOnlyOnYes)
{
    struct Case {
        const char *name;
        std::function<void(QMessageBox *)> answer;
        bool effect;
    };
    const Case cases[] = {
        {"Enter takes the default", [](QMessageBox *b) { QTest::keyClick(b, Qt::Key_Return); }, true},
        {"Yes clicked", [](QMessageBox *b) { b->button(QMessageBox::Yes)->click(); }, true},
        {"No clicked", [](QMessageBox *b) { b->button(QMessageBox::No)->click(); }, false},
        {"Escape", [](QMessageBox *b) { QTest::keyClick(b, Qt::Key_Escape); }, false},
        {"closed by the window", [](QMessageBox *b) { b->close(); }, false},
    };
    QWidget owner;
    auto dialogs = TAerokickServices::Production([&owner] { return &owner; }).dialogs;
    for (const Case &c : cases) {
        SCOPED_TRACE(c.name);
        bool seen = false, effect = false;
        QTimer::singleShot(0, [&] {
            auto *box = qobject_cast<QMessageBox *>(QApplication::activeModalWidget());
            ASSERT_NE(box, nullptr);
            seen = true;
            EXPECT_EQ(box->icon(), QMessageBox::Warning);
            EXPECT_EQ(box->text(), "Match beenden?");
            EXPECT_EQ(box->standardButtons(), QMessageBox::Yes | QMessageBox::No);
            EXPECT_EQ(box->defaultButton(), box->button(QMessageBox::Yes));
            EXPECT_EQ(box->parentWidget(), &owner);
            c.answer(box);
        });
        dialogs->AskWarning("Match beenden?", [&] { effect = true; });
        EXPECT_TRUE(seen);
        EXPECT_EQ(effect, c.effect);
    }

    bool seen = false;
    QTimer::singleShot(0, [&] {
        auto *box = qobject_cast<QMessageBox *>(QApplication::activeModalWidget());
        ASSERT_NE(box, nullptr);
        seen = true;
        EXPECT_EQ(box->text(), "Teamdaten wurden gespeichert.");
        EXPECT_EQ(box->standardButtons(), QMessageBox::Ok);
        EXPECT_EQ(box->parentWidget(), &owner);
        QTest::keyClick(box, Qt::Key_Return);
    });
    dialogs->ShowMessage("Teamdaten wurden gespeichert.");
    EXPECT_TRUE(seen);
}

// ---------------------------------------------------------------------------------------------
// The operator's window at other sizes

TEST_F(ShellTest, FullScreenItemTogglesTheWindow)
{
    const QSize before = D().size();
    D().mnuVollbild->trigger();
    QCoreApplication::processEvents();
    EXPECT_TRUE(D().isFullScreen());
    EXPECT_TRUE(D().mnuVollbild->isChecked());
    EXPECT_EQ(D().geometry(), D().screen()->geometry());
    D().mnuVollbild->trigger();
    QCoreApplication::processEvents();
    EXPECT_FALSE(D().isFullScreen());
    EXPECT_EQ(D().size(), before);
}

// Made as small as it goes, every scoreboard control keeps a box its text fits in.
TEST_F(ShellTest, MinimumSizeKeepsEveryScoreboardControl)
{
    D().resize(300, 200);
    QCoreApplication::processEvents();
    EXPECT_EQ(D().size(), D().minimumSize());
    EXPECT_EQ(D().minimumSize(), QSize(800, 560));
    const QRect page = D().tabMain->rect();
    const QList<QWidget *> controls = {D().lbNameTeam1, D().lbNameTeam2, D().CircleTeam1, D().CircleTeam2,
                                       D().rectTeam1,    D().rectTeam2,    D().lbTimer,     D().lbRundeTxt,
                                       D().lbRunde,      D().btStart,      D().Circle1,     D().Circle4,
                                       D().lbERgTeam1Tor1, D().lbERgTeam2Tor3, D().lbToreTeam1, D().lbTeamtore2};
    for (QWidget *w : controls) {
        SCOPED_TRACE(w->objectName().toStdString());
        EXPECT_TRUE(w->isVisibleTo(&D()));
        const QRect r(w->mapTo(D().tabMain, QPoint(0, 0)), w->size());
        EXPECT_GE(r.width(), 20);
        EXPECT_GE(r.height(), 20);
        EXPECT_TRUE(page.contains(r));
    }
    // The fitted texts stay readable, not just present.
    // Goals and clock are fitted by their digits' ink, the set number by its line.
    const QImage picture = D().grab().toImage();
    for (QLabel *l : {D().lbTimer, D().lbRunde, D().lbTeam1Tore}) {
        SCOPED_TRACE(l->objectName().toStdString());
        EXPECT_GE(FontSizeOf(l), 24);
        if (l == D().lbRunde)
            EXPECT_LT(QFontMetricsF(l->font()).height(), l->height());
        else
            EXPECT_TRUE(ink::Whole(ink::InkRect(picture, &D(), l), l));
    }
    EXPECT_LT(QFontMetricsF(D().lbTeam1Tore->font()).horizontalAdvance("00"), D().rectTeam1->width());
}

// A name too long for its box ends in "…" and shows the whole name as a tooltip, on the
// scoreboard and in the archive; a name that fits is shown as it is, without a tooltip.
TEST_F(ShellTest, LongNamesEndInAnEllipsisWithTheWholeNameAsTooltip)
{
    const QString longName = QString::fromUtf8("Falken Wiesental-Süd Sportfreunde 1923 e.V.");
    struct Case {
        const char *where;
        QString name;
        bool cut;
    };
    const Case cases[] = {{"short", "Adler", false}, {"long", longName, true}};
    for (const Case &c : cases) {
        SCOPED_TRACE(c.where);
        TTeam *t1 = S().GetTeam1();
        t1->SetTeamName(c.name);
        D().Match().ShowTeam(1);
        S().MakeNewMatch(); // the archive's current match carries the name
        D().mnuToruebersicht->trigger();
        for (QLabel *label : {D().lbNameTeam1, D().lbTeamNameTore1}) {
            auto *l = qobject_cast<TElidedLabel *>(label);
            ASSERT_NE(l, nullptr) << label->objectName().toStdString();
            SCOPED_TRACE(l->objectName().toStdString());
            EXPECT_EQ(l->text(), c.name);
            if (c.cut) {
                EXPECT_TRUE(l->ShownText().endsWith(QString::fromUtf8("…")));
                EXPECT_TRUE(c.name.startsWith(l->ShownText().chopped(1)));
                EXPECT_EQ(l->toolTip(), c.name);
            } else {
                EXPECT_EQ(l->ShownText(), c.name);
                EXPECT_EQ(l->toolTip(), QString());
            }
            EXPECT_LE(QFontMetricsF(l->font()).horizontalAdvance(l->ShownText()), l->contentsRect().width());
        }
        D().CornerButton2->click();
    }
    // Wider, the cut name gets longer again.
    D().resize(1046, 665);
    QCoreApplication::processEvents();
    auto *name = qobject_cast<TElidedLabel *>(D().lbNameTeam1);
    const QString narrow = name->ShownText();
    D().resize(1900, 665);
    QCoreApplication::processEvents();
    EXPECT_GT(name->ShownText().size(), narrow.size());
}

// Started as the program starts, the window shows the scoreboard first and makes the other pages
// and the team lists right after its first paint; a key or a menu command that comes before that
// makes them at once and then acts.
TEST_F(ShellTest, KeyOrCommandBeforeTheDeferredStartFindsEverythingReady)
{
    enum class First { Paint, StartKey, ArchiveCommand };
    const std::pair<First, const char *> cases[] = {
        {First::Paint, "first paint"}, {First::StartKey, "key S"}, {First::ArchiveCommand, "Tor Archiv"}};
    for (const auto &[first, name] : cases) {
        SCOPED_TRACE(name);
        Close();
        dialogs = std::make_shared<ScriptedDialogs>();
        match = std::make_unique<TMatchController>(std::make_unique<TSoccerManager>(TSoccerManager::TOpen::Later),
                                                   ticks, sound);
        dlg = std::make_unique<TAerokickMainDlg>(TAerokickServices{ticks, sound, dialogs}, match.get(), nullptr,
                                                 TAerokickMainDlg::TStart::AfterFirstPaint);
        ASSERT_EQ(D().cbAuswahlTeam1, nullptr) << "the teams page was made before the first paint";
        EXPECT_FALSE(S().HasConnection());
        EXPECT_EQ(D().lbTimer->text(), "03:00");
        switch (first) {
        case First::Paint:
            D().show();
            for (int i = 0; i < 100 && !D().cbAuswahlTeam1; ++i)
                QCoreApplication::processEvents();
            EXPECT_EQ(D().TabControl1->currentWidget(), D().tabMain);
            break;
        case First::StartKey:
            Key('s'); // no teams yet: the teams page opens with the message
            EXPECT_EQ(D().TabControl1->currentWidget(), D().tabTeams);
            EXPECT_EQ(dialogs->messages, std::vector<QString>{AerokickTexts::cTeamsMissing});
            break;
        case First::ArchiveCommand:
            D().mnuTorArchiv->trigger();
            EXPECT_EQ(D().TabControl1->currentWidget(), D().tabTorkorrektur);
            EXPECT_TRUE(D().btRefreshArchiv->isEnabled());
            break;
        }
        ASSERT_NE(D().cbAuswahlTeam1, nullptr);
        EXPECT_TRUE(S().HasConnection());
        EXPECT_TRUE(D().FDQueryTeams->Active());
        EXPECT_TRUE(D().cbAuswahlTeam1->isEnabled());
        EXPECT_EQ(D().spinYear->value(), AerokickTime::Now().date().year());
    }
}
