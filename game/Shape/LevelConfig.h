#pragma once
// Level records: the tree a level file is mapped onto, plus the enumerations whose numbers its
// integer members hold. The records carry data only; the board and the shapes give them meaning.
// Member names match the file's member names exactly (including the authored spellings
// CreameraSize, CreameraPoint and LiftExits), so keep them as they are.
#include <optional>
#include <string>
#include <string_view>
#include <vector>

enum class ColorType : int {
    空 = 0,
    color1, color2, color3, color4, color5, color6, color7,
    color8, color9, color10, color11, color12, color13,
    墙 = 14,
};

enum class ArrowType : int { 空 = 0, 左右 = 1, 上下 = 2 };

enum class DebuffType : int { 空 = 0, 冰冻 = 1, 锁 = 2, 钥匙 = 3, 剪刀 = 4, 绳子 = 5 };

enum class WalkEnum : int {
    Kong = 0,
    Walk1, Walk2, Walk3, Walk4, Walk5, Walk6, Walk7, Walk8, Walk9, Walk10,
};

enum class ObsType : int {
    空 = 0,
    障碍物1格 = 1,
    障碍物竖2格 = 2,
    障碍物横2格 = 3,
    障碍物竖3格 = 4,
    障碍物横3格 = 5,
    障碍物竖4格 = 6,
    障碍物横4格 = 7,
    障碍物U朝下 = 8,
    障碍物U朝上 = 9,
    障碍物十朝上 = 10,
    障碍物L右下 = 11,
    障碍物L左下 = 12,
    障碍物L右上 = 13,
    障碍物L左上 = 14,
};

// 1..23 are the movable catalogue shapes, 24..65 the cover shapes.
enum class ShapeType : int {
    空 = 0,
    图形1, 图形2, 图形3, 图形4, 图形5, 图形6, 图形7, 图形8, 图形9, 图形10,
    图形11, 图形12, 图形13, 图形14, 图形15, 图形16, 图形17, 图形18, 图形19, 图形20,
    图形21, 图形22, 图形23,
    覆盖图形24, 覆盖图形25, 覆盖图形26, 覆盖图形27, 覆盖图形28, 覆盖图形29,
    覆盖图形30, 覆盖图形31, 覆盖图形32, 覆盖图形33, 覆盖图形34, 覆盖图形35, 覆盖图形36,
    覆盖图形37, 覆盖图形38, 覆盖图形39, 覆盖图形40, 覆盖图形41, 覆盖图形42, 覆盖图形43,
    覆盖图形44, 覆盖图形45, 覆盖图形46, 覆盖图形47, 覆盖图形48, 覆盖图形49, 覆盖图形50,
    覆盖图形51, 覆盖图形52, 覆盖图形53, 覆盖图形54, 覆盖图形55, 覆盖图形56, 覆盖图形57,
    覆盖图形58, 覆盖图形59, 覆盖图形60, 覆盖图形61, 覆盖图形62, 覆盖图形63, 覆盖图形64,
    覆盖图形65,
};
static_assert(static_cast<int>(ShapeType::图形23) == 23 && static_cast<int>(ShapeType::覆盖图形65) == 65);

// 0..8 and 21..64 are wall pieces, 9..12 plain doors, 13..16 mechanical doors, 17..20 star doors;
// within a door group the sides run left, right, top, bottom.
enum class WallType : int {
    空 = 0,
    左侧墙, 右侧墙, 上侧墙, 下侧墙,
    墙角上左, 墙角上右, 墙角下左, 墙角下右,
    左门, 右门, 上门, 下门,
    JiXie左门, JiXie右门, JiXie上门, JiXie下门,
    Star左门, Star右门, Star上门, Star下门,
    拐角上左外小, 拐角上右外小, 拐角下左外小, 拐角下右外小,
    拐角上左内大, 拐角上右内大, 拐角下左内大, 拐角下右内大,
    拐角上u, 拐角下u, 拐角左u, 拐角右u,
    连接上I, 连接下I, 连接左I, 连接右I,
    拐角上u2x3, 拐角下u2x3, 拐角左u2x3, 拐角右u2x3,
    拐角上u2x2, 拐角下u2x2, 拐角左u2x2, 拐角右u2x2,
    拐角上u3x3, 拐角下u3x3, 拐角左u3x3, 拐角右u3x3,
    拐角上u3x2, 拐角下u3x2, 拐角左u3x2, 拐角右u3x2,
    拐角L左上u2x2, 拐角L左下u2x2, 拐角L右上u2x2, 拐角L右下u2x2,
    拐角7左上u3x1, 拐角7左下u3x1, 拐角7右上u3x1, 拐角7右下u3x1,
    拐角上u1x3, 拐角下u1x3, 拐角左u1x3, 拐角右u1x3,
};
static_assert(static_cast<int>(WallType::左门) == 9 && static_cast<int>(WallType::Star下门) == 20 &&
              static_cast<int>(WallType::拐角右u1x3) == 64);

