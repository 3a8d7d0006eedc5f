// Archive page: the year tree of finished matches, the goal overview, goal correction and screenshots.
#include "AerokickMainFrm.h"
#include "AerokickTournamentSheets.h"
#include "AerokickTexts.h"

#include <algorithm>

#include "AerokickExport.h"
#include "AerokickPictures.h"
#include "AerokickScoreboardState.h"

#include <QDir>
#include <QElapsedTimer>
#include <QGridLayout>
#include <QGroupBox>
#include <QHeaderView>
#include <QImage>
#include <QMouseEvent>
#include <QProgressBar>
#include <QPushButton>
#include <QSaveFile>
#include <QScrollBar>
#include <QScopeGuard>
#include <QSpinBox>
#include <QStandardPaths>
#include <QTabWidget>
#include <QTimer>
#include <QTreeWidget>
#include <QVBoxLayout>
#include <stdexcept>

namespace {

// Reports a mouse release on the tree's empty area; item clicks come through itemClicked.
class TBlankClickFilter : public QObject {
public:
    TBlankClickFilter(QTreeWidget *tree, std::function<void()> onClick)
        : QObject(tree), fTree(tree), fOnClick(std::move(onClick)) {}

protected:
    bool eventFilter(QObject *, QEvent *e) override
    {
        if (e->type() == QEvent::MouseButtonRelease &&
            !fTree->itemAt(static_cast<QMouseEvent *>(e)->position().toPoint()))
            fOnClick();
        return false;
    }

private:
    QTreeWidget *fTree;
    std::function<void()> fOnClick;
};

// How a finished match ended, in the words of the board's status line, the sets named also for a
// draw: "Sieger: Adler – Sets 2:1", "Unentschieden – Sets 1:1".
QString ArchivResult(TMatch &m)
{
    const TMatchResult result = MatchResult(m);
    if (result.WinnerIndex() < 0)
        return TScoreboardState::ResultHeading(result) + QStringLiteral(" – ") + TScoreboardState::ResultDetail(result);
    return TScoreboardState::ResultText(result, {m.GetTeam(1)->TeamName(), m.GetTeam(2)->TeamName()});
}

// A match of the year tree: its result is asked of the match when the row is shown, so a year of
// many matches is built as fast as before and a corrected match shows its new result.
class TArchivItem : public QTreeWidgetItem {
public:
    TArchivItem(QTreeWidgetItem *day, const QString &text, TMatch *match) : QTreeWidgetItem(day, {text}), fMatch(match) {}

    QVariant data(int column, int role) const override
    {
        if (column == cResultColumn && (role == Qt::DisplayRole || role == Qt::ToolTipRole))
            return ArchivResult(*fMatch);
        return QTreeWidgetItem::data(column, role);
    }
    // The view asks again for the result of a match corrected.
    void ResultChanged() { emitDataChanged(); }

    static constexpr int cResultColumn = 1;

private:
    TMatch *fMatch;
};

// The details of a match read well up to this width; a wider window centres them.
constexpr int cDetailsWidth = 760;
// The match list takes three fifths of a small window, no more than this on a large one.
constexpr int cListWidth = 900;

} // namespace

