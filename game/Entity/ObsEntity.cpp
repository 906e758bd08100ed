/*
 * Sets up a fixed obstacle from its level record and works out which board cells it covers.
 * InitObs has to run first, because GetOtherVector relies on the catalogue offsets stored there.
 */
#include "game/Entity/ObsEntity.h"

#include <cmath>

#include "engine/core/Log.h"
#include "game/Config/GameLevelConfigQuib.h"

void ObsEntity::InitObs(CObstacles* record) {
    if (!record) {
        gameObject().SetActive(false);
        return;
    }
    cObsta = record;
    if (const auto* e = GameLevelConfigQuib::FindObs(record->ObstacleID)) vector2s = e->lisPos;
    else engine::Log::Error("obstacle {} is not in the catalogue", record->ObstacleID);
}

std::vector<engine::Vec2Int> ObsEntity::GetOtherVector() const {
    const engine::Vec3 p = transform().localPosition();
    const engine::Vec2Int f{static_cast<int>(std::floor(p.x)), static_cast<int>(std::floor(p.y))};
    std::vector<engine::Vec2Int> out{f};
    // Starts at 1 because the origin cell f already stands for the first entry; without offsets
    // the obstacle covers just that cell.
    for (size_t i = 1; i < vector2s.size(); ++i) out.push_back(f + vector2s[i]);
    return out;
}
