// The main window: one class for all screens; its code is split by screen into AerokickMainFrm_*.cpp.
#pragma once

#include "AerokickExport.h"
#include "AerokickMatchController.h"
#include "AerokickObjects.h"
#include "AerokickServices.h"
#include "AerokickSettings.h"
#include "AerokickTeamQuery.h"
#include "AerokickTournamentController.h"
#include "AerokickWidgets.h"

#include <QHash>
#include <QMainWindow>
#include <memory>

class QAction;
class QSlider;
class TAerokickSettings;
class TAudienceWindow;
class TLiveFeed;
class TKeyField;
class QCheckBox;
class QGroupBox;
class QLayout;
class QLineEdit;
class QMenu;
class QPlainTextEdit;
class QProgressBar;
class QPushButton;
class QRadioButton;
class QSpinBox;
class QTabWidget;
class QTableView;
class TFixtureTableModel;
class TStandingsTableModel;
class QTimer;
class QTreeWidget;
class QTreeWidgetItem;
struct TLiveOptions;

class TAerokickMainDlg : public QMainWindow {
    Q_OBJECT
    friend struct TAerokickMainDlgTestAccess;

public:
    // AtOnce builds every page in the constructor. AfterFirstPaint builds only what the first frame
    // shows; the pages not seen yet, the team lists and the question about a kept set follow right
    // after the first paint, or at once when a key or a command comes before that.
    enum class TStart { AtOnce, AfterFirstPaint };
    // Without a controller the window makes its own, with a manager of its own; so with the feed.
    explicit TAerokickMainDlg(TAerokickServices services, TMatchController *match = nullptr, QWidget *parent = nullptr,
                              TStart start = TStart::AtOnce, TLiveFeed *live = nullptr);
    // The production seams, with message boxes that belong to this window.
    TAerokickMainDlg();
    ~TAerokickMainDlg() override;

    TSoccerManager &Soccer() { return *fSoccer; }
    TMatchController &Match() { return *fMatch; }
    TTournamentController &Tournament() { return *fTournament; }
    IDialogService &Dialogs() { return *fServices.dialogs; }
    // Opens the audience window: on the chosen screen (index into the screen list), or on one that
    // is not this window's.
    void ShowAudience(int screen = -1);
    // The read-only feed on the network that the settings page switches.
    TLiveFeed &Live() { return *fLive; }
    // The feed for this run only, on the loopback address; false (and the page says why) when the
    // port cannot be opened.
    bool StartLiveForThisRun(quint16 port);
    // The feed as the settings have it (nothing when they have it off); the problem, if any.
    QString StartLiveAsSet();
    TAerokickSettings &Settings() { return *fSettings; }
    // Shows the window where and as it was when it last closed, with the audience window if it
    // was open then.
    void ShowAsLastTime();

    // ---- shell ----
    QWidget *ToolBar1 = nullptr;
    TImageBox *KavroLogo = nullptr;
    QLabel *lbCaption = nullptr;
    QAction *mnuEinstellung = nullptr, *mnuTeamsAnlegen = nullptr, *mnuNeuesMatch = nullptr,
            *mnuGoldenRound = nullptr, *mnuStrafStoss = nullptr, *mnuToruebersicht = nullptr,
            *mnuMatchFertig = nullptr, *mnuTorArchiv = nullptr, *mnuHilfe = nullptr, *mnuInfo = nullptr;
    QMenu *mnuMatch = nullptr;
    QMenu *mnuAnsicht = nullptr;
    QAction *mnuZuschauerAnzeige = nullptr, *mnuVollbild = nullptr, *mnuTonAus = nullptr;
    // Shown on the operator's window only while no audio output can be opened.
    QLabel *lbKeinAudio = nullptr;
    QAction *mnuRueckgaengig = nullptr, *mnuWiederholen = nullptr;
    QTimer *TimerCountDown = nullptr;
    QTabWidget *TabControl1 = nullptr;
    QWidget *tabMain = nullptr, *tabTeams = nullptr, *tabHilfe = nullptr, *tabInfo = nullptr,
            *tabEinstellung = nullptr, *tabTorkorrektur = nullptr;

