// The Turnier page: its menu and key, "Neues Turnier…" with the keyboard, the plan and the group
// tables as the controller has them, "Nächstes Spiel" onto the board, the page with Tab alone and
// the tournament opened again at the next start. The rules themselves are the controller's tests.
#include "window_test_support.h"

#include <QFile>

#include <QTemporaryDir>

#include "AerokickAudience.h"

#include "AerokickTournamentPage.h"

#include <QDialog>
#include <QHeaderView>
#include <QListWidget>
#include <QMenuBar>
#include <QTableView>
#include <QTimer>

using namespace wintest;

void PrintTo(const QString &s, std::ostream *os) { *os << '"' << s.toStdString() << '"'; }

namespace {

QString Cell(const QTableView *v, int row, int column) { return v->model()->index(row, column).data().toString(); }
bool Bold(const QTableView *v, int row)
{
    return v->model()->index(row, 0).data(Qt::FontRole).value<QFont>().bold();
}
QChar Letter(const QString &text)
{
    const int amp = text.indexOf('&');
    return amp >= 0 && amp + 1 < text.size() ? text[amp + 1].toLower() : QChar();
}

using F = TFixtureTableModel;

} // namespace

class TournamentPageTest : public WindowTest {
protected:
    // Stored teams, their IDs in the order given.
    std::vector<qint64> StoreTeams(const QStringList &names)
    {
        std::vector<qint64> ids;
        for (const QString &n : names) {
            Rows(QString("INSERT INTO Teams (TeamName, TeamFarbe) VALUES ('%1', 4278190335)").arg(n));
            ids.push_back(Rows(QString("SELECT ID FROM Teams WHERE TeamName = '%1'").arg(n))[0][0].toLongLong());
        }
        return ids;
    }
    // A tournament made as "Neues Turnier…" makes it, and opened.
    void Create(const QStringList &teams, int groups, int qualifiers)
    {
        TNewTournament c;
        c.name = "Hallencup";
        c.date = QDate(2025, 3, 8);
        c.teams = StoreTeams(teams);
        c.groups = groups;
        c.qualifiersPerGroup = qualifiers;
        D().Tournament().Create(MakeTournament(c));
    }
    // Runs answer on the dialog that open() opens; a dialog left open is closed, so nothing hangs.
    void WithDialog(const QString &name, const std::function<void(QDialog &)> &answer, const std::function<void()> &open)
    {
        bool seen = false;
        QTimer::singleShot(0, [&] {
            auto *d = qobject_cast<QDialog *>(QApplication::activeModalWidget());
            if (!d)
                return;
            if (d->objectName() == name) {
                seen = true;
                answer(*d);
            }
            if (d->isVisible())
                d->reject();
        });
        open();
        QCoreApplication::processEvents();
        EXPECT_TRUE(seen) << name.toStdString();
    }
    QTableView *Table(const char *name) { return D().findChild<QTableView *>(name); }
    bool OnPage(QWidget *page) { return D().TabControl1->currentWidget() == page; }
    void Activate()
    {
        D().activateWindow();
        QApplication::setActiveWindow(&D());
    }
};

TEST(TournamentChoiceTest, SnakeOrderAndTheDefaultSlot)
{
    struct Case {
        std::vector<qint64> teams;
        int groups;
        std::vector<std::vector<qint64>> expected;
    } cases[] = {
        {{1, 2, 3, 4, 5, 6, 7, 8}, 2, {{1, 4, 5, 8}, {2, 3, 6, 7}}},
        {{1, 2, 3, 4, 5, 6}, 3, {{1, 6}, {2, 5}, {3, 4}}},
        {{1, 2, 3, 4, 5, 6, 7}, 3, {{1, 6, 7}, {2, 5}, {3, 4}}},
        {{1, 2, 3, 4}, 1, {{1, 2, 3, 4}}},
        {{1, 2}, 3, {{1}, {2}, {}}},
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(c.teams.size());
        EXPECT_EQ(SnakeGroups(c.teams, c.groups), c.expected);
    }
    // Three sets of the chosen length, whole minutes, and two to change teams.
    const std::pair<qint64, int> minutes[] = {{180000, 11}, {120000, 8}, {60000, 5}, {10000, 3}};
    for (const auto &[setMillis, slot] : minutes)
        EXPECT_EQ(DefaultMatchMinutes(setMillis), slot) << setMillis;
}

