// Reading and writing the operator's settings.
#include "AerokickSettings.h"

#include <QCoreApplication>
#include <QRandomGenerator>
#include <QRegularExpression>
#include <QDebug>
#include <QFile>
#include <QSettings>
#include <QStandardPaths>

#include <sys/stat.h>

#include <algorithm>

namespace {

// The context "TAerokickSettings" matches the QT_TRANSLATE_NOOP markers below, so text marked
// there finds its translation when it is passed through here.
QString Tr(const char *source) { return QCoreApplication::translate("TAerokickSettings", source); }

// Entry i is the settings key of action i, so this order must follow TAerokickAction.
const char *const cKeyNames[cAerokickActionCount] = {"Tasten/StartAbbruch", "Tasten/TorTeam1", "Tasten/TorTeam2",
                                                     "Tasten/PauseWeiter", "Tasten/Rueckgaengig", "Tasten/Abbruch"};

// An int entry inside [lo, hi], else the fallback.
int ReadInt(const QSettings &s, const char *key, int lo, int hi, int fallback)
{
    // The value is read as text and then parsed: "abc", or "2" for WechselSekunden (range 3..120),
    // gives the fallback 10.
    bool ok = false;
    const int v = s.value(key).toString().toInt(&ok);
    return ok && v >= lo && v <= hi ? v : fallback;
}

bool ReadBool(const QSettings &s, const char *key, bool fallback)
{
    // Case and surrounding spaces are ignored, so " TRUE " reads as true; any other word, such as
    // "yes", gives the fallback.
    const QString v = s.value(key).toString().trimmed().toLower();
    if (v == "true" || v == "1")
        return true;
    if (v == "false" || v == "0")
        return false;
    return fallback;
}

bool OneKey(const QKeySequence &k)
{
    // Exactly one combination with a real key: an empty sequence and "Ctrl+A, B" (count 2) are
    // both refused.
    return k.count() == 1 && k[0].key() != Qt::Key_unknown && k[0].key() != 0;
}

// Shift and the keypad flag are left out, so Shift+S matches S; Ctrl+S still differs from S.
constexpr Qt::KeyboardModifiers cCountedModifiers = Qt::ControlModifier | Qt::AltModifier | Qt::MetaModifier;

// The key as matched: its code and the modifiers that count.
QKeyCombination Matched(QKeyCombination k)
{
    return QKeyCombination(k.keyboardModifiers() & cCountedModifiers, k.key());
}

} // namespace

TAerokickSettings::TAerokickSettings()
{
    Open(QStandardPaths::writableLocation(QStandardPaths::GenericConfigLocation) + QStringLiteral("/Kavro/Aerokick.conf"),
         QSettings::NativeFormat);
}

TAerokickSettings::TAerokickSettings(const QString &iniFile) { Open(iniFile, QSettings::IniFormat); }

// No store is made and Load is not run, so Put and Sync do nothing; keys are filled because Key()
// and ActionOf read element 0 of each.
TAerokickSettings::TAerokickSettings(std::nullptr_t)
{
    for (int i = 0; i < cAerokickActionCount; ++i)
        fKeys[static_cast<size_t>(i)] = DefaultKey(static_cast<TAerokickAction>(i));
}

void TAerokickSettings::Open(const QString &file, QSettings::Format format)
{
    // Only a regular file of sane size is read: a FIFO in its place would block the start for
    // good, a huge file take a minute and be written back at the end. Else the run keeps its
    // settings in memory and leaves the file alone.
    struct stat info {};
    const QByteArray path = QFile::encodeName(file);
    const char *why = nullptr;
    // When stat fails, for example because the file does not exist yet, why stays null and the
    // file is opened as usual.
    if (::stat(path.constData(), &info) == 0) {
        if (!S_ISREG(info.st_mode))
            why = QT_TRANSLATE_NOOP("TAerokickSettings", "keine reguläre Datei");
        else if (info.st_size > cMaxFileBytes)
            why = QT_TRANSLATE_NOOP("TAerokickSettings", "zu groß");
    }
    if (why) {
        fNotice = Tr(QT_TRANSLATE_NOOP("TAerokickSettings", "Die Einstellungen in %1 werden nicht gelesen (%2); es gelten die Voreinstellungen."))
                      .arg(file, Tr(why));
        qWarning().noquote() << fNotice;
        // The keys must still be set here, since default-constructed sequences are empty and every
        // key is read at element 0.
        for (int i = 0; i < cAerokickActionCount; ++i)
            fKeys[static_cast<size_t>(i)] = DefaultKey(static_cast<TAerokickAction>(i));
        return;
    }
    // This is the only place a store is made; without one Put and Sync do nothing.
    fStore = std::make_unique<QSettings>(file, format);
    Load();
}

