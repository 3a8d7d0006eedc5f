// Every scoreboard view renders the controller's state: a whole match played through the main
// window, with the controller's state and both windows' widgets checked after every step; the
// audience window's screen, its fallbacks and its layout for far reading.
//
// CTest runs it on Qt's offscreen platform with a screens file: two screens ("Operator" 1280 x 800,
// "Projector" 1920 x 1080), one ("Operator"), or two with the projector at a device pixel ratio
// of 2; the suites AudienceWindowOneScreen* and AudienceWindowHiDpi* need theirs.
#include "window_test_support.h"

#include <QTest>
#include "scripted_match.h"

#include "AerokickAudience.h"
#include "ink_support.h"
#include "AerokickTeamLogo.h"

#include <QBuffer>
#include <QFile>
#include <QTemporaryDir>

#include <QFontMetricsF>
#include <QGuiApplication>
#include <QScreen>
#include <QTimer>
#include <QWindow>
#include <QVariant>

using namespace wintest;
using namespace scripted;

namespace {

QString TextOf(QWidget *window, const QString &name)
{
    QWidget *w = window->findChild<QWidget *>(name);
    EXPECT_NE(w, nullptr) << "missing " << name.toStdString();
    return w ? w->property("text").toString() : QString();
}

TAlphaColor FillOf(QWidget *window, const QString &name)
{
    QWidget *w = window->findChild<QWidget *>(name);
    EXPECT_NE(w, nullptr) << "missing " << name.toStdString();
    return w ? w->property("fill").toUInt() : 0;
}

// What a window's widgets show, read back into the script's terms; the parts a window does not
// have (the audience has no Start button, the operator no status line) are taken from expected.
Shown ShownBy(QWidget *window, const Shown &expected, bool audience)
{
    SCOPED_TRACE(window->objectName().toStdString());
    Shown v = expected;
    v.goals = (TextOf(window, "lbTeam1Tore") + ":" + TextOf(window, "lbTeam2Tore")).toStdString();
    v.clock = TextOf(window, "lbTimer").toStdString();
    v.set = TextOf(window, "lbRunde").toStdString();
    v.lights.clear();
    for (int i = 1; i <= 4; ++i)
        v.lights += LightLetter(FillOf(window, QString("Circle%1").arg(i)));
    std::array<std::array<QString, 4>, 2> texts;
    std::array<std::array<char, 4>, 2> letters;
    for (int t = 0; t < 2; ++t)
        for (int k = 0; k < 4; ++k) {
            const QString label = k < 3 ? QString("lbERgTeam%1Tor%2").arg(t + 1).arg(k + 1)
                                        : QString("lbErgTeam%1GoldenGoal").arg(t + 1);
            const QString box = k < 3 ? QString("recTeam%1Tor%2").arg(t + 1).arg(k + 1)
                                      : QString("recTeam%1GoldenGoal").arg(t + 1);
            texts[t][k] = TextOf(window, label);
            letters[t][k] = FillLetter(FillOf(window, box));
            // The golden-goal place is shown once one was played, and only then.
            if (k == 3)
                EXPECT_EQ(window->findChild<QWidget *>(box)->isHidden(), texts[t][k].isEmpty()) << box.toStdString();
        }
    v.cells = CellsText(texts, letters);
    if (audience) {
        v.status = TextOf(window, "lbStatus").toStdString();
    } else {
        v.start = TextOf(window, "btStart").toStdString();
        v.pause = !window->findChild<QWidget *>("rectPause")->isHidden();
    }
    return v;
}

} // namespace

class MatchViewsTest : public WindowTest {
protected:
    void SetUp() override
    {
        WindowTest::SetUp();
        AssignTeams();
        TenSecondSets();
        D().Match().ShowTeam(1);
        D().Match().ShowTeam(2);
        D().ShowAudience();
        QCoreApplication::processEvents();
        ASSERT_NE(Access::Audience(D()), nullptr);
    }
    TAudienceWindow &A() { return *Access::Audience(D()); }

