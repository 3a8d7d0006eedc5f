// Scoreboard screen: its layout, the fitting of the large texts, and the per-set overview at a set end.
#include "AerokickMainFrm.h"

#include <algorithm>
#include <cmath>

#include "AerokickAudience.h"
#include "AerokickPictures.h"
#include "AerokickTexts.h"

#include <QDate>
#include <QFontMetricsF>
#include <QPushButton>

namespace {

// Used for the labels on the white and grey boxes, so only size, weight, alignment and shortening
// vary between them; the white overview texts made with it get their colour afterwards from a
// style sheet.
QLabel *MakeLabel(QWidget *parent, const char *name, const QString &text, float size, bool bold,
                  Qt::Alignment align = Qt::AlignCenter, bool elided = false)
{
    // Black on the white boxes whatever the desktop's colour scheme.
    return MakeBoardLabel(parent, name, text, size, bold, QColor(0, 0, 0), align, elided);
}

// Makes a filled rectangle, gives it an object name and places it in its parent by the given
// alignment and margins.
TRectangleShape *MakeRect(QWidget *parent, const char *name, TAlphaColorW fill, TAlign align, QMargins m = {})
{
    auto *r = new TRectangleShape(parent, fill);
    r->setObjectName(name);
    SetAlign(r, align, m);
    return r;
}

// Made without a parent and with no alignment of its own: it only gets its place when
// CreateMainPage hands it to GridPanelLayout1->AddControl, and the margins then keep a gap to the
// neighbouring cells.
TAlignPanel *MakeLayout(const char *name, QMargins m = {})
{
    auto *l = new TAlignPanel;
    l->setObjectName(name);
    SetAlign(l, TAlign::None, m);
    return l;
}

} // namespace

