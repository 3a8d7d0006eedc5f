// A minimal HTTP/1.1 server on QTcpServer: Qt 6.4's HTTP server module has no limits on
// connections, request size or header time, and no way to keep an event stream open.
#include "AerokickLiveServer.h"

#include <QCoreApplication>
#include <QFile>
#include <QTcpServer>
#include <QTcpSocket>
#include <QTimer>
#include <QHostInfo>
#include <QNetworkInterface>
#include <QUrlQuery>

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

QByteArray Overlay()
{
    static const QByteArray page = [] {
        QFile f(QStringLiteral(":/live/overlay.html"));
        return f.open(QIODevice::ReadOnly) ? f.readAll() : QByteArray();
    }();
    return page;
}

QByteArray EventFrame(const QByteArray &json, quint64 seq)
{
    return "id: " + QByteArray::number(seq) + "\nevent: state\ndata: " + json + "\n\n";
}

// The overlay page with the state it starts from.
QByteArray OverlayPage(const QByteArray &stateJson)
{
    // The state goes into a script: "<" escaped, so that no team name can end the script.
    QByteArray state = stateJson;
    state.replace('<', "\\u003c");
    return Overlay().replace("/*STATE*/null", state);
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

} // namespace

TLiveServer::TLiveServer(TQuestions questions) : fQuestions(std::move(questions)) {}

TLiveServer::~TLiveServer() { Close(); }

TLiveServer::TListen TLiveServer::Listen(const TLiveOptions &options, const TLiveLimits &limits)
{
    Close();
    fOptions = options;
    fLimits = limits;
    ++fRun;
    fServer = new QTcpServer(this);
    connect(fServer, &QTcpServer::newConnection, this, &TLiveServer::Accept);
    // A burst of connections waits in the kernel instead of its SYNs being dropped and retried.
    fServer->setListenBacklogSize(fLimits.maxConnections);
    TListen result;
    if (!fServer->listen(options.shared ? QHostAddress::Any : QHostAddress::LocalHost, options.port)) {
        result.inUse = fServer->serverError() == QAbstractSocket::AddressInUseError;
        result.error = fServer->errorString();
        delete fServer;
        fServer = nullptr;
        return result;
    }
    fHostNames.clear();
    if (options.shared)
        TakeHostNames();
    result.ok = true;
    result.port = fServer->serverPort();
    result.run = fRun;
    return result;
}

void TLiveServer::Close()
{
    if (!fServer)
        return;
    fServer->close();
    for (QTcpSocket *s : fClients.keys())
        s->abort();
    fClients.clear();
    fById.clear();
    fStateWaiters.clear();
    fStateAsked = 0;
    fConnections = 0;
    fStreams = 0;
    fStreamsWanted = 0;
    // The sockets are its children: they go with it.
    fServer->deleteLater();
    fServer = nullptr;
}

void TLiveServer::Accept()
{
    // A burst is taken a few at a time, so that the streams' events get their turn.
    for (int taken = 0; fServer && fServer->hasPendingConnections(); ++taken) {
        if (taken == 16) {
            QMetaObject::invokeMethod(this, &TLiveServer::Accept, Qt::QueuedConnection);
            return;
        }
        QTcpSocket *s = fServer->nextPendingConnection();
        connect(s, &QTcpSocket::disconnected, this, [this, s] { Gone(s); });
        auto *deadline = new QTimer(s);
        deadline->setSingleShot(true);
        connect(deadline, &QTimer::timeout, this, [this, s] { Expire(s); });
        if (fClients.size() >= fLimits.maxConnections) {
            // Told, not kept: it costs one write and is gone.
            s->write("HTTP/1.1 503 Service Unavailable\r\nRetry-After: 5\r\nContent-Length: 0\r\n"
                     "Connection: close\r\n\r\n");
            deadline->start(1000);
            s->disconnectFromHost();
            continue;
        }
        s->setReadBufferSize(fLimits.maxRequestBytes + 1);
        TClient c;
        c.id = ++fNextId;
        c.deadline = deadline;
        fClients.insert(s, c);
        fById.insert(c.id, s);
        fConnections = int(fClients.size());
        connect(s, &QTcpSocket::readyRead, this, [this, s] { Read(s); });
        deadline->start(fLimits.headerTimeoutMs);
        if (s->bytesAvailable() > 0)
            Read(s);
    }
}

void TLiveServer::Gone(QTcpSocket *s)
{
    const auto it = fClients.constFind(s);
    if (it != fClients.constEnd()) {
        if (it->want == TWant::Stream)
            --fStreamsWanted;
        if (it->stream)
            --fStreams;
        fById.remove(it->id);
        fClients.erase(it);
        fConnections = int(fClients.size());
    }
    s->deleteLater();
}

void TLiveServer::Expire(QTcpSocket *s)
{
    const auto it = fClients.constFind(s);
    if (it != fClients.constEnd() && !it->answered)
        Answer(s, 408, cPlain, Text(QT_TRANSLATE_NOOP("TLiveFeed", "Die Anfrage kam nicht rechtzeitig an.")));
    else
        s->abort();
}