    void Perform(const Step &s)
    {
        switch (s.act) {
        case Act::Key: Key(s.key); break;
        case Act::Ticks:
            for (int i = 0; i < s.ticks; ++i) {
                ASSERT_TRUE(D().TimerCountDown->isActive());
                Tick();
            }
            break;
        case Act::Abort: D().btStart->click(); break;
        case Act::GoldenGoal: D().mnuGoldenRound->trigger(); break;
        case Act::Penalty: D().mnuStrafStoss->trigger(); break;
        case Act::NewMatch: D().mnuNeuesMatch->trigger(); break;
        }
    }

    void ExpectViews(const Shown &expected)
    {
        EXPECT_EQ(ShownBy(&D(), expected, false), expected);
        EXPECT_EQ(ShownBy(&A(), expected, true), expected);
        // Names and colours: "Adler" in red, "Bären" in blue, on both windows.
        const std::pair<QString, TAlphaColor> teams[] = {{"Adler", 0xFFFF0000}, {QString::fromUtf8("Bären"), 0xFF0000FF}};
        for (int t = 0; t < 2; ++t) {
            for (QWidget *w : {static_cast<QWidget *>(&D()), static_cast<QWidget *>(&A())}) {
                EXPECT_EQ(TextOf(w, QString("lbNameTeam%1").arg(t + 1)), teams[t].first);
                EXPECT_EQ(FillOf(w, QString("CircleTeam%1").arg(t + 1)), teams[t].second);
            }
            // The team's colour large: the frame of its goal box.
            EXPECT_EQ(A().rectTeam[t]->Stroke(), teams[t].second);
        }
    }
};

TEST_F(MatchViewsTest, BothWindowsShowTheControllersStateThroughAMatch)
{
    for (const Step &s : Script()) {
        SCOPED_TRACE(s.name);
        Perform(s);
        EXPECT_EQ(FromState(D().Match().State()), s.shown);
        ExpectViews(s.shown);
    }
    EXPECT_TRUE(dialogs->messages.empty());
    EXPECT_TRUE(dialogs->questions.empty());
}

// ---------------------------------------------------------------------------------------------
// Screens

class AudienceWindowTwoScreens : public MatchViewsTest {
protected:
    void SetUp() override
    {
        ASSERT_EQ(QGuiApplication::screens().size(), 2) << "run with the two-screen file (see CMakeLists.txt)";
        MatchViewsTest::SetUp();
    }
    QScreen *Screen(const char *name)
    {
        for (QScreen *s : QGuiApplication::screens())
            if (s->name() == name)
                return s;
        ADD_FAILURE() << "no screen " << name;
        return QGuiApplication::primaryScreen();
    }
    void ExpectFullScreenOn(const char *name)
    {
        EXPECT_TRUE(A().isVisible());
        EXPECT_TRUE(A().isFullScreen());
        EXPECT_TRUE(A().windowFlags() & Qt::FramelessWindowHint);
        EXPECT_EQ(A().screen()->name(), name);
        EXPECT_EQ(A().geometry(), Screen(name)->geometry());
        EXPECT_EQ(A().TargetScreen(), Screen(name));
    }
    void ExpectWindowOnOperatorScreen()
    {
        EXPECT_TRUE(A().isVisible());
        EXPECT_FALSE(A().isFullScreen());
        EXPECT_FALSE(A().windowFlags() & Qt::FramelessWindowHint);
        EXPECT_EQ(A().screen()->name(), "Operator");
        EXPECT_TRUE(Screen("Operator")->geometry().contains(A().geometry()));
        EXPECT_EQ(A().TargetScreen(), nullptr);
    }
};

