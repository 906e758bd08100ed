#pragma once
// The booster offer: opened by the board at the start of a level the player has just lost, it
// offers a hammer or a hairdryer (drawn at random each time) to use at once, or one for a
// rewarded advert when the player has none.
#include "engine/core/Object.h"
#include "engine/ui/Text.h"
#include "game/Base/SystemBase.h"

class GameConfig;

class GameUseItemPanel : public UIBase {
public:
    engine::Ref<engine::Object> uChuizi;
    engine::Ref<engine::Object> uChuiAds;
    engine::Ref<engine::Object> uChuiUse;
    engine::Ref<engine::Object> uXiChengQi;
    engine::Ref<engine::Object> uXiAds;
    engine::Ref<engine::Object> uXiUse;
    // How many of the booster the player owns, in each block.
    engine::Ref<engine::Text> uChuiCount;
    engine::Ref<engine::Text> uXiCount;

    void InitUI() override;
    void HideView() override {}

    void OnBtnUseChuiZi();
    void OnBtnUseChuiZiAds();
    void OnBtnUseChuiFengJi();
    void OnBtnUseChuiFengJiAds();
    void OnBtnClose();

protected:
    bool wantsUpdate() const override { return false; }
};

class GameUseItemSystem : public SystemView<GameUseItemSystem, true> {
public:
    // Which loss arms the offer: the first loss of a level since that level was last won or
    // skipped. The result screen records every loss in Gamefaillevel, and a win or a skip clears
    // it and the count, so when `level` starts with its loss recorded and the count still 0, that
    // recorded loss is the first one: the count becomes 1, and the board's start check then shows
    // the offer and raises the count to 2. Later losses of the same level find 2 and arm nothing,
    // so the offer shows once per failed level, right after the level was first lost. The board
    // runs this at the start of every level, just before its check.
    static void ArmAfterLoss(GameConfig& cfg, int level);
};
