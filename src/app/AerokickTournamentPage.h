// What the Turnier page shows and the choices of "Neues Turnier…": table models on the tournament
// controller, and the plain steps from the dialog's fields to a tournament with its plan.
#pragma once

#include "AerokickTournamentController.h"

#include <QAbstractTableModel>
#include <QDate>
#include <QDialog>
#include <QTime>

#include <functional>
#include <vector>

class QCheckBox;
class QComboBox;
class QDateEdit;
class QLineEdit;
class QListWidget;
class QSpinBox;
class QTimeEdit;

// The fixtures in the plan's order. Qt::UserRole of every cell is the fixture's ID.
class TFixtureTableModel : public QAbstractTableModel {
    Q_OBJECT

public:
    enum TColumn { Nr, Runde, Feld, Beginn, Team1, Team2, Ergebnis, Status, ColumnCount };
    explicit TFixtureTableModel(const TTournamentController &tournament, QObject *parent = nullptr);

    int rowCount(const QModelIndex &parent = {}) const override;
    int columnCount(const QModelIndex &parent = {}) const override;
    QVariant data(const QModelIndex &index, int role = Qt::DisplayRole) const override;
    QVariant headerData(int section, Qt::Orientation orientation, int role = Qt::DisplayRole) const override;
    // The controller changed: the rows are read again.
    void Reload();

private:
    QString Text(int row, int column) const;
    const TTournamentController &fTournament;
    int fRows = 0;
};

// One group's table, best first. Qt::UserRole of every cell is the team's ID.
class TStandingsTableModel : public QAbstractTableModel {
    Q_OBJECT

public:
    enum TColumn { Platz, Team, Spiele, Siege, Unentschieden, Niederlagen, Saetze, Tore, Diff, Punkte, ColumnCount };
    TStandingsTableModel(const TTournamentController &tournament, int group, QObject *parent = nullptr);

    int rowCount(const QModelIndex &parent = {}) const override;
    int columnCount(const QModelIndex &parent = {}) const override;
    QVariant data(const QModelIndex &index, int role = Qt::DisplayRole) const override;
    QVariant headerData(int section, Qt::Orientation orientation, int role = Qt::DisplayRole) const override;
    void Reload();

private:
    const TTournamentController &fTournament;
    int fGroup;
    int fRows = 0;
};

// What "Neues Turnier…" asks, in the organiser's terms.
struct TNewTournament {
    QString name;
    QDate date;
    QTime start{10, 0};
    // In the order chosen: the groups are filled from it in snake order.
    std::vector<qint64> teams;
    int groups = 1;
    int fields = 1;
    int matchMinutes = 11;
    int breakMinutes = 3;
    int qualifiersPerGroup = 0;
    int bestOfNextRank = 0;
    bool thirdPlace = true;
    TTournamentPoints points;
    std::vector<TTieBreak> tieBreaks = DefaultTieBreaks();
};

// Teams spread over the groups in snake order: A B C C B A A B C …, so the first chosen (the
// strongest) do not meet in one group. A group may stay empty when there are too few teams.
std::vector<std::vector<qint64>> SnakeGroups(const std::vector<qint64> &teams, int groups);
// A slot long enough for three sets of the chosen length, rounded up to whole minutes, and two
// minutes to change teams.
int DefaultMatchMinutes(qint64 setLengthMillis);
// The tournament with its plan (groups named A, B, …); throws std::invalid_argument, as MakePlan
// does, for choices that make no plan.
TTournament MakeTournament(const TNewTournament &choice);
// Why the choice makes no plan, in the organiser's words.
QString NoPlanMessage(const TNewTournament &choice);

// "Neues Turnier…": keyboard-only; OK makes the plan and stays open with a message when none can
// be made.
class TNewTournamentDialog : public QDialog {
    Q_OBJECT

public:
    struct TTeamChoice {
        qint64 id;
        QString name;
    };
    TNewTournamentDialog(const std::vector<TTeamChoice> &teams, int matchMinutes,
                         std::function<void(const QString &)> showMessage, QWidget *parent = nullptr);

    TNewTournament Choice() const;
    // The tournament made at OK.
    const TTournament &Result() const { return fResult; }

    void accept() override;

private:
    std::function<void(const QString &)> fShowMessage;
    TTournament fResult;
    QLineEdit *fName = nullptr;
    QDateEdit *fDate = nullptr;
    QTimeEdit *fStart = nullptr;
    QListWidget *fTeams = nullptr;
    QSpinBox *fGroups = nullptr, *fFields = nullptr, *fMatchMinutes = nullptr, *fBreakMinutes = nullptr;
    QComboBox *fKnockout = nullptr;
    QSpinBox *fBestOfNext = nullptr;
    QCheckBox *fThirdPlace = nullptr;
    QSpinBox *fWin = nullptr, *fDraw = nullptr, *fLoss = nullptr;
    QListWidget *fTieBreaks = nullptr;
};
