/*
 * Runs the second chance a player gets when the clock or a bomb has ended the level. The
 * controller's showType selects the case, and InitUI shows the matching block. The gold and advert
 * handlers first give time back and then meet in Resume, which sets the level running again and
 * closes the screen. Giving up marks the level as lost and leads to the result screen, at once or
 * by way of the bomb's explosion. HideView drops the bomb reference, so the handlers use it before
 * they close the screen.
 */
#include "game/UI/GameRevive/GameReviveSystem.h"

#include "engine/core/Log.h"
#include "game/Ads/Ads.h"
#include "game/Config/GameLevelConfigQuib.h"
#include "game/Entity/LevelsEntity.h"
#include "game/Entity/ShapeEntity.h"
#include "game/Mgr/GameConfig.h"
#include "game/Mgr/GameMgr.h"
#include "game/Mgr/MapMgr.h"
#include "game/UI/GameLevel/GameLevelSystem.h"
#include "game/UI/GameOver/GameOverSystem.h"
#include "game/UI/GameOver/LevelLine.h"
#include "game/UI/GameOver/ScreenParts.h"
#include "game/UI/GamePay/GamePaySystem.h"
#include "game/UI/Style/UIStyle.h"

using namespace engine;

namespace {

// The line component is added the first time and found again on later openings, so a label carries
// one however often the screen opens.
void showLevel(const Ref<Text>& label, int level) {
    if (!label) return;
    auto* line = label->GetComponent<LevelLine>();
    if (!line) line = label->gameObject().AddComponent<LevelLine>();
    line->Show(level);
}

LevelsEntity* board(const MapMgr& map) { return map.LevObj ? map.LevObj->GetComponent<LevelsEntity>() : nullptr; }

// More time on the level clock, counted from a fresh start of the countdown.
void AddClockTime(MapMgr& map) {
    // The seconds are added to what is left, not put in its place: 0 becomes 20 and 3 would become
    // 23. The sum has to stand before StartGame begins the countdown.
    map.GameRunTime += GameRevivePanel::kReviveSeconds;
    map.bPlay = false;
    map.StartGame();
}

}  // namespace

void GameRevivePanel::InitUI() {
    SetActive(uTime, false);
    SetActive(uBoom, false);
    const GameConfig* cfg = GameConfig::Instance();
    const int level = cfg ? static_cast<int>(cfg->GameLevelID) : 0;
    showLevel(uTimeLevel, level);
    showLevel(uBoomLevel, level);
    // Any value but 1 counts as the bomb case, so exactly one of the two blocks is shown.
    const bool time = GameReviveSystem::Instance().showType == 1;
    SetActive(uTime, time);
    SetActive(uBoom, !time);
    ScreenParts::RecentreKeys(gameObject());
    UIStyle::OpenPanel(gameObject());
}

void GameRevivePanel::HideView() {
    SetActive(uTime, false);
    SetActive(uBoom, false);
    GameReviveSystem::Instance().shapeEntity = nullptr;
}

void GameRevivePanel::OnBtnClose() {
    auto& sys = GameReviveSystem::Instance();
    if (MapMgr* map = MapMgr::Instance()) {
        // The loss is recorded before either ending starts, so the result screen and the explosion
        // both begin with the level already stopped.
        map->gameRunState = GameRunState::Lose;
        map->bStart = false;
        if (sys.showType == 1) {
            sys.showType = 0;
            if (LevelsEntity* le = board(*map)) le->DestroyObsObject();
            GameOverSystem::Instance().ShowView();
        } else if (ShapeEntity* bomb = sys.shapeEntity.get()) {
            sys.showType = 0;
            // The result screen opens when the explosion has played.
            bomb->PlayBoomAnimEffect();
        } else {
            // The bomb's block is gone with nothing left to explode: the loss shows at once.
            sys.showType = 0;
            GameOverSystem::Instance().ShowView();
        }
    }
    sys.CloseView();
}

void GameRevivePanel::OnBtnGoldRevive() {
    GameConfig* cfg = GameConfig::Instance();
    MapMgr* map = MapMgr::Instance();
    if (!cfg || !map) return;
    // With 899 gold the shop opens over this screen and nothing is taken. showType and the bomb
    // stay as they are, so the player can come back and choose again. With exactly 900 the revival
    // goes through and leaves 0.
    if (cfg->GamelevelGold < kReviveGold) {
        GamePaySystem::Instance().ShowView();
        return;
    }
    cfg->GamelevelGold = cfg->GamelevelGold - kReviveGold;
    auto& sys = GameReviveSystem::Instance();
    if (sys.showType == 1) {
        AddClockTime(*map);
    } else if (ShapeEntity* bomb = sys.shapeEntity.get()) {
        // Gold helps this one bomb: its count grows by 21, its display comes back and its
        // countdown starts again.
        bomb->bBoom += kReviveBombSeconds;
        SetActive(bomb->uBoom, true);
        bomb->StartBoom();
    }
    Resume();
}

void GameRevivePanel::OnBtnAdsRevive() {
    Ads* ads = Ads::instance();
    auto failed = [] {
        if (GameMgr* mgr = GameMgr::Instance()) mgr->ShowError(GameLevelConfigQuib::Getlanguage("gadsjiazai"));
    };
    if (!ads) {
        Log::Warning("no advert bridge: the revival advert cannot be shown");
        failed();
        return;
    }
    // The advert ends at some later time, so the callback holds a Ref to the panel and fetches the
    // map and the controller afresh.
    ads->ShowRewardAds(
        [self = Ref<GameRevivePanel>(this)] {
            MapMgr* map = MapMgr::Instance();
            if (!self || !map) return;
            auto& sys = GameReviveSystem::Instance();
            // The player gave up while the advert played: the level is over and stays so.
            if (!sys.IsOpen()) return;
            if (sys.showType == 1) {
                AddClockTime(*map);
            } else if (sys.shapeEntity) {
                // Every bomb on the board starts again, not only the one that went off.
                if (LevelsEntity* le = board(*map)) le->ReflushBoomAddTime(kReviveBombSeconds);
            }
            self->Resume();
        },
        failed);
}

void GameRevivePanel::Resume() {
    if (MapMgr* map = MapMgr::Instance()) {
        // The level's state is set before its screen is refreshed and its clock routine started.
        // Callers add the extra time before they come here, so the display restarts from the new
        // value.
        map->bStart = true;
        map->gameRunState = GameRunState::None;
    }
    auto& level = GameLevelSystem::Instance();
    level.SetInitUI();
    level.StartRunTimeCorotinue();
    GameReviveSystem::Instance().CloseView();
}
