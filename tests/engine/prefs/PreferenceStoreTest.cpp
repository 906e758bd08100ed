/*
 * Drives the preference store through real SQLite files in temporary folders: round trips, damaged
 * files, failing writes, batches, kills and path choice. A typical fault test opens a store,
 * breaks something underneath it, reads the values back through the same store, then lifts the
 * fault, closes the store and opens the path again to see what reached the file. Faults come from
 * a switchable file layer or from a second connection holding a lock. The log is shared by the
 * tests, so it is cleared before the step whose messages are checked. The fault layer must outlive
 * the stores opened through it, which fixes the order of the locals.
 */
#include "engine/core/Scene.h"
#include "engine/prefs/PreferenceStore.h"

#include "engine/core/Log.h"
#include "tests/engine/TestProduct.h"
#include "tests/engine/prefs/FaultyVfs.h"
#include "tests/engine/prefs/TempDir.h"

#include <gtest/gtest.h>
#include <sqlite3.h>
#include <stdlib.h>

#include <algorithm>
#include <chrono>
#include <climits>
#include <filesystem>
#include <fstream>
#include <functional>
#include <iterator>
#include <memory>
#include <optional>
#include <utility>
#include <vector>

namespace {

namespace fs = std::filesystem;
using engine::PreferenceStore;
using engine::Log::Level;

// Reads raw bytes, with no newline translation, so two results can be compared exactly. A missing
// file gives an empty string, not an error.
std::string readFile(const std::string& path) {
    std::ifstream in(path, std::ios::binary);
    return {std::istreambuf_iterator<char>(in), {}};
}

void writeFile(const std::string& path, const std::string& bytes) {
    // The stream is a temporary, so it is flushed and closed at the end of this statement and a
    // store opened next sees all the bytes. Missing parent folders are not created.
    std::ofstream(path, std::ios::binary | std::ios::trunc) << bytes;
}

// Both texts must occur in the same error line; two lines holding one each do not count. With `b`
// left out, `a` alone decides.
bool loggedError(const std::string& a, const std::string& b = {}) {
    for (const auto& line : engine::Log::Recent())
        if (line.level == Level::Error && line.text.find(a) != std::string::npos &&
            line.text.find(b) != std::string::npos)
            return true;
    return false;
}

bool anyErrorLogged() { return engine::Log::Contains("", Level::Error); }

// Uses a plain connection of its own and closes it before returning, so no lock is left for the
// store to meet. sqlite3_open creates a missing file, which the foreign-database case relies on. A
// failed ASSERT here leaves this helper, not the calling test.
void rawExec(const std::string& path, const char* sql) {
    sqlite3* db = nullptr;
    ASSERT_EQ(sqlite3_open(path.c_str(), &db), SQLITE_OK);
    EXPECT_EQ(sqlite3_exec(db, sql, nullptr, nullptr, nullptr), SQLITE_OK) << sqlite3_errmsg(db);
    sqlite3_close(db);
}

class PreferenceStoreTest : public ::testing::Test {
protected:
    // Log lines outlive a test, so without this an error from an earlier one would fail the checks
    // that expect none.
    void SetUp() override { engine::Log::ClearRecent(); }

