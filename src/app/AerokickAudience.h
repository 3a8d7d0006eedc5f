// The audience window: the scoreboard for far reading, full screen on a screen of its own.
#pragma once

#include "AerokickMatchController.h"
#include "AerokickWidgets.h"

#include <QElapsedTimer>
#include <QPointer>
#include <QScreen>
#include <QWidget>

#include <array>
#include <vector>

class QScreen;
class QTimer;
class TTournamentController;

class TAudienceWindow : public QWidget {
    Q_OBJECT

public:
    // operatorWindow: its screen is the one the audience window avoids and falls back to.
    TAudienceWindow(TMatchController &match, QWidget *operatorWindow);

    // Shows the window: full screen on the chosen screen (index into QGuiApplication::screens())
    // or on the first screen that is not the operator's; a normal window when there is only one.
    void ShowOnScreen(int chosen = -1);
    // The screen it shows full screen on, or nullptr while it is a normal window.
    QScreen *TargetScreen() const { return fTarget; }

    // Screens come and go (a projector unplugged or plugged in).
    void ScreenAdded(QScreen *screen);
    void ScreenRemoved(QScreen *screen);

    // Places and fits every control for the current size.
    void LayoutControls();
    void RenderState();
    // A logo was stored or removed: read both teams' logos again.
    void ReloadLogos();

    // Between matches: the tournament's tables or its next fixtures instead of the board.
    enum class TBetween { Board, Standings, NextFixtures };
    // The tournament the views between matches show; nullptr for none.
    void SetTournament(TTournamentController *tournament);
    // Shows a view between matches. A set under way always keeps the board (a request then is
    // not kept), and a set that starts takes the window back to it; without a tournament the
    // board stays too.
    void ShowBetween(TBetween view);
    // What the window shows now.
    TBetween Shown() const;
    // Between matches, the standings and the next fixtures in turns for secondsEach seconds each
    // (and each page of the standings): after a finished match once its end screen has stood
    // cEndScreenSeconds, before the first set of a match at once.
    void SetRotation(bool on, int secondsEach);
    // A turn of the rotation, or the standings' next page: what its timer calls.
    void RotationTurn();
    QTimer *RotationTimer() const { return fTurn; }
    // The standings' page shown (0-based) and their number of pages.
    int StandingsPage() const { return fPage; }
    int StandingsPages() const { return int(fTable.pages.size()); }
    static constexpr int cEndScreenSeconds = 20;
    // The standings' type (its tallest letters' ink) is this share of the height at least; more
    // lines than fit so go onto pages.
    static constexpr double cTableTypeFloor = 1.0 / 28;

    // Largest font size the fitting may reach: 35 % of a 2160-pixel screen is above the usual 512.
    static constexpr float cLargestFont = 4096;
    // Narrower than this, the room beside the operator's window on its one screen is not used.
    static constexpr int cSmallestBeside = 320;

