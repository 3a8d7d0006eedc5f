// A minimal HTTP/1.1 server on POSIX sockets: Qt 6.4's HTTP server module has no limits on
// connections, request size or header time, and no way to keep an event stream open; QTcpSocket
// ends the connection when the client shuts its sending side (a client that does so after its
// request got no answer) and copies every answer into a buffer of its own.
#include "AerokickLiveServer.h"

#include <QCoreApplication>
#include <QFile>
#include <QHostAddress>
#include <QHostInfo>
#include <QNetworkInterface>
#include <QSocketNotifier>
#include <QTimer>
#include <QUrlQuery>

#include <algorithm>
#include <arpa/inet.h>
#include <cerrno>
#include <cstring>
#include <linux/sockios.h>
#include <netinet/in.h>
#include <sys/ioctl.h>
#include <sys/socket.h>
#include <unistd.h>

namespace {

QByteArray Reason(int status)
{
    switch (status) {
    case 200: return "OK";
    case 400: return "Bad Request";
    case 401: return "Unauthorized";
    case 404: return "Not Found";
    case 405: return "Method Not Allowed";
    case 408: return "Request Timeout";
    case 413: return "Content Too Large";
    case 421: return "Misdirected Request";
    case 431: return "Request Header Fields Too Large";
    case 503: return "Service Unavailable";
    default: return "Internal Server Error";
    }
}

// A host name or address as compared: lower case, no trailing dot, no brackets, an address in its
// canonical form without a scope; empty for nothing usable.
QString Canonical(QString name)
{
    name = name.trimmed().toLower();
    if (name.startsWith('[') && name.endsWith(']'))
        name = name.mid(1, name.size() - 2);
    if (name.endsWith('.'))
        name.chop(1);
    QHostAddress a;
    if (a.setAddress(name)) {
        a.setScopeId(QString());
        return a.toString().toLower();
    }
    return name;
}

// Host: name[:port] or [v6-address][:port]; no port means 80.
bool SplitHost(const QByteArray &host, QString &name, int &port)
{
    QByteArray n = host.trimmed();
    QByteArray p;
    if (n.startsWith('[')) {
        const qsizetype close = n.indexOf(']');
        if (close < 0)
            return false;
        p = n.mid(close + 1);
        if (!p.isEmpty() && !p.startsWith(':'))
            return false;
        p = p.mid(1);
        n = n.left(close + 1);
    } else if (const qsizetype colon = n.lastIndexOf(':'); colon >= 0) {
        p = n.mid(colon + 1);
        n = n.left(colon);
    }
    bool ok = true;
    port = p.isEmpty() ? 80 : p.toInt(&ok);
    name = Canonical(QString::fromLatin1(n));
    return ok && !name.isEmpty();
}

// A plain-text answer in the interface's language.
QByteArray Text(const char *source) { return QCoreApplication::translate("TLiveFeed", source).toUtf8() + '\n'; }
const QByteArray cPlain = "text/plain; charset=utf-8";
const QByteArray cJson = "application/json";
const QByteArray cHtml = "text/html; charset=utf-8";
// All a client is told that finds no slot; written as its connection is closed.
const QByteArray cNoRoom = "HTTP/1.1 503 Service Unavailable\r\nRetry-After: 5\r\nContent-Length: 0\r\n"
                           "Connection: close\r\n\r\n";

// A page of the resources.
QByteArray Page(const char *path)
{
    QFile f(QString::fromLatin1(path));
    return f.open(QIODevice::ReadOnly) ? f.readAll() : QByteArray();
}

QByteArray EventFrame(const QByteArray &json, quint64 seq)
{
    return "id: " + QByteArray::number(seq) + "\nevent: state\ndata: " + json + "\n\n";
}

// An overlay page with the data it starts from (null for none), its texts in the interface's language.
QByteArray OverlayPage(QByteArray page, const QByteArray &json, const QString &language)
{
    // Before the data, so that a team name can never be taken for the language's place.
    if (language == QLatin1String("en"))
        page.replace("/*LANGUAGE*/\"de\"", "\"en\"");
    // The data goes into a script: "<" escaped, so that no team name can end the script.
    QByteArray data = json.isEmpty() ? QByteArray("null") : json;
    data.replace('<', "\\u003c");
    return page.replace("/*STATE*/null", data);
}

QByteArray ScoreboardPage()
{
    static const QByteArray page = Page(":/live/overlay.html");
    return page;
}

QByteArray StandingsPage()
{
    static const QByteArray page = Page(":/live/standings.html");
    return page;
}

// The same time for a wrong token of any length and content.
bool SameSecret(const QByteArray &a, const QByteArray &b)
{
    if (a.size() != b.size() || a.isEmpty())
        return false;
    unsigned char diff = 0;
    for (qsizetype i = 0; i < a.size(); ++i)
        diff |= static_cast<unsigned char>(a[i] ^ b[i]);
    return diff == 0;
}

// The peer as counted for the connections without a request: an IPv4 address, or an IPv6 /64,
// of which one machine may use any address.
QString PeerKey(const sockaddr_storage &peer)
{
    const QHostAddress a(reinterpret_cast<const sockaddr *>(&peer));
    bool v4 = false;
    const quint32 ip4 = a.toIPv4Address(&v4);
    if (v4)
        return QHostAddress(ip4).toString();
    Q_IPV6ADDR ip6 = a.toIPv6Address();
    std::memset(&ip6[8], 0, 8);
    return QHostAddress(ip6).toString();
}

// Closes a client's socket. What the client sent and nobody read is read first, so that the end
// goes out as such and not as a reset, which could take the last of its answer with it. A reset
// drops at once what the kernel still holds for a client that does not read.
void CloseSocket(int fd, bool reset)
{
    if (reset) {
        const linger now{1, 0};
        ::setsockopt(fd, SOL_SOCKET, SO_LINGER, &now, sizeof now);
    } else {
        ::shutdown(fd, SHUT_WR);
        char buf[4096];
        for (int i = 0; i < 16 && ::recv(fd, buf, sizeof buf, MSG_DONTWAIT) > 0; ++i) {
        }
    }
    ::close(fd);
}

// Bytes the kernel holds for the client, sent or not, that it has not yet taken.
qint64 KernelQueued(int fd)
{
    int n = 0;
    return ::ioctl(fd, SIOCOUTQ, &n) == 0 ? n : 0;
}

} // namespace

