#pragma once
// Maps the JSON text of a level file onto a LevelConfig record tree.
#include <cstddef>
#include <memory>
#include <string_view>

#include "game/Shape/LevelConfig.h"

// Largest level file accepted, and the nesting limits that keep a hostile file from costing
// unbounded stack or time. Real levels are a few kilobytes and nest a handful of levels.
inline constexpr std::size_t kLevelFileMaxBytes = 1u << 20;
inline constexpr int kLevelFileMaxJsonDepth = 24;  // nested objects and arrays, root included
inline constexpr int kLevelFileMaxChildrenDepth = 8;

// Members are matched by name; missing members keep the record defaults and unknown members are
// ignored. The file is refused - nullptr, with one error line on engine::Log naming `lv` and the
// member's path such as "shapeDatas[2].Children[0].point.x" - when:
//  - it is larger than kLevelFileMaxBytes, is not valid JSON, its root is not an object, or it
//    nests deeper than the limits above;
//  - a member has the wrong JSON type. Integer members take JSON integers only: 1.0 is refused
//    like 1.5, as are strings, booleans and null; integers must fit 32 bits. Text and point
//    components take JSON strings only. Exempt, because nothing reads them: CreameraSize (kept
//    when it is a string), an obstacle's ColorID (kept when it is a 32-bit integer) and the
//    UpExits/DownExits/LiftExits/RightExits lists (kept when they are lists of points);
//  - Width is not 1..9 or Height not 1..12, or MapData is missing or shorter than Width*Height;
//  - a point component that the game reads is missing or unparseable (see ParseDecimal):
//    CreameraPoint.y; every wall piece's point x,y,z and its ObjName (missing or empty); every
//    DoorPoint entry's x,y as whole numbers (see ParseWholeNumber); every block and every child
//    at any depth: point and ShapeScale x,y,z; obstacles' Point x,y,z; gates' Point x,y;
//    startPoint and endPoint x,y,z when bGuide is not 0;
//  - the file asks for what no board can hold, so that the board never meets a number its
//    arithmetic cannot take:
//    - a piece beyond the board: a block's point must round to a board cell (x 0..Width-1,
//      y 0..Height-1), an obstacle's floor and a gate's rounded x and whole y must be one, and so
//      must every DoorPoint cell; a wall piece must lie on the frame ring or a cell beyond it,
//      x -2..Width+1, y -2..Height+1. Children, the camera height and the guide points lie within 12 of the
//      board's cells; depths (z) within -1000..1000; each ShapeScale component's size within 1/16..16 (z may be 0);
//    - more pieces than the board has room for: blocks, children, obstacles and gates together
//      at most 4 per cell; wall pieces at most the ring (2*Width + 2*Height + 4) plus 2 per hole
//      in MapData; DoorPoint at most the longer side; eRope at most 6 colours, all different;
//    - an integer outside its range: ID 0..100000; RunTime and Boom 0..86400 seconds; colours
//      (ColorID) 0..14; Scissors 0..11 and rope colours 1..11; ShapeID 0..65, ObstacleID 0..14,
//      walkID 0..10, WallType 0..64, Arrow 0..2, Embedded 0..2; counters (Freeze, Lock,
//      CoverCount, bFreeze, bLock) 0..999. Flags read as "not 0" (bOpen, Starsign, Key, bGuide)
//      take any value.
// Empty wallDatas or shapeDatas are accepted here; the board reports them. Never throws.
std::unique_ptr<LevelConfig> ParseLevelConfig(std::string_view text, int lv) noexcept;
