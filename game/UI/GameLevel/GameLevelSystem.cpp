#include "game/UI/GameLevel/GameLevelSystem.h"

#include "game/Mgr/MapMgr.h"

void GameLevelPanel::InitUI() {
    if (auto* map = MapMgr::Instance()) map->InitMap();
}

void GameLevelSystem::SetInitUI() {
    if (auto* p = panel<GameLevelPanel>()) p->SetInitUI();
}

void GameLevelSystem::StartRunTimeCorotinue() {
    if (auto* p = panel<GameLevelPanel>()) p->StartRunTimeCorotinue();
}

void GameLevelSystem::StopRunTime() {
    if (auto* p = panel<GameLevelPanel>()) p->StopRunTime();
}

void GameLevelSystem::ReflushHammerHairdrye() {
    if (auto* p = panel<GameLevelPanel>()) p->ReflushHammerHairdrye();
}
