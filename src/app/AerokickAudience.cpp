// The audience window: its own layout for far reading, drawn from the controller's state.
#include "AerokickAudience.h"

#include "AerokickTeamLogo.h"

#include <QCloseEvent>
#include <QCoreApplication>
#include <QKeyEvent>
#include <QGuiApplication>
#include <QPainter>
#include <QScreen>
#include <QTextLayout>
#include <QWindow>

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
    for (QWidget *w : std::initializer_list<QWidget *>{CircleTeam[0], CircleTeam[1], lbNameTeam[0], lbNameTeam[1],
                                                       rectTeam[0], rectTeam[1], rectRunde, rectTimer})
        w->setVisible(!fLaidEnd);
    for (TImageBox *logo : imgLogoTeam)
        logo->setVisible(!fLaidEnd && !logo->Pixmap().isNull());
    for (QWidget *w : std::initializer_list<QWidget *>{lbEndeTitel, CircleSieger, lbEndeSieger, lbEndeSets})
        w->setVisible(fLaidEnd);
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
    if (logosChanged && !fLaidEnd)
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
    // The end-of-match screen comes and goes with the match's end, and follows corrections to it.
    if (EndShown() != fLaidEnd || (fLaidEnd && (lbEndeSets->text() != TScoreboardState::ResultDetail(s.result) ||
                                               lbEndeTitel->text() != TScoreboardState::ResultHeading(s.result) ||
                                               namesChanged)))
        LayoutControls();
}
