// A minimal HTTP/1.1 server on QTcpServer: Qt 6.4's HTTP server module has no limits on
// connections, request size or header time, and no way to keep an event stream open.
#include "AerokickLiveFeed.h"

#include "AerokickErrorText.h"
#include "AerokickExport.h"
#include "AerokickLiveJson.h"
#include "AerokickMatchController.h"
#include "AerokickObjects.h"

#include <QCoreApplication>
#include <QDateTime>
#include <QFile>
#include <QNetworkInterface>
#include <QTcpServer>
#include <QTcpSocket>
#include <QTimer>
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
    case 431: return "Request Header Fields Too Large";
    case 503: return "Service Unavailable";
    default: return "Internal Server Error";
    }
}

// A plain-text answer in the interface's language.
QByteArray Text(const char *source) { return QCoreApplication::translate("TLiveFeed", source).toUtf8() + '\n'; }
const QByteArray cPlain = "text/plain; charset=utf-8";
const QByteArray cJson = "application/json";
const auto cFlushEvent = static_cast<QEvent::Type>(QEvent::User + 17);

QByteArray Overlay()
{
    static const QByteArray page = [] {
        QFile f(QStringLiteral(":/live/overlay.html"));
        return f.open(QIODevice::ReadOnly) ? f.readAll() : QByteArray();
    }();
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

QString LanAddress()
{
    for (const QHostAddress &a : QNetworkInterface::allAddresses())
        if (a.protocol() == QAbstractSocket::IPv4Protocol && !a.isLoopback() && !a.isLinkLocal())
            return a.toString();
    return QStringLiteral("127.0.0.1");
}

} // namespace

TLiveFeed::TLiveFeed(TMatchController &match, TSoccerManager &soccer, QObject *parent)
    : QObject(parent), fMatch(match), fSoccer(soccer)
{
    fBeat = new QTimer(this);
    fBeat->setInterval(1000);
    connect(fBeat, &QTimer::timeout, this, &TLiveFeed::Beat);
    connect(&fMatch, &TMatchController::StateChanged, this, &TLiveFeed::Broadcast);
    fYearSteps = new QTimer(this);
    fYearSteps->setSingleShot(true);
    fYearSteps->setInterval(0);
    connect(fYearSteps, &QTimer::timeout, this, &TLiveFeed::YearSteps);
    fSinceEvent.start();
}

TLiveFeed::~TLiveFeed()
{
    const QSignalBlocker quiet(this);
    Stop();
}

bool TLiveFeed::Start(const TLiveOptions &options)
{
    Stop();
    fOptions = options;
    fError.clear();
    if (options.shared && options.token.isEmpty()) {
        fError = tr("Ohne Zugangsschlüssel wird die Live-Anzeige nicht im Netzwerk freigegeben.");
        emit RunningChanged();
        return false;
    }
    fServer = new QTcpServer(this);
    connect(fServer, &QTcpServer::newConnection, this, &TLiveFeed::Accept);
    // A burst of connections waits in the kernel instead of its SYNs being dropped and retried.
    fServer->setListenBacklogSize(fLimits.maxConnections);
    if (!fServer->listen(options.shared ? QHostAddress::Any : QHostAddress::LocalHost, options.port)) {
        fError = fServer->serverError() == QAbstractSocket::AddressInUseError
                     ? tr("Port %1 ist schon belegt: die Live-Anzeige bleibt aus. "
                                   "Bitte einen anderen Port wählen.")
                           .arg(options.port)
                     : tr("Die Live-Anzeige konnte Port %1 nicht öffnen: %2")
                           .arg(options.port)
                           .arg(fServer->errorString());
        delete fServer;
        fServer = nullptr;
        emit RunningChanged();
        return false;
    }
    fBeat->start();
    emit RunningChanged();
    return true;
}

void TLiveFeed::Stop()
{
    if (!fServer)
        return;
    fBeat->stop();
    fServer->close();
    for (QTcpSocket *s : fClients.keys())
        s->abort();
    fClients.clear();
    fPending.clear();
    fYearSteps->stop();
    fYearJobs.clear();
    // The sockets are its children: they go with it.
    fServer->deleteLater();
    fServer = nullptr;
    emit RunningChanged();
}

bool TLiveFeed::IsRunning() const { return fServer && fServer->isListening(); }

quint16 TLiveFeed::Port() const { return IsRunning() ? fServer->serverPort() : fOptions.port; }

QString TLiveFeed::OverlayUrl() const
{
    QString url = QStringLiteral("http://%1:%2/overlay")
                      .arg(fOptions.shared ? LanAddress() : QStringLiteral("127.0.0.1"))
                      .arg(Port());
    if (fOptions.shared)
        url += QStringLiteral("?token=") + fOptions.token;
    return url;
}

