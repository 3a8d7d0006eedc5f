// Record layout of the write log kept by the power-loss preload library and read by the replay.
#pragma once

#include <stdint.h>

// A record is this header, followed by `length` bytes: the data of a write, or the text of a mark.
struct PowerlossRecord {
    uint32_t type;   // PowerlossEvent
    uint32_t file;   // PowerlossFile
    int64_t offset;  // write: file offset; truncate: new length
    uint64_t length; // bytes that follow the header
    uint64_t writes; // intercepted writes so far, this one included
};

enum PowerlossEvent : uint32_t {
    kPowerlossCreate = 1,   // open() created the file
    kPowerlossWrite = 2,
    kPowerlossSync = 3,     // fsync/fdatasync of the file returned
    kPowerlossTruncate = 4,
    kPowerlossUnlink = 5,
    kPowerlossDirSync = 6,  // fsync of the working folder returned
    kPowerlossMark = 7,     // text from aerokick_powerloss_mark()
    kPowerlossKill = 8,     // the library is about to SIGKILL the process
};

enum PowerlossFile : uint32_t {
    kPowerlossNoFile = 0,
    kPowerlossDb = 1,
    kPowerlossJournal = 2,
    kPowerlossDir = 3,
};
