// The team editor: choosing stored teams, the colour picker, appending, deleting, "zurück"
// with its same-team check, names as plain data, list refills and the window without a database.
#include "window_test_support.h"

#include "AerokickTexts.h"

#include <QIcon>
#include <QImage>
#include <QListView>
#include <QSet>
#include <QSignalSpy>

using namespace wintest;

void PrintTo(const QString &s, std::ostream *os) { *os << '"' << s.toStdString() << '"'; }

namespace {

QString Quoted(QString s) { return "'" + s.replace("'", "''") + "'"; }

QStringList Texts(const QComboBox *cb)
{
    QStringList out;
    for (int i = 0; i < cb->count(); ++i)
        out << cb->itemText(i);
    return out;
}

const QString cSame = AerokickTexts::cSameTeams;
const QString cSaved = AerokickTexts::cTeamSaved;
const QString cNoName = AerokickTexts::cNoTeamName;
const QString cNoColour = "Keine Farbe";

// The status line's reasons, as the operator reads them.
QString TooLight(const QString &team, const QString &colour)
{
    return QString::fromUtf8("Die Farbe von %1 (%2) ist auf der Zuschauer-Anzeige kaum zu sehen: der Rahmen "
                             "verschwindet vor dem weißen Torfeld.")
        .arg(team, colour);
}
QString BothTooLight(const QString &team1, const QString &colour1, const QString &team2, const QString &colour2)
{
    return QString::fromUtf8("Die Farben von %1 (%2) und %3 (%4) sind auf der Zuschauer-Anzeige kaum zu sehen: die "
                             "Rahmen verschwinden vor den weißen Torfeldern.")
        .arg(team1, colour1, team2, colour2);
}
QString SameColour(const QString &team1, const QString &team2, const QString &colour)
{
    return QString::fromUtf8("%1 und %2 haben dieselbe Farbe (%3): auf der Zuschauer-Anzeige nicht zu unterscheiden.")
        .arg(team1, team2, colour);
}
QString NearColour(const QString &team1, const QString &colour1, const QString &team2, const QString &colour2)
{
    return QString::fromUtf8("%1 (%2) und %3 (%4) haben fast die gleiche Farbe: auf der Zuschauer-Anzeige kaum zu "
                             "unterscheiden.")
        .arg(team1, colour1, team2, colour2);
}

// The colour of a swatch as painted at 16 × 16, at a point given in parts of its size.
QRgb SwatchAt(const QIcon &icon, double x, double y)
{
    const QImage image = icon.pixmap(QSize(16, 16)).toImage();
    return image.isNull() ? 0xDEADBEEF : image.pixel(int(image.width() * x), int(image.height() * y));
}
QRgb SwatchCentre(const QIcon &icon) { return SwatchAt(icon, 0.5, 0.5); }
// The empty swatch of "no colour": see-through, but struck through inside its outline (so that
// it is not taken for white).
bool EmptySwatch(const QIcon &icon)
{
    const QImage image = icon.pixmap(QSize(16, 16)).toImage();
    int inked = 0;
    for (int y = 2; y < image.height() - 2; ++y)
        for (int x = 2; x < image.width() - 2; ++x)
            inked += qAlpha(image.pixel(x, y)) > 0;
    return qAlpha(SwatchAt(icon, 0.25, 0.25)) == 0 && inked > 0;
}

QString DeleteQuestion(const QString &name)
{
    return AerokickTexts::AskDeleteTeam(name);
}

} // namespace

class TeamsTest : public WindowTest {
protected:
    // Stores teams as rows, then restarts the window so that its lists show them.
    void StoreAndRestart(const std::vector<std::pair<QString, quint32>> &teams)
    {
        for (const auto &[name, colour] : teams)
            Rows(QString("INSERT INTO Teams (TeamName, TeamFarbe) VALUES (%1, %2)").arg(Quoted(name)).arg(colour));
        Open();
    }
    int IdOf(const QString &name)
    {
        const coretest::Rows r = Rows("SELECT ID FROM Teams WHERE TeamName = " + Quoted(name) + " ORDER BY ID");
        return r.size() == 1 ? r[0][0].toInt() : -2;
    }
    QString NameOf(int id)
    {
        const coretest::Rows r = Rows(QString("SELECT TeamName FROM Teams WHERE ID = %1").arg(id));
        return r.size() == 1 ? r[0][0].toString() : QString("<no row>");
    }
    qint64 ColourOf(int id)
    {
        const coretest::Rows r = Rows(QString("SELECT TeamFarbe FROM Teams WHERE ID = %1").arg(id));
        return r.size() == 1 ? r[0][0].toLongLong() : -1;
    }
    int TeamRows() { return Rows("SELECT COUNT(*) FROM Teams")[0][0].toInt(); }
    void Choose(QComboBox *cb, const QString &name)
    {
        const int i = cb->findText(name);
        ASSERT_GE(i, 0) << name.toStdString();
        cb->setCurrentIndex(i);
    }
    void ChoosePicker(TColorComboBox *picker, const QString &name)
    {
        const int i = picker->findText(name);
        ASSERT_GE(i, 0) << name.toStdString();
        picker->setCurrentIndex(i);
    }
    void Zurueck() { D().btTeamZurueck->click(); }
    // A failed row ends the lists: its message once, the query closed, both lists disabled and empty.
    void ExpectListsEndedBy(const char *message)
    {
        ASSERT_EQ(dialogs->messages.size(), 1u);
        EXPECT_TRUE(dialogs->messages[0].startsWith(message)) << dialogs->messages[0].toStdString();
        EXPECT_FALSE(D().FDQueryTeams->Active());
        for (QComboBox *cb : {D().cbAuswahlTeam1, D().cbAuswahlTeam2}) {
            EXPECT_FALSE(cb->isEnabled());
            EXPECT_EQ(cb->count(), 0);
        }
    }
    bool OnTeams() { return D().TabControl1->currentWidget() == D().tabTeams; }
};

// The lists show every stored team in the order of the query, each carrying its ID.
TEST_F(TeamsTest, ListsShowStoredTeamsInNameOrderWithTheirIds)
{
    StoreAndRestart({{"falken", 0}, {"Adler", 0}, {QString::fromUtf8("Ähre"), 0}, {"Zebra", 0}, {QString::fromUtf8("Bären"), 0}});
    const QStringList order = {"Adler", QString::fromUtf8("Bären"), "Zebra", "falken", QString::fromUtf8("Ähre")};
    for (QComboBox *cb : {D().cbAuswahlTeam1, D().cbAuswahlTeam2}) {
        SCOPED_TRACE(cb->objectName().toStdString());
        EXPECT_TRUE(cb->isEnabled());
        EXPECT_EQ(cb->currentIndex(), -1);
        ASSERT_EQ(Texts(cb), order);
        for (int i = 0; i < cb->count(); ++i)
            EXPECT_EQ(cb->itemData(i).toInt(), IdOf(order[i]));
    }
}

