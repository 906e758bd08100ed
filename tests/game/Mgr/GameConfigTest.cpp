/*
 * Checks the player's profile as GameConfig keeps it in the preference store: first-launch
 * defaults, value ranges, number and time formats, the daily gold count and the return of lost
 * lives. Tests seed the store first and start the component afterwards, because starting it is
 * what fills defaults and credits the time away. Lives rest on three stored values, the count, the
 * start of the running interval and the seconds left, together with one countdown routine in the
 * scene. Time is a test clock, which the tests move by hand. The last fixture swaps in a store on
 * a real file, to see the countdown survive failing writes.
 */
#include <gtest/gtest.h>
#include <sqlite3.h>

#include <chrono>
#include <climits>

#include "engine/core/Log.h"
#include "game/Mgr/GameConfig.h"
#include "../GameTestEnv.h"
#include "tests/engine/prefs/FaultyVfs.h"
#include "tests/engine/prefs/TempDir.h"

using namespace engine;

namespace {

class GameConfigTest : public GameTestEnv {
protected:
    // Tests read the store right after this call, without running a frame, so the start-up work
    // has to be finished when AddComponent returns.
    GameConfig* StartProfile() {
        Object* o = NewObject("GameConfig");
        return o->AddComponent<GameConfig>();
    }
    // Looks up the current store on each call, because a fixture may replace it with Prefs::Use.
    PreferenceStore& store() { return Prefs::Current(); }
};

TEST_F(GameConfigTest, NewProfileIsWrittenOnceAndCreatesTheBridge) {
    GameConfig* cfg = StartProfile();
    EXPECT_EQ(store().GetInt("hw_gamelevel"), 1);
    EXPECT_EQ(store().GetInt("hw_levelHP"), 5);
    for (const char* k : {"hw_levelGold", "hw_guideID", "hw_ItemDOne", "hw_ItemDTwo", "hw_ItemDThree", "hw_ItemDOneLock",
                          "hw_ItemDTwoLock", "hw_ItemDThreeLock"}) {
        // HasKey tells a stored 0 from a key that was never written.
        EXPECT_TRUE(store().HasKey(k)) << k;
        EXPECT_EQ(store().GetInt(k), 0) << k;
    }
    // A new profile leaves these keys absent. With 5 lives no interval is running, so there is no
    // interval start to store either.
    for (const char* k : {"hw_firstgame", "hw_faillevel", "hw_openzhendong", "ysxy", "hw_storedTimeKey"})
        EXPECT_FALSE(store().HasKey(k)) << k;
    EXPECT_FALSE(cfg->HuiFuRunning()) << "5 lives: no regeneration";
    EXPECT_EQ(cfg->lvKnuID.size(), 57u);
    EXPECT_EQ(cfg->lvKnuID.front(), 31);
    EXPECT_EQ(cfg->lvKnuID.back(), 297);
    EXPECT_NE(FindObject("Ads"), nullptr);
}

TEST_F(GameConfigTest, ExistingProfileIsLeftAloneAndLevelZeroCountsAsNew) {
    store().SetInt("hw_gamelevel", 42);
    store().SetInt("hw_levelGold", 777);
    StartProfile();
    EXPECT_EQ(store().GetInt("hw_gamelevel"), 42);
    EXPECT_EQ(store().GetInt("hw_levelGold"), 777);

    // Clearing the scene drops the component but keeps the store, which imitates a second launch.
    // Level 0 then counts as a new profile, so the 777 gold is overwritten with 0.
    scene->Clear();
    store().SetInt("hw_gamelevel", 0);
    StartProfile();
    EXPECT_EQ(store().GetInt("hw_gamelevel"), 1);
    EXPECT_EQ(store().GetInt("hw_levelGold"), 0);
}

TEST_F(GameConfigTest, PropertiesGoStraightToTheStore) {
    GameConfig* cfg = StartProfile();
    cfg->GamelevelGold += 40;
    EXPECT_EQ(store().GetInt("hw_levelGold"), 40);
    cfg->GetopenzhendongOnOff = 1;
    EXPECT_EQ(store().GetInt("hw_openzhendong"), 1);
    // Written behind the component's back: the property must read the store anew and not a copy
    // taken at start.
    store().SetInt("hw_ItemDOne", 3);
    EXPECT_EQ(cfg->GameItemDOne, 3);
}

// Values edited in the file read within the ranges the game stores, and adding never overflows.
TEST_F(GameConfigTest, StoredValuesReadWithinTheirRanges) {
    GameConfig* cfg = StartProfile();
    struct Case {
        PrefInt GameConfig::*property;
        int stored;
        int read;
    };
    // Levels are held to 1..300, lives to 0..5, gold and items to 0 or more. Locks differ: 7 reads
    // as 0, not as 1, so a lock outside its range falls back to 0 and not to the nearest end.
    const Case table[] = {
        {&GameConfig::GameLevelID, 2147483647, 300}, {&GameConfig::GameLevelID, 999999, 300},
        {&GameConfig::GameLevelID, -7, 1},           {&GameConfig::GameLevelID, 150, 150},
        {&GameConfig::GamelevelHP, 9, 5},            {&GameConfig::GamelevelHP, -2, 0},
        {&GameConfig::GamelevelGold, -1, 0},         {&GameConfig::GameItemDOne, -3, 0},
        {&GameConfig::GameItemDTwo, INT_MIN, 0},     {&GameConfig::GameItemDThree, 12, 12},
        {&GameConfig::GameADGoldNum, -1, 0},         {&GameConfig::GameItemDOneLock, 7, 0},
        {&GameConfig::GameItemDTwoLock, -1, 0},      {&GameConfig::GameItemDThreeLock, 1, 1},
    };
    for (const Case& c : table) {
        PrefInt& p = cfg->*c.property;
        // Stored through the key and not the property, since a write through the property would
        // already be put into the range.
        store().SetInt(p.key(), c.stored);
        EXPECT_EQ(static_cast<int>(p), c.read) << p.key() << " = " << c.stored;
    }
    // INT_MAX - 10 + 40 does not fit an int, so the sum has to stop at the limit and not wrap to a
    // negative amount.
    store().SetInt("hw_levelGold", INT_MAX - 10);
    cfg->GamelevelGold += 40;
    EXPECT_EQ(store().GetInt("hw_levelGold"), INT_MAX) << "gold stops at the largest int";
    store().SetInt("hw_levelHP", 0);
    cfg->GamelevelHP -= 1;
    EXPECT_EQ(store().GetInt("hw_levelHP"), 0) << "a write is put into the range too";
}

TEST(GameConfigFormat, ShortNumbers) {
    // Values are cut to two decimals, not rounded, and trailing zeros are dropped: 1099 gives
    // 1.09K, 1005 gives 1K, and 999999 stays 999.99K without turning into 1000K.
    const std::pair<int, const char*> table[] = {
        {999, "999"},         {1000, "1K"},       {1005, "1K"},          {1050, "1.05K"},      {1099, "1.09K"},
        {1500, "1.5K"},       {1999, "1.99K"},    {12345, "12.34K"},     {999999, "999.99K"},  {1000000, "1M"},
        {2500000, "2.5M"},    {12345678, "12.34M"}, {1234567890, "1.23B"}, {2147483647, "2.14B"}, {-5, "-5"},
    };
    for (auto [n, text] : table) EXPECT_EQ(GameConfig::GetNumberToString(n), text) << n;
}

TEST(GameConfigFormat, Times) {
    // The hours appear from 3600 seconds on; below that the text has minutes and seconds only.
    const std::pair<int, const char*> table[] = {
        {0, "00:00"}, {59, "00:59"}, {1800, "30:00"}, {3599, "59:59"}, {3600, "01:00:00"}, {3661, "01:01:01"},
    };
    for (auto [s, text] : table) EXPECT_EQ(GameConfig::GetSecondsToTimeFormat(s), text) << s;
}

TEST_F(GameConfigTest, DailyFreeGoldCountResetsOnANewDate) {
    store().SetInt("hw_gamelevel", 5);
    store().SetInt("hw_levelHP", 5);
    store().SetString("hw_ADGoldDay", Clock::TodayLocal());
    store().SetInt("hw_ADGoldNum", 2);
    StartProfile();
    EXPECT_EQ(store().GetInt("hw_ADGoldNum"), 2) << "same day: kept";

    scene->Clear();
    // One day later the stored date no longer matches. Start-up then empties the date, without
    // writing the new one, and sets the count to 0.
    Clock::Advance(86400);
    StartProfile();
    EXPECT_EQ(store().GetString("hw_ADGoldDay"), "");
    EXPECT_EQ(store().GetInt("hw_ADGoldNum"), 0);
}

// ---- lives ----

class LivesTest : public GameConfigTest {
protected:
    GameConfig* cfg = nullptr;
    // Level 20 marks the profile as an existing one; otherwise start-up would write 5 lives over
    // the number a test has seeded. cfg stays null here, because each test seeds the store before
    // it calls StartProfile.
    void SetUp() override {
        GameConfigTest::SetUp();
        store().SetInt("hw_gamelevel", 20);
    }
    // The write alone starts no countdown; ChackHuiFuTime does so when none is running yet.
    void LoseLife() {
        cfg->GamelevelHP -= 1;
        cfg->ChackHuiFuTime();
    }
    // Game time and wall time move together while the app runs.
    void Run(int seconds) {
        // Sixty frames make one second of the countdown. The clock moves first, so the frames that
        // finish a second already see the new wall time.
        for (int i = 0; i < seconds; ++i) {
            Clock::Advance(1);
            Frames(60);
        }
    }
};

TEST_F(LivesTest, ALostLifeComesBackAfterThirtyMinutes) {
    store().SetInt("hw_levelHP", 5);
    cfg = StartProfile();
    LoseLife();
    EXPECT_EQ(cfg->GamelevelHP, 4);
    EXPECT_EQ(cfg->huifuHpTime, 1800);
    // The interval start is stored as Unix seconds in text, so a later launch can work out how
    // long the player was away.
    EXPECT_EQ(store().GetString("hw_storedTimeKey"), std::to_string(kStartTime));
    EXPECT_TRUE(Log::Contains("ChackHuiFuTime :1800,1800,1800", Log::Level::Error));
    Run(10);
    EXPECT_EQ(cfg->huifuHpTime, 1790);
    EXPECT_EQ(store().GetInt("hw_levelHPTime"), 1790);
    Run(1790);
    // Seconds 11 to 1800 of the interval. The fifth life ends the regeneration, which also empties
    // the stored start and sets the seconds left to 0.
    EXPECT_EQ(cfg->GamelevelHP, 5);
    EXPECT_FALSE(cfg->HuiFuRunning());
    EXPECT_EQ(store().GetString("hw_storedTimeKey"), "");
    EXPECT_EQ(store().GetInt("hw_levelHPTime"), 0);
}

TEST_F(LivesTest, ASecondLossDoesNotRestartTheInterval) {
    store().SetInt("hw_levelHP", 5);
    cfg = StartProfile();
    LoseLife();
    Run(600);
    LoseLife();
    // The first interval runs on: 1800 - 600 = 1200. The second lost life gets its own full 1800
    // seconds only after the first has come back.
    EXPECT_EQ(cfg->huifuHpTime, 1200);
    Run(1200);
    EXPECT_EQ(cfg->GamelevelHP, 4) << "first life back 30 minutes after the first loss";
    EXPECT_EQ(cfg->huifuHpTime, 1800);
    Run(1800);
    EXPECT_EQ(cfg->GamelevelHP, 5);
}

// One absence: the stored state before the launch and what must be found after it.
struct CatchUp {
    int lives;
    int64_t sinceStart;  // seconds between the interval start and the next launch
    int livesAfter;
    int secondsLeft;  // 0: full, no countdown
    // The whole intervals credited, in seconds. The start moves by these and not to the current
    // time, so the part of an interval already waited is kept.
    int64_t startMovedBy;
};

class LivesCatchUpTest : public LivesTest, public ::testing::WithParamInterface<CatchUp> {};

TEST_P(LivesCatchUpTest, CreditsWholeIntervalsAtLaunch) {
    const CatchUp c = GetParam();
    store().SetInt("hw_levelHP", c.lives);
    // The clock stands at kStartTime at launch, so this places the interval start sinceStart
    // seconds in the past.
    store().SetString("hw_storedTimeKey", std::to_string(kStartTime - c.sinceStart));
    cfg = StartProfile();
    EXPECT_EQ(cfg->GamelevelHP, c.livesAfter);
    if (c.secondsLeft == 0) {
        EXPECT_FALSE(cfg->HuiFuRunning());
        EXPECT_EQ(store().GetString("hw_storedTimeKey"), "");
    } else {
        EXPECT_TRUE(cfg->HuiFuRunning());
        EXPECT_EQ(cfg->huifuHpTime, c.secondsLeft);
        EXPECT_EQ(store().GetString("hw_storedTimeKey"), std::to_string(kStartTime - c.sinceStart + c.startMovedBy));
    }
}

// In the first case 65 minutes hold two whole intervals, so 2 lives become 4, the start moves by
// 3600 and 25 minutes are left. In the last case -3 is raised to 0 before two intervals are added,
// giving 2 lives and 1800 - 60 = 1740 seconds; adding to -3 directly would give -1.
INSTANTIATE_TEST_SUITE_P(
    Cases, LivesCatchUpTest,
    ::testing::Values(CatchUp{2, 65 * 60, 4, 25 * 60, 60 * 60},  // two intervals credited, the third 5 minutes in
                      CatchUp{3, 5 * 3600, 5, 0, 0},               // long absence: full
                      CatchUp{4, 600, 4, 1200, 0},                 // the first interval still runs
                      CatchUp{-3, 3 * 3600 + 60, 5, 0, 0},          // negative lives are raised to 0 first
                      CatchUp{-3, 2 * 1800 + 60, 2, 1740, 3600}));

TEST_F(LivesTest, CatchUpExactlyAtTheIntervalEndAddsTheLifeAtOnce) {
    store().SetInt("hw_levelHP", 3);
    store().SetString("hw_storedTimeKey", std::to_string(kStartTime - 1800));
    cfg = StartProfile();
    // An absence of exactly 1800 seconds counts as a finished interval: the life is there at
    // launch, with no frame run, and a full interval follows.
    EXPECT_EQ(cfg->GamelevelHP, 4);
    EXPECT_EQ(cfg->huifuHpTime, 1800);
    EXPECT_EQ(store().GetString("hw_storedTimeKey"), std::to_string(kStartTime)) << "the next interval starts now";
}

// A catch-up landing exactly on an interval end adds that life from inside the countdown's own
// start; the handle must end up on the countdown that runs, or every later start runs beside it.
TEST_F(LivesTest, OneCountdownAfterACatchUpOnTheIntervalEnd) {
    store().SetInt("hw_levelHP", 1);
    store().SetString("hw_storedTimeKey", std::to_string(kStartTime - 1800));
    cfg = StartProfile();
    // Counts every routine of the scene, which serves as a count of countdowns because nothing
    // else here starts one.
    auto countdowns = [&] { return scene->routines().count(); };
    EXPECT_EQ(cfg->GamelevelHP, 2);
    EXPECT_TRUE(cfg->HuiFuRunning());
    EXPECT_EQ(countdowns(), 1u);

    scene->SendApplicationPause(true);
    scene->SendApplicationPause(false);
    EXPECT_EQ(countdowns(), 1u) << "coming back restarts the countdown, it does not add one";
    LoseLife();
    EXPECT_EQ(countdowns(), 1u) << "a lost life while regenerating leaves the countdown alone";
    EXPECT_EQ(cfg->GamelevelHP, 1);

    // Starts at 1 life with a full interval ahead. A second countdown running beside the first
    // would bring lives too early, so each interval is checked one second before its end and again
    // at its end. The fourth brings the count to 5, where the countdown stops and the routine
    // count falls to 0.
    for (int interval = 1; interval <= 4; ++interval) {
        SCOPED_TRACE("interval " + std::to_string(interval));
        Run(1799);
        EXPECT_EQ(cfg->GamelevelHP, interval) << "no life before the interval ends";
        EXPECT_EQ(countdowns(), 1u);
        Run(1);
        EXPECT_EQ(cfg->GamelevelHP, interval + 1);
        EXPECT_EQ(countdowns(), interval + 1 < 5 ? 1u : 0u);
        EXPECT_EQ(cfg->HuiFuRunning(), interval + 1 < 5);
    }
}

TEST_F(LivesTest, BackgroundAndReturnCreditsTheAbsenceOnce) {
    store().SetInt("hw_levelHP", 2);
    store().SetString("hw_storedTimeKey", std::to_string(kStartTime - 65 * 60));
    cfg = StartProfile();
    ASSERT_EQ(cfg->GamelevelHP, 4);
    scene->SendApplicationPause(true);
    scene->SendApplicationPause(false);
    // The credited hour has already been taken off by moving the interval start, so the same
    // absence is not paid twice.
    EXPECT_EQ(cfg->GamelevelHP, 4) << "coming straight back adds nothing";
    EXPECT_EQ(cfg->huifuHpTime, 25 * 60);

    scene->SendApplicationPause(true);
    // 26 minutes pass the 25 that were left, which gives the fifth life and ends the regeneration.
    Clock::Advance(26 * 60);  // the routine does not run while away
    scene->SendApplicationPause(false);
    EXPECT_EQ(cfg->GamelevelHP, 5);
    EXPECT_FALSE(cfg->HuiFuRunning());
}

TEST_F(LivesTest, MissingOrForeignIntervalStartStartsANewInterval) {
    store().SetInt("hw_levelHP", 3);
    // Text that is not a number is treated like a missing start: the interval begins now, and no
    // life is added or lost.
    store().SetString("hw_storedTimeKey", "yesterday");
    cfg = StartProfile();
    EXPECT_TRUE(Log::Contains("未找到存储时间，初始化新时间", Log::Level::Warning));
    EXPECT_EQ(store().GetString("hw_storedTimeKey"), std::to_string(kStartTime));
    EXPECT_EQ(cfg->huifuHpTime, 1800);
    EXPECT_EQ(cfg->GamelevelHP, 3);
}

// The save file stops taking writes while lives regenerate: the countdown must neither restart
// itself from inside its own start (a crash when writes fail fast) nor wait out the busy timeout
// on every write (a frozen game when another process holds the lock).
class LivesOnAFailingStoreTest : public LivesTest {
protected:
    tw::test::FaultyVfs vfs;  // outlives the store, which TearDown drops
    tw::test::TempDir dir;
    std::string path = dir.File("prefs.sqlite");
    sqlite3* locker = nullptr;
    // The base set-up writes its level into the store it installs, which is then replaced by one
    // on a file, so the level is stored again. The InMemory check guards the whole test: a store
    // kept in memory would never meet the failures provoked here.
    void SetUp() override {
        LivesTest::SetUp();
        Prefs::Use(PreferenceStore::Open(path));
        ASSERT_FALSE(store().InMemory());
        store().SetInt("hw_gamelevel", 20);
        store().SetInt("hw_levelHP", 3);  // regenerating, with no interval start stored yet
    }
    // The lock is released first, because a failed ASSERT can leave the test body while it is
    // still held.
    void TearDown() override {
        Unlock();
        LivesTest::TearDown();
    }
    // A second SQLite connection plays the other process. BEGIN IMMEDIATE takes the write lock at
    // once, without waiting for a first write, so the store's own writes find the database busy.
    void Lock() {
        ASSERT_EQ(sqlite3_open(path.c_str(), &locker), SQLITE_OK);
        ASSERT_EQ(sqlite3_exec(locker, "BEGIN IMMEDIATE", nullptr, nullptr, nullptr), SQLITE_OK);
    }
    // Does nothing when no lock is held, so it can be called in both rounds and again from
    // TearDown.
    void Unlock() {
        if (!locker) return;
        sqlite3_exec(locker, "ROLLBACK", nullptr, nullptr, nullptr);
        sqlite3_close(locker);
        locker = nullptr;
    }
    int storeErrors() {
        int n = 0;
        for (const auto& line : Log::Recent())
            n += line.level == Log::Level::Error && line.text.starts_with("preferences:");
        return n;
    }
};

TEST_F(LivesOnAFailingStoreTest, CountdownRunsOnAndNothingIsLost) {
    for (bool locked : {false, true}) {
        SCOPED_TRACE(locked ? "locked by another process" : "disk full");
        // The second round reuses the store, so the old countdown and its stored values are
        // cleared while writes still succeed.
        scene->Clear();
        store().SetInt("hw_levelHP", 3);
        store().SetString("hw_storedTimeKey", "");
        store().SetInt("hw_levelHPTime", 0);
        ASSERT_FALSE(store().Degraded());
        // The statistics keep adding up across rounds, so only the difference counts.
        const int timeoutsBefore = store().GetStats().fullBusyTimeouts;
        if (locked)
            Lock();
        else
            vfs.diskFull = true;
        // With an hour between attempts no retry falls into the test, so the values below are held
        // by the store and not yet in the file.
        store().SetRetryDelay(std::chrono::hours(1));
        Log::ClearRecent();

        // Read from the clock, because the first round has already moved it away from kStartTime.
        const std::string started = std::to_string(Clock::NowUnixSeconds());
        cfg = StartProfile();
        EXPECT_EQ(cfg->huifuHpTime, 1800);
        EXPECT_EQ(scene->routines().count(), 1u);
        Run(10);
        LoseLife();
        Run(10);
        // 1800 - 10 - 10: the life lost in between does not restart the interval, and the failing
        // writes do not stop the count.
        EXPECT_EQ(cfg->huifuHpTime, 1780);
        EXPECT_EQ(cfg->GamelevelHP, 2);
        EXPECT_EQ(store().GetInt("hw_levelHPTime"), 1780);
        EXPECT_EQ(store().GetString("hw_storedTimeKey"), started);
        EXPECT_EQ(storeErrors(), 1) << "reported once, not once per write";
        EXPECT_TRUE(store().Degraded());
        EXPECT_LE(store().GetStats().fullBusyTimeouts - timeoutsBefore, 1) << "the busy timeout is not paid per write";

        Unlock();
        vfs.diskFull = false;
        // Without a delay the next write tries the file again. The countdown makes that write
        // within the following second, when it stores 1779.
        store().SetRetryDelay(std::chrono::milliseconds(0));
        Run(1);
        EXPECT_FALSE(store().Degraded()) << "the next write stores everything held";
        // Opening the file a second time shows that the values are on disk, and not merely held by
        // the first store.
        auto other = PreferenceStore::Open(path);
        EXPECT_EQ(other->GetInt("hw_levelHP"), 2);
        EXPECT_EQ(other->GetInt("hw_levelHPTime"), 1779);
        EXPECT_EQ(other->GetString("hw_storedTimeKey"), started);
    }
}

}  // namespace
