// The live feed: a small read-only HTTP/1.1 server inside the program that serves the scoreboard
// state, its changes as Server-Sent Events, a year's finished matches, the tournament and two
// overlay pages. This side lives in the window's thread and reads the controllers and the
// database; the sockets are served by a TLiveServer in a thread of its own.
#pragma once

#include "AerokickLiveJson.h"
#include "AerokickLiveServer.h"

#include <QByteArray>
#include <QElapsedTimer>
#include <QObject>
#include <QPointer>
#include <QThread>
#include <QString>
#include <memory>
#include <optional>
#include <vector>

class QTimer;
class TMatchController;
class TTournamentController;
class TSoccerManager;

class TLiveFeed : public QObject {
    Q_OBJECT

public:
    // Only reads: the state from the controller, the finished matches through the manager.
    TLiveFeed(TMatchController &match, TSoccerManager &soccer, QObject *parent = nullptr);
    ~TLiveFeed() override;

    // The tournament /api/tournament and /overlay/standings show; nullptr for none.
    void SetTournament(TTournamentController *tournament);
    // From the next start on.
    void SetLimits(const TLiveLimits &limits) { fLimits = limits; }
    // Listens with these options (a running feed is stopped first); false with ErrorText() when
    // the port cannot be opened.
    bool Start(const TLiveOptions &options);
    void Stop();
    bool IsRunning() const { return fRunning; }
    quint16 Port() const { return fRunning ? fPort : fOptions.port; }
    bool Shared() const { return fOptions.shared; }
    QString ErrorText() const { return fError; }
    // The overlay's address to open in a browser (with the token of a shared feed).
    QString OverlayUrl() const;
    // The standings page's address, in the same way.
    QString StandingsUrl() const;
    // The status line of the settings page.
    QString StatusText() const;

    int ConnectionCount() const;
    int StreamCount() const;
    // The number of the last event sent.
    quint64 Seq() const { return fSeq; }
    // The state as /api/state serves it now.
    QByteArray StateJson() const;
    // The tournament as /api/tournament serves it now; empty while none is open.
    QByteArray TournamentJson() const;

signals:
    void RunningChanged();

protected:
    bool event(QEvent *e) override;

private:
    // On the feed's thread, asked by the server.
    void StateWanted(quint64 run);
    void TournamentWanted(quint64 run);
    QString PageUrl(const QString &path) const;
    void YearWanted(quint64 run, TLiveYearClient client, int year, bool csv);
    void YearSteps();
    // What the program has changed in its file so far: a year made at the same one is that year
    // still. Empty when it cannot be told.
    QString DataVersion() const;
    // A big year made is kept for the clients after it; the text returned is the one to send.
    QByteArray Keep(int year, bool csv, const QString &version, const QByteArray &body);
    // Runs f on the server's thread, after what was handed over before.
    template <typename F>
    void ToServer(F f);
    void Broadcast();
    void Flush();
    void Beat();
    TLiveSnapshot Snapshot() const;
    AerokickLive::TClock ClockNow() const;

    TMatchController &fMatch;
    TSoccerManager &fSoccer;
    QPointer<TTournamentController> fTournament;
    // Made at the first request after a change, shared by every request until the next one.
    mutable std::optional<QByteArray> fTournamentJson;
    QThread fThread;
    TLiveServer *fServer = nullptr; // lives in fThread, made at the first start
    bool fRunning = false;
    quint16 fPort = 0;
    quint64 fRun = 0; // the server's listening this feed answers
    QTimer *fBeat = nullptr;
    TLiveOptions fOptions;
    TLiveLimits fLimits;
    QString fError;
    // A year's matches made for the clients that asked for them, one text per year and format.
    struct TYearJob {
        int year = 0;
        bool csv = false;
        QString version; // of the data when it started
        std::unique_ptr<AerokickExport::TYearText> text;
        std::vector<TLiveYearClient> waiting;
    };
    std::vector<std::unique_ptr<TYearJob>> fYearJobs;
    // Big years made, the one used last at the end: one text shared by every client that asks for
    // it until the data changes, instead of one made and held for each.
    struct TYearKept {
        int year = 0;
        bool csv = false;
        QString version;
        QByteArray body;
    };
    std::vector<TYearKept> fYearsKept;
    QTimer *fYearSteps = nullptr;
    quint64 fSeq = 0;
    // When the state shown was published (ms since the epoch).
    qint64 fStateAt = 0;
    // Changes not yet handed to the server, as taken at the change; they are handed over after
    // the window has painted them, so a key's repaint never waits for it.
    std::vector<TLiveSnapshot> fPending;
    bool fFlushQueued = false;
    QElapsedTimer fSinceEvent;
};
