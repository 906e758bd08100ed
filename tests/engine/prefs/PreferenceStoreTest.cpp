#include "engine/prefs/PreferenceStore.h"

#include "engine/core/Log.h"
#include "tests/engine/TestProduct.h"
#include "tests/engine/prefs/TempDir.h"

#include <gtest/gtest.h>
#include <sqlite3.h>
#include <stdlib.h>

#include <algorithm>
#include <climits>
#include <filesystem>
#include <fstream>
#include <functional>
#include <iterator>
#include <optional>
#include <utility>
#include <vector>

namespace {

namespace fs = std::filesystem;
using engine::PreferenceStore;
using engine::Log::Level;

std::string readFile(const std::string& path) {
    std::ifstream in(path, std::ios::binary);
    return {std::istreambuf_iterator<char>(in), {}};
}

void writeFile(const std::string& path, const std::string& bytes) {
    std::ofstream(path, std::ios::binary | std::ios::trunc) << bytes;
}

bool loggedError(const std::string& a, const std::string& b = {}) {
    for (const auto& line : engine::Log::Recent())
        if (line.level == Level::Error && line.text.find(a) != std::string::npos &&
            line.text.find(b) != std::string::npos)
            return true;
    return false;
}

bool anyErrorLogged() { return engine::Log::Contains("", Level::Error); }

void rawExec(const std::string& path, const char* sql) {
    sqlite3* db = nullptr;
    ASSERT_EQ(sqlite3_open(path.c_str(), &db), SQLITE_OK);
    EXPECT_EQ(sqlite3_exec(db, sql, nullptr, nullptr, nullptr), SQLITE_OK) << sqlite3_errmsg(db);
    sqlite3_close(db);
}

class PreferenceStoreTest : public ::testing::Test {
protected:
    void SetUp() override { engine::Log::ClearRecent(); }

    tw::test::TempDir dir;
    std::string path = dir.File("prefs.sqlite");
};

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
    const std::vector<std::pair<std::string, std::string>> texts = {
        {"empty", ""},
        {"plain", "hello"},
        {"utf8", "\xc3\xa7i\xc3\xa7" "ek \xe8\x89\xb2"},
        {"inner nul", std::string("a\0b", 3)},
        {"digits", "123"},
        {"long", std::string(100000, 'x')},
    };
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
        EXPECT_TRUE(s.HasKey("null view"));
        EXPECT_EQ(s.GetString("null view"), "");
    };
    {
        auto store = PreferenceStore::Open(nested);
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
        ASSERT_TRUE(store->SetInt("canary", 42));
        for (size_t i = 0; i < keys.size(); ++i) {
            ASSERT_TRUE(store->SetString(keys[i], keys[i] + "') --")) << keys[i];
            ASSERT_TRUE(store->SetInt(keys[i] + "#n", static_cast<int>(i) + 1)) << keys[i];
        }
    }
    auto store = PreferenceStore::Open(path);
    EXPECT_EQ(store->GetInt("canary"), 42);
    for (size_t i = 0; i < keys.size(); ++i) {
        EXPECT_EQ(store->GetString(keys[i]), keys[i] + "') --") << keys[i];
        EXPECT_EQ(store->GetInt(keys[i] + "#n"), static_cast<int>(i) + 1) << keys[i];
    }
    EXPECT_FALSE(store->HasKey("it"));
    EXPECT_FALSE(anyErrorLogged());
}

struct Damage {
    const char* name;
    std::function<void(const std::string& path)> make;
    bool movedAside;
};