QString TLiveFeed::StatusText() const
{
    if (IsRunning())
        return tr("Live-Anzeige läuft: %1").arg(OverlayUrl());
    return fError.isEmpty() ? tr("Live-Anzeige aus") : fError;
}

int TLiveFeed::StreamCount() const
{
    int n = 0;
    for (const TClient &c : fClients)
        n += c.stream ? 1 : 0;
    return n;
}

AerokickLive::TClock TLiveFeed::ClockNow() const
{
    AerokickLive::TClock clock;
    clock.running = ClockRunning();
    clock.millis = fMatch.SetUnderWay() ? fMatch.TimeLeft() : AerokickLive::ClockTextMillis(fMatch.State().clock);
    clock.takenAt = QDateTime::currentMSecsSinceEpoch();
    return clock;
}

QByteArray TLiveFeed::StateJson() const
{
    return AerokickLive::StateJson(fMatch.State(), ClockNow(), fSeq);
}

bool TLiveFeed::ClockRunning() const
{
    // Its lights are green: during the start signal the clock stands.
    return fMatch.ClockActive() && fMatch.CountDownCounter() >= 4 && !fMatch.IsPause();
}

QByteArray TLiveFeed::OverlayPage() const
{
    // The state goes into a script: "<" escaped, so that no team name can end the script.
    QByteArray state = StateJson();
    state.replace('<', "\\u003c");
    return Overlay().replace("/*STATE*/null", state);
}

QByteArray TLiveFeed::Event() const { return EventFrame(StateJson(), fSeq); }

QByteArray TLiveFeed::EventFrame(const QByteArray &json, quint64 seq)
{
    return "id: " + QByteArray::number(seq) + "\nevent: state\ndata: " + json + "\n\n";
}

void TLiveFeed::Accept()
{
    // A burst is taken a few at a time, so that the set's timer and the window get their turn.
    for (int taken = 0; fServer && fServer->hasPendingConnections(); ++taken) {
        if (taken == 16) {
            QMetaObject::invokeMethod(this, &TLiveFeed::Accept, Qt::QueuedConnection);
            return;
        }
        QTcpSocket *s = fServer->nextPendingConnection();
        connect(s, &QTcpSocket::disconnected, this, [this, s] {
            fClients.remove(s);
            s->deleteLater();
        });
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
        c.deadline = deadline;
        fClients.insert(s, c);
        connect(s, &QTcpSocket::readyRead, this, [this, s] { Read(s); });
        deadline->start(fLimits.headerTimeoutMs);
        if (s->bytesAvailable() > 0)
            Read(s);
    }
}

void TLiveFeed::Expire(QTcpSocket *s)
{
    const auto it = fClients.constFind(s);
    if (it != fClients.constEnd() && !it->answered)
        Answer(s, 408, cPlain, Text(QT_TRANSLATE_NOOP("TLiveFeed", "Die Anfrage kam nicht rechtzeitig an.")));
    else
        s->abort();
}

void TLiveFeed::Read(QTcpSocket *s)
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

void TLiveFeed::Handle(QTcpSocket *s, const QByteArray &head)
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
        return Answer(s, 200, cJson, StateJson(), {}, headOnly);
    if (path == "/api/events") {
        if (headOnly)
            return Answer(s, 200, "text/event-stream", {}, {}, true);
        return OpenStream(s);
    }
    if (path == "/api/matches")
        return AnswerMatches(s, query, headOnly);
    if (path == "/overlay" || path == "/")
        return Answer(s, 200, "text/html; charset=utf-8", OverlayPage(), {}, headOnly);
    Answer(s, 404, cPlain, Text(QT_TRANSLATE_NOOP("TLiveFeed", "Unbekannte Adresse. Es gibt /overlay, /api/state, /api/events und /api/matches?year=JJJJ.")),
           {}, headOnly);
}

bool TLiveFeed::Authorized(const QByteArray &query, const QHash<QByteArray, QByteArray> &headers) const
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

void TLiveFeed::AnswerMatches(QTcpSocket *s, const QByteArray &query, bool headOnly)
{
    const QUrlQuery q(QString::fromUtf8(query));
    bool ok = false;
    const int year = q.queryItemValue("year").toInt(&ok);
    if (!ok || year < 1 || year > 9999)
        return Answer(s, 400, cPlain, Text(QT_TRANSLATE_NOOP("TLiveFeed", "Bitte das Jahr angeben: /api/matches?year=JJJJ")),
                      {}, headOnly);
    const bool csv = q.queryItemValue("format") == QLatin1String("csv");
    auto job = std::find_if(fYearJobs.begin(), fYearJobs.end(),
                            [&](const auto &j) { return j->year == year && j->csv == csv; });
    if (job == fYearJobs.end()) {
        if (int(fYearJobs.size()) >= fLimits.maxYearLoads)
            return Answer(s, 503, cPlain, Text(QT_TRANSLATE_NOOP("TLiveFeed", "Gerade werden schon andere Jahre geladen. Bitte gleich noch einmal.")),
                          "Retry-After: 2\r\n", headOnly);
        auto j = std::make_unique<TYearJob>();
        j->year = year;
        j->csv = csv;
        // The export's own lines, so the desk gets what the CSV file holds.
        j->text = std::make_unique<AerokickExport::TYearText>(
            fSoccer, year, csv ? AerokickExport::TYearText::TLine(AerokickExport::CsvLine) : AerokickLive::MatchJson);
        fYearJobs.push_back(std::move(j));
        job = std::prev(fYearJobs.end());
    }
    // Answered when its year is made; until then it reads nothing more and is not timed out.
    TClient &c = fClients[s];
    c.waiting = true;
    c.deadline->stop();
    (*job)->waiting.emplace_back(s, headOnly);
    fYearSteps->start();
}

