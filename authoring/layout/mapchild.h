#pragma once
// The map of a level-layout scene: 108 cell tiles (9 columns x 12 rows, column-major: child
// index = column * 12 + row), the board size, the map string, and the placing of blocks,
// obstacles and gate tiles onto cells from the template roots.
#include <string>
#include <vector>

#include "authoring/layout/LayoutComponent.h"
#include "engine/core/Ref.h"
#include "game/Shape/LevelConfig.h"

namespace authoring {

inline constexpr int kMapColumns = 9;
inline constexpr int kMapRows = 12;
inline constexpr int kMapTiles = kMapColumns * kMapRows;

class mapchild;

// One cell tile of the map.
class Tarrin : public LayoutComponent {
public:
    bool 可行走 = false;
    ShapeType shapeType = ShapeType::空;
    ObsType obsType = ObsType::空;
    WalkEnum walkType = WalkEnum::Kong;
    bool 生成图形或障碍物 = false;  // trigger: place the chosen piece on this cell, then clear
    engine::Ref<engine::Object> child;  // the tile's visible part

    // Refresh the tile, then place a piece when the trigger is set.
    void OnValidate() override;
    // Shows `child` exactly when walkable; then the map's string follows the walkable flags.
    void ReflushTarrin();
    // The object placed by the last trigger (null when none was placed).
    engine::Ref<engine::Object> placed;
};

class mapchild : public LayoutComponent {
public:
    bool 重新生成 = false;  // the next re-layout makes every in-range tile walkable (others not)
    int Width = 1;
    int Height = 1;
    int 游戏时长 = 0;  // the level's seconds; held only
    std::string MapString;
    engine::Ref<engine::Object> uWall, uShape, uObs, uWalk;
    std::vector<std::vector<engine::Ref<engine::Object>>> gameObjects;  // [column][row]

    // Re-layout: places, names and parks the tiles, then rebuilds the string from their active state.
    void OnValidate() override;
    // Rebuilds gameObjects for the in-range cells and the string from the walkable flags.
    void ReflushMapData();
    // The tile of cell (c, r) by its child index, null outside 9 x 12.
    Tarrin* TileAt(int c, int r) const;
};

// Template roots: entry t - 1 serves kind t. Templates are resource paths (engine::Templates).
class shaperoot : public engine::Component {
public:
    std::vector<std::string> uShape;
    bool wantsUpdate() const override { return false; }
};
class Obsroot : public engine::Component {
public:
    std::vector<std::string> uObs;
    bool wantsUpdate() const override { return false; }
};
class walk : public engine::Component {
public:
    std::vector<std::string> gameObjs;
    bool wantsUpdate() const override { return false; }
};
// The kind held by a placed gate tile; no behaviour.
class terrainwalk : public engine::Component {
public:
    WalkEnum walk = WalkEnum::Kong;
    bool wantsUpdate() const override { return false; }
};

}  // namespace authoring