// "T&urnier" between "Match" and "Ansicht" with a letter of its own, its items each with theirs;
// Ctrl+N belongs to "Nächstes Spiel" alone, also against the scoreboard keys; Alt+U, S opens the page.
TEST_F(TournamentPageTest, MenuWithItsOwnLetterAndKey)
{
    const QList<QAction *> top = D().menuBar()->actions();
    std::set<QChar> letters;
    for (QAction *a : top)
        EXPECT_TRUE(letters.insert(Letter(a->text())).second) << a->text().toStdString();
    EXPECT_EQ(D().mnuTurnier->title(), "T&urnier");
    const auto at = [&top](QMenu *m) { return top.indexOf(m->menuAction()); };
    EXPECT_EQ(at(D().mnuTurnier), at(D().mnuMatch) + 1);
    EXPECT_EQ(at(D().mnuAnsicht), at(D().mnuTurnier) + 1);
    std::set<QChar> items;
    for (QAction *a : D().mnuTurnier->actions())
        if (!a->isSeparator())
            EXPECT_TRUE(items.insert(Letter(a->text())).second) << a->text().toStdString();
    EXPECT_EQ(items.size(), 6u);

    const QKeySequence ctrlN(Qt::CTRL | Qt::Key_N);
    EXPECT_EQ(D().mnuNaechstesSpiel->shortcut(), ctrlN);
    EXPECT_EQ(D().mnuNaechstesSpiel->shortcutContext(), Qt::ApplicationShortcut);
    for (QAction *a : D().findChildren<QAction *>())
        if (a != D().mnuNaechstesSpiel)
            EXPECT_FALSE(a->shortcuts().contains(ctrlN)) << a->objectName().toStdString();
    QString why;
    EXPECT_FALSE(D().Settings().SetKey(TAerokickAction::TorTeam1, ctrlN, &why));
    EXPECT_TRUE(why.contains(QString::fromUtf8("„Nächstes Spiel“"))) << why.toStdString();

    Activate();
    QTest::keyClick(&D(), Qt::Key_U, Qt::AltModifier);
    ASSERT_TRUE(D().mnuTurnier->isVisible()) << "Alt+U opens the menu";
    QTest::keyClick(D().mnuTurnier, Qt::Key_S);
    EXPECT_TRUE(OnPage(D().tabTurnier));
    EXPECT_EQ(D().lbTurnierName->text(), QString::fromUtf8("Kein Turnier geöffnet"));
    // Without a tournament, the key says so.
    QTest::keyClick(&D(), Qt::Key_N, Qt::ControlModifier);
    EXPECT_EQ(dialogs->messages, std::vector<QString>{"Kein Turnier geöffnet."});
}

