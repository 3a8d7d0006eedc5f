// Teams page: choosing, creating, colouring and deleting the two teams of the current match.
#include "AerokickMainFrm.h"

#include "AerokickColors.h"
#include "AerokickNames.h"
#include "AerokickTexts.h"

#include "AerokickPictures.h"

#include <QBoxLayout>
#include <QCheckBox>
#include <QGridLayout>
#include <QGroupBox>
#include <QHash>
#include <QIdentityProxyModel>
#include <QLineEdit>
#include <QListView>
#include <QPushButton>
#include <QScopeGuard>
#include <QValidator>

namespace {

// Removes characters of code 32 and below from both ends, as the blank-name check wants.
QString TrimControl(const QString &s)
{
    int b = 0, e = s.size();
    while (b < e && s.at(b).unicode() <= 32)
        ++b;
    while (e > b && s.at(e - 1).unicode() <= 32)
        --e;
    return s.mid(b, e - b);
}

// Only A-Z and a-z are folded; every other character must match exactly.
QString FoldAsciiCase(const QString &s)
{
    QString r = s;
    for (QChar &c : r)
        if (c >= 'a' && c <= 'z')
            c = QChar(c.unicode() - 32);
    return r;
}

// Names are stored with at most 100 characters, so the name edits take no more: what does not
// fit is dropped from the text just typed or pasted (it ends at the cursor), else from the end,
// and a character written as a surrogate pair (an emoji, say) is never split.
class TTeamNameValidator : public QValidator {
public:
    using QValidator::QValidator;

    State validate(QString &input, int &pos) const override
    {
        int excess = CodePointCount(input) - cMaxNameChars;
        if (excess <= 0)
            return Acceptable;
        int start = qBound(0, pos, int(input.size()));
        const int end = start;
        while (excess > 0 && start > 0) {
            start -= start >= 2 && input.at(start - 1).isLowSurrogate() && input.at(start - 2).isHighSurrogate() ? 2 : 1;
            --excess;
        }
        input.remove(start, end - start);
        pos = start;
        if (excess > 0) {
            const int keep = int(CodePointPrefix(input, cMaxNameChars));
            input.truncate(keep);
            pos = qMin(pos, keep);
        }
        return Acceptable;
    }
};

// The team rows as both lists show them: each name with a swatch of the team's stored colour.
class TTeamSwatchModel : public QIdentityProxyModel {
public:
    explicit TTeamSwatchModel(QSqlQueryModel *rows, QObject *parent) : QIdentityProxyModel(parent)
    {
        setSourceModel(rows);
        // The colour column is looked up once per statement: a long list asks for every row shown.
        // Swatches are shared by the teams of a colour, and kept no longer than one filling.
        connect(this, &QAbstractItemModel::modelReset, this, [this] {
            fColorColumn = -2;
            fSwatches.clear();
        });
    }

    QVariant data(const QModelIndex &item, int role) const override
    {
        if (role != Qt::DecorationRole || !item.isValid())
            return QIdentityProxyModel::data(item, role);
        auto *rows = static_cast<QSqlQueryModel *>(sourceModel());
        if (fColorColumn == -2)
            fColorColumn = rows->record().indexOf("TeamFarbe");
        if (fColorColumn < 0)
            return QVariant();
        const TAlphaColor c = AerokickColors::FromStored(rows->data(rows->index(item.row(), fColorColumn)));
        QIcon &icon = fSwatches[c];
        if (icon.isNull())
            icon = ColorSwatch(c);
        return icon;
    }

private:
    mutable int fColorColumn = -2;
    mutable QHash<TAlphaColor, QIcon> fSwatches;
};

const char *const kSaveNote = "aerokickSaveNote";

// A team group reads well up to this width; a wider window centres the two groups.
constexpr int cTeamGroupWidth = 560;

// The status line: the last save, then why the board cannot show the two teams' colours well,
// as the page has them now (names as typed, colours as chosen).
void ShowTeamStatus(TAerokickMainDlg &d)
{
    QStringList parts = {d.lbTeamStatus->property(kSaveNote).toString(),
                         AerokickColors::Warning(d.edTeamName1->text(), d.rectTeamFarbe1->Fill(),
                                                 d.edTeamName2->text(), d.rectTeamFarbe2->Fill())};
    parts.removeAll(QString());
    const QString text = parts.join(' ');
    d.lbTeamStatus->setText(text);
    d.lbTeamStatus->setToolTip(text);
}

} // namespace