TLiveServer::TLiveServer(TQuestions questions) : fQuestions(std::move(questions)) {}

TLiveServer::~TLiveServer() { Close(); }

TLiveServer::TListen TLiveServer::Listen(const TLiveOptions &options, const TLiveLimits &limits)
{
    Close();
    fOptions = options;
    fLimits = limits;
    ++fRun;
    TListen result;
    int fd = -1;
    int error = 0;
    const auto listenOn = [&](int family) {
        fd = ::socket(family, SOCK_STREAM | SOCK_NONBLOCK | SOCK_CLOEXEC, 0);
        if (fd < 0) {
            error = errno;
            return false;
        }
        const int on = 1, off = 0;
        // A restart takes the port again while the last run's connections are still closing.
        ::setsockopt(fd, SOL_SOCKET, SO_REUSEADDR, &on, sizeof on);
        int bound;
        if (family == AF_INET6) {
            // IPv4 clients on the same socket.
            ::setsockopt(fd, IPPROTO_IPV6, IPV6_V6ONLY, &off, sizeof off);
            sockaddr_in6 a{};
            a.sin6_family = AF_INET6;
            a.sin6_addr = in6addr_any;
            a.sin6_port = htons(options.port);
            bound = ::bind(fd, reinterpret_cast<sockaddr *>(&a), sizeof a);
        } else {
            sockaddr_in a{};
            a.sin_family = AF_INET;
            a.sin_addr.s_addr = htonl(options.shared ? INADDR_ANY : INADDR_LOOPBACK);
            a.sin_port = htons(options.port);
            bound = ::bind(fd, reinterpret_cast<sockaddr *>(&a), sizeof a);
        }
        // A burst of connections waits in the kernel instead of its SYNs being dropped and retried.
        if (bound != 0 || ::listen(fd, fLimits.maxConnections) != 0) {
            error = errno;
            ::close(fd);
            fd = -1;
            return false;
        }
        return true;
    };
    bool listening = false;
    if (options.shared) {
        // A machine without IPv6 is listened to on IPv4 alone.
        listening = listenOn(AF_INET6);
        if (!listening && error != EADDRINUSE && error != EACCES)
            listening = listenOn(AF_INET);
    } else {
        listening = listenOn(AF_INET);
    }
    if (!listening) {
        result.inUse = error == EADDRINUSE;
        result.error = QString::fromLocal8Bit(std::strerror(error));
        return result;
    }
    sockaddr_storage own{};
    socklen_t ownSize = sizeof own;
    ::getsockname(fd, reinterpret_cast<sockaddr *>(&own), &ownSize);
    fPort = ntohs(own.ss_family == AF_INET6 ? reinterpret_cast<const sockaddr_in6 &>(own).sin6_port
                                            : reinterpret_cast<const sockaddr_in &>(own).sin_port);
    fListenFd = fd;
    fListener = new QSocketNotifier(fd, QSocketNotifier::Read, this);
    connect(fListener, &QSocketNotifier::activated, this, &TLiveServer::Accept);
    fHostNames.clear();
    if (options.shared)
        TakeHostNames();
    result.ok = true;
    result.port = fPort;
    result.run = fRun;
    return result;
}