void TLiveServer::Read(QTcpSocket *s)
{
    const auto it = fClients.find(s);
    if (it == fClients.end())
        return;
    if (it->answered || it->waiting) {
        // Whatever comes after the request is not looked at.
        s->skip(s->bytesAvailable());
        return;
    }
    it->request += s->read(fLimits.maxRequestBytes + 1 - it->request.size());
    qsizetype end = it->request.indexOf("\r\n\r\n");
    if (end < 0)
        end = it->request.indexOf("\n\n");
    if (end < 0 || end > fLimits.maxRequestBytes) {
        if (it->request.size() > fLimits.maxRequestBytes)
            Answer(s, 431, cPlain, Text(QT_TRANSLATE_NOOP("TLiveFeed", "Die Anfrage ist zu groß.")));
        return;
    }
    const QByteArray head = it->request.left(end);
    it->request.clear();
    Handle(s, head);
}

void TLiveServer::Handle(QTcpSocket *s, const QByteArray &head)
{
    QList<QByteArray> lines = head.split('\n');
    for (QByteArray &l : lines)
        if (l.endsWith('\r'))
            l.chop(1);
    const QList<QByteArray> first = lines.value(0).split(' ');
    const auto bad = [&] { Answer(s, 400, cPlain, Text(QT_TRANSLATE_NOOP("TLiveFeed", "Die Anfrage ist fehlerhaft."))); };
    if (first.size() != 3 || !first[1].startsWith('/') || !first[2].startsWith("HTTP/1."))
        return bad();
    for (char c : first[1])
        if (static_cast<unsigned char>(c) <= 0x20 || c == 0x7F)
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
        return Answer(s, 421, cPlain, Text(QT_TRANSLATE_NOOP("TLiveFeed", "Diese Adresse gehört nicht zur Live-Anzeige.")));
    const QByteArray &method = first[0];
    const bool headOnly = method == "HEAD";
    if (method != "GET" && !headOnly)
        return Answer(s, 405, cPlain, Text(QT_TRANSLATE_NOOP("TLiveFeed", "Die Live-Anzeige kann nur gelesen werden.")), "Allow: GET, HEAD\r\n");
    if (headers.contains("transfer-encoding") || headers.value("content-length", "0") != "0")
        return Answer(s, 413, cPlain, Text(QT_TRANSLATE_NOOP("TLiveFeed", "Eine Anfrage an die Live-Anzeige hat keinen Inhalt.")));
    const qsizetype q = first[1].indexOf('?');
    const QByteArray path = q < 0 ? first[1] : first[1].left(q);
    const QByteArray query = q < 0 ? QByteArray() : first[1].mid(q + 1);
    if (fOptions.shared && !Authorized(query, headers))
        return Answer(s, 401, cPlain, Text(QT_TRANSLATE_NOOP("TLiveFeed", "Zugangsschlüssel fehlt oder ist falsch.")),
                      "WWW-Authenticate: Bearer\r\n", headOnly);

    if (path == "/api/state")
        return WaitForState(s, TWant::State, headOnly);
    if (path == "/api/events") {
        if (headOnly)
            return Answer(s, 200, "text/event-stream", {}, {}, true);
        return WaitForState(s, TWant::Stream, false);
    }
    if (path == "/api/matches")
        return AskYear(s, query, headOnly);
    if (path == "/overlay" || path == "/")
        return WaitForState(s, TWant::Overlay, headOnly);
    Answer(s, 404, cPlain, Text(QT_TRANSLATE_NOOP("TLiveFeed", "Unbekannte Adresse. Es gibt /overlay, /api/state, /api/events und /api/matches?year=JJJJ.")),
           {}, headOnly);
}