    // ---- scoreboard ----
    TRectangleShape *RectangleBackGround = nullptr;
    TGridPanel *GridPanelLayout1 = nullptr;
    TCircleShape *CircleTeam1 = nullptr, *CircleTeam2 = nullptr;
    QLabel *lbNameTeam1 = nullptr, *lbNameTeam2 = nullptr;
    TRectangleShape *rectTeam1 = nullptr, *rectTeam2 = nullptr;
    QLabel *lbTeam1Tore = nullptr, *lbTeam2Tore = nullptr;
    QLabel *lbToreTeam1 = nullptr, *lbTeamtore2 = nullptr;
    // Heads over the set overview: 1, 2, 3 and GG.
    QLabel *lbSatzKopf[4] = {};
    TRectangleShape *recTeam1Tor1 = nullptr, *recTeam1Tor2 = nullptr, *recTeam1Tor3 = nullptr,
                    *recTeam2Tor1 = nullptr, *recTeam2Tor2 = nullptr, *recTeam2Tor3 = nullptr;
    QLabel *lbERgTeam1Tor1 = nullptr, *lbERgTeam1Tor2 = nullptr, *lbERgTeam1Tor3 = nullptr,
           *lbERgTeam2Tor1 = nullptr, *lbERgTeam2Tor2 = nullptr, *lbERgTeam2Tor3 = nullptr;
    TRectangleShape *rectTimer = nullptr;
    QLabel *lbTimer = nullptr;
    QLabel *lbRundeTxt = nullptr, *lbRunde = nullptr;
    TGridPanel *GridPanelLayoutAmpel = nullptr;
    TCircleShape *Circle1 = nullptr, *Circle2 = nullptr, *Circle3 = nullptr, *Circle4 = nullptr;
    QPushButton *btStart = nullptr;
    TRectangleShape *rectPause = nullptr;
    TImageBox *ImagePause = nullptr;
    QLabel *lbCopyright = nullptr;
    // The operator's own lines: what is under way or how the match ended, sets won, sound and
    // audience window.
    QLabel *lbMatchStatus = nullptr;
    // The per-set cells by team (0, 1) and set (0..2).
    // Sets 1 to 3 and the golden-goal set.
    TRectangleShape *recTor[2][4] = {};
    QLabel *lbErgTor[2][4] = {};

    // ---- teams ----
    QGroupBox *gbTeam1 = nullptr, *gbTeam2 = nullptr;
    // The last save on the Teams page, said quietly.
    QLabel *lbTeamStatus = nullptr;
    QComboBox *cbAuswahlTeam1 = nullptr, *cbAuswahlTeam2 = nullptr;
    QLineEdit *edTeamName1 = nullptr, *edTeamName2 = nullptr;
    TRectangleShape *rectTeamFarbe1 = nullptr, *rectTeamFarbe2 = nullptr;
    TColorComboBox *ColorComboBoxTeam1 = nullptr, *ColorComboBoxTeam2 = nullptr;
    QWidget *ToolBarTeam1 = nullptr, *ToolBarTeam2 = nullptr;
    QPushButton *imClearTeam = nullptr, *imAppendTeam = nullptr, *imDeleteTeam = nullptr,
                *ImageTeamClear2 = nullptr, *imAppendTeam2 = nullptr, *imDeleteTeam2 = nullptr;
    QGroupBox *gbSpielerTeam1 = nullptr, *gbSpielerTeam2 = nullptr;
    QLineEdit *edSpieler[2][10] = {};
    QCheckBox *cbSpielerAktiv[2][10] = {};
    QWidget *ToolBar2 = nullptr;
    QPushButton *btTeamZurueck = nullptr;
    TTeamQuery *FDQueryTeams = nullptr;

