// The live feed's cost: a goal until the event has reached all of 50 connected clients, beside
// the same bytes written straight to 50 loopback sockets (the anchor); the goal key until the
// window has repainted, with 50 clients on the feed, beside a window alone; and the program's
// memory with 120 clients that ask for a year of 100,000 matches and never read, beside the
// program with that year made once.
#include "AerokickApplication.h"
#include "AerokickLiveFeed.h"
#include "AerokickMainFrm.h"

#include "bench_board.h"
#include "bench_year_db.h"

#include <benchmark/benchmark.h>

#include <QKeyEvent>
#include <QTcpServer>
#include <QTcpSocket>
#include <QTemporaryDir>
#include <QTimer>
#include <algorithm>
#include <arpa/inet.h>
#include <atomic>
#include <chrono>
#include <cstring>
#include <fstream>
#include <netinet/in.h>
#include <netinet/tcp.h>
#include <poll.h>
#include <sys/ioctl.h>
#include <sys/socket.h>
#include <thread>
#include <unistd.h>
#include <vector>

namespace {

using Clock = std::chrono::steady_clock;
constexpr int cClients = 50;

int Connect(quint16 port)
{
    const int fd = ::socket(AF_INET, SOCK_STREAM, 0);
    sockaddr_in a{};
    a.sin_family = AF_INET;
    a.sin_port = htons(port);
    a.sin_addr.s_addr = htonl(INADDR_LOOPBACK);
    if (::connect(fd, reinterpret_cast<sockaddr *>(&a), sizeof a) != 0)
        return -1;
    return fd;
}

// A thread that reads 50 streams and notes when every one of them has received frame n (frames
// end in a blank line and carry "id: n").
class Receivers {
public:
    explicit Receivers(std::vector<int> fds) : fFds(std::move(fds)), fSeen(fFds.size(), 0), fBuf(fFds.size())
    {
        fThread = std::thread([this] { Run(); });
    }
    ~Receivers()
    {
        fStop = true;
        fThread.join();
        for (int fd : fFds)
            ::close(fd);
    }
    // Waits (serving Qt's events) until all have frame n; the time the last one got it.
    Clock::time_point WaitAll(quint64 n)
    {
        while (fAll.load() < n)
            QCoreApplication::processEvents();
        return fAllAt.load();
    }

private:
    void Run()
    {
        std::vector<pollfd> p;
        for (int fd : fFds)
            p.push_back({fd, POLLIN, 0});
        char buf[65536];
        while (!fStop) {
            if (::poll(p.data(), p.size(), 50) <= 0)
                continue;
            const auto now = Clock::now();
            for (size_t i = 0; i < p.size(); ++i) {
                if (!(p[i].revents & POLLIN))
                    continue;
                const ssize_t n = ::recv(p[i].fd, buf, sizeof buf, 0);
                if (n <= 0)
                    continue;
                std::string &b = fBuf[i];
                b.append(buf, size_t(n));
                for (size_t end; (end = b.find("\n\n")) != std::string::npos; b.erase(0, end + 2)) {
                    const size_t id = b.rfind("id: ", end);
                    if (id != std::string::npos)
                        fSeen[i] = std::stoull(b.substr(id + 4));
                }
            }
            const quint64 all = *std::min_element(fSeen.begin(), fSeen.end());
            if (all > fAll.load()) {
                fAllAt = now;
                fAll = all;
            }
        }
    }
    std::vector<int> fFds;
    std::vector<quint64> fSeen;
    std::vector<std::string> fBuf;
    std::atomic<quint64> fAll{0};
    std::atomic<Clock::time_point> fAllAt{};
    std::atomic<bool> fStop{false};
    std::thread fThread;
};

struct Board : TBenchBoard {
    void Goal()
    {
        QKeyEvent ev(QEvent::KeyPress, Qt::Key_X, Qt::NoModifier, "x");
        QCoreApplication::sendEvent(&dlg, &ev);
    }
    // Starts the feed and connects 50 event streams, each past its first event.
    std::unique_ptr<Receivers> Clients()
    {
        dlg.Live().Start({0, false, {}});
        std::vector<int> fds;
        for (int i = 0; i < cClients; ++i) {
            fds.push_back(Connect(dlg.Live().Port()));
            const QByteArray req =
                "GET /api/events HTTP/1.1\r\nHost: localhost:" + QByteArray::number(dlg.Live().Port()) + "\r\n\r\n";
            ::send(fds.back(), req.constData(), size_t(req.size()), MSG_NOSIGNAL);
        }
        while (dlg.Live().StreamCount() < cClients)
            QCoreApplication::processEvents();
        return std::make_unique<Receivers>(fds);
    }
};

double gAnchorMedianUs = 0;

double Median(std::vector<double> us)
{
    std::sort(us.begin(), us.end());
    return us.empty() ? 0 : us[us.size() / 2];
}

// Median, 99th percentile and the largest; ratio against the anchor's median where there is one.
void Report(benchmark::State &state, std::vector<double> us, double anchorMedian)
{
    std::sort(us.begin(), us.end());
    const double median = us[us.size() / 2];
    state.counters["median_us"] = median;
    state.counters["p99_us"] = us[us.size() * 99 / 100];
    state.counters["max_us"] = us.back();
    state.counters["ratio"] = anchorMedian > 0 ? median / anchorMedian : 1.0;
}

// The anchor: a frame of the feed's size written by this thread to 50 loopback sockets, until the
// reading thread has all 50.
void BM_Anchor_RawFanOut50(benchmark::State &state)
{
    QTcpServer server;
    server.listen(QHostAddress::LocalHost, 0);
    std::vector<int> clientFds, serverFds;
    for (int i = 0; i < cClients; ++i) {
        clientFds.push_back(Connect(server.serverPort()));
        server.waitForNewConnection(1000);
        QTcpSocket *s = server.nextPendingConnection();
        serverFds.push_back(int(s->socketDescriptor()));
    }
    Board b; // a frame as long as the feed's
    const QByteArray body = b.dlg.Live().StateJson();
    Receivers r(clientFds);
    std::vector<double> us;
    quint64 n = 0;
    for (auto _ : state) {
        ++n;
        const QByteArray frame = "id: " + QByteArray::number(n) + "\nevent: state\ndata: " + body + "\n\n";
        const auto t0 = Clock::now();
        for (int fd : serverFds)
            ::send(fd, frame.constData(), size_t(frame.size()), MSG_NOSIGNAL);
        const auto t1 = r.WaitAll(n);
        us.push_back(std::chrono::duration<double, std::micro>(t1 - t0).count());
    }
    Report(state, us, 0);
    gAnchorMedianUs = Median(us);
    state.SetLabel("anchor: raw send to 50 sockets");
}
BENCHMARK(BM_Anchor_RawFanOut50)->Iterations(2000)->UseRealTime()->Unit(benchmark::kMicrosecond);

// A goal key until the event with it has reached all 50 clients.
void BM_GoalToEvent50Clients(benchmark::State &state)
{
    Board b;
    auto clients = b.Clients();
    std::vector<double> us;
    for (auto _ : state) {
        const auto t0 = Clock::now();
        b.Goal();
        const auto t1 = clients->WaitAll(b.dlg.Live().Seq());
        us.push_back(std::chrono::duration<double, std::micro>(t1 - t0).count());
    }
    Report(state, us, gAnchorMedianUs);
    state.SetLabel("goal key -> event at all 50 clients");
}
BENCHMARK(BM_GoalToEvent50Clients)->Iterations(2000)->UseRealTime()->Unit(benchmark::kMicrosecond);

// Notes when the goals label is painted.
class PaintClock : public QObject {
public:
    using QObject::QObject;
    bool eventFilter(QObject *, QEvent *e) override
    {
        if (e->type() == QEvent::Paint)
            paintedAt = Clock::now();
        return false;
    }
    Clock::time_point paintedAt;
};

// The goal key until the window has painted the new goals.
double KeyToPaint(Board &b, const PaintClock &painted)
{
    const auto t0 = Clock::now();
    b.Goal();
    QCoreApplication::processEvents();
    return std::chrono::duration<double, std::micro>(painted.paintedAt - t0).count();
}

// The goal key until the window has repainted: a window alone (the anchor) and one with 50
// clients on its feed, in one run with their keys in turns, so that the machine's speed, which
// drifts on this kind of machine by a third within minutes, falls on both alike.
void BM_GoalKeyRepainted(benchmark::State &state)
{
    Board alone, fed;
    auto clients = fed.Clients();
    PaintClock paintedAlone, paintedFed;
    alone.dlg.lbTeam1Tore->installEventFilter(&paintedAlone);
    fed.dlg.lbTeam1Tore->installEventFilter(&paintedFed);
    std::vector<double> aloneUs, fedUs;
    bool aloneFirst = true;
    for (auto _ : state) {
        // Each goes first every other time: neither always follows the wait for the clients.
        if (aloneFirst)
            aloneUs.push_back(KeyToPaint(alone, paintedAlone));
        fedUs.push_back(KeyToPaint(fed, paintedFed));
        // Goals come seconds apart: the clients have read this one before the next key, as in a hall.
        clients->WaitAll(fed.dlg.Live().Seq());
        if (!aloneFirst)
            aloneUs.push_back(KeyToPaint(alone, paintedAlone));
        aloneFirst = !aloneFirst;
    }
    const double aloneMedian = Median(aloneUs);
    Report(state, fedUs, aloneMedian);
    state.counters["alone_median_us"] = aloneMedian;
    state.counters["alone_p99_us"] = [&] {
        std::sort(aloneUs.begin(), aloneUs.end());
        return aloneUs[aloneUs.size() * 99 / 100];
    }();
    state.SetLabel("window + 50 feed clients; anchor: a window alone, keys in turns");
}
BENCHMARK(BM_GoalKeyRepainted)->Iterations(2000)->UseRealTime()->Unit(benchmark::kMicrosecond);

// The program's resident memory and its peak, in MiB.
double StatusMb(const char *field)
{
    std::ifstream f("/proc/self/status");
    for (std::string line; std::getline(f, line);)
        if (line.rfind(field, 0) == 0)
            return std::stod(line.substr(std::strlen(field))) / 1024.0; // kB
    return 0;
}

// Runs the window's events for ms milliseconds: the feed answers from there.
void Serve(int ms)
{
    const auto end = Clock::now() + std::chrono::milliseconds(ms);
    while (Clock::now() < end)
        QCoreApplication::processEvents(QEventLoop::AllEvents, 10);
}

// Sends the request and reads the answer to its end on a thread of its own; its size.
qint64 ReadWhole(quint16 port, const QByteArray &request)
{
    std::atomic<bool> done = false;
    qint64 size = 0;
    std::thread client([&] {
        const int fd = Connect(port);
        ::send(fd, request.constData(), size_t(request.size()), MSG_NOSIGNAL);
        char buf[65536];
        for (ssize_t n; (n = ::recv(fd, buf, sizeof buf, 0)) > 0;)
            size += n;
        ::close(fd);
        done = true;
    });
    while (!done)
        QCoreApplication::processEvents(QEventLoop::AllEvents, 10);
    client.join();
    return size;
}

// The program (window, controller, feed) on a year of 100,000 matches: its resident memory once
// 120 clients have asked for the year and have the start of it but read no further, each with a
// small receive window, beside the anchor, the same program after one client has read the year
// whole, in the same run.
void BM_YearTo120ClientsThatDoNotRead(benchmark::State &state)
{
    CwdScope cwd(benchyear::DatabaseFolder(100000));
    auto ticks = std::make_shared<NoTicks>();
    auto sound = std::make_shared<NoSound>();
    TMatchController match{std::make_unique<TSoccerManager>(), ticks, sound};
    TAerokickMainDlg dlg{TAerokickServices{ticks, sound, std::make_shared<NoDialogs>()}, &match};
    dlg.show();
    QCoreApplication::processEvents();
    dlg.Live().Start({0, false, {}});
    const quint16 port = dlg.Live().Port();
    const QByteArray request = "GET /api/matches?year=" + QByteArray::number(benchyear::cYear) +
                               " HTTP/1.1\r\nHost: localhost:" + QByteArray::number(port) + "\r\n\r\n";
    for (auto _ : state) {
        const qint64 answer = ReadWhole(port, request);
        Serve(500);
        const double anchorRss = StatusMb("VmRSS:"), anchorPeak = StatusMb("VmHWM:");
        std::vector<int> fds;
        for (int i = 0; i < 120; ++i) {
            const int fd = ::socket(AF_INET, SOCK_STREAM, 0);
            const int window = 4096;
            ::setsockopt(fd, SOL_SOCKET, SO_RCVBUF, &window, sizeof window);
            sockaddr_in a{};
            a.sin_family = AF_INET;
            a.sin_port = htons(port);
            a.sin_addr.s_addr = htonl(INADDR_LOOPBACK);
            ::connect(fd, reinterpret_cast<sockaddr *>(&a), sizeof a);
            ::send(fd, request.constData(), size_t(request.size()), MSG_NOSIGNAL);
            fds.push_back(fd);
        }
        // Until each has the start of its answer, then a second more.
        const auto started = [&] {
            return std::all_of(fds.begin(), fds.end(), [](int fd) {
                int n = 0;
                return ::ioctl(fd, FIONREAD, &n) == 0 && n > 0;
            });
        };
        const auto deadline = Clock::now() + std::chrono::seconds(60);
        while (!started() && Clock::now() < deadline)
            QCoreApplication::processEvents(QEventLoop::AllEvents, 10);
        Serve(1000);
        const double rss = StatusMb("VmRSS:"), peak = StatusMb("VmHWM:");
        int answered = 0;
        for (int fd : fds) {
            char status[12];
            answered += ::recv(fd, status, sizeof status, MSG_PEEK | MSG_DONTWAIT) == 12 &&
                        std::memcmp(status, "HTTP/1.1 200", 12) == 0;
            ::close(fd);
        }
        state.counters["answer_mb"] = double(answer) / (1 << 20);
        state.counters["anchor_rss_mb"] = anchorRss;
        state.counters["rss_mb"] = rss;
        state.counters["over_anchor_mb"] = rss - anchorRss;
        state.counters["peak_over_anchor_mb"] = peak - anchorPeak;
        state.counters["clients_with_200"] = answered;
    }
    state.SetLabel("120 clients that do not read; anchor: the year made once; goal: over_anchor_mb <= 50");
}
BENCHMARK(BM_YearTo120ClientsThatDoNotRead)->Iterations(1)->UseRealTime()->Unit(benchmark::kMillisecond);

} // namespace

int main(int argc, char **argv)
{
    if (qEnvironmentVariableIsEmpty("QT_QPA_PLATFORM"))
        qputenv("QT_QPA_PLATFORM", "offscreen");
    return RunBenchmarks<TAerokickApplication>(argc, argv);
}
