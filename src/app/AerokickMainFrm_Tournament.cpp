// Turnier page: the plan, the group tables and the organiser's decisions; "Neues Turnier…" and
// "Turnier öffnen…". Every rule is the tournament controller's: the page shows its state and
// turns keys into its commands.
#include "AerokickMainFrm.h"
#include "AerokickTexts.h"
#include "AerokickExport.h"
#include "AerokickTournamentCsv.h"
#include "AerokickTournamentSheets.h"

#include "AerokickDB.h"
#include "AerokickDateTime.h"
#include "AerokickTournamentPage.h"
#include "AerokickTournamentPlan.h"
#include "AerokickAudience.h"
#include "AerokickSettings.h"
#include "AerokickWidgets.h"

#include <QDir>
#include <QStandardPaths>
#include <QRegularExpression>
#include <QBoxLayout>
#include <QCheckBox>
#include <QColor>
#include <QComboBox>
#include <QDateEdit>
#include <QDialogButtonBox>
#include <QFont>
#include <QFormLayout>
#include <QGroupBox>
#include <QGridLayout>
#include <QHeaderView>
#include <QItemSelectionModel>
#include <QLabel>
#include <QLineEdit>
#include <QListWidget>
#include <QPushButton>
#include <QRadioButton>
#include <QScrollBar>
#include <QSpinBox>
#include <QSqlQuery>
#include <QTableView>
#include <QTimeEdit>

#include <algorithm>
#include <cmath>
#include <stdexcept>

// ---- the plan and the tables as models ----

namespace {

// A team as the page names it: a withdrawn one says so.
QString ShownTeam(const TTournamentController &c, qint64 team)
{
    // A null entry, meaning the controller knows no entry for this id, shows the plain name; only
    // an entry flagged withdrawn gets the suffix.
    const TTournamentEntry *e = c.Tournament().Entry(team);
    const QString name = c.TeamName(team);
    return e && e->withdrawn ? TFixtureTableModel::tr("%1 (zurückgezogen)").arg(name) : name;
}

// Two counts joined as "a:b", e.g. 3 and 1 give "3:1"; used for sets, goals and forfeit scores on
// the plan and in the tables.
QString Pair(int a, int b) { return QStringLiteral("%1:%2").arg(a).arg(b); }

} // namespace

// Only a reference to the controller is kept, so the controller must outlive the model; nothing is
// read until Reload sets the row count.
TFixtureTableModel::TFixtureTableModel(const TTournamentController &tournament, QObject *parent)
    : QAbstractTableModel(parent), fTournament(tournament)
{
}

// The row count is the cached fRows, not the live fixture count, so a view sees a changed plan
// only after Reload; as a flat table, any valid parent has no children.
int TFixtureTableModel::rowCount(const QModelIndex &parent) const { return parent.isValid() ? 0 : fRows; }
int TFixtureTableModel::columnCount(const QModelIndex &parent) const { return parent.isValid() ? 0 : ColumnCount; }

// A full reset around the new count: views lose their current index here, which
// ReloadKeepingChoice puts back by fixture id. Without a tournament the table is empty.
void TFixtureTableModel::Reload()
{
    beginResetModel();
    fRows = fTournament.HasTournament() ? int(fTournament.Tournament().fixtures.size()) : 0;
    endResetModel();
}

// Indexes fixtures[row] unchecked, so callers must bound the row first, as data does. The state's
// vectors (teams, results, states) are checked against their own sizes, and the fixture's own
// fields stand in when they are shorter.
QString TFixtureTableModel::Text(int row, int column) const
{
    const TTournament &t = fTournament.Tournament();
    const TTournamentState &s = fTournament.State();
    const TFixture &f = t.fixtures[size_t(row)];
    const size_t r = size_t(row);
    switch (column) {
    case Nr:
        return QString::number(f.number);
    case Runde:
        // Knockout fixtures carry a negative group and are named by their stage instead of a
        // round.
        if (f.group < 0)
            return StageText(f.stage);
        // The group's name is shown only with more than one group and an index in range; a single
        // group shows just the round.
        if (t.groups.size() > 1 && size_t(f.group) < t.groups.size())
            return tr("Gruppe %1, Runde %2").arg(t.groups[size_t(f.group)]).arg(f.round);
        return tr("Runde %1").arg(f.round);
    case Feld:
        return QString::number(f.field);
    case Beginn:
        // Start plus the fixture's minute offset, multiplied in qint64: start 10:00 and
        // startMinute 75 give "11:15".
        return t.start.addSecs(qint64(f.startMinute) * 60).toString(QStringLiteral("HH:mm"));
    case Team1:
    case Team2: {
        // Side 0 is Team 1, side 1 is Team 2, the same indices the state's team pairs and the
        // sources use.
        const size_t side = column == Team1 ? 0 : 1;
        // The state's resolved team wins over the fixture's own; a negative id means the team is
        // not known yet, and SourceText then says where it will come from, given the group count.
        const qint64 id = r < s.teams.size() ? s.teams[r][side] : f.team[side];
        return id >= 0 ? ShownTeam(fTournament, id) : SourceText(f.source[side], int(t.groups.size()));
    }
    case Ergebnis: {
        // A forfeit is shown before any stored result; the goals are named only when either of
        // them is nonzero, e.g. sets 2:0 with goals 0:0 give "kampflos 2:0", with goals 5:0
        // "kampflos 2:0, 5:0 Tore".
        if (f.forfeit) {
            if (f.forfeitGoals[0] == 0 && f.forfeitGoals[1] == 0)
                return tr("kampflos %1").arg(Pair(f.forfeitSets[0], f.forfeitSets[1]));
            return tr("kampflos %1, %2 Tore")
                .arg(Pair(f.forfeitSets[0], f.forfeitSets[1]), Pair(f.forfeitGoals[0], f.forfeitGoals[1]));
        }
        // The result is present only when the slot for this row holds one.
        if (r < s.results.size() && s.results[r]) {
            TFixtureResult res = *s.results[r];
            // In the plan's order of sides, whichever side the match had the team on.
            if (r < s.teams.size() && res.team[0] == s.teams[r][1] && res.team[1] == s.teams[r][0]) {
                // Swapped only when the result's teams are exactly the plan's pair reversed: plan
                // A against B, result stored as B against A with sets 2:1, shows as 1:2 so A's
                // count comes first. A result whose teams match neither order is shown as stored.
                std::swap(res.sets[0], res.sets[1]);
                std::swap(res.goals[0], res.goals[1]);
            }
            return tr("%1 Sätze, %2 Tore").arg(Pair(res.sets[0], res.sets[1]), Pair(res.goals[0], res.goals[1]));
        }
        // needsDecision holds row indices; a drawn fixture waiting on the organiser gets this text
        // instead of an empty cell.
        if (std::find(s.needsDecision.begin(), s.needsDecision.end(), row) != s.needsDecision.end())
            return tr("unentschieden, Entscheidung fehlt");
        // Nothing played and nothing pending: the cell stays empty.
        return {};
    }
    case Status: {
        // The computed state is preferred; the fixture's own state is used only when the state
        // vector has no entry for the row.
        const TFixtureState state = r < s.states.size() ? s.states[r] : f.state;
        if (state == TFixtureState::Running)
            return tr("läuft");
        if (state == TFixtureState::Finished)
            return tr("beendet");
        // Said in words as well as in bold: a screen reader does not read the bold.
        return row == s.next ? tr("als Nächstes") : tr("offen");
    }
    }
    // Reached only for a column outside the enum.
    return {};
}

QVariant TFixtureTableModel::data(const QModelIndex &index, int role) const
{
    // Checks both the cached count and the live fixture count, since the controller's plan can
    // change between Reload calls; any mismatch gives an empty QVariant rather than an
    // out-of-range read.
    if (!index.isValid() || !fTournament.HasTournament() || index.row() >= fRows ||
        size_t(index.row()) >= fTournament.Tournament().fixtures.size())
        return {};
    const int row = index.row();
    switch (role) {
    case Qt::DisplayRole:
    case Qt::ToolTipRole:
    case Qt::AccessibleTextRole:
        // Display, tooltip and accessible text share Text, so a screen reader hears exactly what
        // the cell shows.
        return Text(row, index.column());
    case Qt::UserRole:
        // The fixture's id, not its number: CurrentId and ReloadKeepingChoice find the same
        // fixture by it after the plan is renumbered.
        return fTournament.Tournament().fixtures[size_t(row)].id;
    case Qt::FontRole:
        // Both the next fixture and the one on the board are bold; only the one on the board also
        // gets a background.
        if (row == fTournament.State().next || row == fTournament.CurrentFixture()) {
            QFont bold;
            bold.setBold(true);
            return bold;
        }
        return {};
    case Qt::BackgroundRole:
        // The fixture on the board stands out among the rows, the next one only by its weight.
        if (row == fTournament.CurrentFixture())
            return QColor(0xFF, 0xF2, 0xB3);
        return {};
    case Qt::ForegroundRole:
        // A fixed text colour to go with the fixed background of the row on the board, so that row
        // does not take the palette's text colour.
        if (row == fTournament.CurrentFixture())
            return QColor(Qt::black);
        return {};
    case Qt::TextAlignmentRole:
        // Short numeric columns centred; teams, round, result and status left aligned.
        if (index.column() == Nr || index.column() == Feld || index.column() == Beginn)
            return int(Qt::AlignCenter);
        return int(Qt::AlignLeft | Qt::AlignVCenter);
    }
    return {};
}