TEST_F(AudienceWindowTwoScreens, LandsFullScreenOnTheScreenThatIsNotTheOperators)
{
    EXPECT_EQ(D().screen()->name(), "Operator");
    ExpectFullScreenOn("Projector");
    EXPECT_EQ(A().objectName(), "frmAudience");
    EXPECT_EQ(A().windowTitle(), QString::fromUtf8("Zuschauer-Anzeige"));
    EXPECT_EQ(QGuiApplication::applicationDisplayName(), "KAVRO AEROKICK") << "the desktop adds it to the title once";
    EXPECT_TRUE(A().windowFlags() & Qt::WindowDoesNotAcceptFocus);
    EXPECT_EQ(A().focusPolicy(), Qt::NoFocus);
    EXPECT_TRUE(A().testAttribute(Qt::WA_TransparentForMouseEvents));
    EXPECT_TRUE(D().mnuZuschauerAnzeige->isChecked());
    EXPECT_EQ(D().mnuZuschauerAnzeige->shortcut(), QKeySequence(Qt::Key_F2));
    EXPECT_EQ(D().mnuZuschauerAnzeige->text(), "&Zuschauer-Anzeige");
}

// The operator's own screen chosen (a number given, or the one kept from a run with the projector
// unplugged) gives a normal window there: full screen it would cover the scoreboard and menu.
TEST_F(AudienceWindowTwoScreens, ChosenScreenIsTakenUnlessItIsTheOperatorsAndTheMenuItemTogglesIt)
{
    D().ShowAudience(0);
    ExpectWindowOnOperatorScreen();
    D().mnuZuschauerAnzeige->trigger(); // unchecks
    EXPECT_FALSE(A().isVisible());
    EXPECT_FALSE(D().mnuZuschauerAnzeige->isChecked());
    D().ShowAudience(1);
    ExpectFullScreenOn("Projector");
    D().mnuZuschauerAnzeige->trigger();
    D().mnuZuschauerAnzeige->trigger(); // the chosen screen again
    ExpectFullScreenOn("Projector");
}

// Opened again where it already is (the last run's window, then --audience-screen), it keeps its
// native window: a new one would show screen readers the audience window twice.
TEST_F(AudienceWindowTwoScreens, OpenedAgainWhereItIsKeepsItsOneWindow)
{
    ExpectFullScreenOn("Projector");
    const WId first = A().winId();
    D().ShowAudience(1);
    D().ShowAudience(-1);
    ExpectFullScreenOn("Projector");
    EXPECT_EQ(A().winId(), first);
    int audienceWindows = 0;
    for (QWindow *w : QGuiApplication::topLevelWindows())
        audienceWindows += w->isVisible() && w->title() == A().windowTitle();
    EXPECT_EQ(audienceWindows, 1);
}

// A key that reaches the audience window (a desktop that made it the active one) is the operator's;
// F2, F11 and F8 act from there too.
TEST_F(AudienceWindowTwoScreens, KeysOnTheAudienceWindowReachTheMatch)
{
    QTest::keyClick(&A(), Qt::Key_S, Qt::NoModifier);
    EXPECT_EQ(D().Match().State().mode, TScoreboardState::TMode::StartSignal);
    Ticks(4);
    QTest::keyClick(&A(), Qt::Key_X, Qt::NoModifier);
    EXPECT_EQ(D().Match().State().goals, (std::array<int, 2>{1, 0}));
    for (QAction *a : {D().mnuZuschauerAnzeige, D().mnuVollbild, D().mnuTonAus})
        EXPECT_EQ(a->shortcutContext(), Qt::ApplicationShortcut) << a->objectName().toStdString();
}

TEST_F(AudienceWindowTwoScreens, ScreenUnpluggedGivesAWindowAndPluggedInGoesBack)
{
    A().ScreenRemoved(Screen("Operator")); // not its screen: nothing changes
    ExpectFullScreenOn("Projector");
    A().ScreenRemoved(Screen("Projector"));
    ExpectWindowOnOperatorScreen();
    A().ScreenAdded(Screen("Projector"));
    ExpectFullScreenOn("Projector");
    // Hidden, it stays hidden when a screen comes.
    A().hide();
    A().ScreenRemoved(Screen("Projector"));
    A().ScreenAdded(Screen("Projector"));
    EXPECT_FALSE(A().isVisible());
}

class AudienceWindowOneScreen : public MatchViewsTest {};