void TAerokickMainDlg::CreateTeamsPage()
{
    // The two team groups side by side from the top, each as wide as its fields need and no wider
    // than reads well; "zurück" and the status line at the bottom. The controls are made in the
    // order Tab walks them.
    auto *rows = new QVBoxLayout(tabTeams);
    rows->setContentsMargins(0, 0, 0, 0);
    rows->setSpacing(0);
    CreateZurueckBar(tabTeams, "ToolBar2", "btTeamZurueck", btTeamZurueck);
    ToolBar2 = btTeamZurueck->parentWidget();
    connect(btTeamZurueck, &QPushButton::clicked, this, Guard(&TAerokickMainDlg::btTeamZurueckClick));
    // A save is confirmed here, not in a box to click away at every team; so are colours the
    // audience board cannot show well, while the operator goes on.
    lbTeamStatus = new QLabel(ToolBar2);
    lbTeamStatus->setObjectName("lbTeamStatus");
    lbTeamStatus->setTextFormat(Qt::PlainText);
    lbTeamStatus->setWordWrap(true);
    lbTeamStatus->setAlignment(Qt::AlignLeft | Qt::AlignVCenter);
    BarWithStatus(ToolBar2, btTeamZurueck, lbTeamStatus);

    FDQueryTeams = new TTeamQuery(this);
    FDQueryTeams->setObjectName("FDQueryTeams");
    // A row that fails once the lists are open ends them as a failure at opening does.
    connect(FDQueryTeams, &TTeamQuery::ReadFailed, this, [this](const QString &message) {
        RunGuarded([this, message] {
            ChangeTeamQuery([this] { FDQueryTeams->Close(); });
            EnableTeamLists();
            Dialogs().ShowMessage(message);
        });
    });

    // On a small window with a large font the groups scroll rather than being cut.
    auto *scroll = new TScrollPage(tabTeams);
    scroll->setObjectName("scrollTeams");
    rows->insertWidget(0, scroll, 1);
    auto *pnlTeams = new QWidget;
    pnlTeams->setObjectName("pnlTeams");
    scroll->setWidget(pnlTeams);
    auto *groups = new QHBoxLayout(pnlTeams);
    groups->setContentsMargins(8, 8, 8, 8);
    groups->setSpacing(8);
    auto *swatchRows = new TTeamSwatchModel(FDQueryTeams->Model(), this);
    swatchRows->setObjectName("TeamSwatchRows");
    for (int side = 0; side < 2; ++side) {
        const QString n = QString::number(side + 1);
        auto *gb = new QGroupBox(tr("Team %1").arg(n), pnlTeams);
        gb->setObjectName("gbTeam" + n);
        gb->setMaximumWidth(cTeamGroupWidth);
        gb->setSizePolicy(QSizePolicy::Expanding, QSizePolicy::Maximum);
        groups->addWidget(gb, 1, Qt::AlignTop);
        auto *fields = new QVBoxLayout(gb);
        fields->setContentsMargins(10, 10, 10, 6);
        fields->setSpacing(4);

        auto *cb = new QComboBox(gb);
        cb->setObjectName("cbAuswahlTeam" + n);
        cb->setModel(swatchRows);
        // As wide as the group, not as the longest of all stored names: asking that would read
        // every team, and one long name would widen the page.
        cb->setSizeAdjustPolicy(QComboBox::AdjustToMinimumContentsLengthWithIcon);
        cb->setMinimumContentsLength(16);
        // One line per team: the open list then lays out only the rows it shows, not all of them.
        if (auto *list = qobject_cast<QListView *>(cb->view()))
            list->setUniformItemSizes(true);
        // Typed letters search on from the team after the chosen one: it must have been read.
        connect(cb, &QComboBox::currentIndexChanged, this, [this](int i) {
            QSqlQueryModel *rows = FDQueryTeams->Model();
            if (i >= 0 && i == rows->rowCount() - 1 && rows->canFetchMore())
                rows->fetchMore();
        });
        fields->addWidget(cb);

        auto *lbName = new QLabel(tr("Team Name:"), gb);
        lbName->setObjectName("lbTeamName" + n);
        auto *ed = new QLineEdit(gb);
        ed->setObjectName("edTeamName" + n);
        ed->setValidator(new TTeamNameValidator(ed));
        lbName->setBuddy(ed);
        connect(ed, &QLineEdit::textChanged, this, [this] { ShowTeamStatus(*this); });
        fields->addSpacing(6);
        fields->addWidget(lbName);
        fields->addWidget(ed);

        auto *lbFarbe = new QLabel(tr("Team Farbe:"), gb);
        lbFarbe->setObjectName("lbTeamFarbe" + n);
        auto *swatch = new TRectangleShape(gb, side == 0 ? 0xFFFF0000 : 0xFF0000FF);
        swatch->setObjectName("rectTeamFarbe" + n);
        auto *picker = new TColorComboBox(gb);
        picker->setObjectName("ColorComboBoxTeam" + n);
        // Room for the longest name a colour can have, an own colour's with its alpha.
        picker->setSizeAdjustPolicy(QComboBox::AdjustToMinimumContentsLengthWithIcon);
        picker->setMinimumContentsLength(24);
        picker->SetColor(AerokickColors::cNoColor);
        lbFarbe->setBuddy(picker);
        swatch->setFixedSize(50, std::max(22, picker->sizeHint().height() - 4));
        auto *colour = new QHBoxLayout;
        colour->setSpacing(10);
        colour->addWidget(swatch);
        colour->addWidget(picker, 1);
        fields->addSpacing(6);
        fields->addWidget(lbFarbe);
        fields->addLayout(colour);

        auto *players = new QGroupBox(tr("Spieler"), gb);
        players->setObjectName("gbSpielerTeam" + n);
        auto *playerRows = new QGridLayout(players);
        playerRows->setHorizontalSpacing(8);
        playerRows->setVerticalSpacing(4);
        for (int i = 0; i < 10; ++i) {
            auto *lb = new QLabel(tr("Spieler %1:").arg(i + 1), players);
            auto *pe = new QLineEdit(players);
            pe->setObjectName(QString("edSpieler%1_%2").arg(side + 1).arg(i + 1));
            lb->setBuddy(pe);
            auto *chk = new QCheckBox(tr("spielt"), players);
            chk->setObjectName(QString("cbSpielerAktiv%1_%2").arg(side + 1).arg(i + 1));
            connect(chk, &QCheckBox::clicked, this,
                    side == 0 ? &TAerokickMainDlg::changeTeam1Spieler : &TAerokickMainDlg::Team2SpielerChanged);
            playerRows->addWidget(lb, i, 0);
            playerRows->addWidget(pe, i, 1);
            playerRows->addWidget(chk, i, 2);
            edSpieler[side][i] = pe;
            cbSpielerAktiv[side][i] = chk;
        }
        players->hide();
        fields->addWidget(players);

        // The side's buttons, named for what they do; the picture stays beside the word.
        auto *bar = new QWidget(gb);
        bar->setObjectName("ToolBarTeam" + n);
        auto *buttons = new QHBoxLayout(bar);
        buttons->setContentsMargins(0, 0, 0, 0);
        buttons->setSpacing(6);
        auto button = [&](const char *name, const QIcon &icon, const char *text, const char *hint) {
            auto *b = new QPushButton(icon, tr(text), bar);
            b->setObjectName(QString::fromLatin1(name));
            b->setIconSize(QSize(20, 20));
            b->setToolTip(tr(hint));
            buttons->addWidget(b);
            return b;
        };
        QPushButton *clear = button(side == 0 ? "imClearTeam" : "ImageTeamClear2", AerokickPictures::EraserIcon(),
                                    QT_TR_NOOP("Leeren"),
                                    QT_TR_NOOP("Auswahl, Name und Spieler dieser Seite leeren; die Farbe und die "
                                               "gespeicherten Teams bleiben"));
        QPushButton *append = button(side == 0 ? "imAppendTeam" : "imAppendTeam2", AerokickPictures::PlusIcon(),
                                     QT_TR_NOOP("Als neues Team speichern"),
                                     QT_TR_NOOP("Name und Farbe als neues Team speichern und für diese Seite nehmen; "
                                                "das oben gewählte Team bleibt, wie es ist"));
        QPushButton *del = button(side == 0 ? "imDeleteTeam" : "imDeleteTeam2", AerokickPictures::BinIcon(),
                                  QT_TR_NOOP("Löschen"),
                                  QT_TR_NOOP("Das oben gewählte Team aus den gespeicherten Teams löschen (mit Rückfrage)"));
        buttons->addStretch(1);
        fields->addSpacing(10);
        fields->addWidget(bar);
        // The chosen team's logo for the audience window.
        auto *logoBar = new QWidget(gb);
        logoBar->setObjectName("LogoBarTeam" + n);
        auto *logoButtons = new QHBoxLayout(logoBar);
        logoButtons->setContentsMargins(0, 0, 0, 0);
        logoButtons->setSpacing(6);
        auto *logo = new QPushButton(tr("Logo wählen …"), logoBar);
        logo->setObjectName("btLogoTeam" + n);
        logo->setToolTip(tr("Ein Bild für das oben gewählte Team, neben seinem Namen auf der Zuschauer-Anzeige"));
        auto *noLogo = new QPushButton(tr("Ohne Logo"), logoBar);
        noLogo->setObjectName("btOhneLogoTeam" + n);
        noLogo->setToolTip(tr("Das Logo des oben gewählten Teams entfernen"));
        logoButtons->addWidget(logo);
        logoButtons->addWidget(noLogo);
        logoButtons->addStretch(1);
        fields->addWidget(logoBar);
        auto chosenTeam = [cb] {
            bool ok = false;
            const qint64 id = cb->currentData().toString().toLongLong(&ok);
            return ok ? id : -1;
        };
        connect(logo, &QPushButton::clicked, this, [this, chosenTeam, ed] {
            RunGuarded([&] { ChooseTeamLogo(chosenTeam(), ed->text()); });
        });
        connect(noLogo, &QPushButton::clicked, this, [this, chosenTeam] { RunGuarded([&] { RemoveTeamLogo(chosenTeam()); }); });
        connect(clear, &QPushButton::clicked, this, Guard(&TAerokickMainDlg::imClearTeamClick));
        connect(append, &QPushButton::clicked, this, Guard(&TAerokickMainDlg::imAppendTeamClick));
        connect(del, &QPushButton::clicked, this, Guard(&TAerokickMainDlg::imDeleteTeamClick));

        if (side == 0) {
            gbTeam1 = gb, cbAuswahlTeam1 = cb, edTeamName1 = ed, rectTeamFarbe1 = swatch, ColorComboBoxTeam1 = picker;
            gbSpielerTeam1 = players, ToolBarTeam1 = bar, imClearTeam = clear, imAppendTeam = append, imDeleteTeam = del;
            connect(cb, &QComboBox::currentIndexChanged, this, Guard(&TAerokickMainDlg::cbAuswahlTeam1Change));
            connect(picker, &QComboBox::currentIndexChanged, this, Guard(&TAerokickMainDlg::ColorComboBoxTeam1Change));
        } else {
            gbTeam2 = gb, cbAuswahlTeam2 = cb, edTeamName2 = ed, rectTeamFarbe2 = swatch, ColorComboBoxTeam2 = picker;
            gbSpielerTeam2 = players, ToolBarTeam2 = bar, ImageTeamClear2 = clear, imAppendTeam2 = append,
            imDeleteTeam2 = del;
            connect(cb, &QComboBox::currentIndexChanged, this, Guard(&TAerokickMainDlg::cbAuswahlTeam2Change));
            connect(picker, &QComboBox::currentIndexChanged, this, Guard(&TAerokickMainDlg::ColorComboBoxTeam2Change));
        }
    }
    // Centred on a wide window.
    groups->insertStretch(0, 0);
    groups->addStretch(0);
    new TStackWhenNarrow(scroll->viewport(), groups);
}

