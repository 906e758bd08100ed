#pragma once
// The palette's brushes: what a click on the board does. A brush is plain data; the document
// applies it through the layout components.
#include <string>
#include <vector>

namespace authoring {

enum class Tool { Select, Erase, Cell, Wall, Door, Bend, Block, Obstacle, Gate, Guide, Glue };
enum class Side { Left = 0, Right = 1, Up = 2, Down = 3 };  // the order of the wall and door kinds
enum class DoorKind { Plain = 0, Mechanical = 1, Star = 2 };

struct Brush {
    Tool tool = Tool::Select;
    Side side = Side::Left;
    int length = 1;  // walls 1..12, doors 1..3
    DoorKind door = DoorKind::Plain;
    int kind = 1;    // block 1..65, obstacle 1..14, gate 1..10, bend 21..48 or 53..64
    int colour = 1;  // blocks and doors, 1..13
    int cell = -1;   // the cell brush: 1 walkable, 0 a hole, -1 toggles

    // The wall kind (WallType) a wall or door brush places.
    int WallKind() const;
    // One line for the palette and the status bar.
    std::string Describe() const;
};

const char* SideName(Side s);
bool ParseSide(const std::string& text, Side& out);

// `args` as after "brush": select | erase | cell [on|off] | wall SIDE [L] |
// door|mechdoor|stardoor SIDE [N] [COLOR] | bend K | block T [COLOR] | obstacle T | gate K | guide.
// COLOR is colorK or K. False with the reason in `why`.
bool ParseBrush(const std::vector<std::string>& args, Brush& out, std::string& why);

// The next kind by direction (R): sides clockwise, the obstacles' vertical and horizontal pairs,
// U kinds and L kinds, the bends within their group of four. Kinds without a direction stay.
Side RotateSide(Side s);
int RotateObstacle(int kind);
int RotateBend(int kind);
bool IsBendKind(int kind);  // the bends and links the layout has pieces for

}  // namespace authoring
