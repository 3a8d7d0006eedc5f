// The audience window: its own layout for far reading, drawn from the controller's state.
#include "AerokickAudience.h"

#include <QCloseEvent>
#include <QCoreApplication>
#include <QKeyEvent>
#include <QGuiApplication>
#include <QPainter>
#include <QScreen>
#include <QWindow>

namespace {

constexpr TAlphaColorW cBackground = 0xFF0B1E4A;
const QColor cWhite(255, 255, 255), cBlack(0, 0, 0), cStatusColor(255, 215, 0);

TRectangleShape *MakeBox(QWidget *parent, const char *name, TAlphaColorW fill)
{
    auto *r = new TRectangleShape(parent, fill);
    r->setObjectName(name);
    r->SetStrokeThickness(0);
    return r;
}

} // namespace

TAudienceWindow::TAudienceWindow(TMatchController &match, QWidget *operatorWindow)
    : QWidget(nullptr, Qt::Window | Qt::WindowDoesNotAcceptFocus), fMatch(match), fOperator(operatorWindow)
{
    setObjectName("frmAudience");
    // The desktop adds the program's name ("Zuschauer-Anzeige — KAVRO AEROKICK").
    setWindowTitle(tr("Zuschauer-Anzeige"));
    // Watched, never used: keys and clicks belong to the operator's window.
    setFocusPolicy(Qt::NoFocus);
    setAttribute(Qt::WA_ShowWithoutActivating);
    setAttribute(Qt::WA_QuitOnClose, false);
    setAttribute(Qt::WA_OpaquePaintEvent);
    setAttribute(Qt::WA_TransparentForMouseEvents);

    for (int t = 0; t < 2; ++t) {
        const QByteArray n = QByteArray::number(t + 1);
        CircleTeam[t] = new TCircleShape(this);
        CircleTeam[t]->setObjectName("CircleTeam" + n);
        lbNameTeam[t] = MakeBoardLabel(this, "lbNameTeam" + n, QString(), 32, true, cWhite);
        rectTeam[t] = MakeBox(this, "rectTeam" + n, 0xFFFFFFFF);
        lbTore[t] = MakeBoardLabel(rectTeam[t], "lbTeam" + n + "Tore", "0", 72, true, cBlack);
        lbUebersichtTeam[t] = MakeBoardLabel(this, "lbUebersichtTeam" + n, QString(), 16, true, cWhite,
                                             Qt::AlignLeft | Qt::AlignVCenter);
        for (int s = 0; s < 4; ++s) {
            const QByteArray k = s < 3 ? "Tor" + QByteArray::number(s + 1) : QByteArray("GoldenGoal");
            recTor[t][s] = MakeBox(this, "recTeam" + n + k, 0xFFD3D3D3);
            lbErgTor[t][s] = MakeBoardLabel(recTor[t][s], (s < 3 ? "lbERgTeam" : "lbErgTeam") + n + k, QString(), 24,
                                            true, cBlack);
        }
    }
    rectRunde = MakeBox(this, "rectRunde", 0xFFFFEBCD);
    lbRundeTxt = MakeBoardLabel(rectRunde, "lbRundeTxt", "Set", 32, false, cBlack);
    lbRunde = MakeBoardLabel(rectRunde, "lbRunde", "1", 72, true, cBlack);
    rectTimer = MakeBox(this, "rectTimer", 0xFF000000);
    lbTimer = MakeBoardLabel(rectTimer, "lbTimer", "03:00", 72, true, cWhite);
    for (int i = 0; i < 4; ++i) {
        Lights[i] = new TCircleShape(this, 0xFF000000);
        Lights[i]->setObjectName(QString("Circle%1").arg(i + 1));
    }
    lbStatus = MakeBoardLabel(this, "lbStatus", QString(), 32, true, cStatusColor);

    connect(&fMatch, &TMatchController::StateChanged, this, &TAudienceWindow::RenderState);
    connect(qGuiApp, &QGuiApplication::screenAdded, this, &TAudienceWindow::ScreenAdded);
    connect(qGuiApp, &QGuiApplication::screenRemoved, this, &TAudienceWindow::ScreenRemoved);
    resize(960, 540);
    RenderState();
}

QScreen *TAudienceWindow::OperatorScreen() const
{
    if (fOperator && fOperator->screen())
        return fOperator->screen();
    return QGuiApplication::primaryScreen();
}

void TAudienceWindow::ShowOnScreen(int chosen)
{
    fChosen = chosen;
    const QList<QScreen *> screens = QGuiApplication::screens();
    QScreen *target = nullptr;
    if (chosen >= 0 && chosen < screens.size())
        target = screens[chosen];
    else if (screens.size() >= 2)
        for (QScreen *s : screens)
            if (s != OperatorScreen()) {
                target = s;
                break;
            }
    // Full screen on the operator's own screen would cover the scoreboard and the menu for good.
    if (target && target != OperatorScreen())
        ShowFullScreenOn(target);
    else
        ShowAsWindow();
}