// A step of each year asked for; a year made is answered to all that wait for it.
void TLiveFeed::YearSteps()
{
    for (auto it = fYearJobs.begin(); it != fYearJobs.end();) {
        TYearJob &job = **it;
        int status = 200;
        QByteArray type = job.csv ? QByteArray("text/csv; charset=utf-8") : QByteArray(cJson);
        QByteArray body;
        try {
            if (!job.text->Step(fLimits.yearStepMs)) {
                ++it;
                continue;
            }
            body = job.csv ? AerokickExport::CsvHead() + job.text->Text()
                           : AerokickLive::MatchesJsonFromObjects(job.year, job.text->Text());
        } catch (...) {
            status = 500;
            type = cPlain;
            body = AerokickErrorText(std::current_exception()).toUtf8() + '\n';
        }
        const auto waiting = std::move(job.waiting);
        it = fYearJobs.erase(it);
        for (const auto &[socket, headOnly] : waiting)
            if (socket)
                Answer(socket, status, type, body, {}, headOnly);
    }
    if (!fYearJobs.empty())
        fYearSteps->start();
}

void TLiveFeed::Answer(QTcpSocket *s, int status, const QByteArray &type, const QByteArray &body,
                       const QByteArray &extraHeaders, bool headOnly)
{
    const auto it = fClients.find(s);
    if (it == fClients.end() || it->answered)
        return;
    it->answered = true;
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

void TLiveFeed::OpenStream(QTcpSocket *s)
{
    // Changes still waiting go to the streams that were there before this one.
    Flush();
    TClient &c = fClients[s];
    c.answered = true;
    c.stream = true;
    c.deadline->stop();
    s->setReadBufferSize(1024);
    // A late client gets the state at once, not at the next change.
    Send(s, "HTTP/1.1 200 OK\r\nContent-Type: text/event-stream\r\nCache-Control: no-store\r\n"
            "X-Content-Type-Options: nosniff\r\nConnection: keep-alive\r\n\r\nretry: 1000\n" +
                Event());
}

void TLiveFeed::Send(QTcpSocket *s, const QByteArray &data)
{
    s->write(data);
    // A reader that does not keep up is dropped rather than buffered without end.
    if (s->bytesToWrite() > fLimits.maxUnsentBytes)
        s->abort();
    else
        s->flush();
}

void TLiveFeed::Broadcast()
{
    if (!IsRunning())
        return;
    ++fSeq;
    fSinceEvent.restart();
    if (StreamCount() == 0)
        return;
    // The state of this change is taken now; its frame is made and written once the window has
    // painted it: the window's repaint is a low-priority event asked for before this one, and 50
    // clients written first cost it half a millisecond.
    fPending.push_back({fMatch.State(), ClockNow(), fSeq});
    if (!fFlushQueued) {
        fFlushQueued = true;
        QCoreApplication::postEvent(this, new QEvent(cFlushEvent), Qt::LowEventPriority);
    }
}

bool TLiveFeed::event(QEvent *e)
{
    if (e->type() != cFlushEvent)
        return QObject::event(e);
    Flush();
    return true;
}

void TLiveFeed::Flush()
{
    fFlushQueued = false;
    const std::vector<TPendingEvent> pending = std::exchange(fPending, {});
    if (pending.empty())
        return;
    QByteArray frames;
    for (const TPendingEvent &p : pending)
        frames += EventFrame(AerokickLive::StateJson(p.state, p.clock, p.seq), p.seq);
    QList<QTcpSocket *> streams;
    for (auto it = fClients.cbegin(); it != fClients.cend(); ++it)
        if (it->stream)
            streams.append(it.key());
    for (QTcpSocket *s : streams)
        Send(s, frames);
}

void TLiveFeed::Beat()
{
    // Once a second while the clock runs (its milliseconds go on), else now and then so that a
    // client behind a proxy keeps its stream.
    if (fSinceEvent.elapsed() >= (ClockRunning() ? 900 : 15000))
        Broadcast();
}