void TAerokickMainDlg::CreateArchivPage()
{
    // From the top: the bar with screenshot and export, the match list beside the shown match's
    // details, then "zurück" with the status line and "Speichern". The controls are made in the
    // order Tab walks them.
    auto *rows = new QVBoxLayout(tabTorkorrektur);
    rows->setContentsMargins(0, 0, 0, 0);
    rows->setSpacing(0);
    Panel1 = new QWidget(tabTorkorrektur);
    Panel1->setObjectName("Panel1");
    auto *tools = new QHBoxLayout(Panel1);
    tools->setContentsMargins(3, 3, 3, 3);
    tools->setSpacing(6);
    rows->addWidget(Panel1);
    btScreenShot = new QPushButton(tr("Screenshot"), Panel1);
    btScreenShot->setObjectName("btScreenShot");
    btScreenShot->setMinimumWidth(138);
    tools->addWidget(btScreenShot);
    connect(btScreenShot, &QPushButton::clicked, this, Guard(&TAerokickMainDlg::btScreenShotClick));
    btSpielbericht = new QPushButton(tr("Spielbericht…"), Panel1);
    btSpielbericht->setObjectName("btSpielbericht");
    btSpielbericht->setMinimumWidth(138);
    tools->addWidget(btSpielbericht);
    connect(btSpielbericht, &QPushButton::clicked, this, Guard(&TAerokickMainDlg::btSpielberichtClick));
    btExportieren = new QPushButton(tr("Exportieren…"), Panel1);
    btExportieren->setObjectName("btExportieren");
    btExportieren->setMinimumWidth(138);
    tools->addWidget(btExportieren);
    connect(btExportieren, &QPushButton::clicked, this, Guard(&TAerokickMainDlg::btExportierenClick));
    // A load or an export in steps: its progress, hidden while idle, and the zero timer of its next step.
    const auto progress = [](QWidget *parent, const char *name) {
        auto *bar = new QProgressBar(parent);
        bar->setObjectName(name);
        bar->setFormat(AerokickTexts::cArchivLaden);
        bar->setAlignment(Qt::AlignCenter);
        bar->hide();
        return bar;
    };
    const auto guarded = [this](const std::function<void()> &fn) { RunGuarded(fn); };
    pbExport = progress(Panel1, "pbExport");
    pbExport->setFixedWidth(220);
    tools->addWidget(pbExport);
    tools->addStretch(1);
    fExportSteps = new TSteppedJob(pbExport, guarded, this);
    fExportSteps->setObjectName("fExportSteps");

    ToolBar6 = CreateZurueckBar(tabTorkorrektur, "ToolBar6", "CornerButton2", CornerButton2);
    connect(CornerButton2, &QPushButton::clicked, this, Guard(&TAerokickMainDlg::CornerButton2Click));
    CornerButtonSpeicherTore = new QPushButton(tr("Speichern"), ToolBar6);
    CornerButtonSpeicherTore->setObjectName("CornerButtonSpeicherTore");
    CornerButtonSpeicherTore->setStyleSheet(CornerButton2->styleSheet().replace("text-align: left;", "").replace("padding-left: 20px;", ""));
    connect(CornerButtonSpeicherTore, &QPushButton::clicked, this, Guard(&TAerokickMainDlg::CornerButtonSpeicherToreClick));
    // A saved correction is confirmed here, where it was made, not in a box to click away.
    lbArchivStatus = new QLabel(ToolBar6);
    lbArchivStatus->setObjectName("lbArchivStatus");
    lbArchivStatus->setTextFormat(Qt::PlainText);
    lbArchivStatus->setWordWrap(true);
    lbArchivStatus->setAlignment(Qt::AlignLeft | Qt::AlignVCenter);
    BarWithStatus(ToolBar6, CornerButton2, lbArchivStatus, CornerButtonSpeicherTore);

    // The list beside the details, with no gap: hidden ("Tor Übersicht"), it leaves them its width.
    auto *body = new QHBoxLayout;
    body->setContentsMargins(0, 0, 0, 0);
    body->setSpacing(0);
    rows->insertLayout(1, body, 1);

    pArchivList = new QWidget(tabTorkorrektur);
    pArchivList->setObjectName("pArchivList");
    pArchivList->setMaximumWidth(cListWidth);
    auto *list = new QVBoxLayout(pArchivList);
    list->setContentsMargins(0, 0, 0, 0);
    list->setSpacing(3);
    body->addWidget(pArchivList, 3);
    pArchivZeit = new QWidget(pArchivList);
    pArchivZeit->setObjectName("pArchivZeit");
    auto *zeit = new QVBoxLayout(pArchivZeit);
    zeit->setContentsMargins(3, 0, 3, 0);
    list->addWidget(pArchivZeit);
    gbArchivZeit = new QGroupBox(tr("Achiv Jahr:"), pArchivZeit);
    gbArchivZeit->setObjectName("gbArchivZeit");
    zeit->addWidget(gbArchivZeit);
    auto *year = new QHBoxLayout(gbArchivZeit);
    year->setContentsMargins(8, 6, 8, 6);
    year->setSpacing(12);
    spinYear = new QSpinBox(gbArchivZeit);
    spinYear->setObjectName("spinYear");
    spinYear->setRange(2023, 2200);
    spinYear->setValue(2024);
    spinYear->setMinimumWidth(100);
    year->addWidget(spinYear);
    btRefreshArchiv = new QPushButton(tr("Laden"), gbArchivZeit);
    btRefreshArchiv->setObjectName("btRefreshArchiv");
    btRefreshArchiv->setStyleSheet("QPushButton { border-radius: 3px; border: 1px solid #8c8c8c; background: #f0f0f0; "
                                   "padding: 2px 12px; }");
    btRefreshArchiv->setMinimumWidth(61);
    year->addWidget(btRefreshArchiv);
    year->addStretch(1);
    connect(btRefreshArchiv, &QPushButton::clicked, this, Guard(&TAerokickMainDlg::btRefreshArchivClick));
    pbArchivLaden = progress(pArchivList, "pbArchivLaden");
    list->addWidget(pbArchivLaden);
    fArchivSteps = new TSteppedJob(pbArchivLaden, guarded, this);
    fArchivSteps->setObjectName("fArchivSteps");
    // The load belongs to the page: leaving it ends the load, the tree stays as it was.
    connect(TabControl1, &QTabWidget::currentChanged, this, [this] {
        if (TabControl1->currentWidget() != tabTorkorrektur)
            EndArchivLoad();
    });
    TreeView1 = new QTreeWidget(pArchivList);
    TreeView1->setObjectName("TreeView1");
    // Per match: time and teams, then how it ended; each column as wide as its texts, a row wider
    // than the list scrolls sideways.
    TreeView1->setColumnCount(2);
    TreeView1->setHeaderHidden(true);
    TreeView1->header()->setStretchLastSection(false);
    TreeView1->header()->setSectionResizeMode(QHeaderView::ResizeToContents);
    TreeView1->setUniformRowHeights(true);
    // A match's two team colours side by side, the first team's on the left.
    TreeView1->setIconSize(QSize(20, 10));
    list->addWidget(TreeView1, 1);
    connect(TreeView1, &QTreeWidget::itemClicked, this, Guard(&TAerokickMainDlg::TreeView1Click));
    // A click on the tree outside any item also counts: it shows the selected match again.
    TreeView1->viewport()->installEventFilter(new TBlankClickFilter(TreeView1, Guard(&TAerokickMainDlg::TreeView1Click)));

    rectMatchErgebnisse = new TRectangleShape(tabTorkorrektur, 0xFFFFFFFF);
    rectMatchErgebnisse->setObjectName("rectMatchErgebnisse");
    body->addWidget(rectMatchErgebnisse, 2);
    // On the white ground, scrolled on a small window with a large font rather than cut; centred
    // once the details are as wide as they read well.
    auto *onWhite = new QVBoxLayout(rectMatchErgebnisse);
    onWhite->setContentsMargins(0, 0, 0, 0);
    auto *scroll = new TScrollPage(rectMatchErgebnisse);
    scroll->setObjectName("scrollMatchErgebnisse");
    scroll->viewport()->setAutoFillBackground(false);
    onWhite->addWidget(scroll);
    auto *pnlMatchErgebnisse = new QWidget;
    pnlMatchErgebnisse->setObjectName("pnlMatchErgebnisse");
    scroll->setWidget(pnlMatchErgebnisse);
    // The rectangle's white shows through (the area would fill its own ground).
    pnlMatchErgebnisse->setAutoFillBackground(false);
    auto *white = new QHBoxLayout(pnlMatchErgebnisse);
    white->setContentsMargins(10, 10, 10, 10);
    white->setSpacing(0);
    white->addStretch(0);
    gbMatchErgebnisse = new QGroupBox(tr("Match Ergebnisse"), pnlMatchErgebnisse);
    gbMatchErgebnisse->setObjectName("gbMatchErgebnisse");
    gbMatchErgebnisse->setMaximumWidth(cDetailsWidth);
    gbMatchErgebnisse->setSizePolicy(QSizePolicy::Expanding, QSizePolicy::Preferred);
    white->addWidget(gbMatchErgebnisse, 1);
    white->addStretch(0);
    auto *box = new QVBoxLayout(gbMatchErgebnisse);
    box->setContentsMargins(12, 12, 12, 12);
    auto *Layout1 = new QWidget;
    Layout1->setObjectName("Layout1");
    box->addWidget(Layout1);
    auto *details = new QVBoxLayout(Layout1);
    details->setContentsMargins(0, 0, 0, 0);
    details->setSpacing(10);
    lbShowMatchDetails = new QLabel(Layout1);
    lbShowMatchDetails->setTextFormat(Qt::PlainText);
    lbShowMatchDetails->setObjectName("lbShowMatchDetails");
    SetFontSize(lbShowMatchDetails, 18);
    lbShowMatchDetails->setAlignment(Qt::AlignLeft | Qt::AlignTop);
    // Long team names go on to the next line instead of being cut.
    lbShowMatchDetails->setWordWrap(true);
    details->addWidget(lbShowMatchDetails);
    GridPanelLayoutTorErgebnisse = new QWidget(Layout1);
    GridPanelLayoutTorErgebnisse->setObjectName("GridPanelLayoutTorErgebnisse");
    details->addWidget(GridPanelLayoutTorErgebnisse);
    details->addStretch(1);
    // The set heads in the first column, a column of goals for each team.
    auto *grid = new QGridLayout(GridPanelLayoutTorErgebnisse);
    grid->setContentsMargins(0, 0, 0, 0);
    grid->setHorizontalSpacing(20);
    grid->setVerticalSpacing(10);
    grid->setColumnStretch(1, 1);
    grid->setColumnStretch(2, 1);

    auto centred = [](const char *name, const QString &text) {
        auto *l = new QLabel(text);
        l->setObjectName(name);
        l->setAlignment(Qt::AlignCenter);
        l->setTextFormat(Qt::PlainText); // team names as typed
        return l;
    };
    // Team names too long for their column end in "…", with the whole name as tooltip.
    lbTeamNameTore1 = new TElidedLabel("Team1");
    lbTeamNameTore2 = new TElidedLabel("Team2");
    for (QLabel *l : {lbTeamNameTore1, lbTeamNameTore2}) {
        l->setObjectName(l == lbTeamNameTore1 ? "lbTeamNameTore1" : "lbTeamNameTore2");
        l->setAlignment(Qt::AlignCenter);
        l->setTextFormat(Qt::PlainText);
        SetFontSize(l, 18);
        // The goals set the column's width, not the name.
        l->setSizePolicy(QSizePolicy::Ignored, QSizePolicy::Preferred);
        l->setMinimumHeight(l->sizeHint().height());
    }
    grid->addWidget(lbTeamNameTore1, 0, 1);
    grid->addWidget(lbTeamNameTore2, 0, 2);
    QLabel **setLabels[] = {&Label1, &Label2, &Label3, &Label29};
    const char *setNames[] = {"Label1", "Label2", "Label3", "Label29"};
    for (int k = 0; k < 4; ++k) {
        *setLabels[k] = centred(setNames[k], QString("SET %1").arg(k + 1));
        grid->addWidget(*setLabels[k], k + 1, 0);
        for (int team = 0; team < 2; ++team) {
            auto *sb = new QSpinBox;
            sb->setObjectName(QString("SpinBoxTeam%1Tor%2").arg(team + 1).arg(k + 1));
            sb->setRange(0, 100);
            sb->setSingleStep(1);
            sb->setAlignment(Qt::AlignCenter);
            SetFontSize(sb, 24);
            // As wide as the boxes always were, under the team's name.
            sb->setMinimumWidth(160);
            grid->addWidget(sb, k + 1, team + 1, Qt::AlignHCenter);
            SpinBoxTore[team][k] = sb;
        }
    }
    // How the match ended, and its penalty shots: the set goals hold their goals, the shots
    // themselves are named here.
    lbMatchErgebnis = new QLabel;
    lbMatchErgebnis->setObjectName("lbMatchErgebnis");
    lbMatchErgebnis->setTextFormat(Qt::PlainText);
    lbMatchErgebnis->setAlignment(Qt::AlignLeft | Qt::AlignTop);
    lbMatchErgebnis->setWordWrap(true);
    SetFontSize(lbMatchErgebnis, 14);
    lbMatchErgebnis->setContentsMargins(5, 10, 5, 5);
    grid->addWidget(lbMatchErgebnis, 5, 0, 1, 3);
    // The details keep the width they need on a small window, the list gives way (its rows scroll
    // sideways); what is too tall scrolls.
    scroll->setMinimumWidth(pnlMatchErgebnisse->minimumSizeHint().width() + scroll->verticalScrollBar()->sizeHint().width());
}