void TAudienceWindow::keyPressEvent(QKeyEvent *e)
{
    if (fOperator)
        QCoreApplication::sendEvent(fOperator, e);
    else
        QWidget::keyPressEvent(e);
}

void TAudienceWindow::keyReleaseEvent(QKeyEvent *e)
{
    if (fOperator)
        QCoreApplication::sendEvent(fOperator, e);
    else
        QWidget::keyReleaseEvent(e);
}

void TAudienceWindow::ShowFullScreenOn(QScreen *screen)
{
    fTarget = screen;
    // New flags hide the window; the screen's geometry is taken in the normal state.
    setWindowFlags(Qt::Window | Qt::WindowDoesNotAcceptFocus | Qt::FramelessWindowHint);
    setWindowState(Qt::WindowNoState);
    setGeometry(screen->geometry());
    create();
    windowHandle()->setScreen(screen);
    // Not showFullScreen(): it would ask to activate a window that takes no focus.
    setWindowState(Qt::WindowFullScreen);
    show();
}

void TAudienceWindow::ShowAsWindow()
{
    fTarget = nullptr;
    setWindowFlags(Qt::Window | Qt::WindowDoesNotAcceptFocus);
    setWindowState(Qt::WindowNoState);
    QScreen *home = OperatorScreen();
    if (home) {
        const QRect avail = home->availableGeometry();
        setGeometry(QRect(avail.topLeft() + QPoint(40, 40), QSize(std::min(960, avail.width() - 40),
                                                                   std::min(540, avail.height() - 40))));
        create();
        windowHandle()->setScreen(home);
    }
    show();
}

void TAudienceWindow::ScreenAdded(QScreen *screen)
{
    // A screen plugged in while the audience waits in a window takes it back to full screen.
    if (!isVisible() || fTarget || !screen || screen == OperatorScreen())
        return;
    ShowFullScreenOn(screen);
}

void TAudienceWindow::ScreenRemoved(QScreen *screen)
{
    // Its screen gone, the window goes to the operator's screen instead of vanishing with it.
    if (!isVisible() || screen != fTarget)
        return;
    fTarget = nullptr;
    ShowAsWindow();
}

void TAudienceWindow::closeEvent(QCloseEvent *e)
{
    QWidget::closeEvent(e);
    emit Closed();
}

void TAudienceWindow::paintEvent(QPaintEvent *e)
{
    QPainter p(this);
    p.fillRect(e->rect(), ToQColor(cBackground));
}

void TAudienceWindow::resizeEvent(QResizeEvent *e)
{
    QWidget::resizeEvent(e);
    LayoutControls();
}

void TAudienceWindow::Fit(QLabel *label, const QString &sample)
{
    SetFontSize(label, FitFontSize(label, sample, label->font(), cLargestFont), cLargestFont);
}

void TAudienceWindow::FitOverviewNames()
{
    // The two rows of the overview read as a table: both names take the size the longer allows.
    float size = cLargestFont;
    for (QLabel *l : lbUebersichtTeam) {
        Fit(l, l->text());
        size = std::min(size, FontSizeOf(l));
    }
    for (QLabel *l : lbUebersichtTeam)
        SetFontSize(l, size, cLargestFont);
}

