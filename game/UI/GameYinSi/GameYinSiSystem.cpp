/*
 * Handles the answer to the privacy terms. Agreeing stores a 1 under the consent key, then starts
 * the first game if the player is already signed in, or else shows the sign-in. Without an Ads
 * instance it just stores the answer and closes. Refusing only raises the quit flag.
 */
#include "game/UI/GameYinSi/GameYinSiSystem.h"

#include "engine/core/Application.h"
#include "engine/core/Log.h"
#include "engine/prefs/PreferenceStore.h"
#include "game/Ads/Ads.h"
#include "game/Mgr/GameConfig.h"
#include "game/UI/GameLogin/gameLoginSystem.h"
#include "game/UI/Style/UIStyle.h"

void GameYinSiPanel::InitUI() { UIStyle::OpenPanel(gameObject()); }

void GameYinSiPanel::OnBtnAgree() {
    engine::Prefs::Current().SetInt(GameConfig::kConsentKey, 1);
    if (Ads* ads = Ads::instance()) {
        if (ads->bLogin) {
            gameLoginSystem::Instance().CloseView();
            gameLoginSystem::StartFirstGame();
        } else {
            gameLoginSystem::Instance().ShowView();
        }
    }
    GameYinSiSystem::Instance().CloseView();
}

void GameYinSiPanel::OnBtnNoAgree() {
    engine::Log::Info("the privacy terms were refused: closing the game");
    engine::Application::quitRequested = true;
}