// Choosing takes the stored team into the match at once; the scoreboard follows only at "zurück".
TEST_F(TeamsTest, ChoosingTakesTheTeamAndZurueckShowsItOnTheScoreboard)
{
    StoreAndRestart({{"Adler", 0xFFFFCC00}, {"Falken", 0xFF00A000}});
    const QString board1 = D().lbNameTeam1->text();
    const quint32 circle1 = D().CircleTeam1->Fill();
    D().mnuTeamsAnlegen->trigger();
    EXPECT_EQ(D().edTeamName1->text(), "");
    EXPECT_EQ(D().rectTeamFarbe1->Fill(), 0xFFFF0000u);
    EXPECT_EQ(D().rectTeamFarbe2->Fill(), 0xFF0000FFu);

    Choose(D().cbAuswahlTeam1, "Adler");
    Choose(D().cbAuswahlTeam2, "Falken");
    EXPECT_EQ(S().GetTeam1()->Id(), IdOf("Adler"));
    EXPECT_EQ(S().GetTeam2()->Id(), IdOf("Falken"));
    EXPECT_EQ(D().edTeamName1->text(), "Adler");
    EXPECT_EQ(D().rectTeamFarbe1->Fill(), 0xFFFFCC00u);
    EXPECT_EQ(D().ColorComboBoxTeam1->currentText(), "Gold");
    EXPECT_EQ(D().ColorComboBoxTeam2->currentText(), QString::fromUtf8("Grün"));
    EXPECT_EQ(D().lbNameTeam1->text(), board1);
    EXPECT_EQ(D().CircleTeam1->Fill(), circle1);

    Zurueck();
    EXPECT_EQ(D().TabControl1->currentWidget(), D().tabMain);
    EXPECT_EQ(D().lbNameTeam1->text(), "Adler");
    EXPECT_EQ(D().lbNameTeam2->text(), "Falken");
    EXPECT_EQ(D().CircleTeam1->Fill(), 0xFFFFCC00u);
    EXPECT_EQ(D().CircleTeam2->Fill(), 0xFF00A000u);

    // Opening the tab again keeps the lists' selection. Edits of a stored team hold for the
    // match and the scoreboard only, until a "spielt" click marks the side as changed.
    D().mnuTeamsAnlegen->trigger();
    EXPECT_EQ(D().cbAuswahlTeam1->currentText(), "Adler");
    EXPECT_EQ(D().cbAuswahlTeam2->currentText(), "Falken");
    D().edTeamName1->setText("Adler!");
    ChoosePicker(D().ColorComboBoxTeam1, "Flieder");
    EXPECT_EQ(D().rectTeamFarbe1->Fill(), 0xFFDDA0DDu);
    EXPECT_EQ(S().GetTeam1()->TeamFarbe(), 0xFFFFCC00u); // the swatch only, until taken over
    Zurueck();
    EXPECT_EQ(D().lbNameTeam1->text(), "Adler!");
    EXPECT_EQ(D().CircleTeam1->Fill(), 0xFFDDA0DDu);
    EXPECT_EQ(NameOf(S().GetTeam1()->Id()), "Adler");
    EXPECT_EQ(ColourOf(S().GetTeam1()->Id()), 0xFFFFCC00LL);

    D().mnuTeamsAnlegen->trigger();
    EXPECT_FALSE(Access::Team1Changed(D()));
    D().cbSpielerAktiv[0][3]->click();
    EXPECT_TRUE(Access::Team1Changed(D()));
    EXPECT_FALSE(Access::Team2Changed(D()));
    D().edTeamName1->setText("Adler e.V.");
    Zurueck();
    EXPECT_EQ(NameOf(S().GetTeam1()->Id()), "Adler e.V.");
    EXPECT_EQ(TeamRows(), 2);
    EXPECT_TRUE(dialogs->messages.empty());
}

// Two names count as the same team when they differ only in the case of A-Z.
TEST_F(TeamsTest, ZurueckRefusesTheSameNameFoldingOnlyAToZ)
{
    struct Case {
        const char *name1, *name2;
        bool same;
    };
    const Case cases[] = {
        {"Adler", "ADLER", true},
        {"adler", "aDLER", true},
        {"", "", true},
        {"Müller", "MÜLLER", false},
        {"Straße", "STRASSE", false},
        {"Adler", "Adler ", false},
        {"", "Falken", false},
    };
    for (const Case &c : cases) {
        const QString n1 = QString::fromUtf8(c.name1), n2 = QString::fromUtf8(c.name2);
        SCOPED_TRACE(("'" + n1 + "' / '" + n2 + "'").toStdString());
        Open();
        const int before = TeamRows();
        D().mnuTeamsAnlegen->trigger();
        D().edTeamName1->setText(n1);
        D().edTeamName2->setText(n2);
        Zurueck();
        if (c.same) {
            EXPECT_EQ(dialogs->messages, std::vector<QString>{cSame});
            EXPECT_TRUE(OnTeams());
            EXPECT_EQ(S().GetTeam1()->Id(), -1);
            EXPECT_EQ(S().GetTeam1()->TeamName(), "");
            EXPECT_EQ(TeamRows(), before);
        } else {
            EXPECT_TRUE(dialogs->messages.empty());
            EXPECT_FALSE(OnTeams());
            // New teams are stored with their names as typed, the empty one included.
            EXPECT_EQ(TeamRows(), before + 2);
            EXPECT_EQ(NameOf(S().GetTeam1()->Id()), n1);
            EXPECT_EQ(NameOf(S().GetTeam2()->Id()), n2);
            EXPECT_EQ(D().lbNameTeam2->text(), n2);
        }
    }
}

// The same stored team in both lists is refused whatever the edits say: chosen in the second list
// at once (the list goes back), named alike at "zurück".
TEST_F(TeamsTest, ZurueckRefusesTheSameStoredTeam)
{
    StoreAndRestart({{"Adler", 0}, {"ADLER", 0}, {"Falken", 0}});
    struct Case {
        const char *list1, *list2, *edit2;
        bool same;
    };
    const Case cases[] = {
        {"Adler", "Adler", "Falken", true},
        {"Adler", "ADLER", nullptr, true},
        {"Adler", "Falken", nullptr, false},
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(std::string(c.list1) + " / " + c.list2);
        Open();
        D().mnuTeamsAnlegen->trigger();
        Choose(D().cbAuswahlTeam1, c.list1);
        const qint64 team2 = S().GetTeam2()->Id();
        Choose(D().cbAuswahlTeam2, c.list2);
        if (std::string(c.list1) == c.list2) {
            EXPECT_EQ(dialogs->messages, std::vector<QString>{cSame});
            EXPECT_NE(D().cbAuswahlTeam2->currentText(), c.list2) << "the list goes back";
            EXPECT_EQ(S().GetTeam2()->Id(), team2);
            EXPECT_EQ(TeamRows(), 3);
            continue;
        }
        if (c.edit2)
            D().edTeamName2->setText(c.edit2);
        Zurueck();
        EXPECT_EQ(OnTeams(), c.same);
        EXPECT_EQ(dialogs->messages, c.same ? std::vector<QString>{cSame} : std::vector<QString>{});
        EXPECT_EQ(D().lbNameTeam2->text() == c.list2, !c.same);
        EXPECT_EQ(TeamRows(), 3);
    }
}