QVariant TFixtureTableModel::headerData(int section, Qt::Orientation orientation, int role) const
{
    // Only horizontal display and tooltip text are answered here; every other role and the
    // vertical header go to the base class.
    if (orientation != Qt::Horizontal || (role != Qt::DisplayRole && role != Qt::ToolTipRole))
        return QAbstractTableModel::headerData(section, orientation, role);
    switch (section) {
    case Nr: return tr("Nr.");
    case Runde: return tr("Runde");
    case Feld: return tr("Feld");
    case Beginn: return tr("Beginn");
    case Team1: return tr("Team 1");
    case Team2: return tr("Team 2");
    case Ergebnis: return tr("Ergebnis");
    case Status: return tr("Status");
    }
    return {};
}

// The group index is fixed for the model's life; MakeGroupTables makes new models when the groups
// change.
TStandingsTableModel::TStandingsTableModel(const TTournamentController &tournament, int group, QObject *parent)
    : QAbstractTableModel(parent), fTournament(tournament), fGroup(group)
{
}

int TStandingsTableModel::rowCount(const QModelIndex &parent) const { return parent.isValid() ? 0 : fRows; }
int TStandingsTableModel::columnCount(const QModelIndex &parent) const { return parent.isValid() ? 0 : ColumnCount; }

// Rows are the length of this group's table in the controller's state; no tournament or a group
// index past the tables gives 0.
void TStandingsTableModel::Reload()
{
    beginResetModel();
    const auto &tables = fTournament.State().tables;
    fRows = fTournament.HasTournament() && size_t(fGroup) < tables.size() ? int(tables[size_t(fGroup)].size()) : 0;
    endResetModel();
}

QVariant TStandingsTableModel::data(const QModelIndex &index, int role) const
{
    const auto &tables = fTournament.State().tables;
    // Bounded against the cached count and the live table alike, as in the plan model, so a stale
    // view never reads past the table.
    if (!index.isValid() || !fTournament.HasTournament() || size_t(fGroup) >= tables.size() || index.row() >= fRows ||
        size_t(index.row()) >= tables[size_t(fGroup)].size())
        return {};
    const TStandingRow &r = tables[size_t(fGroup)][size_t(index.row())];
    // The team id lets ReloadKeepingChoice keep the same team chosen when the ranking changes.
    if (role == Qt::UserRole)
        return r.team;
    if (role == Qt::TextAlignmentRole)
        return int(index.column() == Team ? Qt::AlignLeft | Qt::AlignVCenter : Qt::AlignCenter);
    // The points column is bold in every row, whatever the role asked for the other columns.
    if (role == Qt::FontRole && index.column() == Punkte) {
        QFont bold;
        bold.setBold(true);
        return bold;
    }
    // Any other role, such as background, is left to the view.
    if (role != Qt::DisplayRole && role != Qt::ToolTipRole && role != Qt::AccessibleTextRole)
        return {};
    switch (index.column()) {
    // Teams that share a rank both show it.
    case Platz: return QStringLiteral("%1.").arg(r.rank);
    case Team: return ShownTeam(fTournament, r.team);
    // Counts go back as ints; the view turns them into text.
    case Spiele: return r.played;
    case Siege: return r.won;
    case Unentschieden: return r.drawn;
    case Niederlagen: return r.lost;
    case Saetze: return Pair(r.setsFor, r.setsAgainst);
    case Tore: return Pair(r.goalsFor, r.goalsAgainst);
    case Diff: {
        const int d = r.GoalDifference();
        // Positive differences get an explicit plus: 5 shows as "+5", -5 as "-5", 0 as "0".
        return d > 0 ? QStringLiteral("+%1").arg(d) : QString::number(d);
    }
    case Punkte: return r.points;
    }
    return {};
}

QVariant TStandingsTableModel::headerData(int section, Qt::Orientation orientation, int role) const
{
    if (orientation != Qt::Horizontal || (role != Qt::DisplayRole && role != Qt::ToolTipRole))
        return QAbstractTableModel::headerData(section, orientation, role);
    // The header shows abbreviations and its tooltip the full word, e.g. "Sp." hovers as "Spiele";
    // columns without an abbreviation show the same text in both.
    const bool shortText = role == Qt::DisplayRole;
    switch (section) {
    case Platz: return tr("Platz");
    case Team: return tr("Team");
    case Spiele: return shortText ? tr("Sp.") : tr("Spiele");
    case Siege: return shortText ? tr("S") : tr("Siege");
    case Unentschieden: return shortText ? tr("U") : tr("Unentschieden");
    case Niederlagen: return shortText ? tr("N") : tr("Niederlagen");
    case Saetze: return tr("Sätze");
    case Tore: return tr("Tore");
    case Diff: return shortText ? tr("Diff.") : tr("Tordifferenz");
    case Punkte: return shortText ? tr("Pkt.") : tr("Punkte");
    }
    return {};
}

// ---- "Neues Turnier…" ----

std::vector<std::vector<qint64>> SnakeGroups(const std::vector<qint64> &teams, int groups)
{
    // Deals teams out in a snake, forward on even laps and backward on odd ones, so list order
    // spreads evenly. With 7 teams t0..t6 and 3 groups: lap 0 puts t0, t1, t2 into groups 0, 1, 2;
    // lap 1 puts t3, t4, t5 into 2, 1, 0; lap 2 puts t6 into 0, giving sizes 3, 2, 2. A count
    // below 1 counts as 1; more groups than teams leaves some groups empty.
    groups = std::max(1, groups);
    std::vector<std::vector<qint64>> out(static_cast<size_t>(groups));
    for (size_t i = 0; i < teams.size(); ++i) {
        const size_t lap = i / size_t(groups), pos = i % size_t(groups);
        out[lap % 2 == 0 ? pos : size_t(groups) - 1 - pos].push_back(teams[i]);
    }
    return out;
}

int DefaultMatchMinutes(qint64 setLengthMillis)
{
    // Three sets' worth of play, rounded up to whole minutes, plus 2. Sets of 600000 ms give
    // 1800000 ms, 30 minutes, 32 in all; sets of 450000 ms give 1350000 ms, rounded up to 23, 25
    // in all. A negative length counts as 0 and gives 2.
    const qint64 sets = 3 * std::max<qint64>(0, setLengthMillis);
    return int((sets + 59999) / 60000) + 2;
}

TTournament MakeTournament(const TNewTournament &c)
{
    TPlanOptions o;
    o.groups = SnakeGroups(c.teams, c.groups);
    o.fields = c.fields;
    o.matchMinutes = c.matchMinutes;
    o.breakMinutes = c.breakMinutes;
    o.qualifiersPerGroup = c.qualifiersPerGroup;
    // Extra best-placed qualifiers count only with a knockout, the same rule Choice and
    // NoPlanMessage keep.
    o.bestOfNextRank = c.qualifiersPerGroup > 0 ? c.bestOfNextRank : 0;
    o.thirdPlace = c.thirdPlace;
    TTournament t;
    t.fixtures = MakePlan(o);
    t.name = c.name;
    t.date = c.date;
    t.start = c.start;
    t.points = c.points;
    t.tieBreaks = c.tieBreaks;
    t.fields = c.fields;
    t.matchMinutes = c.matchMinutes;
    t.breakMinutes = c.breakMinutes;
    // Group names come from the group's index, and each team is entered with its group's index, in
    // snake order rather than the order chosen in the list.
    for (size_t g = 0; g < o.groups.size(); ++g) {
        t.groups.push_back(GroupName(int(g)));
        for (qint64 team : o.groups[g])
            t.teams.push_back({team, int(g)});
    }
    return t;
}

QString NoPlanMessage(const TNewTournament &c)
{
    TPlanOptions o;
    // Clamped to at least 1 like SnakeGroups, so the group count in the message is the one the
    // plan would have used.
    o.groups.resize(size_t(std::max(1, c.groups)));
    o.qualifiersPerGroup = c.qualifiersPerGroup;
    o.bestOfNextRank = c.qualifiersPerGroup > 0 ? c.bestOfNextRank : 0;
    const int knockout = KnockoutTeamCount(o);
    if (knockout == 0)
        return TNewTournamentDialog::tr("Mit diesen Einstellungen lässt sich kein Plan erstellen: jede Gruppe braucht "
                                        "mindestens 2 Teams (gewählt sind %1 Teams für %2 Gruppen).")
            .arg(c.teams.size())
            .arg(o.groups.size());
    return TNewTournamentDialog::tr("Mit diesen Einstellungen lässt sich kein Plan erstellen: jede Gruppe braucht "
                                    "mindestens 2 Teams und mindestens so viele, wie aus ihr weiterkommen; die "
                                    "K.-o.-Runde braucht 2, 4, 8, 16 oder 32 Teams (gewählt sind %1 Teams für %2 "
                                    "Gruppen und %3 Teams für die K.-o.-Runde).")
        .arg(c.teams.size())
        .arg(o.groups.size())
        .arg(knockout);
}

