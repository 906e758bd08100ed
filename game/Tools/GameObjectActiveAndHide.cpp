/*
 * Shows one of two pictures by language, using GameMgr's static choice when no instance exists;
 * both must be set.
 */
#include "game/Tools/GameObjectActiveAndHide.h"

#include "game/Mgr/GameMgr.h"

void GameObjectActiveAndHide::Refresh() {
    if (!uiZw || !uiEn) return;
    const GameMgr* mgr = GameMgr::Instance();
    const bool zw = (mgr ? mgr->language : GameMgr::ChosenLanguage()) == LanguageEnum::Zw;
    uiZw->SetActive(zw);
    uiEn->SetActive(!zw);
}