// Append on either side, chosen by the image's toolbar.
TEST_F(TeamsTest, AppendStoresANewRowAlsoForAStoredTeam)
{
    struct Side {
        QComboBox *TAerokickMainDlg::*list;
        QLineEdit *TAerokickMainDlg::*edit;
        TColorComboBox *TAerokickMainDlg::*picker;
        QPushButton *TAerokickMainDlg::*append;
        TCircleShape *TAerokickMainDlg::*circle;
        QLabel *TAerokickMainDlg::*board;
        int team;
    };
    const Side sides[] = {
        {&TAerokickMainDlg::cbAuswahlTeam1, &TAerokickMainDlg::edTeamName1, &TAerokickMainDlg::ColorComboBoxTeam1,
         &TAerokickMainDlg::imAppendTeam, &TAerokickMainDlg::CircleTeam1, &TAerokickMainDlg::lbNameTeam1, 1},
        {&TAerokickMainDlg::cbAuswahlTeam2, &TAerokickMainDlg::edTeamName2, &TAerokickMainDlg::ColorComboBoxTeam2,
         &TAerokickMainDlg::imAppendTeam2, &TAerokickMainDlg::CircleTeam2, &TAerokickMainDlg::lbNameTeam2, 2},
    };
    StoreAndRestart({{"Adler", 0xFFFF0000}});
    const int adler = IdOf("Adler");
    for (const Side &s : sides) {
        SCOPED_TRACE(s.team);
        Open();
        dialogs->messages.clear();
        D().mnuTeamsAnlegen->trigger();
        Choose(D().*s.list, "Adler");
        TTeam *team = s.team == 1 ? S().GetTeam1() : S().GetTeam2();
        ASSERT_EQ(team->Id(), adler);
        const QString name = QString("Adler %1").arg(s.team);
        (D().*s.edit)->setText(name);
        ChoosePicker(D().*s.picker, "Petrol");
        const int rows = TeamRows();
        (D().*s.append)->click();
        EXPECT_TRUE(dialogs->messages.empty()) << "saved without a box to click away";
        EXPECT_EQ(D().lbTeamStatus->text(), cSaved + " (" + name + ")");
        EXPECT_EQ(TeamRows(), rows + 1);
        EXPECT_GT(team->Id(), adler);
        EXPECT_EQ(NameOf(team->Id()), name);
        EXPECT_EQ(ColourOf(team->Id()), 0xFF008080LL);
        EXPECT_EQ(NameOf(adler), "Adler");
        EXPECT_EQ(ColourOf(adler), 0xFFFF0000LL);
        EXPECT_EQ((D().*s.board)->text(), name);
        EXPECT_EQ((D().*s.circle)->Fill(), 0xFF008080u);
        // Both lists were refilled and list the new team.
        EXPECT_GE(D().cbAuswahlTeam1->findText(name), 0);
        EXPECT_GE(D().cbAuswahlTeam2->findText(name), 0);
        // The other side's team is untouched.
        EXPECT_EQ((s.team == 1 ? S().GetTeam2() : S().GetTeam1())->Id(), -1);
    }
}

// After a save the side's list shows the team the side has now, the one just stored, never an
// empty list: stored as a new team with nothing chosen or over a chosen team, and stored by
// "zurück" from a typed name (the page opened again shows it). The other side's list stays.
TEST_F(TeamsTest, AfterASaveTheListShowsTheSavedTeam)
{
    enum class Save { AsNew, Zurueck };
    struct Case {
        const char *trace;
        int side;
        const char *chosen; // the stored team chosen first, if any
        const char *typed;
        Save save;
    };
    const Case cases[] = {
        {"new team, nothing chosen", 1, nullptr, "Kraniche", Save::AsNew},
        {"new team over a chosen one", 2, "Adler", "Adler II", Save::AsNew},
        {"zurueck stores a typed team", 1, nullptr, "Milane", Save::Zurueck},
        {"zurueck, second side", 2, nullptr, "Reiher", Save::Zurueck},
    };
    StoreAndRestart({{"Adler", 0xFFFF0000}, {"Falken", 0xFF0000FF}});
    for (const Case &c : cases) {
        SCOPED_TRACE(c.trace);
        Open();
        QComboBox *list = c.side == 1 ? D().cbAuswahlTeam1 : D().cbAuswahlTeam2;
        QComboBox *other = c.side == 1 ? D().cbAuswahlTeam2 : D().cbAuswahlTeam1;
        QLineEdit *edit = c.side == 1 ? D().edTeamName1 : D().edTeamName2;
        D().mnuTeamsAnlegen->trigger();
        Choose(other, "Falken");
        if (c.chosen)
            Choose(list, c.chosen);
        edit->setText(c.typed);
        if (c.save == Save::AsNew)
            (c.side == 1 ? D().imAppendTeam : D().imAppendTeam2)->click();
        else
            Zurueck();
        ASSERT_TRUE(dialogs->messages.empty()) << dialogs->messages[0].toStdString();
        const TTeam *team = c.side == 1 ? S().GetTeam1() : S().GetTeam2();
        ASSERT_GT(team->Id(), 0);
        ASSERT_EQ(NameOf(int(team->Id())), c.typed);
        for (const bool reopened : {false, true}) {
            SCOPED_TRACE(reopened ? "page opened again" : "right after the save");
            if (reopened)
                D().mnuTeamsAnlegen->trigger();
            else if (c.save == Save::Zurueck)
                continue; // the page is left
            EXPECT_EQ(list->currentText(), QString(c.typed));
            EXPECT_EQ(list->currentData().toLongLong(), team->Id());
            EXPECT_EQ(edit->text(), QString(c.typed));
            EXPECT_EQ(other->currentText(), "Falken");
        }
    }
}

// The team buttons say in words what they do, with a tooltip that says more; Tab reaches them and
// Space presses them, as a click would.
TEST_F(TeamsTest, TeamButtonsSayWhatTheyDoAndWorkFromTheKeyboard)
{
    using W = TAerokickMainDlg;
    struct Case {
        QPushButton *TAerokickMainDlg::*button;
        const char *text;
    };
    const Case cases[] = {{&W::imClearTeam, "Leeren"},   {&W::imAppendTeam, "Als neues Team speichern"},
                          {&W::imDeleteTeam, "Löschen"}, {&W::ImageTeamClear2, "Leeren"},
                          {&W::imAppendTeam2, "Als neues Team speichern"}, {&W::imDeleteTeam2, "Löschen"}};
    D().activateWindow();
    D().mnuTeamsAnlegen->trigger();
    QCoreApplication::processEvents();
    for (const Case &c : cases) {
        QPushButton *b = D().*c.button;
        SCOPED_TRACE(b->objectName().toStdString());
        EXPECT_EQ(b->text(), QString::fromUtf8(c.text));
        EXPECT_FALSE(b->icon().isNull());
        EXPECT_FALSE(b->toolTip().isEmpty());
        EXPECT_NE(b->toolTip(), b->text());
        EXPECT_TRUE(b->isVisible());
        EXPECT_GE(b->width(), b->sizeHint().width()) << "the text is cut";
        EXPECT_TRUE(b->focusPolicy() & Qt::TabFocus);
    }

    // From the name field on with Tab to "Als neues Team speichern", and Space stores the team.
    D().edTeamName1->setFocus(Qt::TabFocusReason);
    D().edTeamName1->setText("Kraniche");
    QStringList walked;
    while (D().focusWidget() != D().imAppendTeam && walked.size() < 5) {
        QTest::keyClick(D().focusWidget(), Qt::Key_Tab);
        walked << D().focusWidget()->objectName();
    }
    ASSERT_EQ(walked.join(' ').toStdString(), "ColorComboBoxTeam1 imClearTeam imAppendTeam");
    const int rows = TeamRows();
    QTest::keyClick(D().imAppendTeam, Qt::Key_Space);
    EXPECT_EQ(TeamRows(), rows + 1);
    EXPECT_EQ(NameOf(int(S().GetTeam1()->Id())), "Kraniche");
    EXPECT_TRUE(dialogs->messages.empty());
}

