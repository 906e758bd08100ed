#include "game/UI/GameBuy/GameBuySystem.h"

#include <algorithm>
#include <string>

#include "engine/core/Log.h"
#include "engine/core/Scene.h"
#include "game/Ads/Ads.h"
#include "game/Config/GameLevelConfigQuib.h"
#include "game/Mgr/GameConfig.h"
#include "game/Mgr/GameMgr.h"
#include "game/Mgr/MapMgr.h"
#include "game/Tools/UITextString.h"
#include "game/UI/GameBuy/StoreWidgets.h"
#include "game/UI/GameCostHP/GameCostSystem.h"
#include "game/UI/GameInit/GameInitSystem.h"
#include "game/UI/GameLevel/GameLevelSystem.h"
#include "game/UI/GameOver/GameOverSystem.h"
#include "game/UI/GamePay/GamePaySystem.h"
#include "game/UI/GameRank/GameRankQuibSystem.h"
#include "game/UI/GameUseItem/GameUseItemSystem.h"
#include "game/UI/Style/UIStyle.h"

using namespace engine;

namespace {

// A price the gold cannot pay. Pure red rather than the style's danger red: it stands on the
// navy price bar, where the darker red would not hold bold 44 type.
constexpr Color kPriceShort{1, 0, 0, 1};
constexpr Color kPriceOk{1, 1, 1, 1};

void setText(const Ref<Text>& t, const std::string& s) {
    if (t) t->text = s;
}

// Shows the text of `key` through the game manager; without a manager the message is dropped.
void notice(const std::string& key) {
    if (GameMgr* mgr = GameMgr::Instance()) mgr->ShowError(GameLevelConfigQuib::Getlanguage(key));
}

// The price in decimal, white when the gold pays it and red otherwise.
void showPrice(const Ref<Text>& label, int price, int gold) {
    if (!label) return;
    label->text = std::to_string(price);
    // Gold equal to the price is enough, as in OnBtnGoldBuy: 900 gold shows a price of 900 in
    // white, 899 in red.
    label->color = gold >= price ? kPriceOk : kPriceShort;
}

// Lives put back into 0..5 in the profile; returns the stored value.
int clampLives(GameConfig& cfg) {
    const int lives = cfg.GamelevelHP;
    // The profile is written only when the value is out of range: -1 becomes 0, 7 becomes 5, and 3
    // is left untouched.
    if (lives < 0) cfg.GamelevelHP = 0;
    else if (lives > GameBuyPanel::kMaxHP) cfg.GamelevelHP = GameBuyPanel::kMaxHP;
    return cfg.GamelevelHP;
}

// Capped, so a life granted at five lives leaves five.
void addLife(GameConfig& cfg) { cfg.GamelevelHP = std::min(GameBuyPanel::kMaxHP, cfg.GamelevelHP + 1); }

void setHPTimeText(const Ref<Object>& hpTime, const std::string& text) {
    if (!hpTime) return;
    if (Transform* t = hpTime->transform().Find("Text"))
        if (auto* label = t->gameObject().GetComponent<Text>()) label->text = text;
}

// The ribbon's text for the kind: the boosters, a life, or gold.
const char* titleKey(BuyType kind) {
    switch (kind) {
        case BuyType::HP: return "sdtitlehp";
        case BuyType::Gold: return "sdtitlegold";
        default: return "sdtitle";
    }
}

// Runs the callback from a copy: it may open the store again and replace the field.
void runCallBack(std::function<void()> callBack) {
    if (callBack) callBack();
}

}  // namespace