    // ---- archive ----
    QWidget *Panel1 = nullptr;
    QPushButton *btScreenShot = nullptr;
    // The shown match's report as PDF.
    QPushButton *btSpielbericht = nullptr;
    QWidget *pArchivList = nullptr, *pArchivZeit = nullptr;
    QGroupBox *gbArchivZeit = nullptr;
    QSpinBox *spinYear = nullptr;
    QPushButton *btRefreshArchiv = nullptr;
    QProgressBar *pbArchivLaden = nullptr;
    QTreeWidget *TreeView1 = nullptr;
    TRectangleShape *rectMatchErgebnisse = nullptr;
    QGroupBox *gbMatchErgebnisse = nullptr;
    QLabel *lbShowMatchDetails = nullptr;
    // The shown match's penalty shots, where the file keeps them.
    QLabel *lbMatchErgebnis = nullptr;
    // The set labels, the goal boxes by team and the result, on a grid layout.
    QWidget *GridPanelLayoutTorErgebnisse = nullptr;
    QLabel *lbTeamNameTore1 = nullptr, *lbTeamNameTore2 = nullptr;
    QLabel *Label1 = nullptr, *Label2 = nullptr, *Label3 = nullptr, *Label29 = nullptr;
    // SpinBoxTeamNTorK as SpinBoxTore[N-1][K-1].
    QSpinBox *SpinBoxTore[2][4] = {};
    QWidget *ToolBar6 = nullptr;
    QPushButton *CornerButton2 = nullptr, *CornerButtonSpeicherTore = nullptr;
    QPushButton *btExportieren = nullptr;
    QProgressBar *pbExport = nullptr;
    // Says on the page what a correction saved, beside "Speichern".
    QLabel *lbArchivStatus = nullptr;

    // ---- info, help, settings ----
    TRectangleShape *Rectangle8 = nullptr;
    QLabel *Label21 = nullptr;
    TImageBox *imageKavro = nullptr;
    QLabel *lbAppVersion = nullptr;
    QPlainTextEdit *memLizenzInfo = nullptr;
    QWidget *ToolBar3 = nullptr, *ToolBar4 = nullptr, *ToolBar5 = nullptr;
    QPushButton *btInfoZurueck = nullptr, *btHilfeZurueck = nullptr, *CornerButton1 = nullptr;
    QPlainTextEdit *MemoHilfe = nullptr;
    // The settings page's groups are laid out on this panel, which scrolls when the window is small.
    QWidget *pnlEinstellung = nullptr;
    QGroupBox *gbZeitEinstellung = nullptr;
    QRadioButton *rbZeit3Min = nullptr, *rbZeit2Min = nullptr, *rbZeit1Min = nullptr, *rbZeit10Seconds = nullptr;
    QGroupBox *gbLiveAnzeige = nullptr;
    QCheckBox *cbLiveAnzeige = nullptr, *cbLiveFreigeben = nullptr;
    QSpinBox *spinLivePort = nullptr;
    QLabel *lbLiveToken = nullptr, *lbLiveStatus = nullptr;
    // Further names the shared feed answers to (a hall's DNS name), beside the machine's own.
    QLineEdit *edLiveNamen = nullptr;
    QGroupBox *gbTasten = nullptr, *gbTon = nullptr;
    // By action: Start/Abbruch, Tor Team 1, Tor Team 2, Pause/Weiter, Rückgängig.
    TKeyField *edTaste[cAerokickActionCount] = {};
    QLabel *lbTaste[cAerokickActionCount] = {};
    QCheckBox *cbTonAus = nullptr;
    // The audience window between a tournament's matches.
    QGroupBox *gbZuschauerWechsel = nullptr;
    QCheckBox *cbZuschauerWechsel = nullptr;
    QSpinBox *spinZuschauerSekunden = nullptr;
    QAction *mnuZuschauerTabelle = nullptr, *mnuZuschauerSpiele = nullptr, *mnuZuschauerWechsel = nullptr;
    QSlider *sbLautstaerke = nullptr;
    QLabel *lbLautstaerke = nullptr;
    QPushButton *btTonTesten = nullptr;
    // The interface's language: as the system, German or English; it applies from the next start.
    QGroupBox *gbSprache = nullptr;
    QComboBox *cbSprache = nullptr;
    QLabel *lbSpracheHinweis = nullptr;

