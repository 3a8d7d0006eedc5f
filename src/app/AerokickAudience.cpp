// The audience window: its own layout for far reading, drawn from the controller's state.
#include "AerokickAudience.h"

#include "AerokickTeamLogo.h"
#include "AerokickTournamentController.h"
#include "AerokickTournamentPlan.h"

#include <QCloseEvent>
#include <QCoreApplication>
#include <QKeyEvent>
#include <QGuiApplication>
#include <QPainter>
#include <QScreen>
#include <QTextLayout>
#include <QTimer>
#include <QWindow>

#include <numeric>
#include <optional>

namespace {

constexpr TAlphaColorW cBackground = 0xFF0B1E4A;
const QColor cWhite(255, 255, 255), cBlack(0, 0, 0), cStatusColor(255, 215, 0), cSetStatusColor(139, 0, 0);
// The highest and lowest glyphs a name or word may have: every text of a row gets one height.
const QString cTallLetters = QString::fromUtf8("ÄÖÜgjpqy");
const QString cDigits = QStringLiteral("0123456789");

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
        imgLogoTeam[t] = new TImageBox(this);
        imgLogoTeam[t]->setObjectName("imgLogoTeam" + n);
        imgLogoTeam[t]->hide();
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
    for (int k = 0; k < 4; ++k)
        lbSatzKopf[k] = MakeBoardLabel(this, "lbSatzKopf" + (k < 3 ? QByteArray::number(k + 1) : QByteArray("GG")),
                                       TScoreboardState::SetHeading(k), 16, true, cWhite);
    rectRunde = MakeBox(this, "rectRunde", 0xFFFFEBCD);
    lbRundeTxt = MakeBoardLabel(rectRunde, "lbRundeTxt", "Set", 32, false, cBlack);
    lbRunde = MakeBoardLabel(rectRunde, "lbRunde", "1", 72, true, cBlack);
    lbStatus = MakeBoardLabel(rectRunde, "lbStatus", QString(), 32, true, cSetStatusColor);
    lbStatus->setWordWrap(true);
    rectTimer = MakeBox(this, "rectTimer", 0xFF000000);
    lbTimer = MakeBoardLabel(rectTimer, "lbTimer", "03:00", 72, true, cWhite);
    // The start signal hangs under the clock; a ring shows a light that is off on the black box.
    for (int i = 0; i < 4; ++i) {
        Lights[i] = new TCircleShape(rectTimer, 0xFF000000);
        Lights[i]->setObjectName(QString("Circle%1").arg(i + 1));
    }
    lbEndeTitel = MakeBoardLabel(this, "lbEndeTitel", QString(), 32, false, cWhite);
    CircleSieger = new TCircleShape(this);
    CircleSieger->setObjectName("CircleSieger");
    lbEndeSieger = MakeBoardLabel(this, "lbEndeSieger", QString(), 32, true, cWhite);
    lbEndeSets = MakeBoardLabel(this, "lbEndeSets", QString(), 32, true, cStatusColor);