void TLiveServer::Close()
{
    if (fListenFd < 0)
        return;
    delete fListener;
    fListener = nullptr;
    ::close(fListenFd);
    fListenFd = -1;
    for (auto &[id, c] : fClients) {
        delete c->owner; // its notifiers, before their socket goes
        ::close(c->fd);
    }
    fClients.clear();
    fUntrusted.clear();
    fUntrustedCount = 0;
    fHeld.clear();
    fHeldBytes = 0;
    fStateWait = {};
    fTournamentWait = {};
    fConnections = 0;
    fStreams = 0;
    fStreamsWanted = 0;
}

void TLiveServer::Accept()
{
    // A burst is taken in batches, so that the streams' events get their turn; the listener is
    // readable again for the rest.
    for (int taken = 0; taken < 64 && fListenFd >= 0; ++taken) {
        sockaddr_storage peer{};
        socklen_t size = sizeof peer;
        const int fd = ::accept4(fListenFd, reinterpret_cast<sockaddr *>(&peer), &size, SOCK_NONBLOCK | SOCK_CLOEXEC);
        if (fd < 0) {
            if (errno == EINTR || errno == ECONNABORTED)
                continue;
            if (errno != EAGAIN && errno != EWOULDBLOCK) {
                // Out of descriptors or memory: a pause, not a loop on a listener that stays readable.
                fListener->setEnabled(false);
                QTimer::singleShot(100, fListener, [n = fListener] { n->setEnabled(true); });
            }
            return;
        }
        Take(fd, PeerKey(peer));
    }
}

void TLiveServer::Take(int fd, const QString &address)
{
    if (!MakeRoom(address))
        return Refuse(fd);
    auto owned = std::make_unique<TClient>();
    TClient *c = owned.get();
    c->id = ++fNextId;
    c->fd = fd;
    c->address = address;
    c->owner = new QObject(this);
    c->readable = new QSocketNotifier(fd, QSocketNotifier::Read, c->owner);
    c->writable = new QSocketNotifier(fd, QSocketNotifier::Write, c->owner);
    c->writable->setEnabled(false);
    c->deadline = new QTimer(c->owner);
    c->deadline->setSingleShot(true);
    const quint64 id = c->id;
    connect(c->readable, &QSocketNotifier::activated, this, [this, id] { Readable(id); });
    connect(c->writable, &QSocketNotifier::activated, this, [this, id] {
        if (TClient *w = Find(id))
            Pump(w);
    });
    connect(c->deadline, &QTimer::timeout, this, [this, id] { Expire(id); });
    fClients.emplace(id, std::move(owned));
    ++fUntrusted[address];
    ++fUntrustedCount;
    fConnections = int(fClients.size());
    c->deadline->start(fLimits.headerTimeoutMs);
}

