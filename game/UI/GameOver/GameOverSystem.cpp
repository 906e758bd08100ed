#include "game/UI/GameOver/GameOverSystem.h"

#include <algorithm>

#include "engine/tween/Tween.h"
#include "engine/ui/Canvas.h"
#include "game/Mgr/GameConfig.h"
#include "game/Mgr/GameMgr.h"
#include "game/Mgr/MapMgr.h"
#include "game/UI/GameBuy/GameBuySystem.h"
#include "game/UI/GameGuide/GameGuideSystem.h"
#include "game/UI/GameInit/GameInitSystem.h"
#include "game/UI/GameLevel/GameLevelSystem.h"
#include "game/UI/GameOver/LevelLine.h"
#include "game/UI/GameOver/ScreenParts.h"
#include "game/UI/Style/UIStyle.h"

using namespace engine;

namespace {

// The camera-mode canvas is drawn among the board's sprites by sorting order; above all of them
// (the tutorial hand is the highest, 40) so the board left behind a win stays under the screen.
constexpr int kCameraPassOrder = 100;
constexpr float kTitleGrowSeconds = 1.0f;

void showLevel(const Ref<Text>& label, int level) {
    if (!label) return;
    auto* line = label->GetComponent<LevelLine>();
    if (!line) line = label->gameObject().AddComponent<LevelLine>();
    line->Show(level);
}

bool lost() {
    const MapMgr* map = MapMgr::Instance();
    return !map || map->gameRunState != GameRunState::Win;
}

// Leaves the finished level and builds the one the profile names now.
void OpenStoredLevel() {
    GameOverSystem::Instance().CloseView();
    if (MapMgr* map = MapMgr::Instance()) map->DestroyMap();
    GameLevelSystem::Instance().ShowView();
}

}  // namespace

void GameOverPanel::InitUI() {
    GameConfig* cfg = GameConfig::Instance();
    MapMgr* map = MapMgr::Instance();
    SetActive(uEffect, false);
    UIStyle::OpenPanel(gameObject());
    if (!cfg || !map) return;
    const int level = cfg->GameLevelID;

    if (lost()) {
        SetActive(uWin, false);
        SetActive(uLost, true);
        showLevel(uLevel, level);
        ScreenParts::RecentreKeys(gameObject());
        PrefBatch loss;  // the life and the booster offer's state go together
        // Never below none: a store sale adds to what is stored.
        cfg->GamelevelHP = std::max(0, cfg->GamelevelHP - 1);
        cfg->ChackHuiFuTime();
        // The first loss of a level arms the booster offer for the next attempt; it shows once.
        if (cfg->Gamefaillevel != level || cfg->GamefaillevelCount == 0) cfg->GamefaillevelCount = 1;
        cfg->Gamefaillevel = level;
        return;
    }

    if (uCanvas)
        if (auto* canvas = uCanvas->GetComponent<Canvas>()) {
            if (!cameraMode) savedSortingOrder = canvas->sortingOrder;
            cameraMode = true;
            canvas->renderMode = RenderMode::ScreenSpaceCamera;
            canvas->planeDistance = 1;
            canvas->sortingOrder = kCameraPassOrder;
        }
    SetActive(uEffect, true);
    SetActive(uWin, true);
    SetActive(uLost, false);
    showLevel(uWinLevel, level);
    ScreenParts::RecentreKeys(gameObject());
    mGold = kWinGold;
    if (uiTxt) uiTxt->text = std::to_string(mGold);
    SetActive(uiWinBtn, false);

    const GameMgr* mgr = GameMgr::Instance();
    const bool zw = (mgr ? mgr->language : GameMgr::ChosenLanguage()) == LanguageEnum::Zw;
    SetActive(uScaleImgzw, zw);
    SetActive(uScaleImg, !zw);
    if (Object* title = zw ? uScaleImgzw.get() : uScaleImg.get()) {
        Tweens::Kill(title);
        title->transform().setLocalScale({0.1f, 0.1f, 1});
        Ref<Object> btn = uiWinBtn;
        Tweens::DOScale(title->transform(), Vec3{1, 1, 1}, kTitleGrowSeconds)
            .SetEase(Ease::OutBack)
            .OnComplete([btn] {
                if (btn) btn->SetActive(true);
            });
    } else {
        SetActive(uiWinBtn, true);
    }
    StartWinEffect();

    {
        // The win and its reward are stored together at once: leaving the screen in any way
        // (or a kill) cannot keep the next level and lose the gold. Collecting only shows it.
        PrefBatch win;
        cfg->Gamefaillevel = 0;
        cfg->GamefaillevelCount = 0;
        cfg->GameLevelID = std::min(level + 1, GameConfig::MaxLevelID);
        cfg->GamelevelGold += mGold;
    }
    map->bPlay = false;
}