// Four teams chosen with the keyboard; a knockout of three teams is refused with the dialog left
// open, two from the group make a final: six group fixtures and the final, one table.
TEST_F(TournamentPageTest, NewTournamentWithTheKeyboardShowsItsPlanAndTable)
{
    const QStringList names = {"Adler", QString::fromUtf8("Bären"), "Falken", QString::fromUtf8("Wölfe")};
    StoreTeams(names);
    WithDialog(
        "dlgNeuesTurnier",
        [&](QDialog &d) {
            EXPECT_EQ(d.findChild<QSpinBox *>("spSpielMinuten")->value(), 11) << "three 3-minute sets and two minutes";
            QTest::keyClicks(d.findChild<QLineEdit *>("edTurnierName"), "Hallencup");
            auto *teams = d.findChild<QListWidget *>("lwTurnierTeams");
            ASSERT_EQ(teams->count(), 4);
            QApplication::setActiveWindow(&d);
            QTest::keyClick(&d, Qt::Key_T, Qt::AltModifier);
            ASSERT_EQ(d.focusWidget(), teams) << "Alt+T, the label's letter, goes to the list";
            for (int i = 0; i < 4; ++i) {
                QTest::keyClick(teams, Qt::Key_Space);
                QTest::keyClick(teams, Qt::Key_Down);
            }
            auto *ko = d.findChild<QComboBox *>("cbKoRunde");
            ko->setCurrentIndex(ko->findData(1));
            d.findChild<QSpinBox *>("spBesteNaechste")->setValue(2);
            QTest::keyClick(d.focusWidget(), Qt::Key_Return);
            ASSERT_EQ(dialogs->messages.size(), 1u);
            EXPECT_TRUE(dialogs->messages[0].contains("gewählt sind 4 Teams für 1 Gruppen und 3 Teams"))
                << dialogs->messages[0].toStdString();
            EXPECT_TRUE(d.isVisible()) << "the choices stay to be put right";
            ko->setCurrentIndex(ko->findData(2));
            d.findChild<QSpinBox *>("spBesteNaechste")->setValue(0);
            QTest::keyClick(d.focusWidget(), Qt::Key_Return);
            EXPECT_FALSE(d.isVisible());
        },
        [&] { D().mnuNeuesTurnier->trigger(); });
    ASSERT_TRUE(D().Tournament().HasTournament());
    EXPECT_TRUE(OnPage(D().tabTurnier));
    EXPECT_TRUE(D().lbTurnierName->text().startsWith("Turnier: Hallencup, ")) << D().lbTurnierName->text().toStdString();

    QTableView *plan = D().tvSpielplan;
    ASSERT_EQ(plan->model()->rowCount(), 7);
    std::map<QString, int> games;
    for (int row = 0; row < 6; ++row) {
        SCOPED_TRACE(row);
        EXPECT_EQ(Cell(plan, row, F::Nr), QString::number(row + 1));
        EXPECT_TRUE(Cell(plan, row, F::Runde).startsWith("Runde ")) << Cell(plan, row, F::Runde).toStdString();
        for (int side : {F::Team1, F::Team2})
            ++games[Cell(plan, row, side)];
        EXPECT_EQ(Cell(plan, row, F::Status), row == 0 ? QString::fromUtf8("als Nächstes") : "offen");
        EXPECT_EQ(Bold(plan, row), row == 0);
    }
    for (const QString &n : names)
        EXPECT_EQ(games[n], 3) << n.toStdString();
    EXPECT_EQ(Cell(plan, 6, F::Runde), "Finale");
    EXPECT_EQ(Cell(plan, 6, F::Team1), "1. Platz");
    EXPECT_EQ(Cell(plan, 6, F::Team2), "2. Platz");
    EXPECT_EQ(Cell(plan, 0, F::Beginn), "10:00");
    EXPECT_EQ(Cell(plan, 1, F::Beginn), "10:14") << "11 minutes a fixture and 3 of break";
    QTableView *table = Table("tvTabelleA");
    ASSERT_NE(table, nullptr);
    EXPECT_EQ(Table("tvTabelleB"), nullptr);
    ASSERT_EQ(table->model()->rowCount(), 4);
    EXPECT_EQ(Cell(table, 0, TStandingsTableModel::Platz), "1.") << "nothing played: all four share the first rank";
    EXPECT_EQ(Cell(table, 3, TStandingsTableModel::Platz), "1.");
}