TEST_F(AudienceWindowOneScreen, OpensAsANormalResizableWindow)
{
    ASSERT_EQ(QGuiApplication::screens().size(), 1) << "run with the one-screen file (see CMakeLists.txt)";
    EXPECT_TRUE(A().isVisible());
    EXPECT_FALSE(A().isFullScreen());
    EXPECT_FALSE(A().windowFlags() & Qt::FramelessWindowHint);
    EXPECT_EQ(A().size(), QSize(960, 540));
    EXPECT_EQ(A().minimumSize(), QSize(0, 0));
    EXPECT_EQ(A().maximumSize(), QSize(QWIDGETSIZE_MAX, QWIDGETSIZE_MAX));
    // A screen number that does not exist falls back the same way, and so does the only screen,
    // chosen at a run with two: never frameless full screen over the operator's only screen.
    for (int chosen : {5, 0}) {
        D().ShowAudience(chosen);
        EXPECT_FALSE(A().isFullScreen()) << chosen;
        EXPECT_FALSE(A().windowFlags() & Qt::FramelessWindowHint) << chosen;
        EXPECT_TRUE(A().isVisible()) << chosen;
    }
}

// With one screen the audience window takes the room beside or below the operator's window; with
// no room for a readable one it opens behind, and the operator's window stays the active one.
TEST_F(AudienceWindowOneScreen, GoesBesideTheOperatorsWindowWhereThereIsRoomElseBehindIt)
{
    ASSERT_EQ(QGuiApplication::screens().size(), 1) << "run with the one-screen file (see CMakeLists.txt)";
    const QRect avail = QGuiApplication::primaryScreen()->availableGeometry();
    const struct {
        QRect operatorWindow;
        bool beside;
    } cases[] = {{QRect(0, 0, 800, 560), true}, {QRect(0, 0, 1280, 560), true}, {QRect(0, 0, 1200, 760), false}};
    for (const auto &c : cases) {
        SCOPED_TRACE(c.operatorWindow.width());
        D().mnuZuschauerAnzeige->trigger(); // closes it
        ASSERT_FALSE(A().isVisible());
        D().setGeometry(c.operatorWindow);
        QCoreApplication::processEvents();
        D().activateWindow();
        D().mnuZuschauerAnzeige->trigger(); // opens it again
        QCoreApplication::processEvents();
        ASSERT_TRUE(A().isVisible());
        EXPECT_FALSE(A().isFullScreen());
        EXPECT_FALSE(A().windowFlags() & Qt::FramelessWindowHint);
        EXPECT_TRUE(avail.contains(A().frameGeometry()));
        if (c.beside) {
            EXPECT_FALSE(A().frameGeometry().intersects(D().frameGeometry()));
            EXPECT_GE(A().width(), TAudienceWindow::cSmallestBeside);
            EXPECT_NEAR(A().width() * 9.0 / 16.0, A().height(), 2);
        } else {
            EXPECT_EQ(QApplication::activeWindow(), &D());
        }
    }
}

// ---------------------------------------------------------------------------------------------
// Layout for far reading: fitted font sizes as shares of the screen height.

struct ReadCase {
    int width, height;
};

class AudienceWindowLayout : public MatchViewsTest, public ::testing::WithParamInterface<ReadCase> {
protected:
    void Place()
    {
        A().resize(GetParam().width, GetParam().height);
        A().LayoutControls();
    }
    static bool FitsWhole(QLabel *l)
    {
        const QFontMetricsF fm(l->font());
        return fm.horizontalAdvance(l->text()) < l->width() && fm.height() < l->height();
    }
};