// Pending changes are written on destruction; a write failure is not reported from here.
TAerokickSettings::~TAerokickSettings() { Sync(); }

bool TAerokickSettings::IsSetLength(int ms) { return ms == 180000 || ms == 120000 || ms == 60000 || ms == 10000; }

QKeySequence TAerokickSettings::DefaultKey(TAerokickAction a)
{
    switch (a) {
    case TAerokickAction::StartAbbruch: return QKeySequence(Qt::Key_S);
    case TAerokickAction::TorTeam1: return QKeySequence(Qt::Key_X);
    case TAerokickAction::TorTeam2: return QKeySequence(Qt::Key_M);
    case TAerokickAction::PauseWeiter: return QKeySequence(Qt::Key_P);
    case TAerokickAction::Rueckgaengig: return QKeySequence(Qt::Key_Backspace);
    case TAerokickAction::Abbruch: return QKeySequence(Qt::Key_Escape);
    }
    // Reached only for a value outside the enum; the empty sequence it returns is never stored by
    // the constructors or Load.
    return {};
}

QString TAerokickSettings::ActionName(TAerokickAction a)
{
    switch (a) {
    case TAerokickAction::StartAbbruch: return Tr(QT_TRANSLATE_NOOP("TAerokickSettings", "Start/Abbruch"));
    case TAerokickAction::TorTeam1: return Tr(QT_TRANSLATE_NOOP("TAerokickSettings", "Tor Team 1"));
    case TAerokickAction::TorTeam2: return Tr(QT_TRANSLATE_NOOP("TAerokickSettings", "Tor Team 2"));
    case TAerokickAction::PauseWeiter: return Tr(QT_TRANSLATE_NOOP("TAerokickSettings", "Pause/Weiter"));
    case TAerokickAction::Rueckgaengig: return Tr(QT_TRANSLATE_NOOP("TAerokickSettings", "Rückgängig"));
    case TAerokickAction::Abbruch: return Tr(QT_TRANSLATE_NOOP("TAerokickSettings", "Abbruch"));
    }
    return {};
}

std::optional<TAerokickAction> TAerokickSettings::ActionOf(QKeyCombination pressed) const
{
    // Both sides pass through Matched: Shift+S becomes S and matches StartAbbruch's default S.
    const QKeyCombination p = Matched(pressed);
    for (int i = 0; i < cAerokickActionCount; ++i) {
        // Element 0 is always present, because constructors, Load and SetKey store only single,
        // non-empty keys.
        if (Matched(fKeys[static_cast<size_t>(i)][0]) == p)
            return static_cast<TAerokickAction>(i);
    }
    return std::nullopt;
}