void TAerokickMainDlg::BarWithStatus(QWidget *bar, QPushButton *zurueck, QLabel *status, QPushButton *action)
{
    // The bar grows when its status line needs a second or third line, instead of cutting it.
    SetAlign(zurueck, TAlign::None);
    zurueck->setMinimumSize(zurueck->size());
    const int height = bar->height();
    bar->setMinimumHeight(height);
    bar->setMaximumHeight(QWIDGETSIZE_MAX);
    auto *row = new QHBoxLayout(bar);
    row->setContentsMargins(3, 3, 3, 3);
    row->setSpacing(15);
    row->addWidget(zurueck, 0, Qt::AlignVCenter);
    row->addWidget(status, 1);
    if (action) {
        action->setMinimumSize(std::max(zurueck->width(), action->sizeHint().width()), zurueck->height());
        row->addWidget(action, 0, Qt::AlignVCenter);
    }
}

// Opens or closes the team query, which both lists show. The selection stays on the same team
// ID when that team is still listed and is otherwise cleared; no change event fires (a model
// reset moves the lists to their first row), so a refill never takes a team into the current
// match by itself. While the query is closed the lists are empty and keep the chosen ID until
// an open lists the teams again.
void TAerokickMainDlg::ChangeTeamQuery(const std::function<void()> &change)
{
    static const char *const keptId = "aerokickKeptTeamId";
    const QSignalBlocker block1(cbAuswahlTeam1), block2(cbAuswahlTeam2);
    for (QComboBox *cb : {cbAuswahlTeam1, cbAuswahlTeam2})
        cb->setProperty(keptId, cb->currentIndex() >= 0 ? cb->currentData() : cb->property(keptId));
    const auto restore = qScopeGuard([this] {
        for (QComboBox *cb : {cbAuswahlTeam1, cbAuswahlTeam2}) {
            if (!FDQueryTeams->Active()) {
                cb->setCurrentIndex(-1);
                continue;
            }
            // Set again after each open: the popup ignores a column its model does not have yet.
            cb->setModelColumn(FDQueryTeams->NameColumn());
            const QVariant selected = cb->property(keptId);
            cb->setProperty(keptId, QVariant());
            cb->setCurrentIndex(selected.isValid() ? cb->findData(selected) : -1);
        }
    });
    change();
}