// Shares of the screen height measured on the pixels drawn: a digit's ink is about three quarters
// of its font size, so font sizes alone would promise more than the hall sees.
TEST_P(AudienceWindowLayout, TextsReachTheirShareOfTheHeight)
{
    Place();
    const double H = GetParam().height;
    const QImage picture = A().grab().toImage();
    const struct {
        QLabel *label;
        double least;
    } shares[] = {{A().lbTore[0], 0.35}, {A().lbTore[1], 0.35}, {A().lbTimer, 0.20},
                  {A().lbNameTeam[0], 0.07}, {A().lbNameTeam[1], 0.07}, {A().lbRunde, 0.10}};
    for (const auto &c : shares) {
        SCOPED_TRACE(c.label->objectName().toStdString() + " " + c.label->text().toStdString());
        const QRectF ink = ink::InkRect(picture, &A(), c.label);
        EXPECT_GE(ink.height(), c.least * H);
        EXPECT_TRUE(ink::Whole(ink, c.label)) << ink.top() << " " << ink.bottom() << " of " << c.label->height();
    }
    // The set number reads as less than the goals; heads over the overview's sets.
    EXPECT_LT(ink::InkRect(picture, &A(), A().lbRunde).height(), 0.8 * ink::InkRect(picture, &A(), A().lbTore[0]).height());
    for (int k = 0; k < 3; ++k) {
        EXPECT_EQ(A().lbSatzKopf[k]->text(), QString::number(k + 1));
        EXPECT_TRUE(ink::Whole(ink::InkRect(picture, &A(), A().lbSatzKopf[k]), A().lbSatzKopf[k])) << k;
    }
    EXPECT_TRUE(A().lbSatzKopf[3]->isHidden());
    for (int t = 0; t < 2; ++t) {
        SCOPED_TRACE(t);
        EXPECT_GE(std::min(A().CircleTeam[t]->width(), A().CircleTeam[t]->height()), 0.05 * H);
        EXPECT_GE(A().rectTeam[t]->StrokeThickness(), 0.02 * H);
    }
    for (TCircleShape *c : A().Lights)
        EXPECT_GE(std::min(c->width(), c->height()), 0.08 * H);
    // No empty band at the bottom.
    EXPECT_GE(A().rectTimer->geometry().bottom(), 0.97 * H);
    // Every control inside the window, none on top of another.
    QList<QWidget *> parts = {A().lbNameTeam[0], A().lbNameTeam[1], A().rectTeam[0], A().rectTeam[1],
                              A().rectRunde, A().rectTimer, A().lbUebersichtTeam[0], A().lbUebersichtTeam[1]};
    for (QLabel *l : A().lbSatzKopf)
        parts << l;
    for (int i = 0; i < parts.size(); ++i) {
        EXPECT_TRUE(A().rect().contains(parts[i]->geometry())) << parts[i]->objectName().toStdString();
        for (int j = i + 1; j < parts.size(); ++j)
            EXPECT_FALSE(parts[i]->geometry().intersects(parts[j]->geometry()))
                << parts[i]->objectName().toStdString() << " " << parts[j]->objectName().toStdString();
    }
    for (TCircleShape *c : A().Lights)
        EXPECT_TRUE(A().rectTimer->rect().contains(c->geometry()));
    EXPECT_FALSE(A().lbTimer->geometry().intersects(A().Lights[0]->geometry()));
}