// A connection that has not sent a whole request never keeps out one that may have the token:
// the oldest of them gives way, of the address that has the most of them. Only when every slot
// holds a client with a whole request is there no room.
bool TLiveServer::MakeRoom(const QString &address)
{
    const auto evictOldest = [this](const QString &from) {
        TClient *oldest = nullptr;
        for (const auto &[id, c] : fClients)
            if (!c->trusted && c->address == from && (!oldest || id < oldest->id))
                oldest = c.get();
        if (!oldest)
            return;
        if (!oldest->answered)
            ::send(oldest->fd, cNoRoom.constData(), size_t(cNoRoom.size()), MSG_NOSIGNAL | MSG_DONTWAIT);
        Drop(oldest);
    };
    if (fOptions.shared && fUntrusted.value(address) >= fLimits.maxUntrustedPerAddress)
        evictOldest(address);
    if (int(fClients.size()) < fLimits.maxConnections)
        return true;
    if (fUntrustedCount == 0)
        return false;
    QString most;
    int mostCount = 0;
    for (auto it = fUntrusted.cbegin(); it != fUntrusted.cend(); ++it)
        if (it.value() > mostCount) {
            most = it.key();
            mostCount = it.value();
        }
    evictOldest(most);
    return int(fClients.size()) < fLimits.maxConnections;
}

void TLiveServer::Refuse(int fd)
{
    // Told, not kept: it costs one write and is gone.
    ::send(fd, cNoRoom.constData(), size_t(cNoRoom.size()), MSG_NOSIGNAL | MSG_DONTWAIT);
    CloseSocket(fd, false);
}

TLiveServer::TClient *TLiveServer::Find(quint64 id) const
{
    const auto it = fClients.find(id);
    return it == fClients.end() ? nullptr : it->second.get();
}

void TLiveServer::SetTrusted(TClient *c)
{
    if (c->trusted)
        return;
    c->trusted = true;
    if (--fUntrusted[c->address] <= 0)
        fUntrusted.remove(c->address);
    --fUntrustedCount;
}

void TLiveServer::Drop(TClient *c, bool reset)
{
    if (c->want == TWant::Stream)
        --fStreamsWanted;
    if (c->stream)
        --fStreams;
    SetTrusted(c); // no longer counted among those without a request
    for (const QByteArray &piece : c->out)
        Release(piece);
    // Its notifiers may be the ones calling: they go later, silent from now on.
    c->readable->setEnabled(false);
    c->writable->setEnabled(false);
    c->deadline->stop();
    c->owner->deleteLater();
    CloseSocket(c->fd, reset);
    const quint64 id = c->id;
    fClients.erase(id);
    fConnections = int(fClients.size());
}

void TLiveServer::Expire(quint64 id)
{
    TClient *c = Find(id);
    if (!c)
        return;
    if (!c->answered)
        return Answer(c, 408, cPlain, Text(QT_TRANSLATE_NOOP("TLiveFeed", "Die Anfrage kam nicht rechtzeitig an.")));
    // The kernel has room for more only once much of its buffer is free: a client that
    // reads slowly may have taken from it meanwhile without a write of ours.
    if (const qint64 queued = KernelQueued(c->fd); queued < c->kernelQueued) {
        c->kernelQueued = queued;
        return c->deadline->start(fLimits.closeTimeoutMs);
    }
    Drop(c, true); // read nothing of its answer for closeTimeoutMs
}

void TLiveServer::Readable(quint64 id)
{
    char buf[4096];
    for (TClient *c; (c = Find(id));) {
        // Whatever comes after the request is not looked at; beyond a request's worth it is no
        // longer read either.
        const bool after = c->answered || c->waiting;
        const qsizetype room = after ? qsizetype(sizeof buf)
                                     : std::min<qsizetype>(sizeof buf, fLimits.maxRequestBytes + 1 - c->request.size());
        const ssize_t n = ::recv(c->fd, buf, size_t(room), 0);
        if (n < 0) {
            if (errno == EINTR)
                continue;
            if (errno != EAGAIN && errno != EWOULDBLOCK)
                Drop(c, true); // reset by the client
            return;
        }
        if (n == 0)
            return ReadEnded(c);
        if (after) {
            c->ignored += n;
            // Beyond a request's worth it is not read at all: a client that sends on and on must
            // not keep this thread from the others.
            if (c->ignored > fLimits.maxRequestBytes) {
                c->readable->setEnabled(false);
                return;
            }
            continue;
        }
        c->request.append(buf, n);
        qsizetype end = c->request.indexOf("\r\n\r\n");
        if (end < 0)
            end = c->request.indexOf("\n\n");
        if (end < 0 || end > fLimits.maxRequestBytes) {
            if (c->request.size() > fLimits.maxRequestBytes)
                Answer(c, 431, cPlain, Text(QT_TRANSLATE_NOOP("TLiveFeed", "Die Anfrage ist zu groß.")));
            continue;
        }
        const QByteArray head = c->request.left(end);
        c->request.clear();
        Handle(c, head);
    }
}