void TAerokickMainDlg::CreateMainPage()
{
    using S = TGridPanel::TSize;
    RectangleBackGround = MakeRect(tabMain, "RectangleBackGround", 0xFF4169E1, TAlign::Client);
    // Five columns, then four rows; the flag false marks a fixed size and true a share of the
    // rest, so the goal columns (50 each) and the middle rows (55 and 45) take what the fixed
    // columns 150, 150, 100 and rows 100, 60 leave. GrowBoard later replaces the fixed values.
    GridPanelLayout1 = new TGridPanel(RectangleBackGround,
                                      {S{true, 50}, S{false, 150}, S{false, 150}, S{true, 50}, S{false, 100}},
                                      {S{false, 100}, S{true, 55}, S{true, 45}, S{false, 60}});
    GridPanelLayout1->setObjectName("GridPanelLayout1");
    SetAlign(GridPanelLayout1, TAlign::Client, QMargins(10, 10, 10, 10));
    connect(GridPanelLayout1, &TGridPanel::Resized, this, [this] { GridPanelLayout1Resize(); });

    // Team names with their colour circles.
    auto *LayoutTeam1 = MakeLayout("LayoutTeam1", QMargins(3, 3, 3, 3));
    auto *Rectangle1 = MakeRect(LayoutTeam1, "Rectangle1", 0xFFE0E0E0, TAlign::Client, QMargins(0, 5, 5, 5));
    CircleTeam1 = new TCircleShape(Rectangle1, 0xFFFF0000);
    CircleTeam1->setObjectName("CircleTeam1");
    CircleTeam1->resize(84, 84);
    // Team 1's circle on the right and team 2's on the left put both colour circles toward the
    // board's middle; the outer boxes' margins mirror this, with 0 on the outer edge.
    SetAlign(CircleTeam1, TAlign::Right, QMargins(10, 10, 10, 10));
    auto *Rectangle2 = MakeRect(Rectangle1, "Rectangle2", 0xFFFFFFFF, TAlign::Client, QMargins(5, 5, 5, 5));
    // The last argument shortens a long team name instead of letting it widen the cell;
    // RenderState later writes the real names through SetElidedText.
    lbNameTeam1 = MakeLabel(Rectangle2, "lbNameTeam1", "Team1", 32, true, Qt::AlignCenter, true);
    SetAlign(lbNameTeam1, TAlign::Client);

    auto *LayoutTeam2 = MakeLayout("LayoutTeam2", QMargins(3, 3, 3, 3));
    auto *Rectangle3 = MakeRect(LayoutTeam2, "Rectangle3", 0xFFE0E0E0, TAlign::Client, QMargins(5, 5, 0, 5));
    CircleTeam2 = new TCircleShape(Rectangle3, 0xFF0000FF);
    CircleTeam2->setObjectName("CircleTeam2");
    CircleTeam2->resize(84, 84);
    SetAlign(CircleTeam2, TAlign::Left, QMargins(10, 10, 10, 10));
    auto *Rectangle4 = MakeRect(Rectangle3, "Rectangle4", 0xFFFFFFFF, TAlign::Client, QMargins(5, 5, 5, 5));
    lbNameTeam2 = MakeLabel(Rectangle4, "lbNameTeam2", "Team2", 32, true, Qt::AlignCenter, true);
    SetAlign(lbNameTeam2, TAlign::Client);

    // The large goal counters keep their own width of 329.
    auto *LayoutToreTeam1 = MakeLayout("LayoutToreTeam1", QMargins(3, 3, 3, 3));
    rectTeam1 = MakeRect(LayoutToreTeam1, "rectTeam1", 0xFFFFFFFF, TAlign::Client);
    rectTeam1->SetStroke(0xFFFFFFFF);
    rectTeam1->SetStrokeThickness(0);
    // Mouse events pass through the goal box to whatever lies beneath it.
    rectTeam1->setAttribute(Qt::WA_TransparentForMouseEvents);
    lbTeam1Tore = MakeLabel(rectTeam1, "lbTeam1Tore", "0", 72, true);
    SetAlign(lbTeam1Tore, TAlign::Client, QMargins(5, 5, 5, 5));

    auto *LayoutToreTeam2 = MakeLayout("LayoutToreTeam2", QMargins(3, 3, 3, 3));
    rectTeam2 = MakeRect(LayoutToreTeam2, "rectTeam2", 0xFFFFFFFF, TAlign::Client);
    rectTeam2->SetStroke(0xFFFFFFFF);
    rectTeam2->SetStrokeThickness(0);
    rectTeam2->setAttribute(Qt::WA_TransparentForMouseEvents);
    lbTeam2Tore = MakeLabel(rectTeam2, "lbTeam2Tore", "0", 72, true);
    SetAlign(lbTeam2Tore, TAlign::Client, QMargins(5, 5, 5, 5));

    // Clock with the per-set overview below it.
    auto *LayoutTimer = MakeLayout("LayoutTimer");
    auto *LayoutTore = new TAlignPanel(LayoutTimer);
    LayoutTore->setObjectName("LayoutTore");
    LayoutTore->resize(300, 100);
    // Aligned to the bottom, the overview keeps the height of 100 given above, while rectTimer,
    // aligned to the client afterwards, fills the part of LayoutTimer above it.
    SetAlign(LayoutTore, TAlign::Bottom);
    // Heads 1, 2, 3 (and GG once played) over the team's rows; a long name ends in "…".
    auto *GridPanelLayoutTore = new TGridPanel(LayoutTore, {S{true, 28}, S{true, 18}, S{true, 18}, S{true, 18}, S{true, 18}},
                                               {S{true, 20}, S{true, 40}, S{true, 40}});
    GridPanelLayoutTore->setObjectName("GridPanelLayoutTore");
    SetAlign(GridPanelLayoutTore, TAlign::Client, QMargins(5, 0, 5, 0));
    lbToreTeam1 = MakeLabel(nullptr, "lbToreTeam1", "Team1", 16, true, Qt::AlignLeft | Qt::AlignVCenter, true);
    lbToreTeam1->setStyleSheet("color: #FFFFFF;");
    lbTeamtore2 = MakeLabel(nullptr, "lbTeamtore2", "Team2", 16, true, Qt::AlignLeft | Qt::AlignVCenter, true);
    lbTeamtore2->setStyleSheet("color: #FFFFFF;");
    GridPanelLayoutTore->AddControl(lbToreTeam1, 0, 1);
    GridPanelLayoutTore->AddControl(lbTeamtore2, 0, 2);
    // Heads go into row 0, columns 1 to 4; the fourth, lbSatzKopfGG, is hidden by RenderState
    // until GoldenGoalShown is true. The QByteArray from toLatin1 lives until the end of the full
    // expression, so the name pointer stays valid while MakeLabel runs.
    for (int set = 0; set < 4; ++set) {
        lbSatzKopf[set] = MakeLabel(nullptr, set < 3 ? QString("lbSatzKopf%1").arg(set + 1).toLatin1().constData() : "lbSatzKopfGG",
                                    TScoreboardState::SetHeading(set), 12, true);
        lbSatzKopf[set]->setStyleSheet("color: #FFFFFF;");
        GridPanelLayoutTore->AddControl(lbSatzKopf[set], set + 1, 0);
    }
    for (int team = 0; team < 2; ++team) {
        for (int set = 0; set < 4; ++set) {
            // Worked example: team index 1 and set index 2 give recTeam2Tor3 and lbERgTeam2Tor3 at
            // column 3, row 2; set index 3 gives the golden-goal names instead.
            const QByteArray rn = (set < 3 ? QString("recTeam%1Tor%2").arg(team + 1).arg(set + 1)
                                           : QString("recTeam%1GoldenGoal").arg(team + 1))
                                      .toLatin1();
            const QByteArray ln = (set < 3 ? QString("lbERgTeam%1Tor%2").arg(team + 1).arg(set + 1)
                                           : QString("lbErgTeam%1GoldenGoal").arg(team + 1))
                                      .toLatin1();
            // Starts grey; RenderState recolours it from the cell's outcome on every render.
            auto *r = new TRectangleShape(nullptr, 0xFFE0E0E0);
            r->setObjectName(rn);
            r->setAttribute(Qt::WA_TransparentForMouseEvents);
            SetAlign(r, TAlign::None, QMargins(5, 5, 5, 5));
            GridPanelLayoutTore->AddControl(r, set + 1, team + 1);
            QLabel *l = MakeLabel(r, ln.constData(), "0", 24, true);
            SetAlign(l, TAlign::Client);
            recTor[team][set] = r;
            lbErgTor[team][set] = l;
        }
    }
    // The named fields cover sets 1 to 3 only; the golden-goal cells are reached just through
    // recTor[t][3] and lbErgTor[t][3].
    recTeam1Tor1 = recTor[0][0], recTeam1Tor2 = recTor[0][1], recTeam1Tor3 = recTor[0][2];
    recTeam2Tor1 = recTor[1][0], recTeam2Tor2 = recTor[1][1], recTeam2Tor3 = recTor[1][2];
    lbERgTeam1Tor1 = lbErgTor[0][0], lbERgTeam1Tor2 = lbErgTor[0][1], lbERgTeam1Tor3 = lbErgTor[0][2];
    lbERgTeam2Tor1 = lbErgTor[1][0], lbERgTeam2Tor2 = lbErgTor[1][1], lbERgTeam2Tor3 = lbErgTor[1][2];

    rectTimer = MakeRect(LayoutTimer, "rectTimer", 0xFFFFFFFF, TAlign::Client, QMargins(5, 3, 5, 5));
    rectTimer->SetStroke(0xFFFFEBCD);
    rectTimer->SetStrokeThickness(20);
    rectTimer->setAttribute(Qt::WA_TransparentForMouseEvents);
    // Placeholder until the first RenderState writes ClockText; ResizeControls fits the clock to
    // the sample " 03:59 ", not to this text.
    lbTimer = MakeLabel(rectTimer, "lbTimer", "03:00", 72, true);
    SetAlign(lbTimer, TAlign::Client);

    // Set number.
    auto *LayoutRunde = MakeLayout("LayoutRunde", QMargins(3, 3, 3, 3));
    auto *Rectangle5 = MakeRect(LayoutRunde, "Rectangle5", 0xFFFFEBCD, TAlign::Client);
    Rectangle5->SetStrokeThickness(0);
    auto *Rectangle6 = MakeRect(Rectangle5, "Rectangle6", 0xFFFFFFFF, TAlign::Top, QMargins(20, 5, 20, 5));
    Rectangle6->resize(260, 50);
    SetAlign(Rectangle6, TAlign::Top, QMargins(20, 5, 20, 5));
    lbRundeTxt = MakeLabel(Rectangle6, "lbRundeTxt", "Set", 32, false);
    lbRundeTxt->resize(260, 49);
    SetAlign(lbRundeTxt, TAlign::Top);
    auto *Rectangle7 = MakeRect(Rectangle5, "Rectangle7", 0xFFFFFFFF, TAlign::Client, QMargins(20, 5, 20, 20));
    lbRunde = MakeLabel(Rectangle7, "lbRunde", "1", 72, true);
    SetAlign(lbRunde, TAlign::Client);

    // Start-signal lights.
    GridPanelLayoutAmpel = new TGridPanel(nullptr, {S{true, 100}}, {S{true, 25}, S{true, 25}, S{true, 25}, S{true, 25}});
    GridPanelLayoutAmpel->setObjectName("GridPanelLayoutAmpel");
    GridPanelLayoutAmpel->setAttribute(Qt::WA_TransparentForMouseEvents);
    SetAlign(GridPanelLayoutAmpel, TAlign::None, QMargins(5, 5, 5, 5));
    // Addresses of the member pointers, so the loop stores each new circle straight into Circle1
    // to Circle4 in order.
    TCircleShape **lights[] = {&Circle1, &Circle2, &Circle3, &Circle4};
    for (int i = 0; i < 4; ++i) {
        auto *c = new TCircleShape(nullptr, 0xFFE0E0E0);
        c->setObjectName(QString("Circle%1").arg(i + 1));
        SetAlign(c, TAlign::None, QMargins(20, 20, 20, 20));
        GridPanelLayoutAmpel->AddControl(c, 0, i);
        *lights[i] = c;
    }

    btStart = new QPushButton(tr("Start Match"));
    btStart->setObjectName("btStart");
    // A focused QPushButton is clicked by the space bar; without focus the button cannot take keys
    // meant for the match commands.
    btStart->setFocusPolicy(Qt::NoFocus);
    SetAlign(btStart, TAlign::None, QMargins(3, 3, 3, 3));
    connect(btStart, &QPushButton::clicked, this, Guard(&TAerokickMainDlg::btStartClick));

    rectPause = new TRectangleShape(nullptr, 0xFFFFEBCD);
    rectPause->setObjectName("rectPause");
    rectPause->setAttribute(Qt::WA_TransparentForMouseEvents);
    ImagePause = new TImageBox(rectPause, AerokickPictures::PauseSign());
    ImagePause->setObjectName("ImagePause");
    SetAlign(ImagePause, TAlign::Client, QMargins(3, 3, 3, 3));
    // Hidden at first; RenderState shows it only while the state's mode is Paused.
    rectPause->hide();

    // The year is read once, when the page is built.
    lbCopyright = new QLabel(QString::fromUtf8("© %1 Kavro Sportsoftware").arg(QDate::currentDate().year()));
    lbCopyright->setObjectName("lbCopyright");
    lbCopyright->setStyleSheet("color: #FFFFFF;");
    lbCopyright->setAlignment(Qt::AlignRight | Qt::AlignVCenter);
    lbCopyright->resize(300, 17);
    SetAlign(lbCopyright, TAlign::Bottom);

    // AddControl takes column, row, then column and row span: the names take two columns each in
    // row 0, each goal counter one column over rows 1 and 2, the clock and set box the two middle
    // columns in rows 1 and 2, and the lights column 4 over all four rows.
    GridPanelLayout1->AddControl(LayoutTeam1, 0, 0, 2, 1);
    GridPanelLayout1->AddControl(LayoutTeam2, 2, 0, 2, 1);
    GridPanelLayout1->AddControl(LayoutToreTeam1, 0, 1, 1, 2);
    GridPanelLayout1->AddControl(LayoutTimer, 1, 1, 2, 1);
    GridPanelLayout1->AddControl(LayoutToreTeam2, 3, 1, 1, 2);
    GridPanelLayout1->AddControl(LayoutRunde, 1, 2, 2, 1);
    GridPanelLayout1->AddControl(GridPanelLayoutAmpel, 4, 0, 1, 4);
    GridPanelLayout1->AddControl(btStart, 0, 3);
    GridPanelLayout1->AddControl(rectPause, 1, 3);
    lbMatchStatus = new QLabel;
    lbMatchStatus->setObjectName("lbMatchStatus");
    lbMatchStatus->setStyleSheet("color: #FFFFFF;");
    lbMatchStatus->setAlignment(Qt::AlignCenter);
    lbMatchStatus->setWordWrap(true);
    // Plain text, so whatever the status holds, team names included, is shown as it is and never
    // read as rich text.
    lbMatchStatus->setTextFormat(Qt::PlainText);
    SetFontSize(lbMatchStatus, 14);
    SetAlign(lbMatchStatus, TAlign::Client, QMargins(5, 5, 5, 5));

    GridPanelLayout1->AddControl(lbCopyright, 3, 3);
    GridPanelLayout1->AddControl(lbMatchStatus, 1, 3, 2, 1);
}

