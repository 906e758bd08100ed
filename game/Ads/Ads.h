#pragma once
// The bridge to the platform side: sign-in, adverts and their results. Results arrive as
// messages by name to the object "Ads".
#include <functional>
#include <string>
#include <string_view>

#include "engine/core/Message.h"
#include "engine/core/Object.h"
#include "engine/platform/Platform.h"

class Ads : public engine::Component, public engine::MessageReceiver {
public:
    // The object the platform side's replies are sent to.
    static constexpr const char* kObjectName = "Ads";

    // The scene's bridge (it registers itself when it wakes), or null.
    static Ads* instance();
    bool bLogin = false;
    bool bInitAds = false;
    std::function<void()> success;
    std::function<void()> faile;
    // Rewarded slot identifier (10 lower-case letters and digits): the setting "ads.reward_id".
    std::string gameRewardID;

    void LoginSDK();
    void InitAds();
    void ShowBanner();
    void CloseBanner();
    void ShowRewardAds(std::function<void()> succ, std::function<void()> fai);

    void RewardCallBack(std::string_view text);
    void LoginCallBack(std::string_view text);

    bool ReceiveMessage(std::string_view method, std::string_view text) override;

protected:
    void Awake() override;
};

// The calls this bridge makes and the replies it takes, for engine::Platform::SetNames.
engine::BridgeNames AdsBridgeNames();