enum class WallLenght : int {
    None = 0,
    one, two, three, four, five, six, seven, eight, nine, ten, eleven, twelve,
};

// Parses a point component: a decimal number in the C locale's form ("3", "-0.82", "1e2"),
// optionally surrounded by spaces, tabs or line breaks. A leading '+', a decimal comma, hex
// notation, trailing characters, and values that are not finite or do not fit a float
// ("nan", "inf", "1e999") are all unparseable. Independent of the process locale.
std::optional<float> ParseDecimal(std::string_view text);
// Parses a door cell component: a whole decimal number that fits an int, optionally surrounded
// by whitespace. Any fraction or exponent is refused, even a zero one ("3.0"), because door
// cells are authored as whole numbers and anything else means the file is not what we think.
std::optional<int> ParseWholeNumber(std::string_view text);

// Three decimal texts; a component that is absent is std::nullopt. An empty point has none.
struct PointVer3 {
    std::optional<std::string> x;
    std::optional<std::string> y;
    std::optional<std::string> z;

    // Parsed components; nullopt when absent or unparseable (see ParseDecimal).
    std::optional<float> X() const;
    std::optional<float> Y() const;
    std::optional<float> Z() const;
    // Whole-number components, for door cells (see ParseWholeNumber).
    std::optional<int> XInt() const;
    std::optional<int> YInt() const;
};

// One wall, corner or door piece.
struct CWallData {
    PointVer3 point;
    int ColorID = 0;
    int WallType = 0;
    int bOpen = 0;
    std::string ObjName;
    std::vector<PointVer3> DoorPoint;
    int bFreeze = 0;
    int bLock = 0;
};

// One block, or one nested or linked child of a block.
struct CTreeData {
    PointVer3 point;
    int ColorID = 0;
    int ShapeID = 0;
    PointVer3 ShapeScale;
    int Arrow = 0;
    int Freeze = 0;
    int Starsign = 0;
    int Key = 0;
    int Lock = 0;
    int Scissors = 0;
    std::vector<int> eRope;
    int Boom = 0;
    // Authoring data that nothing reads. Kept only when it is a well-formed list of points;
    // any other content is ignored. LiftExits starts as no list, the others as empty lists.
    std::vector<PointVer3> UpExits;
    std::vector<PointVer3> DownExits;
    std::optional<std::vector<PointVer3>> LiftExits;
    std::vector<PointVer3> RightExits;
    int Embedded = 0;
    std::vector<CTreeData> Children;
    int CoverCount = 0;
};

// One obstacle.
struct CObstacles {
    int ObstacleID = 0;
    int ColorID = 0;  // authoring value: kept when the file holds a 32-bit integer, else 0
    PointVer3 Point;
};

// One colour gate tile.
struct CWalkData {
    int walkID = 0;
    PointVer3 Point;
};

// The root record of a level file.
struct LevelConfig {
    int ID = 0;
    std::string CreameraSize;  // authoring value: kept when the file holds a string, else empty
    PointVer3 CreameraPoint;
    int RunTime = 0;
    int Width = 0;
    int Height = 0;
    std::string MapData;
    std::vector<CWallData> wallDatas;
    std::vector<CWalkData> walkDatas;
    std::vector<CTreeData> shapeDatas;
    std::vector<CObstacles> obstacles;
    int bGuide = 0;
    PointVer3 startPoint;
    PointVer3 endPoint;
};

// True when grid position (x, y) is a board cell. MapData runs column by column from the
// bottom row up: character k is column k / Height, row k % Height. The character '0' marks a
// gap, any other character a cell. Positions outside Width x Height, or beyond the end of
// MapData, are not cells. Characters are bytes.
bool MapDataIsCell(const LevelConfig& config, int x, int y);

// The cells a wall bend or link (WallType 21..64, object "bend<WallType>") covers, centred on its
// point: it dresses the border of a hole, so it stands on holes and the frame only. 0 x 0 for
// any other kind.
struct BendExtent {
    int w = 0, h = 0;
};
BendExtent BendCells(int wallType);
