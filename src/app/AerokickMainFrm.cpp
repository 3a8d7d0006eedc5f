// The window frame: creation and destruction, menu, page switching and the keyboard entry point.
#include "AerokickMainFrm.h"

#include "AerokickAudience.h"
#include "AerokickLiveFeed.h"
#include "AerokickPictures.h"
#include "AerokickSettings.h"
#include "AerokickTexts.h"
#include "Kavro_Funktionen.h"

#include <QApplication>
#include <QBoxLayout>
#include <QCheckBox>
#include <QGroupBox>
#include <QGuiApplication>
#include <QKeyEvent>
#include <QLineEdit>
#include <QMenuBar>
#include <QPushButton>
#include <QRadioButton>
#include <QScreen>
#include <QSpinBox>
#include <QTabBar>
#include <QTabWidget>
#include <QTableView>
#include <QTimer>
#include <QTreeWidget>
#include <QUndoStack>

#include <algorithm>

TAerokickMainDlg::TAerokickMainDlg(TAerokickServices services, TMatchController *match, QWidget *parent,
                                   TStart start, TLiveFeed *live)
    : QMainWindow(parent)
    , fStartAfterPaint(start == TStart::AfterFirstPaint)
    , fServices(std::move(services))
    , fSettings(fServices.settings ? fServices.settings : std::make_shared<TAerokickSettings>(nullptr))
{
    if (!match) {
        fOwnMatch = std::make_unique<TMatchController>(std::make_unique<TSoccerManager>(), fServices.ticks,
                                                       fServices.sound);
        match = fOwnMatch.get();
    }
    fMatch = match;
    // A goal is painted before it is written: the window tells the controller when it has painted.
    fMatch->KeepAfterPaint(true);
    fSoccer = &fMatch->Soccer();
    fLive = live;

    setObjectName("AerokickMainDlg");
    setWindowTitle("KAVRO AEROKICK");
    setFocusPolicy(Qt::StrongFocus);

    auto *central = new TAlignPanel(this);
    central->setObjectName("ClientArea");
    setCentralWidget(central);

    ToolBar1 = new TAlignPanel(central);
    ToolBar1->setObjectName("ToolBar1");
    ToolBar1->resize(1046, 57);
    ToolBar1->setAutoFillBackground(true);
    SetAlign(ToolBar1, TAlign::Top);
    KavroLogo = new TImageBox(ToolBar1, AerokickPictures::Logo(), 0.4);
    KavroLogo->setObjectName("KavroLogo");
    KavroLogo->resize(145, 57);
    SetAlign(KavroLogo, TAlign::Left);
    lbCaption = new QLabel("AEROKICK", ToolBar1);
    lbCaption->setObjectName("lbCaption");
    QFont cf = lbCaption->font();
    cf.setBold(true);
    cf.setUnderline(true);
    lbCaption->setFont(cf);
    SetFontSize(lbCaption, 26);
    lbCaption->setStyleSheet("color: #DC143C;");
    lbCaption->setAlignment(Qt::AlignCenter);
    lbCaption->setAttribute(Qt::WA_TransparentForMouseEvents);
    SetAlign(lbCaption, TAlign::Contents, QMargins(3, 3, 3, 3));
    lbKeinAudio = new QLabel(AerokickTexts::cNoAudio, ToolBar1);
    lbKeinAudio->setObjectName("lbKeinAudio");
    QFont nf = lbKeinAudio->font();
    nf.setBold(true);
    lbKeinAudio->setFont(nf);
    lbKeinAudio->setStyleSheet("color: #B00000;");
    lbKeinAudio->setAlignment(Qt::AlignRight | Qt::AlignVCenter);
    lbKeinAudio->resize(lbKeinAudio->sizeHint().width() + 12, 57);
    SetAlign(lbKeinAudio, TAlign::Right, QMargins(3, 3, 9, 3));
    lbKeinAudio->hide();

    TabControl1 = new QTabWidget(central);
    TabControl1->setObjectName("TabControl1");
    TabControl1->setDocumentMode(true);
    SetAlign(TabControl1, TAlign::Client);
    auto addPage = [this](const char *name, const char *text) {
        auto *page = new TAlignPanel;
        page->setObjectName(name);
        TabControl1->addTab(page, tr(text));
        return page;
    };
    tabMain = addPage("tabMain", QT_TR_NOOP("Main"));
    tabTeams = addPage("tabTeams", QT_TR_NOOP("Teams"));
    tabHilfe = addPage("tabHilfe", QT_TR_NOOP("Hilfe"));
    tabInfo = addPage("tabInfo", QT_TR_NOOP("Info"));
    tabEinstellung = addPage("tabEinstellung", QT_TR_NOOP("tabEinstellung"));
    tabTorkorrektur = addPage("tabTorkorrektur", QT_TR_NOOP("tabTorkorrektur"));
    tabTurnier = addPage("tabTurnier", QT_TR_NOOP("Turnier"));

    TimerCountDown = fMatch->Timer();
    fMatch->SetDialogs(fServices.dialogs);
    connect(fMatch, &TMatchController::StateChanged, this, &TAerokickMainDlg::RenderState);
    connect(fMatch, &TMatchController::Failed, this, [this](const QString &text) { Dialogs().ShowMessage(text); });
    fTournament = std::make_unique<TTournamentController>(*fMatch);
    fTournament->SetDialogs(fServices.dialogs);
    connect(fTournament.get(), &TTournamentController::Failed, this,
            [this](const QString &text) { Dialogs().ShowMessage(text); });
    connect(fTournament.get(), &TTournamentController::Changed, this, [this] { RunGuarded([this] { RenderTournament(); }); });

    // Main menu, in order; every item always enabled; shortcuts only for the two views. The "&"
    // underlines the letter that opens an item with Alt.
    QMenuBar *bar = menuBar();
    bar->setObjectName("MainMenu1");
    bar->setNativeMenuBar(false);
    auto item = [this](QWidget *menu, const char *name, const char *text, void (TAerokickMainDlg::*slot)()) {
        auto *a = new QAction(tr(text), this);
        a->setObjectName(name);
        menu->addAction(a);
        connect(a, &QAction::triggered, this, Guard(slot));
        return a;
    };
    mnuEinstellung = item(bar, "mnuEinstellung", QT_TR_NOOP("&Einstellung"), &TAerokickMainDlg::mnuEinstellungClick);
    mnuTeamsAnlegen = item(bar, "mnuTeamsAnlegen", QT_TR_NOOP("&Teams"), &TAerokickMainDlg::mnuTeamsAnlegenClick);
    mnuMatch = bar->addMenu(tr("&Match"));
    mnuMatch->setObjectName("mnuMatch");
    mnuNeuesMatch = item(mnuMatch, "mnuNeuesMatch", QT_TR_NOOP("&Neues Match starten"), &TAerokickMainDlg::mnuNeuesMatchClick);
    mnuGoldenRound = item(mnuMatch, "mnuGoldenRound", QT_TR_NOOP("&Goldenes Tor starten"), &TAerokickMainDlg::mnuGoldenRoundClick);
    mnuStrafStoss = item(mnuMatch, "mnuStrafStoss", QT_TR_NOOP("&Strafstoß starten"), &TAerokickMainDlg::mnuStrafStossClick);
    mnuToruebersicht = item(mnuMatch, "mnuToruebersicht", QT_TR_NOOP("Tor Ü&bersicht"), &TAerokickMainDlg::mnuToruebersichtClick);
    mnuMatchFertig = item(mnuMatch, "mnuMatchFertig", QT_TR_NOOP("Match b&eenden"), &TAerokickMainDlg::mnuMatchFertigClick);
    mnuTorArchiv = item(mnuMatch, "mnuTorArchiv", QT_TR_NOOP("Tor &Archiv"), &TAerokickMainDlg::mnuTorArchivClick);
    mnuMatch->addSeparator();
    mnuRueckgaengig = item(mnuMatch, "mnuRueckgaengig", QT_TR_NOOP("Rückgängig"), &TAerokickMainDlg::mnuRueckgaengigClick);
    // The second undo key is the operator's choice (Backspace at first) and goes through the
    // scoreboard keys, so an edit keeps its own.
    mnuRueckgaengig->setShortcuts(TAerokickSettings::MenuKeys(TAerokickSettings::TMenuKey::Rueckgaengig));
    mnuWiederholen = item(mnuMatch, "mnuWiederholen", QT_TR_NOOP("Wiederholen"), &TAerokickMainDlg::mnuWiederholenClick);
    mnuWiederholen->setShortcuts(TAerokickSettings::MenuKeys(TAerokickSettings::TMenuKey::Wiederholen));
    for (QAction *a : {mnuRueckgaengig, mnuWiederholen}) {
        // A held key takes back one entry, not a run of them.
        a->setAutoRepeat(false);
        a->setEnabled(false);
    }
    // The items name what they take back or do again: "Rückgängig: Tor Team 1".
    QUndoStack *undo = fMatch->UndoStack();
    auto named = [](const QString &verb, const QString &what) { return what.isEmpty() ? verb : verb + ": " + what; };
    connect(undo, &QUndoStack::undoTextChanged, this,
            [this, named](const QString &t) { mnuRueckgaengig->setText(named(AerokickTexts::cUndo, t)); });
    connect(undo, &QUndoStack::redoTextChanged, this,
            [this, named](const QString &t) { mnuWiederholen->setText(named(AerokickTexts::cRedo, t)); });
    connect(undo, &QUndoStack::canUndoChanged, mnuRueckgaengig, &QAction::setEnabled);
    connect(undo, &QUndoStack::canRedoChanged, mnuWiederholen, &QAction::setEnabled);
    mnuTurnier = bar->addMenu(tr("T&urnier"));
    mnuTurnier->setObjectName("mnuTurnier");
    mnuTurnierSeite = item(mnuTurnier, "mnuTurnierSeite", QT_TR_NOOP("Turnier&seite"), &TAerokickMainDlg::mnuTurnierSeiteClick);
    mnuNaechstesSpiel = item(mnuTurnier, "mnuNaechstesSpiel", QT_TR_NOOP("&Nächstes Spiel"),
                             &TAerokickMainDlg::mnuNaechstesSpielClick);
    mnuNaechstesSpiel->setShortcuts(TAerokickSettings::MenuKeys(TAerokickSettings::TMenuKey::NaechstesSpiel));
    // From any page and from the audience window: the next match is called between sets, wherever
    // the operator is.
    mnuNaechstesSpiel->setShortcutContext(Qt::ApplicationShortcut);
    mnuNaechstesSpiel->setAutoRepeat(false);
    mnuTurnier->addSeparator();
    mnuNeuesTurnier = item(mnuTurnier, "mnuNeuesTurnier", QT_TR_NOOP("Neues &Turnier…"), &TAerokickMainDlg::mnuNeuesTurnierClick);
    mnuTurnierOeffnen = item(mnuTurnier, "mnuTurnierOeffnen", QT_TR_NOOP("Turnier ö&ffnen…"),
                             &TAerokickMainDlg::mnuTurnierOeffnenClick);
    mnuTurnier->addSeparator();
    mnuTurnierPdf = item(mnuTurnier, "mnuTurnierPdf", QT_TR_NOOP("Turnier als &PDF…"), &TAerokickMainDlg::mnuTurnierPdfClick);
    mnuTabelleCsv = item(mnuTurnier, "mnuTabelleCsv", QT_TR_NOOP("Tabelle als &CSV…"), &TAerokickMainDlg::mnuTabelleCsvClick);
    mnuAnsicht = bar->addMenu(tr("&Ansicht"));
    mnuAnsicht->setObjectName("mnuAnsicht");
    mnuZuschauerAnzeige = item(mnuAnsicht, "mnuZuschauerAnzeige", QT_TR_NOOP("&Zuschauer-Anzeige"),
                               &TAerokickMainDlg::mnuZuschauerAnzeigeClick);
    mnuZuschauerAnzeige->setCheckable(true);
    mnuZuschauerAnzeige->setShortcuts(TAerokickSettings::MenuKeys(TAerokickSettings::TMenuKey::ZuschauerAnzeige));
    mnuVollbild = item(mnuAnsicht, "mnuVollbild", QT_TR_NOOP("&Vollbild"), &TAerokickMainDlg::mnuVollbildClick);
    mnuVollbild->setCheckable(true);
    mnuVollbild->setShortcuts(TAerokickSettings::MenuKeys(TAerokickSettings::TMenuKey::Vollbild));
    mnuAnsicht->addSeparator();
    mnuTonAus = item(mnuAnsicht, "mnuTonAus", QT_TR_NOOP("&Ton aus"), &TAerokickMainDlg::mnuTonAusClick);
    mnuTonAus->setCheckable(true);
    mnuTonAus->setShortcuts(TAerokickSettings::MenuKeys(TAerokickSettings::TMenuKey::TonAus));
    mnuAnsicht->addSeparator();
    mnuZuschauerTabelle = item(mnuAnsicht, "mnuZuschauerTabelle", QT_TR_NOOP("Ta&belle zeigen"),
                               &TAerokickMainDlg::mnuZuschauerTabelleClick);
    mnuZuschauerTabelle->setShortcuts(TAerokickSettings::MenuKeys(TAerokickSettings::TMenuKey::ZuschauerTabelle));
    mnuZuschauerSpiele = item(mnuAnsicht, "mnuZuschauerSpiele", QT_TR_NOOP("&Nächste Spiele zeigen"),
                              &TAerokickMainDlg::mnuZuschauerSpieleClick);
    mnuZuschauerSpiele->setShortcuts(TAerokickSettings::MenuKeys(TAerokickSettings::TMenuKey::ZuschauerSpiele));
    mnuZuschauerWechsel = item(mnuAnsicht, "mnuZuschauerWechsel", QT_TR_NOOP("Tabelle und Spiele im &Wechsel"),
                               &TAerokickMainDlg::mnuZuschauerWechselClick);
    mnuZuschauerWechsel->setCheckable(true);
    // F2, F11, F8 and the audience's views act from the audience window too, should it ever become the active one.
    for (QAction *a : {mnuZuschauerAnzeige, mnuVollbild, mnuTonAus, mnuZuschauerTabelle, mnuZuschauerSpiele})
        a->setShortcutContext(Qt::ApplicationShortcut);
    mnuHilfe = item(bar, "mnuHilfe", QT_TR_NOOP("&Hilfe"), &TAerokickMainDlg::mnuHilfeClick);
    mnuInfo = item(bar, "mnuInfo", QT_TR_NOOP("&Info"), &TAerokickMainDlg::mnuInfoClick);

    CreateMainPage();

    // Client size 1046 x 643 below the menu bar, or three quarters of a larger screen.
    QSize startSize(1046, 643 + bar->sizeHint().height());
    if (const QScreen *screen = QGuiApplication::primaryScreen()) {
        const QSize avail = screen->availableSize();
        startSize = startSize.expandedTo(avail * 0.75);
    }
    resize(startSize);
    // Smaller, the set number and then the clock lose their boxes (measured: set box 46 px high,
    // clock 79 px here).
    setMinimumSize(800, 560);

    FormCreate();
    if (!fStartAfterPaint)
        FinishStart();
}

