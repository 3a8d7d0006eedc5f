// The settings page's keys and sound, and what the settings bring back at start.
#include "AerokickMainFrm.h"

#include "AerokickSettings.h"
#include "AerokickSound.h"
#include "AerokickTexts.h"

#include <iterator>

#include <QAbstractSpinBox>
#include <QAction>
#include <QApplication>
#include <QCheckBox>
#include <QComboBox>
#include <QFormLayout>
#include <QGroupBox>
#include <QKeySequenceEdit>
#include <QLineEdit>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QRadioButton>
#include <QSignalBlocker>
#include <QSlider>
#include <QTimer>

#include <algorithm>

namespace {

// The help page's line of each action: at its default key the line reads as it always did.
struct TKeyHelp {
    // defaultLine is the whole help line, used while the action still has its default key; text is
    // only the description, which ShowKeys puts after the text of a changed key.
    const char *defaultLine;
    const char *text;
};
// ShowKeys reads entry i for the action static_cast<TAerokickAction>(i), so the entries must
// follow the order of that enum; the static_assert checks only the count.
const TKeyHelp cKeyHelp[] = {
    {QT_TRANSLATE_NOOP("TAerokickMainDlg", "s oder S     : Starte eine neue Matchrunde"),
     QT_TRANSLATE_NOOP("TAerokickMainDlg", "Starte eine neue Matchrunde")},
    {QT_TRANSLATE_NOOP("TAerokickMainDlg", "x oder X     : ein Tor für Team 1 erfassen"),
     QT_TRANSLATE_NOOP("TAerokickMainDlg", "ein Tor für Team 1 erfassen")},
    {QT_TRANSLATE_NOOP("TAerokickMainDlg", "m oder M   : ein Tor für Team 2 erfassen"),
     QT_TRANSLATE_NOOP("TAerokickMainDlg", "ein Tor für Team 2 erfassen")},
    {QT_TRANSLATE_NOOP("TAerokickMainDlg", "p oder P     : Runde pausieren"),
     QT_TRANSLATE_NOOP("TAerokickMainDlg", "Runde pausieren")},
    {QT_TRANSLATE_NOOP("TAerokickMainDlg", "Strg+Z oder Rücktaste : letzte Eingabe rückgängig machen"),
     QT_TRANSLATE_NOOP("TAerokickMainDlg", "letzte Eingabe rückgängig machen")},
    {QT_TRANSLATE_NOOP("TAerokickMainDlg", "Esc          : laufenden Satz, Goldenes Tor oder Strafstoß abbrechen"),
     QT_TRANSLATE_NOOP("TAerokickMainDlg", "laufenden Satz, Goldenes Tor oder Strafstoß abbrechen")}};
// A line for every scoreboard key.
static_assert(std::size(cKeyHelp) == cAerokickActionCount);

// Only the first key combination of the sequence is checked for a plain letter. For example, S
// without modifiers gives "s oder S", while Ctrl+Z falls through to the platform's native text.
QString KeyText(const QKeySequence &key)
{
    const QKeyCombination k = key[0];
    // Letters as the help always named them: "s oder S".
    if (k.keyboardModifiers() == Qt::NoModifier && k.key() >= Qt::Key_A && k.key() <= Qt::Key_Z) {
        // Qt::Key_A to Qt::Key_Z have the codes of the ASCII capitals, so the key value itself is
        // the upper-case letter.
        const QChar upper(static_cast<char16_t>(k.key()));
        return TAerokickMainDlg::tr("%1 oder %2").arg(upper.toLower()).arg(upper);
    }
    return key.toString(QKeySequence::NativeText);
}

} // namespace