// The client has shut its sending side, or closed: the end of its request is not the end of the
// connection, and what it asked is still answered.
void TLiveServer::ReadEnded(TClient *c)
{
    c->readEnded = true;
    // The end stays readable: not looked at again.
    c->readable->setEnabled(false);
    if (c->stream)
        return Probe(c);
    if (c->answered || c->waiting)
        return;
    // Nothing whole came, and nothing more will.
    if (c->request.isEmpty())
        return Drop(c);
    Answer(c, 400, cPlain, Text(QT_TRANSLATE_NOOP("TLiveFeed", "Die Anfrage ist fehlerhaft.")));
}

// A stream whose client sends no more: a client that has closed altogether answers a comment with
// a reset, which the next one finds; a client that only shut its sending side ignores them and
// goes on getting events.
void TLiveServer::Probe(TClient *c)
{
    const quint64 id = c->id;
    auto *again = new QTimer(c->owner);
    connect(again, &QTimer::timeout, this, [this, id] {
        if (TClient *p = Find(id))
            Send(p, ":\n");
    });
    again->start(500);
    Send(c, ":\n");
}

void TLiveServer::Handle(TClient *c, const QByteArray &head)
{
    QList<QByteArray> lines = head.split('\n');
    for (QByteArray &l : lines)
        if (l.endsWith('\r'))
            l.chop(1);
    const QList<QByteArray> first = lines.value(0).split(' ');
    const auto bad = [&] { Answer(c, 400, cPlain, Text(QT_TRANSLATE_NOOP("TLiveFeed", "Die Anfrage ist fehlerhaft."))); };
    if (first.size() != 3 || !first[1].startsWith('/') || !first[2].startsWith("HTTP/1."))
        return bad();
    for (char ch : first[1])
        if (static_cast<unsigned char>(ch) <= 0x20 || ch == 0x7F)
            return bad();
    QHash<QByteArray, QByteArray> headers;
    for (qsizetype i = 1; i < lines.size(); ++i) {
        const qsizetype colon = lines[i].indexOf(':');
        if (colon <= 0)
            return bad();
        headers.insert(lines[i].left(colon).trimmed().toLower(), lines[i].mid(colon + 1).trimmed());
    }
    // Before anything else: a request for another name gets nothing of the feed.
    if (!headers.contains("host"))
        return bad();
    if (!HostAllowed(headers.value("host")))
        return Answer(c, 421, cPlain, Text(QT_TRANSLATE_NOOP("TLiveFeed", "Diese Adresse gehört nicht zur Live-Anzeige.")));
    const QByteArray &method = first[0];
    const bool headOnly = method == "HEAD";
    if (method != "GET" && !headOnly)
        return Answer(c, 405, cPlain, Text(QT_TRANSLATE_NOOP("TLiveFeed", "Die Live-Anzeige kann nur gelesen werden.")), "Allow: GET, HEAD\r\n");
    if (headers.contains("transfer-encoding") || headers.value("content-length", "0") != "0")
        return Answer(c, 413, cPlain, Text(QT_TRANSLATE_NOOP("TLiveFeed", "Eine Anfrage an die Live-Anzeige hat keinen Inhalt.")));
    const qsizetype q = first[1].indexOf('?');
    const QByteArray path = q < 0 ? first[1] : first[1].left(q);
    const QByteArray query = q < 0 ? QByteArray() : first[1].mid(q + 1);
    if (fOptions.shared && !Authorized(query, headers))
        return Answer(c, 401, cPlain, Text(QT_TRANSLATE_NOOP("TLiveFeed", "Zugangsschlüssel fehlt oder ist falsch.")),
                      "WWW-Authenticate: Bearer\r\n", headOnly);
    // A client of the feed's own: no longer one that a newcomer may push out.
    SetTrusted(c);

    if (path == "/api/state")
        return WaitFor(c, TWant::State, headOnly);
    if (path == "/api/events") {
        if (headOnly)
            return Answer(c, 200, "text/event-stream", {}, {}, true);
        return WaitFor(c, TWant::Stream, false);
    }
    if (path == "/api/matches")
        return AskYear(c, query, headOnly);
    if (path == "/api/tournament")
        return WaitFor(c, TWant::Tournament, headOnly);
    if (path == "/overlay" || path == "/")
        return WaitFor(c, TWant::Overlay, headOnly);
    if (path == "/overlay/standings")
        return WaitFor(c, TWant::Standings, headOnly);
    Answer(c, 404, cPlain,
           Text(QT_TRANSLATE_NOOP("TLiveFeed", "Unbekannte Adresse. Es gibt /overlay, /overlay/standings, /api/state, "
                                               "/api/events, /api/tournament und /api/matches?year=JJJJ.")),
           {}, headOnly);
}