    // Declared before `path`, whose initializer calls it; members are initialized in declaration
    // order.
    tw::test::TempDir dir;
    std::string path = dir.File("prefs.sqlite");
};

// The getters cannot tell a missing key from a stored 0 or empty text; HasKey is what separates
// them. A miss is also normal, so it must not log an error.
TEST_F(PreferenceStoreTest, MissingKeysReadAsZeroAndEmpty) {
    auto store = PreferenceStore::Open(path);
    EXPECT_EQ(store->Path(), path);
    EXPECT_FALSE(store->InMemory());
    EXPECT_EQ(store->GetInt("missing"), 0);
    EXPECT_EQ(store->GetString("missing"), "");
    EXPECT_FALSE(store->HasKey("missing"));
    EXPECT_FALSE(anyErrorLogged());
}

TEST_F(PreferenceStoreTest, ValuesRoundTripAndSurviveReopenInNewFolder) {
    const std::string nested = dir.File("not/yet/there/prefs.sqlite");
    const std::vector<std::pair<std::string, int>> ints = {
        {"zero", 0}, {"one", 1}, {"minus", -1}, {"min", INT_MIN}, {"max", INT_MAX}};
    // The utf8 literal is split before "ek" because a hex escape takes in every hex digit that
    // follows, and 'e' is one. The inner nul needs the explicit length 3, or the string would end
    // after "a". "digits" shows that a text is not converted: GetInt on "123" gives 0.
    const std::vector<std::pair<std::string, std::string>> texts = {
        {"empty", ""},
        {"plain", "hello"},
        {"utf8", "\xc3\xa7i\xc3\xa7" "ek \xe8\x89\xb2"},
        {"inner nul", std::string("a\0b", 3)},
        {"digits", "123"},
        {"long", std::string(100000, 'x')},
    };
    // Runs on the store that wrote the values and again on the reopened one, so a value that is
    // right in memory but stored wrongly shows in the second pass.
    auto expectAll = [&](const PreferenceStore& s) {
        for (const auto& [k, v] : ints) {
            EXPECT_TRUE(s.HasKey(k)) << k;
            EXPECT_EQ(s.GetInt(k), v) << k;
            EXPECT_EQ(s.GetString(k), "") << k << " holds an int";
        }
        for (const auto& [k, v] : texts) {
            EXPECT_TRUE(s.HasKey(k)) << k;
            EXPECT_EQ(s.GetString(k), v) << k;
            EXPECT_EQ(s.GetInt(k), 0) << k << " holds a text";
        }
        // A default string_view has a null data pointer, and SQLite binds a null text pointer as
        // NULL. The key must still exist and read as an empty text.
        EXPECT_TRUE(s.HasKey("null view"));
        EXPECT_EQ(s.GetString("null view"), "");
    };
    {
        auto store = PreferenceStore::Open(nested);
        // Three folder levels are missing, and Open has to create them. Without this check a fall
        // back to memory would pass the first round and fail only after the reopen, far from the
        // cause.
        ASSERT_FALSE(store->InMemory());
        for (const auto& [k, v] : ints) ASSERT_TRUE(store->SetInt(k, v)) << k;
        for (const auto& [k, v] : texts) ASSERT_TRUE(store->SetString(k, v)) << k;
        ASSERT_TRUE(store->SetString("null view", std::string_view{}));
        expectAll(*store);
    }
    auto reopened = PreferenceStore::Open(nested);
    EXPECT_EQ(reopened->Path(), nested);
    expectAll(*reopened);
    EXPECT_FALSE(anyErrorLogged());
}

// A key has one value of one kind. Setting the other kind must drop the old value, so the getter
// of the former kind goes back to its default instead of returning something stale.
TEST_F(PreferenceStoreTest, WritingOtherKindReplacesValue) {
    auto store = PreferenceStore::Open(path);
    ASSERT_TRUE(store->SetInt("k", 5));
    ASSERT_TRUE(store->SetString("k", "five"));
    EXPECT_EQ(store->GetInt("k"), 0);
    EXPECT_EQ(store->GetString("k"), "five");
    ASSERT_TRUE(store->SetInt("k", 6));
    EXPECT_EQ(store->GetInt("k"), 6);
    EXPECT_EQ(store->GetString("k"), "");
}

TEST_F(PreferenceStoreTest, KeysWithQuotesAndSqlAreJustKeys) {
    const std::vector<std::string> keys = {
        "'; DROP TABLE x; --", "'; DROP TABLE prefs; --", "it's", "\"quoted\"", "a%b_c*", "", "line\nbreak"};
    {
        auto store = PreferenceStore::Open(path);
        // This key would vanish if the text of one of the keys below ran as SQL and dropped the
        // table.
        ASSERT_TRUE(store->SetInt("canary", 42));
        for (size_t i = 0; i < keys.size(); ++i) {
            ASSERT_TRUE(store->SetString(keys[i], keys[i] + "') --")) << keys[i];
            // Counts from 1, so the seven keys hold 1 to 7 and none can be mistaken for the 0 that
            // a missing key reads as. The empty key gets "#n" as its partner.
            ASSERT_TRUE(store->SetInt(keys[i] + "#n", static_cast<int>(i) + 1)) << keys[i];
        }
    }
    auto store = PreferenceStore::Open(path);
    EXPECT_EQ(store->GetInt("canary"), 42);
    for (size_t i = 0; i < keys.size(); ++i) {
        EXPECT_EQ(store->GetString(keys[i]), keys[i] + "') --") << keys[i];
        EXPECT_EQ(store->GetInt(keys[i] + "#n"), static_cast<int>(i) + 1) << keys[i];
    }
    // "it's" must not have been cut at its quote and stored as "it".
    EXPECT_FALSE(store->HasKey("it"));
    EXPECT_FALSE(anyErrorLogged());
}

// One way a file can be unusable: `make` leaves it at the given path, and `movedAside` tells
// whether Open must set it aside or may use it in place.
struct Damage {
    const char* name;
    std::function<void(const std::string& path)> make;
    bool movedAside;
};

TEST_F(PreferenceStoreTest, DamagedFileIsMovedAsideWithCompanions) {
    const std::vector<Damage> cases = {
        {"garbage",
         [](const std::string& p) {
             // The phrase is 24 bytes long, so the loop stops after 342 rounds at 8208 bytes, the
             // first size not below 8192.
             std::string junk;
             while (junk.size() < 8192) junk += "this is not a database; ";
             writeFile(p, junk);
         },
         true},
        {"truncated database",
         [](const std::string& p) {
             {
                 auto store = PreferenceStore::Open(p);
                 // 300 values of 200 bytes come to 60000 bytes before any overhead, so the
                 // database spans many pages and halving the file cuts real content.
                 for (int i = 0; i < 300; ++i) store->SetString("key" + std::to_string(i), std::string(200, 'v'));
             }
             // The cut below is meant to destroy data. Were the rows still in a -wal, halving the
             // main file would not show that.
             ASSERT_FALSE(fs::exists(p + "-wal")) << "closing should have checkpointed";
             fs::resize_file(p, fs::file_size(p) / 2);
         },
         true},
        {"database of another program",
         [](const std::string& p) { rawExec(p, "CREATE TABLE prefs(a, b); INSERT INTO prefs VALUES(1, 2);"); },
         true},
        {"empty file", [](const std::string& p) { writeFile(p, ""); }, false},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        tw::test::TempDir caseDir;
        const std::string p = caseDir.File("prefs.sqlite");
        c.make(p);
        // Taken before Open touches the file, so the copy set aside can be compared byte for byte.
        const std::string original = readFile(p);
        if (c.movedAside) {
            // Planted companions must travel with the damaged file. Left behind, they would lie
            // next to the new database, which uses the same names.
            writeFile(p + "-wal", "wal bytes");
            writeFile(p + "-shm", "shm bytes");
        }
        engine::Log::ClearRecent();

        auto store = PreferenceStore::Open(p);
        EXPECT_EQ(store->Path(), p);
        ASSERT_FALSE(store->InMemory());
        // In the truncated case key1 was stored before the cut; the new store starts empty and
        // salvages nothing.
        EXPECT_EQ(store->GetString("key1"), "");
        ASSERT_TRUE(store->SetInt("after", 7));

        std::vector<std::string> aside;
        for (const auto& e : fs::directory_iterator(caseDir.Path()))
            if (e.path().filename().string().starts_with("prefs.sqlite.corrupt-")) aside.push_back(e.path().string());
        // SQLite takes a file of zero length as a new database, so nothing is moved and nothing is
        // reported.
        if (!c.movedAside) {
            EXPECT_TRUE(aside.empty());
            EXPECT_FALSE(anyErrorLogged());
            continue;
        }
        ASSERT_EQ(aside.size(), 3u);
        // The bare name is a prefix of the other two and sorts first; then "-shm" comes before
        // "-wal". The indexes below depend on this order.
        std::sort(aside.begin(), aside.end());
        const std::string moved = aside[0];
        EXPECT_EQ(aside[1], moved + "-shm");
        EXPECT_EQ(aside[2], moved + "-wal");
        EXPECT_EQ(readFile(moved), original);
        EXPECT_EQ(readFile(moved + "-wal"), "wal bytes");
        EXPECT_TRUE(loggedError(p, moved)) << "the log names the file and where it went";

        // Closing first puts the replacement to the test: it must open as a sound file that holds
        // 7, with no second move and no new error.
        store.reset();
        engine::Log::ClearRecent();
        auto fresh = PreferenceStore::Open(p);
        EXPECT_EQ(fresh->GetInt("after"), 7);
        EXPECT_FALSE(anyErrorLogged());
    }
}

// Both opens can fall within one second, so a name built from the time in seconds alone would let
// the second copy replace the first.
TEST_F(PreferenceStoreTest, DamageTwiceInOneSecondKeepsBothCopies) {
    for (const char* junk : {"first junk", "second junk"}) {
        // The padding makes the files 4106 and 4107 bytes long. It repeats the first letter, 'f'
        // or 's', so sorting the contents puts the first junk ahead of the second.
        writeFile(path, std::string(4096, junk[0]) + junk);
        ASSERT_FALSE(PreferenceStore::Open(path)->InMemory());
    }
    std::vector<std::string> copies;
    for (const auto& e : fs::directory_iterator(dir.Path()))
        if (e.path().filename().string().starts_with("prefs.sqlite.corrupt-")) copies.push_back(readFile(e.path()));
    std::sort(copies.begin(), copies.end());
    ASSERT_EQ(copies.size(), 2u);
    EXPECT_TRUE(copies[0].ends_with("first junk"));
    EXPECT_TRUE(copies[1].ends_with("second junk"));
}

TEST_F(PreferenceStoreTest, FallsBackToMemoryWhenNoFileCanBeMade) {
    const std::string blocker = dir.File("blocker");
    writeFile(blocker, "a file where a folder should be");
    // A regular file cannot act as a folder, so this path fails even for root, where removing
    // permissions would not be enough.
    const std::string p = blocker + "/prefs.sqlite";

    auto store = PreferenceStore::Open(p);
    EXPECT_TRUE(store->InMemory());
    // Path tells callers that nothing will be kept, while the error line still names the path that
    // was asked for.
    EXPECT_EQ(store->Path(), PreferenceStore::kInMemory);
    EXPECT_TRUE(loggedError(p));
    EXPECT_TRUE(store->SetInt("k", 3));
    EXPECT_EQ(store->GetInt("k"), 3);
    EXPECT_EQ(readFile(blocker), "a file where a folder should be");
}

int errorLines() {
    int n = 0;
    for (const auto& line : engine::Log::Recent()) n += line.level == Level::Error;
    return n;
}

// Matches the mark anywhere in the name, so companions moved along with a file are listed as
// entries of their own.
std::vector<std::string> movedAside(const std::string& folder) {
    std::vector<std::string> out;
    for (const auto& e : fs::directory_iterator(folder))
        if (e.path().filename().string().find(".corrupt-") != std::string::npos) out.push_back(e.path().string());
    return out;
}

// Another process's connection to the store's file, holding its write lock while it lives.
class Locker {
public:
    // BEGIN IMMEDIATE takes the write lock at once; a plain BEGIN would take none until its first
    // write, and the store could slip in before it. A caller can pass another statement for a
    // stronger lock.
    Locker(const std::string& path, const char* begin = "BEGIN IMMEDIATE") {
        EXPECT_EQ(sqlite3_open(path.c_str(), &db_), SQLITE_OK);
        EXPECT_EQ(sqlite3_exec(db_, begin, nullptr, nullptr, nullptr), SQLITE_OK) << sqlite3_errmsg(db_);
    }
    // The rollback ends the transaction without changing the file, so what a test finds there
    // afterwards was written by the store.
    ~Locker() {
        sqlite3_exec(db_, "ROLLBACK", nullptr, nullptr, nullptr);
        sqlite3_close(db_);
    }
    Locker(const Locker&) = delete;
    Locker& operator=(const Locker&) = delete;

private:
    sqlite3* db_ = nullptr;
};

// A way for the file to stop taking writes, switched on and off again.
struct Fault {
    const char* name;
    std::function<std::function<void()>(const std::string& path, tw::test::FaultyVfs& vfs)> start;  // returns the end
    // Whether the fault makes SQLite wait. A lock is waited for up to the busy timeout, while a
    // full disk fails at once, so the expected timeout count differs.
    bool waitsForLock;
};

const std::vector<Fault>& writeFaults() {
    static const std::vector<Fault> faults = {
        {"disk full",
         [](const std::string&, tw::test::FaultyVfs& vfs) {
             vfs.diskFull = true;
             return std::function<void()>([&vfs] { vfs.diskFull = false; });
         },
         false},
        {"locked by another process",
         [](const std::string& path, tw::test::FaultyVfs&) {
             // std::function needs a copyable callable and Locker cannot be copied, hence the
             // shared pointer. Once this function returns, the closure holds the last reference,
             // so calling it destroys the Locker and frees the lock.
             auto lock = std::make_shared<Locker>(path);
             return std::function<void()>([lock]() mutable { lock.reset(); });
         },
         true},
    };
    return faults;
}

TEST_F(PreferenceStoreTest, FailingWritesAreHeldInMemoryAndWrittenLater) {
    for (const Fault& f : writeFaults()) {
        SCOPED_TRACE(f.name);
        // Declared ahead of the store and the lock, because locals are destroyed in reverse order
        // and both have connections that run through this layer.
        tw::test::FaultyVfs vfs;
        tw::test::TempDir caseDir;
        const std::string p = caseDir.File("prefs.sqlite");
        auto store = PreferenceStore::Open(p);
        int committed = 0;  // the hook hears of writes that reached the file, and only of those
        store->SetCommittedHook([&] { ++committed; });
        ASSERT_TRUE(store->SetInt("kept", 1));
        EXPECT_EQ(committed, 1);
        // An hour keeps retries out of the loop below, so the counters do not depend on how fast
        // the test runs.
        store->SetRetryDelay(std::chrono::hours(1));
        auto end = f.start(p, vfs);
        engine::Log::ClearRecent();

        for (int i = 0; i < 200; ++i) {
            // False means not in the file yet, not lost: the reads right after must return the new
            // value.
            EXPECT_FALSE(store->SetInt("k", i));
            EXPECT_FALSE(store->SetString("t", "v" + std::to_string(i)));
            ASSERT_EQ(store->GetInt("k"), i);
            ASSERT_EQ(store->GetString("t"), "v" + std::to_string(i));
        }
        EXPECT_TRUE(store->HasKey("t"));
        EXPECT_EQ(store->GetString("k"), "") << "a held int is still an int";
        EXPECT_EQ(store->GetInt("kept"), 1) << "values already in the file still read";
        EXPECT_EQ(errorLines(), 1) << "the failure is reported once, not once per write";
        EXPECT_TRUE(store->Degraded());
        EXPECT_NE(store->Warning().find(p), std::string::npos) << store->Warning();
        auto stats = store->GetStats();
        // 200 rounds with two writes each.
        EXPECT_EQ(stats.failedWrites, 400);
        EXPECT_EQ(stats.retries, 0) << "no retry before the back-off";
        EXPECT_EQ(stats.fullBusyTimeouts, f.waitsForLock ? 1 : 0) << "the busy timeout is paid once, not per write";

        // Back-off over: every write now retries, and a retry waits only briefly for the lock.
        store->SetRetryDelay(std::chrono::milliseconds(0));
        // Ends with k = 209, while t stays at v199 from the loop above. The reopened store must
        // show exactly these, the newest value held for each key.
        for (int i = 0; i < 10; ++i) EXPECT_FALSE(store->SetInt("k", 200 + i));
        stats = store->GetStats();
        EXPECT_EQ(stats.retries, 10);
        EXPECT_EQ(stats.fullBusyTimeouts, f.waitsForLock ? 1 : 0);
        EXPECT_EQ(errorLines(), 1);
        EXPECT_EQ(committed, 1) << "held writes are not in the file";

        end();
        EXPECT_TRUE(store->SetInt("last", 7)) << "the next write stores everything held";
        // One commit carries k, t and last together, so the hook runs once for the three of them
        // and the count goes from 1 to 2.
        EXPECT_EQ(committed, 2);
        EXPECT_FALSE(store->Degraded());
        EXPECT_EQ(store->Warning(), "");
        store.reset();
        auto reopened = PreferenceStore::Open(p);
        EXPECT_EQ(reopened->GetInt("k"), 209);
        EXPECT_EQ(reopened->GetString("t"), "v199");
        EXPECT_EQ(reopened->GetInt("kept"), 1);
        EXPECT_EQ(reopened->GetInt("last"), 7);
        EXPECT_EQ(errorLines(), 1);
    }
}

TEST_F(PreferenceStoreTest, HeldValuesAreWrittenWhenTheStoreCloses) {
    tw::test::FaultyVfs vfs;
    auto store = PreferenceStore::Open(path);
    store->SetRetryDelay(std::chrono::hours(1));
    vfs.diskFull = true;
    // With the retry an hour away, nothing but closing the store can bring this value to the file.
    EXPECT_FALSE(store->SetInt("k", 5));
    vfs.diskFull = false;
    store.reset();
    EXPECT_EQ(PreferenceStore::Open(path)->GetInt("k"), 5);
}

TEST_F(PreferenceStoreTest, ABatchReadsBackAtOnceAndReachesTheFileWhole) {
    auto store = PreferenceStore::Open(path);
    ASSERT_TRUE(store->SetInt("gold", 100));
    // Looks through a separate read-only connection, which sees committed data alone, whereas the
    // store's own getters also see an open batch. A missing key gives -1, which no key in this
    // test holds.
    auto fileHolds = [&](const char* key) {
        sqlite3* db = nullptr;
        EXPECT_EQ(sqlite3_open_v2(path.c_str(), &db, SQLITE_OPEN_READONLY, nullptr), SQLITE_OK);
        sqlite3_stmt* s = nullptr;
        sqlite3_prepare_v2(db, "SELECT value FROM prefs WHERE key = ?1", -1, &s, nullptr);
        sqlite3_bind_text(s, 1, key, -1, SQLITE_STATIC);
        const int v = sqlite3_step(s) == SQLITE_ROW ? sqlite3_column_int(s, 0) : -1;
        sqlite3_finalize(s);
        sqlite3_close(db);
        return v;
    };
    {
        PreferenceStore::Batch outer(*store);
        // Inside a batch, true means the value was taken; the file changes at the outer Commit.
        EXPECT_TRUE(store->SetInt("gold", 50));
        {
            PreferenceStore::Batch inner(*store);
            EXPECT_TRUE(store->SetInt("hammers", 3));
            EXPECT_TRUE(store->SetString("day", "20270115"));
        }
        EXPECT_EQ(store->GetInt("gold"), 50);
        EXPECT_EQ(store->GetInt("hammers"), 3);
        EXPECT_EQ(store->GetString("day"), "20270115");
        EXPECT_EQ(fileHolds("gold"), 100) << "an inner batch does not end the outer one";
        EXPECT_EQ(fileHolds("hammers"), -1);
        EXPECT_TRUE(outer.Commit());
        EXPECT_EQ(fileHolds("gold"), 50);
        EXPECT_EQ(fileHolds("hammers"), 3);
        EXPECT_TRUE(store->SetInt("after", 1)) << "a write after the batch is committed on its own";
    }
    EXPECT_EQ(fileHolds("after"), 1);
    EXPECT_FALSE(anyErrorLogged());
}

// A kill before any write of the commit, or in place of any one of them, keeps the batch whole
// or drops it whole; single writes lose the second key when the kill falls between them.
TEST_F(PreferenceStoreTest, AKillAtAnyWriteKeepsABatchWholeOrDropsIt) {
    for (const bool batched : {true, false}) {
        SCOPED_TRACE(batched ? "batch" : "single writes");
        bool tornSeen = false;
        bool lastWhole = false;
        for (int at = 1; at < 40 && !lastWhole; ++at) {
            SCOPED_TRACE("killed at write " + std::to_string(at));
            tw::test::TempDir caseDir;
            const std::string p = caseDir.File("prefs.sqlite");
            {
                auto store = PreferenceStore::Open(p);
                ASSERT_TRUE(store->SetInt("gold", 1000));
                ASSERT_TRUE(store->SetInt("hammers", 0));
            }
            // A kill must end a real process, so each attempt runs in a fork. The child builds its
            // own fault layer, and the parent's connections stay out of reach.
            const int code = tw::test::RunInChild([&] {
                tw::test::FaultyVfs vfs;
                auto store = PreferenceStore::Open(p);
                // Set after Open, so writes made while opening do not count and `at` = 1 is the
                // first write of the changes under test.
                vfs.exitAtWrite = at;
                std::optional<PreferenceStore::Batch> batch;
                if (batched) batch.emplace(*store);
                store->SetInt("gold", 0);
                store->SetInt("hammers", 3);
                if (batch) batch->Commit();
                // Leaves without running destructors, so neither the batch nor the store can write
                // more on the way out. Exit code 0 then means the changes took fewer than `at`
                // writes.
                _exit(0);
            });
            ASSERT_TRUE(code == 0 || code == tw::test::FaultyVfs::kKilled) << code;
            auto store = PreferenceStore::Open(p);
            const int gold = store->GetInt("gold"), hammers = store->GetInt("hammers");
            // Gold 1000 with hammers 0 is the old state, gold 0 with hammers 3 the new one. Gold 0
            // with hammers 0 is neither: paid for, but not received.
            const bool before = gold == 1000 && hammers == 0, after = gold == 0 && hammers == 3;
            if (batched) {
                EXPECT_TRUE(before || after) << gold << " gold, " << hammers << " hammers";
            }
            tornSeen = tornSeen || (!before && !after);
            // The first run that is not killed ends the search, as a higher `at` would only repeat
            // it. The limit of 40 stops the loop if that never comes.
            lastWhole = code == 0;
            if (code == 0) {
                EXPECT_TRUE(after);
            }
        }
        EXPECT_TRUE(lastWhole) << "the child ran to its end at last";
        // Single writes must be seen torn at least once. This proves that the kill points reach
        // the gap between the two keys, without which the batch result would mean little.
        EXPECT_EQ(tornSeen, !batched);
    }
}

TEST_F(PreferenceStoreTest, ABatchThatCannotBeWrittenIsHeldWholeAndWrittenTogether) {
    tw::test::FaultyVfs vfs;
    auto store = PreferenceStore::Open(path);
    store->SetRetryDelay(std::chrono::hours(1));
    ASSERT_TRUE(store->SetInt("gold", 1000));
    vfs.diskFull = true;
    {
        PreferenceStore::Batch batch(*store);
        // The results of the two writes are ignored on purpose; the failure shows at Commit, where
        // the file is first written.
        store->SetInt("gold", 0);
        store->SetInt("hammers", 3);
        EXPECT_FALSE(batch.Commit());
    }
    EXPECT_TRUE(store->Degraded());
    EXPECT_EQ(store->GetInt("gold"), 0);
    EXPECT_EQ(store->GetInt("hammers"), 3);
    // The batch is reported as one failure covering both keys, not as a line for each.
    EXPECT_TRUE(loggedError("cannot write 2 key(s)"));
    vfs.diskFull = false;
    // Flush does not wait for the hour of back-off set above.
    EXPECT_TRUE(store->Flush());
    store.reset();
    auto reopened = PreferenceStore::Open(path);
    EXPECT_EQ(reopened->GetInt("gold"), 0);
    EXPECT_EQ(reopened->GetInt("hammers"), 3);
}

// Companions left without write permission by a run on a read-only file: the next run makes them
// writable again, so its writes commit (as root the modes are what shows the repair).
TEST_F(PreferenceStoreTest, CompanionsLeftReadOnlyAreMadeWritableAgain) {
    {
        auto first = PreferenceStore::Open(path);
        ASSERT_TRUE(first->SetInt("gold", 100));
    }
    // The main file still says 100 and the -wal says 250, so reading 250 later proves that the
    // companion was used and not thrown away.
    tw::test::WriteIntoWal(path, "UPDATE prefs SET value = 250 WHERE key = 'gold'");
    { std::ofstream(path + "-shm") << ""; }  // left by the read-only run too
    for (const char* suffix : {"-wal", "-shm"}) {
        ASSERT_TRUE(fs::exists(path + suffix)) << suffix;
        fs::permissions(path + suffix, fs::perms::owner_read | fs::perms::group_read | fs::perms::others_read);
    }
    // The database file's own mode is the one its companions are expected to get back.
    const fs::perms mode = fs::status(path).permissions();
    {
        auto store = PreferenceStore::Open(path);
        EXPECT_FALSE(store->Degraded());
        EXPECT_EQ(store->GetInt("gold"), 250) << "the companions' content is kept";
        EXPECT_TRUE(store->SetInt("gold", 300));
        EXPECT_FALSE(store->Degraded());
        // Checked while the store is open, since SQLite removes both companions when the last
        // connection closes cleanly.
        for (const char* suffix : {"-wal", "-shm"}) EXPECT_EQ(fs::status(path + suffix).permissions(), mode) << suffix;
    }
    EXPECT_EQ(PreferenceStore::Open(path)->GetInt("gold"), 300);
    EXPECT_FALSE(anyErrorLogged());
}

// A sound save file that cannot be written when the game starts.
struct StartFault {
    const char* name;
    bool rollbackJournal;  // the file is switched out of WAL first, so opening it must write
    bool inWal;            // the last write is still in the -wal, not in the file itself
    std::function<std::function<void()>(const std::string& path, tw::test::FaultyVfs& vfs)> start;
    bool readable;  // its values can still be read
};

TEST_F(PreferenceStoreTest, SoundFileThatCannotBeWrittenAtStartIsKeptAndWrittenLater) {
    const std::vector<StartFault> faults = {
        {"read-only file", false, false,
         [](const std::string&, tw::test::FaultyVfs& vfs) {
             vfs.readOnly = true;
             return std::function<void()>([&vfs] { vfs.readOnly = false; });
         },
         true},
        {"read-only folder, no -shm can be made", false, true,
         [](const std::string& p, tw::test::FaultyVfs& vfs) {
             // Limits the faults to the case's folder; files opened elsewhere, or without a name,
             // keep working.
             vfs.only = fs::path(p).parent_path().string();
             // The layer looks at this flag when a file is opened, so it has to be set before the
             // store opens.
             vfs.readOnly = true;
             vfs.noShm = true;
             return std::function<void()>([&vfs] {
                 vfs.readOnly = false;
                 vfs.noShm = false;
             });
         },
         true},
        {"disk full", true, false,
         [](const std::string&, tw::test::FaultyVfs& vfs) {
             vfs.diskFull = true;
             return std::function<void()>([&vfs] { vfs.diskFull = false; });
         },
         true},
        {"write-locked by another process", true, false,
         [](const std::string& p, tw::test::FaultyVfs&) {
             auto lock = std::make_shared<Locker>(p);
             return std::function<void()>([lock]() mutable { lock.reset(); });
         },
         true},
        {"locked for reading too", true, false,
         [](const std::string& p, tw::test::FaultyVfs&) {
             auto lock = std::make_shared<Locker>(p, "BEGIN EXCLUSIVE");
             return std::function<void()>([lock]() mutable { lock.reset(); });
         },
         true},
    };
    for (const StartFault& f : faults) {
        SCOPED_TRACE(f.name);
        tw::test::FaultyVfs vfs;
        tw::test::TempDir caseDir;
        const std::string p = caseDir.File("prefs.sqlite");
        {
            auto first = PreferenceStore::Open(p);
            ASSERT_TRUE(first->SetInt("gold", 100));
            // With the later update held in the -wal, the main file has "older" and the -wal has
            // "old". Reading "old" shows that the -wal was taken into account.
            ASSERT_TRUE(first->SetString("name", f.inWal ? "older" : "old"));
        }
        if (f.inWal) tw::test::WriteIntoWal(p, "UPDATE prefs SET value = 'old' WHERE key = 'name'");
        // The journal mode is stored in the file, so it still holds when the store opens it later.
        if (f.rollbackJournal) rawExec(p, "PRAGMA journal_mode = DELETE");
        // Taken after the preparations and before the fault, so any later difference is the
        // store's doing.
        const std::string before = readFile(p);
        auto end = f.start(p, vfs);
        engine::Log::ClearRecent();

        auto store = PreferenceStore::Open(p);
        EXPECT_FALSE(store->InMemory());
        EXPECT_EQ(store->Path(), p);
        EXPECT_TRUE(store->Degraded());
        const std::string warning = store->Warning();
        EXPECT_NE(warning.find(p), std::string::npos) << warning;
        // A sound file that cannot be written at start is logged as a warning. The log is not
        // cleared again in this case, so the last check also covers the two refused writes below.
        EXPECT_TRUE(engine::Log::Contains(warning, Level::Warning));
        EXPECT_FALSE(anyErrorLogged());
        EXPECT_EQ(store->GetInt("gold"), f.readable ? 100 : 0);
        EXPECT_EQ(store->GetString("name"), f.readable ? "old" : "");
        EXPECT_FALSE(store->SetInt("gold", 150));
        EXPECT_FALSE(store->SetString("new", "x"));
        EXPECT_EQ(store->GetInt("gold"), 150);
        EXPECT_EQ(store->GetString("new"), "x");
        EXPECT_EQ(readFile(p), before) << "the file is left as it was";
        // Trouble with writing must not be taken for damage, or a good save would be set aside and
        // the player would start from nothing.
        EXPECT_TRUE(movedAside(caseDir.Path()).empty());

        end();
        // In the read-only cases the existing connection stays read-only after the flag is
        // cleared, as the flag acts at opening. Flush can succeed there only through a newly
        // opened file.
        EXPECT_TRUE(store->Flush());
        EXPECT_FALSE(store->Degraded());
        EXPECT_EQ(store->Warning(), "");
        store.reset();
        auto reopened = PreferenceStore::Open(p);
        EXPECT_FALSE(reopened->Degraded());
        // A session that could not see the file's values must not overwrite them.
        EXPECT_EQ(reopened->GetInt("gold"), f.readable ? 150 : 100);
        EXPECT_EQ(reopened->GetString("name"), "old");
        EXPECT_EQ(reopened->GetString("new"), "x");
        EXPECT_FALSE(anyErrorLogged());
    }
}

// Sets an environment variable, or unsets it when `value` is null, and puts the former state back
// at the end of the scope. It keeps the `name` pointer, not a copy, so the name must outlive the
// object; the uses here pass literals.
class ScopedEnv {
public:
    ScopedEnv(const char* name, const char* value) : name_(name) {
        // Copied before the change, because setenv may invalidate the pointer that getenv
        // returned.
        if (const char* old = getenv(name)) old_ = old;
        value ? setenv(name, value, 1) : unsetenv(name);
    }
    ~ScopedEnv() { old_ ? setenv(name_, old_->c_str(), 1) : unsetenv(name_); }
    ScopedEnv(const ScopedEnv&) = delete;
    ScopedEnv& operator=(const ScopedEnv&) = delete;

private:
    const char* name_;
    // Empty means the variable was not set, which differs from being set to an empty text; the
    // destructor restores each state as it was.
    std::optional<std::string> old_;
};

TEST_F(PreferenceStoreTest, DefaultPathPrecedence) {
    // The per-user folder is redirected into the temp dir so the player's is never created.
    ScopedEnv xdg("XDG_DATA_HOME", dir.Path().c_str());
    twtest::ScopedProduct product;  // the folder and the variable are named by the product
    const std::string user = dir.Path() + "/Testbed/testbed/prefs.sqlite";
    struct Case {
        std::vector<std::string> args;
        const char* env;
        std::string expected;
    };
    // The flag beats the variable, and the variable beats the per-user folder. An empty value
    // counts as none, a trailing --prefs without a value is passed over, and of two flags the last
    // one wins.
    const std::vector<Case> cases = {
        {{"game"}, nullptr, user},
        {{"game"}, "", user},
        {{"game"}, "/env/p", "/env/p"},
        {{"game", "--prefs", "/flag/p"}, "/env/p", "/flag/p"},
        {{"game", "--prefs=/flag/q"}, nullptr, "/flag/q"},
        {{"game", "--prefs", "/a", "--prefs", "/b"}, nullptr, "/b"},
        {{"game", "--prefs"}, "/env/p", "/env/p"},
        {{"game", "--prefs="}, nullptr, user},
    };
    for (const auto& c : cases) {
        // Lives for one round, so a case with a null `env` really runs without the variable.
        ScopedEnv env("TESTBED_PREFS", c.env);
        std::vector<char*> argv;
        for (const auto& a : c.args) argv.push_back(const_cast<char*>(a.c_str()));
        // Ends the array with a null as main's argv does; the count passed below leaves it out.
        // For {"game", "--prefs"} the count is 2 and argv[2] is the null.
        argv.push_back(nullptr);
        EXPECT_EQ(PreferenceStore::DefaultPath(static_cast<int>(c.args.size()), argv.data()), c.expected)
            << testing::PrintToString(c.args) << " env " << (c.env ? c.env : "(unset)");
    }
}

TEST_F(PreferenceStoreTest, CurrentIsInMemoryUntilAStoreIsSetAndBelongsToItsScene) {
    auto scene = std::make_unique<engine::Scene>();
    auto& first = engine::Prefs::Current();
    EXPECT_TRUE(first.InMemory());
    ASSERT_TRUE(first.SetInt("k", 9));
    // Repeated calls must return the same store, or the 9 set above would be lost.
    EXPECT_EQ(&engine::Prefs::Current(), &first);
    EXPECT_EQ(engine::Prefs::Current().GetInt("k"), 9);

    // Replaces the scene's store, so `first` is not used from here on. The 9 held in memory is not
    // carried over, and k reads 0 from the new file.
    engine::Prefs::Use(PreferenceStore::Open(path));
    EXPECT_EQ(engine::Prefs::Current().Path(), path);
    EXPECT_EQ(engine::Prefs::Current().GetInt("k"), 0);
    {
        // The newest scene is the current one while it lives; when it ends, the earlier scene and
        // its file store are current again.
        engine::Scene other;  // its own store, not the first scene's
        EXPECT_TRUE(engine::Prefs::Current().InMemory());
    }
    EXPECT_EQ(engine::Prefs::Current().Path(), path);
    ASSERT_TRUE(engine::Prefs::Current().SetInt("k", 4));
    // The file is opened again on the next line, so the 4 must have reached it by the time the
    // scene is gone.
    scene.reset();  // closes the store with its scene
    EXPECT_EQ(PreferenceStore::Open(path)->GetInt("k"), 4);
}

}  // namespace
