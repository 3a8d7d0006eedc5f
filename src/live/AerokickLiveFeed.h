// The live feed: a small read-only HTTP/1.1 server inside the program that serves the scoreboard
// state, its changes as Server-Sent Events, a year's finished matches and an overlay page.
#pragma once

#include "AerokickLiveJson.h"
#include "AerokickScoreboardState.h"

#include <QByteArray>
#include <QElapsedTimer>
#include <QHash>
#include <QObject>
#include <QPointer>
#include <QString>
#include <memory>
#include <vector>

class QTcpServer;
class QTcpSocket;
class QTimer;
class TMatchController;
class TSoccerManager;

struct TLiveOptions {
    quint16 port = 8765; // 0: any free port (tests)
    // On every address of the machine instead of the loopback address only; the token is then
    // asked for by every request.
    bool shared = false;
    QString token;
};

// What a client may cost; a request beyond them gets an error and its connection is closed.
struct TLiveLimits {
    int maxConnections = 128;
    int maxRequestBytes = 8192;   // request line and headers; no request has a body
    int headerTimeoutMs = 5000;   // a client that has not sent its headers by then is dropped
    int closeTimeoutMs = 10000;   // an answered client that does not read its answer
    qint64 maxUnsentBytes = 1 << 20; // an event stream whose reader falls this far behind is dropped
    int maxYearLoads = 4;         // years of /api/matches made at once; a further one is told to come again
    qint64 yearStepMs = 20;       // a year is loaded and written in steps of about this, between the window's own events
};

class TLiveFeed : public QObject {
    Q_OBJECT

public:
    // Only reads: the state from the controller, the finished matches through the manager.
    TLiveFeed(TMatchController &match, TSoccerManager &soccer, QObject *parent = nullptr);
    ~TLiveFeed() override;

    void SetLimits(const TLiveLimits &limits) { fLimits = limits; }
    // Listens with these options (a running feed is stopped first); false with ErrorText() when
    // the port cannot be opened.
    bool Start(const TLiveOptions &options);
    void Stop();
    bool IsRunning() const;
    quint16 Port() const;
    bool Shared() const { return fOptions.shared; }
    QString ErrorText() const { return fError; }
    // The overlay's address to open in a browser (with the token of a shared feed).
    QString OverlayUrl() const;
    // The status line of the settings page.
    QString StatusText() const;

    int ConnectionCount() const { return static_cast<int>(fClients.size()); }
    int StreamCount() const;
    // The number of the last event sent.
    quint64 Seq() const { return fSeq; }
    // The state as /api/state serves it now.
    QByteArray StateJson() const;

signals:
    void RunningChanged();

protected:
    bool event(QEvent *e) override;

private:
    struct TClient {
        QByteArray request;
        // Drops a client that sends too slowly, or does not read its answer; it goes with the socket.
        QTimer *deadline = nullptr;
        bool answered = false;
        bool stream = false;
        bool waiting = false; // for its year's matches
    };
    void Accept();
    void Expire(QTcpSocket *s);
    void Read(QTcpSocket *s);
    void Handle(QTcpSocket *s, const QByteArray &head);
    void Answer(QTcpSocket *s, int status, const QByteArray &type, const QByteArray &body,
                const QByteArray &extraHeaders = {}, bool headOnly = false);
    void OpenStream(QTcpSocket *s);
    void Broadcast();
    void Flush();
    void Beat();
    void Send(QTcpSocket *s, const QByteArray &data);
    bool Authorized(const QByteArray &query, const QHash<QByteArray, QByteArray> &headers) const;
    void AnswerMatches(QTcpSocket *s, const QByteArray &query, bool headOnly);
    void YearSteps();
    QByteArray Event() const;
    static QByteArray EventFrame(const QByteArray &json, quint64 seq);
    AerokickLive::TClock ClockNow() const;
    QByteArray OverlayPage() const;
    bool ClockRunning() const;

    TMatchController &fMatch;
    TSoccerManager &fSoccer;
    QTcpServer *fServer = nullptr;
    QTimer *fBeat = nullptr;
    TLiveOptions fOptions;
    TLiveLimits fLimits;
    QString fError;
    QHash<QTcpSocket *, TClient> fClients;
    // A year's matches made for the clients that asked for them, one text per year and format.
    struct TYearJob {
        int year = 0;
        bool csv = false;
        std::unique_ptr<AerokickExport::TYearText> text;
        std::vector<std::pair<QPointer<QTcpSocket>, bool>> waiting; // with headOnly
    };
    std::vector<std::unique_ptr<TYearJob>> fYearJobs;
    QTimer *fYearSteps = nullptr;
    quint64 fSeq = 0;
    // Changes not yet written to the streams, as taken at the change; their text is made after
    // the window has painted them, so a key's repaint never waits for it.
    struct TPendingEvent {
        TScoreboardState state;
        AerokickLive::TClock clock;
        quint64 seq = 0;
    };
    std::vector<TPendingEvent> fPending;
    bool fFlushQueued = false;
    QElapsedTimer fSinceEvent;
};