TEST_F(PreferenceStoreTest, DamagedFileIsMovedAsideWithCompanions) {
    const std::vector<Damage> cases = {
        {"garbage",
         [](const std::string& p) {
             std::string junk;
             while (junk.size() < 8192) junk += "this is not a database; ";
             writeFile(p, junk);
         },
         true},
        {"truncated database",
         [](const std::string& p) {
             {
                 auto store = PreferenceStore::Open(p);
                 for (int i = 0; i < 300; ++i) store->SetString("key" + std::to_string(i), std::string(200, 'v'));
             }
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
        const std::string original = readFile(p);
        if (c.movedAside) {
            writeFile(p + "-wal", "wal bytes");
            writeFile(p + "-shm", "shm bytes");
        }
        engine::Log::ClearRecent();

        auto store = PreferenceStore::Open(p);
        EXPECT_EQ(store->Path(), p);
        ASSERT_FALSE(store->InMemory());
        EXPECT_EQ(store->GetString("key1"), "");
        ASSERT_TRUE(store->SetInt("after", 7));

        std::vector<std::string> aside;
        for (const auto& e : fs::directory_iterator(caseDir.Path()))
            if (e.path().filename().string().starts_with("prefs.sqlite.corrupt-")) aside.push_back(e.path().string());
        if (!c.movedAside) {
            EXPECT_TRUE(aside.empty());
            EXPECT_FALSE(anyErrorLogged());
            continue;
        }
        ASSERT_EQ(aside.size(), 3u);
        std::sort(aside.begin(), aside.end());
        const std::string moved = aside[0];
        EXPECT_EQ(aside[1], moved + "-shm");
        EXPECT_EQ(aside[2], moved + "-wal");
        EXPECT_EQ(readFile(moved), original);
        EXPECT_EQ(readFile(moved + "-wal"), "wal bytes");
        EXPECT_TRUE(loggedError(p, moved)) << "the log names the file and where it went";

        store.reset();
        engine::Log::ClearRecent();
        auto fresh = PreferenceStore::Open(p);
        EXPECT_EQ(fresh->GetInt("after"), 7);
        EXPECT_FALSE(anyErrorLogged());
    }
}

TEST_F(PreferenceStoreTest, DamageTwiceInOneSecondKeepsBothCopies) {
    for (const char* junk : {"first junk", "second junk"}) {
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
    const std::string p = blocker + "/prefs.sqlite";

    auto store = PreferenceStore::Open(p);
    EXPECT_TRUE(store->InMemory());
    EXPECT_EQ(store->Path(), PreferenceStore::kInMemory);
    EXPECT_TRUE(loggedError(p));
    EXPECT_TRUE(store->SetInt("k", 3));
    EXPECT_EQ(store->GetInt("k"), 3);
    EXPECT_EQ(readFile(blocker), "a file where a folder should be");
}

TEST_F(PreferenceStoreTest, FailedWriteReportsAndLaterWritesWork) {
    auto store = PreferenceStore::Open(path);
    ASSERT_TRUE(store->SetInt("k", 1));

    sqlite3* other = nullptr;
    ASSERT_EQ(sqlite3_open(path.c_str(), &other), SQLITE_OK);
    ASSERT_EQ(sqlite3_exec(other, "BEGIN IMMEDIATE", nullptr, nullptr, nullptr), SQLITE_OK);
    EXPECT_FALSE(store->SetInt("k", 2));  // waits out the busy timeout
    EXPECT_TRUE(loggedError("k", path));
    EXPECT_EQ(store->GetInt("k"), 1) << "readers are not blocked by a writer";
    sqlite3_exec(other, "ROLLBACK", nullptr, nullptr, nullptr);
    sqlite3_close(other);

    EXPECT_TRUE(store->SetInt("k", 3));
    EXPECT_EQ(store->GetInt("k"), 3);
}

class ScopedEnv {
public:
    ScopedEnv(const char* name, const char* value) : name_(name) {
        if (const char* old = getenv(name)) old_ = old;
        value ? setenv(name, value, 1) : unsetenv(name);
    }
    ~ScopedEnv() { old_ ? setenv(name_, old_->c_str(), 1) : unsetenv(name_); }
    ScopedEnv(const ScopedEnv&) = delete;
    ScopedEnv& operator=(const ScopedEnv&) = delete;

private:
    const char* name_;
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
        ScopedEnv env("TESTBED_PREFS", c.env);
        std::vector<char*> argv;
        for (const auto& a : c.args) argv.push_back(const_cast<char*>(a.c_str()));
        argv.push_back(nullptr);
        EXPECT_EQ(PreferenceStore::DefaultPath(static_cast<int>(c.args.size()), argv.data()), c.expected)
            << testing::PrintToString(c.args) << " env " << (c.env ? c.env : "(unset)");
    }
}

TEST_F(PreferenceStoreTest, CurrentIsInMemoryUntilAStoreIsSet) {
    engine::Prefs::Use(nullptr);
    auto& first = engine::Prefs::Current();
    EXPECT_TRUE(first.InMemory());
    ASSERT_TRUE(first.SetInt("k", 9));
    EXPECT_EQ(&engine::Prefs::Current(), &first);
    EXPECT_EQ(engine::Prefs::Current().GetInt("k"), 9);

    engine::Prefs::Use(PreferenceStore::Open(path));
    EXPECT_EQ(engine::Prefs::Current().Path(), path);
    EXPECT_EQ(engine::Prefs::Current().GetInt("k"), 0);
    engine::Prefs::Use(nullptr);
}

}  // namespace