// Kept as a member so ResizeControls and RenderState fit the set box through the same call.
float TAerokickMainDlg::CalcFontSize(QWidget *aControl, const QString &text, const QFont &font) const
{
    return FitFontSize(aControl, text, font);
}

void TAerokickMainDlg::ResizeControls()
{
    // Resizes can come before CreateMainPage has made the labels; a null goal counter means there
    // is nothing to fit yet.
    if (!lbTeam1Tore)
        return;
    // The set box by its line; goals and clock by their drawn ink, so the digits fill their boxes
    // at every window size (a 4K window needs more than the usual largest font size).
    for (QLabel *l : {lbRundeTxt, lbRunde})
        SetFontSize(l, CalcFontSize(l, l->text(), l->font()));
    // All ten digits are passed besides each sample text, so the fit is not tied to the digits
    // shown at the moment.
    const QString digits = QStringLiteral("0123456789");
    // The same upper limit as the audience window, passed both to the fit and to SetFontSize.
    constexpr float largest = TAudienceWindow::cLargestFont;
    for (QLabel *l : {lbTeam1Tore, lbTeam2Tore})
        SetFontSize(l, FitInkFontSize(l, QStringLiteral("00"), digits, l->font(), largest), largest);
    // The clock is fitted to a fixed padded sample, not its current text, so its size does not
    // depend on the time shown.
    SetFontSize(lbTimer, FitInkFontSize(lbTimer, QStringLiteral(" 03:59 "), digits, lbTimer->font(), largest), largest);
}

