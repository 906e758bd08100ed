// The store and the booster offer in the start-up scene: the five offers and their prices, paying
// with gold or an advert, the caller's callback, the life offer at full lives and its way home,
// the offer's arming by a lost level and its controls; and their screenshots (<build>/screens/;
// with TW_SCREENS_OUT set, also there:
//   TW_SCREENS_OUT=$PWD/docs/screens ./build/test_game_UI --gtest_filter='StoreTest.*Screenshots').
#include <gtest/gtest.h>

#include <cstdlib>
#include <filesystem>
#include <string>
#include <vector>

#include "engine/core/Log.h"
#include "engine/input/Input.h"
#include "engine/render/Renderer.h"
#include "engine/render/Screen.h"
#include "engine/ui/Button.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/Text.h"
#include "game/Base/GameScene.h"
#include "game/Mgr/GameConfig.h"
#include "game/Mgr/GameMgr.h"
#include "game/Mgr/MapMgr.h"
#include "game/UI/Style/UIStyle.h"
#include "tests/game/UI/ScreenTestEnv.h"

using namespace engine;
namespace fs = std::filesystem;

namespace {

// The two colours a price label may have: white while the gold on hand covers the price, red when
// it falls short.
constexpr Color kWhite{1, 1, 1, 1};
constexpr Color kRed{1, 0, 0, 1};

// Shared fixture for the store and the booster offer. A test calls Start(), writes the profile
// through cfg, opens a screen, taps its controls with press() and answers adverts with reward();
// the checks then read the panels, the profile and the systems' open state. The systems are
// reached through Instance(), so a loop has to undo what its last pass left open.
class StoreTest : public ScreenTestEnv {
protected:
    // Borrowed pointers, taken from the systems in Start() and null before it, so each test runs
    // Start() first.
    GameBuyPanel* store = nullptr;
    GameUseItemPanel* offer = nullptr;
    GameLevelPanel* level = nullptr;
    // Runs of the callback that OpenStore() installs. GoogleTest builds a new fixture for each
    // test but not for each loop pass, so loops that expect exactly one run set it back to 0
    // themselves.
    int callbacks = 0;

    // The start-up scene past its first frame, the home page showing.
    void Start() {
        // The ASSERT_ macros leave by a plain return, so this helper and OpenLevel() have to stay
        // void.
        ASSERT_TRUE(StartGame());
        store = GameBuySystem::Instance().panel<GameBuyPanel>();
        offer = GameUseItemSystem::Instance().panel<GameUseItemPanel>();
        level = GameLevelSystem::Instance().panel<GameLevelPanel>();
        ASSERT_TRUE(store && offer && level);
    }
    // Level `lv` (a shipped level's file under that number), opened as the home page does.
    void OpenLevel(int lv, int from = 2) {
        // The level file and the profile's level number are both in place before ShowView() opens
        // the level. Different numbers can share one file: OpenLevel(20) plays the file of level 2
        // as level 20.
        CopyLevel(lv, from);
        cfg->GameLevelID = lv;
        GameInitSystem::Instance().CloseView();
        GameLevelSystem::Instance().ShowView();
        Frames(1);
        ASSERT_TRUE(map->LevObj) << "level " << lv;
    }
    // Opens the store as its callers do, with a callback that counts its runs.
    void OpenStore(BuyType kind) {
        auto& sys = GameBuySystem::Instance();
        // Kind and callback go in before ShowView(): opened with kind None, the store logs an
        // error and shows no offer. Closing the store clears both, so they have to be set again
        // for each opening.
        sys.mBuyType = kind;
        sys.mCallBack = [this] { ++callbacks; };
        sys.ShowView();
    }
    bool storeOpen() const { return GameBuySystem::Instance().IsOpen(); }