bool TLiveServer::HostAllowed(const QByteArray &host)
{
    QString name;
    int port = 0;
    if (!SplitHost(host, name, port) || fListenFd < 0 || port != fPort)
        return false;
    if (name == QStringLiteral("localhost") || QHostAddress(name).isLoopback())
        return true;
    if (!fOptions.shared)
        return false;
    // The machine's addresses change with its networks: looked at again now and then.
    if (!fHostNames.contains(name) && fHostNamesAt.isValid() && fHostNamesAt.elapsed() > 5000)
        TakeHostNames();
    return fHostNames.contains(name);
}

void TLiveServer::TakeHostNames()
{
    fHostNames.clear();
    const auto add = [this](const QString &n) {
        if (const QString c = Canonical(n); !c.isEmpty())
            fHostNames << c;
    };
    if (const QString host = QHostInfo::localHostName(); !host.isEmpty()) {
        add(host);
        add(host + QStringLiteral(".local"));
        if (const QString domain = QHostInfo::localDomainName(); !domain.isEmpty())
            add(host + '.' + domain);
    }
    for (const QHostAddress &a : QNetworkInterface::allAddresses())
        add(a.toString());
    for (const QString &h : fOptions.hosts) {
        QString n;
        int port = 0;
        if (SplitHost(h.toUtf8(), n, port))
            fHostNames << n;
    }
    fHostNamesAt.start();
}

bool TLiveServer::Authorized(const QByteArray &query, const QHash<QByteArray, QByteArray> &headers) const
{
    const QByteArray token = fOptions.token.toUtf8();
    const QUrlQuery q(QString::fromUtf8(query));
    if (SameSecret(q.queryItemValue("token", QUrl::FullyDecoded).toUtf8(), token))
        return true;
    const QByteArray auth = headers.value("authorization");
    if (auth.startsWith("Bearer ") && SameSecret(auth.mid(7).trimmed(), token))
        return true;
    return SameSecret(headers.value("x-aerokick-token"), token);
}

void TLiveServer::WaitFor(TClient *c, TWant want, bool headOnly)
{
    c->waiting = true;
    c->want = want;
    c->headOnly = headOnly;
    // Its request is whole: it waits for the window's thread, not for the client.
    c->deadline->stop();
    // Counted from now: a change meanwhile is not skipped for want of streams.
    if (want == TWant::Stream)
        ++fStreamsWanted;
    const bool tournament = want == TWant::Tournament || want == TWant::Standings;
    TWaiting &w = tournament ? fTournamentWait : fStateWait;
    w.clients.push_back(c->id);
    if (w.asked == 0) {
        w.asked = w.clients.size();
        (tournament ? fQuestions.tournament : fQuestions.state)(fRun);
    }
}

std::vector<quint64> TLiveServer::Answered(TWaiting &w, const std::function<void(quint64)> &ask)
{
    const std::vector<quint64> answered(w.clients.begin(), w.clients.begin() + qsizetype(w.asked));
    w.clients.erase(w.clients.begin(), w.clients.begin() + qsizetype(w.asked));
    w.asked = 0;
    if (!w.clients.empty()) {
        w.asked = w.clients.size();
        ask(fRun);
    }
    return answered;
}

