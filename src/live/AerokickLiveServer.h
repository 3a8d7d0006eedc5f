// The live feed's network side: the sockets, their requests and answers. It runs in a thread of
// its own, so that the window's event loop watches none of the clients; the state and a year's
// matches it asks of the feed, which alone reads the controller and the database.
#pragma once

#include <QElapsedTimer>
#include <QSet>
#include <QStringList>

#include "AerokickLiveJson.h"
#include "AerokickScoreboardState.h"

#include <QByteArray>
#include <QHash>
#include <QObject>
#include <QString>
#include <atomic>
#include <functional>
#include <vector>

class QTcpServer;
class QTcpSocket;
class QTimer;

struct TLiveOptions {
    quint16 port = 8765; // 0: any free port (tests)
    // On every address of the machine instead of the loopback address only; the token is then
    // asked for by every request.
    bool shared = false;
    QString token;
    // Shared: further names or addresses a client may call the feed by, beside the machine's own
    // host name and addresses.
    QStringList hosts;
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

// The scoreboard as the feed took it: for an answer or an event.
struct TLiveSnapshot {
    TScoreboardState state;
    AerokickLive::TClock clock;
    quint64 seq = 0;
};

// A client asking for a year's matches, and whether it asked with HEAD.
struct TLiveYearClient {
    quint64 id = 0;
    bool headOnly = false;
};

class TLiveServer : public QObject {
    Q_OBJECT

public:
    // Called on the server's thread; each hands the question over to the feed's thread, which
    // answers with TakeState or the year's answers. A question carries the number of the listening it came
    // from: one asked before a restart is not answered to the clients after it.
    struct TQuestions {
        std::function<void(quint64 run)> state;
        std::function<void(quint64 run, TLiveYearClient client, int year, bool csv)> year;
    };
    struct TListen {
        bool ok = false;
        bool inUse = false;
        QString error;
        quint16 port = 0;
        quint64 run = 0;
    };
    explicit TLiveServer(TQuestions questions);
    ~TLiveServer() override;

    // These on the server's thread only.
    TListen Listen(const TLiveOptions &options, const TLiveLimits &limits);
    void Close();
    // The state now: answers all that waited for it when it was asked for.
    void TakeState(quint64 run, const TLiveSnapshot &now);
    // Changes in order: to every open stream that has not had them.
    void TakeEvents(const std::vector<TLiveSnapshot> &changes);
    // A year's matches made, as CSV or JSON; a failure to make them; too many years under way.
    void YearMade(const std::vector<TLiveYearClient> &clients, bool csv, const QByteArray &body);
    void YearFailed(const std::vector<TLiveYearClient> &clients, const QString &error);
    void YearBusy(TLiveYearClient client);

    // From any thread.
    int ConnectionCount() const { return fConnections.load(); }
    int StreamCount() const { return fStreams.load(); }
    // Streams open or being opened: a change meanwhile reaches them too.
    int StreamsWanted() const { return fStreamsWanted.load(); }

private:
    enum class TWant { Nothing, State, Overlay, Stream };
    struct TClient {
        quint64 id = 0;
        QByteArray request;
        // Drops a client that sends too slowly, or does not read its answer; it goes with the socket.
        QTimer *deadline = nullptr;
        bool answered = false;
        bool waiting = false; // for the state or its year's matches
        TWant want = TWant::Nothing;
        bool headOnly = false;
        bool stream = false; // open, getting events
        quint64 seq = 0;     // of the last event it got
    };
    void Accept();
    void Gone(QTcpSocket *s);
    void Expire(QTcpSocket *s);
    void Read(QTcpSocket *s);
    void Handle(QTcpSocket *s, const QByteArray &head);
    void Answer(QTcpSocket *s, int status, const QByteArray &type, const QByteArray &body,
                const QByteArray &extraHeaders = {}, bool headOnly = false);
    void WaitForState(QTcpSocket *s, TWant want, bool headOnly);
    void OpenStream(QTcpSocket *s, const QByteArray &frame, quint64 seq);
    void Send(QTcpSocket *s, const QByteArray &data);
    bool Authorized(const QByteArray &query, const QHash<QByteArray, QByteArray> &headers) const;
    // The Host a request names is this feed: a loopback name with its port, or shared, a name or
    // address of the machine's or the organiser's. A page that rebinds its own name to this
    // machine names itself and is refused.
    bool HostAllowed(const QByteArray &host);
    void TakeHostNames();
    void AskYear(QTcpSocket *s, const QByteArray &query, bool headOnly);
    void AnswerYear(const std::vector<TLiveYearClient> &clients, int status, const QByteArray &type,
                    const QByteArray &body, const QByteArray &extraHeaders = {});

    TQuestions fQuestions;
    QTcpServer *fServer = nullptr;
    TLiveOptions fOptions;
    // Shared: the names and addresses HostAllowed takes beside the loopback ones, lower case.
    QSet<QString> fHostNames;
    QElapsedTimer fHostNamesAt;
    TLiveLimits fLimits;
    QHash<QTcpSocket *, TClient> fClients;
    QHash<quint64, QTcpSocket *> fById;
    quint64 fNextId = 0;
    // Clients waiting for the state; the first fStateAsked of them were there when it was asked
    // for, the others wait for the next one, so that none is answered with a state older than its
    // request.
    std::vector<quint64> fStateWaiters;
    size_t fStateAsked = 0;
    std::atomic<int> fConnections{0};
    std::atomic<int> fStreams{0};
    std::atomic<int> fStreamsWanted{0};
    quint64 fRun = 0;
};