void TAerokickMainDlg::GrowBoard()
{
    // The middle, the lights and the rows of names and buttons keep their sizes on a small window
    // and grow in step with a large one, so the goals take what is left.
    using S = TGridPanel::TSize;
    const double W = GridPanelLayout1->width(), H = GridPanelLayout1->height();
    // Worked example: W 2000 and H 1000 give middle max(150, 240) = 240, lights max(100, 110) =
    // 110, names max(100, 110) = 110 and buttons max(60, 70) = 70; at W 1000 the middle stays 150
    // since 0.12 × 1000 = 120, growing only once W passes 1250.
    const double middle = std::max(150.0, 0.12 * W), lights = std::max(100.0, 0.055 * W);
    const double names = std::max(100.0, 0.11 * H), buttons = std::max(60.0, 0.07 * H);
    // Same layout as in CreateMainPage; only the fixed sizes change, the shares 50, 50, 55 and 45
    // stay.
    GridPanelLayout1->SetSizes({S{true, 50}, S{false, middle}, S{false, middle}, S{true, 50}, S{false, lights}},
                               {S{false, names}, S{true, 55}, S{true, 45}, S{false, buttons}});
}

// Both only hand over to the match controller, which holds the set overview and the end of a set.
void TAerokickMainDlg::ShowTorUebersicht(int runde) { fMatch->ShowTorUebersicht(runde); }
void TAerokickMainDlg::RundeFertig() { fMatch->RundeFertig(); }