// Each name is fitted on its own and drawn whole; in the overview a long name takes two lines and
// only one too long for two lines at the smallest size ends in "…".
TEST_P(AudienceWindowLayout, LongNamesShrinkAndStayWhole)
{
    Place();
    const float shortName = FontSizeOf(A().lbNameTeam[0]);
    const QString thirty = QString::fromUtf8("Müller-Lüdenscheid Kickfreunde");
    const QString longName =
        QString::fromUtf8("Falken Wiesental-Süd Sportfreunde 1923 e.V. Oberdorf Abteilung Tischfußball Zweite Mannschaft");
    const struct {
        QString name;
        bool overviewWhole;
    } cases[] = {{QString::fromUtf8("Möwen"), true}, {thirty, true}, {longName, false}};
    for (const auto &c : cases) {
        SCOPED_TRACE(c.name.toStdString());
        S().GetTeam1()->SetTeamName(c.name);
        D().Match().ShowTeam(1);
        const QImage picture = A().grab().toImage();
        EXPECT_EQ(A().lbNameTeam[0]->text(), c.name);
        EXPECT_TRUE(ink::Whole(ink::InkRect(picture, &A(), A().lbNameTeam[0]), A().lbNameTeam[0]));
        // The other side keeps its own size.
        EXPECT_EQ(FontSizeOf(A().lbNameTeam[1]), shortName);
        QLabel *row = A().lbUebersichtTeam[0];
        if (c.overviewWhole) {
            EXPECT_EQ(row->text(), c.name);
        } else {
            EXPECT_TRUE(row->text().endsWith(QChar(0x2026))) << row->text().toStdString();
            EXPECT_TRUE(row->text().startsWith("Falken")) << row->text().toStdString();
        }
        EXPECT_TRUE(ink::Whole(ink::InkRect(picture, &A(), row), row));
        EXPECT_GE(FontSizeOf(row), TAudienceWindow::cOverviewNameFloor * GetParam().height - 1);
        // The overview's two names share one size.
        EXPECT_EQ(FontSizeOf(A().lbUebersichtTeam[1]), FontSizeOf(row));
    }
    EXPECT_LT(FontSizeOf(A().lbNameTeam[0]), shortName);
    // Back to a short name, it grows back.
    S().GetTeam1()->SetTeamName("Adler");
    D().Match().ShowTeam(1);
    EXPECT_EQ(FontSizeOf(A().lbNameTeam[0]), shortName);
    EXPECT_EQ(A().lbUebersichtTeam[0]->text(), "Adler");

    // The end-of-match screen names the winner whole, however long.
    S().GetTeam1()->SetTeamName(thirty);
    D().Match().ShowTeam(1);
    Keys("s");
    Ticks(4);
    Keys("x");
    Ticks(10);
    Keys("s");
    Ticks(14);
    Keys("s");
    Ticks(14);
    ASSERT_EQ(A().lbStatus->text(), QString::fromUtf8("Sieger: %1 – Sets 1:0").arg(thirty));
    const QImage picture = A().grab().toImage();
    EXPECT_TRUE(A().rectTeam[0]->isHidden());
    EXPECT_TRUE(A().rectTimer->isHidden());
    EXPECT_EQ(A().lbEndeTitel->text(), "Sieger");
    EXPECT_EQ(A().lbEndeSieger->text(), thirty);
    EXPECT_EQ(A().lbEndeSets->text(), "Sets 1:0");
    EXPECT_EQ(A().CircleSieger->Fill(), S().GetTeam1()->TeamFarbe());
    for (QLabel *l : {A().lbEndeTitel, A().lbEndeSieger, A().lbEndeSets, A().lbUebersichtTeam[0]}) {
        SCOPED_TRACE(l->objectName().toStdString());
        EXPECT_TRUE(l->isVisible());
        const QRectF ink = ink::InkRect(picture, &A(), l);
        EXPECT_TRUE(ink::Whole(ink, l));
        EXPECT_TRUE(A().rect().contains(l->geometry()));
        EXPECT_GE(ink.height(), 0.04 * GetParam().height);
    }
    // Thirty letters across the screen: larger than the board's name row gives them.
    EXPECT_GE(ink::InkRect(picture, &A(), A().lbEndeSieger).height(), 0.06 * GetParam().height);
    // A new match brings the board back.
    D().mnuNeuesMatch->trigger();
    EXPECT_FALSE(A().rectTeam[0]->isHidden());
    EXPECT_TRUE(A().lbEndeSieger->isHidden());
}