// A blank name is refused, focus goes back to the edit, and the lists are refilled all the same.
TEST_F(TeamsTest, BlankAppendAsksForANameAndRefillsTheLists)
{
    struct Case {
        const char *name;
        bool side2;
    };
    const Case cases[] = {{"", false}, {"   ", true}, {"\t ", false}, {" \x01", true}};
    int n = 0;
    for (const Case &c : cases) {
        SCOPED_TRACE(n);
        dialogs->messages.clear();
        D().mnuTeamsAnlegen->trigger();
        QLineEdit *ed = c.side2 ? D().edTeamName2 : D().edTeamName1;
        QLineEdit *other = c.side2 ? D().edTeamName1 : D().edTeamName2;
        ed->setText(QString::fromUtf8(c.name));
        other->setFocus();
        ASSERT_EQ(D().focusWidget(), other);
        // A row the lists do not know yet shows up only through a refill.
        const QString probe = QString("Probe %1").arg(++n);
        Rows("INSERT INTO Teams (TeamName) VALUES (" + Quoted(probe) + ")");
        const int rows = TeamRows();
        (c.side2 ? D().imAppendTeam2 : D().imAppendTeam)->click();
        EXPECT_EQ(dialogs->messages, std::vector<QString>{cNoName});
        EXPECT_EQ(D().focusWidget(), ed);
        EXPECT_EQ(TeamRows(), rows);
        EXPECT_EQ(S().GetTeam1()->Id(), -1);
        EXPECT_EQ(S().GetTeam2()->Id(), -1);
        EXPECT_GE(D().cbAuswahlTeam1->findText(probe), 0);
        EXPECT_GE(D().cbAuswahlTeam2->findText(probe), 0);
    }
}

// Clearing a side empties its list choice, name and players; the team stays in the match and
// the colour, the picker and the "spielt" flag of the side are left as they were.
TEST_F(TeamsTest, ClearEmptiesOnlyItsOwnSideInputs)
{
    StoreAndRestart({{"Adler", 0xFFFFD700}, {"Falken", 0xFF228B22}});
    struct Side {
        QPushButton *TAerokickMainDlg::*clear;
        QComboBox *TAerokickMainDlg::*list;
        QLineEdit *TAerokickMainDlg::*name;
        TColorComboBox *TAerokickMainDlg::*picker;
        TRectangleShape *TAerokickMainDlg::*swatch;
        const char *team;
    };
    using W = TAerokickMainDlg;
    const Side sides[] = {
        {&W::imClearTeam, &W::cbAuswahlTeam1, &W::edTeamName1, &W::ColorComboBoxTeam1, &W::rectTeamFarbe1, "Adler"},
        {&W::ImageTeamClear2, &W::cbAuswahlTeam2, &W::edTeamName2, &W::ColorComboBoxTeam2, &W::rectTeamFarbe2,
         "Falken"},
    };
    for (int n = 0; n < 2; ++n) {
        SCOPED_TRACE(testing::Message() << "side " << n + 1);
        const Side &s = sides[n];
        const Side &other = sides[1 - n];
        D().mnuTeamsAnlegen->trigger();
        Choose(D().*s.list, s.team);
        Choose(D().*other.list, other.team);
        const int id = IdOf(s.team);
        for (int i = 0; i < 10; ++i)
            D().edSpieler[n][i]->setText(QString("Spieler %1").arg(i));
        D().cbSpielerAktiv[n][3]->click(); // the side's "spielt" flag is set by a click
        const bool changed1 = Access::Team1Changed(D()), changed2 = Access::Team2Changed(D());
        const QString picker = (D().*s.picker)->currentText();
        const quint32 swatch = (D().*s.swatch)->Fill();

        (D().*s.clear)->click();
        EXPECT_EQ((D().*s.list)->currentIndex(), -1);
        EXPECT_EQ((D().*s.name)->text(), "");
        for (int i = 0; i < 10; ++i) {
            EXPECT_EQ(D().edSpieler[n][i]->text(), "");
            EXPECT_FALSE(D().cbSpielerAktiv[n][i]->isChecked());
        }
        EXPECT_EQ(Access::Team1Changed(D()), changed1);
        EXPECT_EQ(Access::Team2Changed(D()), changed2);
        EXPECT_EQ((D().*s.picker)->currentText(), picker);
        EXPECT_EQ((D().*s.swatch)->Fill(), swatch);
        EXPECT_EQ((n == 0 ? S().GetTeam1() : S().GetTeam2())->Id(), id);
        // The other side is untouched.
        EXPECT_EQ((D().*other.list)->currentText(), other.team);
        EXPECT_EQ((D().*other.name)->text(), other.team);
        EXPECT_TRUE(dialogs->messages.empty());
    }
}

// Delete asks with the edit's name; No keeps everything, Yes deletes and drops the team from
// the match, and "zurück" then stores it anew from the inputs.
TEST_F(TeamsTest, DeleteAsksAndOnlyYesDeletes)
{
    StoreAndRestart({{"Adler", 0xFFFFD700}, {"Falken", 0xFF228B22}});
    const int adler = IdOf("Adler"), falken = IdOf("Falken");
    D().mnuTeamsAnlegen->trigger();

    // No selection: no question at all (an unscripted one would fail the test).
    D().imDeleteTeam2->click();
    Choose(D().cbAuswahlTeam2, "Falken");
    D().ImageTeamClear2->click();
    EXPECT_EQ(D().cbAuswahlTeam2->currentIndex(), -1);
    EXPECT_EQ(D().edTeamName2->text(), "");
    EXPECT_EQ(S().GetTeam2()->Id(), falken); // clearing keeps the team
    D().imDeleteTeam2->click();
    EXPECT_TRUE(dialogs->questions.empty());

    Choose(D().cbAuswahlTeam1, "Adler");
    Choose(D().cbAuswahlTeam2, "Falken");
    D().edTeamName1->setText("Adler e.V.");
    dialogs->answers = {false, true};
    D().imDeleteTeam->click();
    ASSERT_EQ(dialogs->questions.size(), 1u);
    EXPECT_EQ(dialogs->questions[0], DeleteQuestion("Adler e.V."));
    EXPECT_EQ(NameOf(adler), "Adler");
    EXPECT_EQ(S().GetTeam1()->Id(), adler);
    EXPECT_EQ(D().cbAuswahlTeam1->currentText(), "Adler");
    EXPECT_TRUE(D().FDQueryTeams->Active());

    D().imDeleteTeam->click();
    ASSERT_EQ(dialogs->questions.size(), 2u);
    EXPECT_EQ(TeamRows(), 1);
    EXPECT_EQ(NameOf(adler), "<no row>");
    EXPECT_EQ(Texts(D().cbAuswahlTeam1), QStringList{"Falken"});
    EXPECT_EQ(Texts(D().cbAuswahlTeam2), QStringList{"Falken"});
    EXPECT_EQ(D().cbAuswahlTeam1->currentIndex(), -1);
    EXPECT_EQ(D().cbAuswahlTeam2->currentText(), "Falken");
    EXPECT_EQ(S().GetTeam1()->Id(), -1);
    EXPECT_EQ(S().GetTeam2()->Id(), falken);
    EXPECT_EQ(D().edTeamName1->text(), "Adler e.V.");

    Zurueck();
    EXPECT_FALSE(OnTeams());
    const int again = S().GetTeam1()->Id();
    EXPECT_GT(again, falken);
    EXPECT_EQ(NameOf(again), "Adler e.V.");
    EXPECT_EQ(ColourOf(again), 0xFFFFD700LL);
    EXPECT_EQ(TeamRows(), 2);
    EXPECT_TRUE(dialogs->messages.empty());
}