// Six teams in two groups: snake order, a table each, the knockout named by its sources.
TEST_F(TournamentPageTest, TwoGroupsTwoTablesAndTheKnockoutBySource)
{
    Create({"T1", "T2", "T3", "T4", "T5", "T6"}, 2, 2);
    D().mnuTurnierSeite->trigger();
    QTableView *plan = D().tvSpielplan;
    ASSERT_EQ(plan->model()->rowCount(), 10) << "2 × 3 group fixtures, two semi-finals, third place, final";
    EXPECT_EQ(Cell(plan, 0, F::Runde), "Gruppe A, Runde 1");
    const std::pair<const char *, QStringList> groups[] = {{"tvTabelleA", {"T1", "T4", "T5"}},
                                                           {"tvTabelleB", {"T2", "T3", "T6"}}};
    for (const auto &[name, teams] : groups) {
        QTableView *t = Table(name);
        ASSERT_NE(t, nullptr) << name;
        QStringList shown;
        for (int row = 0; row < t->model()->rowCount(); ++row)
            shown << Cell(t, row, TStandingsTableModel::Team);
        shown.sort();
        EXPECT_EQ(shown, teams) << name;
    }
    EXPECT_EQ(Table("tvTabelleC"), nullptr);
    QStringList knockout;
    for (int row = 6; row < 10; ++row)
        knockout << Cell(plan, row, F::Runde) + ": " + Cell(plan, row, F::Team1) + " – " + Cell(plan, row, F::Team2);
    EXPECT_TRUE(knockout.contains(QString::fromUtf8("Halbfinale: 1. Gruppe A – 2. Gruppe B"))) << knockout.join(" | ").toStdString();
    EXPECT_TRUE(knockout.contains(QString::fromUtf8("Finale: Sieger Spiel 7 – Sieger Spiel 8")) ||
                knockout.contains(QString::fromUtf8("Finale: Sieger Spiel 8 – Sieger Spiel 7")))
        << knockout.join(" | ").toStdString();
}

// Ctrl+N from the Turnier page: the next fixture's teams on the board, its row "läuft" and bold;
// while a set runs the key only says why it waits; with everything decided it says so.
TEST_F(TournamentPageTest, NextMatchKeyPutsTheFixtureOnTheBoard)
{
    Create({"Adler", QString::fromUtf8("Bären"), "Falken"}, 1, 0);
    D().mnuTurnierSeite->trigger();
    Activate();
    QTableView *plan = D().tvSpielplan;
    ASSERT_EQ(plan->model()->rowCount(), 3);
    const QString team1 = Cell(plan, 0, F::Team1), team2 = Cell(plan, 0, F::Team2);
    QTest::keyClick(&D(), Qt::Key_N, Qt::ControlModifier);
    EXPECT_TRUE(dialogs->messages.empty());
    EXPECT_TRUE(OnPage(D().tabMain));
    EXPECT_EQ(D().lbNameTeam1->text(), team1);
    EXPECT_EQ(D().lbNameTeam2->text(), team2);
    EXPECT_EQ(Cell(plan, 0, F::Status), QString::fromUtf8("läuft"));
    EXPECT_TRUE(Bold(plan, 0));
    EXPECT_EQ(Cell(plan, 1, F::Status), QString::fromUtf8("als Nächstes"));
    EXPECT_TRUE(Bold(plan, 1));
    EXPECT_FALSE(Bold(plan, 2));

    D().btStartClick();
    QTest::keyClick(&D(), Qt::Key_N, Qt::ControlModifier);
    ASSERT_EQ(dialogs->messages.size(), 1u);
    EXPECT_EQ(dialogs->messages[0], QString::fromUtf8("Es läuft noch ein Satz. Nächstes Spiel erst nach dem Satz."));
    EXPECT_EQ(D().lbNameTeam1->text(), team1);
    D().btStartClick(); // given up

    for (int number = 1; number <= 3; ++number)
        ASSERT_TRUE(D().Tournament().Forfeit(number, 0, {2, 0}, {0, 0})) << number;
    EXPECT_EQ(Cell(plan, 0, F::Ergebnis), "kampflos 2:0");
    QTest::keyClick(&D(), Qt::Key_N, Qt::ControlModifier);
    ASSERT_EQ(dialogs->messages.size(), 2u);
    EXPECT_EQ(dialogs->messages[1], "Alle Spiele des Turniers sind gespielt.");
}

