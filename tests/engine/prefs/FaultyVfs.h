#pragma once
// The system's file layer with switchable faults, made the default for every connection opened
// while it lives: `readOnly` opens main database files the way a file without write permission
// opens (works as root, where chmod would not stop writes), `diskFull` fails every write with
// SQLITE_FULL, `exitAtWrite` = n ends the process (exit code kKilled) in place of its n-th write
// from then on, as a kill between two writes would. Destroy stores opened through it before it.
#include <gtest/gtest.h>
#include <sqlite3.h>

#include <atomic>
#include <cstdio>
#include <cstring>

#include <sys/wait.h>
#include <unistd.h>

#include <functional>

namespace tw::test {

class FaultyVfs {
public:
    std::atomic<bool> readOnly{false};
    std::atomic<bool> diskFull{false};
    std::atomic<int> failedWrites{0};
    std::atomic<int> exitAtWrite{0};
    static constexpr int kKilled = 77;

    FaultyVfs() {
        real_ = sqlite3_vfs_find(nullptr);
        vfs_ = *real_;
        vfs_.zName = "tw-faulty";
        vfs_.pNext = nullptr;
        vfs_.szOsFile = static_cast<int>(sizeof(File)) + real_->szOsFile;
        vfs_.xOpen = &FaultyVfs::open;
        // The other entries are the real layer's own; none of them depends on which vfs calls.
        active() = this;
        EXPECT_EQ(sqlite3_vfs_register(&vfs_, 1), SQLITE_OK);
    }
    ~FaultyVfs() {
        sqlite3_vfs_unregister(&vfs_);
        active() = nullptr;
    }
    FaultyVfs(const FaultyVfs&) = delete;
    FaultyVfs& operator=(const FaultyVfs&) = delete;

private:
    struct File {
        sqlite3_file base;
        sqlite3_file* real;
    };

    static FaultyVfs*& active() {
        static FaultyVfs* v = nullptr;
        return v;
    }
    static sqlite3_file* real(sqlite3_file* f) { return reinterpret_cast<File*>(f)->real; }

    static int open(sqlite3_vfs*, const char* name, sqlite3_file* file, int flags, int* outFlags) {
        FaultyVfs& self = *active();
        auto* f = reinterpret_cast<File*>(file);
        f->base.pMethods = nullptr;
        f->real = reinterpret_cast<sqlite3_file*>(f + 1);
        if (self.readOnly && (flags & SQLITE_OPEN_MAIN_DB) && (flags & SQLITE_OPEN_READWRITE))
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
        if (self.diskFull) {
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