void TAerokickMainDlg::mnuTorArchivClick()
{
    lbArchivStatus->clear();
    StartArchivLoad();
    // The first step at once: a small year is loaded and shown before the page opens, and an
    // error in it leaves the page as it was.
    fArchivSteps->Step();
    pArchivList->show();
    ShowPage(tabTorkorrektur);
}

void TAerokickMainDlg::btRefreshArchivClick() { mnuTorArchivClick(); }

void TAerokickMainDlg::StartArchivLoad()
{
    fArchivSteps->End();
    fArchivYear = spinYear->value();
    fYearLoad = std::make_unique<TSoccerManager::TYearLoad>(*fSoccer, fArchivYear);
    btRefreshArchiv->setEnabled(false);
    fArchivSteps->Start([this] { return ArchivStep(); },
                        [this]() -> TSteppedJob::TProgress {
                            // While the tree is built the load is complete.
                            if (!fYearLoad)
                                return {1, 1};
                            return {fYearLoad->Total(), fYearLoad->Read()};
                        },
                        [this] {
                            fYearLoad.reset();
                            if (fTreeBuild)
                                qDeleteAll(fTreeBuild->topLevel);
                            fTreeBuild.reset();
                            TreeView1->setEnabled(true);
                            btRefreshArchiv->setEnabled(true);
                        });
}