// Ctrl+T and Ctrl+L put the tournament's tables or next fixtures on the audience window (opened for it),
// the same key again the board; the rotation in the menu and on the settings page is one setting.
TEST_F(TournamentPageTest, AudienceKeysShowTheTablesAndTheNextFixtures)
{
    Activate();
    QTest::keyClick(&D(), Qt::Key_T, Qt::ControlModifier);
    ASSERT_EQ(dialogs->messages.size(), 1u);
    EXPECT_EQ(dialogs->messages[0], QString::fromUtf8("Kein Turnier geöffnet."));
    Create({"Adler", QString::fromUtf8("Bären"), "Falken"}, 1, 0);
    QTest::keyClick(&D(), Qt::Key_T, Qt::ControlModifier);
    TAudienceWindow *audience = TAerokickMainDlgTestAccess::Audience(D());
    ASSERT_NE(audience, nullptr);
    EXPECT_TRUE(audience->isVisible());
    EXPECT_EQ(audience->Shown(), TAudienceWindow::TBetween::Standings);
    QTest::keyClick(&D(), Qt::Key_L, Qt::ControlModifier);
    EXPECT_EQ(audience->Shown(), TAudienceWindow::TBetween::NextFixtures);
    QTest::keyClick(&D(), Qt::Key_L, Qt::ControlModifier);
    EXPECT_EQ(audience->Shown(), TAudienceWindow::TBetween::Board);
    D().mnuZuschauerWechsel->trigger();
    EXPECT_TRUE(D().cbZuschauerWechsel->isChecked());
    EXPECT_TRUE(D().Settings().AudienceRotation());
    D().spinZuschauerSekunden->setValue(7);
    EXPECT_EQ(D().Settings().AudienceRotationSeconds(), 7);
    D().cbZuschauerWechsel->setChecked(false);
    EXPECT_FALSE(D().mnuZuschauerWechsel->isChecked());
    EXPECT_FALSE(D().Settings().AudienceRotation());
}

// The desk's files from the menu: the tournament's PDF and the tables' CSV, written where the file
// dialog said; the archive writes a match's report.
TEST_F(TournamentPageTest, SheetsFromTheMenuAndTheArchive)
{
    Create({"Adler", QString::fromUtf8("Bären"), "Falken"}, 1, 0);
    QTemporaryDir out;
    dialogs->fileNames.push_back(out.filePath("turnier.pdf"));
    D().mnuTurnierPdf->trigger();
    dialogs->fileNames.push_back(out.filePath("tabelle.csv"));
    D().mnuTabelleCsv->trigger();
    EXPECT_TRUE(dialogs->messages.empty()) << (dialogs->messages.empty() ? "" : dialogs->messages[0].toStdString());
    QFile pdf(out.filePath("turnier.pdf"));
    ASSERT_TRUE(pdf.open(QIODevice::ReadOnly));
    EXPECT_TRUE(pdf.read(5).startsWith("%PDF-"));
    QFile csv(out.filePath("tabelle.csv"));
    ASSERT_TRUE(csv.open(QIODevice::ReadOnly));
    const QByteArray text = csv.readAll();
    EXPECT_TRUE(text.contains("Platz") && text.contains("Adler")) << text.toStdString();
    EXPECT_EQ(text.count("\r\n"), 4) << "a head and a line per team";
    // No match shown in the archive: said, nothing asked.
    D().btSpielberichtClick();
    ASSERT_EQ(dialogs->messages.size(), 1u);
    EXPECT_EQ(dialogs->messages[0], QString::fromUtf8("Bitte zuerst ein Match im Archiv auswählen."));
}

