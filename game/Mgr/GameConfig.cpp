/*
 * Sets up the player profile at start-up and lets lives grow back over time, with number and time
 * formats beside it. Awake fills a fresh profile when no valid level is stored, then catches up on
 * lives. ChackDayHuiFuTime credits lives from the wall clock, ChackHuiFuTime keeps or begins an
 * interval, and both can reach StartHuiFu, which runs HuiFuHP as the one countdown in huifuCoro.
 * The stored interval start, the stored seconds left and huifuHpTime describe the same interval,
 * so a change to one usually needs the others.
 */
#include "game/Mgr/GameConfig.h"

#include <charconv>

#include <fmt/format.h>

#include "engine/core/Application.h"
#include "engine/core/Clock.h"
#include "engine/core/Log.h"
#include "engine/core/Scene.h"
#include "game/Ads/Ads.h"
#include "game/Tools/GameAudio.h"
#include "game/UI/GameBuy/GameBuySystem.h"
#include "game/UI/GameInit/GameInitSystem.h"
#include "game/UI/GamePay/GamePaySystem.h"
#include "game/UI/GameRank/GameRankQuibSystem.h"

using namespace engine;

namespace {
// Matches the 0 to 5 range of GamelevelHP and the tests for 4 or fewer lives; change them
// together.
constexpr int kMaxHP = 5;

// The interval start is written only as decimal Unix seconds; anything else is treated as absent.
std::optional<int64_t> parseUnixSeconds(const std::string& s) {
    int64_t v = 0;
    auto [p, ec] = std::from_chars(s.data(), s.data() + s.size(), v);
    // The whole string must be used up: "1700" passes, while "17:00" stops at the colon and is
    // refused, as are empty text and numbers too big for 64 bits.
    if (ec != std::errc() || p != s.data() + s.size()) return std::nullopt;
    return v;
}
}  // namespace

void GameConfig::Awake() {
    Application::runInBackground = true;
    InitOtherGame();
    // The raw value is tested because the normal read stays within 1 to 300 and could not show a
    // level below 1.
    if (GameLevelID.raw() < 1) {
        PrefBatch fresh;
        GameLevelID = 1;
        GamelevelGold = 0;
        GameGuideID = 0;
        GamelevelHP = 5;
        GameItemDOne = 0;
        GameItemDTwo = 0;
        GameItemDThree = 0;
        GameItemDOneLock = 0;
        GameItemDTwoLock = 0;
        GameItemDThreeLock = 0;
    }
    lvKnuID = {31,  34,  39,  41,  46,  51,  58,  69,  80,  87,  88,  90,  92,  98,  103, 105, 114, 123, 126,
               129, 134, 143, 145, 149, 152, 154, 157, 160, 166, 174, 177, 183, 187, 191, 196, 203, 208, 212,
               215, 218, 227, 231, 237, 243, 247, 250, 261, 263, 265, 268, 273, 275, 281, 287, 290, 293, 297};
    if (GamelevelHP <= 4) ChackDayHuiFuTime();
    ChakckEveryDayAdConut();
}

void GameConfig::AddGold(int amount) {
    GamelevelGold += amount;
    if (amount > 0) GameAudio::Play("coins");
}

void GameConfig::InitOtherGame() {
    Application::targetFrameRate = 60;
    if (uiAds) return;
    // The ads object outlives scene loads, so one made earlier is taken over instead of adding a
    // second.
    if (Object* existing = FindObject(Ads::kObjectName)) {
        uiAds = existing;
        return;
    }
    Object* ads = NewObject(Ads::kObjectName);
    ads->AddComponent<Ads>();
    DontDestroyOnLoad(ads);
    uiAds = ads;
}

void GameConfig::ChakckEveryDayAdConut() {
    std::string day = GameADGoldDay;
    // Any day other than today resets the count, a later one included. An empty day means there is
    // nothing to reset.
    if (!day.empty() && day != Clock::TodayLocal()) {
        PrefBatch reset;
        GameADGoldDay = "";
        GameADGoldNum = 0;
    }
}

std::string GameConfig::GetNumberToString(int count) {
    if (count < 1000) return std::to_string(count);
    int i = 0;
    int64_t a = 1, b = count, v = 0;
    // Each round divides by 1000 and moves on one unit. For 2500000 the first gives 2500 with K,
    // the second gives 2 with M, and the loop ends because 2500 is below 1000000.
    while (i < static_cast<int>(units.size()) - 1) {
        v = b / 1000;
        a *= 1000;
        ++i;
        if (b < 1000000) break;
        b = v;
    }
    int64_t scaled = count;
    if (i >= 2) scaled = scaled / (a / 1000);
    // Two decimals, cut off rather than rounded: 12345 gives 34 and "12.34K", 1050 gives 5 and
    // "1.05K", 1500 gives 50 and "1.5K".
    const int64_t f = (scaled / 10) % 100;
    const std::string& unit = units[static_cast<size_t>(i)];
    if (f == 0) return fmt::format("{}{}", v, unit);
    if (f < 10) return fmt::format("{}.0{}{}", v, f, unit);
    std::string fs = std::to_string(f);
    if (fs.back() == '0') return fmt::format("{}.{}{}", v, fs.front(), unit);
    return fmt::format("{}.{}{}", v, fs, unit);
}

