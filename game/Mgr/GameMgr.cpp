/*
 * Brings the game up and then serves it with language, notices and the back key. Start picks the
 * language before it binds the screens, closes them all, and then shows the splash and the home
 * screen. StartGameMain later chooses between the consent screen, the sign-in screen and neither.
 * A language change goes through RefreshTexts, which updates the labels and pictures already
 * built. Notices share one object and one timer, mTime, so one shows at a time.
 */
#include "game/Mgr/GameMgr.h"

#include "engine/core/Log.h"
#include "engine/core/Scene.h"
#include "engine/core/Settings.h"
#include "engine/input/Input.h"
#include "engine/prefs/PreferenceStore.h"
#include "game/Ads/Ads.h"
#include "game/Config/GameLevelConfigQuib.h"
#include "game/Mgr/GameBackKey.h"
#include "game/Mgr/GameConfig.h"
#include "game/Mgr/MapMgr.h"
#include "game/Tools/GameObjectActiveAndHide.h"
#include "game/Tools/UITextString.h"
#include "game/UI/GameBuy/GameBuySystem.h"
#include "game/UI/GameCostHP/GameCostSystem.h"
#include "game/UI/GameGuide/GameGuideSystem.h"
#include "game/UI/GameInit/GameInitSystem.h"
#include "game/UI/GameLevel/GameLevelSystem.h"
#include "game/UI/GameLogin/gameLoginSystem.h"
#include "game/UI/GameOver/GameOverSystem.h"
#include "game/UI/GamePause/GamePauseSystem.h"
#include "game/UI/GamePay/GamePaySystem.h"
#include "game/UI/GameRank/GameRankQuibSystem.h"
#include "game/UI/GameRevive/GameReviveSystem.h"
#include "game/UI/GameSplash/GameSplashSystem.h"
#include "game/UI/GameUseItem/GameUseItemSystem.h"
#include "game/UI/GameYinSi/GameYinSiSystem.h"

using namespace engine;

// Works without a GameMgr too: the choice is then read from the setting or the store instead of
// the language member.
std::string GameLevelConfigQuib::Getlanguage(const std::string& stxt) {
    const GameMgr* mgr = GameMgr::Instance();
    return Getlanguage(stxt, static_cast<int>(mgr ? mgr->language : GameMgr::ChosenLanguage()));
}

// The run setting wins over the store, and an unknown setting value falls through to it. Any
// stored number other than the English one gives Chinese.
LanguageEnum GameMgr::ChosenLanguage() {
    const std::string flag = Settings::Get("lang");
    if (flag == "zh") return LanguageEnum::Zw;
    if (flag == "en") return LanguageEnum::En;
    const int stored = Prefs::Current().GetInt(GameConfig::qianzhui + gamelanguage);
    return stored == static_cast<int>(LanguageEnum::En) ? LanguageEnum::En : LanguageEnum::Zw;
}

void GameMgr::Start() {
    // 1. The language: Chinese unless the player chose English (or a run asks for one). The
    // panels were built and enabled before this, in the language of no choice: they follow now.
    language = ChosenLanguage();
    RefreshTexts();
    // 2. Bind and close every screen, in this order.
    GameInitSystem::Instance().InitView(uiInitPanel.get());
    // Each screen is bound to its panel before it is closed, and all are bound before the first
    // ShowView below, so a screen that opens another finds it ready.
    GameInitSystem::Instance().CloseView();
    GameLevelSystem::Instance().InitView(uiLevelPanel.get());
    GameLevelSystem::Instance().CloseView();
    GameBuySystem::Instance().InitView(uiBuyPanel.get());
    GameBuySystem::Instance().CloseView();
    GameOverSystem::Instance().InitView(uiOverPanel.get());
    GameOverSystem::Instance().CloseView();
    GameCostSystem::Instance().InitView(uiCostPanel.get());
    GameCostSystem::Instance().CloseView();
    GamePauseSystem::Instance().InitView(uiPause.get());
    GamePauseSystem::Instance().CloseView();
    GameGuideSystem::Instance().InitView(uiGuidePanel.get());
    GameGuideSystem::Instance().CloseView();
    GamePaySystem::Instance().InitView(uiPay.get());
    GamePaySystem::Instance().CloseView();
    GameRankQuibSystem::Instance().InitView(uiRankQuibPanel.get());
    GameRankQuibSystem::Instance().CloseView();
    GameReviveSystem::Instance().InitView(uiRevivePanel.get());
    GameReviveSystem::Instance().CloseView();
    GameUseItemSystem::Instance().InitView(uiUseItemPanel.get());
    GameUseItemSystem::Instance().CloseView();
    gameLoginSystem::Instance().InitView(uiLoginPanel.get());
    gameLoginSystem::Instance().CloseView();
    GameYinSiSystem::Instance().InitView(uiYingSiPanel.get());
    GameYinSiSystem::Instance().CloseView();
    // 3. The splash, which starts its own wait.
    GameSplashSystem::Instance().InitView(uiSplashPanel.get());
    GameSplashSystem::Instance().ShowView();
    // 4. No board yet.
    if (auto* map = MapMgr::Instance()) map->DestroyMap();
    // 5. The home screen, under the splash.
    GameInitSystem::Instance().ShowView();
    // 6. No notice.
    if (uErrorlog) uErrorlog->SetActive(false);
    // 7. The banner.
    if (Ads* ads = Ads::instance()) ads->ShowBanner();
}

