// The live feed's network side: the sockets, their requests and answers. It runs in a thread of
// its own, so that the window's event loop watches none of the clients; the state, the tournament
// and a year's matches it asks of the feed, which alone reads the controllers and the database.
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
#include <deque>
#include <functional>
#include <memory>
#include <unordered_map>
#include <vector>

class QSocketNotifier;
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
    // The overlay page's own texts: "en" English, else German, the program's own language.
    QString language = QStringLiteral("de");
};

// What a client may cost; a request beyond them gets an error and its connection is closed.
struct TLiveLimits {
    // Connections at once. One that has not yet sent a whole request (with the token, when
    // shared) gives way to a new one; only when all are clients with a whole request is a new one
    // told to come again.
    int maxConnections = 128;
    // Shared: connections of one address (an IPv6 /64) without a whole request yet; a further one
    // takes the place of its oldest.
    int maxUntrustedPerAddress = 16;
    int maxRequestBytes = 8192;   // request line and headers; no request has a body
    int headerTimeoutMs = 5000;   // a client that has not sent its headers by then is dropped
    int closeTimeoutMs = 10000;   // a client that has read nothing of its answer for this long
    qint64 maxUnsentBytes = 1 << 20; // an event stream whose reader falls this far behind is dropped
    // Answers not yet sent, all clients together, a text shared by several counted once: while
    // they reach this, a year's text that none of them holds is told to come again.
    qint64 maxHeldBytes = qint64(64) << 20;
    int maxYearLoads = 4;         // years of /api/matches made at once; a further one is told to come again
    qint64 yearStepMs = 20;       // a year is loaded and written in steps of about this, between the window's own events
    // A year's answer at least this big is kept for the next client until the data changes;
    // a smaller one costs less to make again than to keep.
    qint64 keepYearBytes = 1 << 20;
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
    // answers with TakeState, TakeTournament or the year's answers. A question carries the number of the
    // listening it came from: one asked before a restart is not answered to the clients after it.
    struct TQuestions {
        std::function<void(quint64 run)> state;
        std::function<void(quint64 run, TLiveYearClient client, int year, bool csv)> year;
        std::function<void(quint64 run)> tournament;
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
    // The tournament's JSON now, empty while none is open: answers all that waited for it.
    void TakeTournament(quint64 run, const QByteArray &json);
    // Changes in order: to every open stream that has not had them.
    void TakeEvents(const std::vector<TLiveSnapshot> &changes);
    // A year's matches made, as CSV or JSON; a failure to make them; too many years under way.
    // The body is shared by all the clients, not copied for each.
    void YearMade(const std::vector<TLiveYearClient> &clients, bool csv, const QByteArray &body);
    void YearFailed(const std::vector<TLiveYearClient> &clients, const QString &error);
    void YearBusy(TLiveYearClient client);