// Also serves as the redraw when LifeCountdown ends, so it must be able to run again on an open
// store: it hides and stops everything first, then builds the state up from the kind.
void GameBuyPanel::InitUI() {
    GameBuySystem& sys = GameBuySystem::Instance();
    if (!opened) {
        opened = true;
        UIStyle::OpenPanel(gameObject());
    }
    // 1. Nothing shows until the kind says what.
    for (const auto* block : {&uTime, &uGold, &uHammer, &uHairdryer, &uHP}) SetActive(*block, false);
    StopCoroutine(mCoroHp);
    StopCoroutine(hphuifucoro);
    // 2.
    if (sys.mBuyType == BuyType::None) {
        Log::Error(" buytype is None ");
        return;
    }
    if (uTitle)
        if (auto* key = uTitle->gameObject().GetComponent<UITextString>()) {
            key->strTxt = titleKey(sys.mBuyType);
            // A new key alone does not change the label, which otherwise fetches its text only
            // when enabled, so it is refreshed here.
            key->Refresh();
        }
    GameConfig* cfg = GameConfig::Instance();
    if (!cfg) return;
    // Read once to colour the price; OnBtnGoldBuy checks the gold again when the key is pressed.
    const int gold = cfg->GamelevelGold;
    switch (sys.mBuyType) {
        // 3. A booster: three of them for gold.
        case BuyType::Time:
            SetActive(uTime, true);
            buytimegold = kClockPrice;
            showPrice(mGoldTxt, buytimegold, gold);
            break;
        case BuyType::ChuiZi:
            SetActive(uHammer, true);
            buytimegold = kHammerPrice;
            showPrice(mHammerGold, buytimegold, gold);
            break;
        case BuyType::Chui:
            SetActive(uHairdryer, true);
            buytimegold = kHairdryerPrice;
            showPrice(mHairdryerGold, buytimegold, gold);
            break;
        // 4. Gold: for an advert only.
        case BuyType::Gold:
            SetActive(uGold, true);
            // Here the field holds the reward and not a price. It is never charged, since
            // OnBtnGoldBuy returns for this kind.
            buytimegold = kAdvertGold;
            setText(TXTgold, "+" + std::to_string(kAdvertGold));
            break;
        // 5. A life, while the lives are not full.
        case BuyType::HP: {
            SetActive(uHP, true);
            const int lives = clampLives(*cfg);
            setText(uiCount, std::to_string(lives));
            if (lives < kMaxHP) {
                buytimegold = kLifePrice;
                showPrice(buyhpgold, buytimegold, gold);
                // Runs only while a life is missing. When the time is up it calls InitUI, which
                // starts the next countdown or, at five lives, takes the other branch.
                mCoroHp = StartCoroutine(LifeCountdown());
            } else {
                setText(uTihp, "00:00");
            }
            break;
        }
        case BuyType::None: break;
    }
    // 6.
    ReflushGoldAndHP();
    // Comes last because showing a block lets its key labels fetch their text, and the centring
    // measures the text they hold.
    StoreWidgets::CentreKeys(gameObject());
}

// Clears the kind and the callback too, so a caller has to set both again before the next showing.
void GameBuyPanel::HideView() {
    opened = false;
    for (const auto* block : {&uTime, &uGold, &uHammer, &uHairdryer, &uHP}) SetActive(*block, false);
    GameBuySystem& sys = GameBuySystem::Instance();
    sys.mBuyType = BuyType::None;
    sys.mCallBack = nullptr;
    StopCoroutine(mCoroHp);
    StopCoroutine(hphuifucoro);
}

// ---- header ----

void GameBuyPanel::ReflushGoldAndHP() {
    if (GameConfig* cfg = GameConfig::Instance()) setText(uiGold, GameConfig::GetNumberToString(cfg->GamelevelGold));
    ReflushHPOnly();
}

void GameBuyPanel::ReflushHPOnly() {
    GameConfig* cfg = GameConfig::Instance();
    if (!cfg) return;
    const int lives = clampLives(*cfg);
    setText(uiHp, GameConfig::GetNumberToString(lives));
    // Stopped on every redraw, so two header countdowns never write to the same label.
    StopCoroutine(hphuifucoro);
    // More than 4 means all five lives: the label says so in words and no countdown is started.
    if (lives > kMaxHP - 1) {
        setHPTimeText(uiHPTime, GameLevelConfigQuib::Getlanguage("tiliyiman"));
        return;
    }
    // A closed store shows nothing; it starts the countdown again when it opens.
    if (gameObject().activeInHierarchy()) hphuifucoro = StartCoroutine(HeaderCountdown());
}

// Rewrites the time ten times a second while some is left. At zero, or without a profile, it shows
// "00:00" and ends; ReflushHPOnly starts it again.
Routine GameBuyPanel::HeaderCountdown() {
    for (;;) {
        const GameConfig* cfg = GameConfig::Instance();
        if (cfg && cfg->huifuHpTime > 0) {
            setHPTimeText(uiHPTime, GameConfig::GetSecondsToTimeFormat(cfg->huifuHpTime));
            co_await WaitSeconds{0.1};
            continue;
        }
        co_await WaitSeconds{0.1};
        setHPTimeText(uiHPTime, "00:00");
        co_return;
    }
}

