// Archive page: the year tree of finished matches, the goal overview, goal correction and screenshots.
#include "AerokickMainFrm.h"
#include "AerokickTexts.h"

#include <algorithm>

#include "AerokickExport.h"
#include "AerokickPictures.h"
#include "AerokickScoreboardState.h"

#include <QDir>
#include <QElapsedTimer>
#include <QGroupBox>
#include <QImage>
#include <QMouseEvent>
#include <QProgressBar>
#include <QPushButton>
#include <QSaveFile>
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

} // namespace

void TAerokickMainDlg::CreateArchivPage()
{
    using S = TGridPanel::TSize;
    Panel1 = new TAlignPanel(tabTorkorrektur);
    Panel1->setObjectName("Panel1");
    Panel1->resize(1046, 33);
    SetAlign(Panel1, TAlign::Top);
    btScreenShot = new QPushButton(tr("Screenshot"), Panel1);
    btScreenShot->setObjectName("btScreenShot");
    btScreenShot->resize(138, 27);
    SetAlign(btScreenShot, TAlign::Left, QMargins(3, 3, 3, 3));
    connect(btScreenShot, &QPushButton::clicked, this, Guard(&TAerokickMainDlg::btScreenShotClick));
    btExportieren = new QPushButton(tr("Exportieren…"), Panel1);
    btExportieren->setObjectName("btExportieren");
    btExportieren->resize(138, 27);
    SetAlign(btExportieren, TAlign::Left, QMargins(3, 3, 3, 3));
    connect(btExportieren, &QPushButton::clicked, this, Guard(&TAerokickMainDlg::btExportierenClick));
    // A load or an export in steps: its progress, hidden while idle, and the zero timer of its next step.
    const auto progress = [](QWidget *parent, const char *name, QSize size) {
        auto *bar = new QProgressBar(parent);
        bar->setObjectName(name);
        bar->resize(size);
        bar->setFormat(AerokickTexts::cArchivLaden);
        bar->setAlignment(Qt::AlignCenter);
        bar->hide();
        return bar;
    };
    const auto guarded = [this](const std::function<void()> &fn) { RunGuarded(fn); };
    pbExport = progress(Panel1, "pbExport", QSize(220, 27));
    SetAlign(pbExport, TAlign::Left, QMargins(3, 3, 3, 3));
    fExportSteps = new TSteppedJob(pbExport, guarded, this);
    fExportSteps->setObjectName("fExportSteps");

    ToolBar6 = CreateZurueckBar(tabTorkorrektur, "ToolBar6", "CornerButton2", CornerButton2);
    connect(CornerButton2, &QPushButton::clicked, this, Guard(&TAerokickMainDlg::CornerButton2Click));
    CornerButtonSpeicherTore = new QPushButton(tr("Speichern"), ToolBar6);
    CornerButtonSpeicherTore->setObjectName("CornerButtonSpeicherTore");
    CornerButtonSpeicherTore->resize(142, 34);
    CornerButtonSpeicherTore->setStyleSheet(CornerButton2->styleSheet().replace("text-align: left;", "").replace("padding-left: 20px;", ""));
    SetAlign(CornerButtonSpeicherTore, TAlign::Right, QMargins(3, 3, 3, 3));
    connect(CornerButtonSpeicherTore, &QPushButton::clicked, this, Guard(&TAerokickMainDlg::CornerButtonSpeicherToreClick));

    pArchivList = new TAlignPanel(tabTorkorrektur);
    pArchivList->setObjectName("pArchivList");
    pArchivList->resize(201, 500);
    SetAlign(pArchivList, TAlign::Left);
    pArchivZeit = new TAlignPanel(pArchivList);
    pArchivZeit->setObjectName("pArchivZeit");
    pArchivZeit->resize(201, 57);
    SetAlign(pArchivZeit, TAlign::Top);
    gbArchivZeit = new QGroupBox(tr("Achiv Jahr:"), pArchivZeit);
    gbArchivZeit->setObjectName("gbArchivZeit");
    SetAlign(gbArchivZeit, TAlign::Client, QMargins(3, 0, 3, 3));
    spinYear = new QSpinBox(gbArchivZeit);
    spinYear->setObjectName("spinYear");
    spinYear->setRange(2023, 2200);
    spinYear->setValue(2024);
    spinYear->setGeometry(8, 22, 100, 24);
    btRefreshArchiv = new QPushButton(tr("Laden"), gbArchivZeit);
    btRefreshArchiv->setObjectName("btRefreshArchiv");
    btRefreshArchiv->setGeometry(120, 23, 61, 22);
    btRefreshArchiv->setStyleSheet("QPushButton { border-radius: 3px; border: 1px solid #8c8c8c; background: #f0f0f0; }");
    connect(btRefreshArchiv, &QPushButton::clicked, this, Guard(&TAerokickMainDlg::btRefreshArchivClick));
    pbArchivLaden = progress(pArchivList, "pbArchivLaden", QSize(201, 22));
    SetAlign(pbArchivLaden, TAlign::Top, QMargins(3, 0, 3, 3));
    fArchivSteps = new TSteppedJob(pbArchivLaden, guarded, this);
    fArchivSteps->setObjectName("fArchivSteps");
    // The load belongs to the page: leaving it ends the load, the tree stays as it was.
    connect(TabControl1, &QTabWidget::currentChanged, this, [this] {
        if (TabControl1->currentWidget() != tabTorkorrektur)
            EndArchivLoad();
    });
    TreeView1 = new QTreeWidget(pArchivList);
    TreeView1->setObjectName("TreeView1");
    TreeView1->setHeaderHidden(true);
    TreeView1->setUniformRowHeights(true);
    // A match's two team colours side by side, the first team's on the left.
    TreeView1->setIconSize(QSize(20, 10));
    SetAlign(TreeView1, TAlign::Client);
    connect(TreeView1, &QTreeWidget::itemClicked, this, Guard(&TAerokickMainDlg::TreeView1Click));
    // A click on the tree outside any item also counts: it shows the selected match again.
    TreeView1->viewport()->installEventFilter(new TBlankClickFilter(TreeView1, Guard(&TAerokickMainDlg::TreeView1Click)));

    rectMatchErgebnisse = new TRectangleShape(tabTorkorrektur, 0xFFFFFFFF);
    rectMatchErgebnisse->setObjectName("rectMatchErgebnisse");
    SetAlign(rectMatchErgebnisse, TAlign::Client);
    gbMatchErgebnisse = new QGroupBox(tr("Match Ergebnisse"), rectMatchErgebnisse);
    gbMatchErgebnisse->setObjectName("gbMatchErgebnisse");
    SetAlign(gbMatchErgebnisse, TAlign::Client, QMargins(10, 10, 10, 10));
    auto *box = new QVBoxLayout(gbMatchErgebnisse);
    box->setContentsMargins(12, 20, 12, 12);
    auto *Layout1 = new TAlignPanel;
    Layout1->setObjectName("Layout1");
    box->addWidget(Layout1);
    lbShowMatchDetails = new QLabel(Layout1);
    lbShowMatchDetails->setTextFormat(Qt::PlainText);
    lbShowMatchDetails->setObjectName("lbShowMatchDetails");
    lbShowMatchDetails->resize(600, 73);
    SetFontSize(lbShowMatchDetails, 18);
    lbShowMatchDetails->setAlignment(Qt::AlignLeft | Qt::AlignTop);
    SetAlign(lbShowMatchDetails, TAlign::Top);
    GridPanelLayoutTorErgebnisse = new TGridPanel(
        Layout1, {S{false, 200}, S{false, 200}, S{false, 200}, S{true, 100}},
        {S{false, 50}, S{false, 50}, S{false, 50}, S{false, 50}, S{false, 50}, S{true, 100}});
    GridPanelLayoutTorErgebnisse->setObjectName("GridPanelLayoutTorErgebnisse");
    SetAlign(GridPanelLayoutTorErgebnisse, TAlign::Client);

    auto centred = [](const char *name, const QString &text) {
        auto *l = new QLabel(text);
        l->setObjectName(name);
        l->setAlignment(Qt::AlignCenter);
        l->setTextFormat(Qt::PlainText); // team names as typed
        return l;
    };
    // Team names too long for the first column end in "…", with the whole name as tooltip.
    lbTeamNameTore1 = new TElidedLabel("Team1");
    lbTeamNameTore2 = new TElidedLabel("Team2");
    for (QLabel *l : {lbTeamNameTore1, lbTeamNameTore2}) {
        l->setObjectName(l == lbTeamNameTore1 ? "lbTeamNameTore1" : "lbTeamNameTore2");
        l->setAlignment(Qt::AlignCenter);
        l->setTextFormat(Qt::PlainText);
    }
    SetFontSize(lbTeamNameTore1, 18);
    SetFontSize(lbTeamNameTore2, 18);
    GridPanelLayoutTorErgebnisse->AddControl(lbTeamNameTore1, 1, 0);
    GridPanelLayoutTorErgebnisse->AddControl(lbTeamNameTore2, 2, 0);
    QLabel **setLabels[] = {&Label1, &Label2, &Label3, &Label29};
    const char *setNames[] = {"Label1", "Label2", "Label3", "Label29"};
    for (int k = 0; k < 4; ++k) {
        *setLabels[k] = centred(setNames[k], QString("SET %1").arg(k + 1));
        GridPanelLayoutTorErgebnisse->AddControl(*setLabels[k], 0, k + 1);
        for (int team = 0; team < 2; ++team) {
            auto *sb = new QSpinBox;
            sb->setObjectName(QString("SpinBoxTeam%1Tor%2").arg(team + 1).arg(k + 1));
            sb->setRange(0, 100);
            sb->setSingleStep(1);
            sb->setAlignment(Qt::AlignCenter);
            SetFontSize(sb, 24);
            SetAlign(sb, TAlign::None, QMargins(20, 5, 20, 5));
            GridPanelLayoutTorErgebnisse->AddControl(sb, team + 1, k + 1);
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
    SetAlign(lbMatchErgebnis, TAlign::None, QMargins(5, 10, 5, 5));
    GridPanelLayoutTorErgebnisse->AddControl(lbMatchErgebnis, 0, 5, 3, 1);
}

void TAerokickMainDlg::mnuTorArchivClick()
{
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
        auto *item = new QTreeWidgetItem(node, QStringList(QString("%1 %2 / %3")
                                                               .arg(AerokickTime::FractionToTime(m->Uhrzeit()).toString("HH:mm:ss"),
                                                                    m->GetTeam(1)->TeamName(), m->GetTeam(2)->TeamName())));
        // The list cuts a long entry with "…"; the whole entry is its tooltip.
        item->setToolTip(0, item->text(0));
        item->setIcon(0, ColorSwatches(m->GetTeam(1)->TeamFarbe(), m->GetTeam(2)->TeamFarbe()));
        b.dict.insert(item, m);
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
    const QString result = aMatch->Fertig() ? TScoreboardState::ResultText(
                                                  MatchResult(*aMatch), {aMatch->GetTeam(1)->TeamName(), aMatch->GetTeam(2)->TeamName()})
                                            : tr("noch nicht beendet");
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
    ShowPage(tabMain);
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
