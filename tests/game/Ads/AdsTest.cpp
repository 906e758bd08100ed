/*
 * Checks how the game's advert component reacts to the platform: a test makes a request or
 * delivers a reply by object and method name, then looks at the actions run, the sign-in flag, the
 * screens and the platform's call record. The fixture supplies a recording platform, so replies
 * arrive only when a test sends them. The last test swaps in the desktop platform, where replies
 * come with time, and resets the shared state itself.
 */
#include <gtest/gtest.h>

#include "engine/core/Log.h"
#include "engine/core/Settings.h"
#include "game/Ads/Ads.h"
#include "game/Base/TintwayProduct.h"
#include "game/Mgr/GameConfig.h"
#include "game/Tools/VibrationHelper.h"
#include "../GameTestEnv.h"

using namespace engine;

namespace {

class AdsTest : public GameTestEnv {
protected:
    GameConfig* cfg = nullptr;
    Ads* ads = nullptr;
    void SetUp() override {
        GameTestEnv::SetUp();
        cfg = NewObject("GameConfig")->AddComponent<GameConfig>();
        ads = FindObject("Ads")->GetComponent<Ads>();
        // Replies are addressed to the object named "Ads", so the component found by that name
        // must also be the one the game reaches through instance().
        ASSERT_EQ(ads, Ads::instance());
    }
};

TEST_F(AdsTest, RewardResultsRunExactlyOneActionOfThePendingPair) {
    struct Case {
        const char* reply;
        int succ, fail;
    };
    // Only the exact text "Success" earns the reward; the empty reply and the lower-case "success"
    // both run the failure action.
    for (Case c : {Case{"Success", 1, 0}, {"Failed", 0, 1}, {"", 0, 1}, {"success", 0, 1}}) {
        SCOPED_TRACE(c.reply);
        int s = 0, f = 0;
        ads->ShowRewardAds([&] { ++s; }, [&] { ++f; });
        EXPECT_EQ(platform->calls.back(), "ShowReward");
        EXPECT_TRUE(platform->Deliver("Ads", "RewardCallBack", c.reply));
        platform->Deliver("Ads", "RewardCallBack", "Success");  // no pending pair: nothing
        EXPECT_EQ(s, c.succ);
        EXPECT_EQ(f, c.fail);
    }
}

TEST_F(AdsTest, ASecondRequestReplacesThePendingPair) {
    int first = 0, second = 0;
    ads->ShowRewardAds([&] { ++first; }, [&] { ++first; });
    ads->ShowRewardAds([&] { ++second; }, nullptr);
    platform->Deliver("Ads", "RewardCallBack", "Success");
    // Both of the first request's actions count into the same variable, so 0 shows that neither
    // ran.
    EXPECT_EQ(first, 0);
    EXPECT_EQ(second, 1);
    ads->ShowRewardAds([&] { ++second; }, nullptr);
    platform->Deliver("Ads", "RewardCallBack", "Failed");  // no failure action: nothing runs
    EXPECT_EQ(second, 1);
}

TEST_F(AdsTest, SignInStartsTheAdvertsOnceAndTheFirstGame) {
    Object* login = BindScreen<gameLoginSystem, GameLoginPanel>("GameLoginPanel");
    BindScreen<GameInitSystem, GameInitPanel>("GameInitPanel");
    GameInitSystem::Instance().ShowView();
    gameLoginSystem::Instance().ShowView();
    ads->LoginSDK();
    EXPECT_EQ(platform->calls.back(), "InitSDK");

    platform->Deliver("Ads", "LoginCallBack", "Success");
    EXPECT_TRUE(ads->bLogin);
    EXPECT_FALSE(login->activeSelf());
    EXPECT_EQ(cfg->Gamefirstgame, 1);
    platform->Deliver("Ads", "LoginCallBack", "Success");
    // The second success must not start the adverts again, so the count stays at one.
    EXPECT_EQ(platform->count("InitADS"), 1u);
}

TEST_F(AdsTest, FailedSignInReopensTheSignInScreen) {
    Object* login = BindScreen<gameLoginSystem, GameLoginPanel>("GameLoginPanel");
    platform->Deliver("Ads", "LoginCallBack", "Cancelled");
    EXPECT_FALSE(ads->bLogin);
    EXPECT_TRUE(login->activeSelf()) << "hidden sign-in screen: shown again";
}

TEST_F(AdsTest, RewardSlotIdIsASetting) {
    EXPECT_EQ(ads->gameRewardID.size(), 10u);
    Settings::Set("ads.reward_id", "abc123def4");
    Object* o = NewObject("Other");
    // The override is in place before this component is added, so its slot id comes from the
    // setting.
    EXPECT_EQ(o->AddComponent<Ads>()->gameRewardID, "abc123def4");
    Settings::ClearOverrides();
}

TEST_F(AdsTest, VibrationAsksForThePermissionAndVibratesFortyMilliseconds) {
    NewObject("Vibration")->AddComponent<VibrationHelper>();
    Frames(1);
    EXPECT_EQ(platform->permissionRequests, std::vector<std::string>{"android.permission.VIBRATE"});
    VibrationHelper::VibrateShort();
    EXPECT_EQ(platform->vibrations, std::vector<int>{40});
}

TEST_F(AdsTest, TheDesktopSimulationAnswersTheGameByItsNames) {
    UseTintwayProduct();  // as every main does first
    Settings::Set("ads.reward", "fail");
    // With no platform given, Current() falls back to the desktop one. The fixture's pointer is
    // cleared because the recording platform is no longer in use.
    Platform::Use(nullptr);
    platform = nullptr;
    ASSERT_NE(dynamic_cast<DesktopPlatform*>(&Platform::Current()), nullptr);
    BindScreen<gameLoginSystem, GameLoginPanel>("GameLoginPanel");
    int s = 0, f = 0;
    ads->LoginSDK();
    ads->ShowRewardAds([&] { ++s; }, [&] { ++f; });
    // The simulated replies are not immediate; four seconds leave room for both the sign-in and
    // the reward.
    Seconds(4);
    EXPECT_TRUE(ads->bLogin);
    EXPECT_EQ(s, 0);
    EXPECT_EQ(f, 1) << "ads.reward is fail";
    EXPECT_FALSE(Log::Contains("unknown method")) << "the game's other calls are known too";

    // Platform, names, product and overrides are process-wide, so later tests would inherit them
    // without this.
    Platform::Use(nullptr);
    Platform::SetNames({});
    SetProduct({});
    Settings::ClearOverrides();
}

}  // namespace