Routine GameBuyPanel::LifeCountdown() {
    for (;;) {
        const GameConfig* cfg = GameConfig::Instance();
        if (cfg && cfg->huifuHpTime > 0) {
            setText(uTihp, GameConfig::GetSecondsToTimeFormat(cfg->huifuHpTime));
            co_await WaitSeconds{0.1};
            continue;
        }
        // The wait is needed: if lives are still short and no time is left, InitUI starts this
        // routine again, and without a pause those rounds would follow each other at once.
        co_await WaitSeconds{0.1};
        setText(uTihp, "00:00");
        // A life that has come back shows at once (this routine ends; InitUI may start the next).
        InitUI();
        co_return;
    }
}

// Runs as the callback of a purchase, before the store closes, so the kind still tells what was
// bought. For a booster nothing in the header is redrawn.
void GameBuyPanel::ReflushBuyGoldAndHP() {
    GameConfig* cfg = GameConfig::Instance();
    switch (GameBuySystem::Instance().mBuyType) {
        case BuyType::None:
            if (cfg) setText(uiGold, GameConfig::GetNumberToString(cfg->GamelevelGold));
            ReflushHPOnly();
            break;
        case BuyType::Gold:
            if (cfg) setText(uiGold, GameConfig::GetNumberToString(cfg->GamelevelGold));
            break;
        case BuyType::HP: ReflushHPOnly(); break;
        default: break;
    }
}

void GameBuyPanel::AddGameHP() {
    GameConfig* cfg = GameConfig::Instance();
    if (!cfg) return;
    if (cfg->GamelevelHP < kMaxHP) {
        GameBuySystem& sys = GameBuySystem::Instance();
        // Already the life offer: its caller's callback (a replay waiting for this life) stays.
        if (sys.mBuyType == BuyType::HP && sys.IsOpen()) return;
        sys.mBuyType = BuyType::HP;
        sys.mCallBack = [self = Ref<GameBuyPanel>(this)] {
            if (self) self->ReflushBuyGoldAndHP();
        };
        sys.ShowView();
    } else {
        notice("tilimanle");
    }
}

void GameBuyPanel::AddGameGold() { GamePaySystem::Instance().ShowView(); }

// ---- paying ----

void GameBuyPanel::OnBtnGoldBuy() {
    GameBuySystem& sys = GameBuySystem::Instance();
    GameConfig* cfg = GameConfig::Instance();
    if (!cfg) return;
    switch (sys.mBuyType) {
        case BuyType::Time:
        case BuyType::ChuiZi:
        case BuyType::Chui: {
            if (cfg->GamelevelGold < buytimegold) {
                GamePaySystem::Instance().ShowView();  // over the store, which stays open
                return;
            }
            PrefBatch paid;  // the gold and the goods are stored together
            cfg->GamelevelGold -= buytimegold;
            PrefInt& count = sys.mBuyType == BuyType::Time     ? cfg->GameItemDThree
                             : sys.mBuyType == BuyType::ChuiZi ? cfg->GameItemDOne
                                                               : cfg->GameItemDTwo;
            count += kBoostersPerPurchase;
            break;
        }
        case BuyType::HP: {
            SetActive(uHP, true);
            if (cfg->GamelevelHP > kMaxHP - 1) {
                sys.CloseView();
                return;
            }
            if (cfg->GamelevelGold < buytimegold) {
                GamePaySystem::Instance().ShowView();
                return;
            }
            PrefBatch paid;
            cfg->GamelevelGold -= buytimegold;
            addLife(*cfg);
            break;
        }
        case BuyType::Gold:
        case BuyType::None: return;
    }
    runCallBack(sys.mCallBack);
    GameBuySystem::ReflushCounters();
    sys.CloseView();
}

