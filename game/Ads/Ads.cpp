/*
 * Carries sign-in and advert requests to the platform side and acts on the replies. A request goes
 * out as a named platform call, and its reply comes back through ReceiveMessage, which picks the
 * callback by name. Between the two, the reward actions wait in the component. A successful
 * sign-in closes the login screen, starts the adverts and may start the first level.
 */
#include "game/Ads/Ads.h"

#include <algorithm>
#include <cctype>

#include "engine/core/Log.h"
#include "engine/core/Settings.h"
#include "engine/platform/Platform.h"
#include "game/Config/GameLevelConfigQuib.h"
#include "game/UI/GameInit/GameInitSystem.h"
#include "game/UI/GameLogin/gameLoginSystem.h"

using namespace engine;

namespace {
constexpr const char* kSignIn = "InitSDK";
constexpr const char* kInitAdverts = "InitADS";
constexpr const char* kShowBanner = "ShowBanner";
constexpr const char* kCloseBanner = "CloseBanner";
constexpr const char* kShowReward = "ShowReward";
constexpr const char* kLoginReply = "LoginCallBack";
constexpr const char* kRewardReply = "RewardCallBack";
constexpr const char* kSuccess = "Success";
constexpr const char* kFailure = "Failed";
}  // namespace

BridgeNames AdsBridgeNames() {
    BridgeNames n;
    n.object = Ads::kObjectName;
    n.signInCall = kSignIn;
    n.signInReply = kLoginReply;
    n.rewardCall = kShowReward;
    n.rewardReply = kRewardReply;
    n.success = kSuccess;
    n.failure = kFailure;
    n.otherCalls = {kInitAdverts, kShowBanner, kCloseBanner};
    n.signInSetting = "signin";
    n.rewardSetting = "ads.reward";
    // The text is looked up when this function is called, not when the names are built.
    n.advertText = [] { return GameLevelConfigQuib::Getlanguage("gadsbofang"); };
    return n;
}

namespace {
struct Registered {
    engine::Ref<Ads> ads;
};
}  // namespace

// Null without a current scene, or before an Ads has woken in it.
Ads* Ads::instance() {
    engine::Scene* scene = engine::Scene::Current();
    auto* slot = scene ? scene->context().Find<Registered>() : nullptr;
    return slot ? slot->ads.get() : nullptr;
}

void Ads::Awake() {
    gameObject().scene().context().Get<Registered>().ads = this;
    gameRewardID = Settings::Get("ads.reward_id", "testreward");
    // The default has 10 lower-case letters and passes; a bad value is logged but kept.
    const bool valid = gameRewardID.size() == 10 && std::all_of(gameRewardID.begin(), gameRewardID.end(), [](char c) {
                           return std::isdigit(static_cast<unsigned char>(c)) || (c >= 'a' && c <= 'z');
                       });
    if (!valid) Log::Error("setting ads.reward_id must be 10 lower-case letters and digits");
}

void Ads::LoginSDK() { Platform::Current().Call(kSignIn); }

void Ads::InitAds() {
    // Repeated successful sign-ins come through here, so the flag limits the call to one per
    // component.
    if (bInitAds) return;
    bInitAds = true;
    Platform::Current().Call(kInitAdverts);
}

void Ads::ShowBanner() { Platform::Current().Call(kShowBanner); }
void Ads::CloseBanner() { Platform::Current().Call(kCloseBanner); }

void Ads::ShowRewardAds(std::function<void()> succ, std::function<void()> fai) {
    // One pair is held: a second request before the reply replaces it, and the first pair never
    // runs. Both are stored before the call, so a reply arriving during it would find them.
    success = std::move(succ);
    faile = std::move(fai);
    Platform::Current().Call(kShowReward);
}

void Ads::RewardCallBack(std::string_view text) {
    // Take the pair first: an action may start the next advert.
    auto s = std::move(success);
    auto f = std::move(faile);
    // A moved-from std::function is in an unspecified state, so both are emptied explicitly.
    success = nullptr;
    faile = nullptr;
    if (text == kSuccess) {
        if (s) s();
    } else if (f) {
        f();
    }
}

void Ads::LoginCallBack(std::string_view text) {
    if (text == kSuccess) {
        bLogin = true;
        gameLoginSystem::Instance().CloseView();
        InitAds();
        // Only over the home page: a player already in a level is not sent into another.
        if (GameInitSystem::Instance().IsOpen()) gameLoginSystem::StartFirstGame();
        return;
    }
    // Any text but "Success" ends up here: an open login screen shows the error, a closed one is
    // opened instead.
    if (gameLoginSystem::Instance().IsOpen()) {
        if (auto* login = gameLoginSystem::Instance().panel<GameLoginPanel>()) login->ShowError();
    } else {
        gameLoginSystem::Instance().ShowView();
    }
}

bool Ads::ReceiveMessage(std::string_view method, std::string_view text) {
    if (method == kRewardReply) RewardCallBack(text);
    else if (method == kLoginReply) LoginCallBack(text);
    else return false;
    return true;
}