// The null entry gives the colour 0; stored, it reads back as the default of the loading side.
TEST_F(TeamsTest, NullColourReadsBackAsTheSideDefault)
{
    EXPECT_EQ(D().ColorComboBoxTeam1->currentText(), cNoColour);
    EXPECT_EQ(D().ColorComboBoxTeam2->currentText(), cNoColour);
    D().mnuTeamsAnlegen->trigger();
    ChoosePicker(D().ColorComboBoxTeam1, "Dunkelblau");
    ChoosePicker(D().ColorComboBoxTeam1, "Keine Farbe");
    EXPECT_EQ(D().rectTeamFarbe1->Fill(), 0x00000000u);
    D().edTeamName1->setText("Nacht");
    D().imAppendTeam->click();
    const int id = S().GetTeam1()->Id();
    EXPECT_EQ(ColourOf(id), 0);
    EXPECT_EQ(D().CircleTeam1->Fill(), 0x00000000u);

    Choose(D().cbAuswahlTeam2, "Nacht");
    EXPECT_EQ(S().GetTeam2()->TeamFarbe(), 0xFF0000FFu);
    EXPECT_EQ(D().rectTeamFarbe2->Fill(), 0xFF0000FFu);
    EXPECT_EQ(D().ColorComboBoxTeam2->currentText(), "Blau");
    Open();
    D().mnuTeamsAnlegen->trigger();
    Choose(D().cbAuswahlTeam1, "Nacht");
    EXPECT_EQ(S().GetTeam1()->TeamFarbe(), 0xFFFF0000u);
    EXPECT_EQ(D().rectTeamFarbe1->Fill(), 0xFFFF0000u);
    EXPECT_EQ(D().ColorComboBoxTeam1->currentText(), "Rot");
}

// A stored colour outside the list is shown as it is and kept: choosing the team, taking it into
// the match, storing it and choosing it again never put a listed colour in its place.
TEST_F(TeamsTest, AColourOutsideTheListIsShownAndKept)
{
    struct Case {
        quint32 colour;
        const char *shown;
    };
    const Case cases[] = {
        {0xFF123456, "Eigene Farbe (#123456)"},
        {0xFFDA70D6, "Eigene Farbe (#DA70D6)"}, // Orchid of the English list
        {0x80FF0000, "Eigene Farbe (#80FF0000)"},
    };
    StoreAndRestart({{"Falken", 0xFF0000FF}});
    for (const Case &c : cases) {
        SCOPED_TRACE(c.shown);
        const QString name = QString("Eigene %1").arg(c.colour, 8, 16);
        StoreAndRestart({{name, c.colour}});
        const int id = IdOf(name);
        D().mnuTeamsAnlegen->trigger();
        Choose(D().cbAuswahlTeam1, "Falken"); // the picker on a listed colour first
        EXPECT_EQ(D().ColorComboBoxTeam1->currentText(), "Blau");
        Choose(D().cbAuswahlTeam1, name);
        EXPECT_EQ(D().ColorComboBoxTeam1->currentText(), QString::fromUtf8(c.shown));
        EXPECT_EQ(D().ColorComboBoxTeam1->Color(), c.colour);
        EXPECT_EQ(D().rectTeamFarbe1->Fill(), c.colour);
        if (c.colour >> 24 == 0xFF)
            EXPECT_EQ(SwatchCentre(D().ColorComboBoxTeam1->itemIcon(D().ColorComboBoxTeam1->currentIndex())), c.colour);

        // Another colour chosen and the own one chosen back.
        ChoosePicker(D().ColorComboBoxTeam1, "Rot");
        EXPECT_EQ(D().rectTeamFarbe1->Fill(), 0xFFFF0000u);
        ChoosePicker(D().ColorComboBoxTeam1, c.shown);
        EXPECT_EQ(D().rectTeamFarbe1->Fill(), c.colour);

        // Stored again with a new name: the colour goes along unchanged.
        D().cbSpielerAktiv[0][0]->click();
        D().edTeamName1->setText(name + "!");
        D().edTeamName2->setText("Gegner");
        Zurueck();
        ASSERT_FALSE(OnTeams());
        EXPECT_EQ(NameOf(id), name + "!");
        EXPECT_EQ(ColourOf(id), qint64(c.colour));
        EXPECT_EQ(S().GetTeam1()->TeamFarbe(), c.colour);
        EXPECT_EQ(D().CircleTeam1->Fill(), c.colour);

        // Read back from the file by a new window.
        Open();
        D().mnuTeamsAnlegen->trigger();
        Choose(D().cbAuswahlTeam2, name + "!");
        EXPECT_EQ(D().ColorComboBoxTeam2->currentText(), QString::fromUtf8(c.shown));
        EXPECT_EQ(D().rectTeamFarbe2->Fill(), c.colour);
        Zurueck();
        EXPECT_EQ(ColourOf(id), qint64(c.colour));
        EXPECT_TRUE(dialogs->messages.empty());
    }
}