namespace {

// item holds the untranslated source text; Tr translates it only when it is returned.
struct TReservedKeys {
    const char *item;
    QList<QKeySequence> keys;
};

// The menu's keys by TMenuKey, then the window's own.
const std::vector<TReservedKeys> &ReservedKeys()
{
    // MenuKeys indexes this by TMenuKey value, so the first eight entries must keep that enum's
    // order; the last two are the window's own and are reached only through ReservedBy.
    static const std::vector<TReservedKeys> keys{
        {QT_TRANSLATE_NOOP("TAerokickSettings", "Zuschauer-Anzeige"), {QKeySequence(Qt::Key_F2)}},
        {QT_TRANSLATE_NOOP("TAerokickSettings", "Vollbild"), {QKeySequence(Qt::Key_F11)}},
        {QT_TRANSLATE_NOOP("TAerokickSettings", "Ton aus"), {QKeySequence(Qt::Key_F8), QKeySequence(Qt::Key_VolumeMute)}},
        {QT_TRANSLATE_NOOP("TAerokickSettings", "Rückgängig"), {QKeySequence(Qt::CTRL | Qt::Key_Z)}},
        {QT_TRANSLATE_NOOP("TAerokickSettings", "Wiederholen"),
         {QKeySequence(Qt::CTRL | Qt::Key_Y), QKeySequence(Qt::CTRL | Qt::SHIFT | Qt::Key_Z)}},
        {QT_TRANSLATE_NOOP("TAerokickSettings", "Nächstes Spiel"), {QKeySequence(Qt::CTRL | Qt::Key_N)}},
        {QT_TRANSLATE_NOOP("TAerokickSettings", "Tabelle zeigen"), {QKeySequence(Qt::CTRL | Qt::Key_T)}},
        {QT_TRANSLATE_NOOP("TAerokickSettings", "Nächste Spiele zeigen"), {QKeySequence(Qt::CTRL | Qt::Key_L)}},
        {QT_TRANSLATE_NOOP("TAerokickSettings", "Anwendung schließen"), {QKeySequence(Qt::CTRL | Qt::Key_Q)}},
        {QT_TRANSLATE_NOOP("TAerokickSettings", "Wechsel zwischen den Feldern"), {QKeySequence(Qt::Key_Tab)}},
    };
    return keys;
}

} // namespace

// The enum value is the vector index.
QList<QKeySequence> TAerokickSettings::MenuKeys(TMenuKey item) { return ReservedKeys()[static_cast<size_t>(item)].keys; }

QString TAerokickSettings::ReservedBy(const QKeySequence &key)
{
    if (key.isEmpty())
        return {};
    // Only the first combination is compared, on both sides after Matched; Shift+F2, for example,
    // is reported as "Zuschauer-Anzeige".
    const QKeyCombination k = Matched(key[0]);
    for (const TReservedKeys &r : ReservedKeys()) {
        for (const QKeySequence &taken : r.keys)
            if (Matched(taken[0]) == k)
                return Tr(r.item);
    }
    return {};
}

