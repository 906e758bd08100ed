#pragma once
// Enumerations shared by the board, the profile and the screens.
#include "game/Shape/LevelConfig.h"

enum class GameRunState : int { None = 0, Win = 1, Lose = 2 };

enum class UseItemType : int { None = 0, Hammer = 1, Hairdrye = 2, Clock = 3 };

enum class BuyType : int { None = 0, Time = 1, ChuiZi = 2, Chui = 3, Gold = 4, HP = 5 };

enum class LanguageEnum : int { None = 0, Zw = 1, En = 2 };

// Door sides use the same numbers.
enum class ExitShapeDirection : int { None = 0, UpExit = 1, DownExit = 2, LeftExit = 3, RightExit = 4 };

enum class GuideType : int {
    None = 0,
    SevenGuide = 1,
    TimeGuide = 2,
    HammerGuide = 3,
    FifteenGuide = 4,
    HairdryeGuide = 5,
    TwentyFiveGuide = 6,
    ThreetyFiveGuide = 7,
    FortyFourGuide = 8,
    CompositeBlockGuide = 9,
    FiftyOneGuide = 10,
    SixtyGuide = 11,
    SeventyFiveGuide = 12,
    OneHundredAndTenGuide = 13,
    OneHundredAndSixtyGuide = 14,
    JumpDoorGuide = 15,
    WoodBoxGuid = 16,
    ObstacleBoxGuid = 17,
};

// ---- piece numbers in level records (the enumerations of game/Shape/LevelConfig.h) ----

// Wall kinds by `WallType`: side walls, corners, doors, then the bends and joints. Each door kind
// holds four numbers, one per side in the order left, right, top, bottom.
namespace WallTypes {
constexpr int N(WallType t) { return static_cast<int>(t); }
inline constexpr int kFirstSideWall = N(WallType::左侧墙), kLastSideWall = N(WallType::下侧墙);
inline constexpr int kFirstCorner = N(WallType::墙角上左), kLastCorner = N(WallType::墙角下右);
inline constexpr int kFirstPlainDoor = N(WallType::左门), kLastPlainDoor = N(WallType::下门);
inline constexpr int kFirstMechanicalDoor = N(WallType::JiXie左门), kLastMechanicalDoor = N(WallType::JiXie下门);
inline constexpr int kFirstStarDoor = N(WallType::Star左门), kLastStarDoor = N(WallType::Star下门);
inline constexpr int kFirstBend = N(WallType::拐角上左外小), kLastBend = N(WallType::拐角右u1x3);
inline constexpr int kFirstDoor = kFirstPlainDoor, kLastDoor = kLastStarDoor;
}  // namespace WallTypes

constexpr bool IsSideWallType(int t) { return t >= WallTypes::kFirstSideWall && t <= WallTypes::kLastSideWall; }
constexpr bool IsCornerType(int t) { return t >= WallTypes::kFirstCorner && t <= WallTypes::kLastCorner; }
constexpr bool IsBendType(int t) { return t >= WallTypes::kFirstBend && t <= WallTypes::kLastBend; }
constexpr bool IsDoorType(int t) { return t >= WallTypes::kFirstDoor && t <= WallTypes::kLastDoor; }
constexpr bool IsPlainDoorType(int t) { return t >= WallTypes::kFirstPlainDoor && t <= WallTypes::kLastPlainDoor; }
constexpr bool IsMechanicalDoorType(int t) {
    return t >= WallTypes::kFirstMechanicalDoor && t <= WallTypes::kLastMechanicalDoor;
}
constexpr bool IsStarDoorType(int t) { return t >= WallTypes::kFirstStarDoor && t <= WallTypes::kLastStarDoor; }
// Only plain and star doors ever carry a lock.
constexpr bool IsLockableDoorType(int t) { return IsPlainDoorType(t) || IsStarDoorType(t); }

// The side a door piece stands on (the ExitShapeDirection numbers); None for wall pieces.
constexpr ExitShapeDirection DoorSideOfType(int t) {
    if (!IsDoorType(t)) return ExitShapeDirection::None;
    constexpr ExitShapeDirection kBySlot[] = {ExitShapeDirection::LeftExit, ExitShapeDirection::RightExit,
                                              ExitShapeDirection::UpExit, ExitShapeDirection::DownExit};
    return kBySlot[(t - WallTypes::kFirstDoor) % 4];
}
static_assert(DoorSideOfType(11) == ExitShapeDirection::UpExit && DoorSideOfType(16) == ExitShapeDirection::DownExit &&
              DoorSideOfType(17) == ExitShapeDirection::LeftExit && DoorSideOfType(10) == ExitShapeDirection::RightExit &&
              DoorSideOfType(21) == ExitShapeDirection::None);

// Shapes by `ShapeType`: the movable blocks, then the cover shapes.
inline constexpr int kFirstBlockShape = static_cast<int>(ShapeType::图形1);
inline constexpr int kLastBlockShape = static_cast<int>(ShapeType::图形23);
inline constexpr int kLastShape = static_cast<int>(ShapeType::覆盖图形65);
constexpr bool IsCoverShapeId(int shapeId) { return shapeId > kLastBlockShape; }

// Colours by `ColorType`: doors and blocks use the first to the last. Grey blocks never need to
// leave for a win, and boosters skip them.
inline constexpr int kLastColour = static_cast<int>(ColorType::color13);
inline constexpr int kGreyColour = static_cast<int>(ColorType::color11);