bool TAerokickMainDlg::ArchivStep()
{
    QElapsedTimer clock;
    clock.start();
    if (fYearLoad) {
        if (!fYearLoad->Step(fArchivStepMs)) {
            TreeView1->setEnabled(false);
            return false;
        }
        fYearLoad.reset();
        BeginTreeBuild(fArchivYear);
    }
    // What the load's step left of the budget; none left still builds 256 entries.
    const qint64 left = fArchivStepMs < 0 ? -1 : std::max<qint64>(0, fArchivStepMs - clock.elapsed());
    if (fTreeBuild && !TreeBuildStep(left)) {
        TreeView1->setEnabled(false);
        return false;
    }
    FinishTreeBuild();
    return true;
}

void TAerokickMainDlg::EndArchivLoad()
{
    if (fArchivSteps)
        fArchivSteps->End();
}

void TAerokickMainDlg::InitTreeViewSpiele()
{
    if (fTreeBuild)
        qDeleteAll(fTreeBuild->topLevel);
    BeginTreeBuild(spinYear->value());
    TreeBuildStep(-1);
    FinishTreeBuild();
}

void TAerokickMainDlg::BeginTreeBuild(int year)
{
    fTreeBuild = std::make_unique<TTreeBuild>();
    fTreeBuild->year = year;
    // The list as it is now: matches added later wait for the next load.
    fTreeBuild->matches.reserve(fSoccer->Matches().Count());
    for (const auto &owned : fSoccer->Matches())
        fTreeBuild->matches.push_back(owned.get());
}