void TAerokickMainDlg::ReopenTeamQuery()
{
    ChangeTeamQuery([this] {
        FDQueryTeams->Close();
        if (fSoccer->HasConnection())
            FDQueryTeams->Open();
    });
    // Lists closed by a failed row are usable again once they open.
    EnableTeamLists();
}

void TAerokickMainDlg::EnableTeamLists()
{
    cbAuswahlTeam1->setEnabled(FDQueryTeams->Active());
    cbAuswahlTeam2->setEnabled(FDQueryTeams->Active());
}

void TAerokickMainDlg::mnuTeamsAnlegenClick()
{
    fTeam1Changed = false;
    fTeam2Changed = false;
    SetTeam1Controls();
    SetTeam2Controls();
    lbTeamStatus->setProperty(kSaveNote, QVariant());
    ShowTeamStatus(*this);
    ShowPage(tabTeams);
}

// The controls of one side of the Teams page and of the scoreboard; the handlers of both sides share them.
TAerokickMainDlg::TTeamSide TAerokickMainDlg::Side(int n)
{
    if (n == 1)
        return {fSoccer->GetTeam1(), cbAuswahlTeam1, edTeamName1, rectTeamFarbe1, ColorComboBoxTeam1, cColorRed};
    return {fSoccer->GetTeam2(), cbAuswahlTeam2, edTeamName2, rectTeamFarbe2, ColorComboBoxTeam2, cColorBlue};
}