    Object* find(UIBase* screen, const std::string& path) const {
        // The path is relative to the screen's root. A missing child gives null and no failure,
        // which lets a test check that a control does not exist.
        Transform* t = screen->transform().Find(path);
        return t ? &t->gameObject() : nullptr;
    }
    // Presses a control as a tap would; false when it did not take the press (hidden, greyed).
    bool press(UIBase* screen, const std::string& path) {
        // A wrong path fails the test and names itself, and the null checks below then return
        // false. EXPECT_ is needed here, as ASSERT_ cannot be used in a function that returns a
        // value.
        Object* o = find(screen, path);
        EXPECT_NE(o, nullptr) << path;
        auto* b = o ? o->GetComponent<Button>() : nullptr;
        return b && b->Click();
    }
    // Null counts as off, so the result of find() can be passed straight in.
    static bool on(const Ref<Object>& o) { return o && o->activeInHierarchy(); }
    // Plays the platform's reply to an advert. Pressing an advert control only asks for one; the
    // grant or the loading notice follows from this message, so a test calls it after press().
    void reward(bool success) { platform->Deliver("Ads", "RewardCallBack", success ? "Success" : "Failed"); }
    // The notice on screen now ("" when none), and a second for it to go.
    std::string notice() const { return mgr->uErrorlog->activeSelf() ? mgr->txtErrorlog->text : ""; }
    // Needed between two steps that both look at notice(), or the second would still read the text
    // of the first.
    void noticeGone() { Seconds(1.1); }
    std::string hpTime() const {
        return store->uiHPTime->transform().Find("Text")->gameObject().GetComponent<Text>()->text;
    }
};

// The kinds, where each shows and what it costs.
struct Kind {
    BuyType kind;
    // Name of the kind's child under "Panel/". It serves both to check which block shows and to
    // build the paths of the block's buttons.
    const char* block;
    int price;  // 0: the gold offer, which has none
    // Pointer to the panel's label member, null for the gold offer; a test has to check price > 0
    // before it follows the pointer.
    Ref<Text> GameBuyPanel::*priceLabel;
    PrefInt GameConfig::*count;  // what the purchase adds to
    // Three boosters, 100 gold or one life for each purchase, whether paid with gold or with an
    // advert.
    int adds;
};
// HP has to stay last: checks after the loops rely on the life offer being the one handled last.
// Three prices lie around the 1400 gold of the first test: 900 below it, 1400 equal to it and 1900
// above it.
const Kind kKinds[] = {
    {BuyType::Time, "uTime", 900, &GameBuyPanel::mGoldTxt, &GameConfig::GameItemDThree, 3},
    {BuyType::ChuiZi, "uHammer", 1400, &GameBuyPanel::mHammerGold, &GameConfig::GameItemDOne, 3},
    {BuyType::Chui, "uHairdryer", 1900, &GameBuyPanel::mHairdryerGold, &GameConfig::GameItemDTwo, 3},
    {BuyType::Gold, "uGold", 0, nullptr, &GameConfig::GamelevelGold, 100},
    {BuyType::HP, "uHP", 450, &GameBuyPanel::buyhpgold, &GameConfig::GamelevelHP, 1},
};
const char* const kBlocks[] = {"uTime", "uHammer", "uHairdryer", "uGold", "uHP"};

TEST_F(StoreTest, EachKindShowsItsOfferAndPriceRedWhenTheGoldFallsShort) {
    Start();
    // Exactly the hammer's price, to test the edge: 900, 1400 and 450 must be white, and only 1900
    // red.
    cfg->GamelevelGold = 1400;
    cfg->GamelevelHP = 3;
    for (const Kind& k : kKinds) {
        SCOPED_TRACE(k.block);
        OpenStore(k.kind);
        // The store is not closed between kinds, so this also shows that opening it for a new kind
        // hides the block of the one before.
        for (const char* b : kBlocks)
            EXPECT_EQ(on(find(store, std::string("Panel/") + b)), std::string(b) == k.block) << b;
        if (k.price > 0) {
            EXPECT_EQ(store->buytimegold, k.price);
            const Text& label = *(store->*k.priceLabel);
            EXPECT_EQ(label.text, std::to_string(k.price));
            EXPECT_EQ(label.color, k.price <= 1400 ? kWhite : kRed) << "1400 gold pays up to 1400";
        } else {
            // For the gold offer this field holds the amount given, 100, not a price.
            EXPECT_EQ(store->buytimegold, 100);
            EXPECT_EQ(store->TXTgold->text, "+100");
            EXPECT_FALSE(find(store, "Panel/uGold/OnBtnGoldBuy")) << "gold comes only from an advert";
        }
        EXPECT_EQ(store->uiGold->text, "1.4K");
        EXPECT_EQ(store->uiHp->text, "3");
    }
    // The life offer, last in the table, is still open here; its own count shows the 3 lives set
    // above.
    EXPECT_EQ(store->uiCount->text, "3");
    EXPECT_EQ(store->uTitle->text, "补充体力");
    // The title has to change on the open panel, without another ShowView().
    GameMgr::Instance()->SetLanguage(LanguageEnum::En);
    EXPECT_EQ(store->uTitle->text, "Get a Life");

    // No kind: an error line and nothing to buy.
    GameBuySystem::Instance().CloseView();
    // Emptied after the close and right before the opening, so the error line found below can only
    // come from this ShowView().
    Log::ClearRecent();
    GameBuySystem::Instance().ShowView();
    EXPECT_TRUE(Log::Contains(" buytype is None ", Log::Level::Error));
    for (const char* b : kBlocks) EXPECT_FALSE(on(find(store, std::string("Panel/") + b))) << b;
}

TEST_F(StoreTest, GoldBuysThreeBoostersOrALifeThenRunsTheCallbackAndCloses) {
    Start();
    for (const Kind& k : kKinds) {
        if (k.price == 0) continue;
        SCOPED_TRACE(k.block);
        // The 7 left over shows that exactly the price was taken: for the clock, 907 - 900 = 7.
        cfg->GamelevelGold = k.price + 7;  // enough, just
        cfg->GamelevelHP = 4;
        // Read after the lives are set, because for the life offer this count is the lives
        // themselves: 4 before, 5 after.
        const int before = cfg->*k.count;
        callbacks = 0;
        OpenStore(k.kind);
        ASSERT_TRUE(press(store, std::string("Panel/") + k.block + "/OnBtnGoldBuy"));
        EXPECT_EQ(static_cast<int>(cfg->GamelevelGold), 7);
        EXPECT_EQ(cfg->*k.count, before + k.adds);
        EXPECT_EQ(callbacks, 1);
        EXPECT_FALSE(storeOpen());
        EXPECT_EQ(GameBuySystem::Instance().mBuyType, BuyType::None) << "closing forgets the kind";
        EXPECT_FALSE(GameBuySystem::Instance().mCallBack) << "and the callback";
    }
    EXPECT_EQ(static_cast<int>(cfg->GamelevelHP), 5) << "a life bought at 4 gives 5";
}

TEST_F(StoreTest, TooLittleGoldOpensTheGoldScreenOverTheStoreAndTakesNothing) {
    Start();
    for (const Kind& k : kKinds) {
        if (k.price == 0) continue;
        SCOPED_TRACE(k.block);
        // One gold short, the nearest amount that must be refused: 899 for the clock at 900.
        cfg->GamelevelGold = k.price - 1;
        // Below five lives, so the life offer is refused for want of gold and not because the
        // lives are full.
        cfg->GamelevelHP = 2;
        const int before = cfg->*k.count;
        callbacks = 0;
        OpenStore(k.kind);
        ASSERT_TRUE(press(store, std::string("Panel/") + k.block + "/OnBtnGoldBuy"));
        EXPECT_TRUE(GamePaySystem::Instance().IsOpen());
        EXPECT_TRUE(storeOpen()) << "the store stays under the gold screen";
        EXPECT_EQ(static_cast<int>(cfg->GamelevelGold), k.price - 1);
        EXPECT_EQ(cfg->*k.count, before);
        EXPECT_EQ(callbacks, 0);
        // Closed on each pass, so that the next IsOpen() check, and the one after the loop,
        // answers for its own press. The store itself stays open.
        GamePaySystem::Instance().CloseView();
    }
    // The header's gold control opens it too.
    ASSERT_TRUE(press(store, "Panel/Gold/AddGameGold"));
    EXPECT_TRUE(GamePaySystem::Instance().IsOpen());
    EXPECT_TRUE(storeOpen());
}

TEST_F(StoreTest, AnAdvertGrantsOnlyOnSuccess) {
    Start();
    // Starting from nothing makes the last check exact: 0 plus the 100 of the gold offer, with
    // nothing spent on the other four.
    cfg->GamelevelGold = 0;
    // At five lives the life offer would close without asking for an advert.
    cfg->GamelevelHP = 3;
    for (const Kind& k : kKinds) {
        SCOPED_TRACE(k.block);
        const int before = cfg->*k.count;
        callbacks = 0;
        OpenStore(k.kind);
        const std::string ads = std::string("Panel/") + k.block + "/OnBtnAdsBuy";
        // A failed advert: the loading notice, nothing granted, the store still open.
        ASSERT_TRUE(press(store, ads));
        reward(false);
        EXPECT_EQ(notice(), "广告加载中...");
        EXPECT_EQ(cfg->*k.count, before);
        EXPECT_EQ(callbacks, 0);
        EXPECT_TRUE(storeOpen());
        // The failure notice has to be gone before the second advert, or the check for an empty
        // notice after the success would see it.
        noticeGone();
        // Then one that plays to its end.
        ASSERT_TRUE(press(store, ads));
        // The same control takes a second press after the failure, and that press alone grants
        // nothing.
        EXPECT_EQ(cfg->*k.count, before) << "nothing before the advert reports back";
        reward(true);
        EXPECT_EQ(cfg->*k.count, before + k.adds);
        EXPECT_EQ(callbacks, 1);
        EXPECT_FALSE(storeOpen());
        EXPECT_EQ(notice(), "");
    }
    EXPECT_EQ(static_cast<int>(cfg->GamelevelGold), 100) << "adverts take no gold";
}

TEST_F(StoreTest, ALifeIsNeverBoughtPastFive) {
    Start();
    // Enough for each price, so only the full lives can stop a purchase here.
    cfg->GamelevelGold = 5000;
    cfg->GamelevelHP = 5;
    // The header's lives control only says so.
    OpenStore(BuyType::ChuiZi);
    ASSERT_TRUE(press(store, "Panel/Hp/AddGameHP"));
    EXPECT_EQ(notice(), "当前体力已满");
    // At five lives the header control must not switch the offer: the hammer is still the one on
    // sale.
    EXPECT_EQ(GameBuySystem::Instance().mBuyType, BuyType::ChuiZi);
    EXPECT_EQ(hpTime(), "已满");
    noticeGone();

    // A life offer open at 5 lives (a life came back meanwhile): it shows "00:00", and either
    // control closes it without a purchase.
    OpenStore(BuyType::HP);
    EXPECT_EQ(store->uTihp->text, "00:00");
    ASSERT_TRUE(press(store, "Panel/uHP/OnBtnAdsBuy"));
    EXPECT_EQ(notice(), "当前体力已满");
    EXPECT_FALSE(storeOpen());
    // Counts the requests made to the platform since the test began, none of them expected so far.
    EXPECT_EQ(platform->count("ShowReward"), 0u) << "no advert asked for";
    OpenStore(BuyType::HP);
    ASSERT_TRUE(press(store, "Panel/uHP/OnBtnGoldBuy"));
    EXPECT_FALSE(storeOpen());
    EXPECT_EQ(static_cast<int>(cfg->GamelevelGold), 5000);
    EXPECT_EQ(callbacks, 0);
    EXPECT_EQ(static_cast<int>(cfg->GamelevelHP), 5);

    // Below five the lives control turns any offer into the life offer, with the store's own
    // callback, which redraws the header's lives.
    cfg->GamelevelHP = 2;
    // Opened for the clock with the counting callback, so both the change of kind and the change
    // of callback can be seen.
    OpenStore(BuyType::Time);
    ASSERT_TRUE(press(store, "Panel/Hp/AddGameHP"));
    EXPECT_EQ(GameBuySystem::Instance().mBuyType, BuyType::HP);
    EXPECT_TRUE(on(store->uHP));
    EXPECT_FALSE(on(store->uTime));
    ASSERT_TRUE(press(store, "Panel/uHP/OnBtnGoldBuy"));
    // 2 lives and the one bought make 3.
    EXPECT_EQ(static_cast<int>(cfg->GamelevelHP), 3);
    EXPECT_EQ(callbacks, 0) << "the first caller's callback was replaced";
}

TEST_F(StoreTest, LivesCountdownsFollowTheProfileAndTheReturningLifeRedraws) {
    Start();
    cfg->GamelevelGold = 1000;
    cfg->GamelevelHP = 4;
    cfg->ChackHuiFuTime();  // the regeneration runs: 30:00 to the next life
    OpenStore(BuyType::HP);
    // Long enough for the countdowns to draw, yet short of a full second, so the text still reads
    // 30:00.
    Seconds(0.2);
    EXPECT_EQ(hpTime(), "30:00");
    EXPECT_EQ(store->uTihp->text, "30:00");
    EXPECT_TRUE(store->headerCountdownRunning() && store->lifeCountdownRunning());
    // 5.2 seconds in all have passed, which takes five whole seconds off: 30:00 becomes 29:55.
    Seconds(5);
    EXPECT_EQ(hpTime(), "29:55");
    EXPECT_EQ(store->uTihp->text, "29:55");

    // The life comes back (a few seconds early, to keep the test short): lives full, the offer
    // redrawn for them.
    cfg->huifuHpTime = 3;
    // Half a second more than the time left, so the life has surely returned and the panel has
    // redrawn. The fifth life also ends both countdowns.
    Seconds(3.5);
    EXPECT_EQ(static_cast<int>(cfg->GamelevelHP), 5);
    EXPECT_TRUE(storeOpen());
    EXPECT_EQ(store->uiHp->text, "5");
    EXPECT_EQ(store->uiCount->text, "5");
    EXPECT_EQ(hpTime(), "已满");
    EXPECT_FALSE(store->headerCountdownRunning() || store->lifeCountdownRunning());

    GameBuySystem::Instance().CloseView();
    // Below five lives again with the regeneration restarted, so a countdown has something to
    // follow; the closed store still must not start one.
    cfg->GamelevelHP = 3;
    cfg->ChackHuiFuTime();
    EXPECT_FALSE(store->headerCountdownRunning()) << "a closed store counts nothing";
}

TEST_F(StoreTest, ClosingTheLifeOfferWithoutALifeGoesHome) {
    Start();
    cfg->GamelevelHP = 0;
    struct Case {
        const char* under;  // the screen the store was opened from
        bool home;
    };
    for (const Case& c : {Case{"result", true}, Case{"life cost", true}, Case{"level", false}}) {
        SCOPED_TRACE(c.under);
        // Each pass starts with home closed and the level open, so the checks below do not see
        // where the last pass ended.
        OpenLevel(3);
        const std::string under = c.under;
        if (under == "result") GameOverSystem::Instance().ShowView();
        if (under == "life cost") GameCostSystem::Instance().ShowView();
        OpenStore(BuyType::HP);
        ASSERT_TRUE(press(store, "Panel/OnBtnClose"));
        Frames(1);
        EXPECT_FALSE(storeOpen());
        EXPECT_FALSE(GameOverSystem::Instance().IsOpen());
        EXPECT_FALSE(GameCostSystem::Instance().IsOpen());
        // Home and the level screen exclude each other: exactly one is open after the close, as
        // c.home says.
        EXPECT_EQ(GameInitSystem::Instance().IsOpen(), c.home);
        EXPECT_EQ(GameLevelSystem::Instance().IsOpen(), !c.home);
        if (under == "result") {
            EXPECT_FALSE(map->LevObj) << "the board is cleared";
        }
        EXPECT_EQ(callbacks, 0);
    }
    // Another kind closed over the result screen leaves it where it is.
    OpenLevel(3);
    GameOverSystem::Instance().ShowView();
    OpenStore(BuyType::ChuiZi);
    ASSERT_TRUE(press(store, "Panel/OnBtnClose"));
    // Only the life offer leads home; closing the hammer offer keeps both the result screen and
    // the board.
    EXPECT_TRUE(GameOverSystem::Instance().IsOpen());
    EXPECT_TRUE(map->LevObj);
}

TEST_F(StoreTest, AnEmptySlotBoughtForGoldShowsItsNewCount) {
    Start();
    // The hairdryer costs 1900, so 100 must remain.
    cfg->GamelevelGold = 2000;
    // With 1 here the slot can be used; together with a count of 0 it shows its add mark and a tap
    // on it leads to the store.
    cfg->GameItemDTwoLock = 1;
    cfg->GameItemDTwo = 0;
    OpenLevel(3);
    // Without a move made or the tutorial open, the slots refuse the tap.
    map->StartGame();  // the first move
    Frames(2);
    ASSERT_TRUE(on(level->uTwopropertyAdd));
    ASSERT_TRUE(press(level, "uItemBar/OnBtnHairdryer"));
    ASSERT_TRUE(storeOpen());
    ASSERT_TRUE(press(store, "Panel/uHairdryer/OnBtnGoldBuy"));
    EXPECT_EQ(static_cast<int>(cfg->GamelevelGold), 100);
    EXPECT_EQ(static_cast<int>(cfg->GameItemDTwo), 3);
    EXPECT_FALSE(storeOpen());
    EXPECT_TRUE(on(level->uTwopropertyNumRoot)) << "the slot's callback redrew it";
    EXPECT_EQ(level->uTwoNum->GetComponent<Text>()->text, "3");
    EXPECT_FALSE(on(level->uTwopropertyAdd));
    // The purchase fills the slot but does not select the booster; that takes another tap.
    EXPECT_EQ(GameLevelSystem::Instance().useItem, UseItemType::None) << "buying picks nothing";
}

// ---- the booster offer ----

TEST_F(StoreTest, TheOfferOpensOnlyAtTheStartRightAfterTheFirstLoss) {
    Start();
    struct Case {
        const char* what;
        // The level started, the level last lost and the offer's counter. The offer is expected
        // only when level and lost agree, the counter is 0 and the level is 17 or higher.
        int level, lost, count;
        bool offer;
    };
    // `lost` and `count` as the result screen and the earlier starts left them.
    const Case cases[] = {
        {"lost once", 20, 20, 0, true},
        {"lost once, the first level that offers", 17, 17, 0, true},
        {"a tutorial level, never", 16, 16, 0, false},
        {"lost again after the offer", 20, 20, 2, false},
        {"won or skipped since", 20, 0, 0, false},
        {"another level lost", 20, 19, 0, false},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        // An offer left open by the case before would make the IsOpen() check below pass for the
        // wrong reason.
        GameUseItemSystem::Instance().CloseView();
        GameGuideSystem::Instance().CloseView();
        // Written before OpenLevel(), because the start of the level is what reads them and
        // decides on the offer.
        cfg->Gamefaillevel = c.lost;
        cfg->GamefaillevelCount = c.count;
        OpenLevel(c.level);
        EXPECT_EQ(GameUseItemSystem::Instance().IsOpen(), c.offer);
        if (c.offer) {
            // Showing the offer moves the counter from 0 to 2, the same value that blocks it in
            // the "lost again" case.
            EXPECT_EQ(static_cast<int>(cfg->GamefaillevelCount), 2) << "shown: not again";
        }
    }
    // The start after the offer has shown, with the level lost again: no second offer.
    GameUseItemSystem::Instance().CloseView();
    cfg->Gamefaillevel = 17;
    cfg->GamefaillevelCount = 0;
    OpenLevel(17);
    ASSERT_TRUE(GameUseItemSystem::Instance().IsOpen());
    GameUseItemSystem::Instance().CloseView();
    // Only the lost level is written again. The counter keeps the 2 from the offer just shown, and
    // that holds back a second one.
    cfg->Gamefaillevel = 17;  // lost once more
    OpenLevel(17);
    EXPECT_FALSE(GameUseItemSystem::Instance().IsOpen());
}

TEST_F(StoreTest, TheOfferDrawsHammerOrHairdryerWithTheControlTheCountAllows) {
    Start();
    OpenLevel(3);
    cfg->GameItemDOneLock = cfg->GameItemDTwoLock = 1;
    // Two hammers and no hairdryer, so the draws cover both forms of a block: the use control and
    // the advert control.
    cfg->GameItemDOne = 2;
    cfg->GameItemDTwo = 0;
    int hammers = 0, dryers = 0;
    // Each ShowView() draws a block anew. At even odds 40 draws give about 20 of each, so asking
    // for more than 8 leaves wide room for chance but still fails a draw that favours one side
    // heavily.
    for (int i = 0; i < 40; ++i) {
        GameUseItemSystem::Instance().ShowView();
        const bool hammer = on(offer->uChuizi);
        ASSERT_NE(hammer, on(offer->uXiChengQi)) << "exactly one block";
        (hammer ? hammers : dryers) += 1;
        if (hammer) {
            EXPECT_TRUE(on(offer->uChuiUse) && !on(offer->uChuiAds)) << "owns two";
            EXPECT_EQ(offer->uChuiCount->text, "2");
        } else {
            EXPECT_TRUE(on(offer->uXiAds) && !on(offer->uXiUse)) << "owns none";
        }
        GameUseItemSystem::Instance().CloseView();
    }
    EXPECT_GT(hammers, 8);
    EXPECT_GT(dryers, 8);
}

TEST_F(StoreTest, BeforeTheFirstMoveUsingOnlyClosesButAnAdvertStillAdds) {
    Start();
    cfg->GameItemDOneLock = cfg->GameItemDTwoLock = 1;
    cfg->GameItemDOne = 1;
    cfg->GameItemDTwo = 0;
    OpenLevel(3);
    auto& sys = GameUseItemSystem::Instance();
    // The block is drawn at random, so the offer is shown again until the wanted one comes up. At
    // even odds 50 misses in a row are practically impossible, and the limit keeps a block that
    // never shows from hanging the test. The reference makes on() look at the block's present
    // state each time round.
    auto showBlock = [&](const Ref<Object>& block) {
        for (int i = 0; i < 50 && !on(block); ++i) sys.ShowView();
        ASSERT_TRUE(on(block));
    };
    showBlock(offer->uChuizi);
    ASSERT_TRUE(press(offer, "Panel/uChuizi/OnBtnUseChuiZi"));
    EXPECT_FALSE(sys.IsOpen());
    EXPECT_EQ(GameLevelSystem::Instance().useItem, UseItemType::None) << "the slots refuse before the first move";
    // The hammer is not spent, since none was picked.
    EXPECT_EQ(static_cast<int>(cfg->GameItemDOne), 1);

    showBlock(offer->uXiChengQi);
    EXPECT_FALSE(press(offer, "Panel/uXiChengQi/OnBtnUseChuiFengJi")) << "none to use";
    ASSERT_TRUE(press(offer, "Panel/uXiChengQi/OnBtnUseChuiFengJiAds"));
    reward(false);
    EXPECT_EQ(notice(), "广告加载中...");
    // After a failed advert the offer stays open, so the same control can be pressed again below.
    EXPECT_TRUE(sys.IsOpen());
    EXPECT_EQ(static_cast<int>(cfg->GameItemDTwo), 0);
    ASSERT_TRUE(press(offer, "Panel/uXiChengQi/OnBtnUseChuiFengJiAds"));
    reward(true);
    // The offer's advert adds one booster, where the store's adds three.
    EXPECT_EQ(static_cast<int>(cfg->GameItemDTwo), 1);
    EXPECT_FALSE(sys.IsOpen());
    EXPECT_TRUE(on(level->uTwopropertyNumRoot)) << "the slot shows the new hairdryer";
    EXPECT_EQ(GameLevelSystem::Instance().useItem, UseItemType::None);

    // The close control, and the board takes touches again.
    sys.ShowView();
    ASSERT_TRUE(press(offer, "Panel/OnBtnClose"));
    EXPECT_FALSE(sys.IsOpen());
}

TEST_F(StoreTest, WithTheTutorialOpenTheOfferPicksTheBoosterForTheBoard) {
    Start();
    cfg->GameItemDOneLock = 1;
    cfg->GameItemDOne = 0;
    OpenLevel(3);
    // An open tutorial is the other way, besides a first move, to let the slots act, so here the
    // new booster is also picked.
    GameGuideSystem::Instance().ShowView();  // the slots act before the first move
    auto& sys = GameUseItemSystem::Instance();
    for (int i = 0; i < 50 && !on(offer->uChuizi); ++i) sys.ShowView();
    ASSERT_TRUE(press(offer, "Panel/uChuizi/OnBtnUseChuiZiAds"));
    reward(true);
    // Picking the hammer does not use it up: the advert's one is still counted while useItem
    // already names it.
    EXPECT_EQ(static_cast<int>(cfg->GameItemDOne), 1);
    EXPECT_EQ(GameLevelSystem::Instance().useItem, UseItemType::Hammer);
    EXPECT_FALSE(sys.IsOpen());

    // The store bought from under an open offer: the offer gives way to the booster.
    GameLevelSystem::Instance().useItem = UseItemType::None;
    // Makes the hairdryer slot usable, so the purchase below can end in a pick.
    cfg->GameItemDTwoLock = 1;
    sys.ShowView();
    OpenStore(BuyType::Chui);
    ASSERT_TRUE(press(store, "Panel/uHairdryer/OnBtnAdsBuy"));
    reward(true);
    EXPECT_EQ(static_cast<int>(cfg->GameItemDTwo), 3);
    EXPECT_FALSE(sys.IsOpen());
    EXPECT_FALSE(storeOpen());
    // Unlike a purchase from the slot, one made over an open offer also selects the booster.
    EXPECT_EQ(GameLevelSystem::Instance().useItem, UseItemType::Hairdrye);
}

// ---- screenshots ----

TEST_F(StoreTest, StoreAndOfferScreenshots) {
    const std::vector<fs::path> outs = ScreenDirs();
    Start();
    // Covers the prices 450, 900 and 1400 but not 1900, so the shots show white prices and, for
    // the hairdryer, a red one.
    cfg->GamelevelGold = 1500;
    cfg->GameItemDOneLock = cfg->GameItemDTwoLock = cfg->GameItemDThreeLock = 1;
    // The hammer shot gets the use control, the hairdryer shot the advert control.
    cfg->GameItemDOne = 2;
    cfg->GameItemDTwo = 0;
    struct Shot {
        const char* name;
        BuyType kind;            // the store's, or None for the offer
        // Also chooses the screen: null opens the store for the kind, anything else the offer,
        // shown until this block is drawn.
        Ref<Object> GameUseItemPanel::*block;  // the offer's block to show
    };
    const Shot shots[] = {
        {"store-clock", BuyType::Time, nullptr},     {"store-hammer", BuyType::ChuiZi, nullptr},
        {"store-hairdryer", BuyType::Chui, nullptr}, {"store-gold", BuyType::Gold, nullptr},
        {"store-life", BuyType::HP, nullptr},        {"offer-hammer", BuyType::None, &GameUseItemPanel::uChuizi},
        {"offer-hairdryer", BuyType::None, &GameUseItemPanel::uXiChengQi},
    };
    for (const Shot& shot : shots) {
        for (LanguageEnum lang : {LanguageEnum::Zw, LanguageEnum::En}) {
            SCOPED_TRACE(std::string(shot.name) + (lang == LanguageEnum::Zw ? " zh" : " en"));
            // Set before the screens open, so that they are built in the language whose text
            // widths are measured below.
            GameMgr::Instance()->SetLanguage(lang);
            // Set again on each pass, so each width check and each picture starts from the same
            // screen size.
            Screen::SetSize(1080, 1920);
            GameBuySystem::Instance().CloseView();
            GameUseItemSystem::Instance().CloseView();
            // Fewer than five lives and a running regeneration give the countdowns a time to show
            // instead of the text for full lives.
            cfg->GamelevelHP = 3;
            cfg->ChackHuiFuTime();
            OpenLevel(32, 10);
            UIBase* screen = nullptr;
            if (shot.block) {
                auto& sys = GameUseItemSystem::Instance();
                for (int i = 0; i < 50 && !on(offer->*shot.block); ++i) sys.ShowView();
                ASSERT_TRUE(on(offer->*shot.block));
                screen = offer;
            } else {
                OpenStore(shot.kind);
                screen = store;
            }
            Seconds(0.5);  // the open motion, and the countdowns have drawn
            for (Text* t : screen->gameObject().GetComponentsInChildren<Text>()) {
                // Wrapped text may be longer than its box is wide, so only single lines are
                // measured.
                if (t->text.empty() || t->wrap) continue;
                Vec2 c[4];
                t->rectTransform()->GetScreenCorners(c);
                // Corners 0 and 2 lie opposite each other, so their distance in x is the width of
                // the box; the 1 added allows for rounding. Text wider than that would run out of
                // its box, which is most likely when a translation is longer.
                EXPECT_LE(UIStyle::TextWidth(t->text, t->fontSize, t->bold), c[2].x - c[0].x + 1)
                    << t->gameObject().name() << ": " << t->text;
            }
            const std::string suffix = lang == LanguageEnum::Zw ? "-zh" : "-en";
            // Two pictures for each entry, such as store-clock-zh and store-clock-en.
            SaveScreens(outs, std::string(shot.name) + suffix);
        }
    }
}

}  // namespace
