// The audience window: the scoreboard for far reading, full screen on a screen of its own.
#pragma once

#include "AerokickMatchController.h"
#include "AerokickWidgets.h"

#include <QPointer>
#include <QScreen>
#include <QWidget>

#include <array>

class QScreen;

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

    TMatchController &fMatch;
    QPointer<QWidget> fOperator;
    QPointer<QScreen> fTarget;
    int fChosen = -1;
    // The layout in place is the end-of-match screen's.
    bool fLaidEnd = false;
    // The teams whose logos are shown.
    std::array<qint64, 2> fLogoTeam{-2, -2};
};
