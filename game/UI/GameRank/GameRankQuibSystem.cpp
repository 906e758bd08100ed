#include "game/UI/GameRank/GameRankQuibSystem.h"

void GameRankQuibSystem::ReflushHP() {
    if (auto* p = panel<GameRankQuibPanel>()) p->ReflushGoldAndHP();
}