namespace {

// A list whose order counts, with the two buttons that move its current row.
QWidget *OrderedList(QListWidget *list, const char *upName, const char *downName, const QString &what, QWidget *parent)
{
    auto *box = new QWidget(parent);
    auto *row = new QHBoxLayout(box);
    row->setContentsMargins(0, 0, 0, 0);
    row->addWidget(list, 1);
    auto *buttons = new QVBoxLayout;
    row->addLayout(buttons);
    auto *up = new QPushButton(TNewTournamentDialog::tr("Hoch"), box);
    up->setObjectName(upName);
    up->setAccessibleName(TNewTournamentDialog::tr("%1: nach oben").arg(what));
    auto *down = new QPushButton(TNewTournamentDialog::tr("Runter"), box);
    down->setObjectName(downName);
    down->setAccessibleName(TNewTournamentDialog::tr("%1: nach unten").arg(what));
    buttons->addWidget(up);
    buttons->addWidget(down);
    buttons->addStretch(1);
    // Moves the current row by one place; ignored with no current row or at either end. takeItem
    // and insertItem move the same item, data and check state included, and making it current
    // again lets repeated presses keep moving it.
    auto move = [list](int by) {
        const int from = list->currentRow();
        const int to = from + by;
        if (from < 0 || to < 0 || to >= list->count())
            return;
        QListWidgetItem *item = list->takeItem(from);
        list->insertItem(to, item);
        list->setCurrentRow(to);
    };
    // The list is the context of both connections, so they go when the list does.
    QObject::connect(up, &QPushButton::clicked, list, [move] { move(-1); });
    QObject::connect(down, &QPushButton::clicked, list, [move] { move(1); });
    return box;
}

QSpinBox *Spin(QWidget *parent, const char *name, int lo, int hi, int value)
{
    // The range is set before the value so the value is checked against the new range, not the
    // default one: a starting value of 150 would otherwise be clamped before the range allowed it.
    auto *s = new QSpinBox(parent);
    s->setObjectName(name);
    s->setRange(lo, hi);
    s->setValue(value);
    return s;
}

// A label's words as a screen reader says them: no letter mark, no colon, no ellipsis.
QString Spoken(QString text)
{
    // Every '&' goes, a literal one included; "&Name:" is spoken "Name", "Verschieben…" as
    // "Verschieben".
    text.remove('&').remove(QChar(0x2026));
    if (text.endsWith(':'))
        text.chop(1);
    return text.trimmed();
}

// A field with its label; the field is named as the label reads.
void Field(QFormLayout *form, const QString &label, QWidget *field)
{
    // The field's accessible name is the label's spoken text, e.g. "Gruppen" for "&Gruppen:".
    form->addRow(label, field);
    field->setAccessibleName(Spoken(label));
    // On Linux the bus names a combo box by its value; its own name goes with the description.
    if (qobject_cast<QComboBox *>(field))
        field->setAccessibleDescription(Spoken(label));
}

QString TieBreakText(TTieBreak b)
{
    // Texts for the four tie-breaks; a value outside the enum gives an empty text.
    switch (b) {
    case TTieBreak::SetDifference: return TNewTournamentDialog::tr("Satzdifferenz");
    case TTieBreak::GoalDifference: return TNewTournamentDialog::tr("Tordifferenz");
    case TTieBreak::DirectComparison: return TNewTournamentDialog::tr("Direkter Vergleich");
    case TTieBreak::GoalsScored: return TNewTournamentDialog::tr("Erzielte Tore");
    }
    return {};
}

// A field of several controls: the label's letter goes to the one that takes the focus.
void Field(QFormLayout *form, const QString &label, QWidget *field, QWidget *focus)
{
    // For a field built from several controls the label's mnemonic goes to the given focus widget;
    // unlike the other overload, no accessible name is set here, the parts carry their own.
    form->addRow(label, field);
    // The cast also covers a null label, which leaves the buddy unset.
    if (auto *l = qobject_cast<QLabel *>(form->labelForField(field)))
        l->setBuddy(focus);
}

QDialogButtonBox *OkCancel(QDialog *d, const char *name)
{
    // OK and Cancel wired to the dialog's accept and reject, so an overridden accept, as in the
    // new-tournament dialog, decides whether the dialog closes.
    auto *box = new QDialogButtonBox(QDialogButtonBox::Ok | QDialogButtonBox::Cancel, d);
    box->setObjectName(name);
    QObject::connect(box, &QDialogButtonBox::accepted, d, &QDialog::accept);
    QObject::connect(box, &QDialogButtonBox::rejected, d, &QDialog::reject);
    return box;
}

} // namespace

TNewTournamentDialog::TNewTournamentDialog(const std::vector<TTeamChoice> &teams, int matchMinutes,
                                           std::function<void(const QString &)> showMessage, QWidget *parent)
    : QDialog(parent), fShowMessage(std::move(showMessage))
{
    setObjectName("dlgNeuesTurnier");
    setWindowTitle(tr("Neues Turnier"));
    // The tournament and its teams on the left, how it is played on the right.
    auto *rows = new QVBoxLayout(this);
    auto *columns = new QHBoxLayout;
    columns->setSpacing(24);
    rows->addLayout(columns);
    // Each column packed at the top.
    auto column = [columns] {
        auto *packed = new QVBoxLayout;
        auto *form = new QFormLayout;
        // Its own spacing, not the columns' wide gap.
        form->setHorizontalSpacing(10);
        form->setVerticalSpacing(6);
        packed->addLayout(form);
        packed->addStretch(1);
        columns->addLayout(packed);
        return form;
    };
    QFormLayout *form = column();
    // Made in the order Tab walks them.
    fName = new QLineEdit(this);
    fName->setObjectName("edTurnierName");
    Field(form, tr("&Name:"), fName);
    // The date starts at today as AerokickTime gives it.
    fDate = new QDateEdit(AerokickTime::Now().date(), this);
    fDate->setObjectName("dtTurnierDatum");
    fDate->setDisplayFormat(QStringLiteral("dd.MM.yyyy"));
    fDate->setCalendarPopup(true);
    Field(form, tr("&Datum:"), fDate);
    // Left empty, the tournament is named by its date.
    fName->setPlaceholderText(tr("Turnier %1").arg(fDate->date().toString(QStringLiteral("dd.MM.yyyy"))));
    fStart = new QTimeEdit(QTime(10, 0), this);
    fStart->setObjectName("tmTurnierBeginn");
    fStart->setDisplayFormat(QStringLiteral("HH:mm"));
    Field(form, tr("&Beginn:"), fStart);

    // Checking an item puts a team in the tournament; the order of the checked ones feeds
    // SnakeGroups.
    fTeams = new QListWidget(this);
    fTeams->setObjectName("lwTurnierTeams");
    fTeams->setAccessibleName(tr("Teams des Turniers: Leertaste wählt, die Reihenfolge setzt die Gruppen"));
    for (const TTeamChoice &team : teams) {
        auto *item = new QListWidgetItem(team.name, fTeams);
        // The team's id, read back in Choice.
        item->setData(Qt::UserRole, team.id);
        item->setFlags(item->flags() | Qt::ItemIsUserCheckable);
        item->setCheckState(Qt::Unchecked);
    }
    if (fTeams->count() > 0)
        fTeams->setCurrentRow(0);
    // The label's mnemonic reaches the list itself, not the box around it.
    Field(form, tr("&Teams:"), OrderedList(fTeams, "btTeamHoch", "btTeamRunter", tr("Team"), this), fTeams);

    form = column();
    fGroups = Spin(this, "spGruppen", 1, 16, 1);
    Field(form, tr("&Gruppen:"), fGroups);
    fFields = Spin(this, "spFelder", 1, 16, 1);
    Field(form, tr("&Felder:"), fFields);
    // The caller's default minutes, which may lie anywhere in 1..240.
    fMatchMinutes = Spin(this, "spSpielMinuten", 1, 240, matchMinutes);
    Field(form, tr("&Spielminuten:"), fMatchMinutes);
    fBreakMinutes = Spin(this, "spPauseMinuten", 0, 120, 3);
    Field(form, tr("&Pausenminuten:"), fBreakMinutes);

    fKnockout = new QComboBox(this);
    fKnockout->setObjectName("cbKoRunde");
    // Each item's data is the number of qualifiers per group; 0 means no knockout.
    fKnockout->addItem(tr("keine"), 0);
    for (int n = 1; n <= 4; ++n)
        fKnockout->addItem(tr("beste %1 je Gruppe").arg(n), n);
    Field(form, tr("&K.-o.-Runde:"), fKnockout);
    fBestOfNext = Spin(this, "spBesteNaechste", 0, 31, 0);
    Field(form, tr("zusätzlich beste Nä&chstplatzierte:"), fBestOfNext);
    fThirdPlace = new QCheckBox(tr("Spiel um Platz &3"), this);
    fThirdPlace->setObjectName("cbSpielUmPlatz3");
    fThirdPlace->setChecked(true);
    fThirdPlace->setAccessibleName(Spoken(fThirdPlace->text()));
    form->addRow(QString(), fThirdPlace);
    // The knockout's own choices only count with a knockout.
    auto knockoutChosen = [this] {
        const bool on = fKnockout->currentData().toInt() > 0;
        fBestOfNext->setEnabled(on);
        fThirdPlace->setEnabled(on);
    };
    connect(fKnockout, &QComboBox::currentIndexChanged, this, knockoutChosen);
    knockoutChosen();

    // The starting points are those of a default TTournamentPoints.
    const TTournamentPoints usual;
    fWin = Spin(this, "spPunkteSieg", 0, 10, usual.win);
    fDraw = Spin(this, "spPunkteUnentschieden", 0, 10, usual.draw);
    fLoss = Spin(this, "spPunkteNiederlage", 0, 10, usual.loss);
    Field(form, tr("Punkte für S&ieg:"), fWin);
    Field(form, tr("Punkte für &Unentschieden:"), fDraw);
    Field(form, tr("Punkte für Niede&rlage:"), fLoss);

    fTieBreaks = new QListWidget(this);
    fTieBreaks->setObjectName("lwWertung");
    fTieBreaks->setAccessibleName(tr("Wertung bei Punktgleichheit, in dieser Reihenfolge"));
    // The default tie-break order, with each item's data holding the enum value read back in
    // Choice.
    for (TTieBreak b : DefaultTieBreaks()) {
        auto *item = new QListWidgetItem(TieBreakText(b), fTieBreaks);
        item->setData(Qt::UserRole, int(b));
    }
    fTieBreaks->setCurrentRow(0);
    // About four rows high, plus the frame on both sides and a small margin.
    fTieBreaks->setMaximumHeight(fTieBreaks->sizeHintForRow(0) * 4 + 2 * fTieBreaks->frameWidth() + 4);
    Field(form, tr("&Wertung:"), OrderedList(fTieBreaks, "btWertungHoch", "btWertungRunter", tr("Wertung"), this),
          fTieBreaks);

    rows->addWidget(OkCancel(this, "bbNeuesTurnier"));
    fName->setFocus();
}