void TAerokickMainDlg::SetTeamControls(int n)
{
    const TTeamSide s = Side(n);
    // The list shows the side's stored team, also one stored since the list was last set; looked
    // for only when it shows another (a long list is searched row by row).
    bool listed = false;
    const bool shown =
        s.choice->currentIndex() >= 0 && s.choice->currentData().toLongLong(&listed) == s.team->Id() && listed;
    if (s.team->Id() >= 0 && !shown) {
        const QSignalBlocker quiet(s.choice);
        s.choice->setCurrentIndex(s.choice->findData(QVariant(s.team->Id())));
    }
    s.edit->setText(s.team->TeamName());
    s.swatch->SetFill(s.team->TeamFarbe());
    s.picker->SetColor(s.team->TeamFarbe());
    ShowTeamStatus(*this);
}

void TAerokickMainDlg::SetTeamByQuery(int n)
{
    const TTeamSide s = Side(n);
    TTeam chosen;
    chosen.AssignDS(FDQueryTeams->Current(), s.defaultColor);
    // Refused (another team on a match under way, and the operator said No): the list goes back.
    if (!fMatch->AssignTeam(n, chosen, TMatchController::TTeamStore::None, false)) {
        const QSignalBlocker quiet(s.choice);
        s.choice->setCurrentIndex(s.team->Id() >= 0 ? s.choice->findData(QVariant(s.team->Id())) : -1);
    }
    SetTeamControls(n);
}