void TAudienceWindow::LayoutControls()
{
    const double W = width(), H = height();
    const double m = 0.012 * H;
    auto rect = [](double x, double y, double w, double h) {
        return QRect(qRound(x), qRound(y), std::max(0, qRound(w)), std::max(0, qRound(h)));
    };
    // Rows for a 16:9 screen: names 11 %, goals 48 %, clock and overview 24.5 %, status the rest.
    const double h1 = 0.11 * H, h2 = 0.48 * H, h3 = 0.245 * H;
    const double y1 = m, y2 = y1 + h1 + m, y3 = y2 + h2 + m, y4 = y3 + h3 + m;
    const double h4 = std::max(0.0, H - y4 - m);

    // Names with the team's colour beside them, on the outer sides.
    const double dot = 0.7 * h1, nameW = W / 2 - 1.5 * m - dot - m;
    CircleTeam[0]->setGeometry(rect(m, y1 + (h1 - dot) / 2, dot, dot));
    lbNameTeam[0]->setGeometry(rect(m + dot + m, y1, nameW, h1));
    CircleTeam[1]->setGeometry(rect(W - m - dot, y1 + (h1 - dot) / 2, dot, dot));
    lbNameTeam[1]->setGeometry(rect(W / 2 + m / 2, y1, nameW, h1));

    // Goal boxes framed in the team's colour; the set between them.
    const double goalW = 0.37 * W, frame = 0.022 * H, pad = 0.005 * H;
    for (int t = 0; t < 2; ++t) {
        rectTeam[t]->setGeometry(rect(t == 0 ? m : W - m - goalW, y2, goalW, h2));
        rectTeam[t]->SetStrokeThickness(frame);
        lbTore[t]->setGeometry(rect(frame + pad, frame + pad, goalW - 2 * (frame + pad), h2 - 2 * (frame + pad)));
    }
    const double setX = m + goalW + m, setW = W - 2 * setX;
    rectRunde->setGeometry(rect(setX, y2, setW, h2));
    lbRundeTxt->setGeometry(rect(pad, pad, setW - 2 * pad, 0.25 * h2));
    lbRunde->setGeometry(rect(pad, 0.25 * h2, setW - 2 * pad, 0.75 * h2 - pad));

    // Overview left, clock in the middle, lights right.
    const double sideW = 0.27 * W;
    const double rowH = h3 / 2, nameCol = 0.43 * sideW, cellW = (sideW - nameCol) / 4;
    for (int t = 0; t < 2; ++t) {
        lbUebersichtTeam[t]->setGeometry(rect(m, y3 + t * rowH, nameCol - m, rowH));
        for (int s = 0; s < 4; ++s) {
            recTor[t][s]->setGeometry(rect(m + nameCol + s * cellW + pad, y3 + t * rowH + pad, cellW - 2 * pad, rowH - 2 * pad));
            lbErgTor[t][s]->setGeometry(recTor[t][s]->rect());
        }
    }
    const double clockX = m + sideW + m, clockW = W - 2 * clockX;
    rectTimer->setGeometry(rect(clockX, y3, clockW, h3));
    lbTimer->setGeometry(rectTimer->rect());
    const double lightW = sideW / 4, lightD = std::min(0.88 * lightW, 0.8 * h3);
    for (int i = 0; i < 4; ++i)
        Lights[i]->setGeometry(rect(W - m - sideW + i * lightW + (lightW - lightD) / 2, y3 + (h3 - lightD) / 2, lightD, lightD));

    lbStatus->setGeometry(rect(m, y4, W - 2 * m, h4));

    // Samples stand for every text a label shows, so digits do not jump as the count changes.
    for (QLabel *l : lbTore)
        Fit(l, "00");
    Fit(lbTimer, "03:59");
    Fit(lbRundeTxt, lbRundeTxt->text());
    Fit(lbRunde, lbRunde->text());
    for (int t = 0; t < 2; ++t) {
        Fit(lbNameTeam[t], lbNameTeam[t]->text());
        for (int s = 0; s < 4; ++s)
            Fit(lbErgTor[t][s], "00+");
    }
    FitOverviewNames();
    Fit(lbStatus, lbStatus->text());
}

void TAudienceWindow::RenderState()
{
    const TScoreboardState &s = fMatch.State();
    // A screen reader reads the audience's board as one line.
    setAccessibleName(s.SpokenBoard());
    for (int t = 0; t < 2; ++t) {
        // A changed text is fitted at once: a long name shrinks, never cut.
        if (lbNameTeam[t]->text() != s.teamName[t]) {
            lbNameTeam[t]->setText(s.teamName[t]);
            Fit(lbNameTeam[t], s.teamName[t]);
            lbUebersichtTeam[t]->setText(s.teamName[t]);
            FitOverviewNames();
        }
        CircleTeam[t]->SetFill(s.teamColor[t]);
        rectTeam[t]->SetStroke(s.teamColor[t]);
        lbTore[t]->setText(QString::number(s.goals[t]));
        for (int k = 0; k < 4; ++k) {
            recTor[t][k]->SetFill(AerokickColors::CellColor(s.cells[t][k].outcome));
            lbErgTor[t][k]->setText(s.cells[t][k].Text());
        }
        // The golden-goal place only once a golden goal was played.
        recTor[t][TScoreboardState::cGoldenGoalCell]->setVisible(s.GoldenGoalShown());
    }
    lbTimer->setText(s.ClockText());
    if (const QString set = s.SetText(); lbRunde->text() != set) {
        lbRunde->setText(set);
        Fit(lbRunde, set);
    }
    for (int i = 0; i < 4; ++i)
        Lights[i]->SetFill(AerokickColors::LightColor(s.lights[i]));
    const QString status = s.StatusText();
    if (lbStatus->text() != status) {
        lbStatus->setText(status);
        Fit(lbStatus, status);
    }
}
