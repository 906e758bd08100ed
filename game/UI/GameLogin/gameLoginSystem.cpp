/*
 * Starts a sign-in as soon as the screen opens and shows a waiting line in place of the control
 * while it runs. OnBtnLogin hands the attempt to the Ads bridge; when there is none, it makes one
 * and reopens the screen, whose InitUI then tries again. ShowError brings the control back with a
 * brief notice. StartFirstGame stands apart and works on the stored profile.
 */
#include "game/UI/GameLogin/gameLoginSystem.h"

#include "engine/core/Log.h"
#include "engine/core/Scene.h"
#include "game/Ads/Ads.h"
#include "game/Mgr/GameConfig.h"
#include "game/UI/GameInit/GameInitSystem.h"
#include "game/UI/GameYinSi/GameYinSiSystem.h"
#include "game/UI/Style/UIStyle.h"

using namespace engine;

void GameLoginPanel::InitUI() {
    UIStyle::OpenPanel(gameObject());
    if (uText) uText->SetActive(false);
    OnBtnLogin();
}

void GameLoginPanel::OnBtnLogin() {
    if (Ads* ads = Ads::instance()) {
        // Hidden before the call: a platform that answers at once must find the control to show.
        ShowControl(false);
        ads->LoginSDK();
        return;
    }
    // An object of this name means a bridge was already made, so no second one is added.
    if (FindObject(Ads::kObjectName)) return;
    Object* bridge = NewObject(Ads::kObjectName);
    bridge->AddComponent<Ads>();
    DontDestroyOnLoad(bridge);
    GameYinSiSystem::Instance().CloseView();
    gameLoginSystem::Instance().ShowView();  // runs InitUI again, now with the bridge
}

void GameLoginPanel::ShowError() {
    ShowControl(true);
    if (!uText || uText->activeSelf()) return;  // the running notice keeps its own timer
    uText->SetActive(true);
    RestartCoroutine(mHideError, HideErrorLater());
}

void GameLoginPanel::ShowControl(bool shown) {
    if (uLogin) uLogin->SetActive(shown);
    if (uWaiting) uWaiting->SetActive(!shown);
}

Routine GameLoginPanel::HideErrorLater() {
    co_await WaitSeconds{kErrorSeconds};
    if (uText) uText->SetActive(false);
}

bool gameLoginSystem::StartFirstGame() {
    GameConfig* cfg = GameConfig::Instance();
    if (!cfg || cfg->Gamefirstgame != 0) return false;
    // Marked before the level starts, so a repeated call returns false.
    cfg->Gamefirstgame = 1;
    Log::Info("first game: the first level starts by itself");
    if (auto* home = GameInitSystem::Instance().panel<GameInitPanel>()) home->OnBtnStartLevel();
    return true;
}