TNewTournament TNewTournamentDialog::Choice() const
{
    TNewTournament c;
    c.date = fDate->date();
    // Surrounding spaces are dropped before the empty check, so a name of blanks also falls back
    // to the date.
    c.name = fName->text().trimmed();
    if (c.name.isEmpty())
        c.name = tr("Turnier %1").arg(c.date.toString(QStringLiteral("dd.MM.yyyy")));
    c.start = fStart->time();
    // Unchecked teams are skipped; checked ones keep the list's current order.
    for (int i = 0; i < fTeams->count(); ++i)
        if (fTeams->item(i)->checkState() == Qt::Checked)
            c.teams.push_back(fTeams->item(i)->data(Qt::UserRole).toLongLong());
    c.groups = fGroups->value();
    c.fields = fFields->value();
    c.matchMinutes = fMatchMinutes->value();
    c.breakMinutes = fBreakMinutes->value();
    c.qualifiersPerGroup = fKnockout->currentData().toInt();
    // Forced to 0 without a knockout, whatever the disabled spin box still shows.
    c.bestOfNextRank = c.qualifiersPerGroup > 0 ? fBestOfNext->value() : 0;
    c.thirdPlace = fThirdPlace->isChecked();
    c.points = {fWin->value(), fDraw->value(), fLoss->value()};
    // Emptied first so the list's order alone sets the tie-breaks, whatever TNewTournament starts
    // with.
    c.tieBreaks.clear();
    for (int i = 0; i < fTieBreaks->count(); ++i)
        c.tieBreaks.push_back(TTieBreak(fTieBreaks->item(i)->data(Qt::UserRole).toInt()));
    return c;
}

void TNewTournamentDialog::accept()
{
    const TNewTournament c = Choice();
    try {
        // fResult is set only on success, so Result is the made tournament once exec has returned
        // Accepted.
        fResult = MakeTournament(c);
    } catch (const std::invalid_argument &) {
        // The dialog stays open with the choices made, to be put right.
        if (fShowMessage)
            fShowMessage(NoPlanMessage(c));
        return;
    }
    // Reached only with a plan, so the dialog closes only on settings that work.
    QDialog::accept();
}

// ---- the page ----

namespace {

void SetUpView(QTableView *v, const QString &name)
{
    v->setAccessibleName(name);
    // Tab leaves the view for the next control; the arrow keys move inside it.
    v->setTabKeyNavigation(false);
    // Whole single rows and no editing: the views only show and choose.
    v->setSelectionBehavior(QAbstractItemView::SelectRows);
    v->setSelectionMode(QAbstractItemView::SingleSelection);
    v->setEditTriggers(QAbstractItemView::NoEditTriggers);
    v->setAlternatingRowColors(true);
    v->setWordWrap(false);
    v->setFocusPolicy(Qt::StrongFocus);
    v->verticalHeader()->hide();
    v->horizontalHeader()->setHighlightSections(false);
    // Columns sized to their contents; the plan and the tables then stretch their team columns.
    v->horizontalHeader()->setSectionResizeMode(QHeaderView::ResizeToContents);
    // A plan of 2,016 fixtures is measured on its first rows, not on every one of them.
    v->horizontalHeader()->setResizeContentsPrecision(100);
    v->verticalHeader()->setResizeContentsPrecision(100);
}

qint64 CurrentId(const QTableView *v)
{
    // -1 when no row is current; ReloadKeepingChoice treats a negative id as nothing to keep.
    const QModelIndex i = v->currentIndex();
    return i.isValid() ? i.data(Qt::UserRole).toLongLong() : -1;
}

void SelectRow(QTableView *v, int row)
{
    // Out-of-range rows, e.g. 0 on an empty plan, are ignored.
    if (row < 0 || row >= v->model()->rowCount())
        return;
    const QModelIndex i = v->model()->index(row, 0);
    // Selects the whole row and makes it current, so the buttons' ChosenFixture sees it.
    v->selectionModel()->setCurrentIndex(i, QItemSelectionModel::ClearAndSelect | QItemSelectionModel::Rows);
    v->scrollTo(i);
}

// Reloads a view's model; the row of the same fixture or team stays chosen, the view where it was.
template <typename TModel>
void ReloadKeepingChoice(QTableView *v, TModel *model)
{
    // Read before the reset, which clears the current index and can move the scrollbar.
    const qint64 id = CurrentId(v);
    const int scrolled = v->verticalScrollBar()->value();
    model->Reload();
    // A linear search by id; a fixture or team gone from the model leaves nothing chosen.
    for (int row = 0; id >= 0 && row < model->rowCount(); ++row)
        if (model->index(row, 0).data(Qt::UserRole).toLongLong() == id) {
            v->selectionModel()->setCurrentIndex(model->index(row, 0),
                                                 QItemSelectionModel::ClearAndSelect | QItemSelectionModel::Rows);
            break;
        }
    // Put back whether or not the row was found; a range that shrank clamps the value.
    v->verticalScrollBar()->setValue(scrolled);
}

int ContentWidth(const QTableView *v)
{
    // Both frame edges plus, per column, the larger of the header's hint and the contents' hint.
    int width = 2 * v->frameWidth();
    for (int c = 0; c < v->model()->columnCount(); ++c)
        width += std::max(v->horizontalHeader()->sectionSizeHint(c), static_cast<const QAbstractItemView *>(v)->sizeHintForColumn(c));
    return width;
}

QString DateText(const QDate &d) { return d.toString(QStringLiteral("dd.MM.yyyy")); }

} // namespace

