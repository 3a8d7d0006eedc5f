// The live feed's side in the window's thread: it starts and stops the server's thread, takes the
// state for it and makes a year's matches in steps between the window's own events.
#include "AerokickLiveFeed.h"

#include "AerokickErrorText.h"
#include "AerokickExport.h"
#include "AerokickLiveJson.h"
#include "AerokickMatchController.h"
#include "AerokickObjects.h"
#include "AerokickTournamentController.h"

#include <QCoreApplication>
#include <QDateTime>
#include <QNetworkInterface>
#include <QSqlDatabase>
#include <QSqlQuery>
#include <QTimer>

namespace {

const auto cFlushEvent = static_cast<QEvent::Type>(QEvent::User + 17);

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
    fThread.setObjectName(QStringLiteral("aerokick-live"));
    fBeat = new QTimer(this);
    fBeat->setInterval(1000);
    connect(fBeat, &QTimer::timeout, this, &TLiveFeed::Beat);
    // The state's clock is what it showed when it was published.
    fStateAt = QDateTime::currentMSecsSinceEpoch();
    connect(&fMatch, &TMatchController::StateChanged, this, [this] {
        fStateAt = QDateTime::currentMSecsSinceEpoch();
        Broadcast();
    });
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
    if (fServer) {
        // The server goes on its own thread, with its sockets.
        connect(&fThread, &QThread::finished, fServer, &QObject::deleteLater);
        fThread.quit();
        fThread.wait();
    }
}

template <typename F>
void TLiveFeed::ToServer(F f)
{
    QMetaObject::invokeMethod(fServer, std::move(f), Qt::QueuedConnection);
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
    if (!fServer) {
        // The server's questions come back to this thread as events of their own.
        TLiveServer::TQuestions ask;
        ask.state = [this](quint64 run) {
            QMetaObject::invokeMethod(this, [this, run] { StateWanted(run); }, Qt::QueuedConnection);
        };
        ask.year = [this](quint64 run, TLiveYearClient client, int year, bool csv) {
            QMetaObject::invokeMethod(this, [this, run, client, year, csv] { YearWanted(run, client, year, csv); },
                                      Qt::QueuedConnection);
        };
        ask.tournament = [this](quint64 run) {
            QMetaObject::invokeMethod(this, [this, run] { TournamentWanted(run); }, Qt::QueuedConnection);
        };
        fServer = new TLiveServer(std::move(ask));
        fServer->moveToThread(&fThread);
        fThread.start();
    }
    TLiveServer::TListen listened;
    QMetaObject::invokeMethod(fServer, [&] { listened = fServer->Listen(options, fLimits); },
                              Qt::BlockingQueuedConnection);
    if (!listened.ok) {
        fError = listened.inUse ? tr("Port %1 ist schon belegt: die Live-Anzeige bleibt aus. "
                                     "Bitte einen anderen Port wählen.")
                                      .arg(options.port)
                                : tr("Die Live-Anzeige konnte Port %1 nicht öffnen: %2").arg(options.port).arg(listened.error);
        emit RunningChanged();
        return false;
    }
    fRunning = true;
    fPort = listened.port;
    fRun = listened.run;
    fBeat->start();
    emit RunningChanged();
    return true;
}

void TLiveFeed::Stop()
{
    if (!fRunning)
        return;
    fRunning = false;
    fBeat->stop();
    fPending.clear();
    fYearSteps->stop();
    fYearJobs.clear();
    fYearsKept.clear();
    // Waits, so that no client is answered after this.
    QMetaObject::invokeMethod(fServer, [s = fServer] { s->Close(); }, Qt::BlockingQueuedConnection);
    emit RunningChanged();
}

void TLiveFeed::SetTournament(TTournamentController *tournament)
{
    if (fTournament)
        disconnect(fTournament, nullptr, this, nullptr);
    fTournament = tournament;
    fTournamentJson.reset();
    if (tournament)
        connect(tournament, &TTournamentController::Changed, this, [this] { fTournamentJson.reset(); });
}

QString TLiveFeed::PageUrl(const QString &path) const
{
    QString url = QStringLiteral("http://%1:%2%3")
                      .arg(fOptions.shared ? LanAddress() : QStringLiteral("127.0.0.1"))
                      .arg(Port())
                      .arg(path);
    if (fOptions.shared)
        url += QStringLiteral("?token=") + fOptions.token;
    return url;
}

QString TLiveFeed::OverlayUrl() const { return PageUrl(QStringLiteral("/overlay")); }

QString TLiveFeed::StandingsUrl() const { return PageUrl(QStringLiteral("/overlay/standings")); }

QString TLiveFeed::StatusText() const
{
    if (IsRunning())
        return tr("Live-Anzeige läuft: %1").arg(OverlayUrl());
    return fError.isEmpty() ? tr("Live-Anzeige aus") : fError;
}

int TLiveFeed::ConnectionCount() const { return fRunning ? fServer->ConnectionCount() : 0; }

int TLiveFeed::StreamCount() const { return fRunning ? fServer->StreamCount() : 0; }

AerokickLive::TClock TLiveFeed::ClockNow() const
{
    const TScoreboardState &s = fMatch.State();
    return {s.clockMillis, s.clockRunning, fStateAt};
}

TLiveSnapshot TLiveFeed::Snapshot() const { return {fMatch.State(), ClockNow(), fSeq}; }

QByteArray TLiveFeed::StateJson() const
{
    return AerokickLive::StateJson(fMatch.State(), ClockNow(), fSeq);
}

void TLiveFeed::StateWanted(quint64 run)
{
    if (!fRunning || run != fRun)
        return;
    // Changes not yet handed over go first, so that a stream opened now does not get them again.
    Flush();
    ToServer([s = fServer, run, now = Snapshot()] { s->TakeState(run, now); });
}