    wZwischen = new QWidget(this);
    wZwischen->setObjectName("wZwischen");
    wZwischen->setAutoFillBackground(true);
    QPalette surface = wZwischen->palette();
    surface.setColor(QPalette::Window, ToQColor(cBackground));
    wZwischen->setPalette(surface);
    wZwischen->hide();
    const Qt::Alignment left = Qt::AlignLeft | Qt::AlignVCenter;
    lbTabelleTitel = MakeBoardLabel(wZwischen, "lbTabelleTitel", tr("Tabelle"), 32, true, cStatusColor, left);
    lbNaechsteSpiele = MakeBoardLabel(wZwischen, "lbNaechsteSpiele", tr("Nächste Spiele"), 32, true, cStatusColor, left);
    lbTurnierName = MakeBoardLabel(wZwischen, "lbTurnierName", QString(), 32, true, cWhite);
    lbTabelleSeite = MakeBoardLabel(wZwischen, "lbTabelleSeite", QString(), 32, false, cWhite,
                                    Qt::AlignRight | Qt::AlignVCenter);
    lbKeineSpiele = MakeBoardLabel(wZwischen, "lbKeineSpiele", tr("Alle Spiele sind gespielt."), 32, true, cWhite);
    fProbe = MakeBoardLabel(wZwischen, "lbTabelleMass", QString(), 32, true, cWhite);
    fProbe->hide();
    fTurn = new QTimer(this);
    fTurn->setObjectName("tmZwischen");
    fTurn->setSingleShot(true);
    connect(fTurn, &QTimer::timeout, this, &TAudienceWindow::RotationTurn);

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
    // Already there: new flags would make a new native window (and a second one for screen readers).
    if (fTarget == screen && isVisible() && isFullScreen() && (windowFlags() & Qt::FramelessWindowHint))
        return;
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

QRect TAudienceWindow::PlaceBeside(const QRect &avail, const QRect &operatorFrame, const QMargins &frame)
{
    // The largest 16:9 window, up to 960 x 540, in the room right of or below the operator's
    // window, its own frame inside the room too; none when neither has room for a readable one.
    const QRect rooms[] = {QRect(QPoint(operatorFrame.right() + 1, avail.top()), avail.bottomRight()) - frame,
                           QRect(QPoint(avail.left(), operatorFrame.bottom() + 1), avail.bottomRight()) - frame};
    QRect best;
    for (const QRect &room : rooms) {
        if (room.width() <= 0 || room.height() <= 0)
            continue;
        const QSize size = QSize(960, 540).scaled(room.size().boundedTo(QSize(960, 540)), Qt::KeepAspectRatio);
        if (size.width() > best.width())
            best = QRect(room.topLeft(), size);
    }
    return best.width() >= cSmallestBeside ? best : QRect();
}

void TAudienceWindow::ShowAsWindow()
{
    fTarget = nullptr;
    if (windowFlags() & Qt::FramelessWindowHint)
        setWindowFlags(Qt::Window | Qt::WindowDoesNotAcceptFocus);
    setWindowState(Qt::WindowNoState);
    if (isVisible())
        return;
    QScreen *home = OperatorScreen();
    bool inFront = false;
    if (home) {
        const QRect avail = home->availableGeometry();
        const QRect operatorFrame = fOperator ? fOperator->frameGeometry() : QRect();
        // The desktop frames this window as it frames the operator's.
        const QMargins frame = fOperator ? QMargins(fOperator->geometry().left() - operatorFrame.left(),
                                                    fOperator->geometry().top() - operatorFrame.top(),
                                                    operatorFrame.right() - fOperator->geometry().right(),
                                                    operatorFrame.bottom() - fOperator->geometry().bottom())
                                         : QMargins();
        QRect place = fOperator ? PlaceBeside(avail, operatorFrame, frame) : QRect();
        if (place.isEmpty()) {
            // No room: a normal window the operator moves, behind the operator's window.
            place = QRect(avail.topLeft() + QPoint(40, 40), QSize(std::min(960, avail.width() - 40),
                                                                   std::min(540, avail.height() - 40)));
            inFront = fOperator != nullptr;
        }
        setGeometry(place);
        create();
        windowHandle()->setScreen(home);
    }
    show();
    if (inFront) {
        fOperator->raise();
        fOperator->activateWindow();
    }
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

void TAudienceWindow::Fit(QLabel *label, const QString &text, const QString &tallest)
{
    SetFontSize(label, FitInkFontSize(label, text, tallest, label->font(), cLargestFont), cLargestFont);
}

namespace {

// The largest size from upper down at which text, wrapped at word boundaries, fits the label; 0 when
// none down to lowest does.
float WrappedSize(const QLabel *l, const QString &text, float upper, float lowest)
{
    for (float size = std::floor(upper); size >= lowest && size >= 1; size -= std::max(1.0f, std::floor(size * 0.03f))) {
        const QFontMetricsF fm(FontWithSize(l->font(), size, TAudienceWindow::cLargestFont));
        const QRectF r = fm.boundingRect(QRectF(0, 0, l->width(), 1e6), Qt::TextWordWrap, text);
        if (r.width() <= 0.96 * l->width() && r.height() <= 0.96 * l->height())
            return size;
    }
    return 0;
}

// The first line as it breaks, then the rest cut with "…": a name too long for two lines.
QString TwoLinesCut(const QFont &font, const QString &text, double width)
{
    QTextLayout layout(text, font);
    QTextOption option;
    option.setWrapMode(QTextOption::WrapAtWordBoundaryOrAnywhere);
    layout.setTextOption(option);
    layout.beginLayout();
    QTextLine line = layout.createLine();
    line.setLineWidth(width);
    const int end = line.textStart() + line.textLength();
    layout.endLayout();
    return text.left(end).trimmed() + '\n' +
           QFontMetricsF(font).elidedText(text.mid(end).trimmed(), Qt::ElideRight, 0.96 * width);
}

} // namespace

void TAudienceWindow::FitOverviewNames()
{
    // The two rows read as a table: both names take one size, the one the longer allows. Below the
    // floor a name takes two lines; one too long even for two lines at the floor ends in "…".
    const TScoreboardState &s = fMatch.State();
    const float floorSize = std::max(8.0f, static_cast<float>(cOverviewNameFloor * height()));
    float one = cLargestFont;
    for (int t = 0; t < 2; ++t)
        one = std::min(one, FitInkFontSize(lbUebersichtTeam[t], s.teamName[t], cTallLetters,
                                           lbUebersichtTeam[t]->font(), cLargestFont));
    float size = one;
    bool wrap = false, cut = false;
    if (one < floorSize) {
        wrap = true;
        const float upper = FitInkFontSize(lbUebersichtTeam[0], QStringLiteral("Äg"), cTallLetters,
                                           lbUebersichtTeam[0]->font(), cLargestFont);
        size = upper;
        for (int t = 0; t < 2 && size > 0; ++t)
            size = WrappedSize(lbUebersichtTeam[t], s.teamName[t], size, floorSize);
        if (size < floorSize) {
            size = floorSize;
            cut = true;
        }
    }
    for (int t = 0; t < 2; ++t) {
        QLabel *l = lbUebersichtTeam[t];
        l->setWordWrap(wrap);
        SetFontSize(l, size, cLargestFont);
        const bool fits = !cut || WrappedSize(l, s.teamName[t], size, size) > 0;
        l->setText(fits ? s.teamName[t] : TwoLinesCut(l->font(), s.teamName[t], l->width()));
    }
}

void TAudienceWindow::ReloadLogos()
{
    fLogoTeam = {-2, -2};
    RenderState();
}

bool TAudienceWindow::EndShown() const { return fMatch.State().mode == TScoreboardState::TMode::MatchOver; }

void TAudienceWindow::LayoutControls()
{
    fLaidEnd = EndShown();
    fLaidBetween = Shown();
    const bool board = fLaidBetween == TBetween::Board;
    for (QWidget *w : std::initializer_list<QWidget *>{CircleTeam[0], CircleTeam[1], lbNameTeam[0], lbNameTeam[1],
                                                       rectTeam[0], rectTeam[1], rectRunde, rectTimer})
        w->setVisible(board && !fLaidEnd);
    for (TImageBox *logo : imgLogoTeam)
        logo->setVisible(board && !fLaidEnd && !logo->Pixmap().isNull());
    for (QWidget *w : std::initializer_list<QWidget *>{lbEndeTitel, CircleSieger, lbEndeSieger, lbEndeSets})
        w->setVisible(board && fLaidEnd);
    wZwischen->setVisible(!board);
    if (!board)
        return LayoutBetween();
    if (fLaidEnd)
        LayoutMatchEnd();
    else
        LayoutBoard();
}

namespace {

QRect Box(double x, double y, double w, double h)
{
    return QRect(qRound(x), qRound(y), std::max(0, qRound(w)), std::max(0, qRound(h)));
}

} // namespace

void TAudienceWindow::LayoutOverview(const QRectF &area)
{
    // A row of column heads, then one row per team: its name, then sets 1 to 3 and the golden goal.
    const double headH = 0.2 * area.height(), rowH = 0.4 * area.height();
    const double cellW = std::min(0.11 * area.width(), 0.7 * rowH), pad = 0.04 * rowH;
    const double nameW = area.width() - 4 * cellW - pad;
    const double cellsX = area.x() + nameW + pad;
    for (int k = 0; k < 4; ++k) {
        lbSatzKopf[k]->setGeometry(Box(cellsX + k * cellW + pad, area.y(), cellW - 2 * pad, headH));
        Fit(lbSatzKopf[k], QStringLiteral("GG"), cDigits);
    }
    for (int t = 0; t < 2; ++t) {
        const double y = area.y() + headH + t * rowH;
        lbUebersichtTeam[t]->setGeometry(Box(area.x(), y, nameW, rowH));
        for (int k = 0; k < 4; ++k) {
            recTor[t][k]->setGeometry(Box(cellsX + k * cellW + pad, y + pad, cellW - 2 * pad, rowH - 2 * pad));
            lbErgTor[t][k]->setGeometry(recTor[t][k]->rect());
            Fit(lbErgTor[t][k], QStringLiteral("00+"), cDigits);
        }
    }
    FitOverviewNames();
}

void TAudienceWindow::LayoutBoard()
{
    const double W = width(), H = height();
    const double m = 0.01 * H;
    // Rows for a 16:9 screen: names 12 %, goals 50 %, clock and overview the rest (33 %).
    const double h1 = 0.12 * H, h2 = 0.50 * H;
    const double y1 = m, y2 = y1 + h1 + m, y3 = y2 + h2 + m;
    const double h3 = std::max(0.0, H - y3 - m);

    // Names with the team's colour beside them, on the outer sides, and the logo between.
    const double dot = 0.7 * h1;
    for (int t = 0; t < 2; ++t) {
        const bool logo = !imgLogoTeam[t]->Pixmap().isNull();
        const double logoW = logo ? h1 + m : 0, nameW = W / 2 - 1.5 * m - dot - m - logoW;
        const double dotX = t == 0 ? m : W - m - dot;
        const double logoX = t == 0 ? m + dot + m : W - m - dot - m - h1;
        const double nameX = t == 0 ? m + dot + m + logoW : W / 2 + m / 2;
        CircleTeam[t]->setGeometry(Box(dotX, y1 + (h1 - dot) / 2, dot, dot));
        imgLogoTeam[t]->setGeometry(Box(logoX, y1, h1, h1));
        imgLogoTeam[t]->setVisible(logo);
        lbNameTeam[t]->setGeometry(Box(nameX, y1, nameW, h1));
    }
    for (int t = 0; t < 2; ++t)
        Fit(lbNameTeam[t], lbNameTeam[t]->text(), cTallLetters);

    // Goal boxes framed in the team's colour: two digits' ink takes the box's width. The set
    // between them, with what kind of play it is under the number.
    const double goalW = 0.40 * W, frame = 0.022 * H, pad = 0.005 * H;
    for (int t = 0; t < 2; ++t) {
        rectTeam[t]->setGeometry(Box(t == 0 ? m : W - m - goalW, y2, goalW, h2));
        rectTeam[t]->SetStrokeThickness(frame);
        lbTore[t]->setGeometry(Box(frame + pad, frame + pad, goalW - 2 * (frame + pad), h2 - 2 * (frame + pad)));
        Fit(lbTore[t], QStringLiteral("00"), cDigits);
    }
    const double setX = m + goalW + m, setW = W - 2 * setX;
    rectRunde->setGeometry(Box(setX, y2, setW, h2));
    lbRundeTxt->setGeometry(Box(pad, pad, setW - 2 * pad, 0.16 * h2));
    lbRunde->setGeometry(Box(pad, 0.19 * h2, setW - 2 * pad, 0.41 * h2));
    lbStatus->setGeometry(Box(pad, 0.60 * h2, setW - 2 * pad, 0.40 * h2 - pad));
    Fit(lbRundeTxt, lbRundeTxt->text(), cTallLetters);
    Fit(lbRunde, lbRunde->text(), cDigits);
    FitStatus();

    // The clock on the right with the start signal hanging under it; the overview on the left.
    const double clockW = 0.53 * W, clockX = W - m - clockW;
    const double lightD = std::min(0.26 * h3, clockW / 6), gap = 0.6 * lightD;
    rectTimer->setGeometry(Box(clockX, y3, clockW, h3));
    lbTimer->setGeometry(Box(pad, pad, clockW - 2 * pad, h3 - lightD - 3 * pad));
    Fit(lbTimer, QStringLiteral("03:59"), cDigits);
    const double lightsX = (clockW - (4 * lightD + 3 * gap)) / 2;
    for (int i = 0; i < 4; ++i) {
        Lights[i]->setGeometry(Box(lightsX + i * (lightD + gap), h3 - 2 * pad - lightD, lightD, lightD));
        Lights[i]->SetStroke(0xFF808080, std::max(1.0, 0.08 * lightD));
    }
    LayoutOverview(QRectF(m, y3, clockX - 2 * m, h3));
}

void TAudienceWindow::LayoutMatchEnd()
{
    const double W = width(), H = height();
    const double m = 0.01 * H;
    const TScoreboardState &s = fMatch.State();
    lbEndeTitel->setText(TScoreboardState::ResultHeading(s.result));
    lbEndeSets->setText(TScoreboardState::ResultDetail(s.result));
    const int w = s.result.WinnerIndex();
    lbEndeSieger->setText(w < 0 ? QString() : s.teamName[size_t(w)]);
    CircleSieger->setVisible(w >= 0);
    if (w >= 0)
        CircleSieger->SetFill(s.teamColor[size_t(w)]);

    // "Sieger", the winner's name as big as fits with its colour before it, the sets; the overview
    // beneath shows how each set went.
    lbEndeTitel->setGeometry(Box(m, 0.03 * H, W - 2 * m, 0.10 * H));
    Fit(lbEndeTitel, lbEndeTitel->text(), cTallLetters);
    const double nameH = 0.22 * H, nameY = 0.14 * H, dot = 0.6 * nameH;
    lbEndeSieger->setGeometry(Box(m + dot + m, nameY, W - 4 * m - 2 * dot, nameH));
    Fit(lbEndeSieger, lbEndeSieger->text(), cTallLetters);
    // The dot goes right before the name, the two centred together.
    const double textW = QFontMetricsF(lbEndeSieger->font()).horizontalAdvance(lbEndeSieger->text());
    const double groupX = (W - (dot + m + textW)) / 2;
    CircleSieger->setGeometry(Box(groupX, nameY + (nameH - dot) / 2, dot, dot));
    lbEndeSieger->setGeometry(Box(groupX + dot + m, nameY, textW + 2 * m, nameH));
    lbEndeSets->setGeometry(Box(m, 0.38 * H, W - 2 * m, 0.11 * H));
    Fit(lbEndeSets, lbEndeSets->text(), cTallLetters);
    LayoutOverview(QRectF(0.05 * W, 0.53 * H, 0.90 * W, 0.44 * H));
}

void TAudienceWindow::FitStatus()
{
    // One line as big as the box allows, or two when a word-wrapped pair reads larger.
    const QString text = lbStatus->text();
    const float one = FitInkFontSize(lbStatus, text, cTallLetters, lbStatus->font(), cLargestFont);
    const float upper = FitInkFontSize(lbStatus, QStringLiteral("Äg"), cTallLetters, lbStatus->font(), cLargestFont);
    const float two = text.contains(' ') ? WrappedSize(lbStatus, text, upper, one + 1) : 0;
    SetFontSize(lbStatus, std::max(one, two), cLargestFont);
}

void TAudienceWindow::RenderState()
{
    const TScoreboardState &s = fMatch.State();
    // A screen reader reads the audience's board as one line.
    setAccessibleName(s.SpokenBoard());
    bool namesChanged = false;
    bool logosChanged = false;
    for (int t = 0; t < 2; ++t) {
        if (s.teamId[t] != fLogoTeam[t]) {
            fLogoTeam[t] = s.teamId[t];
            QPixmap logo;
            try {
                logo.loadFromData(AerokickTeamLogo::Load(fMatch.Soccer().Connextion(), s.teamId[t]));
            } catch (...) {
                // A logo that cannot be read leaves the name alone; the match goes on.
            }
            logosChanged = logosChanged || !logo.isNull() || !imgLogoTeam[t]->Pixmap().isNull();
            imgLogoTeam[t]->SetPixmap(logo);
        }
        // A changed text is fitted at once: a long name shrinks, never cut.
        if (lbNameTeam[t]->text() != s.teamName[t]) {
            lbNameTeam[t]->setText(s.teamName[t]);
            Fit(lbNameTeam[t], s.teamName[t], cTallLetters);
            namesChanged = true;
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
    lbSatzKopf[TScoreboardState::cGoldenGoalCell]->setVisible(s.GoldenGoalShown());
    if (namesChanged)
        FitOverviewNames();
    if (logosChanged && !fLaidEnd && fLaidBetween == TBetween::Board)
        LayoutBoard();
    lbTimer->setText(s.ClockText());
    if (const QString set = s.SetText(); lbRunde->text() != set) {
        lbRunde->setText(set);
        Fit(lbRunde, set, cDigits);
    }
    for (int i = 0; i < 4; ++i)
        Lights[i]->SetFill(AerokickColors::LightColor(s.lights[i]));
    // Under the set number; at the match end the end-of-match screen replaces the board.
    const QString status = s.StatusText();
    if (lbStatus->text() != status) {
        lbStatus->setText(status);
        FitStatus();
    }
    // A set that starts takes the window back to the board; the end screen's time counts from its coming.
    if (fMatch.SetUnderWay())
        fBetween = TBetween::Board;
    if (EndShown() != fEndSeen) {
        fEndSeen = EndShown();
        fEndFor.start();
    }
    // The end-of-match screen comes and goes with the match's end, and follows corrections to it.
    if (EndShown() != fLaidEnd || Shown() != fLaidBetween ||
        (fLaidEnd && (lbEndeSets->text() != TScoreboardState::ResultDetail(s.result) ||
                      lbEndeTitel->text() != TScoreboardState::ResultHeading(s.result) || namesChanged)))
        LayoutControls();
    ScheduleTurn(false);
}

// ---- between matches: the tournament's tables and next fixtures ----

namespace {

enum { cColRank, cColTeam, cColPlayed, cColWon, cColDrawn, cColLost, cColSets, cColGoals, cColPoints };
const char *const cColumnNames[] = {"Platz", "Team", "Sp", "S", "U", "N", "Saetze", "Tore", "Pkt"};
// The widest text of each column's numbers; the team takes what the others leave.
const char *const cColumnSamples[] = {"00.", "", "00", "00", "00", "00", "00:00", "000:000", "000"};
// Of a line's height, the text's; the rest keeps the lines apart.
constexpr double cTextShare = 0.8;
// A line no higher than this share of the window: a small table stays a table, not a poster.
constexpr double cLargestLine = 0.09;
// Every other row on a lighter band, so a row reads across the screen.
constexpr TAlphaColorW cBand = 0xFF17326E;
const QColor cHeadColor(176, 196, 222);

using TSpot = std::pair<int, int>; // group, row (-1: its head)

// The groups' lines in columns of perColumn lines. A group that would be split where it fits a
// column whole starts a new one; a longer one goes on in the next column under its head again.
std::vector<std::vector<TSpot>> PackColumns(const std::vector<int> &sizes, int perColumn)
{
    perColumn = std::max(perColumn, 2);
    std::vector<std::vector<TSpot>> columns(1);
    for (int g = 0; g < int(sizes.size()); ++g) {
        const int n = sizes[size_t(g)];
        const int room = perColumn - int(columns.back().size());
        if (!columns.back().empty() && 1 + n > room && (1 + n <= perColumn || room < 2))
            columns.emplace_back();
        for (int row = 0;;) {
            columns.back().push_back({g, -1});
            while (row < n && int(columns.back().size()) < perColumn)
                columns.back().push_back({g, row++});
            if (row >= n)
                break;
            columns.emplace_back();
        }
    }
    return columns;
}

QLabel *Cell(QWidget *parent, const QString &name, Qt::Alignment align)
{
    return MakeBoardLabel(parent, name, QString(), 16, true, cWhite, align);
}

void SetColor(QLabel *l, const QColor &c)
{
    QPalette pal = l->palette();
    pal.setColor(QPalette::WindowText, c);
    l->setPalette(pal);
}

// The text at the label's font, cut with "…" where it is wider than the label.
void SetCut(QLabel *l, const QString &text)
{
    l->setText(QFontMetricsF(l->font()).elidedText(text, Qt::ElideRight, 0.98 * l->width()));
}

} // namespace

void TAudienceWindow::SetTournament(TTournamentController *tournament)
{
    if (fTournament)
        disconnect(fTournament, nullptr, this, nullptr);
    fTournament = tournament;
    if (tournament)
        connect(tournament, &TTournamentController::Changed, this, &TAudienceWindow::TournamentChanged);
    TournamentChanged();
}

bool TAudienceWindow::HasTournament() const { return fTournament && fTournament->HasTournament(); }

void TAudienceWindow::TournamentChanged()
{
    if (Shown() != TBetween::Board || fLaidBetween != TBetween::Board)
        LayoutControls();
    ScheduleTurn(false);
}

bool TAudienceWindow::BetweenMatches() const
{
    const auto mode = fMatch.State().mode;
    return !fMatch.SetUnderWay() && (mode == TScoreboardState::TMode::MatchOver || mode == TScoreboardState::TMode::Ready);
}

TAudienceWindow::TBetween TAudienceWindow::Shown() const
{
    if (fBetween == TBetween::Board || !HasTournament() || fMatch.SetUnderWay())
        return TBetween::Board;
    return fBetween;
}

void TAudienceWindow::ShowBetween(TBetween view)
{
    fBetween = fMatch.SetUnderWay() ? TBetween::Board : view;
    fPage = 0;
    LayoutControls();
    ScheduleTurn(true);
}

void TAudienceWindow::SetRotation(bool on, int secondsEach)
{
    fRotating = on;
    fSecondsEach = std::clamp(secondsEach, 1, 3600);
    ScheduleTurn(true);
}

void TAudienceWindow::ScheduleTurn(bool restart)
{
    int ms = 0;
    const int each = fSecondsEach * 1000;
    const bool rotate = fRotating && HasTournament() && BetweenMatches();
    switch (Shown()) {
    case TBetween::Standings:
        ms = StandingsPages() > 1 || rotate ? each : 0;
        break;
    case TBetween::NextFixtures:
        ms = rotate ? each : 0;
        break;
    case TBetween::Board:
        if (rotate)
            ms = EndShown() ? std::max<int>(1, cEndScreenSeconds * 1000 - int(fEndFor.elapsed())) : each;
        break;
    }
    if (ms == 0)
        fTurn->stop();
    else if (restart || !fTurn->isActive())
        fTurn->start(ms);
}

void TAudienceWindow::RotationTurn()
{
    const bool rotate = fRotating && HasTournament() && BetweenMatches();
    switch (Shown()) {
    case TBetween::Standings:
        if (fPage + 1 < StandingsPages()) {
            ++fPage;
        } else {
            fPage = 0;
            if (rotate)
                fBetween = TBetween::NextFixtures;
        }
        LayoutControls();
        break;
    case TBetween::NextFixtures:
    case TBetween::Board:
        if (rotate) {
            fBetween = TBetween::Standings;
            fPage = 0;
            LayoutControls();
        }
        break;
    }
    ScheduleTurn(true);
}

void TAudienceWindow::LayoutTitle(QLabel *title)
{
    const double W = width(), H = height(), m = 0.015 * H;
    const double h = 0.09 * H;
    lbTabelleTitel->setVisible(title == lbTabelleTitel);
    lbNaechsteSpiele->setVisible(title == lbNaechsteSpiele);
    title->setGeometry(Box(m, m, 0.36 * W, h));
    Fit(title, title->text(), cTallLetters);
    // The tournament's name beside it, a little smaller, cut where it is too long.
    const double pageW = lbTabelleSeite->text().isEmpty() ? 0 : 0.2 * W;
    const double titleW = QFontMetricsF(title->font()).horizontalAdvance(title->text());
    const double nameX = m + titleW + 2 * m;
    lbTurnierName->setGeometry(Box(nameX, m, W - nameX - m - pageW, h));
    const QString name = fTournament->Tournament().name;
    SetFontSize(lbTurnierName, std::min(FontSizeOf(title) * 0.8f, FitInkFontSize(lbTurnierName, QStringLiteral("Äg"), cTallLetters,
                                                                                  lbTurnierName->font(), cLargestFont)),
                cLargestFont);
    SetCut(lbTurnierName, name);
    lbTabelleSeite->setVisible(pageW > 0);
    lbTabelleSeite->setGeometry(Box(W - m - pageW, m + 0.2 * h, pageW, 0.6 * h));
    Fit(lbTabelleSeite, lbTabelleSeite->text(), cTallLetters);
}

void TAudienceWindow::LayoutBetween()
{
    wZwischen->setGeometry(rect());
    wZwischen->raise();
    const double W = width(), H = height(), m = 0.015 * H;
    const QRectF area(m, 0.09 * H + 3 * m, W - 2 * m, H - 0.09 * H - 4 * m);
    if (fLaidBetween == TBetween::Standings)
        LayoutStandings(area);
    else
        LayoutNextFixtures(area);
}

float TAudienceWindow::LineFontSize(double line) const
{
    fProbe->resize(std::max(1, qRound(20 * line)), std::max(1, qRound(cTextShare * line)));
    return FitInkFontSize(fProbe, QStringLiteral("Äg"), cTallLetters + cDigits, fProbe->font(), cLargestFont);
}

QString TAudienceWindow::ColumnHead(int column)
{
    switch (column) {
    case cColPlayed: return tr("Sp", "Spiele");
    case cColWon: return tr("S", "Siege");
    case cColDrawn: return tr("U", "Unentschieden");
    case cColLost: return tr("N", "Niederlagen");
    case cColSets: return tr("Sätze");
    case cColGoals: return tr("Tore");
    case cColPoints: return tr("Pkt", "Punkte");
    default: return {};
    }
}

std::array<double, TAudienceWindow::cTableColumns> TAudienceWindow::ColumnWidths(const QFont &font, bool shortSet) const
{
    const QFontMetricsF fm(font);
    std::array<double, cTableColumns> w{};
    for (int c = 0; c < cTableColumns; ++c) {
        if (c == cColTeam || (shortSet && c >= cColWon && c <= cColLost))
            continue;
        w[size_t(c)] = std::max(fm.horizontalAdvance(QLatin1String(cColumnSamples[c])), fm.horizontalAdvance(ColumnHead(c))) +
                       0.5 * font.pixelSize();
    }
    return w;
}

TAudienceWindow::TTablePlan TAudienceWindow::PlanTable(const QRectF &area, const std::vector<int> &sizes,
                                                       const QStringList &names) const
{
    const double H = height();
    const double gap = 0.03 * width();
    const double lineMin = cTableTypeFloor * H / (0.96 * cTextShare);
    const int most = std::max(2, int(std::floor(area.height() / lineMin)));
    // At a reference line: the numbers' room and the longest name's, both growing with the line. A
    // name gets room for about twenty letters at most (the type shrinks for them), for ten at least.
    constexpr double cReference = 100;
    const QFont reference = FontWithSize(fProbe->font(), LineFontSize(cReference), cLargestFont);
    const QFontMetricsF fm(reference);
    double longest = 0;
    for (const QString &name : names)
        longest = std::max(longest, fm.horizontalAdvance(name));
    const double nameRoom = std::clamp(longest, fm.horizontalAdvance(QStringLiteral("Kickfreunde")),
                                       fm.horizontalAdvance(QStringLiteral("Kickfreunde Oberdorf")));
    std::optional<TTablePlan> best;
    size_t bestPages = 0;
    bool bestCramped = false;
    for (int columns = 1; columns <= 3; ++columns)
        for (bool shortSet : {false, true}) {
            const auto widths = ColumnWidths(reference, shortSet);
            const double numbers = std::accumulate(widths.begin(), widths.end(), 0.0);
            const double columnW = (area.width() - (columns - 1) * gap) / columns;
            const double widest = cReference * columnW / (numbers + nameRoom);
            // Names that keep too few letters at the type's floor: only where no other way has more.
            const bool cramped = widest < lineMin;
            const auto pagesAt = [&](int perColumn) {
                return (PackColumns(sizes, perColumn).size() + size_t(columns) - 1) / size_t(columns);
            };
            // The fewest pages the type's floor allows, then the fewest lines a column needs for them.
            const size_t pages = pagesAt(most);
            int perColumn = most;
            while (perColumn > 2 && pagesAt(perColumn - 1) == pages)
                --perColumn;
            TTablePlan plan;
            plan.columns = columns;
            plan.shortSet = shortSet;
            plan.line = std::min({area.height() / perColumn, cLargestLine * H, cramped ? lineMin : widest});
            const auto packed = PackColumns(sizes, perColumn);
            for (size_t c = 0; c < packed.size(); c += size_t(columns)) {
                std::vector<TTableColumn> page;
                for (size_t k = c; k < std::min(packed.size(), c + size_t(columns)); ++k) {
                    TTableColumn column;
                    for (const auto &[g, row] : packed[k])
                        column.push_back({g, row});
                    page.push_back(std::move(column));
                }
                plan.pages.push_back(std::move(page));
            }
            // Room for the names first, then fewer pages, then larger type; fewer columns and all
            // of them where it is about even.
            if (!best || std::pair(cramped, pages) < std::pair(bestCramped, bestPages) ||
                (cramped == bestCramped && pages == bestPages && plan.line > 1.02 * best->line)) {
                best = std::move(plan);
                bestPages = pages;
                bestCramped = cramped;
            }
        }
    return *best;
}

TAudienceWindow::TTableLine &TAudienceWindow::TableLine(size_t i)
{
    while (fTableLines.size() <= i) {
        const QByteArray n = "lbTabelle" + QByteArray::number(fTableLines.size() + 1);
        TTableLine line;
        line.band = MakeBox(wZwischen, "rectTabelle" + QByteArray::number(fTableLines.size() + 1), cBand);
        for (int c = 0; c < cTableColumns; ++c)
            line.cells[size_t(c)] = Cell(wZwischen, n + cColumnNames[c],
                                         c == cColTeam ? Qt::AlignLeft | Qt::AlignVCenter
                                         : c == cColRank ? Qt::AlignRight | Qt::AlignVCenter
                                                         : Qt::AlignCenter);
        fTableLines.push_back(line);
    }
    return fTableLines[i];
}

void TAudienceWindow::LayoutStandings(const QRectF &area)
{
    const TTournament &t = fTournament->Tournament();
    const TTournamentState &s = fTournament->State();
    std::vector<int> sizes;
    QStringList names;
    for (const auto &table : s.tables) {
        sizes.push_back(int(table.size()));
        for (const TStandingRow &r : table)
            names << fTournament->TeamName(r.team);
    }
    fTable = PlanTable(area, sizes, names);
    fPage = std::clamp(fPage, 0, std::max(0, StandingsPages() - 1));
    lbTabelleSeite->setText(StandingsPages() > 1 ? tr("Seite %1 von %2").arg(fPage + 1).arg(StandingsPages()) : QString());
    LayoutTitle(lbTabelleTitel);
    lbKeineSpiele->hide();
    for (const TNextLine &l : fNextLines)
        for (QLabel *w : {l.info, l.team1, l.versus, l.team2})
            w->hide();

    const double line = fTable.line, gap = 0.03 * width();
    const QFont font = FontWithSize(fProbe->font(), LineFontSize(line), cLargestFont);
    const double columnW = (area.width() - (fTable.columns - 1) * gap) / fTable.columns;
    auto widths = ColumnWidths(font, fTable.shortSet);
    widths[cColTeam] = std::max(0.0, columnW - std::accumulate(widths.begin(), widths.end(), 0.0));
    size_t used = 0;
    const auto &page = fTable.pages.empty() ? std::vector<TTableColumn>() : fTable.pages[size_t(fPage)];
    for (size_t col = 0; col < page.size(); ++col) {
        const double x0 = area.x() + double(col) * (columnW + gap);
        for (size_t k = 0; k < page[col].size(); ++k) {
            const TTableSpot spot = page[col][k];
            TTableLine &l = TableLine(used++);
            const double y = area.y() + double(k) * line;
            const bool head = spot.row < 0;
            l.band->setGeometry(Box(x0, y, columnW, line));
            l.band->setVisible(!head && spot.row % 2 == 1);
            const TStandingRow *r = head ? nullptr : &s.tables[size_t(spot.group)][size_t(spot.row)];
            double x = x0;
            for (int c = 0; c < cTableColumns; ++c) {
                QLabel *cell = l.cells[size_t(c)];
                const double w = widths[size_t(c)];
                cell->setVisible(w > 0 && !(head && c == cColRank));
                SetFontSize(cell, float(font.pixelSize()), cLargestFont);
                if (head && c == cColTeam) {
                    // The group's name over its rank and team columns.
                    cell->setGeometry(Box(x0, y + (1 - cTextShare) / 2 * line, widths[cColRank] + w, cTextShare * line));
                    SetColor(cell, cStatusColor);
                    SetCut(cell, tr("Gruppe %1").arg(t.groups[size_t(spot.group)]));
                } else {
                    // The team a little apart from its rank; edges rounded once, so neighbours never overlap.
                    const double indent = c == cColTeam ? 0.25 * font.pixelSize() : 0;
                    const QRect box = Box(x + indent, y + (1 - cTextShare) / 2 * line, 0, cTextShare * line);
                    cell->setGeometry(box.adjusted(0, 0, qRound(x + w) - box.left(), 0));
                    SetColor(cell, head ? cHeadColor : c == cColPoints ? cStatusColor : cWhite);
                    QString text;
                    if (head)
                        text = ColumnHead(c);
                    else if (c == cColRank)
                        text = QStringLiteral("%1.").arg(r->rank);
                    else if (c == cColTeam)
                        text = fTournament->TeamName(r->team);
                    else if (c == cColSets)
                        text = QStringLiteral("%1:%2").arg(r->setsFor).arg(r->setsAgainst);
                    else if (c == cColGoals)
                        text = QStringLiteral("%1:%2").arg(r->goalsFor).arg(r->goalsAgainst);
                    else
                        text = QString::number(c == cColPlayed  ? r->played
                                               : c == cColWon   ? r->won
                                               : c == cColDrawn ? r->drawn
                                               : c == cColLost  ? r->lost
                                                                : r->points);
                    if (c == cColTeam)
                        SetCut(cell, text);
                    else
                        cell->setText(text);
                }
                x += w;
            }
        }
    }
    for (size_t i = used; i < fTableLines.size(); ++i) {
        fTableLines[i].band->hide();
        for (QLabel *c : fTableLines[i].cells)
            c->hide();
    }
}

TAudienceWindow::TNextLine &TAudienceWindow::NextLine(size_t i)
{
    while (fNextLines.size() <= i) {
        const QByteArray n = "lbNaechstes" + QByteArray::number(fNextLines.size() + 1);
        TNextLine l;
        l.info = MakeBoardLabel(wZwischen, n + "Info", QString(), 16, false, cStatusColor);
        l.team1 = Cell(wZwischen, n + "Team1", Qt::AlignRight | Qt::AlignVCenter);
        l.versus = Cell(wZwischen, n + "Gegen", Qt::AlignCenter);
        l.team2 = Cell(wZwischen, n + "Team2", Qt::AlignLeft | Qt::AlignVCenter);
        fNextLines.push_back(l);
    }
    return fNextLines[i];
}

void TAudienceWindow::LayoutNextFixtures(const QRectF &area)
{
    const TTournament &t = fTournament->Tournament();
    const TTournamentState &s = fTournament->State();
    lbTabelleSeite->clear();
    LayoutTitle(lbNaechsteSpiele);
    for (const TTableLine &l : fTableLines) {
        l.band->hide();
        for (QLabel *c : l.cells)
            c->hide();
    }
    // The fixture under way first, then the open ones in the plan's order.
    std::vector<int> coming;
    for (int pass = 0; pass < 2; ++pass)
        for (size_t i = 0; i < t.fixtures.size(); ++i)
            if (i < s.states.size() && s.states[i] == (pass == 0 ? TFixtureState::Running : TFixtureState::Open))
                coming.push_back(int(i));
    // A fixture takes a line of facts and a line of teams; the facts are a bit smaller.
    constexpr double cBlock = 1.75, cMost = 6;
    const double lineMin = cTableTypeFloor * height() / (0.96 * cTextShare);
    const size_t shown = std::min({coming.size(), size_t(cMost), size_t(std::max(1.0, std::floor(area.height() / (cBlock * lineMin))))});
    const double line = std::min(0.12 * height(), area.height() / (cBlock * double(std::max<size_t>(shown, 3))));
    lbKeineSpiele->setVisible(coming.empty());
    if (coming.empty()) {
        lbKeineSpiele->setGeometry(Box(area.x(), area.y() + area.height() / 3, area.width(), 0.1 * height()));
        Fit(lbKeineSpiele, lbKeineSpiele->text(), cTallLetters);
    }
    const auto teamText = [&](int i, int side) {
        const qint64 team = s.teams[size_t(i)][size_t(side)];
        const TFixture &f = t.fixtures[size_t(i)];
        return team >= 0 ? fTournament->TeamName(team) : SourceText(f.source[size_t(side)], int(t.groups.size()));
    };
    // One size for every pair: as large as the line allows, smaller for long names down to three
    // quarters (still above the facts' line and the type's floor), and only then cut.
    QFont font = FontWithSize(fProbe->font(), LineFontSize(line), cLargestFont);
    const QFont small = FontWithSize(fProbe->font(), LineFontSize(0.65 * line), cLargestFont);
    const float floorSize = std::min(float(font.pixelSize()), std::max(0.75f * float(font.pixelSize()), LineFontSize(lineMin)));
    const double versusW = QFontMetricsF(font).horizontalAdvance(QStringLiteral(" – ")) * 1.3;
    const double half = (area.width() - versusW) / 2;
    double widest = 0;
    for (size_t k = 0; k < shown; ++k)
        for (int side = 0; side < 2; ++side)
            widest = std::max(widest, QFontMetricsF(font).horizontalAdvance(teamText(coming[k], side)));
    if (widest > 0.98 * half)
        font = FontWithSize(font, std::max(floorSize, float(std::floor(font.pixelSize() * 0.98 * half / widest))), cLargestFont);
    for (size_t k = 0; k < fNextLines.size() || k < shown; ++k) {
        if (k >= shown) {
            for (QLabel *w : {fNextLines[k].info, fNextLines[k].team1, fNextLines[k].versus, fNextLines[k].team2})
                w->hide();
            continue;
        }
        TNextLine &l = NextLine(k);
        const int i = coming[k];
        const TFixture &f = t.fixtures[size_t(i)];
        const double y = area.y() + double(k) * cBlock * line;
        QStringList facts;
        if (s.states[size_t(i)] == TFixtureState::Running)
            facts << tr("Jetzt");
        facts << tr("Spiel %1").arg(f.number) << t.start.addSecs(qint64(f.startMinute) * 60).toString(QStringLiteral("hh:mm"));
        if (t.fields > 1)
            facts << tr("Feld %1").arg(f.field);
        facts << (f.stage == TStage::Group ? tr("Gruppe %1").arg(t.groups[size_t(f.group)]) : StageText(f.stage));
        SetFontSize(l.info, float(small.pixelSize()), cLargestFont);
        l.info->setGeometry(Box(area.x(), y, area.width(), 0.65 * cTextShare * line));
        SetCut(l.info, facts.join(QStringLiteral(" · ")));
        const double teamY = y + 0.75 * line;
        for (QLabel *w : {l.team1, l.versus, l.team2})
            SetFontSize(w, float(font.pixelSize()), cLargestFont);
        l.team1->setGeometry(Box(area.x(), teamY, half, cTextShare * line));
        l.versus->setGeometry(Box(area.x() + half, teamY, versusW, cTextShare * line));
        l.team2->setGeometry(Box(area.x() + half + versusW, teamY, half, cTextShare * line));
        l.versus->setText(QStringLiteral("–"));
        // A team not known yet by where it comes from, a little dimmer.
        for (int side = 0; side < 2; ++side) {
            QLabel *label = side == 0 ? l.team1 : l.team2;
            SetColor(label, s.teams[size_t(i)][size_t(side)] >= 0 ? cWhite : cHeadColor);
            SetCut(label, teamText(i, side));
        }
        for (QLabel *w : {l.info, l.team1, l.versus, l.team2})
            w->show();
    }
}
