// Plays a fixed series of matches through TSoccerManager in a given folder and, when the power-loss
// library is loaded, puts a mark into its log before and after each store, the after-mark listing
// what the store put into the file. Usage:
//   aerokick_powerloss_driver --dir DIR --matches N [--synchronous OFF|FULL] [--dump-state]
// --synchronous overrides the manager's connection setting (to show what the harness finds);
// --dump-state adds a dump of all three tables to every mark.
#include "AerokickDB.h"
#include "AerokickObjects.h"
#include "powerloss_state.h"

#include <QCoreApplication>
#include <QDir>
#include <cstdio>
#include <dlfcn.h>

namespace {

using MarkFn = void (*)(const char *);

// Empty dir and zero matches mean "not given", and ParseOptions rejects both; an empty synchronous
// keeps the manager's own connection setting.
struct Options {
    QString dir;
    int matches = 0;
    QString synchronous;
    bool dumpState = false;
};

// Wraps each store in a begin and an end mark written into the power-loss log, so the replay can
// tell which writes belong to which store.
class Recorder {
public:
    // RTLD_DEFAULT searches every loaded object, so fMark is found only when the preload library
    // is in the process, and stays null otherwise.
    Recorder(TSoccerManager &mgr, bool dumpState)
        : fMgr(mgr), fDumpState(dumpState),
          fMark(reinterpret_cast<MarkFn>(dlsym(RTLD_DEFAULT, "aerokick_powerloss_mark")))
    {
        // Without the library the stores still run; only Mark returns early.
        if (!fMark)
            std::fprintf(stderr, "power-loss library not loaded: no marks are written\n");
    }

    // Runs one store between a begin and an end mark; the end mark lists `items`.
    template <typename StoreFn, typename ItemsFn>
    void Store(const QString &label, StoreFn store, ItemsFn itemsOf)
    {
        // The begin mark goes out before store() and the end mark after it, so every write of this
        // store lands between the two marks in the log.
        Mark("begin " + label, {});
        store();
        // itemsOf runs after the store, so the listed values are the ones the store just wrote.
        Mark("end " + label, itemsOf());
    }

private:
    void Mark(const QString &head, const powerloss::Items &items)
    {
        if (!fMark)
            return;
        // The mark text is the head line, then one key=value line per item, joined by newlines and
        // passed as UTF-8.
        QStringList lines{head};
        for (auto it = items.begin(); it != items.end(); ++it)
            lines << it.key() + "=" + it.value();
        if (fDumpState)
            lines << "--state--" << powerloss::StateDump(fMgr.Connextion());
        // The temporary QByteArray lives until the end of the full expression, so constData()
        // stays valid for the whole call.
        fMark(lines.join('\n').toUtf8().constData());
    }