void TAerokickSettings::Load()
{
    if (!fStore)
        return;
    const QSettings &s = *fStore;
    // A value of 90000 passes the range check but is not a set length, so it becomes 180000.
    fSetLengthMillis = ReadInt(s, "Satzlaenge", 0, 180000, 180000);
    if (!IsSetLength(fSetLengthMillis))
        fSetLengthMillis = 180000;
    // Keys: each entry must be one key; a key named twice puts the whole map back to the defaults,
    // so no key ever runs two actions.
    bool clash = false;
    for (int i = 0; i < cAerokickActionCount; ++i) {
        const auto a = static_cast<TAerokickAction>(i);
        const QKeySequence k = QKeySequence::fromString(s.value(cKeyNames[i]).toString(), QKeySequence::PortableText);
        // A bad entry falls back to its own default first: an empty entry, several keys, or a key
        // held by the menu.
        fKeys[static_cast<size_t>(i)] = OneKey(k) && ReservedBy(k).isEmpty() ? k : DefaultKey(a);
    }
    // Every pair is compared. If TorTeam1 were stored as "S", it would equal StartAbbruch's
    // default S and all keys would return to the defaults; the defaults S, X, M, P, Backspace and
    // Escape are all different.
    for (int i = 0; i < cAerokickActionCount && !clash; ++i)
        for (int j = i + 1; j < cAerokickActionCount; ++j)
            clash = clash || Matched(fKeys[static_cast<size_t>(i)][0]) == Matched(fKeys[static_cast<size_t>(j)][0]);
    if (clash)
        for (int i = 0; i < cAerokickActionCount; ++i)
            fKeys[static_cast<size_t>(i)] = DefaultKey(static_cast<TAerokickAction>(i));
    fMuted = ReadBool(s, "Ton/Aus", false);
    fVolume = ReadInt(s, "Ton/Lautstaerke", 0, 100, 100);
    fAudienceScreen = ReadInt(s, "Zuschauer/Bildschirm", -1, 63, -1);
    fAudienceOpen = ReadBool(s, "Zuschauer/Offen", false);
    fWindowGeometry = s.value("Fenster/Geometrie").toByteArray();
    fFullScreen = ReadBool(s, "Fenster/Vollbild", false);
    const QString lang = s.value("Sprache").toString();
    // Anything other than "de" or "en" becomes empty, which follows the system.
    fLanguage = lang == "de" || lang == "en" ? lang : QString();
    bool idOk = false;
    const qint64 last = s.value("Turnier/Zuletzt").toString().toLongLong(&idOk);
    // Unparsable or negative values become -1 (none).
    fLastTournament = idOk && last >= 0 ? last : -1;
    fAudienceRotation = ReadBool(s, "Zuschauer/Wechsel", false);
    fAudienceRotationSeconds = ReadInt(s, "Zuschauer/WechselSekunden", 3, 120, 10);
    fLiveFeed = ReadBool(s, "Live/An", false);
    fLivePort = ReadInt(s, "Live/Port", 1024, 65535, 8765);
    fLiveShared = ReadBool(s, "Live/Freigegeben", false);
    const QString token = s.value("Live/Token").toString();
    // A token is 32 hexadecimal digits; anything else is made anew.
    static const QRegularExpression hex("^[0-9a-f]{32}$");
    // Only lowercase hex digits pass; a token in capitals is dropped, and LiveToken makes a new
    // one.
    fLiveToken = hex.match(token).hasMatch() ? token : QString();
    // Further names the shared feed may be called by (a hall's DNS name); a few, each a host name.
    fLiveHosts = HostNames(s.value("Live/Namen").toStringList(), nullptr);
}

QStringList TAerokickSettings::HostNames(const QStringList &names, QStringList *refused)
{
    // Colons and brackets let address forms such as [::1] through as well as DNS names.
    static const QRegularExpression name("^[A-Za-z0-9.:\\[\\]-]{1,253}$");
    QStringList kept;
    for (const QString &n : names) {
        const QString h = n.trimmed();
        if (h.isEmpty())
            continue;
        // After 32 names are kept, later ones are refused even when valid; a name that repeats an
        // earlier one regardless of case, such as "hall.local" after "Hall.local", is dropped
        // without being refused.
        if (kept.size() < 32 && name.match(h).hasMatch()) {
            if (!kept.contains(h, Qt::CaseInsensitive))
                kept << h;
        } else if (refused) {
            *refused << h;
        }
    }
    return kept;
}

QStringList TAerokickSettings::SetLiveHosts(const QStringList &names)
{
    QStringList refused;
    fLiveHosts = HostNames(names, &refused);
    // The filtered list is stored, not the names as given.
    Put("Live/Namen", fLiveHosts);
    return refused;
}

void TAerokickSettings::SetSetLengthMillis(int ms)
{
    // Any other length is ignored without a message, and nothing is written.
    if (!IsSetLength(ms))
        return;
    fSetLengthMillis = ms;
    Put("Satzlaenge", ms);
}

bool TAerokickSettings::SetKey(TAerokickAction a, const QKeySequence &key, QString *why)
{
    if (!OneKey(key)) {
        if (why)
            *why = Tr(QT_TRANSLATE_NOOP("TAerokickSettings", "Für „%1“ muss genau eine Taste gewählt werden.")).arg(ActionName(a));
        return false;
    }
    // The checks run in order (one key, menu key, another action's key), and the first one that
    // fails fills why.
    if (const QString item = ReservedBy(key); !item.isEmpty()) {
        if (why)
            *why = Tr(QT_TRANSLATE_NOOP("TAerokickSettings", "Die Taste „%1“ gehört schon zu „%2“. Bitte eine andere Taste wählen."))
                       .arg(key.toString(QKeySequence::NativeText), item);
        return false;
    }
    for (int i = 0; i < cAerokickActionCount; ++i) {
        const auto other = static_cast<TAerokickAction>(i);
        // Setting an action's own key again passes, because that action is skipped here.
        if (other != a && Matched(fKeys[static_cast<size_t>(i)][0]) == Matched(key[0])) {
            if (why)
                *why = Tr(QT_TRANSLATE_NOOP("TAerokickSettings", "Die Taste „%1“ ist schon „%2“ zugeordnet. Bitte eine andere Taste wählen."))
                           .arg(key.toString(QKeySequence::NativeText), ActionName(other));
            return false;
        }
    }
    fKeys[static_cast<size_t>(a)] = key;
    // PortableText matches the form Load parses, so the file reads back the same on every
    // platform.
    Put(cKeyNames[static_cast<int>(a)], key.toString(QKeySequence::PortableText));
    return true;
}

