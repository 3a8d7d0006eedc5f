// Faults on the real program in a process of its own: killed mid-set and right after a store, a
// second instance, a full disk, unwritable files and folders, screenshots that cannot be written,
// and database files with hostile content. Every case ends with the file intact and nothing lost.
#include "core_test_support.h"

#include <QDirIterator>
#include <QElapsedTimer>
#include <QFileInfo>
#include <QProcess>
#include <QRegularExpression>
#include <QTemporaryDir>
#include <random>
#include <QProcessEnvironment>
#include <QTemporaryDir>
#include <csignal>
#include <sys/stat.h>

using coretest::Rows;
using coretest::RowsOf;

namespace {

// The fault driver: the real window in a child process, fed commands on stdin.
class Driver {
public:
    explicit Driver(const QString &dir, bool unprivileged = false, bool holdQuestions = false)
    {
        QProcessEnvironment env = QProcessEnvironment::systemEnvironment();
        if (holdQuestions)
            env.insert("AEROKICK_DRIVER_HOLD_QUESTIONS", "1");
        env.insert("QT_QPA_PLATFORM", "offscreen");
        env.remove("PULSE_SERVER"); // silence: no audio device is a supported case
        fProc.setProcessEnvironment(env);
        fProc.setWorkingDirectory(dir);
        fProc.setProcessChannelMode(QProcess::SeparateChannels);
        if (unprivileged)
            fProc.start("setpriv", {"--reuid=65534", "--regid=65534", "--clear-groups", AEROKICK_FAULT_DRIVER});
        else
            fProc.start(AEROKICK_FAULT_DRIVER, {});
        EXPECT_TRUE(fProc.waitForStarted(10000));
    }
    ~Driver()
    {
        if (fProc.state() != QProcess::NotRunning) {
            fProc.kill();
            fProc.waitForFinished(5000);
        }
    }

    // Sends one command and returns the lines the program printed until it acknowledged it.
    QStringList Send(const QString &cmd)
    {
        fProc.write((cmd + "\n").toUtf8());
        QStringList out;
        QElapsedTimer t;
        t.start();
        while (t.elapsed() < 60000) {
            while (fProc.canReadLine()) {
                const QString line = QString::fromUtf8(fProc.readLine()).trimmed();
                if (line == "OK " + cmd)
                    return out;
                // A command aimed at a control or action the window does not have must not pass quietly.
                if (line.startsWith("NOTFOUND "))
                    ADD_FAILURE() << "no such control: " << line.mid(9).toStdString();
                out << line;
            }
            if (!fProc.waitForReadyRead(1000) && fProc.state() == QProcess::NotRunning) {
                ADD_FAILURE() << "program ended during: " << cmd.toStdString() << "\n"
                              << fProc.readAllStandardError().toStdString();
                return out;
            }
        }
        ADD_FAILURE() << "no answer to: " << cmd.toStdString();
        return out;
    }
    // The next line starting with prefix, read without sending anything.
    QString WaitForLine(const QString &prefix)
    {
        QElapsedTimer t;
        t.start();
        while (t.elapsed() < 30000) {
            while (fProc.canReadLine()) {
                const QString line = QString::fromUtf8(fProc.readLine()).trimmed();
                if (line.startsWith(prefix))
                    return line;
            }
            fProc.waitForReadyRead(500);
        }
        ADD_FAILURE() << "no line " << prefix.toStdString();
        return {};
    }
    QString Status()
    {
        for (const QString &l : Send("status"))
            if (l.startsWith("STATUS "))
                return l.mid(7);
        return {};
    }
    // Ends the program the normal way; its exit code.
    int Quit()
    {
        // Input stays open: the end of input would close the window by itself and hide a quit
        // (or an "Anwendung schließen") that does nothing.
        fProc.write("quit\n");
        const bool ended = fProc.waitForFinished(30000);
        EXPECT_TRUE(ended) << "quit did not end the program";
        if (!ended) {
            fProc.closeWriteChannel();
            fProc.waitForFinished(10000);
        }
        EXPECT_EQ(fProc.exitStatus(), QProcess::NormalExit) << fProc.readAllStandardError().toStdString();
        return fProc.exitCode();
    }
    void KillHard()
    {
        ::kill(static_cast<pid_t>(fProc.processId()), SIGKILL);
        EXPECT_TRUE(fProc.waitForFinished(10000));
        EXPECT_EQ(fProc.exitStatus(), QProcess::CrashExit);
    }

private:
    QProcess fProc;
};

QStringList Messages(const QStringList &lines)
{
    QStringList m;
    for (const QString &l : lines)
        if (l.startsWith("MSG: "))
            m << l.mid(5);
    return m;
}

class Faults : public ::testing::Test {
protected:
    void SetUp() override
    {
        ASSERT_TRUE(fDir.isValid());
        // Reachable for the unprivileged user of the cases that need one.
        ::chmod(fDir.path().toLocal8Bit().constData(), 0777);
    }
    QString Dir() const { return fDir.path(); }
    QString Db() const { return fDir.filePath("Aerokick.db"); }