void GameMgr::StartGameMain() {
    if (!Ads::instance()) {
        // An object of that name without a ready Ads instance ends the call before any screen is
        // chosen; a second one is not created.
        if (FindObject("Ads")) return;
        Object* ads = NewObject("Ads");
        ads->AddComponent<Ads>();
        DontDestroyOnLoad(ads);
    }
    // Consent is settled before sign-in: unless the stored value is exactly 1, the consent screen
    // shows and the sign-in state is not looked at.
    if (Prefs::Current().GetInt(GameConfig::kConsentKey) == 1) {
        GameYinSiSystem::Instance().CloseView();
        // The instance is tested again because adding the component above need not have set it;
        // without one the player counts as not signed in.
        if (Ads::instance() && Ads::instance()->bLogin) gameLoginSystem::Instance().CloseView();
        else gameLoginSystem::Instance().ShowView();
    } else {
        GameYinSiSystem::Instance().ShowView();
    }
}

void GameMgr::ShowError(const std::string& v) {
    if (!uErrorlog || uErrorlog->activeSelf()) return;  // one notice at a time: the new one is dropped
    uErrorlog->transform().setLocalPosition({0, 0, 0});
    // Last among its siblings means drawn on top, so a panel opened earlier under the same parent
    // does not cover the notice.
    uErrorlog->transform().SetAsLastSibling();
    uErrorlog->SetActive(true);
    if (txtErrorlog) txtErrorlog->text = v;
    // The handle in mTime lets a new notice replace an older timer, which could otherwise hide it
    // too early.
    RestartCoroutine(mTime, HideError());
}

Routine GameMgr::HideError() {
    co_await WaitSeconds{1};
    // Tested again because the object may have gone during the one-second wait.
    if (uErrorlog) uErrorlog->SetActive(false);
}

// Changes the member alone: the stored choice stays as it was and texts on screen are not redrawn,
// unlike in SetLanguage.
void GameMgr::InitGameLanguage() { language = LanguageEnum::Zw; }

void GameMgr::SetLanguage(LanguageEnum lang) {
    // Any value other than English becomes Chinese, so what is stored below is one of the two.
    language = lang == LanguageEnum::En ? LanguageEnum::En : LanguageEnum::Zw;
    Prefs::Current().SetInt(GameConfig::qianzhui + gamelanguage, static_cast<int>(language));
    RefreshTexts();
}

// Call it after language is set, since the labels are refreshed to match the current choice. It
// covers the root objects of the scene this manager is in.
void GameMgr::RefreshTexts() {
    // Every label and picture on screen now, not only those that appear later.
    for (auto& root : gameObject().scene().roots()) {
        for (auto* label : root->GetComponentsInChildren<UITextString>()) label->Refresh();
        for (auto* picture : root->GetComponentsInChildren<GameObjectActiveAndHide>()) picture->Refresh();
    }
}

void GameMgr::Update() {
    // GetKeyDown reports the frame in which the key goes down, so holding the key does not close
    // one screen after another. The result is not needed here.
    if (Input::GetKeyDown(Key::Back)) HandleBackKey(*this);
}