void TLiveServer::TakeState(quint64 run, const TLiveSnapshot &now)
{
    if (run != fRun || fStateWait.asked == 0)
        return;
    QByteArray json, frame;
    for (quint64 id : Answered(fStateWait, fQuestions.state)) {
        TClient *c = Find(id);
        if (!c || c->answered)
            continue; // gone or dropped meanwhile
        c->waiting = false;
        if (json.isEmpty())
            json = AerokickLive::StateJson(now.state, now.clock, now.seq);
        switch (c->want) {
        case TWant::State:
            Answer(c, 200, cJson, json, {}, c->headOnly);
            break;
        case TWant::Overlay:
            Answer(c, 200, cHtml, OverlayPage(ScoreboardPage(), json, fOptions.language), {}, c->headOnly);
            break;
        case TWant::Stream:
            if (frame.isEmpty())
                frame = EventFrame(json, now.seq);
            OpenStream(c, frame, now.seq);
            break;
        default:
            break;
        }
    }
}

void TLiveServer::TakeTournament(quint64 run, const QByteArray &json)
{
    if (run != fRun || fTournamentWait.asked == 0)
        return;
    QByteArray page;
    for (quint64 id : Answered(fTournamentWait, fQuestions.tournament)) {
        TClient *c = Find(id);
        if (!c || c->answered)
            continue;
        c->waiting = false;
        if (c->want == TWant::Standings) {
            // The page waits for a tournament to be opened; it asks again by itself.
            if (page.isEmpty())
                page = OverlayPage(StandingsPage(), json, fOptions.language);
            Answer(c, 200, cHtml, page, {}, c->headOnly);
        } else if (json.isEmpty()) {
            Answer(c, 404, cJson, AerokickLive::NoTournamentJson(), {}, c->headOnly);
        } else {
            Answer(c, 200, cJson, json, {}, c->headOnly);
        }
    }
}

void TLiveServer::OpenStream(TClient *c, const QByteArray &frame, quint64 seq)
{
    c->answered = true;
    c->stream = true;
    ++fStreams;
    c->seq = seq;
    c->deadline->stop();
    const quint64 id = c->id;
    // A late client gets the state at once, not at the next change.
    Send(c, "HTTP/1.1 200 OK\r\nContent-Type: text/event-stream\r\nCache-Control: no-store\r\n"
            "X-Content-Type-Options: nosniff\r\nConnection: keep-alive\r\n\r\nretry: 1000\n" +
                frame);
    if (TClient *open = Find(id); open && open->readEnded)
        Probe(open);
}

void TLiveServer::TakeEvents(const std::vector<TLiveSnapshot> &changes)
{
    if (changes.empty())
        return;
    std::vector<QByteArray> frames;
    frames.reserve(changes.size());
    for (const TLiveSnapshot &c : changes)
        frames.push_back(EventFrame(AerokickLive::StateJson(c.state, c.clock, c.seq), c.seq));
    // Most streams have had none of them: one text for those, shared.
    QByteArray all;
    for (const QByteArray &f : frames)
        all += f;
    std::vector<quint64> streams;
    for (const auto &[id, c] : fClients)
        if (c->stream)
            streams.push_back(id);
    for (quint64 id : streams) {
        TClient *c = Find(id);
        if (!c)
            continue; // dropped by an earlier write
        // A stream opened after some of them started from a state at least as new.
        const quint64 had = c->seq;
        c->seq = std::max(had, changes.back().seq);
        if (had < changes.front().seq) {
            Send(c, all);
            continue;
        }
        QByteArray own;
        for (size_t i = 0; i < changes.size(); ++i)
            if (changes[i].seq > had)
                own += frames[i];
        if (!own.isEmpty())
            Send(c, own);
    }
}

void TLiveServer::Send(TClient *c, const QByteArray &data)
{
    Queue(c, data);
    // A reader that does not keep up is dropped rather than buffered without end.
    if (c->unsent > fLimits.maxUnsentBytes)
        return Drop(c, true);
    Pump(c);
}

void TLiveServer::Queue(TClient *c, const QByteArray &piece)
{
    if (piece.isEmpty())
        return;
    c->out.push_back(piece);
    c->unsent += piece.size();
    Hold(piece);
}

