// The settings and info pages lay their controls out: every text whole and in its place, in German
// and in English, from a laptop's window to a 4K screen, and the keyboard walks them as it always did.
#include "window_test_support.h"

#include "AerokickLanguage.h"
#include "AerokickLiveFeed.h"

#include <QAbstractButton>
#include <QAbstractScrollArea>
#include <QScrollBar>
#include <QDir>
#include <QTcpServer>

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
// title and its contents.
QSize Needed(const QWidget *w)
{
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
    std::unique_ptr<TAerokickLanguage> language;

private:
    const QFont fFont = QApplication::font();
};

// Every label, box, button and group title of the settings and info pages shows its whole text,
// inside the window and its group, with nothing over it; with the feed off and with it running
// shared, where the page shows its longest lines (the address with the token). On a 4K screen the
// groups keep the width they have at 1920 px instead of stretching across it.
TEST_F(PageLayoutWindowTest, EveryTextFitsInGermanAndEnglishAtEverySize)
{
    const QSize sizes[] = {{1366, 768}, {1920, 1080}, {3840, 2160}};
    struct {
        const char *name;
        QAction *TAerokickMainDlg::*item;
        QWidget *TAerokickMainDlg::*page;
    } const pages[] = {{"Einstellung", &TAerokickMainDlg::mnuEinstellung, &TAerokickMainDlg::tabEinstellung},
                       {"Info", &TAerokickMainDlg::mnuInfo, &TAerokickMainDlg::tabInfo}};
    for (const char *lang : {"de", "en"}) {
        OpenIn(lang);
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
              "cbTonAus sbLautstaerke btTonTesten cbSprache CornerButton1");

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
    EXPECT_EQ(walk(Qt::Key_Backtab, 5).join(' ').toStdString(), "cbSprache btTonTesten sbLautstaerke cbTonAus edTasteAbbruch");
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

} // namespace
