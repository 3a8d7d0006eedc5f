// Keyboard-only use and the names a screen reader says, for every page.
#include "AerokickMainFrm.h"

#include "AerokickSettings.h"
#include "AerokickWidgets.h"

#include <QCheckBox>
#include <QLineEdit>
#include <QPlainTextEdit>
#include <QProgressBar>
#include <QPushButton>
#include <QSlider>
#include <QSpinBox>
#include <QTabWidget>
#include <QTreeWidget>

namespace {

void Name(QWidget *w, const QString &name)
{
    // Each change is announced to the screen reader: a value that stays is not said again.
    if (!w || w->accessibleName() == name)
        return;
    w->setAccessibleName(name);
    // On Linux the bus names a combo box by its value; its own name goes with the description.
    if (qobject_cast<QComboBox *>(w))
        w->setAccessibleDescription(name);
}

} // namespace

void TAerokickMainDlg::MakeKeyboardReady()
{
    // The page control hands its focus to its tab bar, which is hidden: Tab stopped there and went
    // nowhere. The menu switches pages; Tab walks the controls of the page shown.
    TabControl1->setFocusPolicy(Qt::NoFocus);
    // The team boxes' picture buttons take the focus like any button: Tab reaches them, Space
    // and Enter press them.
    for (QPushButton *b : {imClearTeam, imAppendTeam, imDeleteTeam, ImageTeamClear2, imAppendTeam2, imDeleteTeam2})
        b->setFocusPolicy(Qt::StrongFocus);
    // "zurück" comes last on the Teams page, after both team boxes and their logo buttons.
    QWidget *last = imDeleteTeam2;
    for (const char *name : {"btLogoTeam2", "btOhneLogoTeam2"})
        if (QWidget *next = findChild<QWidget *>(name)) {
            setTabOrder(last, next);
            last = next;
        }
    setTabOrder(last, btTeamZurueck);
    // The arrow keys browse the archive: the match under the cursor is shown as a click would.
    connect(TreeView1, &QTreeWidget::currentItemChanged, this, Guard(&TAerokickMainDlg::TreeView1Click));
}

void TAerokickMainDlg::NameControls()
{
    // Scoreboard: the values are named in SpeakState, as they change.
    SpeakState();
    Name(rectPause, tr("Pause"));
    for (int t = 0; t < 2; ++t) {
        const QString team = tr("Team %1").arg(t + 1);
        // Teams page
        QComboBox *choice[] = {cbAuswahlTeam1, cbAuswahlTeam2};
        QLineEdit *name[] = {edTeamName1, edTeamName2};
        QComboBox *color[] = {ColorComboBoxTeam1, ColorComboBoxTeam2};
        QPushButton *clear[] = {imClearTeam, ImageTeamClear2};
        QPushButton *append[] = {imAppendTeam, imAppendTeam2};
        QPushButton *del[] = {imDeleteTeam, imDeleteTeam2};
        Name(choice[t], tr("Gespeichertes Team für %1").arg(team));
        Name(name[t], tr("Name %1").arg(team));
        Name(color[t], tr("Farbe %1").arg(team));
        Name(clear[t], tr("Eingabefelder %1 leeren").arg(team));
        Name(append[t], tr("%1 als neues Team speichern").arg(team));
        Name(del[t], tr("Ausgewähltes %1 löschen").arg(team));
        for (int i = 0; i < 10; ++i) {
            Name(edSpieler[t][i], tr("%1, Spieler %2").arg(team).arg(i + 1));
            Name(cbSpielerAktiv[t][i], tr("%1, Spieler %2 spielt").arg(team).arg(i + 1));
        }
        // Archive: the correction boxes
        for (int k = 0; k < 4; ++k)
            Name(SpinBoxTore[t][k], tr("Tore %1, Set %2").arg(team).arg(k + 1));
    }
    Name(spinYear, tr("Jahr"));
    Name(TreeView1, tr("Matches des Jahres"));
    Name(pbArchivLaden, tr("Fortschritt beim Laden des Jahres"));
    Name(pbExport, tr("Fortschritt beim Exportieren"));
    Name(MemoHilfe, tr("Hilfe"));
    Name(memLizenzInfo, tr("Lizenzinformationen"));
    for (int i = 0; i < cAerokickActionCount; ++i)
        Name(edTaste[i], tr("Taste für %1").arg(TAerokickSettings::ActionName(TAerokickAction(i))));
    Name(sbLautstaerke, tr("Lautstärke"));
    Name(cbSprache, tr("Sprache"));
    Name(KavroLogo, "Kavro");
}

void TAerokickMainDlg::SpeakState()
{
    const TScoreboardState &s = fMatch->State();
    QLabel *goals[] = {lbTeam1Tore, lbTeam2Tore};
    QLabel *names[] = {lbNameTeam1, lbNameTeam2};
    for (int t = 0; t < 2; ++t) {
        Name(goals[t], s.SpokenGoals(t));
        Name(names[t], tr("Team %1: %2").arg(t + 1).arg(s.teamName[size_t(t)]));
        for (int k = 0; k < 4; ++k)
            Name(lbErgTor[t][k], s.SpokenCell(t, k));
    }
    Name(lbTimer, s.SpokenClock());
    Name(lbRunde, s.SpokenSet());
    Name(GridPanelLayoutAmpel, s.SpokenLights());
}
