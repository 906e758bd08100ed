/*
 * Defines a common shape for advert adapters, with empty defaults for the optional steps and one
 * required method for rewarded adverts.
 */
#pragma once
// An advert SDK adapter shape kept for other stores; nothing in the game creates one.
#include <functional>

#include "engine/core/Object.h"

class AdsBase : public engine::Component {
public:
    std::function<void()> OnOpenAdsClose;
    std::function<void()> OnInterAdsClose;
    std::function<void()> OnRewardAdsClose;
    bool isInit = false;

    // The empty bodies let an adapter override just the steps it needs; ShowRewardAds is pure, so
    // each concrete adapter must define it.
    virtual void InitSDK() {}
    virtual void OnLogin() {}
    virtual void OnStartRecord() {}
    virtual void OnStopRecord() {}
    virtual void OnShare() {}
    virtual void LoadAds() {}
    virtual void ShowOpenAds() {}
    virtual void ShowBanner() {}
    virtual void CloseBanner() {}
    virtual void ShowInterAds(std::function<void()> /*action*/) {}
    virtual void ShowRewardAds(std::function<void()> succ, std::function<void()> fai) = 0;
};

class AdsTest : public AdsBase {
public:
    void InitSDK() override { isInit = true; }
    void ShowRewardAds(std::function<void()> succ, std::function<void()> /*fai*/) override {
        // Reports success at once, before returning, without checking isInit; the failure action
        // is ignored.
        if (succ) succ();
    }
};

class HWAds : public AdsBase {
public:
    void ShowRewardAds(std::function<void()>, std::function<void()>) override {}
};
