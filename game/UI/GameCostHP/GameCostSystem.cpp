/*
 * Charges one life for replaying the level, then picks the next screen by what is left. With lives
 * remaining the level screen opens at once; with none, the store opens on its life offer and its
 * callback opens the level later. The life is taken and the map destroyed before that choice, so
 * declining the offer undoes neither.
 */
#include "game/UI/GameCostHP/GameCostSystem.h"

#include <algorithm>

#include "game/Mgr/GameConfig.h"
#include "game/Mgr/MapMgr.h"
#include "game/UI/GameBuy/GameBuySystem.h"
#include "game/UI/GameLevel/GameLevelSystem.h"
#include "game/UI/GameOver/LevelLine.h"
#include "game/UI/GameOver/ScreenParts.h"
#include "game/UI/Style/UIStyle.h"

using namespace engine;

void GameCosePanel::InitUI() {
    if (uLv) {
        auto* line = uLv->GetComponent<LevelLine>();
        if (!line) line = uLv->gameObject().AddComponent<LevelLine>();
        const GameConfig* cfg = GameConfig::Instance();
        line->Show(cfg ? static_cast<int>(cfg->GameLevelID) : 0);
    }
    ScreenParts::RecentreKeys(gameObject());
    UIStyle::OpenPanel(gameObject());
}

void GameCosePanel::OnBtnReplay() {
    GameConfig* cfg = GameConfig::Instance();
    if (!cfg) return;
    {
        PrefBatch replay;
        // From 3 lives this leaves 2 and the level reopens; from 1, or from 0 where the floor
        // holds, it leaves 0 and the store opens.
        cfg->GamelevelHP = std::max(0, cfg->GamelevelHP - 1);
        cfg->ChackHuiFuTime();
    }
    if (MapMgr* map = MapMgr::Instance()) map->DestroyMap();
    if (cfg->GamelevelHP > 0) {
        GameLevelSystem::Instance().ShowView();
        GameCostSystem::Instance().CloseView();
        return;
    }
    // Stays open under the store: closing the store without a life goes home from here.
    auto& buy = GameBuySystem::Instance();
    buy.mBuyType = BuyType::HP;
    buy.mCallBack = [self = Ref<GameCosePanel>(this)] {
        if (self) self->ReflushBuyGoldAndHP();
    };
    buy.ShowView();
}

// Takes no life itself, because OnBtnReplay charged for this replay before opening the store.
void GameCosePanel::ReflushBuyGoldAndHP() {
    GameLevelSystem::Instance().ShowView();
    GameCostSystem::Instance().CloseView();
}

void GameCosePanel::OnBtnClose() { GameCostSystem::Instance().CloseView(); }