// Each team in the lists, open or closed, shows a swatch of its stored colour; a team stored
// without one shows an empty swatch. The swatches stay through a refill.
TEST_F(TeamsTest, TeamListsShowASwatchOfEachTeam)
{
    const std::pair<QString, quint32> teams[] = {{"Adler", 0xFFFFCC00}, {"Falken", 0xFF123456}, {"Nacht", 0}};
    StoreAndRestart({std::begin(teams), std::end(teams)});
    for (int refill = 0; refill < 2; ++refill) {
        SCOPED_TRACE(refill);
        for (QComboBox *cb : {D().cbAuswahlTeam1, D().cbAuswahlTeam2}) {
            SCOPED_TRACE(cb->objectName().toStdString());
            ASSERT_EQ(cb->count(), 3);
            auto *popup = qobject_cast<QListView *>(cb->view());
            ASSERT_TRUE(popup);
            for (int i = 0; i < 3; ++i) {
                SCOPED_TRACE(teams[i].first.toStdString());
                ASSERT_EQ(cb->itemText(i), teams[i].first);
                const QIcon closed = cb->itemIcon(i);
                const QIcon open = qvariant_cast<QIcon>(
                    popup->model()->index(i, popup->modelColumn()).data(Qt::DecorationRole));
                for (const QIcon &icon : {closed, open}) {
                    ASSERT_FALSE(icon.isNull());
                    if (teams[i].second == 0)
                        EXPECT_TRUE(EmptySwatch(icon));
                    else
                        EXPECT_EQ(SwatchCentre(icon), teams[i].second);
                }
            }
        }
        D().imAppendTeam->click(); // a blank name: refused, but the lists are refilled
        dialogs->messages.clear();
    }
}

// What the board cannot show is said in the status line with its reason, for the teams as chosen,
// coloured and named on the page; no box is put in the operator's way.
TEST_F(TeamsTest, StatusLineWarnsOfColoursTheBoardCannotShow)
{
    const QString baeren = QString::fromUtf8("Bären"), weiss = QString::fromUtf8("Weiß");
    StoreAndRestart({{"Adler", 0xFFFF0000},
                     {baeren, 0xFF0000FF},
                     {"Schnee", 0xFFFFFFFF},
                     {"Elfen", 0xFFFFFFF0},
                     {QString::fromUtf8("Füchse"), 0xFFFF0000},
                     {QString::fromUtf8("Löwen"), 0xFFFFA500},
                     {"Tiger", 0xFFFF8C00},
                     {"Geier", 0xFF8B0000}});
    struct Case {
        const char *team1, *team2;
        QString expected;
    };
    const Case cases[] = {
        {"Adler", "Bären", ""},
        {"Adler", "Geier", ""}, // red and dark red are told apart
        {"Schnee", "Bären", TooLight("Schnee", weiss)},
        {"Adler", "Elfen", TooLight("Elfen", "Eigene Farbe (#FFFFF0)")},
        {"Adler", "Füchse", SameColour("Adler", QString::fromUtf8("Füchse"), "Rot")},
        {"Löwen", "Tiger", NearColour(QString::fromUtf8("Löwen"), "Eigene Farbe (#FFA500)", "Tiger", "Orange")},
        {"Schnee", "Elfen", BothTooLight("Schnee", weiss, "Elfen", "Eigene Farbe (#FFFFF0)")},
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(std::string(c.team1) + " / " + c.team2);
        Open();
        D().mnuTeamsAnlegen->trigger();
        Choose(D().cbAuswahlTeam1, QString::fromUtf8(c.team1));
        Choose(D().cbAuswahlTeam2, QString::fromUtf8(c.team2));
        EXPECT_EQ(D().lbTeamStatus->text(), c.expected);
        EXPECT_TRUE(dialogs->messages.empty());
    }

    // The colour boxes and the names as edited count, not only the stored teams.
    Open();
    D().mnuTeamsAnlegen->trigger();
    Choose(D().cbAuswahlTeam1, "Schnee");
    Choose(D().cbAuswahlTeam2, baeren);
    ASSERT_EQ(D().lbTeamStatus->text(), TooLight("Schnee", weiss));
    ChoosePicker(D().ColorComboBoxTeam1, "Gelb"); // light, but its hue shows
    EXPECT_EQ(D().lbTeamStatus->text(), "");
    ChoosePicker(D().ColorComboBoxTeam2, "Gelb");
    EXPECT_EQ(D().lbTeamStatus->text(), SameColour("Schnee", baeren, "Gelb"));
    D().edTeamName1->setText("Sonne");
    EXPECT_EQ(D().lbTeamStatus->text(), SameColour("Sonne", baeren, "Gelb"));
    D().edTeamName2->clear();
    EXPECT_EQ(D().lbTeamStatus->text(), SameColour("Sonne", "Team 2", "Gelb"));
    ChoosePicker(D().ColorComboBoxTeam2, weiss);
    EXPECT_EQ(D().lbTeamStatus->text(), TooLight("Team 2", weiss));

    // A save is reported first, the warning stays behind it; the page opened again starts afresh.
    D().edTeamName2->setText("Wolken");
    D().imAppendTeam2->click();
    EXPECT_EQ(D().lbTeamStatus->text(), cSaved + " (Wolken) " + TooLight("Wolken", weiss));
    ChoosePicker(D().ColorComboBoxTeam2, "Blau");
    EXPECT_EQ(D().lbTeamStatus->text(), cSaved + " (Wolken)");
    ChoosePicker(D().ColorComboBoxTeam2, weiss);
    Zurueck();
    D().mnuTeamsAnlegen->trigger();
    EXPECT_EQ(D().lbTeamStatus->text(), TooLight("Wolken", weiss));
    EXPECT_TRUE(dialogs->messages.empty());
}

// German names, each with its swatch, then the null colour; a colour outside the list gets one
// entry of its own instead of being passed over.
TEST(ColorComboBoxTest, GermanNamesWithSwatchesThenNoColourAndOwnColours)
{
    TColorComboBox picker;
    const int listed = picker.count();
    EXPECT_GE(listed, 31);
    EXPECT_LE(listed, 42);
    const char *expected[] = {"Rot",   "Dunkelrot", "Orange", "Gelb",  "Gold",    "Hellgrün", "Grün",  "Dunkelgrün", "Türkis",
                              "Hellblau", "Blau", "Dunkelblau", "Violett", "Pink", "Braun", "Grau", "Schwarz", "Weiß"};
    for (const char *name : expected)
        EXPECT_GE(picker.findText(QString::fromUtf8(name)), 0) << name;
    for (const char *english : {"Aliceblue", "Red", "Blue", "White", "Null"})
        EXPECT_LT(picker.findText(english), 0) << english;
    QSet<QString> names;
    for (int i = 0; i < listed; ++i) {
        SCOPED_TRACE(picker.itemText(i).toStdString());
        names.insert(picker.itemText(i));
        const quint32 value = picker.itemData(i).value<quint32>();
        // The swatch shows the item's colour (the empty one none at all).
        if (value == 0)
            EXPECT_TRUE(EmptySwatch(picker.itemIcon(i)));
        else
            EXPECT_EQ(SwatchCentre(picker.itemIcon(i)), value);
    }
    EXPECT_EQ(names.size(), listed) << "every name once";
    EXPECT_EQ(picker.itemText(listed - 1), cNoColour);
    EXPECT_EQ(picker.itemData(listed - 1).value<quint32>(), 0u);
    // The sides' own colours have a name.
    picker.setCurrentIndex(picker.findText("Rot"));
    EXPECT_EQ(picker.Color(), 0xFFFF0000u);
    picker.setCurrentIndex(picker.findText("Blau"));
    EXPECT_EQ(picker.Color(), 0xFF0000FFu);
    picker.setCurrentIndex(-1);
    EXPECT_EQ(picker.Color(), 0u);

    struct Case {
        quint32 colour;
        const char *shown;
    };
    const Case cases[] = {
        {0xFFFF0000, "Rot"},
        {0x00000000, "Keine Farbe"},
        {0xFF123456, "Eigene Farbe (#123456)"},
        {0xFF00FFFF, "Eigene Farbe (#00FFFF)"}, // Aqua of the English list
        {0x80FF0000, "Eigene Farbe (#80FF0000)"}, // alpha counts
        {0x00FF0000, "Eigene Farbe (#00FF0000)"},
        {0xFFFFFFFF, "Weiß"},
        {0xFF123456, "Eigene Farbe (#123456)"},
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(c.shown);
        picker.SetColor(c.colour);
        EXPECT_EQ(picker.currentText(), QString::fromUtf8(c.shown));
        EXPECT_EQ(picker.Color(), c.colour);
        EXPECT_LE(picker.count(), listed + 1) << "one entry for an own colour at most";
        if (c.colour >> 24 == 0xFF)
            EXPECT_EQ(SwatchCentre(picker.itemIcon(picker.currentIndex())), c.colour);
    }
}

