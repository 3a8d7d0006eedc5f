// The settings, info, Teams and archive pages lay their controls out: every text whole and in its
// place, in German and in English, from a laptop's window to a 4K screen, and the keyboard walks
// them as it always did.
#include "window_test_support.h"

#include "AerokickLanguage.h"
#include "AerokickLiveFeed.h"

#include <QAbstractButton>
#include <QAbstractScrollArea>
#include <QScrollBar>
#include <QDir>
#include <QTcpServer>
#include <QTreeWidgetItemIterator>

#include <map>

using namespace wintest;

namespace {

QString Named(const QWidget *w)
{
    QString text;
    if (auto *l = qobject_cast<const QLabel *>(w))
        text = l->text();
    else if (auto *b = qobject_cast<const QAbstractButton *>(w))
        text = b->text();
    else if (auto *g = qobject_cast<const QGroupBox *>(w))
        text = g->title();
    const QString name = w->objectName().isEmpty() ? QString(w->metaObject()->className()) : w->objectName();
    return text.isEmpty() ? name : QStringLiteral("%1 \"%2\"").arg(name, text.left(50));
}

QString Text(const QRect &r) { return QStringLiteral("%1,%2 %3x%4").arg(r.x()).arg(r.y()).arg(r.width()).arg(r.height()); }
QString Text(const QSize &s) { return QStringLiteral("%1x%2").arg(s.width()).arg(s.height()); }

// A control whose text the operator reads: a label with text, a check box, radio or push button, a
// group's title.
bool ShowsText(const QWidget *w)
{
    if (auto *l = qobject_cast<const QLabel *>(w))
        return !l->text().isEmpty();
    return qobject_cast<const QCheckBox *>(w) || qobject_cast<const QRadioButton *>(w) ||
           qobject_cast<const QPushButton *>(w) || qobject_cast<const QGroupBox *>(w);
}

// What the text needs: a wrapping label its longest word and its lines at its width; a group its
// title and its contents; a label that ends in "…" with the whole text as tooltip, its height.
QSize Needed(const QWidget *w)
{
    // A name that ends in "…" by design, whole in its tooltip: its height counts.
    if (auto *e = qobject_cast<const TElidedLabel *>(w); e && (e->ShownText() == e->text() || e->toolTip() == e->text()))
        return QSize(0, e->sizeHint().height());
    if (auto *l = qobject_cast<const QLabel *>(w))
        return l->wordWrap() ? QSize(l->minimumSizeHint().width(), l->heightForWidth(l->width())) : l->sizeHint();
    if (auto *g = qobject_cast<const QGroupBox *>(w))
        return g->minimumSizeHint();
    return w->sizeHint();
}

// The first widget above w, up to the window, that does not hold w whole.
QWidget *CutBy(const QWidget *w)
{
    for (QWidget *a = w->parentWidget(); a; a = a->parentWidget()) {
        if (!a->rect().contains(QRect(w->mapTo(a, QPoint(0, 0)), w->size())))
            return a;
        if (a->isWindow())
            break;
    }
    return nullptr;
}

QList<QWidget *> ShownChildren(const QWidget *parent)
{
    QList<QWidget *> out;
    for (QObject *o : parent->children())
        if (auto *w = qobject_cast<QWidget *>(o); w && !w->isWindow() && w->isVisible())
            out << w;
    return out;
}

// What is wrong with the page as shown: a text cut, a text outside the window or its group's frame,
// controls over one another.
QStringList LayoutProblems(QWidget *page)
{
    QStringList out;
    QList<QWidget *> widgets = page->findChildren<QWidget *>();
    widgets.prepend(page);
    for (QWidget *w : widgets) {
        if (!w->isVisible() || w->isWindow())
            continue;
        if (ShowsText(w)) {
            const QSize need = Needed(w);
            if (need.width() > w->width() || need.height() > w->height())
                out << Named(w) + " needs " + Text(need) + ", has " + Text(w->size());
            if (QWidget *a = CutBy(w))
                out << Named(w) + " at " + Text(QRect(w->mapTo(a, QPoint(0, 0)), w->size())) + " cut by " + Named(a);
            QWidget *group = w->parentWidget();
            while (group && group != page && !qobject_cast<QGroupBox *>(group))
                group = group->parentWidget();
            if (auto *g = qobject_cast<QGroupBox *>(group)) {
                const QRect r(w->mapTo(g, QPoint(0, 0)), w->size());
                if (!g->contentsRect().contains(r))
                    out << Named(w) + " at " + Text(r) + " outside the frame " + Text(g->contentsRect()) + " of " + Named(g);
            }
        }
        const QList<QWidget *> siblings = ShownChildren(w);
        for (int i = 0; i < siblings.size(); ++i)
            for (int j = i + 1; j < siblings.size(); ++j)
                if (siblings[i]->geometry().intersects(siblings[j]->geometry()))
                    out << Named(siblings[i]) + " " + Text(siblings[i]->geometry()) + " over " + Named(siblings[j]) +
                               " " + Text(siblings[j]->geometry());
    }
    return out;
}

quint16 FreePort()
{
    QTcpServer probe;
    probe.listen(QHostAddress::LocalHost, 0);
    return probe.serverPort();
}

class PageLayoutWindowTest : public WindowTest {
protected:
    void SetUp() override {}
    void TearDown() override
    {
        Close();
        language.reset();
        QApplication::setFont(fFont);
    }
    // The system's font at this many times its size, for the windows opened next.
    void LargerFont(double factor)
    {
        QFont f = fFont;
        if (f.pointSizeF() > 0)
            f.setPointSizeF(f.pointSizeF() * factor);
        else
            f.setPixelSize(int(f.pixelSize() * factor));
        QApplication::setFont(f);
    }
    void OpenIn(const QString &lang)
    {
        Close();
        language = std::make_unique<TAerokickLanguage>(QCoreApplication::instance());
        ASSERT_TRUE(language->Use(lang));
        Open();
    }
    // The window at this size with the page shown, its layouts settled.
    void ShowAt(QAction *item, QSize size)
    {
        D().resize(size);
        item->trigger();
        for (int i = 0; i < 3; ++i)
            QCoreApplication::processEvents();
    }
    // With AEROKICK_LAYOUT_SHOTS naming a folder, the window as it is checked goes there as a picture.
    void Shot(const QString &name)
    {
        const QString folder = qEnvironmentVariable("AEROKICK_LAYOUT_SHOTS");
        if (!folder.isEmpty() && QDir().mkpath(folder))
            D().grab().save(folder + "/" + name + ".png");
    }
    // Teams with names as clubs have them and matches of today: won, drawn, by a golden goal.
    void SeedEvening()
    {
        if (Rows("SELECT COUNT(*) FROM Teams")[0][0].toInt() > 0)
            return;
        const auto team = [this](const QString &name, quint32 colour) {
            Rows(QString("INSERT INTO Teams (TeamName, TeamFarbe) VALUES ('%1', %2)").arg(name).arg(colour));
            return Rows("SELECT MAX(ID) FROM Teams")[0][0].toInt();
        };
        const int e = team("Eintracht Lindenau", 0xFFFF0000), k = team("Sportfreunde Kavro", 0xFFFFFFFF);
        const struct {
            const char *time;
            int t1, t2, g1[4], g2[4];
        } matches[] = {{"09:30:00.000", e, k, {3, 1, 2, 0}, {1, 2, 0, 0}},
                       {"10:15:00.000", k, e, {1, 0, 2, 0}, {0, 1, 2, 0}},
                       {"11:00:00.000", e, k, {1, 0, 2, 0}, {0, 1, 2, 1}}};
        for (const auto &m : matches) {
            Rows(QString("INSERT INTO Match (Datum, Uhrzeit, Team1ID, Team2ID, Fertig) VALUES ('2025-03-15', '%1', %2, %3, 1)")
                     .arg(m.time)
                     .arg(m.t1)
                     .arg(m.t2));
            for (int t = 0; t < 2; ++t) {
                const int *g = t == 0 ? m.g1 : m.g2;
                Rows(QString("INSERT INTO MatchErgebnisse (MatchID, TeamID, Runde1, Runde2, Runde3, Runde4) "
                             "SELECT MAX(ID), %1, %2, %3, %4, %5 FROM Match")
                         .arg(t == 0 ? m.t1 : m.t2)
                         .arg(g[0])
                         .arg(g[1])
                         .arg(g[2])
                         .arg(g[3]));
            }
        }
    }
    // The Teams page as the operator leaves it after storing a team: its status line says so and
    // warns of the white colour.
    void FillTeams()
    {
        D().cbAuswahlTeam1->setCurrentIndex(D().cbAuswahlTeam1->findText("Eintracht Lindenau"));
        D().cbAuswahlTeam2->setCurrentIndex(D().cbAuswahlTeam2->findText("Sportfreunde Kavro"));
        D().edTeamName2->setText("Sportfreunde Kavro an der Lindenallee II");
        D().imAppendTeam2->click();
    }
    // The archive after a correction of a match of the day, with the matches' days open.
    void FillArchiv()
    {
        D().TreeView1->expandAll();
        for (QTreeWidgetItemIterator it(D().TreeView1); *it; ++it)
            if ((*it)->text(0).startsWith("09:30:00"))
                D().TreeView1->setCurrentItem(*it);
        D().SpinBoxTore[0][3]->setValue(D().SpinBoxTore[0][3]->value() == 0 ? 1 : 0);
        D().CornerButtonSpeicherTore->click();
    }
    std::unique_ptr<TAerokickLanguage> language;
    coretest::FixedNow now{coretest::At(2025, 3, 15, 14, 5, 9)};

private:
    const QFont fFont = QApplication::font();
};

// Every label, box, button and group title of the settings, info, Teams and archive pages shows its
// whole text, inside the window and its group, with nothing over it; with the feed off and with it
// running shared, where the page shows its longest lines (the address with the token), and with a
// save said in the Teams and archive pages' status lines. On a 4K screen the groups keep the width
// they have at 1920 px instead of stretching across it.
TEST_F(PageLayoutWindowTest, EveryTextFitsInGermanAndEnglishAtEverySize)
{
    const QSize sizes[] = {{1366, 768}, {1920, 1080}, {3840, 2160}};
    struct {
        const char *name;
        QAction *TAerokickMainDlg::*item;
        QWidget *TAerokickMainDlg::*page;
        // What the operator has done on the page before it is looked at.
        std::function<void()> fill;
    } const pages[] = {{"Einstellung", &TAerokickMainDlg::mnuEinstellung, &TAerokickMainDlg::tabEinstellung, nullptr},
                       {"Info", &TAerokickMainDlg::mnuInfo, &TAerokickMainDlg::tabInfo, nullptr},
                       {"Teams", &TAerokickMainDlg::mnuTeamsAnlegen, &TAerokickMainDlg::tabTeams, [this] { FillTeams(); }},
                       {"Archiv", &TAerokickMainDlg::mnuTorArchiv, &TAerokickMainDlg::tabTorkorrektur,
                        [this] { FillArchiv(); }}};
    for (const char *lang : {"de", "en"}) {
        OpenIn(lang);
        SeedEvening();
        OpenIn(lang); // the team lists show the teams
        for (const bool feedShared : {false, true}) {
            if (feedShared) {
                D().spinLivePort->setValue(FreePort());
                D().cbLiveAnzeige->setChecked(true);
                D().cbLiveFreigeben->setChecked(true);
                ASSERT_TRUE(D().Live().IsRunning()) << D().lbLiveStatus->text().toStdString();
            }
            // By the window's width: each group's width.
            std::map<int, std::map<QString, int>> groupWidths;
            for (const QSize &size : sizes) {
                for (const auto &p : pages) {
                    const QString where = QStringLiteral("%1_%2_%3%4")
                                              .arg(p.name, lang, Text(size), feedShared ? "_shared" : "");
                    SCOPED_TRACE(where.toStdString());
                    ShowAt(D().*p.item, size);
                    if (p.fill) {
                        p.fill();
                        for (int i = 0; i < 3; ++i)
                            QCoreApplication::processEvents();
                    }
                    ASSERT_TRUE(dialogs->messages.empty()) << dialogs->messages[0].toStdString();
                    ASSERT_EQ(D().size(), size);
                    ASSERT_TRUE((D().*p.page)->isVisible());
                    const QStringList problems = LayoutProblems(D().*p.page);
                    EXPECT_TRUE(problems.isEmpty()) << problems.join('\n').toStdString();
                    Shot(where);
                    for (QGroupBox *g : (D().*p.page)->findChildren<QGroupBox *>())
                        groupWidths[size.width()][g->objectName()] = g->width();
                }
            }
            EXPECT_EQ(groupWidths[sizes[2].width()], groupWidths[sizes[1].width()]) << lang << (feedShared ? " shared" : "");
        }
        D().cbLiveAnzeige->setChecked(false);
    }
}

// Tab walks the settings page in the order it always had, whatever the layout; at the window's
// smallest size, with a large system font, each control Tab reaches comes into view whole. A key
// field takes Tab as its key, so the walk goes up to the first one and back from "zurück" down to
// the last one.
TEST_F(PageLayoutWindowTest, TabWalksTheSettingsAndShowsEachControlAtTheSmallestSize)
{
    LargerFont(1.5);
    OpenIn("de");
    D().resize(D().minimumSize());
    D().activateWindow();
    D().mnuEinstellung->trigger();
    QCoreApplication::processEvents();
    ASSERT_EQ(D().size(), D().minimumSize());

    // The page's order as Tab follows it.
    QStringList chain;
    for (QWidget *w = D().tabEinstellung->nextInFocusChain(); w != D().tabEinstellung; w = w->nextInFocusChain())
        // A spin box or key field counts once, not again for the edit inside it.
        if (D().tabEinstellung->isAncestorOf(w) && (w->focusPolicy() & Qt::TabFocus) && w->isVisibleTo(&D()) &&
            !(w->parentWidget()->focusPolicy() & Qt::TabFocus))
            chain << w->objectName();
    EXPECT_EQ(chain.join(' ').toStdString(),
              "rbZeit3Min rbZeit2Min rbZeit1Min rbZeit10Seconds cbLiveAnzeige spinLivePort cbLiveFreigeben edLiveNamen "
              "edTasteStartAbbruch edTasteTorTeam1 edTasteTorTeam2 edTastePauseWeiter edTasteRueckgaengig edTasteAbbruch "
              "cbTonAus sbLautstaerke btTonTesten cbSprache cbZuschauerWechsel spinZuschauerSekunden CornerButton1");

    const auto walk = [this](int key, int steps) {
        QStringList walked;
        for (int i = 0; i < steps; ++i) {
            QTest::keyClick(D().focusWidget() ? D().focusWidget() : &D(), Qt::Key(key));
            QCoreApplication::processEvents();
            QWidget *f = D().focusWidget();
            walked << (f ? f->objectName() : "-");
            if (f)
                EXPECT_EQ(CutBy(f), nullptr) << Named(f).toStdString() << " not whole in view, at "
                                             << Text(QRect(f->mapTo(&D(), QPoint(0, 0)), f->size())).toStdString();
        }
        return walked;
    };
    // Scrolled down as far as it goes: the first control is out of view until Tab reaches it.
    for (QAbstractScrollArea *a : D().tabEinstellung->findChildren<QAbstractScrollArea *>())
        a->verticalScrollBar()->setValue(a->verticalScrollBar()->maximum());
    EXPECT_NE(CutBy(D().rbZeit3Min), nullptr) << "the page fits the smallest window: nothing to scroll";
    EXPECT_EQ(walk(Qt::Key_Tab, 4).join(' ').toStdString(), "rbZeit3Min cbLiveAnzeige spinLivePort cbLiveFreigeben");
    D().cbLiveFreigeben->setChecked(true); // the names field takes part only while the feed is shared
    EXPECT_EQ(walk(Qt::Key_Tab, 2).join(' ').toStdString(), "edLiveNamen edTasteStartAbbruch");
    D().CornerButton1->setFocus(Qt::TabFocusReason);
    EXPECT_EQ(walk(Qt::Key_Backtab, 7).join(' ').toStdString(),
              "spinZuschauerSekunden cbZuschauerWechsel cbSprache btTonTesten sbLautstaerke cbTonAus edTasteAbbruch");
    EXPECT_TRUE(dialogs->messages.empty()) << "no key was taken by a key field";
    Shot("Einstellung_de_smallest_walked");

    // Each label still leads to its field.
    for (int i = 0; i < cAerokickActionCount; ++i)
        EXPECT_EQ(D().findChild<QLabel *>(D().edTaste[i]->objectName().replace("edTaste", "lbTaste"))->buddy(),
                  D().edTaste[i]);
    EXPECT_EQ(D().findChild<QLabel *>("lbLautstaerke")->buddy(), D().sbLautstaerke);
    EXPECT_EQ(D().findChild<QLabel *>("lbLivePort")->buddy(), D().spinLivePort);
    EXPECT_EQ(D().findChild<QLabel *>("lbLiveNamen")->buddy(), D().edLiveNamen);
}

// The Teams and archive pages keep the order Tab walked them in before they were laid out, and at
// the window's smallest size, with a large system font, every text shows whole, also a status line
// of two or three lines, and each control Tab reaches shows whole.
TEST_F(PageLayoutWindowTest, TabWalksTheTeamsAndArchivePagesAsBefore)
{
    LargerFont(1.5);
    OpenIn("de");
    SeedEvening();
    OpenIn("de");
    struct {
        QAction *TAerokickMainDlg::*item;
        QWidget *TAerokickMainDlg::*page;
        std::function<void()> fill;
        const char *chain;
    } const pages[] = {
        {&TAerokickMainDlg::mnuTeamsAnlegen, &TAerokickMainDlg::tabTeams, [this] { FillTeams(); },
         "cbAuswahlTeam1 edTeamName1 ColorComboBoxTeam1 imClearTeam imAppendTeam imDeleteTeam btLogoTeam1 "
         "btOhneLogoTeam1 cbAuswahlTeam2 edTeamName2 ColorComboBoxTeam2 ImageTeamClear2 imAppendTeam2 imDeleteTeam2 "
         "btLogoTeam2 btOhneLogoTeam2 btTeamZurueck"},
        {&TAerokickMainDlg::mnuTorArchiv, &TAerokickMainDlg::tabTorkorrektur, [this] { FillArchiv(); },
         "btScreenShot btSpielbericht btExportieren CornerButton2 CornerButtonSpeicherTore spinYear btRefreshArchiv TreeView1 "
         "SpinBoxTeam1Tor1 SpinBoxTeam2Tor1 SpinBoxTeam1Tor2 SpinBoxTeam2Tor2 SpinBoxTeam1Tor3 SpinBoxTeam2Tor3 "
         "SpinBoxTeam1Tor4 SpinBoxTeam2Tor4"},
    };
    D().resize(D().minimumSize());
    D().activateWindow();
    for (const auto &p : pages) {
        QWidget *page = D().*p.page;
        SCOPED_TRACE(page->objectName().toStdString());
        (D().*p.item)->trigger();
        // A save said in the status line (a match of today shown in the archive: its goals can be
        // corrected, so Tab reaches them); the page still shows every text whole.
        p.fill();
        for (int i = 0; i < 3; ++i)
            QCoreApplication::processEvents();
        ASSERT_EQ(D().TabControl1->currentWidget(), page);
        // What goes beyond a scrolling area's edge is scrolled to, not cut: the walk below sees it.
        QStringList problems = LayoutProblems(page);
        problems.removeIf([](const QString &p) { return p.endsWith("cut by qt_scrollarea_viewport"); });
        EXPECT_TRUE(problems.isEmpty()) << problems.join('\n').toStdString();
        QStringList chain;
        for (QWidget *w = page->nextInFocusChain(); w != page; w = w->nextInFocusChain())
            if (page->isAncestorOf(w) && (w->focusPolicy() & Qt::TabFocus) && w->isVisibleTo(&D()) &&
                !(w->parentWidget()->focusPolicy() & Qt::TabFocus))
                chain << w->objectName();
        EXPECT_EQ(chain.join(' ').toStdString(), p.chain);
        // Walked with Tab from the first control: each one shows whole.
        ASSERT_FALSE(chain.isEmpty());
        page->findChild<QWidget *>(chain[0])->setFocus(Qt::TabFocusReason);
        for (int i = 0; i < chain.size(); ++i) {
            if (i > 0)
                QTest::keyClick(D().focusWidget(), Qt::Key_Tab);
            QCoreApplication::processEvents();
            QWidget *f = D().focusWidget();
            ASSERT_NE(f, nullptr);
            EXPECT_EQ(f->objectName().toStdString(), chain[i].toStdString());
            EXPECT_EQ(CutBy(f), nullptr) << Named(f).toStdString() << " not whole in view, at "
                                         << Text(QRect(f->mapTo(&D(), QPoint(0, 0)), f->size())).toStdString()
                                         << " cut by " << (CutBy(f) ? Named(CutBy(f)).toStdString() : "");
        }
        Shot(page->objectName() + "_de_smallest");
    }
    EXPECT_TRUE(dialogs->messages.empty());
}

} // namespace