// A team's logo, kept in a table of its own, stands between its colour and its name; removed, the
// name takes the room back.
TEST_P(AudienceWindowLayout, ALogoStandsBesideItsName)
{
    Place();
    const QRect nameBefore = A().lbNameTeam[0]->geometry();
    QImage image(64, 64, QImage::Format_ARGB32);
    image.fill(Qt::darkGreen);
    QByteArray png;
    QBuffer buffer(&png);
    buffer.open(QIODevice::WriteOnly);
    image.save(&buffer, "PNG");
    AerokickTeamLogo::Store(S().Connextion(), S().GetTeam1()->Id(), png);
    A().ReloadLogos();
    TImageBox *logo = A().imgLogoTeam[0];
    ASSERT_TRUE(logo->isVisible());
    EXPECT_FALSE(A().imgLogoTeam[1]->isVisible());
    EXPECT_FALSE(logo->geometry().intersects(A().lbNameTeam[0]->geometry()));
    EXPECT_FALSE(logo->geometry().intersects(A().CircleTeam[0]->geometry()));
    EXPECT_GE(logo->height(), 0.1 * GetParam().height);
    EXPECT_TRUE(A().rect().contains(logo->geometry()));
    const QImage picture = A().grab().toImage();
    EXPECT_EQ(picture.pixelColor(logo->geometry().center()), QColor(Qt::darkGreen));
    EXPECT_TRUE(ink::Whole(ink::InkRect(picture, &A(), A().lbNameTeam[0]), A().lbNameTeam[0]));
    AerokickTeamLogo::Store(S().Connextion(), S().GetTeam1()->Id(), QByteArray());
    A().ReloadLogos();
    EXPECT_FALSE(logo->isVisible());
    EXPECT_EQ(A().lbNameTeam[0]->geometry(), nameBefore);
}

// The operator picks a logo from a picture file: shown at once on the audience window; a file
// that is no picture is named and nothing is stored; a cancelled dialog changes nothing.
TEST_F(MatchViewsTest, ALogoChosenFromAFileIsShownAtOnce)
{
    QTemporaryDir dir;
    QImage big(2000, 1000, QImage::Format_RGB32);
    big.fill(Qt::darkGreen);
    const QString picture = dir.filePath("adler.jpg"), notAPicture = dir.filePath("adler.png");
    ASSERT_TRUE(big.save(picture, "JPG"));
    QFile text(notAPicture);
    ASSERT_TRUE(text.open(QIODevice::WriteOnly));
    text.write("kein Bild");
    text.close();
    dialogs->fileNames = {QString(), notAPicture, picture};
    const qint64 adler = S().GetTeam1()->Id();
    D().ChooseTeamLogo(adler, "Adler"); // cancelled
    EXPECT_TRUE(AerokickTeamLogo::Load(S().Connextion(), S().GetTeam1()->Id()).isEmpty());
    D().ChooseTeamLogo(adler, "Adler");
    ASSERT_EQ(dialogs->messages.size(), 1u);
    EXPECT_TRUE(dialogs->messages[0].startsWith(notAPicture + " ist kein lesbares Bild")) << dialogs->messages[0].toStdString();
    EXPECT_TRUE(AerokickTeamLogo::Load(S().Connextion(), S().GetTeam1()->Id()).isEmpty());
    EXPECT_FALSE(A().imgLogoTeam[0]->isVisible());
    D().ChooseTeamLogo(adler, "Adler");
    const QImage stored = QImage::fromData(AerokickTeamLogo::Load(S().Connextion(), S().GetTeam1()->Id()));
    EXPECT_EQ(stored.size(), QSize(512, 256)) << "scaled down, proportions kept";
    EXPECT_TRUE(A().imgLogoTeam[0]->isVisible());
    EXPECT_EQ(dialogs->questions.back(), "Logo für Adler");
    D().RemoveTeamLogo(adler);
    EXPECT_FALSE(A().imgLogoTeam[0]->isVisible());
    // The Teams page's button asks for a team chosen there first.
    D().mnuTeamsAnlegen->trigger();
    auto *choice = D().findChild<QComboBox *>("cbAuswahlTeam1");
    ASSERT_NE(choice, nullptr);
    choice->setCurrentIndex(-1);
    dialogs->messages.clear();
    D().findChild<QPushButton *>("btLogoTeam1")->click();
    EXPECT_EQ(dialogs->messages, std::vector<QString>{"Bitte wählen oder speichern Sie das Team zuerst, dann sein Logo."});
}