bool TLiveServer::HostAllowed(const QByteArray &host)
{
    QString name;
    int port = 0;
    if (!SplitHost(host, name, port) || !fServer || port != fServer->serverPort())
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

void TLiveServer::WaitForState(QTcpSocket *s, TWant want, bool headOnly)
{
    TClient &c = fClients[s];
    c.waiting = true;
    c.want = want;
    c.headOnly = headOnly;
    // Its request is whole: it waits for the window's thread, not for the client.
    c.deadline->stop();
    // Counted from now: a change meanwhile is not skipped for want of streams.
    if (want == TWant::Stream)
        ++fStreamsWanted;
    fStateWaiters.push_back(c.id);
    if (fStateAsked == 0) {
        fStateAsked = fStateWaiters.size();
        fQuestions.state(fRun);
    }
}

void TLiveServer::TakeState(quint64 run, const TLiveSnapshot &now)
{
    if (run != fRun || fStateAsked == 0)
        return;
    const std::vector<quint64> answered(fStateWaiters.begin(), fStateWaiters.begin() + qsizetype(fStateAsked));
    fStateWaiters.erase(fStateWaiters.begin(), fStateWaiters.begin() + qsizetype(fStateAsked));
    fStateAsked = 0;
    if (!fStateWaiters.empty()) {
        fStateAsked = fStateWaiters.size();
        fQuestions.state(fRun);
    }
    QByteArray json, frame;
    for (quint64 id : answered) {
        QTcpSocket *s = fById.value(id);
        if (!s || fClients[s].answered)
            continue; // gone or dropped meanwhile
        TClient &c = fClients[s];
        c.waiting = false;
        if (json.isEmpty())
            json = AerokickLive::StateJson(now.state, now.clock, now.seq);
        switch (c.want) {
        case TWant::State:
            Answer(s, 200, cJson, json, {}, c.headOnly);
            break;
        case TWant::Overlay:
            Answer(s, 200, "text/html; charset=utf-8", OverlayPage(json), {}, c.headOnly);
            break;
        case TWant::Stream:
            if (frame.isEmpty())
                frame = EventFrame(json, now.seq);
            OpenStream(s, frame, now.seq);
            break;
        case TWant::Nothing:
            break;
        }
    }
}

void TLiveServer::OpenStream(QTcpSocket *s, const QByteArray &frame, quint64 seq)
{
    TClient &c = fClients[s];
    c.answered = true;
    c.stream = true;
    ++fStreams;
    c.seq = seq;
    c.deadline->stop();
    s->setReadBufferSize(1024);
    // A late client gets the state at once, not at the next change.
    Send(s, "HTTP/1.1 200 OK\r\nContent-Type: text/event-stream\r\nCache-Control: no-store\r\n"
            "X-Content-Type-Options: nosniff\r\nConnection: keep-alive\r\n\r\nretry: 1000\n" +
                frame);
}

void TLiveServer::TakeEvents(const std::vector<TLiveSnapshot> &changes)
{
    if (changes.empty())
        return;
    std::vector<QByteArray> frames;
    frames.reserve(changes.size());
    for (const TLiveSnapshot &c : changes)
        frames.push_back(EventFrame(AerokickLive::StateJson(c.state, c.clock, c.seq), c.seq));
    // Most streams have had none of them: one text for those.
    QByteArray all;
    for (const QByteArray &f : frames)
        all += f;
    QList<QTcpSocket *> streams;
    for (auto it = fClients.cbegin(); it != fClients.cend(); ++it)
        if (it->stream)
            streams.append(it.key());
    for (QTcpSocket *s : streams) {
        const auto it = fClients.find(s);
        if (it == fClients.end())
            continue; // dropped by an earlier write
        // A stream opened after some of them started from a state at least as new.
        const quint64 had = it->seq;
        it->seq = std::max(had, changes.back().seq);
        if (had < changes.front().seq) {
            Send(s, all);
            continue;
        }
        QByteArray own;
        for (size_t i = 0; i < changes.size(); ++i)
            if (changes[i].seq > had)
                own += frames[i];
        if (!own.isEmpty())
            Send(s, own);
    }
}

void TLiveServer::Send(QTcpSocket *s, const QByteArray &data)
{
    s->write(data);
    // A reader that does not keep up is dropped rather than buffered without end.
    if (s->bytesToWrite() > fLimits.maxUnsentBytes)
        s->abort();
    else
        s->flush();
}

void TLiveServer::AskYear(QTcpSocket *s, const QByteArray &query, bool headOnly)
{
    const QUrlQuery q(QString::fromUtf8(query));
    bool ok = false;
    const int year = q.queryItemValue("year").toInt(&ok);
    if (!ok || year < 1 || year > 9999)
        return Answer(s, 400, cPlain, Text(QT_TRANSLATE_NOOP("TLiveFeed", "Bitte das Jahr angeben: /api/matches?year=JJJJ")),
                      {}, headOnly);
    // Answered when its year is made; until then it reads nothing more and is not timed out.
    TClient &c = fClients[s];
    c.waiting = true;
    c.deadline->stop();
    fQuestions.year(fRun, {c.id, headOnly}, year, q.queryItemValue("format") == QLatin1String("csv"));
}

void TLiveServer::AnswerYear(const std::vector<TLiveYearClient> &clients, int status, const QByteArray &type,
                             const QByteArray &body, const QByteArray &extraHeaders)
{
    for (const TLiveYearClient &c : clients)
        if (QTcpSocket *s = fById.value(c.id))
            Answer(s, status, type, body, extraHeaders, c.headOnly);
}

void TLiveServer::YearMade(const std::vector<TLiveYearClient> &clients, bool csv, const QByteArray &body)
{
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

void TLiveServer::Answer(QTcpSocket *s, int status, const QByteArray &type, const QByteArray &body,
                         const QByteArray &extraHeaders, bool headOnly)
{
    const auto it = fClients.find(s);
    if (it == fClients.end() || it->answered)
        return;
    it->answered = true;
    it->waiting = false;
    QByteArray out = "HTTP/1.1 " + QByteArray::number(status) + ' ' + Reason(status) + "\r\nContent-Type: " + type +
                     "\r\nContent-Length: " + QByteArray::number(body.size()) +
                     "\r\nCache-Control: no-store\r\nX-Content-Type-Options: nosniff\r\nConnection: close\r\n" +
                     extraHeaders + "\r\n";
    if (!headOnly)
        out += body;
    it->deadline->start(fLimits.closeTimeoutMs);
    s->write(out);
    s->flush();
    s->disconnectFromHost();
}
