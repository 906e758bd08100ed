#pragma once
// Block templates "shapebf/Shape1".."shapebf/Shape23" and cover-shape templates
// "shapebf/Shape24".."shapebf/Shape65", each a ShapeEntity with its body, cell artwork,
// one collider per cell and every overlay the block can show.
#include <array>
#include <vector>

#include "engine/core/Math.h"

struct BlockShapeMapQuib;

void RegisterShapeTemplates();

// Where a block's parts go, worked out from its catalogue cells once per kind: the picture's box,
// the arrows' cell, the markers' spots (inside the block, best first) and the rope bands.
// The board's blocks and the level-layout blocks are dressed on the same spots.
inline constexpr int kBlockRopeParts = 6;

struct RopeBand {
    engine::Vec2 centre;
    float width = 1;
};

struct ShapeArt {
    std::vector<engine::Vec2Int> cells;
    engine::Vec2 artCentre;  // the cells' bounding box, relative to the anchor cell
    engine::Vec2 artSize;
    engine::Vec2 middle;     // where the arrows go: always on the block
    std::vector<engine::Vec2> badges;
    std::array<RopeBand, kBlockRopeParts> ropes;
};

ShapeArt ShapeArtOf(const BlockShapeMapQuib& entry);