// Paints the board from the controller's TScoreboardState alone: names, colours and goals per
// team, all four overview cells, clock, set box, lights, pause sign and button text, then
// refreshes the status line and calls SpeakState.
void TAerokickMainDlg::RenderState()
{
    const TScoreboardState &s = fMatch->State();
    QLabel *names[] = {lbNameTeam1, lbNameTeam2};
    TCircleShape *circles[] = {CircleTeam1, CircleTeam2};
    QLabel *goals[] = {lbTeam1Tore, lbTeam2Tore};
    for (int t = 0; t < 2; ++t) {
        SetElidedText(names[t], s.teamName[t]);
        circles[t]->SetFill(s.teamColor[t]);
        goals[t]->setText(QString::number(s.goals[t]));
        // All four cells are painted, the golden-goal one too, so it is already current when it
        // becomes visible.
        for (int set = 0; set < 4; ++set) {
            recTor[t][set]->SetFill(AerokickColors::CellColor(s.cells[t][set].outcome));
            lbErgTor[t][set]->setText(s.cells[t][set].Text());
        }
    }
    // The golden-goal column only once a golden goal was played.
    const bool golden = s.GoldenGoalShown();
    // The two golden-goal cells and the GG head at lbSatzKopf[3] all follow this one flag.
    recTor[0][3]->setVisible(golden);
    recTor[1][3]->setVisible(golden);
    SetElidedText(lbToreTeam1, s.teamName[0]);
    SetElidedText(lbTeamtore2, s.teamName[1]);
    lbSatzKopf[3]->setVisible(golden);
    lbTimer->setText(s.ClockText());
    // The set box is refitted whenever its text changes (" Strafstoß " is wider than a digit).
    const QString set = s.SetText();
    // Comparing first spares a refit on each render while the set text stays the same.
    if (lbRunde->text() != set) {
        lbRunde->setText(set);
        SetFontSize(lbRunde, CalcFontSize(lbRunde, lbRunde->text(), lbRunde->font()));
    }
    TCircleShape *lights[] = {Circle1, Circle2, Circle3, Circle4};
    for (int i = 0; i < 4; ++i)
        lights[i]->SetFill(AerokickColors::LightColor(s.lights[i]));
    rectPause->setVisible(s.mode == TScoreboardState::TMode::Paused);
    // While a set is under way the button offers the abort; otherwise it starts the match.
    btStart->setText(s.UnderWay() ? tr("Abbruch") : tr("Start Match"));
    ShowMatchStatus();
    SpeakState();
}

