/*
 * Builds the walls around the board and sets up the placed pieces, with the wall kind number
 * steering nearly every choice. textall lays the ring and corners and holds the template lists. A
 * walltouch brush reads those lists from its parent, picks a template by kind and length, puts the
 * copy beside itself, then hands over its kind and runs wall::OnValidate at once. That call
 * settles the piece's look and colour, the map tiles in front of a door and its freeze marker.
 * Door tiles are looked up by the names mapchild gives them, so the map must be laid out first.
 */
#include "authoring/layout/textall.h"

#include <algorithm>
#include <cmath>
#include <exception>
#include <iterator>
#include <string>

#include "authoring/layout/Shape.h"
#include "authoring/layout/mapchild.h"
#include "engine/core/Log.h"
#include "engine/core/Scene.h"
#include "engine/render/WorldText.h"
#include "engine/resources/Resources.h"
#include "game/Base/CountLabel.h"
#include "game/Base/GameEnums.h"

using namespace engine;

namespace authoring {

namespace {

constexpr float kRailInset = 0.18f;    // a side piece's centre line lies this far inside its ring cell
constexpr float kCornerNudge = 0.17f;  // corners sit this far toward the board from the ring corner
constexpr float kPieceDepth = -0.01f;  // placed pieces stand just in front of the ring tiles
constexpr int kMaxDoorLength = 3;

// The kinds by their names, for messages a designer reads.
constexpr const char* kKindNames[] = {
    "空", "左侧墙", "右侧墙", "上侧墙", "下侧墙", "墙角上左", "墙角上右", "墙角下左", "墙角下右",
    "左门", "右门", "上门", "下门", "JiXie左门", "JiXie右门", "JiXie上门", "JiXie下门",
    "Star左门", "Star右门", "Star上门", "Star下门",
    "拐角上左外小", "拐角上右外小", "拐角下左外小", "拐角下右外小",
    "拐角上左内大", "拐角上右内大", "拐角下左内大", "拐角下右内大",
    "拐角上u", "拐角下u", "拐角左u", "拐角右u", "连接上I", "连接下I", "连接左I", "连接右I",
    "拐角上u2x3", "拐角下u2x3", "拐角左u2x3", "拐角右u2x3", "拐角上u2x2", "拐角下u2x2", "拐角左u2x2", "拐角右u2x2",
    "拐角上u3x3", "拐角下u3x3", "拐角左u3x3", "拐角右u3x3", "拐角上u3x2", "拐角下u3x2", "拐角左u3x2", "拐角右u3x2",
    "拐角L左上u2x2", "拐角L左下u2x2", "拐角L右上u2x2", "拐角L右下u2x2",
    "拐角7左上u3x1", "拐角7左下u3x1", "拐角7右上u3x1", "拐角7右下u3x1",
    "拐角上u1x3", "拐角下u1x3", "拐角左u1x3", "拐角右u1x3",
};
// KindName indexes the table by kind number, so the names must stay in numeric order, one for each
// of 0 to 64.
static_assert(std::size(kKindNames) == 65);

std::string KindName(int kind) {
    const std::string n = kind >= 0 && kind < 65 ? kKindNames[kind] : "?";
    return std::to_string(kind) + " (" + n + ")";
}

// The order matters: SideOf casts offsets to it, and the bySide arrays in CreaterDoorOrWall are
// indexed by it.
enum class Side { Left, Right, Up, Down, None };

// The side a side wall (1-4) or a door (9-20) stands on.
Side SideOf(int kind) {
    if (IsSideWallType(kind)) return static_cast<Side>(kind - WallTypes::kFirstSideWall);
    // Doors repeat left, right, up, down in groups of four: kind 14 gives (14 - 9) % 4 = 1, Right.
    if (IsDoorType(kind)) return static_cast<Side>((kind - WallTypes::kFirstDoor) % 4);
    return Side::None;
}

float trunc(float v) { return std::trunc(v); }

// The cell of a coordinate, cut toward zero; a piece dragged far off the board (or to a value that
// is no number) gets a cell that no board has, never an overflow.
int CellOf(float v) {
    constexpr float kFar = 1e6f;
    // The comparison is also false for NaN, which therefore takes the far branch; converting such
    // a float to int would be undefined. Cutting toward zero makes both 0.4 and -0.4 cell 0.
    return std::fabs(v) < kFar ? static_cast<int>(std::trunc(v)) : -static_cast<int>(kFar);
}

// Where a bend or link of kinds 37-64 stands from its brush cell (its piece's middle).
Vec2 BendOffset(int kind) {
    // Row kind - 37, so kind 45 reads row 8, {1, -1}. The unused rows 49-52 must stay, or later
    // kinds would read the wrong row.
    static constexpr float k[][2] = {
        {1, -0.5f}, {1, 0.5f}, {0.5f, 1}, {-0.5f, 1},           // 37-40
        {0.5f, -0.5f}, {0.5f, 0.5f}, {0.5f, 0.5f}, {-0.5f, 0.5f},  // 41-44
        {1, -1}, {1, 1}, {1, 1}, {-1, 1},                        // 45-48
        {0, 0}, {0, 0}, {0, 0}, {0, 0},                          // 49-52: no templates
        {-0.5f, 0.5f}, {0.5f, -0.5f}, {0.5f, -0.5f}, {0.5f, 0.5f},  // 53-56
        {1, 0}, {1, 0}, {-1, 0}, {1, 0},                         // 57-60
        {1, 0}, {1, 0}, {0, 1}, {0, 1},                          // 61-64
    };
    if (kind < 37 || kind > 64) return {};
    return {k[kind - 37][0], k[kind - 37][1]};
}

// Gives null when there is no such child, which Show accepts, so templates may leave parts out.
Object* ChildNamed(Object& o, const char* name) {
    Transform* t = o.transform().Find(name);
    return t ? &t->gameObject() : nullptr;
}

void Show(Object* o, bool shown) {
    if (o) o->SetActive(shown);
}

}  // namespace

// ---- textall ----

void textall::OnValidate() {
    if (!重新生成墙) return;
    GenerateWalls();
    // Cleared even if GenerateWalls gave up for want of a usable map.
    重新生成墙 = false;
}

void textall::GenerateWalls() {
    const mapchild* map = uMap ? uMap->GetComponent<mapchild>() : nullptr;
    if (!map || map->Width < 1 || map->Height < 1) return;
    const int W = map->Width, H = map->Height;
    // The four ring corners get no tile, because the corner pieces stand there. A 5 x 7 board thus
    // gets 2 * (5 + 7) = 24 ring tiles.
    auto corner = [&](int x, int y) { return (x == -1 || x == W) && (y == -1 || y == H); };
    // Checked once up front, because the loop uses the result of Instantiate without a null test.
    if (Templates::Has(wallMap)) {
        for (int x = -1; x <= W; ++x)
            for (int y = -1; y <= H; ++y) {
                const bool outside = x < 0 || y < 0 || x >= W || y >= H;
                if (!outside || corner(x, y)) continue;
                Object* tile = Instantiate(wallMap, &transform());
                tile->transform().setLocalPosition({static_cast<float>(x), static_cast<float>(y), 0});
                tile->setName(fmt::format("BlueTile_{0}_{1}", x, y));
            }
    } else {
        Log::Error("textall: the ring-tile template \"{}\" is not registered", wallMap);
    }
    const float w = static_cast<float>(W), h = static_cast<float>(H);
    // The entry is the index into wallJiao. On a board 5 wide the bottom-right corner, entry 3,
    // stands at (4.83, -0.83). Corners are laid even when the ring tile is not registered.
    const struct {
        int entry;
        Vec3 at;
    } corners[] = {
        {1, {-1 + kCornerNudge, -1 + kCornerNudge, 0}},
        {3, {w - kCornerNudge, -1 + kCornerNudge, 0}},
        {0, {-1 + kCornerNudge, h - kCornerNudge, 0}},
        {2, {w - kCornerNudge, h - kCornerNudge, 0}},
    };
    for (const auto& c : corners) {
        Object* piece = Instantiate(wallJiao[static_cast<size_t>(c.entry)], &transform());
        if (!piece) continue;
        piece->transform().setLocalPosition(c.at);
        CleanName(*piece);
    }
}

// ---- walltouch ----

void walltouch::OnValidate() {
    SetActive(uChild, true);
    if (!是否生成) return;
    CreaterDoorOrWall();
    // Cleared whether or not a piece was placed, so a refused brush does not repeat its error on
    // each validation.
    是否生成 = false;
}

Object* walltouch::CreaterDoorOrWall() {
    const int kind = static_cast<int>(wallType);
    if (kind == 0) return nullptr;
    // Written back to the field, so the brush then shows the length that was used.
    if (wallLenght == WallLenght::None) wallLenght = WallLenght::one;
    const int length = static_cast<int>(wallLenght);

    // The templates belong to the wall root, so a brush works only as its direct child.
    Transform* parent = transform().parent();
    const textall* all = parent ? parent->gameObject().GetComponent<textall>() : nullptr;
    if (!all) {
        Log::Error("Brush {}: its parent carries no textall with the wall templates", name());
        return nullptr;
    }

    const std::vector<std::string>* list = nullptr;
    // Walls and doors are chosen by length; the bend groups below replace this with the position
    // in their group, and length then plays no part.
    int entry = length - 1;
    const Side side = SideOf(kind);
    if (IsSideWallType(kind)) {
        const std::vector<std::string>* bySide[] = {&all->LeftWall, &all->RightWall, &all->UpWall, &all->DownWall};
        list = bySide[static_cast<int>(side)];
    } else if (IsDoorType(kind)) {
        if (length > kMaxDoorLength) {
            Log::Error("Brush {}: wall kind {} is a door, and doors are 1 to {} cells long, not {}; nothing placed",
                       name(), KindName(kind), kMaxDoorLength, length);
            return nullptr;
        }
        const std::vector<std::string>* bySide[] = {&all->LeftDoor, &all->RightDoor, &all->UpDoor, &all->DownDoor};
        list = bySide[static_cast<int>(side)];
    } else {
        const struct {
            int first;
            const std::vector<std::string>* list;
        } groups[] = {
            {21, &all->GuaiXIao}, {25, &all->GuaiDa},   {29, &all->GuaiU},    {33, &all->GuaiLianJie},
            {37, &all->GuaiU2x3}, {41, &all->Guaiu2x2}, {45, &all->GuaiU3x3}, {53, &all->GuaiL2x2},
            {57, &all->Guai73x1}, {61, &all->Guaiu1x3},
        };
        // Kind 47 falls in the group starting at 45 and takes entry 2. Kinds 5-8 and 49-52 match
        // no group and end in the error below.
        for (const auto& g : groups)
            if (kind >= g.first && kind < g.first + 4) {
                list = g.list;
                entry = kind - g.first;
            }
        if (!list) {
            Log::Error("Brush {}: wall kind {} has no template{}; nothing placed", name(), KindName(kind),
                       IsCornerType(kind) ? " (the corners come with the ring: set 重新生成墙 on the wall root)" : "");
            return nullptr;
        }
    }
    // Catches a list that is too short as well as an entry left blank.
    if (entry < 0 || static_cast<size_t>(entry) >= list->size() || (*list)[static_cast<size_t>(entry)].empty()) {
        Log::Error("Brush {}: wall kind {} of length {} has no template; nothing placed", name(), KindName(kind), length);
        return nullptr;
    }

    // The copy becomes a sibling of the brush, so the brush's local position can be used for it
    // directly.
    Object* copy = Instantiate((*list)[static_cast<size_t>(entry)], parent);
    if (!copy) return nullptr;
    const Vec3 b = transform().localPosition();
    // The brush marks the lowest cell of the run and the piece is positioned by its middle. A
    // length of 3 from y = 2 gives e = 1 and a middle at y = 3, covering cells 2 to 4.
    const float e = static_cast<float>(length) * 0.5f - 0.5f;
    Vec3 at{b.x, b.y, kPieceDepth};
    // Across the wall the coordinate is cut to the ring cell and moved inward; along the wall the
    // brush position is kept as it is. A left piece at x = -1 lands at -0.82, and a right piece at
    // x = 5 lands at 4.82.
    switch (side) {
        case Side::Left: at = {trunc(b.x) + kRailInset, b.y + e, kPieceDepth}; break;
        case Side::Right: at = {trunc(b.x) - kRailInset, b.y + e, kPieceDepth}; break;
        case Side::Up: at = {b.x + e, trunc(b.y) - kRailInset, kPieceDepth}; break;
        case Side::Down: at = {b.x + e, trunc(b.y) + kRailInset, kPieceDepth}; break;
        case Side::None:
            // Of kinds 21-36, only these two are shifted; the others stand right on the brush.
            if (kind == static_cast<int>(WallType::拐角上u) || kind == static_cast<int>(WallType::拐角下u)) at.x += 0.5f;
            if (kind >= 37) {
                const Vec2 d = BendOffset(kind);
                at = {b.x + d.x, b.y + d.y, kPieceDepth};
            }
            break;
    }
    copy->transform().setLocalPosition(at);
    // The kind must be set before validating, since the piece's parts and colour follow from it.
    if (auto* piece = copy->GetComponent<wall>()) {
        piece->wallType = wallType;
        piece->OnValidate();
    }
    return copy;
}

// ---- wall ----

const std::array<Color, 15>& wall::wallColors() { return Shape::wallColors(); }

// The name is cleaned first because ReflushPoint reads the door length from it.
void wall::OnValidate() {
    CleanName(gameObject());
    ReflushSprite();
    ReflushPoint();
    ReflushBing();
}

void wall::ReflushSprite() {
    // The lock follows its own flag, whatever the kind.
    SetActive(uLock, Lock);
    const int kind = static_cast<int>(wallType);
    Object& self = gameObject();
    Object* body = ChildNamed(self, "GameObject");
    Object* star = ChildNamed(self, "xingzuo");
    Object* bar = ChildNamed(self, "jixie");
    // These kinds have no door parts to show. Kinds 37 and up match none of the branches, so their
    // parts stay as the template has them.
    if (kind <= WallTypes::kLastCorner || (kind >= 21 && kind <= 36)) {
        Show(body, false);
        OpenDoor = false;
        for (const Ref<Object>* part : {&uiXingZuo, &uiJiXie, &uiBing, &uiChild}) SetActive(*part, false);
    } else if (IsPlainDoorType(kind)) {
        Show(body, true);
        Show(star, false);
        Show(bar, false);
        Log::Error("2  {0} , {1}", star == nullptr, kind);
    } else if (IsMechanicalDoorType(kind)) {
        Show(body, true);
        Show(bar, true);
        Show(star, false);
        Log::Error("3  {0} , {1}", star == nullptr, kind);
    } else if (IsStarDoorType(kind)) {
        Show(star, true);
        Show(body, true);
        Show(bar, false);
        Log::Error("4 {0} , {1}", star == nullptr, kind);
    }

    // An assigned renderer takes precedence over the one on this object.
    SpriteRenderer* renderer = spriteRenderer ? spriteRenderer.get() : GetComponent<SpriteRenderer>();
    if (!IsDoorType(kind)) {
        // Anything that is not a door loses its chosen colour here.
        colorType = ColorType::墙;
        return;
    }
    // A door must have a colour with a picture, so 空 and 墙 both turn into color1.
    if (colorType == ColorType::空 || colorType == ColorType::墙) colorType = ColorType::color1;
    const auto colour = static_cast<size_t>(colorType);
    // With too few pictures the door keeps its colour value and its present sprite.
    if (colour > spritesimg.size()) {
        Log::Error("Door {}: no picture for colour {} ({} door pictures)", self.name(), colour, spritesimg.size());
        return;
    }
    if (renderer) renderer->sprite = spritesimg[colour - 1];
}

void wall::ReflushPoint() {
    const int kind = static_cast<int>(wallType);
    // Runs only on request. For kinds up to the last corner the request stays set; for later kinds
    // that are not doors the list is emptied and the request cleared.
    if (!ReflishDoorPoint || kind <= WallTypes::kLastCorner) return;
    openPoint.clear();
    const std::string& name = gameObject().name();
    int n = 0;
    if (const auto bar = name.find('_'); bar != std::string::npos) {
        // Takes the text between the first and second '_', or up to the end if there is no second:
        // "Door_3_a" gives "3". In the latter case the count is huge, and substr stops at the end
        // of the name.
        const std::string part = name.substr(bar + 1, name.find('_', bar + 1) - bar - 1);
        try {
            size_t used = 0;
            n = std::stoi(part, &used);
            // The whole part must be a number; "3 (1)" is refused and gives 0. stoi throws on text
            // without digits or on overflow, which also gives 0, and then no cells are listed.
            if (used != part.size()) n = 0;
        } catch (const std::exception&) {
            n = 0;
        }
    }
    if (IsDoorType(kind) && n > 0) {
        const Vec3 p = transform().localPosition();
        const Side side = SideOf(kind);
        const bool upright = side == Side::Left || side == Side::Right;
        // The column or row of the board that touches the door. A left door at x = -0.82 gives
        // 0.18, column 0; a right door at 4.82 gives column 4.
        int line = 0;
        switch (side) {
            case Side::Left: line = CellOf(p.x + 1); break;
            case Side::Right: line = CellOf(p.x); break;
            case Side::Up: line = CellOf(p.y); break;
            default: line = CellOf(p.y + 1); break;
        }
        // The coordinate along the wall is the door's middle, so going back to the first cell
        // undoes the shift made at placement: length 2 at 2.5 and length 3 at 3 both start at cell
        // 2.
        const float q = upright ? p.y : p.x;
        // Doors longer than three cells have no middle rule: they are listed from cell 0.
        const int first = n == 3 ? CellOf(q - 1) : n == 2 ? CellOf(q - 0.5f) : n == 1 ? CellOf(q) : 0;
        Transform* parent = transform().parent();
        const textall* all = parent ? parent->gameObject().GetComponent<textall>() : nullptr;
        // Falls back to the scene object named "Map" when the parent has no textall or its uMap is
        // not set.
        Object* map = all && all->uMap ? all->uMap.get() : FindObject("Map");
        // No side of the map has more tiles than a column.
        for (int k = 0; k < std::min(n, kMapRows); ++k) {
            const int run = first + k;
            // Tile names are column first: an upright door keeps the column and runs through rows,
            // a level one the reverse.
            const std::string cell = upright ? fmt::format("{}-{}", line, run) : fmt::format("{}-{}", run, line);
            Transform* tile = map ? map->transform().Find(cell) : nullptr;
            if (!tile) {
                Log::Error("Door {}: no map tile {} in front of it", name, cell);
                // A missing tile is skipped, so openPoint can hold fewer entries than the door has
                // cells.
                continue;
            }
            openPoint.emplace_back(&tile->gameObject());
        }
    }
    ReflishDoorPoint = false;
}

void wall::ReflushBing() {
    // Only doors can be frozen, so a piece changed to another kind loses its freeze values.
    if (!IsDoorType(static_cast<int>(wallType))) {
        是否冰冻 = false;
        冰冻数量 = 0;
        SetActive(uiBing, false);
        return;
    }
    if (!是否冰冻) {
        冰冻数量 = 0;
        SetActive(uiBing, false);
        SetActive(uishuliang, false);
        return;
    }
    SetActive(uiBing, true);
    // A frozen door counts at least 1; the corrected value is stored, not just shown.
    if (冰冻数量 <= 0) 冰冻数量 = 1;
    SetActive(uishuliang, true);
    if (uishuliang)
        if (auto* text = uishuliang->GetComponent<WorldText>()) text->text = CountLabel(冰冻数量);
}

}  // namespace authoring