bool TAerokickMainDlg::TreeBuildStep(qint64 budgetMs)
{
    TTreeBuild &b = *fTreeBuild;
    QElapsedTimer clock;
    clock.start();
    // The nodes are not in the tree yet, so adding to them costs the view nothing.
    for (int n = 1; b.next < b.matches.size(); ++n) {
        if (budgetMs >= 0 && n % 256 == 0 && clock.elapsed() >= budgetMs)
            return false;
        TMatch *m = b.matches[b.next++];
        const QDate date = AerokickTime::DaysToDate(m->Datum());
        if (date.year() != b.year || !m->Fertig())
            continue;
        QTreeWidgetItem *&node = b.dateNodes[static_cast<qint64>(m->Datum())];
        if (!node) {
            node = new QTreeWidgetItem(QStringList(date.toString("dd.MM.yyyy")));
            b.topLevel.append(node);
        }
        auto *item = new TArchivItem(node,
                                     QString("%1 %2 / %3")
                                         .arg(AerokickTime::FractionToTime(m->Uhrzeit()).toString("HH:mm:ss"),
                                              m->GetTeam(1)->TeamName(), m->GetTeam(2)->TeamName()),
                                     m);
        // The list cuts a long entry with "…"; the whole entry is its tooltip.
        item->setToolTip(0, item->text(0));
        item->setIcon(0, ColorSwatches(m->GetTeam(1)->TeamFarbe(), m->GetTeam(2)->TeamFarbe()));
        b.dict.insert(item, m);
        if (m == fShownMatch)
            b.shown = item;
    }
    return true;
}

