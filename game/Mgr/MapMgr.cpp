/*
 * Puts a level on the board, runs its clock and shakes it. InitMap reads the profile's level,
 * GetLevelConfig loads and parses it, and InitMapFromRecord builds the board in LevObj. The clock
 * waits for StartGame, which runs RunGameKeepTime until time is up or bStart falls. bStart,
 * gameRunState and LevObj are shared by these steps, so a board must be taken down through
 * DestroyMap or ClearMap, which also stop the clock.
 */
#include "game/Mgr/MapMgr.h"

#include "engine/core/Log.h"
#include "engine/core/Random.h"
#include "engine/core/Scene.h"
#include "engine/resources/Resources.h"
#include "game/Base/BoardHolds.h"
#include "game/Entity/LevelsEntity.h"
#include "game/Mgr/GameConfig.h"
#include "game/Shape/LevelConfigReader.h"
#include "game/Tools/GameAudio.h"
#include "game/UI/GameLevel/GameLevelSystem.h"
#include "game/UI/GameRevive/GameReviveSystem.h"

using namespace engine;

const std::map<int, Color>& MapMgr::DefaultWallColors() {
    // Built on the first call and kept for the whole run, so the returned reference stays valid.
    // The keys run from 1 to 11; use find or at, as a const map has no operator[].
    static const std::map<int, Color> table{
        {1, Color::FromBytes(32, 138, 212)},  {2, Color::FromBytes(148, 94, 191)}, {3, Color::FromBytes(121, 216, 71)},
        {4, Color::FromBytes(235, 219, 80)},  {5, Color::FromBytes(227, 138, 188)}, {6, Color::FromBytes(209, 138, 72)},
        {7, Color::FromBytes(57, 97, 245)},   {8, Color::FromBytes(44, 141, 64)},   {9, Color::FromBytes(134, 142, 30)},
        {10, Color::FromBytes(24, 217, 178)}, {11, Color::FromBytes(191, 201, 184)},
    };
    return table;
}

void MapMgr::InitMap() {
    // The old board goes before anything is loaded, so a missing profile or an unreadable level
    // leaves an empty board, not the previous level.
    DestroyMap();
    auto* cfg = GameConfig::Instance();
    if (!cfg) {
        Log::Error("InitMap: no profile");
        return;
    }
    int lv = cfg->GameLevelID;
    if (lv > GameConfig::MaxLevelID) lv = GameConfig::MaxLevelID;
    std::unique_ptr<LevelConfig> record = GetLevelConfig(lv);
    if (!record) return;
    InitMapFromRecord(std::move(record), cfg->GameLevelID);
}

void MapMgr::InitMapFromRecord(std::unique_ptr<LevelConfig> record, int levelNumber) {
    if (LevObj) DestroyMap();
    if (!record) return;
    // Copied now because the record is moved into InitLevel below and is null afterwards.
    const int runTime = record->RunTime;
    Object* board = NewObject("level" + std::to_string(levelNumber), &transform());
    board->transform().setLocalPosition({0, 0, 0});
    // Set before InitLevel, so code reached from there already finds the board.
    LevObj = board;
    board->AddComponent<LevelsEntity>()->InitLevel(std::move(record));
    Log::Info("level {} on the board", levelNumber);  // what a player reached, for the log
    gameTime = runTime;
    // This one counts down, while gameTime keeps the full length of the level.
    GameRunTime = runTime;
    GameLevelSystem::Instance().SetInitUI();
    bStart = true;
    // Lets StartGame start the clock once for this board; further calls return at once until a new
    // board is built.
    bPlay = false;
}

std::unique_ptr<LevelConfig> MapMgr::GetLevelConfig(int lv) {
    const std::string path = "Config/level" + std::to_string(lv);
    auto res = Resources::LoadText(path, kLevelFileMaxBytes);
    if (res.status == Resources::TextStatus::TooLarge)
        Log::Error("level {}: {} is larger than {} bytes", lv, res.file, kLevelFileMaxBytes);
    else if (res.status == Resources::TextStatus::Unreadable)
        Log::Error("level {}: cannot read {}", lv, res.file);
    std::unique_ptr<LevelConfig> record;
    // Text that loads but does not parse also ends as a null record, so callers have one failure
    // to test for.
    if (res.status == Resources::TextStatus::Ok) record = ParseLevelConfig(res.text, lv);
    if (!record) Log::Error("Failed to load level {} !", lv);
    return record;
}