TAerokickMainDlg::TAerokickMainDlg()
    : TAerokickMainDlg(TAerokickServices::Production([this] { return static_cast<QWidget *>(this); }))
{
}

TAerokickMainDlg::~TAerokickMainDlg()
{
    FormDestroy();
}

void TAerokickMainDlg::FormCreate()
{
    QApplication::setApplicationDisplayName("KAVRO AEROKICK");
    TabControl1->setCurrentWidget(tabMain);
    TabControl1->tabBar()->hide();
    fTreeDict = std::make_unique<QHash<QTreeWidgetItem *, TMatch *>>();
    fMatch->SetSetLength(ChosenSetLength());
    Reset();
    rectTeam1->SetStroke(0xFFFF0000);
    rectTeam2->SetStroke(0xFF0000FF);
    ShowTorUebersicht(-1);
    RenderState();
}

void TAerokickMainDlg::FinishStart()
{
    PrepareStart();
    if (fKeptSetOffered)
        return;
    fKeptSetOffered = true;
    RunGuarded([this] { OfferRunningSet(); });
}

void TAerokickMainDlg::PrepareStart()
{
    if (fStartFinished)
        return;
    fStartFinished = true;
    qApp->installEventFilter(this);
    fSoccer->OpenDatabase();
    CreateTeamsPage();
    CreateInfoPages();
    CreateArchivPage();
    CreateTournamentPage();
    MakeKeyboardReady();
    NameControls();
    lbAppVersion->setText(GetAppVersion());
    FDQueryTeams->SetConnection(fSoccer->Connextion());
    if (fSoccer->HasConnection()) {
        try {
            ChangeTeamQuery([this] { FDQueryTeams->Open(); });
        } catch (const std::exception &e) {
            // The window must still open; the lists stay disabled.
            fServices.dialogs->ShowMessage(QString::fromStdString(e.what()));
        }
    }
    EnableTeamLists();
    ApplySettings();
    // A settings file that could not be read: the defaults apply, and the operator hears it once.
    if (!Settings().Notice().isEmpty())
        fServices.dialogs->ShowMessage(Settings().Notice());
    fMatch->SetSetLength(ChosenSetLength());
    if (!fSoccer->HasConnection()) {
        QWidget *cover = CreateControlsNoConnectionToDatabase(this, [this] { CloseApplication(); });
        // Made after the window is shown, it must be shown itself.
        if (isVisible())
            cover->show();
    }
    InitMatchDetails(nullptr);
    spinYear->setValue(AerokickTime::Now().date().year());
    if (fSoccer->HasConnection())
        ReopenLastTournament();
    RenderTournament();
}