void TAerokickSettings::SetMuted(bool m)
{
    fMuted = m;
    Put("Ton/Aus", m);
}

void TAerokickSettings::SetVolume(int v)
{
    // For example, 130 is stored as 100.
    fVolume = std::clamp(v, 0, 100);
    Put("Ton/Lautstaerke", fVolume);
}

void TAerokickSettings::SetAudienceScreen(int n)
{
    // Only the low end is bounded here, while Load accepts at most 63, so a larger screen number
    // falls back to -1 on the next run.
    fAudienceScreen = n < -1 ? -1 : n;
    Put("Zuschauer/Bildschirm", fAudienceScreen);
}

void TAerokickSettings::SetAudienceOpen(bool open)
{
    fAudienceOpen = open;
    Put("Zuschauer/Offen", open);
}

void TAerokickSettings::SetWindow(const QByteArray &geometry, bool fullScreen)
{
    fWindowGeometry = geometry;
    fFullScreen = fullScreen;
    Put("Fenster/Geometrie", geometry);
    Put("Fenster/Vollbild", fullScreen);
}

void TAerokickSettings::SetLanguage(const QString &lang)
{
    fLanguage = lang == "de" || lang == "en" ? lang : QString();
    Put("Sprache", fLanguage);
}

void TAerokickSettings::SetAudienceRotation(bool on, int seconds)
{
    fAudienceRotation = on;
    // For example, 1 second is stored as 3.
    fAudienceRotationSeconds = std::clamp(seconds, 3, 120);
    Put("Zuschauer/Wechsel", on);
    Put("Zuschauer/WechselSekunden", fAudienceRotationSeconds);
}

void TAerokickSettings::SetLastTournament(qint64 id)
{
    fLastTournament = id < 0 ? -1 : id;
    Put("Turnier/Zuletzt", fLastTournament);
}

QString TAerokickSettings::LiveToken()
{
    if (fLiveToken.isEmpty()) {
        quint32 words[4];
        // Four random 32-bit words, each printed as 8 zero-padded lowercase hex digits (0x1a
        // becomes "0000001a"), give the 32 digits that Load accepts.
        QRandomGenerator::system()->fillRange(words);
        for (quint32 w : words)
            fLiveToken += QString("%1").arg(w, 8, 16, QChar('0'));
        Put("Live/Token", fLiveToken);
    }
    return fLiveToken;
}

void TAerokickSettings::SetLiveFeed(bool on, int port, bool shared)
{
    fLiveFeed = on;
    // A port outside 1024..65535 keeps the previous port, which is still written back.
    if (port >= 1024 && port <= 65535)
        fLivePort = port;
    fLiveShared = shared;
    Put("Live/An", on);
    Put("Live/Port", fLivePort);
    Put("Live/Freigegeben", shared);
}

void TAerokickSettings::Put(const char *key, const QVariant &value)
{
    // Without a store only the in-memory value changes.
    if (fStore)
        fStore->setValue(key, value);
}

bool TAerokickSettings::Sync()
{
    if (!fStore)
        return true;
    // The write is forced now, and its result is judged by the status, for example AccessError;
    // with no store there is nothing to write, so this reports success.
    fStore->sync();
    return fStore->status() == QSettings::NoError;
}
