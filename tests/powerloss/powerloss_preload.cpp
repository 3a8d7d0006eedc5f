// LD_PRELOAD library: records every write, truncate, unlink and sync of "Aerokick.db" and
// "Aerokick.db-journal" in the working folder (and syncs of the folder itself) into the log named
// by AEROKICK_POWERLOSS_LOG, and passes each call on. With KILL_AT_WRITE=N it SIGKILLs the process
// before (KILL_WHEN=before) or after (KILL_WHEN=after, the default) the Nth recorded write.
// Plain C calls only: it runs inside whatever process loads it.
#include "powerloss_log_format.h"

#include <dlfcn.h>
#include <errno.h>
#include <fcntl.h>
#include <limits.h>
#include <pthread.h>
#include <signal.h>
#include <stdarg.h>
#include <stdio.h>
#include <stdlib.h>
#include <string.h>
#include <sys/stat.h>
#include <sys/types.h>
#include <unistd.h>

namespace {

// Descriptors at or above this bound are never tracked, so their calls pass through unrecorded.
constexpr int kMaxFd = 4096;

// Serializes the descriptor table, the write counter and log records across threads.
pthread_mutex_t gLock = PTHREAD_MUTEX_INITIALIZER;
// Kind of file behind each open descriptor; zero (kPowerlossNoFile) for untracked ones.
PowerlossFile gFdKind[kMaxFd];
int gLogFd = -1;
// Counts intercepted writes to watched files, including writes that failed.
uint64_t gWrites = 0;
// Zero never kills: the counter is at least 1 when it is compared.
uint64_t gKillAt = 0;
bool gKillBefore = false;

// Resolves the libc function on first use with RTLD_NEXT (the next definition after this library)
// and caches it in slot.
template <typename F>
F Real(F &slot, const char *name)
{
    if (!slot)
        slot = reinterpret_cast<F>(dlsym(RTLD_NEXT, name));
    return slot;
}

using OpenFn = int (*)(const char *, int, ...);
using OpenatFn = int (*)(int, const char *, int, ...);
using WriteFn = ssize_t (*)(int, const void *, size_t);
using PwriteFn = ssize_t (*)(int, const void *, size_t, off_t);
using SyncFn = int (*)(int);
using TruncFn = int (*)(int, off_t);
using CloseFn = int (*)(int);
using UnlinkFn = int (*)(const char *);

OpenFn rOpen, rOpen64;
OpenatFn rOpenat, rOpenat64;
WriteFn rWrite;
PwriteFn rPwrite, rPwrite64;
SyncFn rFsync, rFdatasync;
TruncFn rFtruncate, rFtruncate64;
CloseFn rClose;
UnlinkFn rUnlink;

void LogRaw(const void *data, size_t len)
{
    const char *p = static_cast<const char *>(data);
    // Loops until all bytes are out; EINTR retries, while any other error or a zero-byte write
    // drops the rest silently.
    while (len > 0) {
        ssize_t n = Real(rWrite, "write")(gLogFd, p, len);
        if (n < 0 && errno == EINTR)
            continue;
        if (n <= 0)
            return;
        p += n;
        len -= static_cast<size_t>(n);
    }
}

// Caller holds gLock.
void LogRecord(PowerlossEvent type, PowerlossFile file, int64_t offset, const void *data, size_t len)
{
    // With no log open, nothing is recorded, but the intercepted call still proceeds.
    if (gLogFd < 0)
        return;
    // The log write may change errno; restoring it leaves the intercepted call's errno for its
    // caller.
    const int saved = errno;
    PowerlossRecord r{type, file, offset, len, gWrites};
    LogRaw(&r, sizeof r);
    if (len > 0)
        LogRaw(data, len);
    errno = saved;
}

void KillNow(PowerlossFile file)
{
    // The kill record is written first, so the log shows where the process stopped.
    LogRecord(kPowerlossKill, file, 0, nullptr, 0);
    kill(getpid(), SIGKILL);
}

// Runs when the library is loaded, before the host's main.
__attribute__((constructor)) void Init()
{
    const char *log = getenv("AEROKICK_POWERLOSS_LOG");
    // Opened through the real open, and while gLogFd is still -1, so the log itself is never
    // classified. O_APPEND makes records from successive runs follow each other.
    if (log && *log)
        gLogFd = Real(rOpen, "open")(log, O_WRONLY | O_CREAT | O_APPEND | O_CLOEXEC, 0644);
    const char *at = getenv("KILL_AT_WRITE");
    if (at && *at)
        gKillAt = strtoull(at, nullptr, 10);
    const char *when = getenv("KILL_WHEN");
    // Any value other than "before", or none, kills after the write.
    gKillBefore = when && strcmp(when, "before") == 0;
}

// Which of the watched files `path` (relative to dirfd) names, after resolving the folder part.
PowerlossFile Classify(int dirfd, const char *path)
{
    if (!path || gLogFd < 0)
        return kPowerlossNoFile;
    char cwd[PATH_MAX];
    if (!getcwd(cwd, sizeof cwd))
        return kPowerlossNoFile;
    // A relative path against another directory descriptor is not resolved, so it is never
    // watched.
    if (path[0] != '/' && dirfd != AT_FDCWD)
        return kPowerlossNoFile;
    char full[PATH_MAX * 2];
    if (path[0] == '/')
        snprintf(full, sizeof full, "%s", path);
    else
        snprintf(full, sizeof full, "%s/%s", cwd, path);
    char realCwd[PATH_MAX], realFull[PATH_MAX];
    if (!realpath(cwd, realCwd))
        return kPowerlossNoFile;
    // A path resolving to the working folder itself, such as ".", is tracked as the folder so its
    // syncs are recorded.
    if (realpath(full, realFull) && strcmp(realFull, realCwd) == 0)
        return kPowerlossDir;
    char *slash = strrchr(full, '/');
    if (!slash)
        return kPowerlossNoFile;
    const char *base = slash + 1;
    PowerlossFile kind = kPowerlossNoFile;
    // Only the base name decides the kind; the folder part is then checked.
    if (strcmp(base, "Aerokick.db") == 0)
        kind = kPowerlossDb;
    else if (strcmp(base, "Aerokick.db-journal") == 0)
        kind = kPowerlossJournal;
    if (kind == kPowerlossNoFile)
        return kind;
    *slash = '\0';
    char realDir[PATH_MAX];
    // Cutting at the last slash leaves the parent folder; "/name" leaves "", read as "/". Example:
    // cwd /tmp/x and a relative name give /tmp/x/name, whose parent resolves to cwd, so it is
    // watched.
    if (!realpath(full[0] ? full : "/", realDir) || strcmp(realDir, realCwd) != 0)
        return kPowerlossNoFile;
    return kind;
}

int AfterOpen(int fd, PowerlossFile kind, bool existed, int flags)
{
    // Failed opens, unwatched files and descriptors past the table bound return untouched.
    if (fd < 0 || kind == kPowerlossNoFile || fd >= kMaxFd)
        return fd;
    pthread_mutex_lock(&gLock);
    gFdKind[fd] = kind;
    // Create is logged only when the file was absent before the open and O_CREAT was given; the
    // folder never gets one.
    if (!existed && (flags & O_CREAT) && kind != kPowerlossDir)
        LogRecord(kPowerlossCreate, kind, 0, nullptr, 0);
    pthread_mutex_unlock(&gLock);
    return fd;
}

int OpenAt(OpenatFn fn, int dirfd, const char *path, int flags, mode_t mode)
{
    const PowerlossFile kind = Classify(dirfd, path);
    struct stat st;
    // Checked before the open, since afterwards an O_CREAT open would always find the file.
    const bool existed = kind != kPowerlossNoFile && fstatat(dirfd, path, &st, 0) == 0;
    return AfterOpen(fn(dirfd, path, flags, mode), kind, existed, flags);
}

PowerlossFile KindOf(int fd)
{
    return fd >= 0 && fd < kMaxFd ? gFdKind[fd] : kPowerlossNoFile;
}

bool Watched(int fd)
{
    const PowerlossFile k = KindOf(fd);
    return k == kPowerlossDb || k == kPowerlossJournal;
}

// One intercepted write: counts it, kills around it when asked, records what reached the file.
template <typename Op>
ssize_t RecordedWrite(int fd, const void *buf, off_t offset, Op op)
{
    pthread_mutex_lock(&gLock);
    const PowerlossFile kind = KindOf(fd);
    // Incremented before the call, so the record's writes field counts this write.
    ++gWrites;
    // In the before case the kill record carries N while the Nth write never reaches the file.
    if (gKillAt == gWrites && gKillBefore)
        KillNow(kind);
    const ssize_t n = op();
    // Only bytes actually written are logged, n of them, which may be fewer than asked.
    if (n > 0)
        LogRecord(kPowerlossWrite, kind, offset, buf, static_cast<size_t>(n));
    // In the after case the Nth write and its record are complete before the kill.
    if (gKillAt == gWrites && !gKillBefore)
        KillNow(kind);
    pthread_mutex_unlock(&gLock);
    return n;
}

int RecordedSync(SyncFn fn, int fd)
{
    // The real sync runs without the lock; only a successful sync of a tracked descriptor is
    // logged.
    const int rc = fn(fd);
    const PowerlossFile kind = KindOf(fd);
    if (rc == 0 && kind != kPowerlossNoFile) {
        pthread_mutex_lock(&gLock);
        LogRecord(kind == kPowerlossDir ? kPowerlossDirSync : kPowerlossSync, kind, 0, nullptr, 0);
        pthread_mutex_unlock(&gLock);
    }
    return rc;
}

int RecordedTruncate(TruncFn fn, int fd, off_t len)
{
    const int rc = fn(fd, len);
    // Folder descriptors are excluded here, so only file truncates are logged, with the new length
    // as offset.
    if (rc == 0 && Watched(fd)) {
        pthread_mutex_lock(&gLock);
        LogRecord(kPowerlossTruncate, KindOf(fd), len, nullptr, 0);
        pthread_mutex_unlock(&gLock);
    }
    return rc;
}

// Declares `mode`: the mode argument of open(), present only when the flags create a file.
// A macro because va_start must run in the variadic function itself.
#define TAKE_MODE(flags, mode)                                                                    \
    mode_t mode = 0;                                                                              \
    if ((flags) & (O_CREAT | O_TMPFILE)) {                                                        \
        va_list ap;                                                                               \
        va_start(ap, flags);                                                                      \
        mode = static_cast<mode_t>(va_arg(ap, int));                                              \
        va_end(ap);                                                                               \
    }

int OpenPath(OpenFn fn, const char *path, int flags, mode_t mode)
{
    const PowerlossFile kind = Classify(AT_FDCWD, path);
    struct stat st;
    // Uses stat for the existence check, as the path is relative to the current folder.
    const bool existed = kind != kPowerlossNoFile && stat(path, &st) == 0;
    return AfterOpen(fn(path, flags, mode), kind, existed, flags);
}

} // namespace

