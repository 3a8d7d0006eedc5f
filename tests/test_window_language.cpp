// The English interface: every text in the code has a translation, every page shows English when
// English is chosen, German stays the source, and the choice is kept.
#include "window_test_support.h"
#include "ink_support.h"

#include "AerokickAudience.h"
#include "AerokickLanguage.h"
#include "AerokickWidgets.h"

#include <QAbstractButton>
#include <QComboBox>
#include <QGroupBox>
#include <QMenuBar>
#include <QMessageBox>
#include <QPlainTextEdit>
#include <QProcess>
#include <QProgressBar>
#include <QRegularExpression>
#include <QTabWidget>
#include <QXmlStreamReader>

#include <map>
#include <set>

using namespace wintest;

namespace {

// One message of a .ts file: its context name, the German source and the English translation.
// finished becomes false whenever the translation element carries any type attribute.
struct TMessage {
    QString context, source, translation;
    bool finished = true;
};

// The messages of a .ts file; "<byte value="xd"/>" stands for a carriage return.
std::vector<TMessage> ReadTs(const QString &path)
{
    QFile f(path);
    EXPECT_TRUE(f.open(QIODevice::ReadOnly)) << path.toStdString();
    std::vector<TMessage> out;
    QXmlStreamReader xml(&f);
    QString context;
    TMessage m;
    // Points at the field that character data is currently added to. It is null outside source and
    // translation, so text between elements is dropped.
    QString *text = nullptr;
    while (!xml.atEnd()) {
        xml.readNext();
        if (xml.isStartElement()) {
            const auto n = xml.name();
            // readElementText consumes the whole name element, so its characters never reach text.
            // The context then carries over to every message that follows until the next name.
            if (n == QLatin1String("name"))
                context = xml.readElementText();
            else if (n == QLatin1String("message"))
                m = TMessage{context, {}, {}, true};
            else if (n == QLatin1String("source"))
                text = &m.source;
            else if (n == QLatin1String("translation")) {
                // Character data and byte elements from here on go to the translation. The type
                // attribute decides whether the translation counts as finished.
                text = &m.translation;
                const auto type = xml.attributes().value(QLatin1String("type"));
                m.finished = type.isEmpty();
            } else if (n == QLatin1String("byte") && text)
                *text += QChar(xml.attributes().value(QLatin1String("value")).toString().mid(1).toInt(nullptr, 16));
        } else if (xml.isCharacters() && text) {
            *text += xml.text();
        } else if (xml.isEndElement()) {
            const auto n = xml.name();
            // Ending source or translation stops the appending. A message is stored only at its
            // end tag, after both of its texts are complete.
            if (n == QLatin1String("source") || n == QLatin1String("translation"))
                text = nullptr;
            else if (n == QLatin1String("message"))
                out.push_back(m);
        }
    }
    // EXPECT rather than ASSERT, so the messages read before an XML error are still returned and
    // checked.
    EXPECT_FALSE(xml.hasError()) << xml.errorString().toStdString();
    return out;
}

// A multiset keeps counts, so "%1 and %1" against "%1" is a mismatch. Only one character follows
// the percent sign, so "%10" is collected as "%1".
std::multiset<QString> Placeholders(const QString &s)
{
    std::multiset<QString> out;
    static const QRegularExpression re(QStringLiteral("%(\\d|v|m)"));
    for (auto it = re.globalMatch(s); it.hasNext();)
        out.insert(it.next().captured(0));
    return out;
}

// The text is lower-cased and split at every run of non-letters, dropping empty pieces. For
// example, "Tor Team 1!" yields "tor" and "team"; digits and punctuation never form words.
QStringList Words(const QString &s)
{
    static const QRegularExpression re(QStringLiteral("[^\\p{L}]+"));
    QStringList out;
    for (const QString &w : s.toLower().split(re, Qt::SkipEmptyParts))
        out << w;
    return out;
}

// The translation brought up to date with the code, as `update_translations` does it.
std::vector<TMessage> CurrentTranslation(const QString &folder)
{
    // The checked-in file is copied into the temporary folder and updated there, leaving the file
    // in the source tree untouched.
    const QString ts = folder + "/aerokick_en.ts";
    EXPECT_TRUE(QFile::copy(QStringLiteral(AEROKICK_TS_FILE), ts));
    // The copy's permissions are set explicitly so lupdate can write it, whatever permissions the
    // source file had.
    QFile::setPermissions(ts, QFile::ReadOwner | QFile::WriteOwner);
    QProcess lupdate;
    // No locations and no obsolete entries, so the result holds exactly the texts that the code
    // under src still contains, with German as the source language.
    lupdate.start(QStringLiteral(AEROKICK_LUPDATE),
                  {"-silent", "-locations", "none", "-no-obsolete", "-source-language", "de", "-target-language", "en",
                   QStringLiteral(AEROKICK_SOURCE_DIR) + "/src", "-ts", ts});
    // Waits up to 120000 ms, that is two minutes, for lupdate to finish.
    EXPECT_TRUE(lupdate.waitForFinished(120000));
    EXPECT_EQ(lupdate.exitCode(), 0) << lupdate.readAllStandardError().toStdString();
    return ReadTs(ts);
}

TEST(TranslationFileTest, EveryTextInTheCodeHasItsEnglishTranslation)
{
    QTemporaryDir folder;
    const std::vector<TMessage> messages = CurrentTranslation(folder.path());
    // Fewer messages would mean lupdate found almost no texts, and then the loop below would prove
    // nothing.
    ASSERT_GT(messages.size(), 150u) << "lupdate found the program's texts";
    for (const TMessage &m : messages) {
        const std::string where = (m.context + ": " + m.source).toStdString();
        EXPECT_TRUE(m.finished) << "no finished translation: " << where;
        EXPECT_FALSE(m.translation.isEmpty()) << where;
        // Every %-placeholder of the source must appear in the translation the same number of
        // times.
        EXPECT_EQ(Placeholders(m.translation), Placeholders(m.source)) << where;
        // A source with a menu letter needs a translation with one, and a source without one needs
        // a translation without one.
        EXPECT_EQ(m.translation.contains('&'), m.source.contains('&')) << "a menu letter: " << where;
        static const QRegularExpression german(QStringLiteral("[äöüÄÖÜß]"));
        EXPECT_FALSE(m.translation.contains(german)) << where;
    }
}

// Every text a page shows or a screen reader says, by the widget that holds it.
std::map<QString, QString> ShownTexts(QWidget *top)
{
    // Keys are objectName/property#address. The address keeps unnamed widgets apart within one
    // run; put skips blank texts.
    std::map<QString, QString> out;
    auto put = [&](QObject *o, const char *what, const QString &text) {
        if (!text.trimmed().isEmpty())
            out[o->objectName() + "/" + what + "#" + QString::number(quintptr(o), 16)] = text;
    };
    QList<QWidget *> widgets = top->findChildren<QWidget *>();
    // The top widget itself is included, so its window title and accessible name are collected
    // too.
    widgets.prepend(top);
    for (QWidget *w : widgets) {
        put(w, "accessibleName", w->accessibleName());
        put(w, "toolTip", w->toolTip());
        if (w->isWindow())
            put(w, "windowTitle", w->windowTitle());
        if (auto *l = qobject_cast<QLabel *>(w))
            put(w, "text", l->text());
        if (auto *b = qobject_cast<QAbstractButton *>(w))
            put(w, "text", b->text());
        if (auto *g = qobject_cast<QGroupBox *>(w))
            put(w, "title", g->title());
        if (auto *e = qobject_cast<QPlainTextEdit *>(w))
            put(w, "text", e->toPlainText());
        if (auto *p = qobject_cast<QProgressBar *>(w))
            put(w, "format", p->format());
        // Each tab's label is keyed by its page widget, not by the tab widget.
        if (auto *t = qobject_cast<QTabWidget *>(w))
            for (int i = 0; i < t->count(); ++i)
                put(t->widget(i), "tab", t->tabText(i));
        // The colour list names colours as the toolkit does, in every language.
        if (auto *c = qobject_cast<QComboBox *>(w); c && !qobject_cast<TColorComboBox *>(w))
            for (int i = 0; i < c->count(); ++i)
                out[w->objectName() + "/item" + QString::number(i) + "#"] = c->itemText(i);
        // Menu and widget actions are covered through each widget's own action list.
        for (QAction *a : w->actions())
            put(a, "action", a->text());
    }
    return out;
}

// The empty SetUp leaves opening to each test, which calls OpenIn once the language is chosen.
class LanguageWindowTest : public WindowTest {
protected:
    void SetUp() override {}
    void TearDown() override
    {
        // The window is closed before the language object is released.
        Close();
        language.reset();
    }
    void OpenIn(const QString &lang)
    {
        Close();
        // A fresh language object is made on every opening, parented to the application. Use must
        // succeed or the test stops.
        language = std::make_unique<TAerokickLanguage>(QCoreApplication::instance());
        ASSERT_TRUE(language->Use(lang));
        Open();
    }
    // Every page and the audience window, after a played set with a goal, undo and redo, so the
    // texts that come with play are shown too.
    std::map<QString, QString> EveryPage()
    {
        // Starts a match between the two teams and lets six ticks pass, so the texts that appear
        // during play are present.
        AssignTeams("Adler", "Falken");
        D().btStartClick();
        Ticks(6);
        Keys("xm");
        D().mnuRueckgaengig->trigger();
        D().ShowAudience(-1);
        std::map<QString, QString> texts = ShownTexts(&D());
        // The audience window's keys get the prefix "audience/", so they cannot collide with the
        // main window's keys.
        for (auto &[k, v] : ShownTexts(Access::Audience(D())))
            texts["audience/" + k] = v;
        // Given up, so the next opening finds no set to take up again.
        D().btStartClick();
        return texts;
    }
    std::unique_ptr<TAerokickLanguage> language;
};

TEST_F(LanguageWindowTest, EnglishShowsNoGermanWordOnAnyPage)
{
    // Words only the German texts have: none of them may be left in the English interface.
    std::set<QString> english, germanOnly, sameInBoth;
    // Reads the checked-in translation file, not a freshly updated copy.
    const std::vector<TMessage> messages = ReadTs(QStringLiteral(AEROKICK_TS_FILE));
    for (const TMessage &m : messages) {
        for (const QString &w : Words(m.translation))
            english.insert(w);
        // Sources whose translation is identical to them, which may therefore look the same on
        // screen in both runs.
        if (m.translation == m.source)
            sameInBoth.insert(m.source);
    }
    // A source word counts as German only if it appears in no translation at all. "team" appears
    // in both languages, so it is never flagged.
    for (const TMessage &m : messages)
        for (const QString &w : Words(m.source))
            if (!english.count(w))
                germanOnly.insert(w);
    // Checks the word list is sound: "Rückgängig", translated as "Undo", must yield a German-only
    // word.
    ASSERT_TRUE(germanOnly.count("rückgängig"));

    // Both runs go through the same steps, so the same widgets hold text in each.
    OpenIn("de");
    const std::map<QString, QString> german = EveryPage();
    OpenIn("en");
    const std::map<QString, QString> shown = EveryPage();
    ASSERT_GT(shown.size(), 100u);
    // Data and names are the same in both languages.
    const std::set<QString> data = {"Adler", "Falken", "KAVRO AEROKICK", "AEROKICK", "Kavro", "Deutsch", "English"};
    // A composed text whose pattern reads the same in both languages ("Name %1").
    QStringList samePatterns;
    for (const QString &t : sameInBoth)
        if (t.contains('%'))
            samePatterns << "^" + QRegularExpression::escape(t).replace(QRegularExpression("\\\\%\\d"), ".*") + "$";
    const QRegularExpression composed(samePatterns.join('|'));
    int compared = 0;
    for (const auto &[where, text] : shown) {
        const std::string at = (where + ": " + text).toStdString();
        for (const QString &w : Words(text))
            EXPECT_FALSE(germanOnly.count(w)) << "German word \"" << w.toStdString() << "\" in " << at;
        static const QRegularExpression umlaut(QStringLiteral("[äöüÄÖÜß]"));
        EXPECT_FALSE(text.contains(umlaut)) << at;
        ++compared;
    }
    // The same widget, found by its name and property: a text left untranslated reads the same in
    // both runs. Only texts whose translation is themselves, and data, may.
    std::map<QString, QString> germanByName, englishByName;
    // Cutting at '#' drops the address, so a widget is matched across the two runs by name and
    // property alone.
    for (const auto &[k, v] : german)
        germanByName[k.left(k.indexOf('#'))] = v;
    for (const auto &[k, v] : shown)
        englishByName[k.left(k.indexOf('#'))] = v;
    for (const auto &[k, v] : englishByName) {
        const auto it = germanByName.find(k);
        // Skips keys starting with "/" (unnamed widgets), texts that differ between runs, and
        // texts with no letter.
        if (it == germanByName.end() || it->second != v || k.startsWith("/") || !v.contains(QRegularExpression("\\p{L}")))
            continue;
        const bool allowed = sameInBoth.count(v) || data.count(v) || v.startsWith("Version:") ||
                             v.startsWith(QString::fromUtf8("©")) || QRegularExpression("^(SET|Set) ?\\d*$").match(v).hasMatch() ||
                             QRegularExpression("^Team ?\\d$").match(v).hasMatch() || composed.match(v).hasMatch();
        EXPECT_TRUE(allowed) << "the same in German and English: " << (k + ": " + v).toStdString();
    }
    EXPECT_GT(compared, 100);
}

TEST_F(LanguageWindowTest, EnglishMenusKeepOneLetterPerItem)
{
    OpenIn("en");
    QList<QWidget *> menus{D().menuBar()};
    for (QMenu *m : D().findChildren<QMenu *>())
        menus << m;
    // The menu bar and every menu are each checked on their own: letters only have to be unique
    // within one menu.
    for (QWidget *menu : menus) {
        std::set<QChar> letters;
        for (QAction *a : menu->actions()) {
            // A submenu's entry shows its menu title, so that title is where its letter comes
            // from.
            const QString t = a->menu() ? a->menu()->title() : a->text();
            const int amp = t.indexOf('&');
            // Entries with no "&", or a trailing "&" with no letter after it, have no menu letter
            // to compare.
            if (amp < 0 || amp + 1 >= t.size())
                continue;
            // The letter is compared in lower case, so "&Undo" and "&undo" would collide.
            EXPECT_TRUE(letters.insert(t[amp + 1].toLower()).second)
                << "two items with the letter " << QString(t[amp + 1]).toStdString() << " in " << menu->objectName().toStdString();
        }
    }
    EXPECT_EQ(D().mnuEinstellung->text(), "&Settings");
    EXPECT_EQ(D().btStart->text(), "Start Match");
    EXPECT_EQ(D().lbTeam1Tore->accessibleName(), "Goals team 1: 0");
}

TEST_F(LanguageWindowTest, TheScreenReaderFollowsAMatchInEnglish)
{
    OpenIn("en");
    AssignTeams("Adler", "Falken");
    D().btStartClick();
    EXPECT_EQ(D().btStart->text(), "Abort");
    Ticks(6);
    Keys("x");
    EXPECT_EQ(D().lbTeam1Tore->accessibleName(), "Goals team 1: 1");
    EXPECT_TRUE(D().lbTimer->accessibleName().startsWith("Time: 02:5")) << D().lbTimer->accessibleName().toStdString();
    EXPECT_TRUE(D().GridPanelLayoutAmpel->accessibleName().startsWith("Lights: "));
    EXPECT_EQ(D().mnuRueckgaengig->text(), "Undo: Goal team 1");
    Keys("p");
    // The audience window may not exist. If it does, its accessible name must mention the pause.
    EXPECT_TRUE(Access::Audience(D()) == nullptr || Access::Audience(D())->accessibleName().contains("Pause"));
}

// The audience's end screen in English, its words drawn whole at full HD.
TEST_F(LanguageWindowTest, TheAudienceEndScreenInEnglish)
{
    OpenIn("en");
    AssignTeams("Adler", "Falken");
    TenSecondSets();
    D().Match().ShowTeam(1);
    D().Match().ShowTeam(2);
    D().ShowAudience(-1);
    TAudienceWindow *a = Access::Audience(D());
    ASSERT_NE(a, nullptr);
    // Sized to full HD and laid out again before the sets are played, so the end screen is drawn
    // at that size.
    a->resize(1920, 1080);
    a->LayoutControls();
    Keys("s");
    Ticks(4);
    Keys("x");
    Ticks(10);
    for (int set = 2; set <= 3; ++set) {
        Keys("s");
        Ticks(14);
    }
    EXPECT_EQ(a->lbEndeTitel->text(), "Winner");
    EXPECT_EQ(a->lbEndeSieger->text(), "Adler");
    EXPECT_EQ(a->lbEndeSets->text(), "Sets 1:0");
    const QImage picture = a->grab().toImage();
    // Each end-screen label must be drawn whole within its own rectangle in the grabbed picture.
    for (QLabel *l : {a->lbEndeTitel, a->lbEndeSieger, a->lbEndeSets}) {
        SCOPED_TRACE(l->objectName().toStdString());
        EXPECT_TRUE(ink::Whole(ink::InkRect(picture, a, l), l));
    }
}

TEST_F(LanguageWindowTest, GermanStaysTheSourceAndQtButtonsFollowTheLanguage)
{
    struct {
        const char *language, *yes, *startText, *undo;
    } const cases[] = {{"de", "&Ja", "Start Match", "Rückgängig"}, {"en", "&Yes", "Start Match", "Undo"}};
    for (const auto &c : cases) {
        OpenIn(c.language);
        QMessageBox box(QMessageBox::Warning, "KAVRO AEROKICK", "?", QMessageBox::Yes | QMessageBox::No);
        EXPECT_EQ(box.button(QMessageBox::Yes)->text(), QString::fromUtf8(c.yes)) << c.language;
        EXPECT_EQ(D().btStart->text(), c.startText) << c.language;
        EXPECT_EQ(D().mnuRueckgaengig->text(), QString::fromUtf8(c.undo)) << c.language;
    }
}

TEST_F(LanguageWindowTest, TheChosenLanguageIsKept)
{
    // A settings file in the working folder, so the choice survives between openings.
    settings = std::make_shared<TAerokickSettings>(cwd.Path() + "/settings.ini");
    OpenIn("de");
    D().mnuEinstellung->trigger();
    // Empty item data stands for following the system's language.
    EXPECT_EQ(D().cbSprache->currentData().toString(), "") << "at first the system's language";
    D().cbSprache->setCurrentIndex(D().cbSprache->findData("en"));
    Close();
    // A new settings object reads the file again, which shows the choice was written when the list
    // changed, before the window closed.
    settings = std::make_shared<TAerokickSettings>(cwd.Path() + "/settings.ini");
    EXPECT_EQ(settings->Language(), "en");
    // A German system, yet the stored "en" wins.
    OpenIn(AerokickInterfaceLanguage(settings->Language(), QLocale(QLocale::German, QLocale::Germany)));
    EXPECT_EQ(D().cbSprache->currentData().toString(), "en");
    EXPECT_EQ(D().mnuHilfe->text(), "&Help");
}

TEST(InterfaceLanguageTest, FollowsTheChoiceElseTheSystem)
{
    struct {
        const char *chosen;
        QLocale system;
        const char *expected;
    } const cases[] = {
        {"", QLocale(QLocale::English, QLocale::UnitedStates), "en"},
        {"", QLocale(QLocale::English, QLocale::UnitedKingdom), "en"},
        {"", QLocale(QLocale::German, QLocale::Germany), "de"},
        {"", QLocale(QLocale::German, QLocale::Austria), "de"},
        {"", QLocale(QLocale::French, QLocale::France), "de"},
        {"", QLocale::c(), "de"},
        {"de", QLocale(QLocale::English, QLocale::UnitedStates), "de"},
        {"en", QLocale(QLocale::German, QLocale::Germany), "en"},
        {"fr", QLocale(QLocale::English, QLocale::UnitedStates), "en"},
    };
    // An empty choice follows the system: English locales give "en", and every other locale,
    // including C and French, gives "de". A choice of "de" or "en" is kept whatever the system is.
    // The "fr" choice on an English system gives "en".
    for (const auto &c : cases)
        EXPECT_EQ(AerokickInterfaceLanguage(c.chosen, c.system), c.expected)
            << c.chosen << " / " << c.system.name().toStdString();
}

} // namespace
