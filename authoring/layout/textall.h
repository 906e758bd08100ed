#pragma once
// The wall side of the level-layout scene: the ring of wall tiles and the four corners around the
// board (textall on the wall root), the placement brushes (walltouch, children of the wall root),
// and the placed wall, door and corner pieces (wall).
#include <array>
#include <string>
#include <vector>

#include "authoring/layout/LayoutComponent.h"
#include "engine/core/Math.h"
#include "engine/core/Ref.h"
#include "engine/render/Sprite.h"
#include "engine/render/SpriteRenderer.h"
#include "game/Shape/LevelConfig.h"

namespace authoring {

class textall : public LayoutComponent {
public:
    engine::Ref<engine::Object> uMap;
    bool 重新生成墙 = false;
    std::array<std::string, 4> wallJiao;  // corner templates: 0 top-left, 1 bottom-left, 2 top-right, 3 bottom-right
    std::string wallMap;                  // ring-tile template
    // Templates by length: entry L - 1 serves length L.
    std::vector<std::string> UpDoor, DownDoor, LeftDoor, RightDoor, UpWall, DownWall, LeftWall, RightWall;
    // Four templates each, one per member of a group of four consecutive wall kinds.
    std::vector<std::string> GuaiXIao, GuaiDa, GuaiU, GuaiLianJie, GuaiU2x3, Guaiu2x2, GuaiU3x3, Guaiu3x2,
        GuaiL2x2, Guai73x1, Guaiu1x3;
    std::vector<engine::Vec2> emptyYellow;  // held only

    // Runs GenerateWalls when 重新生成墙 is set, then clears it.
    void OnValidate() override;
    void RefreshMap() { GenerateWalls(); }
    // Lays the ring tiles "BlueTile_x_y" and the four corners (earlier ones are not removed).
    void GenerateWalls();
    void FillEmptyYellowWithBlue() {}
};

class walltouch : public LayoutComponent {
public:
    WallType wallType = WallType::空;
    WallLenght wallLenght = WallLenght::None;
    bool 是否生成 = false;
    engine::Ref<engine::Object> uChild;

    // Shows uChild; when 是否生成 is set places a piece (CreaterDoorOrWall) and clears it.
    void OnValidate() override;
    // The placed piece, or null (kind 0, or no template for the kind).
    engine::Object* CreaterDoorOrWall();
};

class wall : public LayoutComponent {
public:
    WallType wallType = WallType::空;
    ColorType colorType = ColorType::空;
    bool OpenDoor = false;
    bool ReflishDoorPoint = false;
    std::vector<engine::Ref<engine::Object>> openPoint;  // map tiles just inside a door
    bool 是否冰冻 = false;
    int 冰冻数量 = 0;
    bool Lock = false;
    bool LockRight = false;  // held only
    engine::Ref<engine::SpriteRenderer> spriteRenderer;
    engine::Ref<engine::Object> uiChild, uiXingZuo, uiJiXie, uiBing, uishuliang, uLock;
    static const std::array<engine::Color, 15>& wallColors();  // held only
    std::vector<engine::SpritePtr> spritesimg;  // door sprites: entry k - 1 serves colour k

    // Name cleaning, appearance, door cells, freeze marker.
    void OnValidate() override;
    void ReflushSprite();
    void ReflushPoint();
    void ReflushBing();
};

}  // namespace authoring