    // ---- tournament ----
    QMenu *mnuTurnier = nullptr;
    QAction *mnuTurnierSeite = nullptr, *mnuNaechstesSpiel = nullptr, *mnuNeuesTurnier = nullptr,
            *mnuTurnierOeffnen = nullptr, *mnuTurnierPdf = nullptr, *mnuTabelleCsv = nullptr;
    QWidget *tabTurnier = nullptr;
    QLabel *lbTurnierName = nullptr, *lbTurnierHinweise = nullptr;
    // What the last edit on the page did, said quietly.
    QLabel *lbTurnierStatus = nullptr;
    QTableView *tvSpielplan = nullptr;
    // One per group, in group order: tvTabelleA, tvTabelleB, …
    std::vector<QTableView *> tvTabellen;
    QPushButton *btNaechstesSpiel = nullptr, *btKampflos = nullptr, *btKampflosZurueck = nullptr,
                *btTeamZurueckziehen = nullptr, *btSeitenTauschen = nullptr, *btVerschieben = nullptr,
                *btTurnierZurueck = nullptr, *btTeamFestlegen = nullptr;

    // ---- operations ----
    // Scoreboard: fitting
    float CalcFontSize(QWidget *aControl, const QString &text, const QFont &font) const;
    void ResizeControls();
    void GrowBoard();
    // A stored team's logo: chosen from a picture file, or removed.
    void ChooseTeamLogo(qint64 teamId, const QString &name);
    void RemoveTeamLogo(qint64 teamId);
    // Clock: the controller's, forwarded
    int GetMaxCount() const;
    static TDateTime MilliSecToTime(qint64 millis);
    void ResetTimer();
    void SetAmpel(int mode);
    void PlayBeep();
    void PlayHorn();
    void Reset();
    // Match commands and set end
    void StartMatch();
    void ExitMatch();
    void RundeFertig();
    void ShowTorUebersicht(int runde);
    // Keys: Key and KeyChar are in-out; a command that acts sets Key to 0.
    void FormKeyDown(quint16 &Key, QChar &KeyChar);
    // Teams
    void SetTeam1Controls();
    void SetTeam2Controls();
    void SetTeam1ByQuery();
    void SetTeam2ByQuery();
    void SetTeam1ByEdits();
    void SetTeam2ByEdits();
    // Archive
    void InitTreeViewSpiele();
    void InitMatchDetails(TMatch *aMatch);
    // Longest stretch of one step of a year's load (the clock is looked at every 256 rows);
    // negative, as at first: the whole year in the click that asks for it.
    void SetArchivStepMs(qint64 ms) { fArchivStepMs = ms; }

public slots:
    void CloseApplication();
    void mnuEinstellungClick();
    void mnuHilfeClick();
    void mnuInfoClick();
    void btInfoZurueckClick();
    void TimerCountDownTimer();
    void btStartClick();
    void mnuNeuesMatchClick();
    void mnuGoldenRoundClick();
    void mnuStrafStossClick();
    void mnuMatchFertigClick();
    void mnuTeamsAnlegenClick();
    void cbAuswahlTeam1Change();
    void cbAuswahlTeam2Change();
    void ColorComboBoxTeam1Change();
    void ColorComboBoxTeam2Change();
    void imClearTeamClick();
    void imAppendTeamClick();
    void imDeleteTeamClick();
    void btTeamZurueckClick();
    void changeTeam1Spieler();
    void Team2SpielerChanged();
    void mnuTorArchivClick();
    void btRefreshArchivClick();
    void TreeView1Click();
    void mnuToruebersichtClick();
    void CornerButtonSpeicherToreClick();
    void btScreenShotClick();
    void btSpielberichtClick();
    void CornerButton2Click();
    void mnuZuschauerAnzeigeClick();
    void mnuVollbildClick();
    void mnuRueckgaengigClick();
    void mnuWiederholenClick();
    void mnuTonAusClick();
    // The audience window between matches: the tournament's tables, its next fixtures, both in turns.
    void mnuZuschauerTabelleClick();
    void mnuZuschauerSpieleClick();
    void mnuZuschauerWechselClick();
    void ShowBetweenMatches(int view);
    void ApplyAudienceRotation();
    void btTonTestenClick();
    void cbSpracheChange();
    void btExportierenClick();
    // At start: a set kept in the file after a crash is offered to continue, or given up.
    void OfferRunningSet();
    void mnuTurnierSeiteClick();
    void mnuNaechstesSpielClick();
    void mnuNeuesTurnierClick();
    void mnuTurnierOeffnenClick();
    // The tournament's sheet as PDF and its tables as CSV, to a file chosen in a dialog.
    void mnuTurnierPdfClick();
    void mnuTabelleCsvClick();
    void btKampflosClick();
    void btKampflosZurueckClick();
    void btTeamZurueckziehenClick();
    void btTeamFestlegenClick();
    void btSeitenTauschenClick();
    void btVerschiebenClick();

protected:
    void keyPressEvent(QKeyEvent *e) override;
    void closeEvent(QCloseEvent *e) override;
    void resizeEvent(QResizeEvent *e) override;
    bool event(QEvent *e) override;
    bool eventFilter(QObject *watched, QEvent *e) override;

private:
    void FormCreate();
    // The part of the start the first frame does not need; runs once.
    void FinishStart();
    // All of the start but the question about a kept set, so the feed can be up while it is asked.
    void PrepareStart();
    bool fStartFinished = false;
    bool fKeptSetOffered = false;
    bool fStartAfterPaint = false;
    void FormDestroy();
    void FormResize();
    void GridPanelLayout1Resize();
    void CreateMainPage();
    void CreateTeamsPage();
    void CreateArchivPage();
    void CreateInfoPages();
    void CreateTournamentPage();
    // The page shows the tournament controller's state: the one place its widgets are written.
    void RenderTournament();
    // The group tables follow the tournament's groups: one view each, in Tab order.
    void MakeGroupTables(int groups);
    // The tournament open at the last run, if it is still in the file.
    void ReopenLastTournament();
    // The fixture chosen in the plan (its index), or -1 with a message that one must be chosen.
    int ChosenFixture();
    void TournamentStatus(const QString &text);
    void CreateLiveSettings();
    void CreateRotationSettings();
    void LiveSettingsChanged();
    void LiveNamesChanged();
    // The feed's options as the settings have them, on this port.
    TLiveOptions LiveOptions(quint16 port, bool shared);
    void ShowLiveStatus();
    void CreateSettingsControls();
    // The same margins and spacing inside every settings group.
    static void SettingsGroupLayout(QLayout *layout);
    void ApplySettings();
    // The help page's key lines and the key fields follow the key map.
    void ShowKeys();
    void TasteChanged(int action);
    void SetLengthChosen();
    void ShowAudioNotice();
    void KeepWindowState();
    void MakeKeyboardReady();
    void NameControls();
    // The scoreboard's values as a screen reader says them, kept current with the state.
    void SpeakState();
    // True while the focus is in a control that takes typed keys: they are its, not the scoreboard's.
    bool FocusTakesKeys() const;
    // Runs the action of a scoreboard key in the clock state it fits; false when it does nothing.
    bool KeyCommand(QKeyCombination key);
    // Side n's team as the page's name and colour fields have it.
    TTeam TeamByEdits(int n);
    // A command of the match, with the Teams page and its message when the teams are missing.
    bool MatchCommand(TMatchCommand command);
    QWidget *CreateZurueckBar(QWidget *page, const QString &barName, const QString &buttonName, QPushButton *&button);
    // Lays out a bar made by CreateZurueckBar: "zurück", the status line, then the page's action.
    void BarWithStatus(QWidget *bar, QPushButton *zurueck, QLabel *status, QPushButton *action = nullptr);
    void ShowPage(QWidget *page);
    // Runs a handler so that an error it raises is shown and ends there: an exception must not
    // unwind through Qt's signal code, which is not written for it.
    void RunGuarded(const std::function<void()> &fn);
    auto Guard(void (TAerokickMainDlg::*handler)())
    {
        return [this, handler] {
            RunGuarded([this, handler] {
                FinishStart();
                (this->*handler)();
            });
        };
    }
    // The scoreboard page shows the controller's state: the one place its widgets are written.
    void RenderState();
    void ShowMatchStatus();
    qint64 ChosenSetLength() const;
    void ChangeTeamQuery(const std::function<void()> &change);
    void ReopenTeamQuery();
    void RefillTeamListsAfter(const std::function<void()> &change);
    struct TTeamSide {
        TTeam *team;
        QComboBox *choice;
        QLineEdit *edit;
        TRectangleShape *swatch;
        TColorComboBox *picker;
        TAlphaColor defaultColor;
    };
    TTeamSide Side(int n);
    void SetTeamControls(int n);
    void SetTeamByQuery(int n);
    void SetTeamByEdits(int n);
    void AuswahlTeamChange(int n);
    int ImageSide(QObject *sender) const;
    void AskForDelete(const QString &name, qint64 teamId);

