// What the operator chose, kept between runs (QSettings): set length, keys, sound, windows,
// language and the network feed. Nonsense read back falls to the defaults of those entries.
#pragma once

#include <QByteArray>
#include <QKeySequence>
#include <QSettings>
#include <QString>
#include <QStringList>
#include <array>
#include <memory>
#include <optional>

class QSettings;
class QVariant;

// StartAbbruch starts a set and gives up its start signal; Abbruch gives up a running set.
enum class TAerokickAction { StartAbbruch = 0, TorTeam1, TorTeam2, PauseWeiter, Rueckgaengig, Abbruch };
constexpr int cAerokickActionCount = 6;

class TAerokickSettings {
public:
    // The platform's usual place for the user's settings.
    TAerokickSettings();
    // A file of its own (tests, or a settings file chosen on the command line).
    explicit TAerokickSettings(const QString &iniFile);
    // Kept in memory only: the defaults, and what is set during the run.
    explicit TAerokickSettings(std::nullptr_t);
    ~TAerokickSettings();

    // Set length in milliseconds: one of 180000, 120000, 60000, 10000.
    int SetLengthMillis() const { return fSetLengthMillis; }
    void SetSetLengthMillis(int ms);
    static bool IsSetLength(int ms);

    // The key of each action; never empty, never one key for two actions.
    QKeySequence Key(TAerokickAction a) const { return fKeys[static_cast<size_t>(a)]; }
    static QKeySequence DefaultKey(TAerokickAction a);
    // Refused (false, with a German message) when the key is empty, more than one key, or in use.
    bool SetKey(TAerokickAction a, const QKeySequence &key, QString *why = nullptr);
    static QString ActionName(TAerokickAction a);
    // The action a pressed key runs, if any. Shift and the keypad do not count, so "s" and "S" are
    // one key, and so are a keypad digit and the digit above the letters.
    std::optional<TAerokickAction> ActionOf(QKeyCombination pressed) const;
    // The menu items with keys of their own: the menu takes its keys from here, and no action may
    // take one of them.
    enum class TMenuKey { ZuschauerAnzeige, Vollbild, TonAus, Rueckgaengig, Wiederholen, NaechstesSpiel, ZuschauerTabelle,
                          ZuschauerSpiele };
    static QList<QKeySequence> MenuKeys(TMenuKey item);
    // The name of the menu item or the window's own use a key has, which no action may take.
    static QString ReservedBy(const QKeySequence &key);

    bool Muted() const { return fMuted; }
    void SetMuted(bool m);
    int Volume() const { return fVolume; } // 0..100
    void SetVolume(int v);

    // -1: the screen that is not the operator's.
    int AudienceScreen() const { return fAudienceScreen; }
    void SetAudienceScreen(int n);
    bool AudienceOpen() const { return fAudienceOpen; }
    void SetAudienceOpen(bool open);
    QByteArray WindowGeometry() const { return fWindowGeometry; }
    bool FullScreen() const { return fFullScreen; }
    void SetWindow(const QByteArray &geometry, bool fullScreen);

    // "" follows the system, or "de" / "en".
    QString Language() const { return fLanguage; }
    void SetLanguage(const QString &lang);

    // Between matches the audience window shows a tournament's tables and next fixtures in turns,
    // each for this many seconds (3 to 120).
    bool AudienceRotation() const { return fAudienceRotation; }
    int AudienceRotationSeconds() const { return fAudienceRotationSeconds; }
    void SetAudienceRotation(bool on, int seconds);

    // The tournament open when the program last ran (-1: none); it opens again at start.
    qint64 LastTournament() const { return fLastTournament; }
    void SetLastTournament(qint64 id);

    bool LiveFeed() const { return fLiveFeed; }
    int LivePort() const { return fLivePort; }
    bool LiveShared() const { return fLiveShared; }
    // Made on first use; asked for by every request of a shared feed.
    QString LiveToken();
    // Names of the shared feed beside the machine's own ("Live/Namen" in the settings file).
    QStringList LiveHosts() const { return fLiveHosts; }
    // Keeps the names that are host names or addresses (at most 32); the others are returned.
    QStringList SetLiveHosts(const QStringList &names);
    void SetLiveFeed(bool on, int port, bool shared);

    // False when the settings could not be written (the program goes on with them in memory).
    bool Sync();

    // Why the settings file was not read ("… werden nicht gelesen …"); empty when it was.
    QString Notice() const { return fNotice; }

private:
    // Far more than any settings file of this program holds.
    static constexpr qint64 cMaxFileBytes = 1024 * 1024;
    void Open(const QString &file, QSettings::Format format);
    void Load();
    void Put(const char *key, const QVariant &value);
    std::unique_ptr<QSettings> fStore;
    QString fNotice;
    int fSetLengthMillis = 180000;
    std::array<QKeySequence, cAerokickActionCount> fKeys;
    bool fMuted = false;
    int fVolume = 100;
    int fAudienceScreen = -1;
    bool fAudienceOpen = false;
    QByteArray fWindowGeometry;
    bool fFullScreen = false;
    QString fLanguage;
    qint64 fLastTournament = -1;
    bool fAudienceRotation = false;
    int fAudienceRotationSeconds = 10;
    bool fLiveFeed = false;
    int fLivePort = 8765;
    bool fLiveShared = false;
    QString fLiveToken;
    QStringList fLiveHosts;
    // The names that may stand in "Live/Namen"; the others go to refused when it is given.
    static QStringList HostNames(const QStringList &names, QStringList *refused);
};
