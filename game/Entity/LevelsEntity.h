#pragma once
// The board: built from a level record, and run during play.
#include <memory>

#include "engine/core/Object.h"
#include "game/Shape/LevelConfig.h"

class LevelsEntity : public engine::Component {
public:
    std::unique_ptr<LevelConfig> levelCfg;

    void InitLevel(std::unique_ptr<LevelConfig> levelConfig);
    void GudieCreateHairdryer() {}
    void GudieCreateHammer() {}
};
