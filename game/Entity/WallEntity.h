#pragma once
// A wall, corner or door piece of the frame. A door keeps what decides whether a block may leave
// through it (colour, cells, ice, lock, mechanical state), draws it, and plays its exit effect.
#include <vector>

#include "engine/core/Math.h"
#include "engine/core/Object.h"
#include "engine/render/Sprite.h"
#include "engine/render/SpriteRenderer.h"
#include "game/Base/GameEnums.h"
#include "game/Shape/LevelConfig.h"

class WallEntity : public engine::Component {
public:
    engine::Ref<engine::SpriteRenderer> spriteRenderer;
    engine::Ref<engine::Object> uiDoor;
    engine::Ref<engine::Object> uiStar;
    engine::Ref<engine::Object> uiSpecialOn;
    engine::Ref<engine::Object> uiSpecialOff;
    engine::Ref<engine::Object> uiBing;
    engine::Ref<engine::Object> uishuliang;
    bool bOpenDoor = false;
    bool bOpenState = false;
    bool bLock = false;
    bool bLockRight = false;
    engine::SpritePtr uRightLock;
    engine::SpritePtr uLeftLock;
    bool bLockState = false;
    engine::Vec3 lockPos{};
    engine::Ref<engine::Object> uEffect;
    std::vector<engine::Vec2Int> pointVer3s;
    CWallData* cWall = nullptr;  // owned by the board's level record
    std::vector<engine::SpritePtr> spritesimg;
    int bFreeze = 0;
    engine::Ref<engine::Object> oldParent;

    void InitWall(CWallData* cWallData);
    void ReflushDoorState();
    void ReflushDoorOpenState();
    void ReflushDoorLockState(bool unlock, engine::Object* uOldParent);
    void ReflushDoorLock(bool useitem);
    void PlayJumpAnim();
    void DecreaseFreeze();
    void ShowEffect(int exitShape, int width, int height, const std::vector<engine::Vec2Int>& points,
                    engine::Object* gameObject);

    bool IsDoor() const { return cWall && IsDoorType(cWall->WallType); }
    bool IsMechanical() const { return cWall && IsMechanicalDoorType(cWall->WallType); }
    bool IsStar() const { return cWall && IsStarDoorType(cWall->WallType); }
    bool IsLockable() const { return cWall && IsLockableDoorType(cWall->WallType); }

private:
    // Every change of what a block's door test reads goes through here: the board counts them.
    void DoorStateChanged();
};

// The exit effect a door spawns: one part per door cell; removes itself after a moment.
class EffectDoorXiaochu : public engine::Component {
public:
    std::vector<engine::Ref<engine::Object>> uEffect;
    float Lengh = 1;

    void InitEffect(const std::vector<int>& index);

protected:
    void OnEnable() override;
};