void TAerokickMainDlg::CreateTournamentPage()
{
    // From the top: the tournament's name, the plan with the buttons for the chosen fixture beside
    // the group tables, their notes and the withdrawal; "zurück" with the status line at the
    // bottom. The controls are made in the order Tab walks them.
    auto *rows = new QVBoxLayout(tabTurnier);
    rows->setContentsMargins(0, 0, 0, 0);
    rows->setSpacing(0);
    // "zurück" returns to the main page.
    QWidget *bar = CreateZurueckBar(tabTurnier, "ToolBarTurnier", "btTurnierZurueck", btTurnierZurueck);
    connect(btTurnierZurueck, &QPushButton::clicked, this, [this] { ShowPage(tabMain); });
    lbTurnierStatus = new QLabel(bar);
    lbTurnierStatus->setObjectName("lbTurnierStatus");
    lbTurnierStatus->setTextFormat(Qt::PlainText);
    lbTurnierStatus->setWordWrap(true);
    lbTurnierStatus->setAlignment(Qt::AlignLeft | Qt::AlignVCenter);
    BarWithStatus(bar, btTurnierZurueck, lbTurnierStatus);

    auto *scroll = new TScrollPage(tabTurnier);
    scroll->setObjectName("scrollTurnier");
    // Inserted at index 0, above whatever the layout already holds, with stretch 1 so it takes the
    // spare height.
    rows->insertWidget(0, scroll, 1);
    auto *pnl = new QWidget;
    pnl->setObjectName("pnlTurnier");
    scroll->setWidget(pnl);
    auto *page = new QVBoxLayout(pnl);
    page->setContentsMargins(8, 8, 8, 8);
    page->setSpacing(6);

    lbTurnierName = new QLabel(pnl);
    lbTurnierName->setObjectName("lbTurnierName");
    lbTurnierName->setTextFormat(Qt::PlainText);
    QFont title = lbTurnierName->font();
    title.setBold(true);
    // The title is bold and 1.4 times the page's font size.
    title.setPointSizeF(title.pointSizeF() * 1.4);
    lbTurnierName->setFont(title);
    page->addWidget(lbTurnierName);

    auto *body = new QHBoxLayout;
    body->setSpacing(16);
    page->addLayout(body, 1);

    auto *leftPanel = new QWidget(pnl);
    leftPanel->setObjectName("pnlSpielplan");
    auto *left = new QVBoxLayout(leftPanel);
    left->setContentsMargins(0, 0, 0, 0);
    left->setSpacing(6);
    // The plan gets 3 parts of the width to the right panel's 2, within the right panel's width
    // limit.
    body->addWidget(leftPanel, 3);
    auto *lbPlan = new QLabel(tr("&Spielplan"), leftPanel);
    lbPlan->setObjectName("lbSpielplan");
    left->addWidget(lbPlan);
    tvSpielplan = new QTableView(leftPanel);
    tvSpielplan->setObjectName("tvSpielplan");
    // The view is named after its label's spoken text, "Spielplan".
    SetUpView(tvSpielplan, Spoken(lbPlan->text()));
    fSpielplan = new TFixtureTableModel(*fTournament, this);
    fSpielplan->setObjectName("SpielplanModel");
    tvSpielplan->setModel(fSpielplan);
    // Only the two team columns stretch; the others keep the contents' size from SetUpView.
    for (int c : {TFixtureTableModel::Team1, TFixtureTableModel::Team2})
        tvSpielplan->horizontalHeader()->setSectionResizeMode(c, QHeaderView::Stretch);
    // Narrower, the plan goes above the tables.
    tvSpielplan->setMinimumSize(560, 160);
    lbPlan->setBuddy(tvSpielplan);
    left->addWidget(tvSpielplan, 1);

    auto *buttons = new QGridLayout;
    buttons->setHorizontalSpacing(8);
    buttons->setVerticalSpacing(6);
    left->addLayout(buttons);
    auto button = [&](const char *name, const QString &text, int row, int column, void (TAerokickMainDlg::*slot)()) {
        auto *b = new QPushButton(text, leftPanel);
        b->setObjectName(name);
        b->setAccessibleName(Spoken(text));
        // Not auto-default, so a focused button does not become the one Enter presses.
        b->setAutoDefault(false);
        buttons->addWidget(b, row, column);
        connect(b, &QPushButton::clicked, this, Guard(slot));
        return b;
    };
    btNaechstesSpiel = button("btNaechstesSpiel", tr("Nächstes Spiel"), 0, 0, &TAerokickMainDlg::mnuNaechstesSpielClick);
    QFont strong = btNaechstesSpiel->font();
    strong.setBold(true);
    btNaechstesSpiel->setFont(strong);
    btSeitenTauschen = button("btSeitenTauschen", tr("Seiten tauschen"), 0, 1, &TAerokickMainDlg::btSeitenTauschenClick);
    btVerschieben = button("btVerschieben", tr("Verschieben…"), 0, 2, &TAerokickMainDlg::btVerschiebenClick);
    btKampflos = button("btKampflos", tr("Kampflos werten…"), 1, 0, &TAerokickMainDlg::btKampflosClick);
    btKampflosZurueck = button("btKampflosZurueck", tr("Kampflos zurücknehmen"), 1, 1,
                               &TAerokickMainDlg::btKampflosZurueckClick);
    btTeamFestlegen = button("btTeamFestlegen", tr("Team festlegen…"), 1, 2, &TAerokickMainDlg::btTeamFestlegenClick);
    // A stretching fourth column keeps the three button columns packed to the left.
    buttons->setColumnStretch(3, 1);

    // The tables as high as their rows, one under the other; the notes and the withdrawal below.
    auto *rightPanel = new QWidget(pnl);
    rightPanel->setObjectName("pnlTurnierRechts");
    auto *right = new QVBoxLayout(rightPanel);
    right->setContentsMargins(0, 0, 0, 0);
    right->setSpacing(6);
    // Wide enough for the tables' columns and long names; more goes to the plan.
    rightPanel->setMaximumWidth(640);
    body->addWidget(rightPanel, 2);
    pnlTabellen = new QWidget(rightPanel);
    pnlTabellen->setObjectName("pnlTabellen");
    auto *tables = new QVBoxLayout(pnlTabellen);
    tables->setContentsMargins(0, 0, 0, 0);
    tables->setSpacing(4);
    right->addWidget(pnlTabellen);
    lbTurnierHinweise = new QLabel(rightPanel);
    lbTurnierHinweise->setObjectName("lbTurnierHinweise");
    lbTurnierHinweise->setTextFormat(Qt::PlainText);
    lbTurnierHinweise->setWordWrap(true);
    lbTurnierHinweise->setStyleSheet("color: #8A4B00;");
    // Hidden until RenderTournament has notes to show.
    lbTurnierHinweise->hide();
    right->addWidget(lbTurnierHinweise);
    btTeamZurueckziehen = new QPushButton(tr("Team zurückziehen…"), rightPanel);
    btTeamZurueckziehen->setObjectName("btTeamZurueckziehen");
    btTeamZurueckziehen->setAccessibleName(Spoken(btTeamZurueckziehen->text()));
    btTeamZurueckziehen->setAutoDefault(false);
    connect(btTeamZurueckziehen, &QPushButton::clicked, this, Guard(&TAerokickMainDlg::btTeamZurueckziehenClick));
    auto *withdraw = new QHBoxLayout;
    withdraw->addWidget(btTeamZurueckziehen);
    withdraw->addStretch(1);
    right->addLayout(withdraw);
    right->addStretch(1);
    new TStackWhenNarrow(scroll->viewport(), body);
    btTurnierZurueck->setAccessibleName(Spoken(btTurnierZurueck->text()));
    lbTurnierName->setText(tr("Kein Turnier geöffnet"));
    // No tables yet; RenderTournament makes them once a tournament is open.
    MakeGroupTables(0);
}

void TAerokickMainDlg::MakeGroupTables(int groups)
{
    // Each model goes with its view.
    for (QTableView *v : tvTabellen)
        delete v;
    tvTabellen.clear();
    fTabellen.clear();
    // Only direct child labels of pnlTabellen, all of them the captions made below.
    for (QLabel *l : pnlTabellen->findChildren<QLabel *>(Qt::FindDirectChildrenOnly))
        delete l;
    auto *tables = static_cast<QVBoxLayout *>(pnlTabellen->layout());
    for (int g = 0; g < groups; ++g) {
        const QString group = fTournament->Tournament().groups[size_t(g)];
        // A single group is captioned just "Tabelle"; object names carry the group's name.
        const QString caption = groups > 1 ? tr("Gruppe %1").arg(group) : tr("Tabelle");
        auto *label = new QLabel(caption, pnlTabellen);
        label->setObjectName("lbTabelle" + group);
        QFont bold = label->font();
        bold.setBold(true);
        label->setFont(bold);
        auto *v = new QTableView(pnlTabellen);
        v->setObjectName("tvTabelle" + group);
        SetUpView(v, groups > 1 ? tr("Tabelle Gruppe %1").arg(group) : tr("Tabelle"));
        auto *model = new TStandingsTableModel(*fTournament, g, v);
        v->setModel(model);
        v->horizontalHeader()->setSectionResizeMode(TStandingsTableModel::Team, QHeaderView::Stretch);
        // As high as its rows: the page scrolls, not each table.
        v->setVerticalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
        v->setHorizontalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
        v->setSizeAdjustPolicy(QAbstractScrollArea::AdjustToContents);
        // Fixed height, so with the scroll bars off each table is as tall as its contents.
        v->setSizePolicy(QSizePolicy::Expanding, QSizePolicy::Fixed);
        label->setBuddy(v);
        tables->addWidget(label);
        tables->addWidget(v);
        tvTabellen.push_back(v);
        fTabellen.push_back(model);
    }
    // Tab: the plan, its buttons, the tables, the withdrawal, "zurück".
    QWidget *chain[] = {tvSpielplan, btNaechstesSpiel, btSeitenTauschen, btVerschieben, btKampflos, btKampflosZurueck,
                        btTeamFestlegen};
    // Chained pairwise from the plan through its buttons, then each table in group order, the
    // withdrawal and "zurück"; redone on every rebuild because the tables change.
    QWidget *last = chain[0];
    for (QWidget *w : chain) {
        if (w != last)
            setTabOrder(last, w);
        last = w;
    }
    for (QTableView *v : tvTabellen) {
        setTabOrder(last, v);
        last = v;
    }
    setTabOrder(last, btTeamZurueckziehen);
    setTabOrder(btTeamZurueckziehen, btTurnierZurueck);
}

