#pragma once
// The system's file layer with switchable faults, made the default for every connection opened
// while it lives: `readOnly` opens main database files the way a file without write permission
// opens (works as root, where chmod would not stop writes), `diskFull` fails every write with
// SQLITE_FULL, `noShm` fails every map of a -shm as a folder without write permission does when
// the -shm is missing, `exitAtWrite` = n ends the process (exit code kKilled) in place of its n-th write
// from then on, as a kill between two writes would. Destroy stores opened through it before it.
#include <gtest/gtest.h>
#include <sqlite3.h>

#include <atomic>
#include <cstdio>
#include <cstring>

#include <sys/wait.h>
#include <unistd.h>

#include <functional>
#include <string>
#include <string_view>

namespace tw::test {

class FaultyVfs {
public:
    std::atomic<bool> readOnly{false};
    std::atomic<bool> diskFull{false};
    std::atomic<int> failedWrites{0};
    std::atomic<bool> noShm{false};
    std::atomic<int> exitAtWrite{0};
    // When not empty, the faults strike only files whose path starts with it.
    std::string only;
    static constexpr int kKilled = 77;

    FaultyVfs() {
        real_ = sqlite3_vfs_find(nullptr);
        vfs_ = *real_;
        vfs_.zName = "tw-faulty";
        vfs_.pNext = nullptr;
        // SQLite allocates this many bytes for each file, so it must cover the wrapper and the
        // real layer's own file object behind it.
        vfs_.szOsFile = static_cast<int>(sizeof(File)) + real_->szOsFile;
        vfs_.xOpen = &FaultyVfs::open;
        // The other entries are the real layer's own; none of them depends on which vfs calls.
        active() = this;
        // The 1 makes this vfs the default. The static pointer is set first because an open may
        // arrive as soon as registration is done.
        EXPECT_EQ(sqlite3_vfs_register(&vfs_, 1), SQLITE_OK);
    }
    ~FaultyVfs() {
        sqlite3_vfs_unregister(&vfs_);
        active() = nullptr;
    }
    // SQLite keeps the address of `vfs_` and the static pointer that of the object, so a copy or a
    // move would break both.
    FaultyVfs(const FaultyVfs&) = delete;
    FaultyVfs& operator=(const FaultyVfs&) = delete;

private:
    struct File {
        sqlite3_file base;
        sqlite3_file* real;
        bool faulty;
    };

    static FaultyVfs*& active() {
        static FaultyVfs* v = nullptr;
        return v;
    }
    static sqlite3_file* real(sqlite3_file* f) { return reinterpret_cast<File*>(f)->real; }
    static bool faulty(sqlite3_file* f) { return reinterpret_cast<File*>(f)->faulty; }

    static int open(sqlite3_vfs*, const char* name, sqlite3_file* file, int flags, int* outFlags) {
        FaultyVfs& self = *active();
        auto* f = reinterpret_cast<File*>(file);
        f->base.pMethods = nullptr;
        f->real = reinterpret_cast<sqlite3_file*>(f + 1);
        f->faulty = self.only.empty() || (name && std::string_view(name).starts_with(self.only));
        if (self.readOnly && f->faulty && (flags & SQLITE_OPEN_MAIN_DB) && (flags & SQLITE_OPEN_READWRITE))
            flags = (flags & ~(SQLITE_OPEN_READWRITE | SQLITE_OPEN_CREATE)) | SQLITE_OPEN_READONLY;
        const int rc = self.real_->xOpen(self.real_, name, f->real, flags, outFlags);
        if (rc != SQLITE_OK) return rc;
        if (f->real->pMethods) {
            if (self.methods_.iVersion == 0) self.methods_ = methods(f->real->pMethods->iVersion);
            f->base.pMethods = &self.methods_;
        }
        return SQLITE_OK;
    }

    static int write(sqlite3_file* f, const void* data, int n, sqlite3_int64 at) {
        FaultyVfs& self = *active();
        if (self.exitAtWrite > 0 && --self.exitAtWrite == 0) _exit(kKilled);
        if (self.diskFull && faulty(f)) {
            ++self.failedWrites;
            return SQLITE_FULL;
        }
        return real(f)->pMethods->xWrite(real(f), data, n, at);
    }