std::string GameConfig::GetSecondsToTimeFormat(int seconds) {
    if (seconds >= 3600) return fmt::format("{:02}:{:02}:{:02}", seconds / 3600, (seconds % 3600) / 60, seconds % 60);
    return fmt::format("{:02}:{:02}", seconds / 60, seconds % 60);
}

// ---- lives ----

void GameConfig::ChackHuiFuTime() {
    PrefBatch batch;  // the interval start and the seconds left go together
    if (GamelevelHP <= 4) {
        // An existing start is kept, so repeated calls do not push the next life further away.
        if (GamestoredTimeKey.get().empty()) GamestoredTimeKey = std::to_string(Clock::NowUnixSeconds());
        if (GamelevelHPTime <= 0 && huifuCoro.running()) {
            StopCoroutine(huifuCoro);
        }
        if (!huifuCoro.running()) {
            // Worked out here rather than read back, so a store that cannot write right now
            // cannot hand the countdown 0 seconds and make it end inside its own start.
            int left = GamelevelHPTime;
            if (left <= 0 || left > datatime) left = datatime;
            GamelevelHPTime = left;
            huifuHpTime = left;
            Log::Error("ChackHuiFuTime :{},{},{}", datatime, left, huifuHpTime);
            StartHuiFu();
        }
    } else {
        GamestoredTimeKey = "";
        GamelevelHPTime = 0;
        StopCoroutine(huifuCoro);
    }
    ReflushDisplays();
}

Routine GameConfig::HuiFuHP(int /*tim*/) {
    while (huifuHpTime > 0) {
        co_await WaitSeconds{1.0};
        --huifuHpTime;
        GamelevelHPTime = huifuHpTime;
    }
    PrefBatch regained;
    GamelevelHP = std::min(GamelevelHP + 1, kMaxHP);
    GamestoredTimeKey = "";
    // Zero seconds left lets the call below replace this countdown; with time left it would find
    // huifuCoro running and start no successor.
    GamelevelHPTime = 0;
    ChackHuiFuTime();
}

void GameConfig::ChackDayHuiFuTime() {
    const std::string stored = GamestoredTimeKey;
    std::optional<int64_t> start = stored.empty() ? std::nullopt : parseUnixSeconds(stored);
    if (!stored.empty() && !start) Log::Error("interval start \"{}\" is not a whole number; starting a new one", stored);
    if (!start) {
        // Cleared first because ChackHuiFuTime writes a new start when the stored one is empty.
        if (!stored.empty()) GamestoredTimeKey = "";
        Log::Warning("未找到存储时间，初始化新时间");
        ChackHuiFuTime();
        return;
    }
    if (GamelevelHP >= kMaxHP) return;
    PrefBatch credited;  // the lives and the moved interval start go together
    const int64_t c = Clock::NowUnixSeconds();
    Log::Error("当前时间2：{},{}", c, *start);
    const int elapsed = static_cast<int>(c - *start);
    int left = 0;
    // At exactly 1800 seconds left becomes 0, and the countdown started below adds the life
    // itself.
    if (elapsed <= datatime) {
        left = datatime - elapsed;
    } else {
        // With 2 lives and 4000 seconds elapsed, 2 intervals are credited, giving 4 lives; 1400
        // seconds are left and the start moves on by 3600. Another call at that moment sees 400
        // elapsed and gets 1400 again, so no time counts twice.
        const int e = elapsed / datatime;
        if (GamelevelHP < 0) GamelevelHP = 0;
        GamelevelHP += e;
        if (GamelevelHP >= kMaxHP) {
            GamelevelHP = kMaxHP;
            GamestoredTimeKey = "";
            GamelevelHPTime = 0;
            StopCoroutine(huifuCoro);
            ReflushDisplays();
            return;
        }
        left = datatime * (e + 1) - elapsed;
        GamestoredTimeKey = std::to_string(*start + static_cast<int64_t>(e) * datatime);
    }
    GamelevelHPTime = left;
    huifuHpTime = left;
    StartHuiFu();
    ReflushDisplays();
}

void GameConfig::StartHuiFu() {
    // Stopped first, so that a handle found running after StartCoroutine belongs to the successor
    // and not to the old countdown.
    StopCoroutine(huifuCoro);
    RoutineHandle started = StartCoroutine(HuiFuHP(huifuHpTime));
    // With no time left the routine adds its life at once and, lives still below 5, starts its
    // successor before StartCoroutine returns; that successor's handle is already kept.
    if (!huifuCoro.running()) huifuCoro = started;
}

void GameConfig::ReflushDisplays() {
    // The IsOpen tests keep a change in lives from bringing up a closed screen, as most of these
    // are redrawn through ShowView.
    if (GameInitSystem::Instance().IsOpen()) GameInitSystem::Instance().ReflushHP();
    if (GameBuySystem::Instance().IsOpen()) GameBuySystem::Instance().ShowView();
    if (GamePaySystem::Instance().IsOpen()) GamePaySystem::Instance().ShowView();
    if (GameRankQuibSystem::Instance().IsOpen()) GameRankQuibSystem::Instance().ShowView();
}

void GameConfig::OnApplicationPause(bool paused) {
    if (paused) {
        Application::audioPaused = true;
        // The app may be ended in the background: a good moment to save what the store holds.
        Prefs::Current().Flush();
        return;
    }
    Application::audioPaused = false;
    if (!FindObject(Ads::kObjectName)) return;
    // The countdown may have stood still in the background; the wall clock makes up for the missed
    // seconds.
    if (GamelevelHP < kMaxHP) ChackDayHuiFuTime();
}