void GameOverPanel::StartWinEffect() {
    if (!uEffect) return;
    // The rays turn slowly for as long as the screen shows; the stars pulse out of step.
    if (Transform* rays = uEffect->transform().Find("Rays")) {
        Tweens::Kill(&rays->gameObject());
        rays->setLocalRotation(0);
        Tweens::DOLocalRotate(*rays, -360, 24).SetLoops(-1).SetTarget(&rays->gameObject());
    }
    int k = 0;
    for (auto& child : uEffect->children()) {
        Object& star = *child;
        if (star.name() != "Star") continue;
        Tweens::Kill(&star);
        star.transform().setLocalScale({0.6f, 0.6f, 1});
        auto seq = Tweens::NewSequence();
        seq.AppendInterval(0.15f * static_cast<float>(k++))
            .Append(Tweens::DOScale(star.transform(), 1.0f, 0.5f).SetEase(Ease::OutQuad))
            .Append(Tweens::DOScale(star.transform(), 0.6f, 0.5f).SetEase(Ease::InQuad));
        seq.SetLoops(-1).SetTarget(&star);
    }
}

void GameOverPanel::HideView() {
    SetActive(uEffect, false);
    // Only a win switched the canvas (whatever the level's state has become since).
    if (uCanvas && cameraMode)
        if (auto* canvas = uCanvas->GetComponent<Canvas>()) {
            canvas->renderMode = RenderMode::ScreenSpaceOverlay;
            canvas->sortingOrder = savedSortingOrder;
            cameraMode = false;
        }
}

void GameOverPanel::OnBtnComplete() {
    GameConfig* cfg = GameConfig::Instance();
    if (!cfg) return;
    const int level = cfg->GameLevelID;  // already the next one
    auto& guide = GameGuideSystem::Instance();
    const auto it = std::find(guide.guideLevel.begin(), guide.guideLevel.end(), level);
    if (it != guide.guideLevel.end()) {
        const auto i = static_cast<size_t>(it - guide.guideLevel.begin());
        if (i < guide.guideLevelOver.size() && guide.guideLevelOver[i] == 1 &&
            cfg->GameGuideID < static_cast<int>(i) + 1) {
            guide.guideType = static_cast<GuideType>(i + 1);
            guide.CallBack = [self = Ref<GameOverPanel>(this)] {
                if (self) self->NextLevelData();
            };
            // The tutorial is about the next level: the header under it says so already.
            if (auto* levelPanel = GameLevelSystem::Instance().panel<GameLevelPanel>()) levelPanel->InitLevelID();
            guide.ShowView();
            // Out of sight while the tutorial shows, but not closed: its gold is still to be paid.
            gameObject().SetActive(false);
            return;
        }
    }
    NextLevelData();
}

void GameOverPanel::NextLevelData() {
    mGold = 0;  // stored with the win
    OpenStoredLevel();
}

void GameOverPanel::OnBtnRestart() {
    GameConfig* cfg = GameConfig::Instance();
    if (!cfg) return;
    if (cfg->GamelevelHP > 0) {
        OpenStoredLevel();
        return;
    }
    auto& buy = GameBuySystem::Instance();
    buy.mBuyType = BuyType::HP;
    buy.mCallBack = [self = Ref<GameOverPanel>(this)] {
        if (self) self->ReflushOverBuyHP();
    };
    buy.ShowView();
}

void GameOverPanel::ReflushOverBuyHP() {
    const GameConfig* cfg = GameConfig::Instance();
    if (!cfg || cfg->GamelevelHP <= 0) {
        OnBtnBackMain();
        return;
    }
    OpenStoredLevel();
}

void GameOverPanel::OnBtnBackMain() {
    if (MapMgr* map = MapMgr::Instance()) map->DestroyMap();
    GameOverSystem::Instance().CloseView();
    GameLevelSystem::Instance().CloseView();
    GameInitSystem::Instance().ShowView();
}