// "Kampflos werten…" on the chosen row: the second side wins in the plan's order of sides, the
// row stays chosen through the new rendering; "Kampflos zurücknehmen" opens it again.
TEST_F(TournamentPageTest, ForfeitFromTheChosenRowKeepsTheChoice)
{
    Create({"Adler", QString::fromUtf8("Bären"), "Falken", QString::fromUtf8("Wölfe")}, 1, 0);
    D().mnuTurnierSeite->trigger();
    QTableView *plan = D().tvSpielplan;
    plan->setFocus();
    QTest::keyClick(plan, Qt::Key_Down);
    QTest::keyClick(plan, Qt::Key_Down);
    ASSERT_EQ(plan->currentIndex().row(), 2);
    const QString loser = Cell(plan, 2, F::Team1), winner = Cell(plan, 2, F::Team2);
    WithDialog(
        "dlgKampflos",
        [&](QDialog &d) {
            auto *side = d.findChild<QComboBox *>("cbKampflosSieger");
            EXPECT_EQ(side->itemText(1), winner);
            EXPECT_EQ(d.findChild<QSpinBox *>("spKampflosSaetzeSieger")->value(), 2) << "the tournament's forfeit score";
            side->setCurrentIndex(1);
            d.findChild<QSpinBox *>("spKampflosToreSieger")->setValue(5);
            QTest::keyClick(side, Qt::Key_Return);
        },
        [&] { D().btKampflos->click(); });
    EXPECT_TRUE(dialogs->messages.empty());
    EXPECT_EQ(Cell(plan, 2, F::Ergebnis), "kampflos 0:2, 0:5 Tore");
    EXPECT_EQ(Cell(plan, 2, F::Status), "beendet");
    EXPECT_EQ(plan->currentIndex().row(), 2) << "the choice stays on the fixture";
    EXPECT_EQ(plan->selectionModel()->selectedRows().size(), 1);
    QTableView *table = Table("tvTabelleA");
    EXPECT_EQ(Cell(table, 0, TStandingsTableModel::Team), winner);
    EXPECT_EQ(Cell(table, 0, TStandingsTableModel::Punkte), "2");
    EXPECT_EQ(Cell(table, 0, TStandingsTableModel::Saetze), "2:0");
    EXPECT_EQ(Cell(table, 0, TStandingsTableModel::Diff), "+5");
    EXPECT_EQ(Cell(table, 3, TStandingsTableModel::Team), loser);
    EXPECT_TRUE(D().lbTurnierStatus->text().contains(winner));

    D().btKampflosZurueck->click();
    EXPECT_EQ(Cell(plan, 2, F::Status), "offen");
    EXPECT_EQ(Cell(plan, 2, F::Ergebnis), "");
    EXPECT_EQ(plan->currentIndex().row(), 2);
}

// Tab walks the page: the plan, its buttons, each group's table, the withdrawal, "zurück"; each
// stop has a name a screen reader says.
TEST_F(TournamentPageTest, TabWalksThePlanButtonsAndTables)
{
    Create({"T1", "T2", "T3", "T4", "T5", "T6"}, 2, 0);
    D().mnuTurnierSeite->trigger();
    Activate();
    ASSERT_EQ(QApplication::focusWidget(), D().tvSpielplan);
    QStringList walked{D().tvSpielplan->objectName()};
    // Until the focus leaves the page: the window itself takes it there, for the scoreboard's keys.
    for (int i = 0; i < 12; ++i) {
        QTest::keyClick(QApplication::focusWidget(), Qt::Key_Tab);
        QWidget *f = QApplication::focusWidget();
        ASSERT_NE(f, nullptr);
        if (!D().tabTurnier->isAncestorOf(f))
            break;
        EXPECT_FALSE(f->accessibleName().isEmpty()) << f->objectName().toStdString();
        walked << f->objectName();
    }
    EXPECT_EQ(walked, QStringList({"tvSpielplan", "btNaechstesSpiel", "btSeitenTauschen", "btVerschieben", "btKampflos",
                                   "btKampflosZurueck", "btTeamFestlegen", "tvTabelleA", "tvTabelleB",
                                   "btTeamZurueckziehen", "btTurnierZurueck"}));
    QTest::keyClick(QApplication::focusWidget(), Qt::Key_Tab);
    EXPECT_EQ(QApplication::focusWidget(), D().tvSpielplan) << "and round again";
}

// The tournament open when the window closed opens again; one deleted since is left closed, quietly.
TEST_F(TournamentPageTest, TheLastTournamentOpensAgainAtStart)
{
    settings = std::make_shared<TAerokickSettings>(nullptr);
    Open();
    Create({"Adler", QString::fromUtf8("Bären")}, 1, 0);
    const qint64 id = D().Tournament().Tournament().id;
    EXPECT_EQ(D().Settings().LastTournament(), id);
    Open();
    ASSERT_TRUE(D().Tournament().HasTournament());
    EXPECT_EQ(D().Tournament().Tournament().id, id);
    EXPECT_EQ(D().tvSpielplan->model()->rowCount(), 1);
    EXPECT_TRUE(D().lbTurnierName->text().contains("Hallencup"));

    AerokickTournamentStore::Delete(S().DBManager(), id);
    Open();
    EXPECT_FALSE(D().Tournament().HasTournament());
    EXPECT_TRUE(dialogs->messages.empty());
    EXPECT_EQ(D().Settings().LastTournament(), -1);
}