    TAerokickServices fServices;
    std::shared_ptr<TAerokickSettings> fSettings;
    std::unique_ptr<TMatchController> fOwnMatch;
    TMatchController *fMatch = nullptr;
    std::unique_ptr<TAudienceWindow> fAudience;
    int fAudienceScreen = -1;
    TSoccerManager *fSoccer = nullptr;
    bool fTeam1Changed = false;
    bool fTeam2Changed = false;
    std::unique_ptr<QHash<QTreeWidgetItem *, TMatch *>> fTreeDict;
    QString fScreenShotFile;
    // The match the archive shows; the manager's list owns it and never drops it.
    TMatch *fShownMatch = nullptr;

    // A year's load and the tree built from it run in steps from a zero timer, so the window
    // paints and takes keys between them; a new load, leaving the page or closing ends it.
    void StartArchivLoad();
    // One step of the load, then of the tree; true when the tree stands.
    bool ArchivStep();
    void EndArchivLoad();
    void EndExport();
    // The team lists can be used exactly while their query is open.
    void EnableTeamLists();
    void BeginTreeBuild(int year);
    bool TreeBuildStep(qint64 budgetMs);
    void FinishTreeBuild();
    struct TTreeBuild {
        int year = 0;
        std::vector<TMatch *> matches;
        size_t next = 0;
        QList<QTreeWidgetItem *> topLevel;
        QHash<qint64, QTreeWidgetItem *> dateNodes;
        QHash<QTreeWidgetItem *, TMatch *> dict;
        // The item of the match shown, if the year has it.
        QTreeWidgetItem *shown = nullptr;
    };
    std::unique_ptr<TSoccerManager::TYearLoad> fYearLoad;
    std::unique_ptr<TTreeBuild> fTreeBuild;
    int fArchivYear = 0;
    TSteppedJob *fArchivSteps = nullptr;
    qint64 fArchivStepMs = -1;
    // An export under way: the year's lines and the file they go to at the end.
    std::unique_ptr<AerokickExport::TYearText> fExport;
    QString fExportFile;
    TSteppedJob *fExportSteps = nullptr;

    std::unique_ptr<TTournamentController> fTournament;
    TFixtureTableModel *fSpielplan = nullptr;
    std::vector<TStandingsTableModel *> fTabellen;
    QWidget *pnlTabellen = nullptr;
    // The tournament the page showed last: another one starts at its next fixture.
    qint64 fShownTournament = -1;

    // Last: it reads the controller, so it goes before it.
    // The program block's feed, or one of the window's own (tests).
    TLiveFeed *fLive = nullptr;
    std::unique_ptr<TLiveFeed> fOwnLive;
};