namespace {
// Posted behind the repaints already asked for (the audience window's too): the disk comes after them.
const QEvent::Type cKeepAfterPaint = static_cast<QEvent::Type>(QEvent::registerEventType());
} // namespace

bool TAerokickMainDlg::event(QEvent *e)
{
    // Queued: runs once the first frame, children included, is painted and on screen.
    if (e->type() == QEvent::Paint && fStartAfterPaint && !fStartFinished) {
        fStartAfterPaint = false;
        QTimer::singleShot(0, this, [this] { RunGuarded([this] { FinishStart(); }); });
    }
    if (e->type() == cKeepAfterPaint) {
        fMatch->KeepRunningSetNow();
        return true;
    }
    const bool done = QMainWindow::event(e);
    // The window's repaint is on the screen now; the set under way may go to the disk.
    if (e->type() == QEvent::UpdateRequest && fMatch->KeepDue())
        QCoreApplication::postEvent(this, new QEvent(cKeepAfterPaint), Qt::LowEventPriority);
    return done;
}

void TAerokickMainDlg::FormDestroy()
{
    // No more paints to wait for: what is due is written now, and from here on at once.
    fMatch->KeepAfterPaint(false);
    // A load under way lets go of its statements before the connection goes; the pages going
    // away must not start another. The feed's year loads and an export go the same way.
    EndArchivLoad();
    EndExport();
    // The feed stops with the window; the program block's own goes with the program block.
    if (fLive) {
        disconnect(fLive, nullptr, this, nullptr);
        fLive->Stop();
    }
    fOwnLive.reset();
    fLive = nullptr;
    qApp->removeEventFilter(this);
    if (TabControl1)
        disconnect(TabControl1, nullptr, this, nullptr);
    if (TimerCountDown)
        TimerCountDown->stop();
    fServices.sound->SetOutputChangedHandler({});
    // Children outlive this part of the window: none of them may call back into it.
    for (TKeyField *f : edTaste)
        if (f)
            disconnect(f, nullptr, this, nullptr);
    if (FDQueryTeams) {
        ChangeTeamQuery([this] { FDQueryTeams->Close(); });
        // Let go of the connection so the manager can remove it cleanly.
        FDQueryTeams->SetConnection(QSqlDatabase());
    }
    fTreeDict.reset();
    fAudience.reset();
    disconnect(fMatch, nullptr, this, nullptr);
    // It listens to the match: it goes first, and the page's views stop reading it.
    if (fTournament)
        disconnect(fTournament.get(), nullptr, this, nullptr);
    if (tvSpielplan)
        tvSpielplan->setModel(nullptr);
    for (QTableView *v : tvTabellen)
        v->setModel(nullptr);
    fTournament.reset();
    fSoccer = nullptr;
    fOwnMatch.reset();
}