void TAerokickMainDlg::FinishTreeBuild()
{
    if (!fTreeBuild)
        return;
    const std::unique_ptr<TTreeBuild> b = std::move(fTreeBuild);
    TreeView1->setUpdatesEnabled(false);
    fTreeDict->clear();
    TreeView1->clear();
    TreeView1->addTopLevelItems(b->topLevel);
    fTreeDict->swap(b->dict);
    // The match shown stays selected and in view when the year is loaded again (as after a
    // correction); its details are already shown.
    if (b->shown) {
        const QSignalBlocker quiet(TreeView1);
        TreeView1->setCurrentItem(b->shown);
        TreeView1->scrollToItem(b->shown);
    }
    TreeView1->setUpdatesEnabled(true);
}

void TAerokickMainDlg::TreeView1Click()
{
    QTreeWidgetItem *item = TreeView1->currentItem();
    if (TMatch *m = item ? fTreeDict->value(item, nullptr) : nullptr)
        InitMatchDetails(m);
}

void TAerokickMainDlg::mnuToruebersichtClick()
{
    lbArchivStatus->clear();
    InitMatchDetails(fSoccer->AktMatch());
    pArchivList->hide();
    ShowPage(tabTorkorrektur);
}

void TAerokickMainDlg::InitMatchDetails(TMatch *aMatch)
{
    fShownMatch = aMatch;
    if (!aMatch) {
        lbShowMatchDetails->setText(tr("Match vom %1\r\nTeam 1: %2\r\nTeam 2: %3").arg(QString(), QString(), QString()));
        lbMatchErgebnis->clear();
        SetElidedText(lbTeamNameTore1, QString());
        SetElidedText(lbTeamNameTore2, QString());
        for (auto &row : SpinBoxTore)
            for (QSpinBox *sb : row)
                sb->setValue(0);
        gbMatchErgebnisse->setEnabled(false);
        CornerButtonSpeicherTore->setEnabled(false);
        return;
    }
    const QString folder = QDir::current().filePath("ScreenShots");
    QDir().mkpath(folder); // a failure shows when the picture is saved
    // Date and time are written as stored, not through a local date-time: the hour skipped by the
    // change to summer time has no local date-time and would give an empty name.
    const TDateTime when = aMatch->GetAsDateTime();
    const QString stamp = AerokickTime::DaysToDate(when).toString("yyyy_MM_dd") + "_" +
                          AerokickTime::FractionToTime(when).toString("HH_mm_ss");
    fScreenShotFile = QDir(folder).filePath(QString("%1_%2.bmp").arg(stamp).arg(aMatch->Id()));

    const bool current = fSoccer->HasAktMatch() && fSoccer->AktMatch() == aMatch;
    const QDate date = AerokickTime::DaysToDate(aMatch->Datum());
    const QString details = current ? tr("aktuelles Match vom %1\r\nTeam 1: %2\r\nTeam 2: %3")
                                    : tr("Match vom %1\r\nTeam 1: %2\r\nTeam 2: %3");
    lbShowMatchDetails->setText(
        details.arg(date.toString("dd.MM.yyyy"), aMatch->GetTeam(1)->TeamName(), aMatch->GetTeam(2)->TeamName()));
    // How it ended, in the words of the board's status line; a match still open has no result.
    const QString result = aMatch->Fertig() ? ArchivResult(*aMatch) : tr("noch nicht beendet");
    const QString shots = StrafStossText(aMatch->StrafStoesse());
    lbMatchErgebnis->setText(result + (shots.isEmpty() ? QString() : QStringLiteral("\n") + tr("Strafstöße: %1").arg(shots)));
    SetElidedText(lbTeamNameTore1, aMatch->GetTeam(1)->TeamName());
    SetElidedText(lbTeamNameTore2, aMatch->GetTeam(2)->TeamName());
    for (int team = 0; team < 2; ++team) {
        TErgebnis *e = aMatch->Ergebnisse().Items(team);
        for (int k = 0; k < 4; ++k) {
            const int goals = *e->RundePtr(k + 1);
            // A count above 100 (held keys repeat) must not be cut to 100 by a correction.
            SpinBoxTore[team][k]->setMaximum(std::max(100, goals));
            SpinBoxTore[team][k]->setValue(goals);
        }
    }
    // Not the current match while a phase of it is under way (a golden goal, a penalty).
    const bool correctable = aMatch->Fertig() && date == AerokickTime::Now().date() && !(current && fMatch->SetUnderWay());
    gbMatchErgebnisse->setEnabled(correctable);
    CornerButtonSpeicherTore->setEnabled(correctable);
}

