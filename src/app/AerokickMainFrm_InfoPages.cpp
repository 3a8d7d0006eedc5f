// Information, help and settings pages, and their shared "zurück" handler.
#include "AerokickMainFrm.h"

#include "AerokickPictures.h"

#include <QApplication>
#include <QBoxLayout>
#include <QButtonGroup>
#include <QGroupBox>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QRadioButton>

#include <algorithm>

namespace {

QPlainTextEdit *MakeMemo(QWidget *parent, const char *name, const QStringList &lines)
{
    auto *m = new QPlainTextEdit(parent);
    m->setObjectName(name);
    m->setReadOnly(true);
    m->setFocusPolicy(Qt::NoFocus);
    m->setTextInteractionFlags(Qt::NoTextInteraction);
    m->setAttribute(Qt::WA_TransparentForMouseEvents);
    m->setPlainText(lines.join('\n'));
    return m;
}

} // namespace

void TAerokickMainDlg::SettingsGroupLayout(QLayout *layout)
{
    layout->setContentsMargins(15, 12, 15, 12);
    layout->setSpacing(8);
}

void TAerokickMainDlg::CreateInfoPages()
{
    // ---- Info ----
    // Title bar, banner, version and the licence text from the top, "zurück" at the bottom.
    auto *infoLayout = new QVBoxLayout(tabInfo);
    infoLayout->setContentsMargins(0, 0, 0, 0);
    infoLayout->setSpacing(0);
    Rectangle8 = new TRectangleShape(tabInfo, 0xFFFFE4B5);
    Rectangle8->setObjectName("Rectangle8");
    Label21 = new QLabel(tr("Lizenzinformationen"), Rectangle8);
    Label21->setObjectName("Label21");
    QFont lf = Label21->font();
    lf.setBold(true);
    Label21->setFont(lf);
    Label21->setAlignment(Qt::AlignCenter);
    SetAlign(Label21, TAlign::Client);
    Rectangle8->setFixedHeight(std::max(33, Label21->sizeHint().height() + 12));
    infoLayout->addWidget(Rectangle8);
    auto *infoBody = new QVBoxLayout;
    infoBody->setContentsMargins(3, 3, 3, 3);
    infoBody->setSpacing(6);
    infoLayout->addLayout(infoBody, 1);
    imageKavro = new TImageBox(tabInfo, AerokickPictures::Banner());
    imageKavro->setObjectName("imageKavro");
    imageKavro->setFixedHeight(96);
    infoBody->addWidget(imageKavro);
    lbAppVersion = new QLabel(tr("App-Version:"), tabInfo);
    lbAppVersion->setObjectName("lbAppVersion");
    lbAppVersion->setStyleSheet("color: #0000FF;");
    lbAppVersion->setAlignment(Qt::AlignCenter);
    lbAppVersion->setWordWrap(false);
    infoBody->addWidget(lbAppVersion);
    memLizenzInfo = MakeMemo(tabInfo, "memLizenzInfo",
                             {QString::fromUtf8("Kavro Sportsoftware"),
                              QString::fromUtf8("Lindenallee 12"),
                              QString::fromUtf8("34117 Kassel"),
                              QString(),
                              tr("Verwendete Komponenten und ihre Lizenzen:"),
                              QString::fromUtf8("  - Qt 6 (Widgets, SQL, Multimedia): GNU LGPL Version 3"),
                              tr("  - SQLite 3: gemeinfrei (Public Domain)"),
                              tr("  - PulseAudio-Client-Bibliothek: GNU LGPL Version 2.1"),
                              tr("  - DejaVu-Schriften: freie Lizenz der Bitstream-Vera-Schriften"),
                              QString(),
                              tr("Es werden keinerlei persönliche Daten gespeichert, eine "
                                 "Datenschutzerklärung ist daher nicht erforderlich.")});
    memLizenzInfo->setWordWrapMode(QTextOption::WordWrap);
    QFont mf = memLizenzInfo->font();
    mf.setPixelSize(11);
    memLizenzInfo->setFont(mf);
    infoBody->addWidget(memLizenzInfo, 1);
    CreateZurueckBar(tabInfo, "ToolBar3", "btInfoZurueck", btInfoZurueck);
    ToolBar3 = btInfoZurueck->parentWidget();

    // ---- Hilfe ----
    CreateZurueckBar(tabHilfe, "ToolBar4", "btHilfeZurueck", btHilfeZurueck);
    ToolBar4 = btHilfeZurueck->parentWidget();
    MemoHilfe = MakeMemo(tabHilfe, "MemoHilfe",
                         {QString::fromUtf8("KAVRO AEROKICK"), QString(), tr("Tastaturbefehle:"),
                          tr("s oder S     : Starte eine neue Matchrunde"),
                          tr("x oder X     : ein Tor für Team 1 erfassen"),
                          tr("m oder M   : ein Tor für Team 2 erfassen"),
                          tr("p oder P     : Runde pausieren"),
                          tr("Strg+Z oder Rücktaste : letzte Eingabe rückgängig machen"),
                          tr("Strg+Y oder Strg+Umschalt+Z : rückgängig Gemachtes wiederholen")});
    SetAlign(MemoHilfe, TAlign::Client);

    // ---- Einstellung ----
    // The groups keep the places they always had, in two columns: time, sound and language on the
    // left, keys and the live feed on the right. Each column is as wide as its widest group needs;
    // a larger window centres them instead of stretching the fields. The groups are made in the
    // order Tab walks them.
    auto *settingsLayout = new QVBoxLayout(tabEinstellung);
    settingsLayout->setContentsMargins(0, 0, 0, 0);
    settingsLayout->setSpacing(0);
    auto *scroll = new TScrollPage(tabEinstellung);
    scroll->setObjectName("scrollEinstellung");
    settingsLayout->addWidget(scroll, 1);
    pnlEinstellung = new QWidget;
    pnlEinstellung->setObjectName("pnlEinstellung");
    scroll->setWidget(pnlEinstellung);

    gbZeitEinstellung = new QGroupBox(tr("Count-Down Zeit:"), pnlEinstellung);
    gbZeitEinstellung->setObjectName("gbZeitEinstellung");
    auto *zeitLayout = new QVBoxLayout(gbZeitEinstellung);
    SettingsGroupLayout(zeitLayout);
    auto *group = new QButtonGroup(gbZeitEinstellung);
    group->setObjectName("Timer");
    struct {
        QRadioButton **button;
        const char *name;
        const char *text;
    } const radios[] = {{&rbZeit3Min, "rbZeit3Min", QT_TR_NOOP("3 Minuten")},
                        {&rbZeit2Min, "rbZeit2Min", QT_TR_NOOP("2 Minuten")},
                        {&rbZeit1Min, "rbZeit1Min", QT_TR_NOOP("1 Minute")},
                        {&rbZeit10Seconds, "rbZeit10Seconds", QT_TR_NOOP("10 Sekunden")}};
    for (const auto &r : radios) {
        auto *b = new QRadioButton(tr(r.text), gbZeitEinstellung);
        b->setObjectName(r.name);
        group->addButton(b);
        zeitLayout->addWidget(b);
        *r.button = b;
    }
    rbZeit3Min->setChecked(true);
    CreateLiveSettings();
    CreateSettingsControls();
    CreateRotationSettings();

    auto *left = new QVBoxLayout;
    auto *right = new QVBoxLayout;
    for (QVBoxLayout *column : {left, right})
        column->setSpacing(15);
    for (QWidget *g : {gbZeitEinstellung, gbTon, gbSprache, gbZuschauerWechsel})
        left->addWidget(g);
    for (QWidget *g : {gbTasten, gbLiveAnzeige})
        right->addWidget(g);
    auto *columns = new QHBoxLayout(pnlEinstellung);
    columns->setContentsMargins(23, 20, 23, 20);
    columns->setSpacing(28);
    columns->addStretch(1);
    columns->addLayout(left);
    columns->addLayout(right);
    columns->addStretch(1);
    left->addStretch(1);
    // The right column would rather be as wide as the feed's longest address, so it keeps its
    // width when the feed starts; on a small window it gives way and the address wraps.
    const int address = gbLiveAnzeige->fontMetrics().horizontalAdvance(
        QStringLiteral("http://255.255.255.255:65535/overlay?token=") + QString(32, QLatin1Char('0')));
    right->addSpacerItem(new QSpacerItem(address + 40, 0, QSizePolicy::Preferred, QSizePolicy::Expanding));

    CreateZurueckBar(tabEinstellung, "ToolBar5", "CornerButton1", CornerButton1);
    ToolBar5 = CornerButton1->parentWidget();

    for (QPushButton *b : {btInfoZurueck, btHilfeZurueck, CornerButton1})
        connect(b, &QPushButton::clicked, this, Guard(&TAerokickMainDlg::btInfoZurueckClick));
}

void TAerokickMainDlg::btInfoZurueckClick()
{
    // A look at help, info or settings during play never changes the match: a new set length
    // applies from the next set.
    fMatch->SetSetLength(ChosenSetLength());
    ShowPage(tabMain);
}