void TAerokickMainDlg::RenderTournament()
{
    // Can be called before the page exists; then there is nothing to show.
    if (!tvSpielplan)
        return;
    const bool has = fTournament->HasTournament();
    const int groups = has ? int(fTournament->Tournament().groups.size()) : 0;
    // Rebuilt when the count differs, or another tournament is open with the same count, since its
    // group names may differ.
    if (int(tvTabellen.size()) != groups ||
        (has && fTournament->Tournament().id != fShownTournament))
        MakeGroupTables(groups);
    // The plan is reloaded before the tables; each keeps its chosen row by id.
    ReloadKeepingChoice(tvSpielplan, fSpielplan);
    for (size_t g = 0; g < fTabellen.size(); ++g) {
        ReloadKeepingChoice(tvTabellen[g], fTabellen[g]);
        // Never narrower than its columns: a long name is not cut to "…".
        tvTabellen[g]->setMinimumWidth(ContentWidth(tvTabellen[g]));
        tvTabellen[g]->updateGeometry();
    }
    // Enabled with any tournament; each command still checks its own conditions.
    for (QPushButton *b : {btNaechstesSpiel, btSeitenTauschen, btVerschieben, btKampflos, btKampflosZurueck, btTeamZurueckziehen,
                           btTeamFestlegen})
        b->setEnabled(has);
    if (!has) {
        lbTurnierName->setText(tr("Kein Turnier geöffnet"));
        lbTurnierHinweise->clear();
        lbTurnierHinweise->hide();
        // Forgetting the shown tournament makes opening the same one again count as new.
        fShownTournament = -1;
        return;
    }
    const TTournament &t = fTournament->Tournament();
    lbTurnierName->setText(tr("Turnier: %1, %2").arg(t.name, DateText(t.date)));
    lbTurnierName->setAccessibleName(lbTurnierName->text());
    const QString notes =
        TournamentNotes(t, fTournament->State(), [this](qint64 team) { return fTournament->TeamName(team); });
    lbTurnierHinweise->setText(notes);
    lbTurnierHinweise->setAccessibleName(notes);
    lbTurnierHinweise->setVisible(!notes.isEmpty());
    if (t.id != fShownTournament) {
        // Another tournament: the plan starts at the fixture under way or the next one.
        fShownTournament = t.id;
        // The fixture on the board first, else the next one; a negative next gives row 0, and an
        // empty plan selects nothing.
        SelectRow(tvSpielplan, fTournament->CurrentFixture() >= 0 ? fTournament->CurrentFixture()
                                                                   : std::max(0, fTournament->State().next));
        // A status message from the previous tournament does not carry over.
        lbTurnierStatus->clear();
        // Opened again at the next start.
        if (Settings().LastTournament() != t.id) {
            // Written and synced only when it changed.
            Settings().SetLastTournament(t.id);
            Settings().Sync();
        }
    }
}

void TAerokickMainDlg::ReopenLastTournament()
{
    const qint64 last = Settings().LastTournament();
    // -1 means no tournament is remembered.
    if (last < 0)
        return;
    // One deleted since, or another file: nothing opens, and nothing needs saying.
    const auto stored = AerokickTournamentStore::List(fSoccer->DBManager());
    if (std::none_of(stored.begin(), stored.end(), [last](const auto &e) { return e.id == last; })) {
        // Forgotten so the next start does not look again.
        Settings().SetLastTournament(-1);
        return;
    }
    RunGuarded([this, last] { fTournament->Open(last); });
}

void TAerokickMainDlg::TournamentStatus(const QString &text)
{
    // The tooltip holds the same text as the label.
    lbTurnierStatus->setText(text);
    lbTurnierStatus->setToolTip(text);
}

int TAerokickMainDlg::ChosenFixture()
{
    // The plan's rows are the fixtures' indices, so the returned row indexes fixtures and the
    // state's vectors alike.
    const QModelIndex i = tvSpielplan->currentIndex();
    if (!fTournament->HasTournament() || !i.isValid() ||
        size_t(i.row()) >= fTournament->Tournament().fixtures.size()) {
        Dialogs().ShowMessage(tr("Bitte zuerst ein Spiel im Spielplan wählen."));
        // -1, after the message, tells every caller to stop.
        return -1;
    }
    return i.row();
}

void TAerokickMainDlg::mnuTurnierSeiteClick()
{
    lbTurnierStatus->clear();
    ShowPage(tabTurnier);
    // The old status is cleared and the focus put on the plan, so keys act on it at once.
    tvSpielplan->setFocus(Qt::OtherFocusReason);
}

void TAerokickMainDlg::mnuNaechstesSpielClick()
{
    // Each outcome but NoneLeft ends here; Declined says nothing more.
    switch (fTournament->NextMatch()) {
    case TTournamentController::TNext::Started:
        ShowPage(tabMain);
        return;
    case TTournamentController::TNext::NoTournament:
        Dialogs().ShowMessage(tr("Kein Turnier geöffnet."));
        return;
    case TTournamentController::TNext::SetUnderWay:
        Dialogs().ShowMessage(tr("Es läuft noch ein Satz. Nächstes Spiel erst nach dem Satz."));
        return;
    case TTournamentController::TNext::Declined:
        return;
    case TTournamentController::TNext::NoneLeft:
        break;
    }
    const auto &states = fTournament->State().states;
    // With none left to start, the states say why: open fixtures first, whose teams are not yet
    // known, then a running one, else all are played.
    const auto count = [&states](TFixtureState s) { return std::count(states.begin(), states.end(), s); };
    if (count(TFixtureState::Open) > 0)
        Dialogs().ShowMessage(tr("Kein Spiel ist bereit: die Teams der offenen Spiele stehen noch nicht fest."));
    else if (count(TFixtureState::Running) > 0)
        Dialogs().ShowMessage(tr("Nur das laufende Spiel ist noch offen."));
    else
        Dialogs().ShowMessage(tr("Alle Spiele des Turniers sind gespielt."));
}

void TAerokickMainDlg::mnuNeuesTurnierClick()
{
    // Without a database connection the command does nothing.
    if (!fSoccer->HasConnection())
        return;
    std::vector<TNewTournamentDialog::TTeamChoice> teams;
    {
        QSqlQuery q(fSoccer->Connextion());
        // Teams sorted by name, the dialog list's starting order.
        AerokickSql::Prepare(q, "SELECT ID, TeamName FROM Teams ORDER BY TeamName");
        AerokickSql::Exec(q);
        while (AerokickSql::Next(q))
            teams.push_back({AerokickRow::ReadInt64(q.value(0)), AerokickRow::ReadText(q.value(1))});
    }
    // Fewer than two stored teams: no dialog, only the hint where teams are made.
    if (teams.size() < 2) {
        Dialogs().ShowMessage(tr("Für ein Turnier braucht es mindestens zwei gespeicherte Teams. Teams werden auf "
                                 "der Seite „Teams“ angelegt."));
        return;
    }
    // The default match length comes from the set length chosen elsewhere, via
    // DefaultMatchMinutes.
    TNewTournamentDialog d(teams, DefaultMatchMinutes(ChosenSetLength()),
                           [this](const QString &text) { Dialogs().ShowMessage(text); }, this);
    if (d.exec() != QDialog::Accepted)
        return;
    // Result is read only after an accepted exec, when it holds a made tournament.
    fTournament->Create(d.Result());
    mnuTurnierSeiteClick();
}

void TAerokickMainDlg::mnuTurnierOeffnenClick()
{
    if (!fSoccer->HasConnection())
        return;
    const auto stored = AerokickTournamentStore::List(fSoccer->DBManager());
    if (stored.empty()) {
        Dialogs().ShowMessage(tr("Es ist noch kein Turnier gespeichert."));
        return;
    }
    QDialog d(this);
    d.setObjectName("dlgTurnierOeffnen");
    d.setWindowTitle(tr("Turnier öffnen"));
    auto *rows = new QVBoxLayout(&d);
    auto *label = new QLabel(tr("&Turniere, das neueste zuerst:"), &d);
    rows->addWidget(label);
    auto *list = new QListWidget(&d);
    list->setObjectName("lwTurniere");
    list->setAccessibleName(tr("Gespeicherte Turniere"));
    label->setBuddy(list);
    // The open tournament's id, or -1; its item is made current, else the first.
    const qint64 open = fTournament->HasTournament() ? fTournament->Tournament().id : -1;
    for (const auto &e : stored) {
        auto *item = new QListWidgetItem(tr("%1, %2").arg(e.name, DateText(e.date)), list);
        item->setData(Qt::UserRole, e.id);
        if (e.id == open)
            list->setCurrentItem(item);
    }
    if (!list->currentItem())
        list->setCurrentRow(0);
    rows->addWidget(list);
    // A double click opens the item directly.
    connect(list, &QListWidget::itemDoubleClicked, &d, &QDialog::accept);
    rows->addWidget(OkCancel(&d, "bbTurnierOeffnen"));
    list->setFocus();
    // Also stops if the list ended with no current item.
    if (d.exec() != QDialog::Accepted || !list->currentItem())
        return;
    fTournament->Open(list->currentItem()->data(Qt::UserRole).toLongLong());
    mnuTurnierSeiteClick();
}