    // From any thread.
    int ConnectionCount() const { return fConnections.load(); }
    int StreamCount() const { return fStreams.load(); }
    // Streams open or being opened: a change meanwhile reaches them too.
    int StreamsWanted() const { return fStreamsWanted.load(); }

private:
    enum class TWant { Nothing, State, Overlay, Stream, Tournament, Standings };
    // Clients waiting for an answer of the feed's thread; the first `asked` of them were there when
    // it was asked for, the others wait for the next one, so that none is answered with data older
    // than its request.
    struct TWaiting {
        std::vector<quint64> clients;
        size_t asked = 0;
    };
    // A connection on a socket of its own (POSIX, non-blocking): unlike QTcpSocket, the end of
    // what the client sends does not end what it is sent, and an answer is written from the text
    // it shares with other clients as the socket takes it, without a copy in a buffer of its own.
    struct TClient {
        quint64 id = 0;
        int fd = -1;
        QString address; // the peer's, an IPv6 one as its /64
        // The notifiers and the deadline; deleted after the socket is closed.
        QObject *owner = nullptr;
        QSocketNotifier *readable = nullptr;
        QSocketNotifier *writable = nullptr;
        // Drops a client that sends too slowly, or reads nothing of its answer.
        QTimer *deadline = nullptr;
        QByteArray request;
        qint64 ignored = 0;  // bytes after the request, read and not looked at
        bool trusted = false; // sent a whole request that passed the Host and token checks
        bool readEnded = false;
        bool answered = false;
        bool waiting = false; // for the state or its year's matches
        TWant want = TWant::Nothing;
        bool headOnly = false;
        bool stream = false; // open, getting events
        quint64 seq = 0;     // of the last event it got
        // Not yet sent: the front from offset sentOfFront on.
        std::deque<QByteArray> out;
        qsizetype sentOfFront = 0;
        qint64 unsent = 0;
        qint64 kernelQueued = 0; // what the kernel held for it at our last write or look
        bool closeWhenSent = false;
    };
    void Accept();
    void Take(int fd, const QString &address);
    bool MakeRoom(const QString &address);
    void Refuse(int fd);
    void Drop(TClient *c, bool reset = false);
    TClient *Find(quint64 id) const;
    void SetTrusted(TClient *c);
    void Expire(quint64 id);
    void Readable(quint64 id);
    void ReadEnded(TClient *c);
    void Probe(TClient *c);
    void Handle(TClient *c, const QByteArray &head);
    void Answer(TClient *c, int status, const QByteArray &type, const QByteArray &body,
                const QByteArray &extraHeaders = {}, bool headOnly = false);
    // The client waits for the state (State, Overlay, Stream) or the tournament (Tournament, Standings).
    void WaitFor(TClient *c, TWant want, bool headOnly);
    // The clients the answer that came is for; asks again for those that came after the question.
    std::vector<quint64> Answered(TWaiting &w, const std::function<void(quint64)> &ask);
    void OpenStream(TClient *c, const QByteArray &frame, quint64 seq);
    void Send(TClient *c, const QByteArray &data);
    void Queue(TClient *c, const QByteArray &piece);
    // Writes what the socket takes; false when the client was dropped meanwhile.
    bool Pump(TClient *c);
    void Hold(const QByteArray &piece);
    void Release(const QByteArray &piece);
    bool Authorized(const QByteArray &query, const QHash<QByteArray, QByteArray> &headers) const;
    // The Host a request names is this feed: a loopback name with its port, or shared, a name or
    // address of the machine's or the organiser's. A page that rebinds its own name to this
    // machine names itself and is refused.
    bool HostAllowed(const QByteArray &host);
    void TakeHostNames();
    void AskYear(TClient *c, const QByteArray &query, bool headOnly);
    void AnswerYear(const std::vector<TLiveYearClient> &clients, int status, const QByteArray &type,
                    const QByteArray &body, const QByteArray &extraHeaders = {});

    TQuestions fQuestions;
    int fListenFd = -1;
    quint16 fPort = 0;
    QSocketNotifier *fListener = nullptr;
    TLiveOptions fOptions;
    // Shared: the names and addresses HostAllowed takes beside the loopback ones, lower case.
    QSet<QString> fHostNames;
    QElapsedTimer fHostNamesAt;
    TLiveLimits fLimits;
    std::unordered_map<quint64, std::unique_ptr<TClient>> fClients;
    // Connections without a whole request yet, by address.
    QHash<QString, int> fUntrusted;
    int fUntrustedCount = 0;
    quint64 fNextId = 0;
    // Texts not yet sent, by their data: a text shared by several clients is counted once.
    struct THeld {
        qsizetype size = 0;
        int clients = 0;
    };
    QHash<const char *, THeld> fHeld;
    qint64 fHeldBytes = 0;
    TWaiting fStateWait, fTournamentWait;
    std::atomic<int> fConnections{0};
    std::atomic<int> fStreams{0};
    std::atomic<int> fStreamsWanted{0};
    quint64 fRun = 0;
};
