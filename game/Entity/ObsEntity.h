#pragma once
// A fixed obstacle of the catalogue's shapes.
#include <vector>

#include "engine/core/Math.h"
#include "engine/core/Object.h"
#include "game/Shape/LevelConfig.h"

class ObsEntity : public engine::Component {
public:
    std::vector<engine::Vec2Int> mPoint;
    CObstacles* cObsta = nullptr;  // owned by the board's level record
    std::vector<engine::Vec2Int> vector2s;

    void InitObs(CObstacles* record);
    // The cells it covers, from its local position rounded down.
    std::vector<engine::Vec2Int> GetOtherVector() const;
};
