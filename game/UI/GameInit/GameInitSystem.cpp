#include "game/UI/GameInit/GameInitSystem.h"

void GameInitSystem::ReflushHP() {
    if (auto* p = panel<GameInitPanel>()) p->ReflushGoldAndHP();
}