// Joins up to four parts with " · ": status, sets won, a mute notice and the audience window's
// state. Example: empty status in StartSignal mode, sets 1 and 0, sound on and no audience window
// give "Startsignal · Sets 1:0 · Zuschauer-Anzeige aus".
void TAerokickMainDlg::ShowMatchStatus()
{
    if (!lbMatchStatus)
        return;
    const TScoreboardState &s = fMatch->State();
    QStringList lines;
    QString status = s.StatusText();
    if (status.isEmpty() && s.mode == TScoreboardState::TMode::StartSignal)
        status = tr("Startsignal");
    if (!status.isEmpty())
        lines << status;
    // The end's status names the sets already.
    if (s.mode != TScoreboardState::TMode::MatchOver)
        lines << tr("Sets %1:%2").arg(s.result.setsWon[0]).arg(s.result.setsWon[1]);
    // The menu item may not exist yet; without it no mute notice is added.
    if (mnuTonAus && mnuTonAus->isChecked())
        lines << AerokickTexts::cMute;
    // A missing audience window counts as off.
    lines << (fAudience && fAudience->isVisible() ? tr("Zuschauer-Anzeige an") : tr("Zuschauer-Anzeige aus"));
    lbMatchStatus->setText(lines.join(QStringLiteral(" · ")));
}
