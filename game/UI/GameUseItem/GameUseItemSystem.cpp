/*
 * Offers one of two boosters and hands the chosen one to the level screen. InitUI draws the
 * booster and lets the owned number decide between the use key and the advert key. Both keys end
 * in the level screen's own booster handler, and then the offer closes. The use handlers leave the
 * stock untouched, while an advert adds one to it first.
 */
#include "game/UI/GameUseItem/GameUseItemSystem.h"

#include <string>

#include "engine/core/Random.h"
#include "game/Ads/Ads.h"
#include "game/Config/GameLevelConfigQuib.h"
#include "game/Mgr/GameConfig.h"
#include "game/Mgr/GameMgr.h"
#include "game/UI/GameBuy/StoreWidgets.h"
#include "game/UI/GameLevel/GameLevelSystem.h"
#include "game/UI/Style/UIStyle.h"

using namespace engine;

namespace {

void adsFailed() {
    if (GameMgr* mgr = GameMgr::Instance()) mgr->ShowError(GameLevelConfigQuib::Getlanguage("gadsjiazai"));
}

GameLevelPanel* levelPanel() { return GameLevelSystem::Instance().panel<GameLevelPanel>(); }

// Owned none: the advert control; otherwise the use control.
void showControls(const Ref<Object>& ads, const Ref<Object>& use, const Ref<Text>& count, int owned) {
    // A stock of 3 shows the use key and "3"; a stock of 0 or below shows the advert key and "0".
    SetActive(ads, owned <= 0);
    SetActive(use, owned > 0);
    if (count) count->text = std::to_string(owned > 0 ? owned : 0);
}

}  // namespace

void GameUseItemSystem::ArmAfterLoss(GameConfig& cfg, int level) {
    // With level 7 recorded as lost and a count of 0, starting level 7 sets the count to 1, while
    // starting level 8 changes nothing. A level of 0 or below never arms the offer, even if the
    // recorded value is equal.
    if (level > 0 && cfg.Gamefaillevel == level && cfg.GamefaillevelCount == 0) cfg.GamefaillevelCount = 1;
}

void GameUseItemPanel::InitUI() {
    UIStyle::OpenPanel(gameObject());
    SetActive(uChuizi, false);
    SetActive(uXiChengQi, false);
    const GameConfig* cfg = GameConfig::Instance();
    // Without a configuration there is no stock to read, so the dialog stays open with neither
    // booster shown.
    if (!cfg) return;
    // One to ten, evenly: above five the hammer, else the hairdryer.
    if (Random::Range(1, 11) > 5) {
        SetActive(uChuizi, true);
        showControls(uChuiAds, uChuiUse, uChuiCount, cfg->GameItemDOne);
    } else {
        SetActive(uXiChengQi, true);
        showControls(uXiAds, uXiUse, uXiCount, cfg->GameItemDTwo);
    }
    StoreWidgets::CentreKeys(gameObject());
}

// Before the first move the level screen's slots refuse a pick, so then using only closes the
// offer and the booster stays unspent.
void GameUseItemPanel::OnBtnUseChuiZi() {
    const GameConfig* cfg = GameConfig::Instance();
    if (!cfg || cfg->GameItemDOne <= 0) return;
    // The level screen is asked before the offer closes, and a missing level panel still lets it
    // close.
    if (GameLevelPanel* level = levelPanel()) level->OnBtnHammer();
    GameUseItemSystem::Instance().CloseView();
}

void GameUseItemPanel::OnBtnUseChuiFengJi() {
    const GameConfig* cfg = GameConfig::Instance();
    if (!cfg || cfg->GameItemDTwo <= 0) return;
    if (GameLevelPanel* level = levelPanel()) level->OnBtnHairdryer();
    GameUseItemSystem::Instance().CloseView();
}

void GameUseItemPanel::OnBtnUseChuiZiAds() {
    Ads* ads = Ads::instance();
    if (!ads) {
        adsFailed();
        return;
    }
    // The callback captures nothing and looks everything up when the advert has ended, so it does
    // not depend on this panel still being there.
    ads->ShowRewardAds(
        [] {
            if (GameConfig* cfg = GameConfig::Instance()) cfg->GameItemDOne += 1;
            // The choice is cleared before OnBtnHammer, so the hammer is picked from a state with
            // no booster in use. The stock has already grown by then, so ReflushBuyHammer works
            // from the new number.
            GameLevelSystem::Instance().useItem = UseItemType::None;
            if (GameLevelPanel* level = levelPanel()) {
                level->ReflushBuyHammer();
                level->OnBtnHammer();
            }
            GameUseItemSystem::Instance().CloseView();
        },
        adsFailed);
}

void GameUseItemPanel::OnBtnUseChuiFengJiAds() {
    Ads* ads = Ads::instance();
    if (!ads) {
        adsFailed();
        return;
    }
    // Same steps and same order as for the hammer, on the second booster's stock.
    ads->ShowRewardAds(
        [] {
            if (GameConfig* cfg = GameConfig::Instance()) cfg->GameItemDTwo += 1;
            GameLevelSystem::Instance().useItem = UseItemType::None;
            if (GameLevelPanel* level = levelPanel()) {
                level->ReflushBuyHairdryer();
                level->OnBtnHairdryer();
            }
            GameUseItemSystem::Instance().CloseView();
        },
        adsFailed);
}

void GameUseItemPanel::OnBtnClose() { GameUseItemSystem::Instance().CloseView(); }