void TAerokickMainDlg::CloseApplication()
{
    close();
}

void TAerokickMainDlg::ShowPage(QWidget *page)
{
    TabControl1->setCurrentWidget(page);
    // Keys typed next belong to the window unless an edit of the new page takes the focus.
    QWidget *f = QApplication::focusWidget();
    if (f && !page->isAncestorOf(f))
        setFocus(Qt::OtherFocusReason);
}

void TAerokickMainDlg::RunGuarded(const std::function<void()> &fn)
{
    try {
        fn();
    } catch (...) {
        fServices.dialogs->ShowMessage(AerokickErrorText(std::current_exception()));
    }
}

void TAerokickMainDlg::ShowAudience(int screen)
{
    FinishStart();
    fAudienceScreen = screen;
    if (!fAudience) {
        fAudience = std::make_unique<TAudienceWindow>(*fMatch, this);
        fAudience->SetTournament(fTournament.get());
        fAudience->SetRotation(Settings().AudienceRotation(), Settings().AudienceRotationSeconds());
        connect(fAudience.get(), &TAudienceWindow::Closed, this, [this] {
            mnuZuschauerAnzeige->setChecked(false);
            ShowMatchStatus();
            KeepWindowState();
        });
    }
    fAudience->ShowOnScreen(screen);
    mnuZuschauerAnzeige->setChecked(true);
    ShowMatchStatus();
    KeepWindowState();
}