    TCircleShape *CircleTeam[2] = {};
    // The team's logo beside its name, when it has one.
    TImageBox *imgLogoTeam[2] = {};
    QLabel *lbNameTeam[2] = {};
    TRectangleShape *rectTeam[2] = {};
    QLabel *lbTore[2] = {};
    TRectangleShape *rectRunde = nullptr;
    QLabel *lbRundeTxt = nullptr, *lbRunde = nullptr;
    TRectangleShape *rectTimer = nullptr;
    QLabel *lbTimer = nullptr;
    QLabel *lbUebersichtTeam[2] = {};
    // Sets 1 to 3 and the golden-goal set.
    TRectangleShape *recTor[2][4] = {};
    QLabel *lbErgTor[2][4] = {};
    // Column heads of the overview: 1, 2, 3 and GG.
    QLabel *lbSatzKopf[4] = {};
    TCircleShape *Lights[4] = {};
    // "Pause", "Goldenes Tor", "Strafstoß", the result: under the set number.
    QLabel *lbStatus = nullptr;
    // The end-of-match screen: "Sieger" (or "Unentschieden"), the winner with its colour, the sets;
    // the overview grows beneath them and the board's boxes give way.
    QLabel *lbEndeTitel = nullptr, *lbEndeSieger = nullptr, *lbEndeSets = nullptr;
    TCircleShape *CircleSieger = nullptr;
    // The views between matches, on a surface of their own over the board: a title band (the
    // view's title, the tournament's name, the page), then the groups' tables or the next fixtures.
    QWidget *wZwischen = nullptr;
    QLabel *lbTabelleTitel = nullptr, *lbNaechsteSpiele = nullptr, *lbTurnierName = nullptr, *lbTabelleSeite = nullptr;
    // "Alle Spiele sind gespielt."
    QLabel *lbKeineSpiele = nullptr;
    // Overview names below this share of the height go to two lines, then end in "…".
    static constexpr double cOverviewNameFloor = 0.03;

signals:
    // Closed by its window frame, when it is a normal window.
    void Closed();

protected:
    // A key pressed while this window is the active one is the operator's.
    void keyPressEvent(QKeyEvent *e) override;
    void keyReleaseEvent(QKeyEvent *e) override;
    void closeEvent(QCloseEvent *e) override;
    void paintEvent(QPaintEvent *e) override;
    void resizeEvent(QResizeEvent *e) override;

private:
    void ShowFullScreenOn(QScreen *screen);
    void ShowAsWindow();
    static QRect PlaceBeside(const QRect &avail, const QRect &operatorFrame, const QMargins &frame);
    QScreen *OperatorScreen() const;
    // Fits a label's font to its text (or to a sample that stands for every text it can show).
    // Fits a label's font so its drawn ink fills it: text as wide, tallest as high as it allows.
    void Fit(QLabel *label, const QString &text, const QString &tallest);
    void FitOverviewNames();
    void LayoutBoard();
    void LayoutMatchEnd();
    void LayoutOverview(const QRectF &area);
    void FitStatus();
    // The match is over: the end-of-match screen is shown instead of the board.
    bool EndShown() const;
    // No set played yet, or the match is over: the rotation may run.
    bool BetweenMatches() const;
    bool HasTournament() const;
    void TournamentChanged();
    // Starts the turn's timer for what is shown (again when restart), or stops it.
    void ScheduleTurn(bool restart);
    void LayoutBetween();
    void LayoutTitle(QLabel *title);
    void LayoutStandings(const QRectF &area);
    void LayoutNextFixtures(const QRectF &area);

    // A line of the table: a group's head (its name, the columns' heads) or a team's row.
    static constexpr int cTableColumns = 9;
    struct TTableLine {
        TRectangleShape *band = nullptr;
        std::array<QLabel *, cTableColumns> cells{};
    };
    struct TTableSpot {
        int group = 0;
        int row = -1; // -1: the group's head
    };
    using TTableColumn = std::vector<TTableSpot>;
    struct TTablePlan {
        int columns = 1;
        bool shortSet = false; // won, drawn and lost left out for the names' room
        double line = 0;       // a line's height
        std::vector<std::vector<TTableColumn>> pages;
    };
    // sizes: the groups' rows; names: every team's, for the room names take.
    TTablePlan PlanTable(const QRectF &area, const std::vector<int> &sizes, const QStringList &names) const;
    // The font size whose tallest ink fills a line's text, for a line of this height.
    float LineFontSize(double line) const;
    // The head over a column of numbers.
    static QString ColumnHead(int column);
    // The columns' widths at this font (the team's 0: it takes what is left).
    std::array<double, cTableColumns> ColumnWidths(const QFont &font, bool shortSet) const;
    TTableLine &TableLine(size_t i);
    // A fixture to come: its line of facts and its two teams.
    struct TNextLine {
        QLabel *info = nullptr, *team1 = nullptr, *versus = nullptr, *team2 = nullptr;
    };
    TNextLine &NextLine(size_t i);

    TMatchController &fMatch;
    QPointer<QWidget> fOperator;
    QPointer<QScreen> fTarget;
    int fChosen = -1;
    // The layout in place is the end-of-match screen's.
    bool fLaidEnd = false;
    // The teams whose logos are shown.
    std::array<qint64, 2> fLogoTeam{-2, -2};

    QPointer<TTournamentController> fTournament;
    TBetween fBetween = TBetween::Board;
    // What the layout in place shows.
    TBetween fLaidBetween = TBetween::Board;
    bool fRotating = false;
    int fSecondsEach = 10;
    QTimer *fTurn = nullptr;
    // Since the end-of-match screen came.
    QElapsedTimer fEndFor;
    bool fEndSeen = false;
    int fPage = 0;
    TTablePlan fTable;
    std::vector<TTableLine> fTableLines;
    std::vector<TNextLine> fNextLines;
    // Measures type sizes; never shown.
    QLabel *fProbe = nullptr;
};
