#pragma once
// The result screen over the level screen. A win has advanced the level number and stored its
// gold by the time it shows (collecting only shows the gold); a loss has taken its life by the
// time it shows and offers a retry or the way home.
#include "engine/core/Object.h"
#include "engine/ui/Text.h"
#include "game/Base/SystemBase.h"

class GameOverPanel : public UIBase {
public:
    static constexpr int kWinGold = 40;

    engine::Ref<engine::Object> uWin;
    engine::Ref<engine::Text> uiTxt;

private:
    int mGold = 0;

public:
    engine::Ref<engine::Object> uScaleImgzw;
    engine::Ref<engine::Object> uScaleImg;
    engine::Ref<engine::Object> uiWinBtn;
    engine::Ref<engine::Object> uLost;
    engine::Ref<engine::Text> uLevel;
    engine::Ref<engine::Object> uEffect;
    engine::Ref<engine::Object> uCanvas;
    // The won level's line in the win block (the stored number has moved on by then).
    engine::Ref<engine::Text> uWinLevel;

    void InitUI() override;
    void HideView() override;

    void OnBtnComplete();
    void OnBtnRestart();
    void OnBtnBackMain();
    // Pays the win and opens the next level; the between-level tutorial runs it when it closes.
    void NextLevelData();
    // The store's callback after it sold a life for a retry.
    void ReflushOverBuyHP();

    int gold() const { return mGold; }

protected:
    bool wantsUpdate() const override { return false; }

private:
    // The canvas's draw order before the win put it into the camera pass.
    int savedSortingOrder = 0;
    bool cameraMode = false;
    void StartWinEffect();
};

class GameOverSystem : public SystemView<GameOverSystem, true> {
};