// Builds the keys, sound and language groups. Only the key fields and the test button are
// connected here; mute, volume and language are connected in ApplySettings, after their stored
// values are loaded.
void TAerokickMainDlg::CreateSettingsControls()
{
    // Placed in their column by CreateInfoPages; here each group lays out its own controls.
    gbTasten = new QGroupBox(tr("Tasten:"), pnlEinstellung);
    gbTasten->setObjectName("gbTasten");
    auto *keys = new QFormLayout(gbTasten);
    SettingsGroupLayout(keys);
    keys->setHorizontalSpacing(12);
    keys->setFieldGrowthPolicy(QFormLayout::AllNonFixedFieldsGrow);
    keys->setLabelAlignment(Qt::AlignLeft | Qt::AlignVCenter);
    // These names follow the action order. Each label's name comes from its field's name, so
    // "edTasteTorTeam1" gives "lbTasteTorTeam1".
    const char *const fieldNames[cAerokickActionCount] = {"edTasteStartAbbruch", "edTasteTorTeam1", "edTasteTorTeam2",
                                                          "edTastePauseWeiter", "edTasteRueckgaengig", "edTasteAbbruch"};
    for (int i = 0; i < cAerokickActionCount; ++i) {
        const auto a = static_cast<TAerokickAction>(i);
        lbTaste[i] = new QLabel(TAerokickSettings::ActionName(a) + ":", gbTasten);
        lbTaste[i]->setObjectName(QString(fieldNames[i]).replace("edTaste", "lbTaste"));
        edTaste[i] = new TKeyField(gbTasten);
        edTaste[i]->setObjectName(fieldNames[i]);
        lbTaste[i]->setBuddy(edTaste[i]);
        keys->addRow(lbTaste[i], edTaste[i]);
        // i is captured by value, so each field reports its own action index to TasteChanged.
        connect(edTaste[i], &QKeySequenceEdit::keySequenceChanged, this,
                [this, i] { RunGuarded([this, i] { TasteChanged(i); }); });
    }

    gbTon = new QGroupBox(tr("Ton:"), pnlEinstellung);
    gbTon->setObjectName("gbTon");
    auto *sound = new QVBoxLayout(gbTon);
    SettingsGroupLayout(sound);
    cbTonAus = new QCheckBox(AerokickTexts::cMute, gbTon);
    cbTonAus->setObjectName("cbTonAus");
    sound->addWidget(cbTonAus);
    lbLautstaerke = new QLabel(gbTon);
    lbLautstaerke->setObjectName("lbLautstaerke");
    sound->addWidget(lbLautstaerke);
    sbLautstaerke = new QSlider(Qt::Horizontal, gbTon);
    sbLautstaerke->setObjectName("sbLautstaerke");
    // The range 0 to 100 matches the percent shown in lbLautstaerke.
    sbLautstaerke->setRange(0, 100);
    sbLautstaerke->setSingleStep(5);
    sbLautstaerke->setPageStep(10);
    // Long enough to set the volume in single steps with the mouse.
    sbLautstaerke->setMinimumWidth(200);
    sound->addWidget(sbLautstaerke);
    lbLautstaerke->setBuddy(sbLautstaerke);
    btTonTesten = new QPushButton(tr("Ton testen"), gbTon);
    btTonTesten->setObjectName("btTonTesten");
    btTonTesten->setMinimumWidth(120);
    sound->addSpacing(4);
    sound->addWidget(btTonTesten, 0, Qt::AlignLeft);
    connect(btTonTesten, &QPushButton::clicked, this, Guard(&TAerokickMainDlg::btTonTestenClick));

    gbSprache = new QGroupBox(tr("Sprache:"), pnlEinstellung);
    gbSprache->setObjectName("gbSprache");
    auto *language = new QVBoxLayout(gbSprache);
    SettingsGroupLayout(language);
    cbSprache = new QComboBox(gbSprache);
    cbSprache->setObjectName("cbSprache");
    // Each language is named in its own words, so it can be found whichever one is shown.
    cbSprache->addItem(tr("Wie das System"), QString());
    cbSprache->addItem(QStringLiteral("Deutsch"), QStringLiteral("de"));
    cbSprache->addItem(QStringLiteral("English"), QStringLiteral("en"));
    language->addWidget(cbSprache);
    lbSpracheHinweis = new QLabel(tr("Gilt ab dem nächsten Start."), gbSprache);
    lbSpracheHinweis->setObjectName("lbSpracheHinweis");
    lbSpracheHinweis->setWordWrap(true);
    language->addWidget(lbSpracheHinweis);
}