bool TLiveServer::Pump(TClient *c)
{
    bool progress = false;
    while (!c->out.empty()) {
        const QByteArray &piece = c->out.front();
        const ssize_t n = ::send(c->fd, piece.constData() + c->sentOfFront, size_t(piece.size() - c->sentOfFront), MSG_NOSIGNAL);
        if (n < 0) {
            if (errno == EINTR)
                continue;
            if (errno == EAGAIN || errno == EWOULDBLOCK)
                break;
            Drop(c, true);
            return false;
        }
        progress = true;
        c->sentOfFront += n;
        c->unsent -= n;
        if (c->sentOfFront == piece.size()) {
            Release(piece);
            c->out.pop_front();
            c->sentOfFront = 0;
        }
    }
    if (c->out.empty() && c->closeWhenSent) {
        // All with the kernel, which sends it and then the end.
        Drop(c);
        return false;
    }
    // The socket's buffer is full: the rest when it has room again.
    c->writable->setEnabled(!c->out.empty());
    // It reads: its time starts again.
    if (progress && c->closeWhenSent) {
        c->kernelQueued = KernelQueued(c->fd);
        c->deadline->start(fLimits.closeTimeoutMs);
    }
    return true;
}

void TLiveServer::Hold(const QByteArray &piece)
{
    THeld &h = fHeld[piece.constData()];
    if (h.clients++ == 0) {
        h.size = piece.size();
        fHeldBytes += h.size;
    }
}

void TLiveServer::Release(const QByteArray &piece)
{
    const auto it = fHeld.find(piece.constData());
    if (it == fHeld.end() || --it->clients > 0)
        return;
    fHeldBytes -= it->size;
    fHeld.erase(it);
}

void TLiveServer::AskYear(TClient *c, const QByteArray &query, bool headOnly)
{
    const QUrlQuery q(QString::fromUtf8(query));
    bool ok = false;
    const int year = q.queryItemValue("year").toInt(&ok);
    if (!ok || year < 1 || year > 9999)
        return Answer(c, 400, cPlain, Text(QT_TRANSLATE_NOOP("TLiveFeed", "Bitte das Jahr angeben: /api/matches?year=JJJJ")),
                      {}, headOnly);
    // Answered when its year is made; until then it reads nothing more and is not timed out.
    c->waiting = true;
    c->deadline->stop();
    fQuestions.year(fRun, {c->id, headOnly}, year, q.queryItemValue("format") == QLatin1String("csv"));
}

void TLiveServer::AnswerYear(const std::vector<TLiveYearClient> &clients, int status, const QByteArray &type,
                             const QByteArray &body, const QByteArray &extraHeaders)
{
    for (const TLiveYearClient &y : clients)
        if (TClient *c = Find(y.id))
            Answer(c, status, type, body, extraHeaders, y.headOnly);
}

void TLiveServer::YearMade(const std::vector<TLiveYearClient> &clients, bool csv, const QByteArray &body)
{
    // While the answers held for clients reach their limit, a text that none of them holds waits.
    if (!fHeld.contains(body.constData()) && fHeldBytes >= fLimits.maxHeldBytes)
        return AnswerYear(clients, 503, cPlain, {}, "Retry-After: 5\r\n");
    AnswerYear(clients, 200, csv ? QByteArray("text/csv; charset=utf-8") : cJson, body);
}

void TLiveServer::YearFailed(const std::vector<TLiveYearClient> &clients, const QString &error)
{
    AnswerYear(clients, 500, cPlain, error.toUtf8() + '\n');
}

void TLiveServer::YearBusy(TLiveYearClient client)
{
    AnswerYear({client}, 503, cPlain,
               Text(QT_TRANSLATE_NOOP("TLiveFeed", "Gerade werden schon andere Jahre geladen. Bitte gleich noch einmal.")),
               "Retry-After: 2\r\n");
}

void TLiveServer::Answer(TClient *c, int status, const QByteArray &type, const QByteArray &body,
                         const QByteArray &extraHeaders, bool headOnly)
{
    if (c->answered)
        return;
    c->answered = true;
    c->waiting = false;
    c->closeWhenSent = true;
    Queue(c, "HTTP/1.1 " + QByteArray::number(status) + ' ' + Reason(status) + "\r\nContent-Type: " + type +
                 "\r\nContent-Length: " + QByteArray::number(body.size()) +
                 "\r\nCache-Control: no-store\r\nX-Content-Type-Options: nosniff\r\nConnection: close\r\n" +
                 extraHeaders + "\r\n");
    // The body itself, not a copy: a year's text shared by every client that asked for it.
    if (!headOnly)
        Queue(c, body);
    c->deadline->start(fLimits.closeTimeoutMs);
    Pump(c);
}