INSTANTIATE_TEST_SUITE_P(Screens, AudienceWindowLayout,
                         ::testing::Values(ReadCase{1366, 768}, ReadCase{1920, 1080}, ReadCase{3840, 2160}),
                         [](const auto &info) {
                             return std::to_string(info.param.width) + "x" + std::to_string(info.param.height);
                         });

// The operator's board grows with its window (full screen on 1080p and 4K): the goals' ink takes a
// quarter of the height, and the overview names the teams under heads for the sets.
class OperatorBoardLayout : public MatchViewsTest, public ::testing::WithParamInterface<ReadCase> {};

TEST_P(OperatorBoardLayout, GoalsGrowWithTheWindowAndTheOverviewNamesTheTeams)
{
    D().resize(GetParam().width, GetParam().height);
    QCoreApplication::processEvents();
    ASSERT_EQ(D().size(), QSize(GetParam().width, GetParam().height));
    const QImage picture = D().grab().toImage();
    const double H = D().height();
    for (QLabel *l : {D().lbTeam1Tore, D().lbTeam2Tore, D().lbTimer}) {
        SCOPED_TRACE(l->objectName().toStdString());
        const QRectF ink = ink::InkRect(picture, &D(), l);
        EXPECT_TRUE(ink::Whole(ink, l));
        if (l != D().lbTimer)
            EXPECT_GE(ink.height(), 0.25 * H);
    }
    auto *overview1 = D().findChild<QLabel *>("lbToreTeam1");
    auto *overview2 = D().findChild<QLabel *>("lbTeamtore2");
    ASSERT_TRUE(overview1 && overview2);
    EXPECT_EQ(overview1->text(), "Adler");
    EXPECT_EQ(overview2->text(), QString::fromUtf8("Bären"));
    for (int k = 0; k < 3; ++k) {
        auto *head = D().findChild<QLabel *>(QString("lbSatzKopf%1").arg(k + 1));
        ASSERT_NE(head, nullptr);
        EXPECT_TRUE(head->isVisible());
        EXPECT_EQ(head->text(), QString::number(k + 1));
    }
    EXPECT_FALSE(D().findChild<QLabel *>("lbSatzKopfGG")->isVisible());
    // The operator's status line stays whole: sets, sound and the audience window.
    auto *status = D().findChild<QLabel *>("lbMatchStatus");
    ASSERT_NE(status, nullptr);
    EXPECT_TRUE(status->isVisible());
    EXPECT_TRUE(status->text().contains("Zuschauer-Anzeige an")) << status->text().toStdString();
    EXPECT_LE(status->heightForWidth(status->width()), status->height());
}

INSTANTIATE_TEST_SUITE_P(Screens, OperatorBoardLayout,
                         ::testing::Values(ReadCase{1366, 768}, ReadCase{1920, 1080}, ReadCase{3840, 2160}),
                         [](const auto &info) {
                             return std::to_string(info.param.width) + "x" + std::to_string(info.param.height);
                         });

// A 4K projector at a device pixel ratio of 2: the layout works in its 1920 x 1080 logical
// pixels and the shares hold there; the picture has the screen's full resolution.
class AudienceWindowHiDpi : public AudienceWindowTwoScreens {};

TEST_F(AudienceWindowHiDpi, FillsTheScreenAtItsPixelRatioWithTheShares)
{
    QScreen *projector = Screen("Projector");
    ASSERT_DOUBLE_EQ(projector->devicePixelRatio(), 2.0) << "run with the high-density file (see CMakeLists.txt)";
    ExpectFullScreenOn("Projector");
    const double H = A().height();
    const QPixmap picture = A().grab();
    EXPECT_DOUBLE_EQ(picture.devicePixelRatio(), 2.0);
    EXPECT_EQ(picture.size(), 2 * A().size());
    const QImage image = picture.toImage();
    EXPECT_GE(ink::InkRect(image, &A(), A().lbTore[0]).height(), 0.35 * H);
    EXPECT_GE(ink::InkRect(image, &A(), A().lbTimer).height(), 0.20 * H);
    EXPECT_GE(ink::InkRect(image, &A(), A().lbNameTeam[0]).height(), 0.07 * H);
}