// Everything the settings hold, put into the controls and the match before the window shows.
void TAerokickMainDlg::ApplySettings()
{
    TAerokickSettings &s = Settings();
    // Only these three lengths and 3 minutes have a button. Any other stored value checks the
    // 3-minute button without changing the stored value here.
    switch (s.SetLengthMillis()) {
    case 120000: rbZeit2Min->setChecked(true); break;
    case 60000: rbZeit1Min->setChecked(true); break;
    case 10000: rbZeit10Seconds->setChecked(true); break;
    default: rbZeit3Min->setChecked(true); break;
    }
    fMatch->SetMuted(s.Muted());
    mnuTonAus->setChecked(s.Muted());
    cbTonAus->setChecked(s.Muted());
    // The volume goes to the player and the label, at start as when the slider moves.
    const auto useVolume = [this](int v) {
        fServices.sound->SetVolume(v);
        lbLautstaerke->setText(tr("Lautstärke: %1 %").arg(v));
    };
    // The slider is set before its valueChanged handler is connected, so loading writes nothing
    // back. That is why useVolume is called directly for the player and the label.
    sbLautstaerke->setValue(s.Volume());
    useVolume(s.Volume());
    cbSprache->setCurrentIndex(std::max(0, cbSprache->findData(s.Language())));
    ShowKeys();

    // These are connected only after the stored values are shown, so loading triggers no handlers.
    // The check on "on" skips the toggle of the button being turned off, so each choice saves
    // once.
    for (QRadioButton *b : {rbZeit3Min, rbZeit2Min, rbZeit1Min, rbZeit10Seconds})
        connect(b, &QRadioButton::toggled, this, [this](bool on) {
            if (on)
                RunGuarded([this] { SetLengthChosen(); });
        });
    // The check stops a loop. mnuTonAusClick sets the box back with its signal blocked, and an
    // equal state does nothing.
    connect(cbTonAus, &QCheckBox::toggled, mnuTonAus, [this](bool on) {
        if (mnuTonAus->isChecked() != on) {
            mnuTonAus->setChecked(on);
            mnuTonAusClick();
        }
    });
    // Every slider move, also by keyboard steps of 5 or 10, is stored and applied at once.
    connect(sbLautstaerke, &QSlider::valueChanged, this, [this, useVolume](int v) {
        Settings().SetVolume(v);
        useVolume(v);
    });
    connect(cbSprache, &QComboBox::currentIndexChanged, this, Guard(&TAerokickMainDlg::cbSpracheChange));
    // The sound thread reports a lost or found output; the notice is changed on this thread.
    fServices.sound->SetOutputChangedHandler(
        [this] { QMetaObject::invokeMethod(this, [this] { ShowAudioNotice(); }, Qt::QueuedConnection); });
}

void TAerokickMainDlg::SetLengthChosen()
{
    Settings().SetSetLengthMillis(int(ChosenSetLength()));
    // The clock shows the new length at once, unless a set is under way: that one keeps its own.
    fMatch->SetSetLength(ChosenSetLength());
}

void TAerokickMainDlg::ShowKeys()
{
    // The help text is rebuilt in full each time, and the key fields are refreshed from the stored
    // keys on the way.
    QStringList lines{QString::fromUtf8("KAVRO AEROKICK"), QString(), tr("Tastaturbefehle:")};
    for (int i = 0; i < cAerokickActionCount; ++i) {
        const auto a = static_cast<TAerokickAction>(i);
        const QKeySequence key = Settings().Key(a);
        // A default key keeps its translated line unchanged. A changed undo key keeps Ctrl+Z as
        // its fixed second key. For example, pause set to Q reads "q oder Q : Runde pausieren".
        if (key == TAerokickSettings::DefaultKey(a))
            lines << tr(cKeyHelp[i].defaultLine);
        else if (a == TAerokickAction::Rueckgaengig)
            lines << tr("Strg+Z oder %1 : %2").arg(KeyText(key), tr(cKeyHelp[i].text));
        else
            lines << QStringLiteral("%1 : %2").arg(KeyText(key), tr(cKeyHelp[i].text));
        // Blocked so that writing the field does not call TasteChanged again.
        const QSignalBlocker quiet(edTaste[i]);
        edTaste[i]->setKeySequence(key);
    }
    lines << tr("Strg+Y oder Strg+Umschalt+Z : rückgängig Gemachtes wiederholen")
          << tr("F8 : Ton aus- und wieder einschalten") << tr("F2 : Zuschauer-Anzeige öffnen und schließen")
          << tr("F11 : Vollbild ein- und ausschalten")
          << tr("Strg+N : nächstes Spiel des Turniers laden")
          << tr("Strg+T / Strg+L : Turniertabelle / nächste Spiele auf der Zuschauer-Anzeige (noch einmal: zurück)") << QString()
          << tr("%1 in der Pause: die Runde geht mit einem neuen Startsignal weiter.")
                 .arg(KeyText(Settings().Key(TAerokickAction::PauseWeiter)))
          << tr("Match > Goldenes Tor starten: nach drei Sätzen ein weiterer Satz; sein erstes Tor entscheidet das "
                "Match.")
          << tr("Match > Strafstoß starten: ein kurzer Satz, dessen Tore zum letzten Satz zählen; das erste Tor "
                "beendet ihn.");
    MemoHilfe->setPlainText(lines.join('\n'));
}