void GameBuyPanel::OnBtnAdsBuy() {
    GameBuySystem& sys = GameBuySystem::Instance();
    const BuyType kind = sys.mBuyType;
    if (kind == BuyType::None) return;
    if (kind == BuyType::HP) {
        SetActive(uHP, true);
        const GameConfig* cfg = GameConfig::Instance();
        // Checked before the advert starts, since addLife would give nothing at five lives.
        if (cfg && cfg->GamelevelHP > kMaxHP - 1) {
            notice("tilimanle");
            sys.CloseView();
            return;
        }
    }
    Ads* ads = Ads::instance();
    if (!ads) {
        notice("gadsjiazai");
        return;
    }
    // The reward is for the offer the advert was asked for, whatever shows when it reports back.
    std::function<void()> callBack = sys.mCallBack;
    // The first function runs the grant with the kind and callback copied above; the second only
    // shows a notice, so the store and its offer stay open.
    ads->ShowRewardAds(
        [self = Ref<GameBuyPanel>(this), kind, callBack] {
            if (self) self->GrantAdvert(kind, callBack);
        },
        [] { notice("gadsjiazai"); });
}

void GameBuyPanel::GrantAdvert(BuyType kind, const std::function<void()>& callBack) {
    GameConfig* cfg = GameConfig::Instance();
    if (!cfg) return;
    // 1. The reward.
    switch (kind) {
        case BuyType::Time:
            SetActive(uTime, true);
            cfg->GameItemDThree += kBoostersPerPurchase;
            break;
        case BuyType::ChuiZi:
            SetActive(uHammer, true);
            cfg->GameItemDOne += kBoostersPerPurchase;
            break;
        case BuyType::Chui:
            SetActive(uHairdryer, true);
            cfg->GameItemDTwo += kBoostersPerPurchase;
            break;
        case BuyType::Gold:
            SetActive(uGold, true);
            cfg->GamelevelGold += kAdvertGold;
            break;
        case BuyType::HP:
            addLife(*cfg);
            StopCoroutine(mCoroHp);
            break;
        case BuyType::None: return;
    }
    // 2. Whether the booster offer was open is taken before the callback, which may open one
    // itself (a life for a retry starts the level, which offers a booster after a loss).
    const bool underOffer = GameUseItemSystem::Instance().IsOpen();
    runCallBack(callBack);
    GameBuySystem::ReflushCounters();
    // 3. Bought from under the booster offer: the offer gives way to the booster itself.
    if (underOffer && GameUseItemSystem::Instance().IsOpen()) {
        GameUseItemSystem::Instance().CloseView();
        GameLevelSystem::Instance().useItem = UseItemType::None;
        if (auto* level = GameLevelSystem::Instance().panel<GameLevelPanel>()) {
            if (kind == BuyType::Chui) level->OnBtnHairdryer();
            else if (kind == BuyType::ChuiZi) level->OnBtnHammer();
        }
    }
    // 4.
    OnBtnClose();
}

void GameBuyPanel::OnBtnClose() {
    GameBuySystem& sys = GameBuySystem::Instance();
    // Closing the life offer without a life leaves the level for the home page. A callback that
    // ran after a purchase has already closed those screens, so then neither is open here.
    if (sys.mBuyType == BuyType::HP) {
        // The cost screen is looked at first, and only one branch runs. Both end on the home page,
        // but only the game over branch also destroys the map.
        if (GameCostSystem::Instance().IsOpen()) {
            GameInitSystem::Instance().ShowView();
            GameLevelSystem::Instance().CloseView();
            GameCostSystem::Instance().CloseView();
        } else if (GameOverSystem::Instance().IsOpen()) {
            if (MapMgr* map = MapMgr::Instance()) map->DestroyMap();
            GameInitSystem::Instance().ShowView();
            GameLevelSystem::Instance().CloseView();
            GameOverSystem::Instance().CloseView();
        }
    }
    sys.CloseView();
}

void GameBuySystem::ReflushCounters() {
    if (GameMgr::Instance()) {
        GameInitSystem::Instance().ReflushHP();
        GameRankQuibSystem::Instance().ReflushHP();
    }
    if (auto* pay = GamePaySystem::Instance().panel<GamePayPanel>(); pay && pay->gameObject().activeInHierarchy())
        pay->ReflushGoldAndHP();
    if (auto* level = GameLevelSystem::Instance().panel<GameLevelPanel>()) {
        level->InitLevelGole();
        level->ReflushBuyHammer();
        level->ReflushBuyHairdryer();
        level->ReflushBuyClock();
    }
    if (auto* store = GameBuySystem::Instance().panel<GameBuyPanel>()) store->ReflushGoldAndHP();
}