void TAerokickMainDlg::btKampflosClick()
{
    const int i = ChosenFixture();
    if (i < 0)
        return;
    const TTournament &t = fTournament->Tournament();
    const TFixture &f = t.fixtures[size_t(i)];
    // Copied from the state; both teams must be known before a forfeit can be set.
    const std::array<qint64, 2> teams = fTournament->State().teams[size_t(i)];
    if (teams[0] < 0 || teams[1] < 0) {
        Dialogs().ShowMessage(tr("Bei Spiel %1 stehen die Teams noch nicht fest.").arg(f.number));
        return;
    }
    const int number = f.number;
    const QString names[] = {fTournament->TeamName(teams[0]), fTournament->TeamName(teams[1])};
    QDialog d(this);
    d.setObjectName("dlgKampflos");
    d.setWindowTitle(tr("Kampflos werten"));
    auto *form = new QFormLayout(&d);
    form->addRow(new QLabel(tr("Spiel %1: %2 gegen %3").arg(number).arg(names[0], names[1]), &d));
    auto *winner = new QComboBox(&d);
    winner->setObjectName("cbKampflosSieger");
    // The winner's index, 0 or 1, is the side index the controller takes.
    winner->addItems({names[0], names[1]});
    Field(form, tr("&Sieger:"), winner);
    // Defaults come from the tournament's forfeit score, the first of each pair the winner's;
    // values outside 0..3 sets or 0..99 goals are clamped by the spin boxes.
    QSpinBox *setsW = Spin(&d, "spKampflosSaetzeSieger", 0, 3, t.forfeitSets[0]);
    QSpinBox *setsL = Spin(&d, "spKampflosSaetzeVerlierer", 0, 3, t.forfeitSets[1]);
    QSpinBox *goalsW = Spin(&d, "spKampflosToreSieger", 0, 99, t.forfeitGoals[0]);
    QSpinBox *goalsL = Spin(&d, "spKampflosToreVerlierer", 0, 99, t.forfeitGoals[1]);
    Field(form, tr("Sätze des S&iegers:"), setsW);
    Field(form, tr("Sätze des &Verlierers:"), setsL);
    Field(form, tr("&Tore des Siegers:"), goalsW);
    Field(form, tr("T&ore des Verlierers:"), goalsL);
    form->addRow(OkCancel(&d, "bbKampflos"));
    winner->setFocus();
    if (d.exec() != QDialog::Accepted)
        return;
    const int side = winner->currentIndex();
    // false means the fixture had begun, which the message says.
    if (!fTournament->Forfeit(number, side, {setsW->value(), setsL->value()}, {goalsW->value(), goalsL->value()})) {
        Dialogs().ShowMessage(tr("Spiel %1 lässt sich nicht mehr kampflos werten: es hat schon begonnen.").arg(number));
        return;
    }
    TournamentStatus(tr("Spiel %1 kampflos gewertet: %2 gewinnt.").arg(number).arg(names[side]));
}

void TAerokickMainDlg::btKampflosZurueckClick()
{
    const int i = ChosenFixture();
    if (i < 0)
        return;
    const int number = fTournament->Tournament().fixtures[size_t(i)].number;
    // false means the fixture held no forfeit.
    if (!fTournament->ClearForfeit(number)) {
        Dialogs().ShowMessage(tr("Spiel %1 ist nicht kampflos gewertet.").arg(number));
        return;
    }
    TournamentStatus(tr("Kampflose Wertung von Spiel %1 zurückgenommen.").arg(number));
}

void TAerokickMainDlg::btSeitenTauschenClick()
{
    const int i = ChosenFixture();
    if (i < 0)
        return;
    const int number = fTournament->Tournament().fixtures[size_t(i)].number;
    // false means it had begun or was already scored.
    if (!fTournament->SwapTeams(number)) {
        Dialogs().ShowMessage(
            tr("Bei Spiel %1 lassen sich die Seiten nicht mehr tauschen: es hat begonnen oder ist gewertet.").arg(number));
        return;
    }
    TournamentStatus(tr("Spiel %1: Seiten getauscht.").arg(number));
}

void TAerokickMainDlg::btVerschiebenClick()
{
    const int i = ChosenFixture();
    if (i < 0)
        return;
    const TTournament &t = fTournament->Tournament();
    const TFixture &f = t.fixtures[size_t(i)];
    const int number = f.number;
    // The id is kept because the move can renumber the plan while the id stays.
    const qint64 id = f.id;
    // The highest slot in the plan, 0 if every fixture is in slot 0.
    int lastSlot = 0;
    for (const TFixture &other : t.fixtures)
        lastSlot = std::max(lastSlot, other.slot);
    QDialog d(this);
    d.setObjectName("dlgVerschieben");
    d.setWindowTitle(tr("Spiel verschieben"));
    auto *form = new QFormLayout(&d);
    // The names are the plan's own cell texts, so withdrawn teams and unknown sides read as they
    // do in the plan.
    form->addRow(new QLabel(tr("Spiel %1: %2 gegen %3")
                                .arg(number)
                                .arg(fSpielplan->index(i, TFixtureTableModel::Team1).data().toString(),
                                     fSpielplan->index(i, TFixtureTableModel::Team2).data().toString()),
                            &d));
    // Fields 1 to the tournament's count, at least 1.
    QSpinBox *field = Spin(&d, "spVerschiebenFeld", 1, std::max(1, t.fields), f.field);
    Field(form, tr("&Feld:"), field);
    auto *when = new QComboBox(&d);
    when->setObjectName("cbVerschiebenZeit");
    // One slot after the last one, so a fixture can go to the end.
    for (int slot = 0; slot <= lastSlot + 1; ++slot)
        when->addItem(t.start.addSecs(qint64(SlotStartMinute(slot, t.matchMinutes, t.breakMinutes)) * 60)
                          .toString(QStringLiteral("HH:mm")),
                      slot);
    // The fixture's slot clamped into the listed range.
    when->setCurrentIndex(std::clamp(f.slot, 0, lastSlot + 1));
    Field(form, tr("&Beginn:"), when);
    form->addRow(OkCancel(&d, "bbVerschieben"));
    field->setFocus();
    if (d.exec() != QDialog::Accepted)
        return;
    // false covers all three reasons in the message; which one is not told apart.
    if (!fTournament->MoveFixture(number, field->value(), when->currentData().toInt())) {
        Dialogs().ShowMessage(tr("Spiel %1 lässt sich nicht dorthin verschieben: es hat begonnen oder ist gewertet, "
                                 "ein Team hätte zwei Spiele zur selben Zeit, oder ein K.-o.-Spiel käme vor die "
                                 "Spiele, von denen es abhängt.")
                                  .arg(number));
        return;
    }
    // The plan is numbered anew: the fixture is found by its row.
    for (const TFixture &moved : fTournament->Tournament().fixtures)
        if (moved.id == id)
            TournamentStatus(tr("Spiel verschoben: jetzt Nr. %1 auf Feld %2 um %3 Uhr.")
                                 .arg(moved.number)
                                 .arg(moved.field)
                                 .arg(t.start.addSecs(qint64(moved.startMinute) * 60).toString(QStringLiteral("HH:mm"))));
}

void TAerokickMainDlg::btTeamZurueckziehenClick()
{
    if (!fTournament->HasTournament())
        return;
    const TTournament &t = fTournament->Tournament();
    QDialog d(this);
    d.setObjectName("dlgTeamZurueckziehen");
    d.setWindowTitle(tr("Team zurückziehen"));
    auto *form = new QFormLayout(&d);
    auto *team = new QComboBox(&d);
    team->setObjectName("cbZurueckTeam");
    // Only teams not yet withdrawn are offered; with none left the dialog is not shown.
    for (const TTournamentEntry &e : t.teams)
        if (!e.withdrawn)
            team->addItem(fTournament->TeamName(e.team), e.team);
    if (team->count() == 0)
        return;
    Field(form, tr("&Team:"), team);
    // Both radio buttons share the dialog as parent, so only one is checked; counting played
    // fixtures is the default.
    auto *count = new QRadioButton(tr("gespielte Spiele &werten"), &d);
    count->setObjectName("rbSpieleWerten");
    count->setAccessibleName(Spoken(count->text()));
    count->setChecked(true);
    auto *strike = new QRadioButton(tr("gespielte Spiele &streichen"), &d);
    strike->setObjectName("rbSpieleStreichen");
    strike->setAccessibleName(Spoken(strike->text()));
    form->addRow(count);
    form->addRow(strike);
    auto *hint = new QLabel(tr("Die noch offenen Spiele des Teams werden kampflos für den Gegner gewertet."), &d);
    hint->setWordWrap(true);
    form->addRow(hint);
    form->addRow(OkCancel(&d, "bbTeamZurueckziehen"));
    team->setFocus();
    if (d.exec() != QDialog::Accepted)
        return;
    // The name is taken before the withdrawal.
    const QString name = team->currentText();
    // true strikes the played fixtures, false keeps them counted.
    fTournament->Withdraw(team->currentData().toLongLong(), strike->isChecked());
    TournamentStatus(tr("%1 zurückgezogen.").arg(name));
}

