// Reading and writing the operator's settings.
#include "AerokickSettings.h"

#include <QRandomGenerator>
#include <QRegularExpression>
#include <QSettings>

#include <algorithm>

namespace {

const char *const cKeyNames[cAerokickActionCount] = {"Tasten/StartAbbruch", "Tasten/TorTeam1", "Tasten/TorTeam2",
                                                     "Tasten/PauseWeiter", "Tasten/Rueckgaengig"};

// An int entry inside [lo, hi], else the fallback.
int ReadInt(const QSettings &s, const char *key, int lo, int hi, int fallback)
{
    bool ok = false;
    const int v = s.value(key).toString().toInt(&ok);
    return ok && v >= lo && v <= hi ? v : fallback;
}

bool ReadBool(const QSettings &s, const char *key, bool fallback)
{
    const QString v = s.value(key).toString().trimmed().toLower();
    if (v == "true" || v == "1")
        return true;
    if (v == "false" || v == "0")
        return false;
    return fallback;
}

bool OneKey(const QKeySequence &k)
{
    return k.count() == 1 && k[0].key() != Qt::Key_unknown && k[0].key() != 0;
}

} // namespace

TAerokickSettings::TAerokickSettings() : fStore(std::make_unique<QSettings>("Kavro", "Aerokick")) { Load(); }

TAerokickSettings::TAerokickSettings(const QString &iniFile)
    : fStore(std::make_unique<QSettings>(iniFile, QSettings::IniFormat))
{
    Load();
}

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
    }
    return {};
}

QString TAerokickSettings::ActionName(TAerokickAction a)
{
    switch (a) {
    case TAerokickAction::StartAbbruch: return QString::fromUtf8("Start/Abbruch");
    case TAerokickAction::TorTeam1: return QString::fromUtf8("Tor Team 1");
    case TAerokickAction::TorTeam2: return QString::fromUtf8("Tor Team 2");
    case TAerokickAction::PauseWeiter: return QString::fromUtf8("Pause/Weiter");
    case TAerokickAction::Rueckgaengig: return QString::fromUtf8("Rückgängig");
    }
    return {};
}

void TAerokickSettings::Load()
{
    const QSettings &s = *fStore;
    fSetLengthMillis = ReadInt(s, "Satzlaenge", 0, 180000, 180000);
    if (!IsSetLength(fSetLengthMillis))
        fSetLengthMillis = 180000;
    // Keys: each entry must be one key; a key named twice puts the whole map back to the defaults,
    // so no key ever runs two actions.
    bool clash = false;
    for (int i = 0; i < cAerokickActionCount; ++i) {
        const auto a = static_cast<TAerokickAction>(i);
        const QKeySequence k = QKeySequence::fromString(s.value(cKeyNames[i]).toString(), QKeySequence::PortableText);
        fKeys[static_cast<size_t>(i)] = OneKey(k) ? k : DefaultKey(a);
    }
    for (int i = 0; i < cAerokickActionCount && !clash; ++i)
        for (int j = i + 1; j < cAerokickActionCount; ++j)
            clash = clash || fKeys[static_cast<size_t>(i)] == fKeys[static_cast<size_t>(j)];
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
    fLanguage = lang == "de" || lang == "en" ? lang : QString();
    fLiveFeed = ReadBool(s, "Live/An", false);
    fLivePort = ReadInt(s, "Live/Port", 1024, 65535, 8765);
    fLiveShared = ReadBool(s, "Live/Freigegeben", false);
    const QString token = s.value("Live/Token").toString();
    // A token is 32 hexadecimal digits; anything else is made anew.
    static const QRegularExpression hex("^[0-9a-f]{32}$");
    fLiveToken = hex.match(token).hasMatch() ? token : QString();
}

void TAerokickSettings::SetSetLengthMillis(int ms)
{
    if (!IsSetLength(ms))
        return;
    fSetLengthMillis = ms;
    fStore->setValue("Satzlaenge", ms);
}

bool TAerokickSettings::SetKey(TAerokickAction a, const QKeySequence &key, QString *why)
{
    if (!OneKey(key)) {
        if (why)
            *why = QString::fromUtf8("Für „%1“ muss genau eine Taste gewählt werden.").arg(ActionName(a));
        return false;
    }
    for (int i = 0; i < cAerokickActionCount; ++i) {
        const auto other = static_cast<TAerokickAction>(i);
        if (other != a && fKeys[static_cast<size_t>(i)] == key) {
            if (why)
                *why = QString::fromUtf8("Die Taste „%1“ ist schon „%2“ zugeordnet. Bitte eine andere Taste wählen.")
                           .arg(key.toString(QKeySequence::NativeText), ActionName(other));
            return false;
        }
    }
    fKeys[static_cast<size_t>(a)] = key;
    fStore->setValue(cKeyNames[static_cast<int>(a)], key.toString(QKeySequence::PortableText));
    return true;
}

void TAerokickSettings::SetMuted(bool m)
{
    fMuted = m;
    fStore->setValue("Ton/Aus", m);
}

void TAerokickSettings::SetVolume(int v)
{
    fVolume = std::clamp(v, 0, 100);
    fStore->setValue("Ton/Lautstaerke", fVolume);
}

void TAerokickSettings::SetAudienceScreen(int n)
{
    fAudienceScreen = n < -1 ? -1 : n;
    fStore->setValue("Zuschauer/Bildschirm", fAudienceScreen);
}

void TAerokickSettings::SetAudienceOpen(bool open)
{
    fAudienceOpen = open;
    fStore->setValue("Zuschauer/Offen", open);
}

void TAerokickSettings::SetWindow(const QByteArray &geometry, bool fullScreen)
{
    fWindowGeometry = geometry;
    fFullScreen = fullScreen;
    fStore->setValue("Fenster/Geometrie", geometry);
    fStore->setValue("Fenster/Vollbild", fullScreen);
}

void TAerokickSettings::SetLanguage(const QString &lang)
{
    fLanguage = lang == "de" || lang == "en" ? lang : QString();
    fStore->setValue("Sprache", fLanguage);
}

QString TAerokickSettings::LiveToken()
{
    if (fLiveToken.isEmpty()) {
        quint32 words[4];
        QRandomGenerator::system()->fillRange(words);
        for (quint32 w : words)
            fLiveToken += QString("%1").arg(w, 8, 16, QChar('0'));
        fStore->setValue("Live/Token", fLiveToken);
    }
    return fLiveToken;
}

void TAerokickSettings::SetLiveFeed(bool on, int port, bool shared)
{
    fLiveFeed = on;
    if (port >= 1024 && port <= 65535)
        fLivePort = port;
    fLiveShared = shared;
    fStore->setValue("Live/An", on);
    fStore->setValue("Live/Port", fLivePort);
    fStore->setValue("Live/Freigegeben", shared);
}

bool TAerokickSettings::Sync()
{
    fStore->sync();
    return fStore->status() == QSettings::NoError;
}