void MapMgr::DestroyChildren() {
    Transform& t = transform();
    // The rising index relies on Destroy leaving the child list unchanged during the loop; if a
    // child left at once, the next would take its index and be skipped.
    for (int i = 0; i < t.childCount(); ++i) Destroy(&t.GetChild(i).gameObject());
}

void MapMgr::DestroyMap() {
    DestroyChildren();
    if (LevObj) Destroy(LevObj.get());
    LevObj = nullptr;
    // Without this the old level's clock would go on and count down the time of the next one.
    StopCoroutine(runtime);
    bStart = false;
    gameRunState = GameRunState::None;
    StopShake();
}

// Differs from DestroyMap in leaving gameRunState as it is and letting a running shake finish.
void MapMgr::ClearMap() {
    bStart = false;
    DestroyChildren();
    if (LevObj) Destroy(LevObj.get());
    StopCoroutine(runtime);
    LevObj = nullptr;
}

void MapMgr::StartGame() {
    if (bPlay) return;
    bPlay = true;
    RestartCoroutine(runtime, RunGameKeepTime());
}

Routine MapMgr::RunGameKeepTime() {
    co_await NextFrame{};
    gameRunState = GameRunState::None;
    bStart = true;
    GameLevelSystem::Instance().StartRunTimeCorotinue();
    while (bStart && GameRunTime > 0) {
        co_await WaitSeconds{1.0};
        // The wait goes on while a holding screen is open, but the second is not taken off: 60
        // seconds with 10 ticks held last about 70.
        if (!ClockHoldingScreens::AnyOpen()) --GameRunTime;
    }
    co_await WaitSeconds{0.1};
    // A booster still acting may win the level: the time-out waits for its outcome, so a level is
    // either won or timed out, never both.
    for (;;) {
        // Fetched again each frame, since the board may be removed during the wait.
        const auto* board = LevObj ? LevObj->GetComponent<LevelsEntity>() : nullptr;
        if (!board || !board->BoosterUnderWay()) break;
        co_await NextFrame{};
    }
    // Time-out needs all three: the level still running, no time left and no outcome set
    // meanwhile. A level ended early has bStart false and skips the revival screen.
    if (bStart && GameRunTime <= 0 && gameRunState == GameRunState::None) {
        GameAudio::Play("lose");
        GameReviveSystem::Instance().showType = 1;
        GameReviveSystem::Instance().ShowView();
    }
    bStart = false;
    GameLevelSystem::Instance().StopRunTime();
}

void MapMgr::ShakePane() {
    StopShake();
    RestartCoroutine(shakeCoro, Shake());
}

// A shake cut short would leave the board displaced, and the next shake would take that
// displaced spot as home: put the board back whenever a running shake is stopped.
void MapMgr::StopShake() {
    // The saved position is valid just while a shake runs, because Shake stores it as its first
    // step; restoring it at other times could move the board to a stale place.
    if (shakeCoro.running()) {
        transform().setLocalPosition(originalPosition);
        shakeAmount = 0.1f;
    }
    StopCoroutine(shakeCoro);
}

// A shake is a fixed number of steps, one frame each (the wait is shorter than a frame). Counted
// as a whole number: adding 0.05 up to 1.8 in floating point lands just short and takes a 37th.
Routine MapMgr::Shake() {
    constexpr int kShakeSteps = 36;
    originalPosition = transform().localPosition();
    co_await WaitSeconds{0.001};
    for (int step = 0; step < kShakeSteps; ++step) {
        const float a = Random::Range(-1.5f, 1.5f);
        const float b = Random::Range(-0.6f, 0.6f);
        // Offset from the saved position, not the current one, so steps do not add up. At the
        // starting strength of 0.1 the board moves at most 0.15 sideways and 0.06 up or down.
        transform().setLocalPosition(originalPosition + Vec3{a * shakeAmount, b * shakeAmount, 0});
        co_await WaitSeconds{0.001};
        shakeAmount *= decreaseFactor;
        // Below this the movement is dropped; the remaining steps run with the board at rest.
        if (shakeAmount < 0.02f) shakeAmount = 0;
    }
    transform().setLocalPosition(originalPosition);
    // Back to full strength, or the next shake would start as weak as this one ended.
    shakeAmount = 0.1f;
}

void MapMgr::GudieCreateHairdryer() {
    // Does nothing without a board, so a tutorial may call it at any time.
    if (LevObj)
        if (auto* le = LevObj->GetComponent<LevelsEntity>()) le->GudieCreateHairdryer();
}

void MapMgr::GudieCreateHammer() {
    if (LevObj)
        if (auto* le = LevObj->GetComponent<LevelsEntity>()) le->GudieCreateHammer();
}