void TAerokickMainDlg::mnuZuschauerAnzeigeClick()
{
    if (mnuZuschauerAnzeige->isChecked())
        ShowAudience(fAudienceScreen);
    else if (fAudience)
        fAudience->hide();
    ShowMatchStatus();
    KeepWindowState();
}

void TAerokickMainDlg::mnuVollbildClick()
{
    if (mnuVollbild->isChecked())
        showFullScreen();
    else
        showNormal();
    KeepWindowState();
}

void TAerokickMainDlg::mnuEinstellungClick() { ShowPage(tabEinstellung); }
void TAerokickMainDlg::mnuHilfeClick() { ShowPage(tabHilfe); }
void TAerokickMainDlg::mnuInfoClick() { ShowPage(tabInfo); }

void TAerokickMainDlg::keyPressEvent(QKeyEvent *e)
{
    // A held key repeats; a goal or a start must count once however long the key is held.
    if (e->isAutoRepeat()) {
        e->accept();
        return;
    }
    // Keys an edit did not take (F5 in a name field) still belong to the edit, not the scoreboard.
    bool taken = false;
    RunGuarded([&] {
        FinishStart();
        if (!FocusTakesKeys())
            taken = KeyCommand(e->keyCombination());
    });
    if (taken)
        e->accept();
    else
        QMainWindow::keyPressEvent(e);
}