TTeam TAerokickMainDlg::TeamByEdits(int n)
{
    const TTeamSide s = Side(n);
    TTeam t;
    t.AssignObj(*s.team);
    t.SetTeamName(s.edit->text());
    t.SetTeamFarbe(s.swatch->Fill());
    return t;
}

void TAerokickMainDlg::SetTeamByEdits(int n)
{
    fMatch->AssignTeam(n, TeamByEdits(n), TMatchController::TTeamStore::None, true);
}

void TAerokickMainDlg::AuswahlTeamChange(int n)
{
    if (!fSoccer->HasConnection())
        return;
    bool ok = false;
    const TTeamSide s = Side(n);
    const qint64 id = s.choice->currentData().toString().toLongLong(&ok);
    if (!ok)
        return;
    // The team already on the other side is refused at once, not first at "zurück".
    if (id >= 0 && id == Side(3 - n).team->Id()) {
        {
            const QSignalBlocker quiet(s.choice);
            s.choice->setCurrentIndex(s.team->Id() >= 0 ? s.choice->findData(QVariant(s.team->Id())) : -1);
        }
        Dialogs().ShowMessage(AerokickTexts::cSameTeams);
        return;
    }
    FDQueryTeams->LocateId(id);
    SetTeamByQuery(n);
}

void TAerokickMainDlg::SetTeam1Controls() { SetTeamControls(1); }
void TAerokickMainDlg::SetTeam2Controls() { SetTeamControls(2); }
void TAerokickMainDlg::SetTeam1ByQuery() { SetTeamByQuery(1); }
void TAerokickMainDlg::SetTeam2ByQuery() { SetTeamByQuery(2); }
void TAerokickMainDlg::SetTeam1ByEdits() { SetTeamByEdits(1); }
void TAerokickMainDlg::SetTeam2ByEdits() { SetTeamByEdits(2); }
void TAerokickMainDlg::cbAuswahlTeam1Change() { AuswahlTeamChange(1); }
void TAerokickMainDlg::cbAuswahlTeam2Change() { AuswahlTeamChange(2); }

void TAerokickMainDlg::ColorComboBoxTeam1Change()
{
    rectTeamFarbe1->SetFill(ColorComboBoxTeam1->Color());
    ShowTeamStatus(*this);
}
void TAerokickMainDlg::ColorComboBoxTeam2Change()
{
    rectTeamFarbe2->SetFill(ColorComboBoxTeam2->Color());
    ShowTeamStatus(*this);
}

int TAerokickMainDlg::ImageSide(QObject *sender) const
{
    auto *w = qobject_cast<QWidget *>(sender);
    if (!w)
        return 0;
    if (w->parentWidget() == ToolBarTeam1)
        return 1;
    if (w->parentWidget() == ToolBarTeam2)
        return 2;
    return 0;
}