// Quotes, format characters, SQL text, emoji and over-long input are plain data everywhere.
TEST_F(TeamsTest, NamesArePlainData)
{
    const QString eagle = QString::fromUtf8("🦅");
    struct Case {
        const char *trace;
        QString typed, kept;
    };
    const Case cases[] = {
        {"quotes", R"(O'Brien "Die Adler")", R"(O'Brien "Die Adler")"},
        {"format", "100% %s %1 %d \\n", "100% %s %1 %d \\n"},
        {"sql", "x'); DROP TABLE Teams; --", "x'); DROP TABLE Teams; --"},
        {"emoji", QString::fromUtf8("⚽ Fußball ") + eagle, QString::fromUtf8("⚽ Fußball ") + eagle},
        {"long", QString(150, 'x'), QString(100, 'x')},
        {"pair at the cut", QString(99, 'y') + eagle + "zz", QString(99, 'y') + eagle},
        {"emoji only", eagle.repeated(101), eagle.repeated(100)},
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(c.trace);
        Open();
        D().mnuTeamsAnlegen->trigger();
        D().edTeamName1->setText(c.typed);
        EXPECT_EQ(D().edTeamName1->text(), c.kept);
        D().imAppendTeam->click();
        const int id = S().GetTeam1()->Id();
        ASSERT_GT(id, 0);
        EXPECT_EQ(NameOf(id), c.kept);
        EXPECT_EQ(S().GetTeam1()->TeamName(), c.kept);
        const int listed = D().cbAuswahlTeam1->findData(id);
        ASSERT_GE(listed, 0);
        EXPECT_EQ(D().cbAuswahlTeam1->itemText(listed), c.kept);
        EXPECT_EQ(D().cbAuswahlTeam1->currentIndex(), listed) << "the list shows the team saved";
        // Chosen again from the list, the name comes from the stored row.
        D().cbAuswahlTeam1->setCurrentIndex(-1);
        D().edTeamName1->clear();
        D().cbAuswahlTeam1->setCurrentIndex(listed);
        EXPECT_EQ(D().edTeamName1->text(), c.kept);
        dialogs->answers = {false};
        D().imDeleteTeam->click();
        ASSERT_FALSE(dialogs->questions.empty());
        EXPECT_EQ(dialogs->questions.back(), DeleteQuestion(c.kept));
        D().edTeamName2->setText("Gegner");
        Zurueck();
        EXPECT_FALSE(OnTeams());
        EXPECT_EQ(D().lbNameTeam1->text(), c.kept);
        EXPECT_EQ(Rows("SELECT COUNT(*) FROM sqlite_master WHERE name = 'Teams'")[0][0].toInt(), 1);
    }
    // At the limit, typing adds nothing and a paste keeps what fits, wherever the cursor is.
    D().mnuTeamsAnlegen->trigger();
    QLineEdit *ed = D().edTeamName1;
    ed->setText(QString(100, 'x'));
    ed->setCursorPosition(50);
    QTest::keyClicks(ed, "abc");
    EXPECT_EQ(ed->text(), QString(100, 'x'));
    ed->setText(QString(98, 'x'));
    ed->setCursorPosition(10);
    ed->insert(eagle + "abc");
    EXPECT_EQ(ed->text(), QString(10, 'x') + eagle + "a" + QString(88, 'x'));
    ed->setText(QString(99, 'x'));
    ed->setCursorPosition(10);
    ed->insert("b" + eagle);
    EXPECT_EQ(ed->text(), QString(10, 'x') + "b" + QString(89, 'x'));
}

// A refill keeps each list on its team by ID and never runs the choosing handler.
TEST_F(TeamsTest, RefillKeepsTheChosenTeamsAndTakesNoOtherOne)
{
    StoreAndRestart({{QString::fromUtf8("Bären"), 0}, {"Falken", 0}, {"Geier", 0}});
    const int falken = IdOf("Falken");
    D().mnuTeamsAnlegen->trigger();
    Choose(D().cbAuswahlTeam1, "Falken");
    Choose(D().cbAuswahlTeam2, QString::fromUtf8("Bären"));
    D().edTeamName1->setText("Falken bearbeitet");
    QSignalSpy changes1(D().cbAuswahlTeam1, &QComboBox::currentIndexChanged);

    // "Aal" sorts first: an index kept by position would now point to another team. The list of
    // the side that stored it shows the new team, which that side now has.
    D().edTeamName2->setText("Aal");
    D().imAppendTeam2->click();
    EXPECT_EQ(Texts(D().cbAuswahlTeam1).first(), "Aal");
    EXPECT_EQ(D().cbAuswahlTeam1->currentText(), "Falken");
    EXPECT_EQ(D().cbAuswahlTeam2->currentText(), "Aal");
    EXPECT_EQ(D().edTeamName1->text(), "Falken bearbeitet");
    EXPECT_EQ(S().GetTeam1()->Id(), falken);
    EXPECT_EQ(S().GetTeam1()->TeamName(), "Falken");
    EXPECT_EQ(S().GetTeam2()->TeamName(), "Aal");

    // A deletion refill: the deleted team's list loses its selection, the other keeps its own.
    dialogs->answers = {true};
    D().imDeleteTeam2->click();
    EXPECT_EQ(D().cbAuswahlTeam2->currentIndex(), -1);
    EXPECT_EQ(D().cbAuswahlTeam1->currentText(), "Falken");
    EXPECT_EQ(S().GetTeam1()->Id(), falken);
    EXPECT_EQ(D().edTeamName1->text(), "Falken bearbeitet");
    EXPECT_EQ(changes1.count(), 0);
}

// A step that fails after the first rows (the colour of every team from "Team 290" on
// overflows, beyond the rows a list reads at first) is reported with SQLite's text and code
// instead of ending the lists early.
TEST_F(TeamsTest, AFailureAfterTheFirstRowsIsReportedNotAShorterList)
{
    Rows("ALTER TABLE Teams RENAME TO StoredTeams");
    Rows("CREATE INDEX StoredTeamsByName ON StoredTeams (TeamName)"); // rows come one step at a time
    Rows("WITH RECURSIVE n(i) AS (SELECT 0 UNION ALL SELECT i + 1 FROM n WHERE i < 299) "
         "INSERT INTO StoredTeams (TeamName) SELECT printf('Team %03d', i) FROM n");
    Rows("CREATE VIEW Teams AS SELECT ID, TeamName, CASE WHEN TeamName >= 'Team 290' "
         "THEN abs(-9223372036854775807 - 1) ELSE TeamFarbe END AS TeamFarbe FROM StoredTeams");
    Open();
    ExpectListsEndedBy("integer overflow (SQLite-Code 1)");
}