// A list or a tree that has the focus takes typed letters for its search before the window sees
// them: while a set is under way the scoreboard's keys come first in every control of this
// window that takes no text, so a goal is never lost to a search.
bool TAerokickMainDlg::eventFilter(QObject *watched, QEvent *e)
{
    if (e->type() != QEvent::KeyPress || !watched->isWidgetType() || watched == this)
        return QMainWindow::eventFilter(watched, e);
    // An open list of this window is a popup of its own: its keys count as the window's.
    QWidget *top = static_cast<QWidget *>(watched)->window();
    while (top && top != this && top->windowType() == Qt::Popup && top->parentWidget())
        top = top->parentWidget()->window();
    if (top != this || !fMatch->MatchKeysAct() || FocusTakesKeys())
        return QMainWindow::eventFilter(watched, e);
    auto *key = static_cast<QKeyEvent *>(e);
    bool taken = false;
    if (key->isAutoRepeat()) {
        taken = Settings().ActionOf(key->keyCombination()).has_value();
    } else {
        bool failed = true;
        RunGuarded([&] {
            taken = KeyCommand(key->keyCombination());
            failed = false;
        });
        // Tried and reported: the controls behind it must not try the same command again.
        taken = taken || failed;
    }
    if (!taken)
        return QMainWindow::eventFilter(watched, e);
    e->accept();
    return true;
}

