#pragma once
// The drag tutorial: a hand slides again and again from one board point to another until the
// player first touches a block.
#include "engine/core/Math.h"
#include "engine/core/Object.h"
#include "game/Shape/LevelConfig.h"

class LevelsEntity;

class LevelGuide : public engine::Component {
public:
    engine::Ref<engine::Object> uiHand;
    engine::Vec3 uiInitPos{};
    engine::Vec3 uiEndPos{};
    bool startHand = false;
    bool moveend = false;
    float jian = 0.8f;
    bool bStartTime = false;
    engine::Ref<LevelsEntity> levelEntity;

    void InitGuide(const PointVer3& startPoint, const PointVer3& endPoint);

protected:
    void Update() override;
};
