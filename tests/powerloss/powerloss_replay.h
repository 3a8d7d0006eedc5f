// Reads the write log of the power-loss library and builds the files a power loss at a chosen
// point could leave behind; checks such a copy the way the program would open it.
#pragma once

#include "powerloss_log_format.h"
#include "powerloss_state.h"

#include <QByteArray>
#include <QString>
#include <QStringList>
#include <cstdint>
#include <vector>

namespace powerloss {

struct Event {
    PowerlossEvent type;
    PowerlossFile file;
    qint64 offset;
    quint64 writes; // intercepted writes up to this event
    QByteArray data;
};

// The whole log; false with `error` set when it cannot be read or ends inside a record.
bool ReadLog(const QString &path, std::vector<Event> *events, QString *error);

// One store of the driver: its begin and end marks and what the end mark lists.
struct StoreMarks {
    QString label;
    size_t beginEvent = 0;
    size_t endEvent = 0;
    quint64 writesBefore = 0; // writes done when the store began
    quint64 writesAfter = 0;  // writes done when it returned
    Items items;
    QString stateBefore, stateAfter; // table dumps, when the driver ran with --dump-state
};
std::vector<StoreMarks> StoresOf(const std::vector<Event> &events);

struct FileImage {
    bool exists = false;
    QByteArray bytes;
};
struct Image {
    FileImage db, journal;
};

// The files after a power loss right after events[0, cut): what each file had synced is there;
// of the writes after its last sync a random subset of 4 KiB pieces, in random order (the kernel
// writes dirty pages back in its own order). A file's creation or unlink counts once the file or
// the folder was synced; before that it may or may not have happened.
Image BuildImage(const std::vector<Event> &events, size_t cut, uint32_t seed);
bool WriteImage(const Image &image, const QString &dir, QString *error);

// What the items stored before the cut must look like in the copy: each key holds its last stored
// value, or the value of the store that was running at the cut.
struct Expectation {
    Items stored;
    Items running;
};
Expectation ExpectationAt(const std::vector<StoreMarks> &stores, size_t cut);

struct Verdict {
    bool corrupt = false;
    QString why;        // for a corrupt copy
    QStringList lost;   // "key: expected ..., found ..." for each lost item
};
// Opens the copy in `dir` as SQLite does (a hot journal is rolled back), runs the integrity check
// and compares the stored items.
Verdict CheckCopy(const QString &dir, const Expectation &expected);

} // namespace powerloss
