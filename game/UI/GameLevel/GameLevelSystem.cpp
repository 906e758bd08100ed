#include "game/UI/GameLevel/GameLevelSystem.h"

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