    static sqlite3_io_methods methods(int version) {
        sqlite3_io_methods m{};
        m.iVersion = version < 3 ? version : 3;
        m.xClose = [](sqlite3_file* f) { return real(f)->pMethods->xClose(real(f)); };
        m.xRead = [](sqlite3_file* f, void* d, int n, sqlite3_int64 at) {
            return real(f)->pMethods->xRead(real(f), d, n, at);
        };
        m.xWrite = &FaultyVfs::write;
        m.xTruncate = [](sqlite3_file* f, sqlite3_int64 size) { return real(f)->pMethods->xTruncate(real(f), size); };
        m.xSync = [](sqlite3_file* f, int flags) { return real(f)->pMethods->xSync(real(f), flags); };
        m.xFileSize = [](sqlite3_file* f, sqlite3_int64* size) { return real(f)->pMethods->xFileSize(real(f), size); };
        m.xLock = [](sqlite3_file* f, int l) { return real(f)->pMethods->xLock(real(f), l); };
        m.xUnlock = [](sqlite3_file* f, int l) { return real(f)->pMethods->xUnlock(real(f), l); };
        m.xCheckReservedLock = [](sqlite3_file* f, int* out) {
            return real(f)->pMethods->xCheckReservedLock(real(f), out);
        };
        m.xFileControl = [](sqlite3_file* f, int op, void* arg) {
            return real(f)->pMethods->xFileControl(real(f), op, arg);
        };
        m.xSectorSize = [](sqlite3_file* f) { return real(f)->pMethods->xSectorSize(real(f)); };
        m.xDeviceCharacteristics = [](sqlite3_file* f) { return real(f)->pMethods->xDeviceCharacteristics(real(f)); };
        if (version >= 2) {
            m.xShmMap = [](sqlite3_file* f, int page, int size, int extend, void volatile** out) {
                if (active()->noShm && faulty(f)) return SQLITE_CANTOPEN;
                return real(f)->pMethods->xShmMap(real(f), page, size, extend, out);
            };
            m.xShmLock = [](sqlite3_file* f, int offset, int n, int flags) {
                return real(f)->pMethods->xShmLock(real(f), offset, n, flags);
            };
            m.xShmBarrier = [](sqlite3_file* f) { real(f)->pMethods->xShmBarrier(real(f)); };
            m.xShmUnmap = [](sqlite3_file* f, int del) { return real(f)->pMethods->xShmUnmap(real(f), del); };
        }
        if (version >= 3) {
            m.xFetch = [](sqlite3_file* f, sqlite3_int64 at, int n, void** out) {
                return real(f)->pMethods->xFetch(real(f), at, n, out);
            };
            m.xUnfetch = [](sqlite3_file* f, sqlite3_int64 at, void* p) {
                return real(f)->pMethods->xUnfetch(real(f), at, p);
            };
        }
        return m;
    }

    sqlite3_vfs* real_ = nullptr;
    sqlite3_vfs vfs_{};
    sqlite3_io_methods methods_{};  // shared by every file: the real layer's files all have one version
};

// Runs `sql` on the store at `path` and leaves its writes in the -wal (no -shm), as a run that
// was killed before its writes reached the file itself leaves them.
inline void WriteIntoWal(const std::string& path, const char* sql) {
    sqlite3* db = nullptr;
    ASSERT_EQ(sqlite3_open(path.c_str(), &db), SQLITE_OK);
    int persist = 1;
    sqlite3_file_control(db, "main", SQLITE_FCNTL_PERSIST_WAL, &persist);
    EXPECT_EQ(sqlite3_exec(db, "PRAGMA wal_autocheckpoint = 0", nullptr, nullptr, nullptr), SQLITE_OK);
    EXPECT_EQ(sqlite3_exec(db, sql, nullptr, nullptr, nullptr), SQLITE_OK) << sqlite3_errmsg(db);
    sqlite3_close(db);
    std::remove((path + "-shm").c_str());
}

// Runs `body` in a child process and returns its exit code (0 when it ran to its end, -1 when it
// died of a signal): the parent's stores are not touched, the files the child wrote are.
inline int RunInChild(const std::function<void()>& body) {
    std::fflush(nullptr);
    const pid_t pid = fork();
    if (pid == 0) {
        body();
        _exit(0);
    }
    int status = 0;
    if (pid < 0 || waitpid(pid, &status, 0) != pid) return -1;
    return WIFEXITED(status) ? WEXITSTATUS(status) : -1;
}

}  // namespace tw::test