    // A reference: the manager must outlive the recorder, which main ensures by declaring mgr
    // first.
    TSoccerManager &fMgr;
    bool fDumpState;
    MarkFn fMark;
};

// One item keyed by the team id, holding its name and its colour as an integer.
powerloss::Items TeamItems(TTeam *t)
{
    return {{powerloss::TeamKey(t->Id()), powerloss::Values({t->TeamName(), static_cast<qint64>(t->TeamFarbe())})}};
}

// Sides 1 and 2 map to result entries 0 and 1; each item is keyed by match id and team id and
// holds the four round values.
powerloss::Items ResultItems(TMatch *m)
{
    powerloss::Items items;
    for (int side = 1; side <= 2; ++side) {
        TErgebnis *e = m->Ergebnisse().Items(side - 1);
        items.insert(powerloss::ResultKey(m->Id(), m->GetTeam(side)->Id()),
                     powerloss::Values({e->Runde1(), e->Runde2(), e->Runde3(), e->Runde4()}));
    }
    return items;
}

// The results of both sides plus one match item: date text, time text, both team ids, and 1 or 0
// for finished.
powerloss::Items MatchItems(TMatch *m)
{
    powerloss::Items items = ResultItems(m);
    items.insert(powerloss::MatchKey(m->Id()),
                 powerloss::Values({AerokickTime::DateText(m->Datum()), AerokickTime::TimeText(m->Uhrzeit()),
                                    m->GetTeam(1)->Id(), m->GetTeam(2)->Id(), m->Fertig() ? 1 : 0}));
    return items;
}

// The goal correction of a stored match from the archive.
// As the archive stores a correction: both results in one store.
void StoreCorrection(TSoccerManager &mgr, TMatch *m) { mgr.SaveErgebnisse(m); }

// Small fixed pseudo-random numbers: every run of the script stores the same rows.
class Dice {
public:
    // Bits 16 and up of the state, reduced modulo sides: Roll(6) yields 0 to 5.
    int Roll(int sides)
    {
        fState = fState * 1103515245u + 12345u;
        return static_cast<int>((fState >> 16) % static_cast<unsigned>(sides));
    }

private:
    // A fixed seed, so each run rolls the same sequence.
    unsigned fState = 20260501u;
};

// Team 1 and then team 2 each get 0 to 5 goals.
void Goals(TSoccerManager &mgr, Dice &dice)
{
    for (int g = dice.Roll(6); g > 0; --g)
        mgr.IncErgebnisTeam1();
    for (int g = dice.Roll(6); g > 0; --g)
        mgr.IncErgebnisTeam2();
}

void Play(TSoccerManager &mgr, Recorder &rec, int matches)
{
    const QDateTime start(QDate(2026, 5, 1), QTime(9, 0));
    // The clock is pinned, so stored dates and times repeat from run to run.
    AerokickTime::SetNowProvider([start] { return start; });
    Dice dice;
    const char *names[] = {"Rote Falken", "Blaue Haie", "Gelbe Wespen", "Grüne Eulen"};
    const TAlphaColor colors[] = {cColorRed, cColorBlue, 0xFFFFD700u, 0xFF228B22u};
    // Each of the four teams is built in the team-1 slot, saved as new (true), then copied into
    // teams[] for the matches.
    TTeam teams[4];
    for (int i = 0; i < 4; ++i) {
        TTeam *slot = mgr.GetTeam1();
        slot->SetTeamName(QString::fromUtf8(names[i]));
        slot->SetTeamFarbe(colors[i]);
        rec.Store(QString("team-save %1").arg(i + 1), [&] { mgr.SaveTeam(slot, true); }, [&] { return TeamItems(slot); });
        teams[i].AssignObj(*slot);
    }
    for (int n = 1; n <= matches; ++n) {
        // Match n is stamped 600·n seconds after the start: match 3 is 30 minutes later.
        const QDateTime when = start.addSecs(600 * n);
        AerokickTime::SetNowProvider([when] { return when; });
        // The first match is the manager's current one; later ones are made fresh.
        if (n > 1)
            mgr.MakeNewMatch();
        // The offset 1 + (n/4)%3 is 1 to 3, so b never equals a: n=1 gives 1 and 2, n=6 gives 2
        // and 0.
        const int a = n % 4, b = (a + 1 + (n / 4) % 3) % 4;
        mgr.GetTeam1()->AssignObj(teams[a]);
        mgr.GetTeam2()->AssignObj(teams[b]);
        TMatch *m = mgr.AktMatch();
        // Every seventh match renames team 1 and stores it with false; teams[a] takes the new name
        // for later pairings.
        if (n % 7 == 0) {
            TTeam *slot = mgr.GetTeam1();
            slot->SetTeamName(QString("%1 (%2)").arg(slot->TeamName()).arg(n));
            rec.Store(QString("team-rename %1").arg(n), [&] { mgr.SaveTeam(slot, false); }, [&] { return TeamItems(slot); });
            teams[a].AssignObj(*slot);
        }
        for (int set = 1; set <= 3; ++set) {
            Goals(mgr, dice);
            rec.Store(QString("set-end %1.%2").arg(n).arg(set), [&] { mgr.incRunde(false); }, [&] { return MatchItems(m); });
        }
        // Every fifth match gets an extra round: incRunde(true), more goals, then a stored
        // incRunde(false).
        if (n % 5 == 0) {
            mgr.incRunde(true);
            Goals(mgr, dice);
            rec.Store(QString("golden %1").arg(n), [&] { mgr.incRunde(false); }, [&] { return MatchItems(m); });
        }
        rec.Store(QString("close %1").arg(n), [&] { mgr.CloseMatch(); }, [&] { return MatchItems(m); });
        // Matches 2, 5, 8, … correct the match closed before this one, second-to-last in the list.
        if (n % 3 == 2) {
            // Corrects the match before this one, as the archive does after a wrong goal.
            TMatch *old = mgr.Matches().Items(mgr.Matches().Count() - 2);
            TErgebnis *e1 = old->Ergebnisse().Items(0);
            TErgebnis *e2 = old->Ergebnisse().Items(1);
            e1->SetRunde1(e1->Runde1() + 1);
            // A Runde2 of 0 becomes 3 instead of -1, so the corrected value always differs from
            // the stored one.
            e2->SetRunde2(e2->Runde2() > 0 ? e2->Runde2() - 1 : 3);
            rec.Store(QString("correction %1").arg(n - 1), [&] { StoreCorrection(mgr, old); },
                      [&] { return ResultItems(old); });
        }
    }
}

// args[0] is the program name. An option missing its value, an unknown option, or a synchronous
// value other than OFF or FULL fails; "--matches x" parses to 0 and fails at the end.
bool ParseOptions(const QStringList &args, Options *o)
{
    for (int i = 1; i < args.size(); ++i) {
        const QString &a = args[i];
        const bool hasValue = i + 1 < args.size();
        if (a == "--dir" && hasValue)
            o->dir = args[++i];
        else if (a == "--matches" && hasValue)
            o->matches = args[++i].toInt();
        else if (a == "--synchronous" && hasValue && (args[i + 1] == "OFF" || args[i + 1] == "FULL"))
            o->synchronous = args[++i];
        else if (a == "--dump-state")
            o->dumpState = true;
        else
            return false;
    }
    return !o->dir.isEmpty() && o->matches > 0;
}

} // namespace

int main(int argc, char **argv)
{
    // Exit codes: 2 for usage or folder, 3 for no database connection, 4 for a store that threw.
    QCoreApplication app(argc, argv);
    Options o;
    if (!ParseOptions(app.arguments(), &o)) {
        std::fprintf(stderr, "usage: %s --dir DIR --matches N [--synchronous OFF|FULL] [--dump-state]\n", argv[0]);
        return 2;
    }
    // The preload library watches only files in the current folder, so the folder is entered
    // before the manager is created.
    if (!QDir::setCurrent(o.dir)) {
        std::fprintf(stderr, "cannot enter %s\n", qPrintable(o.dir));
        return 2;
    }
    TSoccerManager mgr;
    if (!mgr.HasConnection()) {
        std::fprintf(stderr, "no connection to the database\n");
        return 3;
    }
    try {
        if (!o.synchronous.isEmpty()) {
            QSqlDatabase db = mgr.Connextion();
            // Set on the manager's connection before any store is made.
            AerokickSql::Exec(db, "PRAGMA synchronous = " + o.synchronous);
        }
        // Inside the try, so an exception from any store ends the run with exit code 4.
        Recorder rec(mgr, o.dumpState);
        Play(mgr, rec, o.matches);
    } catch (const std::exception &e) {
        std::fprintf(stderr, "store failed: %s\n", e.what());
        return 4;
    }
    return 0;
}
