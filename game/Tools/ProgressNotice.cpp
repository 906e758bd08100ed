#include "game/Tools/ProgressNotice.h"

#include "engine/core/Log.h"
#include "engine/prefs/PreferenceStore.h"
#include "game/Config/GameLevelConfigQuib.h"
#include "game/Mgr/GameMgr.h"
#include "game/UI/GameSplash/GameSplashSystem.h"

using namespace engine;

void ProgressNotice::Update() {
    const PreferenceStore& store = Prefs::Current();
    if (!store.Degraded()) {
        told = false;
        return;
    }
    if (told) return;
    GameMgr* mgr = GameMgr::Instance();
    if (!mgr || !mgr->uErrorlog || GameSplashSystem::Instance().IsOpen()) return;
    // One notice at a time: another one showing, this one waits for it to go.
    if (mgr->uErrorlog->activeSelf()) return;
    Log::Warning("{}", store.Warning());
    mgr->ShowError(GameLevelConfigQuib::Getlanguage("cundangzhidu"));
    told = true;
}