QByteArray TLiveFeed::TournamentJson() const
{
    if (!fTournament || !fTournament->HasTournament())
        return {};
    if (!fTournamentJson) {
        const TTournamentController *t = fTournament;
        fTournamentJson = AerokickLive::TournamentJson(t->Tournament(), t->State(), t->CurrentFixture(),
                                                       [t](qint64 team) { return t->TeamName(team); });
    }
    return *fTournamentJson;
}

void TLiveFeed::TournamentWanted(quint64 run)
{
    if (!fRunning || run != fRun)
        return;
    ToServer([s = fServer, run, json = TournamentJson()] { s->TakeTournament(run, json); });
}

void TLiveFeed::YearWanted(quint64 run, TLiveYearClient client, int year, bool csv)
{
    if (!fRunning || run != fRun)
        return;
    const QString version = DataVersion();
    const auto kept = std::find_if(fYearsKept.begin(), fYearsKept.end(),
                                   [&](const TYearKept &k) { return k.year == year && k.csv == csv; });
    if (kept != fYearsKept.end() && !version.isEmpty() && kept->version == version) {
        // Nothing changed since it was made: the same text again, not another one.
        TYearKept k = std::move(*kept);
        fYearsKept.erase(kept);
        fYearsKept.push_back(std::move(k));
        return ToServer([s = fServer, client, csv, body = fYearsKept.back().body] { s->YearMade({client}, csv, body); });
    }
    auto job = std::find_if(fYearJobs.begin(), fYearJobs.end(),
                            [&](const auto &j) { return j->year == year && j->csv == csv; });
    if (job == fYearJobs.end()) {
        if (int(fYearJobs.size()) >= fLimits.maxYearLoads)
            return ToServer([s = fServer, client] { s->YearBusy(client); });
        auto j = std::make_unique<TYearJob>();
        j->year = year;
        j->csv = csv;
        j->version = version;
        // The export's own lines, so the desk gets what the CSV file holds.
        j->text = std::make_unique<AerokickExport::TYearText>(
            fSoccer, year, csv ? AerokickExport::TYearText::TLine(AerokickExport::CsvLine) : AerokickLive::MatchJson);
        fYearJobs.push_back(std::move(j));
        job = std::prev(fYearJobs.end());
    }
    (*job)->waiting.push_back(client);
    fYearSteps->start();
}

// A step of one year a pass, the years in turns, so that several years never hold the window
// longer than one; a year made is answered to all that wait for it.
void TLiveFeed::YearSteps()
{
    if (fYearJobs.empty())
        return;
    std::unique_ptr<TYearJob> job = std::move(fYearJobs.front());
    fYearJobs.erase(fYearJobs.begin());
    try {
        if (!job->text->Step(fLimits.yearStepMs)) {
            fYearJobs.push_back(std::move(job));
        } else {
            QByteArray body = job->csv ? AerokickExport::CsvHead() + job->text->Text()
                                       : AerokickLive::MatchesJsonFromObjects(job->year, job->text->Text());
            body = Keep(job->year, job->csv, job->version, body);
            ToServer([s = fServer, waiting = std::move(job->waiting), csv = job->csv, body = std::move(body)] {
                s->YearMade(waiting, csv, body);
            });
        }
    } catch (...) {
        ToServer([s = fServer, waiting = std::move(job->waiting), error = AerokickErrorText(std::current_exception())] {
            s->YearFailed(waiting, error);
        });
    }
    if (!fYearJobs.empty())
        fYearSteps->start();
}

QString TLiveFeed::DataVersion() const
{
    // The rows changed through the program's connection since it was opened, whatever the
    // table: a set stored, a correction, a team renamed.
    const QSqlDatabase db = fSoccer.Connextion();
    if (!db.isOpen())
        return {};
    QSqlQuery q(db);
    if (!q.exec(QStringLiteral("SELECT total_changes()")) || !q.next())
        return {};
    return db.connectionName() + '/' + q.value(0).toString();
}

QByteArray TLiveFeed::Keep(int year, bool csv, const QString &version, const QByteArray &body)
{
    // A small year costs less to make again than to keep.
    if (body.size() < fLimits.keepYearBytes)
        return body;
    QByteArray text = body;
    const auto old = std::find_if(fYearsKept.begin(), fYearsKept.end(),
                                  [&](const TYearKept &k) { return k.year == year && k.csv == csv; });
    if (old != fYearsKept.end()) {
        // Made again as it was (only other tables changed): clients of either share one text.
        if (old->body == body)
            text = old->body;
        fYearsKept.erase(old);
    }
    if (version.isEmpty())
        return text;
    fYearsKept.push_back({year, csv, version, text});
    if (fYearsKept.size() > size_t(std::max(fLimits.maxYearLoads, 1)))
        fYearsKept.erase(fYearsKept.begin());
    return text;
}

void TLiveFeed::Broadcast()
{
    if (!fRunning)
        return;
    ++fSeq;
    fSinceEvent.restart();
    if (fServer->StreamsWanted() == 0)
        return;
    // The state of this change is taken now; it is handed to the server once the window has
    // painted it: the window's repaint is a low-priority event asked for before this one.
    fPending.push_back(Snapshot());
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
    if (fPending.empty() || !fRunning)
        return;
    ToServer([s = fServer, changes = std::exchange(fPending, {})] { s->TakeEvents(changes); });
}

void TLiveFeed::Beat()
{
    // Once a second while the clock runs (its milliseconds go on), else now and then so that a
    // client behind a proxy keeps its stream.
    if (fSinceEvent.elapsed() >= (fMatch.State().clockRunning ? 900 : 15000))
        Broadcast();
}