// More teams than the lists read at opening: one further down is found by typing its name into
// the list, also before any team is chosen, and stays chosen through a refill.
TEST_F(TeamsTest, ATeamFurtherDownALongListIsFoundAndKept)
{
    Rows("WITH RECURSIVE n(i) AS (SELECT 0 UNION ALL SELECT i + 1 FROM n WHERE i < 2999) "
         "INSERT INTO Teams (TeamName, TeamFarbe) SELECT printf('Elf%04d', i), 0 FROM n");
    Open();
    ASSERT_TRUE(D().FDQueryTeams->Active());
    ASSERT_LT(D().cbAuswahlTeam1->count(), 3000) << "the long list is no longer read in part";

    // From the last team read so far, a typed letter goes on to the next one, not round to the first.
    QComboBox *second = D().cbAuswahlTeam2;
    const int last = second->count() - 1;
    second->setCurrentIndex(last);
    QTest::keyClick(second, Qt::Key_E);
    EXPECT_EQ(second->currentText(), QString("Elf%1").arg(last + 1, 4, 10, QChar('0')));

    ASSERT_EQ(D().cbAuswahlTeam1->currentIndex(), -1);
    QTest::keyClicks(D().cbAuswahlTeam1, "Elf25");
    EXPECT_EQ(D().cbAuswahlTeam1->currentText(), "Elf2500");
    EXPECT_EQ(S().GetTeam1()->TeamName(), "Elf2500");

    D().edTeamName2->clear();
    D().imAppendTeam2->click(); // a blank name: refused, but the lists are refilled
    EXPECT_EQ(D().cbAuswahlTeam1->currentText(), "Elf2500");
    EXPECT_EQ(D().cbAuswahlTeam1->currentData().toLongLong(), IdOf("Elf2500"));
}

// A row that fails beyond the rows read at opening is reported when the list reaches it, and
// the lists end as after a failure at opening.
TEST_F(TeamsTest, AFailureFurtherDownALongListIsReportedWhenReached)
{
    Rows("ALTER TABLE Teams RENAME TO StoredTeams");
    Rows("CREATE INDEX StoredTeamsByName ON StoredTeams (TeamName)"); // rows come one step at a time
    Rows("WITH RECURSIVE n(i) AS (SELECT 0 UNION ALL SELECT i + 1 FROM n WHERE i < 2999) "
         "INSERT INTO StoredTeams (TeamName) SELECT printf('Team %04d', i) FROM n");
    Rows("CREATE VIEW Teams AS SELECT ID, TeamName, CASE WHEN TeamName >= 'Team 2990' "
         "THEN abs(-9223372036854775807 - 1) ELSE TeamFarbe END AS TeamFarbe FROM StoredTeams");
    Open();
    ASSERT_TRUE(dialogs->messages.empty());
    ASSERT_TRUE(D().FDQueryTeams->Active());

    QComboBox *cb = D().cbAuswahlTeam1;
    cb->showPopup();
    for (int i = 0; i < 50 && dialogs->messages.empty(); ++i) {
        QTest::keyClick(cb->view(), Qt::Key_End);
        QCoreApplication::processEvents();
    }
    cb->hidePopup();
    ExpectListsEndedBy("integer overflow (SQLite-Code 1)");

    // Filled again (a blank name refused), the lists can be used again.
    dialogs->messages.clear();
    D().imAppendTeam2->click();
    EXPECT_TRUE(D().FDQueryTeams->Active());
    EXPECT_TRUE(D().cbAuswahlTeam1->isEnabled());
    EXPECT_TRUE(D().cbAuswahlTeam2->isEnabled());
}

// The open list shows the names as the closed one does, also after a refill.
TEST_F(TeamsTest, OpenListShowsTheNames)
{
    StoreAndRestart({{"Adler", 0}, {"Falken", 0}});
    for (int refill = 0; refill < 2; ++refill) {
        SCOPED_TRACE(refill);
        for (QComboBox *cb : {D().cbAuswahlTeam1, D().cbAuswahlTeam2}) {
            auto *popup = qobject_cast<QListView *>(cb->view());
            ASSERT_TRUE(popup);
            QStringList shown;
            for (int i = 0; i < cb->count(); ++i)
                shown << popup->model()->index(i, popup->modelColumn()).data().toString();
            EXPECT_EQ(shown, (QStringList{"Adler", "Falken"}));
        }
        D().imAppendTeam->click(); // a blank name: refused, but the lists are refilled
    }
}

// Without a database the lists are disabled and empty, and a failed store is reported.
TEST_F(TeamsTest, WithoutDatabaseStoringFailsWithAMessage)
{
    Close();
    ASSERT_TRUE(QFile::remove(cwd.Db()));
    ASSERT_TRUE(QDir(cwd.Path()).mkdir("Aerokick.db"));
    Open();
    ASSERT_FALSE(S().HasConnection());
    for (QComboBox *cb : {D().cbAuswahlTeam1, D().cbAuswahlTeam2}) {
        EXPECT_FALSE(cb->isEnabled());
        EXPECT_EQ(cb->count(), 0);
    }
    D().mnuTeamsAnlegen->trigger();
    D().cbAuswahlTeam1Change();
    D().cbAuswahlTeam2Change();
    EXPECT_EQ(S().GetTeam1()->Id(), -1);
    EXPECT_EQ(D().edTeamName1->text(), "");

    D().edTeamName1->setText("Adler");
    AsEvent(&D(), *dialogs, [this] { D().imAppendTeam->click(); });
    ASSERT_EQ(dialogs->messages.size(), 1u);
    // The store's own error, not a success or an empty box.
    EXPECT_TRUE(dialogs->messages[0].startsWith("Keine Verbindung zur Datenbank (SQLite-Code -1)"))
        << dialogs->messages[0].toStdString();
    EXPECT_EQ(D().cbAuswahlTeam1->count(), 0);

    D().edTeamName2->setText("Falken");
    AsEvent(&D(), *dialogs, [this] { D().btTeamZurueck->click(); });
    ASSERT_EQ(dialogs->messages.size(), 2u);
    EXPECT_TRUE(dialogs->messages[1].startsWith("Keine Verbindung zur Datenbank (SQLite-Code -1)"))
        << dialogs->messages[1].toStdString();
    EXPECT_TRUE(OnTeams());
    EXPECT_EQ(D().lbNameTeam1->text(), "Adler"); // taken over before the store failed
    EXPECT_EQ(S().GetTeam1()->Id(), -1);

    // The program goes on.
    D().mnuInfo->trigger();
    EXPECT_EQ(D().TabControl1->currentWidget(), D().tabInfo);
}