// Called for each edit of a key field with the action's index.
void TAerokickMainDlg::TasteChanged(int action)
{
    const auto a = static_cast<TAerokickAction>(action);
    const QKeySequence key = edTaste[action]->keySequence();
    // A key equal to the stored one needs no work.
    if (key == Settings().Key(a))
        return;
    QString why;
    // On refusal, SetKey is handed why to fill with the reason that is then shown.
    const bool taken = Settings().SetKey(a, key, &why);
    // Refused, the field shows the key in use again.
    ShowKeys();
    if (!taken)
        Dialogs().ShowMessage(why);
}

void TAerokickMainDlg::mnuTonAusClick()
{
    // The menu action's checked state decides. It is copied to the match, the settings and the
    // checkbox, and the status is then redrawn.
    const bool muted = mnuTonAus->isChecked();
    fMatch->SetMuted(muted);
    Settings().SetMuted(muted);
    // Blocked so that the checkbox's toggled handler does not call this method again.
    const QSignalBlocker quiet(cbTonAus);
    cbTonAus->setChecked(muted);
    ShowMatchStatus();
}

void TAerokickMainDlg::btTonTestenClick()
{
    // Asked for on purpose, so it sounds even while the match sounds are off.
    fServices.sound->Play(TSoundSignal::Beep);
    // The horn follows the beep after 700 ms. With this as the context, the timer is dropped if
    // the window is destroyed first.
    QTimer::singleShot(700, this, [this] { fServices.sound->Play(TSoundSignal::Horn); });
}

void TAerokickMainDlg::ShowAudioNotice()
{
    // The notice is shown only while the sound service reports no output.
    lbKeinAudio->setVisible(!fServices.sound->HasOutput());
}

// True when the focused widget would take typed keys as input. Read-only edits and non-editable
// combo boxes give false, spin boxes and key fields give true, and no focus gives false.
bool TAerokickMainDlg::FocusTakesKeys() const
{
    const QWidget *f = QApplication::focusWidget();
    if (!f)
        return false;
    if (const auto *e = qobject_cast<const QLineEdit *>(f))
        return !e->isReadOnly();
    if (const auto *e = qobject_cast<const QPlainTextEdit *>(f))
        return !e->isReadOnly();
    if (const auto *c = qobject_cast<const QComboBox *>(f))
        return c->isEditable();
    return qobject_cast<const QAbstractSpinBox *>(f) || qobject_cast<const QKeySequenceEdit *>(f);
}

void TAerokickMainDlg::ShowAsLastTime()
{
    TAerokickSettings &s = Settings();
    // The geometry is restored before showing, so the window opens where it was; an empty stored
    // geometry leaves the default.
    if (!s.WindowGeometry().isEmpty())
        restoreGeometry(s.WindowGeometry());
    if (s.FullScreen()) {
        // The menu item is checked before the window goes full screen, so both agree from the
        // start.
        mnuVollbild->setChecked(true);
        showFullScreen();
    } else {
        show();
    }
    // The audience window opens only after the main window is shown, on the screen it used last.
    if (s.AudienceOpen())
        ShowAudience(s.AudienceScreen());
}

// Stores the current entry's language code, which is empty for the system language and takes
// effect at the next start.
void TAerokickMainDlg::cbSpracheChange() { Settings().SetLanguage(cbSprache->currentData().toString()); }