void TAerokickMainDlg::CornerButtonSpeicherToreClick()
{
    TMatch *m = fShownMatch;
    if (!m || !CornerButtonSpeicherTore->isEnabled())
        return;
    std::array<std::array<int, 4>, 2> goals{};
    for (int team = 0; team < 2; ++team)
        for (int k = 0; k < 4; ++k)
            goals[size_t(team)][size_t(k)] = SpinBoxTore[team][k]->value();
    fMatch->CorrectMatch(m, goals);
    // Confirmed where it was made: the match stays shown and selected, its row and details with
    // the new result, and the status line names it.
    InitMatchDetails(m);
    if (auto *item = dynamic_cast<TArchivItem *>(TreeView1->currentItem()); item && fTreeDict->value(item) == m) {
        item->ResultChanged();
        TreeView1->scrollToItem(item);
    }
    const TDateTime when = m->GetAsDateTime();
    lbArchivStatus->setText(tr("Korrektur gespeichert: %1 – %2, %3 %4, %5")
                                .arg(m->GetTeam(1)->TeamName(), m->GetTeam(2)->TeamName(),
                                     AerokickTime::DaysToDate(when).toString("dd.MM.yyyy"),
                                     AerokickTime::FractionToTime(when).toString("HH:mm"), ArchivResult(*m)));
    lbArchivStatus->setToolTip(lbArchivStatus->text());
}

