// A year of finished matches in a database of its own, and the plain SQLite scan of it that the
// year's load is measured against; shared by the core's and the window's benchmarks.
#pragma once

#include "AerokickDB.h"

#include <benchmark/benchmark.h>

#include <QDate>
#include <QDir>
#include <QFile>
#include <QRandomGenerator>
#include <QSqlDatabase>
#include <QSqlError>
#include <QSqlQuery>
#include <QTemporaryDir>
#include <algorithm>
#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <map>
#include <memory>
#include <sqlite3.h>
#include <vector>

namespace benchyear {

constexpr int cYear = 2025;
constexpr int cTeams = 200;

inline void Must(bool ok, const QSqlQuery &q, const char *what)
{
    if (!ok) {
        std::fprintf(stderr, "bench setup failed at %s: %s\n", what, qPrintable(q.lastError().text()));
        std::abort();
    }
}

// Writes the program's schema with its indexes, 200 teams and `matches` finished matches of cYear
// (two result rows each) in one transaction through a connection of its own.
inline void BuildDatabase(const QString &path, int matches)
{
    const QString name = QString("bench-build-%1").arg(matches);
    {
        QSqlDatabase db = QSqlDatabase::addDatabase("QSQLITE", name);
        db.setDatabaseName(path);
        if (!db.open())
            std::abort();
        QSqlQuery q(db);
        for (const char *s : {TAerokickDBManager::cCreateTeams, TAerokickDBManager::cCreateMatch,
                              TAerokickDBManager::cCreateErgebnisse, TAerokickDBManager::cCreateMatchDatumIndex,
                              TAerokickDBManager::cCreateTeamNameIndex, "PRAGMA synchronous = OFF", "BEGIN"})
            Must(q.exec(s), q, s);
        QSqlQuery team(db);
        Must(team.prepare("INSERT INTO Teams (ID, TeamName, TeamFarbe) VALUES (?, ?, ?)"), team, "prepare team");
        for (int t = 1; t <= cTeams; ++t) {
            team.bindValue(0, t);
            team.bindValue(1, QString("Team %1").arg(t));
            team.bindValue(2, static_cast<qint64>(0xFF000000u | static_cast<quint32>(t * 7919)));
            Must(team.exec(), team, "team");
        }
        QSqlQuery match(db), result(db);
        Must(match.prepare("INSERT INTO Match (ID, Datum, Uhrzeit, Team1ID, Team2ID, Fertig) VALUES (?, ?, ?, ?, ?, 1)"),
             match, "prepare match");
        Must(result.prepare("INSERT INTO MatchErgebnisse (MatchID, TeamID, Runde1, Runde2, Runde3, Runde4) "
                            "VALUES (?, ?, ?, ?, ?, 0)"),
             result, "prepare result");
        QRandomGenerator rng(static_cast<quint32>(matches));
        const QDate first(cYear, 1, 1);
        for (int m = 1; m <= matches; ++m) {
            const QDate day = first.addDays(rng.bounded(365));
            const QTime time = QTime::fromMSecsSinceStartOfDay(rng.bounded(86400000));
            const int t1 = rng.bounded(cTeams) + 1;
            int t2 = rng.bounded(cTeams - 1) + 1;
            if (t2 >= t1)
                ++t2;
            match.bindValue(0, m);
            match.bindValue(1, day.toString("yyyy-MM-dd"));
            match.bindValue(2, time.toString("HH:mm:ss.zzz"));
            match.bindValue(3, t1);
            match.bindValue(4, t2);
            Must(match.exec(), match, "match");
            for (int team : {t1, t2}) {
                result.bindValue(0, m);
                result.bindValue(1, team);
                for (int r = 2; r <= 4; ++r)
                    result.bindValue(r, rng.bounded(6));
                Must(result.exec(), result, "result");
            }
        }
        Must(q.exec("COMMIT"), q, "commit");
        db.close();
    }
    QSqlDatabase::removeDatabase(name);
}

// One database per size, built once per run and kept in its own temporary folder.
inline const QString &DatabaseFolder(int matches)
{
    static std::map<int, std::unique_ptr<QTemporaryDir>> dirs;
    auto &dir = dirs[matches];
    if (!dir) {
        dir = std::make_unique<QTemporaryDir>();
        BuildDatabase(dir->filePath(cDatabaseName), matches);
    }
    static std::map<int, QString> paths;
    return paths[matches] = dir->path();
}

inline double Median(std::vector<double> v)
{
    std::sort(v.begin(), v.end());
    return v.empty() ? 0 : v[v.size() / 2];
}

inline double MicrosSince(std::chrono::steady_clock::time_point t0)
{
    return std::chrono::duration<double, std::micro>(std::chrono::steady_clock::now() - t0).count();
}

// The anchor: every row of the year's matches and of their results read through SQLite's C
// interface from the same file, every column in its stored type; no join, no sort. The file
// holds that year only, so a scan of both tables is exactly the year. Opening the file and
// reading its schema are outside the time, as they are for the load (its manager is open); the
// connection is opened as Qt opens the program's, without SQLite's mutex.
inline double PlainScanMicros(const QString &file)
{
    sqlite3 *db = nullptr;
    if (sqlite3_open_v2(QFile::encodeName(file).constData(), &db, SQLITE_OPEN_READWRITE | SQLITE_OPEN_NOMUTEX, nullptr) != SQLITE_OK ||
        sqlite3_exec(db, "SELECT count(*) FROM sqlite_master", nullptr, nullptr, nullptr) != SQLITE_OK)
        std::abort();
    const auto t0 = std::chrono::steady_clock::now();
    qint64 sink = 0;
    for (const char *sql : {"SELECT * FROM Match", "SELECT * FROM MatchErgebnisse"}) {
        sqlite3_stmt *st = nullptr;
        if (sqlite3_prepare_v2(db, sql, -1, &st, nullptr) != SQLITE_OK)
            std::abort();
        int rc;
        while ((rc = sqlite3_step(st)) == SQLITE_ROW) {
            for (int c = 0; c < sqlite3_column_count(st); ++c) {
                switch (sqlite3_column_type(st, c)) {
                case SQLITE_INTEGER: sink += sqlite3_column_int64(st, c); break;
                case SQLITE_FLOAT: sink += static_cast<qint64>(sqlite3_column_double(st, c)); break;
                case SQLITE_TEXT: sink += sqlite3_column_bytes(st, c) + (sqlite3_column_text(st, c) != nullptr); break;
                default: break;
                }
            }
        }
        if (rc != SQLITE_DONE)
            std::abort();
        sqlite3_finalize(st);
    }
    const double us = MicrosSince(t0);
    sqlite3_close(db);
    benchmark::DoNotOptimize(sink);
    return us;
}

} // namespace benchyear
