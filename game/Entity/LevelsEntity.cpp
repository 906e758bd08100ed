#include "game/Entity/LevelsEntity.h"

#include "engine/core/Log.h"

void LevelsEntity::InitLevel(std::unique_ptr<LevelConfig> levelConfig) {
    if (!levelConfig) {
        engine::Log::Error("levelConfig is null !");
        return;
    }
    levelCfg = std::move(levelConfig);
    transform().setLocalPosition({0, 0, 0});
}