extern "C" {

// Called by the driver (through dlsym) before and after each store.
__attribute__((visibility("default"))) void aerokick_powerloss_mark(const char *text)
{
    // Marks carry no file and no offset; their text is the record's payload.
    pthread_mutex_lock(&gLock);
    LogRecord(kPowerlossMark, kPowerlossNoFile, 0, text, strlen(text));
    pthread_mutex_unlock(&gLock);
}

int open(const char *path, int flags, ...)
{
    TAKE_MODE(flags, mode);
    return OpenPath(Real(rOpen, "open"), path, flags, mode);
}

int open64(const char *path, int flags, ...)
{
    TAKE_MODE(flags, mode);
    return OpenPath(Real(rOpen64, "open64"), path, flags, mode);
}

int openat(int dirfd, const char *path, int flags, ...)
{
    TAKE_MODE(flags, mode);
    return OpenAt(Real(rOpenat, "openat"), dirfd, path, flags, mode);
}

int openat64(int dirfd, const char *path, int flags, ...)
{
    TAKE_MODE(flags, mode);
    return OpenAt(Real(rOpenat64, "openat64"), dirfd, path, flags, mode);
}

ssize_t write(int fd, const void *buf, size_t n)
{
    if (!Watched(fd))
        return Real(rWrite, "write")(fd, buf, n);
    // The position before the write is where the bytes will land, so it goes into the record.
    const off_t offset = lseek(fd, 0, SEEK_CUR);
    return RecordedWrite(fd, buf, offset, [&] { return Real(rWrite, "write")(fd, buf, n); });
}

ssize_t pwrite(int fd, const void *buf, size_t n, off_t offset)
{
    if (!Watched(fd))
        return Real(rPwrite, "pwrite")(fd, buf, n, offset);
    return RecordedWrite(fd, buf, offset, [&] { return Real(rPwrite, "pwrite")(fd, buf, n, offset); });
}

ssize_t pwrite64(int fd, const void *buf, size_t n, off_t offset)
{
    if (!Watched(fd))
        return Real(rPwrite64, "pwrite64")(fd, buf, n, offset);
    return RecordedWrite(fd, buf, offset, [&] { return Real(rPwrite64, "pwrite64")(fd, buf, n, offset); });
}

int fsync(int fd) { return RecordedSync(Real(rFsync, "fsync"), fd); }
int fdatasync(int fd) { return RecordedSync(Real(rFdatasync, "fdatasync"), fd); }
int ftruncate(int fd, off_t len) { return RecordedTruncate(Real(rFtruncate, "ftruncate"), fd, len); }
int ftruncate64(int fd, off_t len) { return RecordedTruncate(Real(rFtruncate64, "ftruncate64"), fd, len); }

int close(int fd)
{
    // Cleared before the real close, so an open reusing this number afterwards cannot have its
    // kind wiped.
    if (fd >= 0 && fd < kMaxFd) {
        pthread_mutex_lock(&gLock);
        gFdKind[fd] = kPowerlossNoFile;
        pthread_mutex_unlock(&gLock);
    }
    return Real(rClose, "close")(fd);
}

int unlink(const char *path)
{
    // Classified before the file is removed.
    const PowerlossFile kind = Classify(AT_FDCWD, path);
    const int rc = Real(rUnlink, "unlink")(path);
    // Only successful unlinks of the database or its journal are logged.
    if (rc == 0 && (kind == kPowerlossDb || kind == kPowerlossJournal)) {
        pthread_mutex_lock(&gLock);
        LogRecord(kPowerlossUnlink, kind, 0, nullptr, 0);
        pthread_mutex_unlock(&gLock);
    }
    return rc;
}

} // extern "C"