void TAerokickMainDlg::closeEvent(QCloseEvent *e)
{
    if (fMatch->SetUnderWay()) {
        bool close = false;
        Dialogs().AskWarning(AerokickTexts::cAskCloseDuringSet, [&close] { close = true; });
        if (!close) {
            e->ignore();
            return;
        }
    }
    KeepWindowState();
    QMainWindow::closeEvent(e);
}

// Kept at every change too, not only at closing: after a crash the hall comes back with the
// audience window and full screen as they were.
void TAerokickMainDlg::KeepWindowState()
{
    TAerokickSettings &s = Settings();
    s.SetWindow(saveGeometry(), isFullScreen());
    const bool audienceOpen = fAudience && fAudience->isVisible();
    s.SetAudienceOpen(audienceOpen);
    if (audienceOpen)
        s.SetAudienceScreen(int(QGuiApplication::screens().indexOf(fAudience->screen())));
    // Unwritable, the settings are lost for the next start; this run goes on without them.
    s.Sync();
}

void TAerokickMainDlg::resizeEvent(QResizeEvent *e)
{
    QMainWindow::resizeEvent(e);
    RunGuarded([this] { FormResize(); });
}

void TAerokickMainDlg::FormResize() { ResizeControls(); }
void TAerokickMainDlg::GridPanelLayout1Resize()
{
    GrowBoard();
    ResizeControls();
}

QWidget *TAerokickMainDlg::CreateZurueckBar(QWidget *page, const QString &barName, const QString &buttonName,
                                            QPushButton *&button)
{
    // The bar stays an aligned panel: the Teams and archive pages put their own controls on it
    // by alignment, beside the button.
    auto *bar = new TAlignPanel(page);
    bar->setObjectName(barName);
    bar->setAutoFillBackground(true);
    button = new QPushButton(AerokickPictures::ArrowLeftIcon(), tr("zurück"), bar);
    button->setObjectName(buttonName);
    button->setIconSize(QSize(24, 24));
    button->setStyleSheet("QPushButton { border-radius: 10px; border: 1px solid #8c8c8c; background: #f0f0f0; "
                          "padding-left: 20px; text-align: left; } QPushButton:pressed { background: #d8d8d8; }");
    // As large as it always was, larger where its text or the font needs it.
    const QSize hint = button->sizeHint();
    button->resize(std::max(142, hint.width()), 34);
    SetAlign(button, TAlign::Left, QMargins(3, 3, 3, 3));
    bar->setFixedHeight(std::max(40, hint.height() + 6));
    // Across the bottom of the page, as wide as the window: the last row of a page that has a
    // layout, else aligned to the bottom.
    if (auto *rows = qobject_cast<QBoxLayout *>(page->layout()))
        rows->addWidget(bar);
    else
        SetAlign(bar, TAlign::Bottom);
    return bar;
}