// A knockout place the tables leave open (a shared rank) is the organiser's to decide.
void TAerokickMainDlg::btTeamFestlegenClick()
{
    const int i = ChosenFixture();
    if (i < 0)
        return;
    const TTournament &t = fTournament->Tournament();
    const TFixture &f = t.fixtures[size_t(i)];
    // Refused for group fixtures, any with a matchId of 0 or more, forfeits, and any whose own
    // state is not Open.
    if (f.stage == TStage::Group || f.matchId >= 0 || f.forfeit || f.state != TFixtureState::Open) {
        Dialogs().ShowMessage(tr("Teams festlegen lassen sich nur bei K.-o.-Spielen, die noch nicht begonnen haben."));
        return;
    }
    const int number = f.number;
    const auto teams = fTournament->State().teams[size_t(i)];
    QDialog d(this);
    d.setObjectName("dlgTeamFestlegen");
    d.setWindowTitle(tr("Team festlegen"));
    auto *form = new QFormLayout(&d);
    auto *side = new QComboBox(&d);
    side->setObjectName("cbFestlegenSeite");
    // Each side shows its present team, or where that team will come from, with the side's index
    // as data.
    for (int s = 0; s < 2; ++s) {
        const QString now = teams[size_t(s)] >= 0 ? fTournament->TeamName(teams[size_t(s)])
                                                  : SourceText(f.source[size_t(s)], int(t.groups.size()));
        side->addItem(tr("Team %1 (%2)").arg(s + 1).arg(now), s);
    }
    // The side still open first.
    side->setCurrentIndex(teams[0] >= 0 && teams[1] < 0 ? 1 : 0);
    Field(form, tr("&Seite:"), side);
    auto *team = new QComboBox(&d);
    team->setObjectName("cbFestlegenTeam");
    // Any team not withdrawn is offered; the controller's return decides whether it may go there.
    for (const TTournamentEntry &e : t.teams)
        if (!e.withdrawn)
            team->addItem(fTournament->TeamName(e.team), e.team);
    Field(form, tr("&Team:"), team);
    form->addRow(OkCancel(&d, "bbTeamFestlegen"));
    side->setFocus();
    if (d.exec() != QDialog::Accepted)
        return;
    if (!fTournament->SetKnockoutTeam(number, side->currentData().toInt(), team->currentData().toLongLong())) {
        Dialogs().ShowMessage(tr("Dieses Team lässt sich hier nicht festlegen."));
        return;
    }
    TournamentStatus(tr("Spiel %1: %2 festgelegt.").arg(number).arg(team->currentText()));
}

void TAerokickMainDlg::mnuTurnierPdfClick()
{
    if (!fTournament->HasTournament()) {
        Dialogs().ShowMessage(tr("Kein Turnier geöffnet."));
        return;
    }
    const TTournament &t = fTournament->Tournament();
    const QString suggested = QDir(QStandardPaths::writableLocation(QStandardPaths::DocumentsLocation))
                                  .filePath(tr("Turnier %1.pdf").arg(t.name).remove(QRegularExpression("[/\\\\:*?\"<>|]")));
    const QString file = Dialogs().AskSaveFileName(tr("Turnier als PDF speichern"), suggested, tr("PDF-Dateien (*.pdf)"));
    if (file.isEmpty())
        return;
    QString error;
    // A failed write is thrown as a runtime_error carrying the writer's error text, so no status
    // is set.
    if (!WriteTournamentPdf(fSoccer->DBManager(), t.id, file, &error))
        throw std::runtime_error(error.toStdString());
    TournamentStatus(tr("PDF gespeichert: %1").arg(QDir::toNativeSeparators(file)));
}

void TAerokickMainDlg::mnuTabelleCsvClick()
{
    if (!fTournament->HasTournament()) {
        Dialogs().ShowMessage(tr("Kein Turnier geöffnet."));
        return;
    }
    const TTournament &t = fTournament->Tournament();
    const QString suggested = QDir(QStandardPaths::writableLocation(QStandardPaths::DocumentsLocation))
                                  .filePath(tr("Tabelle %1.csv").arg(t.name).remove(QRegularExpression("[/\\\\:*?\"<>|]")));
    const QString file = Dialogs().AskSaveFileName(tr("Tabelle als CSV speichern"), suggested, AerokickTexts::cExportFilter);
    if (file.isEmpty())
        return;
    const auto sheet = LoadTournamentSheet(fSoccer->DBManager(), t.id);
    // A tournament that cannot be loaded is thrown as not found, so no file is written.
    if (!sheet)
        throw std::runtime_error(TournamentNotFoundText(t.id).toStdString());
    AerokickExport::WriteFile(file, AerokickTournamentCsv::StandingsCsv(*sheet));
    TournamentStatus(tr("CSV gespeichert: %1").arg(QDir::toNativeSeparators(file)));
}

// ---- the audience window between matches

void TAerokickMainDlg::CreateRotationSettings()
{
    gbZuschauerWechsel = new QGroupBox(tr("Zuschauer-Anzeige zwischen den Spielen:"), pnlEinstellung);
    gbZuschauerWechsel->setObjectName("gbZuschauerWechsel");
    auto *form = new QFormLayout(gbZuschauerWechsel);
    SettingsGroupLayout(form);
    cbZuschauerWechsel = new QCheckBox(tr("Tabelle und nächste Spiele im Wechsel"), gbZuschauerWechsel);
    cbZuschauerWechsel->setObjectName("cbZuschauerWechsel");
    // The checkbox and the menu item both start from the saved setting.
    cbZuschauerWechsel->setChecked(Settings().AudienceRotation());
    form->addRow(cbZuschauerWechsel);
    auto *secondsLabel = new QLabel(tr("Sekunden je Ansicht:"), gbZuschauerWechsel);
    secondsLabel->setObjectName("lbZuschauerSekunden");
    spinZuschauerSekunden = new QSpinBox(gbZuschauerWechsel);
    spinZuschauerSekunden->setObjectName("spinZuschauerSekunden");
    spinZuschauerSekunden->setRange(3, 120);
    spinZuschauerSekunden->setValue(Settings().AudienceRotationSeconds());
    secondsLabel->setBuddy(spinZuschauerSekunden);
    form->addRow(secondsLabel, spinZuschauerSekunden);
    mnuZuschauerWechsel->setChecked(Settings().AudienceRotation());
    // The menu item is set before applying, since ApplyAudienceRotation reads the menu item, not
    // the checkbox.
    connect(cbZuschauerWechsel, &QCheckBox::toggled, this, [this](bool on) {
        mnuZuschauerWechsel->setChecked(on);
        ApplyAudienceRotation();
    });
    // A new number of seconds is saved and applied at once.
    connect(spinZuschauerSekunden, &QSpinBox::valueChanged, this, [this] { ApplyAudienceRotation(); });
}

void TAerokickMainDlg::ApplyAudienceRotation()
{
    // The menu item decides on or off; the seconds come from the spin box once it exists, else
    // from the saved setting.
    const bool on = mnuZuschauerWechsel->isChecked();
    const int seconds = spinZuschauerSekunden ? spinZuschauerSekunden->value() : Settings().AudienceRotationSeconds();
    Settings().SetAudienceRotation(on, seconds);
    // Saved first, then passed on to the audience window when there is one.
    if (fAudience)
        fAudience->SetRotation(on, seconds);
}

void TAerokickMainDlg::mnuZuschauerWechselClick()
{
    FinishStart();
    // A differing checkbox is set and its toggled handler applies the setting; otherwise it is
    // applied here, so it is never applied twice.
    if (cbZuschauerWechsel && cbZuschauerWechsel->isChecked() != mnuZuschauerWechsel->isChecked())
        cbZuschauerWechsel->setChecked(mnuZuschauerWechsel->isChecked());
    else
        ApplyAudienceRotation();
}

void TAerokickMainDlg::ShowBetweenMatches(int view)
{
    if (!fTournament->HasTournament()) {
        Dialogs().ShowMessage(tr("Kein Turnier geöffnet."));
        return;
    }
    // Opens the audience window on its screen when it is missing or hidden.
    if (!fAudience || !fAudience->isVisible())
        ShowAudience(fAudienceScreen);
    // The int is the caller's TBetween value cast back.
    const auto wanted = TAudienceWindow::TBetween(view);
    // The same key again brings the board back.
    fAudience->ShowBetween(fAudience->Shown() == wanted ? TAudienceWindow::TBetween::Board : wanted);
}

// Two menu entries for the standings and the next fixtures, each a toggle through
// ShowBetweenMatches.
void TAerokickMainDlg::mnuZuschauerTabelleClick() { ShowBetweenMatches(int(TAudienceWindow::TBetween::Standings)); }
void TAerokickMainDlg::mnuZuschauerSpieleClick() { ShowBetweenMatches(int(TAudienceWindow::TBetween::NextFixtures)); }
