// Clients of the live feed for tests: an HTTP request and an event stream on the test's own event
// loop, and blocking sockets for client threads.
#pragma once

#include <gtest/gtest.h>

#include <QByteArray>
#include <QElapsedTimer>
#include <QEventLoop>
#include <QHostAddress>
#include <QJsonDocument>
#include <QJsonObject>
#include <QTcpSocket>
#include <QTimer>
#include <arpa/inet.h>
#include <cerrno>
#include <functional>
#include <netinet/in.h>
#include <string>
#include <sys/ioctl.h>
#include <sys/socket.h>
#include <unistd.h>
#include <vector>

namespace livetest {

struct Reply {
    int status = 0; // 0: no answer (reset, timeout)
    QByteArray head;
    QByteArray body;
};

inline Reply ParseReply(const QByteArray &raw)
{
    Reply r;
    const qsizetype end = raw.indexOf("\r\n\r\n");
    r.head = end < 0 ? raw : raw.left(end);
    r.body = end < 0 ? QByteArray() : raw.mid(end + 4);
    if (raw.startsWith("HTTP/1.1 ") && raw.size() >= 12)
        r.status = raw.mid(9, 3).toInt();
    return r;
}

// Sends raw bytes and waits, serving the event loop, until the server closes the connection.
inline Reply Fetch(quint16 port, const QByteArray &raw, int timeoutMs = 5000)
{
    QTcpSocket c;
    QByteArray got;
    QEventLoop loop;
    QObject::connect(&c, &QTcpSocket::connected, [&] { c.write(raw); });
    QObject::connect(&c, &QTcpSocket::readyRead, [&] { got += c.readAll(); });
    QObject::connect(&c, &QTcpSocket::disconnected, &loop, &QEventLoop::quit);
    QObject::connect(&c, &QTcpSocket::errorOccurred, &loop, &QEventLoop::quit);
    QTimer::singleShot(timeoutMs, &loop, &QEventLoop::quit);
    c.connectToHost(QHostAddress::LocalHost, port);
    loop.exec();
    got += c.readAll();
    return ParseReply(got);
}

// The Host header of a client that calls the feed by the loopback name and its port.
inline QByteArray HostLine(quint16 port) { return "Host: localhost:" + QByteArray::number(port) + "\r\n"; }

// The raw request with that Host line after its first line (where it has one).
inline QByteArray WithHost(const QByteArray &raw, quint16 port)
{
    const qsizetype end = raw.indexOf("\r\n");
    return end < 0 ? raw : raw.left(end + 2) + HostLine(port) + raw.mid(end + 2);
}

inline Reply Get(quint16 port, const QByteArray &target, const QByteArray &headers = {})
{
    return Fetch(port, "GET " + target + " HTTP/1.1\r\n" + HostLine(port) + headers + "\r\n");
}

// The language an overlay page was served in: the one its script chooses its texts by.
inline std::string OverlayLanguage(const QByteArray &page)
{
    const QByteArray before = "const language = ";
    const qsizetype at = page.indexOf(before);
    if (at < 0)
        return "(none)";
    const qsizetype end = page.indexOf(';', at);
    QByteArray value = page.mid(at + before.size(), end - at - before.size());
    // As the page is kept, before the feed fills its language in.
    value.replace("/*LANGUAGE*/", "");
    return value.toStdString();
}

// Runs the event loop until done() or the time is up.
template <typename F>
bool SpinUntil(F done, int timeoutMs = 5000)
{
    QElapsedTimer t;
    t.start();
    while (!done()) {
        if (t.elapsed() > timeoutMs)
            return false;
        QEventLoop loop;
        QTimer::singleShot(2, &loop, &QEventLoop::quit);
        loop.exec();
    }
    return true;
}

// An /api/events client: the events it received, in order.
class EventClient {
public:
    explicit EventClient(quint16 port, const QByteArray &target = "/api/events")
    {
        QObject::connect(&fSock, &QTcpSocket::connected,
                         [this, target, port] { fSock.write("GET " + target + " HTTP/1.1\r\n" + HostLine(port) + "\r\n"); });
        QObject::connect(&fSock, &QTcpSocket::readyRead, [this] { Take(fSock.readAll()); });
        fSock.connectToHost(QHostAddress::LocalHost, port);
    }
    struct Event {
        quint64 id = 0;
        QJsonObject state;
    };
    std::vector<Event> events;
    QByteArray head;
    bool WaitFor(size_t n, int timeoutMs = 5000)
    {
        return SpinUntil([&] { return events.size() >= n; }, timeoutMs);
    }

private:
    void Take(const QByteArray &data)
    {
        fBuf += data;
        if (head.isEmpty()) {
            const qsizetype end = fBuf.indexOf("\r\n\r\n");
            if (end < 0)
                return;
            head = fBuf.left(end);
            fBuf.remove(0, end + 4);
        }
        for (qsizetype end; (end = fBuf.indexOf("\n\n")) >= 0; fBuf.remove(0, end + 2)) {
            Event e;
            bool isState = false;
            for (const QByteArray &line : fBuf.left(end).split('\n')) {
                if (line.startsWith("id: "))
                    e.id = line.mid(4).toULongLong();
                else if (line.startsWith("data: "))
                    e.state = QJsonDocument::fromJson(line.mid(6)).object();
                else if (line == "event: state")
                    isState = true;
            }
            if (isState)
                events.push_back(e);
        }
    }
    QTcpSocket fSock;
    QByteArray fBuf;
};

// ---- blocking sockets for client threads ----

// From the source address from (127.0.0.x: another machine on the loopback network) where given;
// a receive buffer of receiveBuffer bytes where given (a client that takes little at a time).
inline int Connect(quint16 port, int timeoutSec = 5, const char *from = nullptr, int receiveBuffer = 0)
{
    const int fd = ::socket(AF_INET, SOCK_STREAM, 0);
    timeval tv{timeoutSec, 0};
    ::setsockopt(fd, SOL_SOCKET, SO_RCVTIMEO, &tv, sizeof tv);
    ::setsockopt(fd, SOL_SOCKET, SO_SNDTIMEO, &tv, sizeof tv);
    if (receiveBuffer > 0)
        ::setsockopt(fd, SOL_SOCKET, SO_RCVBUF, &receiveBuffer, sizeof receiveBuffer);
    if (from) {
        sockaddr_in own{};
        own.sin_family = AF_INET;
        ::inet_pton(AF_INET, from, &own.sin_addr);
        if (::bind(fd, reinterpret_cast<sockaddr *>(&own), sizeof own) != 0) {
            ::close(fd);
            return -1;
        }
    }
    sockaddr_in a{};
    a.sin_family = AF_INET;
    a.sin_port = htons(port);
    a.sin_addr.s_addr = htonl(INADDR_LOOPBACK);
    if (::connect(fd, reinterpret_cast<sockaddr *>(&a), sizeof a) != 0) {
        ::close(fd);
        return -1;
    }
    return fd;
}

// False when the peer closed or reset before all was sent.
inline bool SendAll(int fd, const QByteArray &data)
{
    qsizetype done = 0;
    while (done < data.size()) {
        const ssize_t n = ::send(fd, data.constData() + done, size_t(data.size() - done), MSG_NOSIGNAL);
        if (n <= 0)
            return false;
        done += n;
    }
    return true;
}

// Reads until the server closes (closed true), resets, or the receive timeout passes.
struct RawReply {
    Reply reply;
    bool closed = false;
    bool reset = false;
};
// enough, where given, ends the reading early once it holds for what came so far (a stream).
inline RawReply ReadToEnd(int fd, const std::function<bool(const QByteArray &)> &enough = {})
{
    RawReply r;
    QByteArray got;
    char buf[16384];
    for (;;) {
        const ssize_t n = ::recv(fd, buf, sizeof buf, 0);
        if (n > 0) {
            got.append(buf, n);
            if (enough && enough(got))
                break;
            continue;
        }
        r.closed = n == 0;
        r.reset = n < 0 && errno == ECONNRESET;
        break;
    }
    r.reply = ParseReply(got);
    return r;
}

// Bytes that have come and wait to be read.
inline int Pending(int fd)
{
    int n = 0;
    return ::ioctl(fd, FIONREAD, &n) == 0 ? n : 0;
}

} // namespace livetest
