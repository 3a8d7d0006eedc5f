// The version text from the build's own version data, and the panel shown without a database.
#include "Kavro_Funktionen.h"

#include "AerokickDB.h"
#include "AerokickMainFrm.h"
#include "AerokickWidgets.h"

#include <QCoreApplication>
#include <QFile>
#include <QGraphicsOpacityEffect>
#include <QLabel>
#include <QMainWindow>
#include <QPushButton>
#include <QTextStream>

// Reads the resource line by line as key=value pairs and returns the value of the first line whose
// key matches exactly (case counts). Both sides are trimmed. The result is empty when the resource
// cannot be opened or no line matches.
QString GetVersionKeyValue(const QString &key)
{
    // Written by the build from the project version (see src/app/version.txt.in).
    QFile f(":/version/version.txt");
    if (!f.open(QIODevice::ReadOnly | QIODevice::Text))
        return QString();
    QTextStream in(&f);
    while (!in.atEnd()) {
        const QString line = in.readLine();
        const int eq = line.indexOf('=');
        // eq > 0 skips lines with no '=' (-1) and lines with an empty key (0). Only the first '='
        // splits the line, so a value may itself hold '='.
        if (eq > 0 && line.left(eq).trimmed() == key)
            return line.mid(eq + 1).trimmed();
    }
    return QString();
}

QString GetAppVersion()
{
    // For example, ProductVersion "1.2" and Comments "beta" give "Version: 1.2 beta". With both
    // missing the result is "Version:" followed by two spaces.
    QString VerStr = GetVersionKeyValue("ProductVersion") + " " + GetVersionKeyValue("Comments");
    return "Version: " + VerStr;
}

// The three-sentence default is used for None, for NoRights, and whenever the cause text is empty.
// Otherwise the cause text takes the place of the hint about read and write rights, between the
// first and last sentences. Lines are joined with CRLF.
QString NoConnectionText(TOpenFailure aCause, const QString &aCauseText)
{
    // Missing rights keep the text the panel always had.
    if (aCause == TOpenFailure::None || aCause == TOpenFailure::NoRights || aCauseText.isEmpty())
        return QCoreApplication::translate("Kavro_Funktionen",
                                           "Die App kann nicht auf die Datenbank zugreifen oder sie erstellen!\r\n"
                                           "Achten Sie darauf das die App in einem Verzeichnis abgelegt wird wo "
                                           "Lese- und Schreibrechte zugelassen sind.\r\n"
                                           "Beenden Sie bitte nun die App!");
    return QCoreApplication::translate("Kavro_Funktionen", "Die App kann nicht auf die Datenbank zugreifen oder sie "
                                                           "erstellen!") +
           "\r\n" + aCauseText + "\r\n" +
           QCoreApplication::translate("Kavro_Funktionen", "Beenden Sie bitte nun die App!");
}

QWidget *CreateControlsNoConnectionToDatabase(QMainWindow *aForm, std::function<void()> aOnClickEvent)
{
    // The cause is the one the opening of the main window's database found.
    QString text = NoConnectionText(TOpenFailure::None, QString());
    // qobject_cast gives null for any other kind of window, and then the default text stays.
    if (auto *dlg = qobject_cast<TAerokickMainDlg *>(aForm))
        text = NoConnectionText(dlg->Soccer().DBManager().OpenFailure(), dlg->Soccer().DBManager().OpenFailureText());
    return CreateControlsNoConnectionToDatabase(aForm, text, std::move(aOnClickEvent));
}

// aForm must have a central widget: the panel becomes its child and its width is read below.
QWidget *CreateControlsNoConnectionToDatabase(QMainWindow *aForm, const QString &aText, std::function<void()> aOnClickEvent)
{
    QWidget *client = aForm->centralWidget();
    auto *panel = new TAlignPanel(client);
    panel->setObjectName("pnlNoConnection");
    panel->setAutoFillBackground(true);
    panel->setPalette(QPalette(QColor(0xF2, 0xF2, 0xF2)));
    // At 0.9 opacity the window behind the panel still shows faintly through it.
    auto *effect = new QGraphicsOpacityEffect(panel);
    effect->setOpacity(0.9);
    panel->setGraphicsEffect(effect);
    SetAlign(panel, TAlign::Contents);

    auto *btClose = new QPushButton(QCoreApplication::translate("Kavro_Funktionen", "Anwendung schließen"), panel);
    btClose->setObjectName("btClose");
    btClose->resize(client->width(), 50);
    QFont bf = btClose->font();
    bf.setBold(true);
    btClose->setFont(bf);
    // The size is set after the bold font is assigned, so the size applies to the bold font and is
    // not replaced by it.
    SetFontSize(btClose, 16);
    btClose->setStyleSheet("QPushButton { background-color: #9ACD32; }");
    SetAlign(btClose, TAlign::Bottom);
    // The lambda holds its own copy of the callback. Because the panel is the connection's
    // context, the connection ends when the panel is destroyed.
    QObject::connect(btClose, &QPushButton::clicked, panel, [aOnClickEvent] { aOnClickEvent(); });

    auto *lbError = new QLabel(panel);
    lbError->setObjectName("lbError");
    QFont lf = lbError->font();
    lf.setBold(true);
    lbError->setFont(lf);
    SetFontSize(lbError, 16);
    lbError->setStyleSheet("color: #FF0000;");
    lbError->setWordWrap(true);
    lbError->setAlignment(Qt::AlignLeft | Qt::AlignTop);
    lbError->setText(aText);
    // The panel lays out children in creation order, so the button takes the bottom strip first.
    // The label then fills what is left, inside 20-pixel margins.
    SetAlign(lbError, TAlign::Client, QMargins(20, 20, 20, 20));
    // raise puts the panel above the central widget's other children. show is needed because a
    // child created after its parent is already visible stays hidden until it is shown.
    panel->raise();
    panel->show();
    return panel;
}