void TAerokickMainDlg::btScreenShotClick()
{
    if (fScreenShotFile.isEmpty())
        throw std::runtime_error(tr("Es wurde noch kein Match angezeigt: der Screenshot kann nicht gespeichert werden.").toStdString());
    const QImage image = rectMatchErgebnisse->grab().toImage();
    // Written through a temporary file, so a failed save leaves no broken picture behind.
    QSaveFile file(fScreenShotFile);
    if (!file.open(QIODevice::WriteOnly) || !image.save(&file, "BMP") || !file.commit())
        throw std::runtime_error(tr("Der Screenshot konnte nicht gespeichert werden: %1 (%2)")
                                     .arg(fScreenShotFile, file.errorString())
                                     .toStdString());
    Dialogs().ShowMessage(AerokickTexts::cScreenshotSaved);
}

void TAerokickMainDlg::btSpielberichtClick()
{
    TMatch *m = fShownMatch;
    if (!m) {
        Dialogs().ShowMessage(tr("Bitte zuerst ein Match im Archiv auswählen."));
        return;
    }
    const QString suggested = QDir(QStandardPaths::writableLocation(QStandardPaths::DocumentsLocation))
                                  .filePath(tr("Spielbericht %1.pdf").arg(AerokickTime::DaysToDate(m->Datum()).toString("yyyy-MM-dd")));
    const QString file = Dialogs().AskSaveFileName(tr("Spielbericht speichern"), suggested, tr("PDF-Dateien (*.pdf)"));
    if (file.isEmpty())
        return;
    QString error;
    if (!WriteMatchPdf(fSoccer->DBManager(), *m, file, &error))
        throw std::runtime_error(error.toStdString());
    lbArchivStatus->setText(tr("Spielbericht gespeichert: %1").arg(QDir::toNativeSeparators(file)));
    lbArchivStatus->setToolTip(lbArchivStatus->text());
}

void TAerokickMainDlg::CornerButton2Click() { ShowPage(tabMain); }

void TAerokickMainDlg::btExportierenClick()
{
    if (fExport)
        return;
    const int year = spinYear->value();
    const QString suggested =
        QDir(QStandardPaths::writableLocation(QStandardPaths::DocumentsLocation)).filePath(AerokickTexts::ExportFileName(year));
    const QString file = Dialogs().AskSaveFileName(AerokickTexts::cExportTitle, suggested, AerokickTexts::cExportFilter);
    if (file.isEmpty())
        return;
    // A big year is loaded and written in steps, as the archive loads it; the file is written
    // whole at the end.
    fExport = std::make_unique<AerokickExport::TYearText>(*fSoccer, year, AerokickExport::CsvLine);
    fExportFile = file;
    btExportieren->setEnabled(false);
    auto message = std::make_shared<QString>();
    fExportSteps->Start(
        [this, message] {
            if (!fExport->Step(fArchivStepMs))
                return false;
            AerokickExport::WriteFile(fExportFile, AerokickExport::CsvHead() + fExport->Text());
            *message = AerokickTexts::Exported(fExport->Count(), fExport->Year(), QDir::toNativeSeparators(fExportFile));
            return true;
        },
        [this]() -> TSteppedJob::TProgress { return {fExport->Total(), fExport->Done()}; },
        [this] {
            fExport.reset();
            fExportFile.clear();
            btExportieren->setEnabled(true);
        },
        [this, message] { Dialogs().ShowMessage(*message); });
    fExportSteps->Step();
}

void TAerokickMainDlg::EndExport()
{
    if (fExportSteps)
        fExportSteps->End();
}
