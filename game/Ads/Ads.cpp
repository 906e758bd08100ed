#include "game/Ads/Ads.h"

#include <algorithm>
#include <cctype>

#include "engine/core/Log.h"
#include "engine/core/Settings.h"
#include "engine/platform/Platform.h"
#include "game/Mgr/GameConfig.h"
#include "game/UI/GameInit/GameInitSystem.h"
#include "game/UI/GameLogin/gameLoginSystem.h"

using namespace engine;

void Ads::Awake() {
    instance = this;
    gameRewardID = Settings::Get("ads.reward_id", "testreward");
    const bool valid = gameRewardID.size() == 10 && std::all_of(gameRewardID.begin(), gameRewardID.end(), [](char c) {
                           return std::isdigit(static_cast<unsigned char>(c)) || (c >= 'a' && c <= 'z');
                       });
    if (!valid) Log::Error("setting ads.reward_id must be 10 lower-case letters and digits");
}

void Ads::LoginSDK() { Platform::Current().Call("InitSDK"); }

void Ads::InitAds() {
    if (bInitAds) return;
    bInitAds = true;
    Platform::Current().Call("InitADS");
}

void Ads::ShowBanner() { Platform::Current().Call("ShowBanner"); }
void Ads::CloseBanner() { Platform::Current().Call("CloseBanner"); }

void Ads::ShowRewardAds(std::function<void()> succ, std::function<void()> fai) {
    success = std::move(succ);
    faile = std::move(fai);
    Platform::Current().Call("ShowReward");
}

void Ads::RewardCallBack(std::string_view text) {
    // Take the pair first: an action may start the next advert.
    auto s = std::move(success);
    auto f = std::move(faile);
    success = nullptr;
    faile = nullptr;
    if (text == "Success") {
        if (s) s();
    } else if (f) {
        f();
    }
}

void Ads::LoginCallBack(std::string_view text) {
    if (text == "Success") {
        bLogin = true;
        gameLoginSystem::Instance().CloseView();
        InitAds();
        auto* cfg = GameConfig::Instance();
        if (GameInitSystem::Instance().IsOpen() && cfg && cfg->Gamefirstgame == 0) {
            cfg->Gamefirstgame = 1;
            if (auto* home = GameInitSystem::Instance().panel<GameInitPanel>()) home->OnBtnStartLevel();
        }
        return;
    }
    if (gameLoginSystem::Instance().IsOpen()) {
        if (auto* login = gameLoginSystem::Instance().panel<GameLoginPanel>()) login->ShowError();
    } else {
        gameLoginSystem::Instance().ShowView();
    }
}

bool Ads::ReceiveMessage(std::string_view method, std::string_view text) {
    if (method == "RewardCallBack") RewardCallBack(text);
    else if (method == "LoginCallBack") LoginCallBack(text);
    else return false;
    return true;
}