void TAerokickMainDlg::imClearTeamClick()
{
    const int side = ImageSide(sender());
    if (side == 0)
        return;
    (side == 1 ? cbAuswahlTeam1 : cbAuswahlTeam2)->setCurrentIndex(-1);
    (side == 1 ? edTeamName1 : edTeamName2)->clear();
    for (int i = 0; i < 10; ++i) {
        edSpieler[side - 1][i]->clear();
        cbSpielerAktiv[side - 1][i]->setChecked(false);
    }
}

// Runs a change of the stored teams and refills the lists afterwards, also when the change fails;
// the change's own error is then the one reported.
void TAerokickMainDlg::RefillTeamListsAfter(const std::function<void()> &change)
{
    try {
        change();
    } catch (...) {
        try {
            ReopenTeamQuery();
        } catch (...) {
        }
        throw;
    }
    ReopenTeamQuery();
}

void TAerokickMainDlg::imAppendTeamClick()
{
    const int side = ImageSide(sender());
    if (side == 0)
        return;
    const TTeamSide s = Side(side);
    bool saved = false;
    RefillTeamListsAfter([&] {
        if (TrimControl(s.edit->text()).isEmpty()) {
            Dialogs().ShowMessage(AerokickTexts::cNoTeamName);
            s.edit->setFocus();
            return;
        }
        if (fMatch->AssignTeam(side, TeamByEdits(side), TMatchController::TTeamStore::AsNew, true)) {
            lbTeamStatus->setProperty(kSaveNote, AerokickTexts::cTeamSaved.Text() +
                                                     QStringLiteral(" (%1)").arg(TrimControl(s.edit->text())));
            saved = true;
        }
    });
    // The refilled list shows the new team, which the side now has, not the one chosen before.
    if (saved)
        SetTeamControls(side);
}

void TAerokickMainDlg::imDeleteTeamClick()
{
    const int side = ImageSide(sender());
    if (side == 0)
        return;
    const TTeamSide s = Side(side);
    if (s.choice->currentIndex() < 0)
        return;
    bool ok = false;
    const qint64 id = s.choice->currentData().toString().toLongLong(&ok);
    if (!ok)
        return;
    AskForDelete(s.edit->text(), id);
}

void TAerokickMainDlg::AskForDelete(const QString &name, qint64 teamId)
{
    Dialogs().AskWarning(AerokickTexts::AskDeleteTeam(name), [this, teamId] {
        ChangeTeamQuery([this] { FDQueryTeams->Close(); });
        RefillTeamListsAfter([&] { fSoccer->DeleteTeam(teamId); });
    });
}

void TAerokickMainDlg::btTeamZurueckClick()
{
    // Same stored team in both lists, or names equal when only A-Z are folded.
    auto SameBindingSource = [this] {
        return cbAuswahlTeam1->currentIndex() >= 0 && cbAuswahlTeam2->currentIndex() >= 0 &&
               cbAuswahlTeam1->currentData().toString() == cbAuswahlTeam2->currentData().toString();
    };
    bool same = SameBindingSource();
    if (!same)
        same = FoldAsciiCase(edTeamName1->text()) == FoldAsciiCase(edTeamName2->text());
    if (same) {
        Dialogs().ShowMessage(AerokickTexts::cSameTeams);
        return;
    }
    // A team without a row, or whose players changed, is stored as it is named now.
    const bool changed[] = {fTeam1Changed, fTeam2Changed};
    bool store[2] = {};
    for (int n = 1; n <= 2; ++n)
        store[n - 1] = Side(n).team->Id() == -1 || changed[n - 1];
    const auto assign = [&] {
        for (int n = 1; n <= 2; ++n)
            fMatch->AssignTeam(n, TeamByEdits(n),
                               store[n - 1] ? TMatchController::TTeamStore::Update : TMatchController::TTeamStore::None, true);
    };
    if (store[0] || store[1]) {
        // The lists then list what was stored, and show it when the page opens again.
        RefillTeamListsAfter(assign);
        for (int n = 1; n <= 2; ++n)
            if (store[n - 1])
                SetTeamControls(n);
    } else {
        assign();
    }
    ShowPage(tabMain);
}

void TAerokickMainDlg::changeTeam1Spieler() { fTeam1Changed = true; }
void TAerokickMainDlg::Team2SpielerChanged() { fTeam2Changed = true; }
