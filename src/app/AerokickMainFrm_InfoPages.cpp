// Information, help and settings pages, and their shared "zurück" handler.
#include "AerokickMainFrm.h"

#include "AerokickPictures.h"

#include <QButtonGroup>
#include <QGroupBox>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QRadioButton>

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

void TAerokickMainDlg::CreateInfoPages()
{
    // ---- Info ----
    Rectangle8 = new TRectangleShape(tabInfo, 0xFFFFE4B5);
    Rectangle8->setObjectName("Rectangle8");
    Rectangle8->resize(1046, 33);
    SetAlign(Rectangle8, TAlign::Top);
    Label21 = new QLabel(tr("Lizenzinformationen"), Rectangle8);
    Label21->setObjectName("Label21");
    QFont lf = Label21->font();
    lf.setBold(true);
    Label21->setFont(lf);
    Label21->setAlignment(Qt::AlignCenter);
    SetAlign(Label21, TAlign::Client);
    imageKavro = new TImageBox(tabInfo, AerokickPictures::Banner());
    imageKavro->setObjectName("imageKavro");
    imageKavro->resize(1046, 96);
    SetAlign(imageKavro, TAlign::Top, QMargins(3, 3, 3, 3));
    lbAppVersion = new QLabel(tr("App-Version:"), tabInfo);
    lbAppVersion->setObjectName("lbAppVersion");
    lbAppVersion->setStyleSheet("color: #0000FF;");
    lbAppVersion->setAlignment(Qt::AlignCenter);
    lbAppVersion->setWordWrap(false);
    lbAppVersion->resize(1046, 23);
    SetAlign(lbAppVersion, TAlign::Top, QMargins(3, 3, 3, 3));
    CreateZurueckBar(tabInfo, "ToolBar3", "btInfoZurueck", btInfoZurueck);
    ToolBar3 = btInfoZurueck->parentWidget();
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
    SetAlign(memLizenzInfo, TAlign::Client, QMargins(3, 3, 3, 3));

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
    gbZeitEinstellung = new QGroupBox(tr("Count-Down Zeit:"), tabEinstellung);
    gbZeitEinstellung->setObjectName("gbZeitEinstellung");
    gbZeitEinstellung->setGeometry(23, 30, 249, 163);
    auto *group = new QButtonGroup(gbZeitEinstellung);
    group->setObjectName("Timer");
    struct {
        QRadioButton **button;
        const char *name;
        const char *text;
        int y;
    } const radios[] = {{&rbZeit3Min, "rbZeit3Min", QT_TR_NOOP("3 Minuten"), 40},
                        {&rbZeit2Min, "rbZeit2Min", QT_TR_NOOP("2 Minuten"), 67},
                        {&rbZeit1Min, "rbZeit1Min", QT_TR_NOOP("1 Minute"), 94},
                        {&rbZeit10Seconds, "rbZeit10Seconds", QT_TR_NOOP("10 Sekunden"), 121}};
    for (const auto &r : radios) {
        auto *b = new QRadioButton(tr(r.text), gbZeitEinstellung);
        b->setObjectName(r.name);
        b->setGeometry(25, r.y, 200, 19);
        group->addButton(b);
        *r.button = b;
    }
    rbZeit3Min->setChecked(true);
    CreateLiveSettings();
    CreateSettingsControls();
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