    // Rows of any query on the stored file, read while the program does not hold it.
    Rows StoredRows(const QString &sql) { return coretest::RawDb(Db()).Query(sql); }
    // Opens the file the program left behind: intact, and its results as rows
    // (match id, team id, set 1..4), in row order.
    Rows StoredResults()
    {
        coretest::RawDb raw(Db());
        EXPECT_TRUE(raw.IsOpen());
        const Rows ic = raw.Query("PRAGMA integrity_check");
        EXPECT_EQ(ic.size(), 1u);
        if (!ic.empty())
            EXPECT_EQ(ic[0][0].toString(), "ok");
        return raw.Query("SELECT MatchID, TeamID, Runde1, Runde2, Runde3, Runde4 FROM MatchErgebnisse ORDER BY ID");
    }
    static std::vector<int> Sets(const std::vector<QVariant> &row)
    {
        return {row[2].toInt(), row[3].toInt(), row[4].toInt(), row[5].toInt()};
    }

    QTemporaryDir fDir;
};

TEST_F(Faults, KilledInTheMiddleOfASetKeepsEveryStoredSet)
{
    {
        Driver d(Dir());
        d.Send("teams");
        d.Send("key s");
        d.Send("ticks 5");
        d.Send("key xxm");
        d.Send("set"); // set 1 stored: 2:1
        d.Send("key s");
        d.Send("ticks 6");
        d.Send("key mm"); // set 2 under way, nothing of it stored yet
        d.KillHard();
    }
    const Rows r = StoredResults();
    ASSERT_EQ(r.size(), 2u);
    EXPECT_EQ(Sets(r[0]), (std::vector<int>{2, 0, 0, 0}));
    EXPECT_EQ(Sets(r[1]), (std::vector<int>{1, 0, 0, 0}));
}

TEST_F(Faults, KilledRightAfterASetEndKeepsThatSet)
{
    {
        Driver d(Dir());
        d.Send("teams");
        for (const char *goals : {"key x", "key mmm"}) {
            d.Send("key s");
            d.Send("ticks 4");
            d.Send(goals);
            d.Send("set");
        }
        d.KillHard();
    }
    const Rows r = StoredResults();
    ASSERT_EQ(r.size(), 2u);
    EXPECT_EQ(Sets(r[0]), (std::vector<int>{1, 0, 0, 0}));
    EXPECT_EQ(Sets(r[1]), (std::vector<int>{0, 3, 0, 0}));
}

TEST_F(Faults, SecondInstanceShowsThePanelAndTheFirstGoesOnStoring)
{
    Driver first(Dir());
    first.Send("teams");
    first.Send("key s");
    first.Send("ticks 4");
    first.Send("key x");
    first.Send("set");

    // The real program: starts, shows its window and ends cleanly although the file is held.
    QProcess real;
    QProcessEnvironment env = QProcessEnvironment::systemEnvironment();
    env.insert("QT_QPA_PLATFORM", "offscreen");
    env.insert("AEROKICK_QUIT_WHEN_SHOWN", "1");
    real.setProcessEnvironment(env);
    real.setWorkingDirectory(Dir());
    real.start(AEROKICK_PROGRAM, {});
    ASSERT_TRUE(real.waitForFinished(30000));
    EXPECT_EQ(real.exitStatus(), QProcess::NormalExit);
    EXPECT_EQ(real.exitCode(), 0);

    {
        Driver second(Dir());
        EXPECT_TRUE(second.Status().startsWith("connected=0 panel=1"));
        EXPECT_EQ(second.Quit(), 0); // "Anwendung schließen"
    }

    first.Send("key s");
    first.Send("ticks 4");
    first.Send("key m");
    const QStringList out = first.Send("set");
    EXPECT_TRUE(Messages(out).isEmpty()) << Messages(out).join('\n').toStdString();
    EXPECT_EQ(first.Quit(), 0);
    const Rows r = StoredResults();
    ASSERT_EQ(r.size(), 2u);
    EXPECT_EQ(Sets(r[0]), (std::vector<int>{1, 0, 0, 0}));
    EXPECT_EQ(Sets(r[1]), (std::vector<int>{0, 1, 0, 0}));
}

TEST_F(Faults, DiskFullAtASetEndIsReportedAndTheNextSetEndStoresAll)
{
    Driver d(Dir());
    d.Send("teams");
    d.Send("key s");
    d.Send("ticks 4");
    d.Send("key x");
    d.Send("set"); // set 1 stored

    d.Send("limit 512"); // no file may grow beyond 512 bytes: the journal cannot be written
    d.Send("key s");
    d.Send("ticks 4");
    d.Send("key mm");
    const QStringList full = Messages(d.Send("set"));
    ASSERT_EQ(full.size(), 1) << full.join('\n').toStdString();
    EXPECT_TRUE(full[0].contains("SQLite-Code")) << full[0].toStdString();
    EXPECT_TRUE(d.Status().startsWith("connected=1 panel=0"));

    d.Send("unlimit");
    d.Send("key s");
    d.Send("ticks 4");
    d.Send("key x");
    const QStringList after = Messages(d.Send("set"));
    EXPECT_TRUE(after.isEmpty()) << after.join('\n').toStdString();
    EXPECT_EQ(d.Quit(), 0);

    const Rows r = StoredResults();
    ASSERT_EQ(r.size(), 2u);
    // Nothing lost: the set whose store failed went in with the next one.
    EXPECT_EQ(Sets(r[0]), (std::vector<int>{1, 0, 1, 0}));
    EXPECT_EQ(Sets(r[1]), (std::vector<int>{0, 2, 0, 0}));
}

// Root ignores permissions: these run the program as the unprivileged user "nobody".
TEST_F(Faults, UnwritableFileOrFolderIsAFailedOpening)
{
    AEROKICK_SKIP_UNLESS_ROOT();
    struct Case {
        const char *name;
        int fileMode;   // 0: no file before the start
        int folderMode;
    };
    const Case cases[] = {
        {"read-only file in a writable folder", 0444, 0777},
        {"writable file in a read-only folder (no journal possible)", 0666, 0555},
        {"no file, read-only folder", 0, 0555},
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(c.name);
        QTemporaryDir dir;
        const QString db = dir.filePath("Aerokick.db");
        if (c.fileMode) {
            {
                Driver make(dir.path());
                make.Send("teams");
                make.Send("key s");
                make.Send("ticks 4");
                make.Send("key x");
                make.Send("set");
                EXPECT_EQ(make.Quit(), 0);
            }
            ::chmod(db.toLocal8Bit().constData(), static_cast<mode_t>(c.fileMode));
        }
        ::chmod(dir.path().toLocal8Bit().constData(), static_cast<mode_t>(c.folderMode));
        {
            Driver d(dir.path(), true);
            EXPECT_TRUE(d.Status().startsWith("connected=0 panel=1"));
            EXPECT_EQ(d.Quit(), 0);
        }
        ::chmod(dir.path().toLocal8Bit().constData(), 0777);
        if (c.fileMode) {
            QSqlDatabase check = QSqlDatabase::addDatabase("QSQLITE", "faults_perm");
            check.setDatabaseName(db);
            ASSERT_TRUE(check.open());
            EXPECT_EQ(RowsOf(check, "PRAGMA integrity_check")[0][0].toString(), "ok");
            EXPECT_EQ(RowsOf(check, "SELECT Runde1 FROM MatchErgebnisse ORDER BY ID")[0][0].toInt(), 1);
            check.close();
            check = QSqlDatabase();
            QSqlDatabase::removeDatabase("faults_perm");
        }
    }
}

TEST_F(Faults, ScreenshotThatCannotBeWrittenIsReportedAndNothingElseChanges)
{
    AEROKICK_SKIP_UNLESS_ROOT();
    struct Case {
        const char *name;
        std::function<void(const QString &)> prepare;
    };
    const Case cases[] = {
        {"a file where the folder belongs", [](const QString &dir) {
             QFile f(dir + "/ScreenShots");
             ASSERT_TRUE(f.open(QIODevice::WriteOnly));
         }},
        {"a read-only folder (as nobody)", [](const QString &dir) {
             QDir(dir).mkdir("ScreenShots");
             ::chmod((dir + "/ScreenShots").toLocal8Bit().constData(), 0555);
         }},
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(c.name);
        QTemporaryDir dir;
        ::chmod(dir.path().toLocal8Bit().constData(), 0777);
        c.prepare(dir.path());
        Driver d(dir.path(), true);
        d.Send("teams");
        for (int set = 0; set < 3; ++set) {
            d.Send("key s");
            d.Send("ticks 4");
            d.Send("key x");
            d.Send("set");
        }
        const QStringList tree = d.Send(QString("archive %1").arg(QDate::currentDate().year()));
        EXPECT_TRUE(tree.contains("TREE 1")) << tree.join('\n').toStdString();
        const QStringList msgs = Messages(d.Send("click btScreenShot"));
        ASSERT_EQ(msgs.size(), 1);
        EXPECT_NE(msgs[0], "Screenshot gespeichert!");
        EXPECT_TRUE(d.Status().startsWith("connected=1 panel=0"));
        EXPECT_EQ(d.Quit(), 0);
        // No picture anywhere, and what stood in the way is as it was.
        QDirIterator it(dir.path(), {"*.bmp"}, QDir::Files, QDirIterator::Subdirectories);
        EXPECT_FALSE(it.hasNext()) << it.next().toStdString();
        const QFileInfo blocker(dir.path() + "/ScreenShots");
        EXPECT_TRUE(blocker.exists());
        if (blocker.isFile())
            EXPECT_EQ(blocker.size(), 0);
        else
            EXPECT_TRUE(QDir(blocker.filePath()).isEmpty());
    }
}

TEST_F(Faults, HostileDatabaseFileLoadsWhatItCanAndStaysIntact)
{
    const QString year = QString::number(QDate::currentDate().year());
    {
        QSqlDatabase db = QSqlDatabase::addDatabase("QSQLITE", "faults_hostile");
        db.setDatabaseName(Db());
        ASSERT_TRUE(db.open());
        // A Teams table of another layout, and the other two in theirs with hostile values.
        RowsOf(db, "CREATE TABLE Teams (ID TEXT, Name BLOB, Extra REAL)");
        RowsOf(db, coretest::SchemaCreateMatch());
        RowsOf(db, coretest::SchemaCreateErgebnisse());
        QSqlQuery q(db);
        q.exec("BEGIN");
        q.prepare("INSERT INTO Teams (ID, Name, Extra) VALUES (?, ?, ?)");
        for (int i = 0; i < 3000; ++i) {
            q.addBindValue(i % 3 == 0 ? QVariant(QString("x%1").arg(i)) : QVariant(i));
            q.addBindValue(QString(i == 7 ? 100000 : 20, QChar('A' + i % 26)) + "'; DROP TABLE Match; --");
            q.addBindValue(1e300);
            ASSERT_TRUE(q.exec());
        }
        q.prepare("INSERT INTO Match (Datum, Uhrzeit, Team1ID, Team2ID, Fertig) VALUES (?, ?, ?, ?, ?)");
        const QVariant dates[] = {year + "-02-30", year + "-05-01", "kein Datum", QVariant(), year + "-12-31"};
        const QVariant times[] = {"25:61:99", "10:00:00.000", QVariant(), "x", "23:59:59.999"};
        const QVariant ids[] = {QVariant(qint64(1) << 40), "zwei", QVariant(), 5, -3};
        for (int i = 0; i < 2000; ++i) {
            q.addBindValue(dates[i % 5]);
            q.addBindValue(times[i % 5]);
            q.addBindValue(ids[i % 5]);
            q.addBindValue(ids[(i + 1) % 5]);
            q.addBindValue(i % 2 == 0 ? QVariant(1) : QVariant("ja"));
            ASSERT_TRUE(q.exec());
        }
        q.prepare("INSERT INTO MatchErgebnisse (MatchID, TeamID, Runde1, Runde2, Runde3, Runde4) VALUES (?, ?, ?, ?, ?, ?)");
        for (int i = 1; i <= 2000; ++i) {
            q.addBindValue(i);
            q.addBindValue(ids[i % 5]);
            q.addBindValue(qint64(1) << 40);
            q.addBindValue("drei");
            q.addBindValue(QVariant());
            q.addBindValue(-7);
            ASSERT_TRUE(q.exec());
        }
        q.exec("COMMIT");
        q = QSqlQuery();
        db.close();
    }
    QSqlDatabase::removeDatabase("faults_hostile");
    const Rows before = StoredResults();
    const Rows teamsBefore = StoredRows("SELECT * FROM Teams ORDER BY rowid");
    const Rows matchesBefore = StoredRows("SELECT * FROM Match ORDER BY rowid");

    {
        Driver d(Dir());
        EXPECT_TRUE(d.Status().startsWith("connected=1 panel=0"));
        const QStringList tree = d.Send("archive " + year);
        bool listed = false;
        for (const QString &l : tree)
            listed = listed || (l.startsWith("TREE ") && l.mid(5).toInt() > 0);
        EXPECT_TRUE(listed) << tree.join('\n').toStdString();
        d.Send("menu mnuTeamsAnlegen");
        // The Teams page opens; without a TeamName column the team query cannot open, so the
        // lists stay empty rather than half filled.
        EXPECT_TRUE(d.Status().startsWith("connected=1"));
        EXPECT_TRUE(d.Status().endsWith(" page=tabTeams teams=0")) << d.Status().toStdString();
        EXPECT_EQ(d.Quit(), 0);
    }
    // Looking stores nothing and breaks nothing, in any table.
    EXPECT_EQ(StoredResults(), before);
    EXPECT_EQ(StoredRows("SELECT * FROM Teams ORDER BY rowid"), teamsBefore);
    EXPECT_EQ(StoredRows("SELECT * FROM Match ORDER BY rowid"), matchesBefore);
}

// Killed at random moments of seeded random play: the restarted program offers exactly the set that
// was under way, with the goals shown and the time shown (the clock is kept at every second shown), and the
// file stays intact. A set that had ended is not offered; its result is stored.
TEST_F(Faults, KilledAtRandomPointsTheSetUnderWayIsOfferedAsShown)
{
    std::mt19937 rng(20261216);
    const QRegularExpression statusForm("set=(\\d+) goals=(\\d+):(\\d+) underway=(\\d) clock=(\\d\\d):(\\d\\d)");
    const QRegularExpression askForm(QString::fromUtf8("Set (\\d+), (\\d+):(\\d+), noch (\\d\\d):(\\d\\d)\\. Fortsetzen\\?"));
    int offered = 0, notOffered = 0;
    for (int point = 0; point < 100; ++point) {
        SCOPED_TRACE(point);
        QTemporaryDir dir;
        ASSERT_TRUE(dir.isValid());
        QString shown;
        {
            Driver d(dir.path());
            d.Send("teams");
            d.Send("key s");
            const int steps = static_cast<int>(rng() % 30);
            for (int i = 0; i < steps; ++i) {
                const unsigned r = rng() % 20;
                d.Send(r < 11 ? "ticks 1" : r < 14 ? "key x" : r < 17 ? "key m" : r < 19 ? "key p" : "key s");
            }
            shown = d.Status();
            d.KillHard();
        }
        const auto s = statusForm.match(shown);
        ASSERT_TRUE(s.hasMatch()) << shown.toStdString();
        Driver again(dir.path());
        QStringList asks;
        for (const QString &l : again.Send("status"))
            if (l.startsWith("ASK: "))
                asks << l.mid(5);
        if (s.captured(4) == "1") {
            ++offered;
            ASSERT_EQ(asks.size(), 1) << shown.toStdString();
            const auto a = askForm.match(asks[0]);
            ASSERT_TRUE(a.hasMatch()) << asks[0].toStdString();
            EXPECT_EQ(a.captured(2) + ":" + a.captured(3), s.captured(2) + ":" + s.captured(3)) << asks[0].toStdString();
            const int shownSeconds = s.captured(5).toInt() * 60 + s.captured(6).toInt();
            const int keptSeconds = a.captured(4).toInt() * 60 + a.captured(5).toInt();
            // The second that was on the screen, not one kept a while before.
            EXPECT_EQ(keptSeconds, shownSeconds) << asks[0].toStdString() << " / " << shown.toStdString();
            // answered Yes: the scoreboard shows the kept set again
            const auto back = statusForm.match(again.Status());
            EXPECT_EQ(back.captured(2) + ":" + back.captured(3), s.captured(2) + ":" + s.captured(3));
        } else {
            ++notOffered;
            EXPECT_TRUE(asks.isEmpty()) << asks.join('\n').toStdString();
        }
        EXPECT_EQ(again.Quit(), 0);
        coretest::RawDb raw(QDir(dir.path()).filePath("Aerokick.db"));
        EXPECT_EQ(raw.Scalar("PRAGMA integrity_check").toString(), "ok");
    }
    std::printf("[kills at random points] 100 kills: %d with a set under way (offered), %d without\n", offered,
                notOffered);
    EXPECT_GT(offered, 50);
    EXPECT_GT(notOffered, 0);
}

// Killed while the question about a kept set is open: the set is offered again as it was.
TEST_F(Faults, KilledDuringTheQuestionTheSetIsOfferedAgain)
{
    {
        Driver d(Dir());
        d.Send("teams");
        d.Send("key s");
        d.Send("ticks 4");
        d.Send("key xm");
        d.KillHard();
    }
    QString asked;
    {
        Driver held(Dir(), false, true);
        asked = held.WaitForLine("ASK: ");
        held.KillHard();
    }
    EXPECT_TRUE(asked.contains(", Set 1, 1:1, noch 00:10.")) << asked.toStdString();
    Driver again(Dir());
    QStringList asks;
    for (const QString &l : again.Send("status"))
        if (l.startsWith("ASK: "))
            asks << l;
    EXPECT_EQ(asks, QStringList{asked});
    EXPECT_TRUE(again.Status().contains("goals=1:1 underway=1 clock=00:10"));
    EXPECT_EQ(again.Quit(), 0);
}

// Killed right after a set end was stored: the set is in the file and not offered again.
TEST_F(Faults, KilledRightAfterASetEndIsNotOfferedAgain)
{
    {
        Driver d(Dir());
        d.Send("teams");
        d.Send("key s");
        d.Send("ticks 4");
        d.Send("key xx");
        d.Send("set");
        d.KillHard();
    }
    Driver again(Dir());
    for (const QString &l : again.Send("status"))
        EXPECT_FALSE(l.startsWith("ASK: ")) << l.toStdString();
    EXPECT_EQ(again.Quit(), 0);
    const Rows r = StoredResults();
    ASSERT_EQ(r.size(), 2u);
    EXPECT_EQ(Sets(r[0]), (std::vector<int>{2, 0, 0, 0}));
}

} // namespace
