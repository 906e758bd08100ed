// A writer process is killed at random moments; every write it was told had succeeded must be
// there afterwards, in a sound file.
#include "engine/core/Log.h"
#include "engine/prefs/PreferenceStore.h"
#include "tests/engine/prefs/TempDir.h"

#include <gtest/gtest.h>
#include <poll.h>
#include <signal.h>
#include <sqlite3.h>
#include <sys/wait.h>
#include <unistd.h>

#include <chrono>
#include <cstring>
#include <random>
#include <string>
#include <thread>
#include <vector>

namespace {

using engine::PreferenceStore;

// The round is part of the key, so no later round overwrites an earlier one's entries and each
// acknowledged value must hold until the end of the test.
std::string key(int round, int i) { return "r" + std::to_string(round) + ".k" + std::to_string(i); }
// Round 2 with i 3 gives -2000004, and round 0 with i 0 gives 1. The added one keeps the result
// from being 0, which is also what a missing key reads as.
int value(int round, int i) { return (i % 2 ? -1 : 1) * (round * 1000000 + i + 1); }

// Runs in the forked child and leaves through _exit, so none of the parent's inherited destructors
// or exit handlers run twice. Each exit code marks a different failure.
[[noreturn]] void runWriter(const std::string& path, int round, int ackFd) {
    auto store = PreferenceStore::Open(path);
    if (store->InMemory()) _exit(3);
    for (int i = 0; i < 1000000; ++i) {
        if (!store->SetInt(key(round, i), value(round, i))) _exit(2);
        // Sent only after SetInt reported success, so an index in the pipe proves the store had
        // accepted that value. So small a pipe write is atomic and cannot be torn by the kill.
        if (write(ackFd, &i, sizeof i) != sizeof i) _exit(4);
    }
    _exit(0);
}

// Reads from `fd` until it has `want` bytes or the writer closed it; false on timeout.
bool readAtLeast(int fd, std::string& bytes, size_t want, int timeoutMs) {
    char buf[4096];
    while (bytes.size() < want) {
        pollfd p{fd, POLLIN, 0};
        if (poll(&p, 1, timeoutMs) <= 0) return false;
        const ssize_t n = read(fd, buf, sizeof buf);
        // End of stream counts as success even with fewer than `want` bytes, so callers must look
        // at what arrived.
        if (n <= 0) return true;
        bytes.append(buf, static_cast<size_t>(n));
    }
    return true;
}

std::string quickCheck(const std::string& path) {
    sqlite3* db = nullptr;
    std::string result = "cannot open";
    if (sqlite3_open_v2(path.c_str(), &db, SQLITE_OPEN_READONLY, nullptr) == SQLITE_OK) {
        sqlite3_stmt* s = nullptr;
        if (sqlite3_prepare_v2(db, "PRAGMA quick_check", -1, &s, nullptr) == SQLITE_OK && sqlite3_step(s) == SQLITE_ROW)
            result = reinterpret_cast<const char*>(sqlite3_column_text(s, 0));
        else
            result = sqlite3_errmsg(db);
        // The result string already holds a copy; the column text and the error message belong to
        // the statement and connection released here.
        sqlite3_finalize(s);
    }
    // SQLite usually hands out a handle even when opening fails, so it is closed on both paths.
    sqlite3_close(db);
    return result;
}

TEST(PreferenceStoreDurability, AcknowledgedWritesSurviveSigkill) {
    tw::test::TempDir dir;
    const std::string path = dir.File("prefs.sqlite");
    const unsigned seed = std::random_device{}();
    SCOPED_TRACE("seed " + std::to_string(seed));
    std::mt19937 rng(seed);
    std::uniform_int_distribution<int> delayUs(0, 8000);

    constexpr int kRounds = 20;
    std::vector<std::vector<int>> acked(kRounds);
    for (int round = 0; round < kRounds; ++round) {
        SCOPED_TRACE("round " + std::to_string(round));
        int fds[2];
        ASSERT_EQ(pipe(fds), 0);
        const pid_t pid = fork();
        ASSERT_GE(pid, 0);
        if (pid == 0) {
            close(fds[0]);
            runWriter(path, round, fds[1]);
        }
        // The parent's copy of the write end has to go, or the final drain would never see end of
        // stream.
        close(fds[1]);

        // Most rounds strike while writes are flowing; every fourth may strike during the open.
        std::string bytes;
        if (round % 4 != 0) {
            EXPECT_TRUE(readAtLeast(fds[0], bytes, sizeof(int), 10000)) << "no write acknowledged";
        }
        std::this_thread::sleep_for(std::chrono::microseconds(delayUs(rng)));
        kill(pid, SIGKILL);
        int status = 0;
        ASSERT_EQ(waitpid(pid, &status, 0), pid);
        EXPECT_TRUE(WIFSIGNALED(status)) << "writer exited with " << WEXITSTATUS(status);
        // The child is reaped, so its write end is closed and this collects whatever was still in
        // the pipe.
        readAtLeast(fds[0], bytes, SIZE_MAX, 10000);
        close(fds[0]);

        for (size_t at = 0; at + sizeof(int) <= bytes.size(); at += sizeof(int)) {
            int i = 0;
            std::memcpy(&i, bytes.data() + at, sizeof i);
            acked[round].push_back(i);
        }
        if (round % 4 != 0) {
            EXPECT_FALSE(acked[round].empty());
        }

        // Limits the error check below to what recovery after this kill logs.
        engine::Log::ClearRecent();
        {
            auto store = PreferenceStore::Open(path);
            ASSERT_FALSE(store->InMemory());
            EXPECT_FALSE(engine::Log::Contains("", engine::Log::Level::Error));
            for (int r = 0; r <= round; ++r)
                for (int i : acked[r])
                    ASSERT_EQ(store->GetInt(key(r, i)), value(r, i)) << "acknowledged " << key(r, i) << " lost";
        }
        EXPECT_EQ(quickCheck(path), "ok");
    }
}

}  // namespace
