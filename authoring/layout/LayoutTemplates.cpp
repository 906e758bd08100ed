// The layout scene's templates, drawn with the game's own art so a laid-out board looks like the
// board the game builds from the same level: block art per shape and colour, the frame's rails
// and corners, the doors with their star, bar, ice and lock, the cells, gates and stones.
#include <algorithm>
#include <climits>
#include <cmath>
#include <cstdlib>
#include <optional>
#include <string>
#include <vector>

#include "authoring/layout/LayoutScene.h"
#include "authoring/layout/Shape.h"
#include "authoring/layout/mapchild.h"
#include "authoring/layout/textall.h"
#include "engine/core/Scene.h"
#include "engine/render/Sprite.h"
#include "engine/render/SpriteRenderer.h"
#include "engine/render/WorldText.h"
#include "engine/resources/Resources.h"
#include "game/Base/GameEnums.h"
#include "game/Config/GameLevelConfigQuib.h"
#include "game/Templates/ShapeTemplates.h"
#include "game/Templates/TemplateKit.h"

using namespace engine;

namespace authoring {

namespace {

using kit::Art;
using kit::At;
using kit::Child;
using kit::Picture;
using kit::Label;

constexpr int kColours = 13;
constexpr int kMaxWallLength = 12;
constexpr int kMaxDoorLength = 3;
constexpr int kRopeParts = kBlockRopeParts;
constexpr int kJointsPerCell = 4;  // one per side: enough for any glued neighbours

// The frame's measures, as the game's board has them.
constexpr float kThickness = 0.64f;  // rails and doors, across the frame
constexpr float kCorner = 0.66f;
constexpr float kCornerArtShift = (kCorner - kThickness) / 2;

// Draw orders, as on the game's board: holes, cells, gates, stones, the frame, doors and their marks,
// blocks (overlays above), cover shapes (overlays above), the guide's hand.
constexpr int kOrderHole = -1, kOrderCell = 0, kOrderGate = 1, kOrderObstacle = 2, kOrderRing = 2, kOrderWall = 3, kOrderDoor = 4,
              kOrderDoorMark = 5, kOrderDoorTop = 6, kOrderHand = 40;
struct Orders {
    int art, under, mid, badge, label;
};
constexpr Orders kBlockOrders{10, 11, 12, 13, 14};
constexpr Orders kCoverOrders{20, 21, 21, 21, 22};

constexpr float kRopeThickness = 0.16f;

const Color kWallColour = Color::FromBytes(40, 44, 62);  // the frame's navy






// ---- cells, ring, gates, obstacles, guide ----

void BuildTile(Object& root) {
    auto* tile = root.AddComponent<Tarrin>();
    // Under the floor: a cell that is not walkable shows the wall tile the board fills holes with.
    Picture(root, Art("walls/tile"), kOrderHole, Vec2{1, 1});
    Object* face = Child(root, "child");
    Picture(*face, Art("board/cell"), kOrderCell);
    tile->child = face;
}

// A ring position the frame can take: the wall tile's art, faint, so the placed rails and doors
// stand out and the free positions still show.
void BuildRing(Object& root) {
    auto* r = Picture(root, Art("walls/tile"), kOrderRing, Vec2{1, 1});
    r->color = Color{1, 1, 1, 0.2f};
}

void BuildGate(Object& root, int kind) {
    Picture(root, Art("gates/gate_c" + std::to_string(kind)), kOrderGate);
    root.AddComponent<terrainwalk>()->walk = static_cast<WalkEnum>(kind);
}

void BuildObstacle(Object& root, int kind) {
    auto* obs = root.AddComponent<Obs>();
    obs->wallType = static_cast<ObsType>(kind);
    const BlockShapeMapQuib* entry = GameLevelConfigQuib::FindObs(kind);
    if (!entry) return;
    for (Vec2Int d : entry->lisPos) {
        Object* stone = Child(root, "stone", {static_cast<float>(d.x), static_cast<float>(d.y), 0});
        Picture(*stone, Art("obstacles/stone"), kOrderObstacle);
    }
}

void BuildGuide(Object& root) {
    auto* guide = root.AddComponent<Testguide>();
    Object* hand = Child(root, "hand");
    Picture(*hand, Art("guide/hand"), kOrderHand);
    hand->SetActive(false);
    guide->hand = hand;
}

// ---- the frame ----

// Every frame picture is drawn horizontally with the board's outside at its top; a piece on
// another side is that picture turned so its top faces outward.
struct Side {
    const char* name;
    float rotation;
    WallType wallKind, doorKind;
};
constexpr Side kSides[] = {
    {"left", 90, WallType::左侧墙, WallType::左门},
    {"right", -90, WallType::右侧墙, WallType::右门},
    {"up", 0, WallType::上侧墙, WallType::上门},
    {"down", 180, WallType::下侧墙, WallType::下门},
};

// A side wall or a door of `length` cells. Both carry the door's parts, so a piece whose kind the
// designer changes shows what the kind asks for: the door picture ("GameObject"), the star
// ("xingzuo"), the mechanical bar ("jixie"), the ice with its count and the lock. A wall carries
// the rail; a door stands in the frame's gap without one, as on the game's board.
void BuildSidePiece(Object& root, const Side& side, int length, bool door) {
    root.transform().setLocalRotation(side.rotation);
    auto* w = root.AddComponent<wall>();
    w->wallType = door ? side.doorKind : side.wallKind;
    w->colorType = door ? ColorType::color1 : ColorType::墙;
    const Vec2 size{static_cast<float>(length), kThickness};
    if (!door) Picture(root, Art("walls/wall_" + std::to_string(length)), kOrderWall, size);

    const bool art = length <= kMaxDoorLength;  // the door pictures come in 1 to 3 cells
    const std::string n = std::to_string(length);
    Object* body = Child(root, "GameObject");
    if (art) {
        w->spriteRenderer = Picture(*body, Art("doors/door" + n + "_c1"), kOrderDoor, size);
        for (int c = 1; c <= kColours; ++c) w->spritesimg.push_back(Art("doors/door" + n + "_c" + std::to_string(c)));
    }
    body->SetActive(door);
    w->uiChild = body;

    Object* star = Child(root, "xingzuo");
    if (art) Picture(*star, Art("doors/star" + n), kOrderDoorMark, size);
    star->SetActive(false);
    w->uiXingZuo = star;

    Object* bar = Child(root, "jixie");
    if (art) Picture(*bar, Art("doors/bar" + n), kOrderDoorMark, size);
    bar->SetActive(false);
    w->uiJiXie = bar;

    // The lock and the count stay upright on any side, on a joint between the door's cells.
    const float markX = length % 2 ? 0.5f : 0.0f;
    Object* lock = Child(root, "lock", {markX, 0, -0.01f}, -side.rotation);
    Picture(*lock, Art("doors/lock_right"), kOrderDoorTop, Vec2{0.56f, 0.56f});
    lock->SetActive(false);
    w->uLock = lock;

    Object* ice = Child(root, "ice");
    if (art) Picture(*ice, Art("doors/ice" + n), kOrderDoorTop, size);
    ice->SetActive(false);
    w->uiBing = ice;
    Object* count = Child(*ice, "count", {markX, 0, -0.02f}, -side.rotation);
    Label(*count, kOrderDoorTop, 0.4f);
    count->SetActive(false);
    w->uishuliang = count;
}

// The corner picture is drawn as the top-left corner and turned for the others.
void BuildCorner(Object& root, const char* name, WallType kind, float rotation) {
    root.setName(std::string(name) + "(Clone)");
    root.transform().setLocalRotation(rotation);
    auto* w = root.AddComponent<wall>();
    w->wallType = kind;
    w->colorType = ColorType::墙;
    Object* art = Child(root, "art", {kCornerArtShift, -kCornerArtShift, 0});
    w->spriteRenderer = Picture(*art, Art("walls/corner"), kOrderWall, Vec2{kThickness, kThickness});
}

void BuildBend(Object& root, int kind) {
    auto* w = root.AddComponent<wall>();
    w->wallType = static_cast<WallType>(kind);
    w->colorType = ColorType::墙;
    // The game has no art for bends: a plain piece in the frame's colour over the cells it covers.
    const BendExtent e = BendCells(kind);
    const Vec2 size{static_cast<float>(e.w), static_cast<float>(e.h)};
    // Inset so neighbouring bends and rails keep a seam, as the frame's pieces do.
    auto* r = Picture(root, Sprite::RoundedRect(size - Vec2{0.08f, 0.08f}, 0.1f), kOrderWall);
    r->color = kWallColour;
    w->spriteRenderer = r;
}

// ---- blocks ----

void BuildShape(Object& root, int kind, const ShapeArt& g) {
    const bool cover = IsCoverShapeId(kind);
    const Orders& z = cover ? kCoverOrders : kBlockOrders;
    const std::string k = std::to_string(kind);
    auto* s = root.AddComponent<Shape>();
    s->shapeType = static_cast<ShapeType>(kind);
    s->colorType = ColorType::color1;

    // The picture is the first child: the colour falls back on it.
    Object* art = Child(root, "tuxin", At(g.artCentre));
    if (cover) {
        s->uimgColor.push_back(Art("covers/cover" + k));
    } else {
        for (int c = 1; c <= kColours; ++c) s->uimgColor.push_back(Art("blocks/shape" + k + "_c" + std::to_string(c)));
    }
    s->spriteRenderer = Picture(*art, s->uimgColor.front(), z.art, g.artSize);
    s->mHeng = Art("overlays/adhesion_h");
    s->mShu = Art("overlays/adhesion_v");

    // Debuff markers share the best spot (a block has one debuff), the bomb and the star the next.
    auto spot = [&](size_t i) { return At(g.badges[std::min(i, g.badges.size() - 1)]); };
    const Vec3 debuffSpot = spot(0), bombSpot = spot(1), starSpot = spot(2);

    s->childroot = Child(root, "childroot");
    s->childroot->SetActive(false);

    s->CoverText = Child(root, "CoverText");
    Label(*s->CoverText, z.label, 0.45f);
    s->CoverText->SetActive(false);

    Object* arrow = Child(root, "uArrow", At(g.middle));
    s->uArrowUpDown = Child(*arrow, "uArrowUpDown");
    Picture(*s->uArrowUpDown, Art("overlays/arrow_updown"), z.under);
    s->uArrowLeftRight = Child(*arrow, "uArrowLeftRight");
    Picture(*s->uArrowLeftRight, Art("overlays/arrow_leftright"), z.under);
    arrow->SetActive(false);
    s->uArrow = arrow;

    Object* freeze = Child(root, "uFreeze");
    Picture(*Child(*freeze, "ice", At(g.artCentre)), Art("overlays/ice_shape" + k), z.mid, g.artSize);
    s->uFreezeCount = Child(*freeze, "uFreezeCount", debuffSpot);
    Label(*s->uFreezeCount, z.label, 0.4f);
    freeze->SetActive(false);
    s->uFreeze = freeze;

    s->uStarsign = Child(root, "uStarsign", starSpot);
    Picture(*s->uStarsign, Art("overlays/star"), z.badge, Vec2{0.46f, 0.46f});
    s->uStarsign->SetActive(false);

    Object* lock = Child(root, "uLockRoot", debuffSpot);
    s->uLock = Child(*lock, "uLock");
    Picture(*s->uLock, Art("overlays/lock"), z.badge, Vec2{0.54f, 0.54f});
    s->uLockCount = Child(*lock, "uLockCount", {0, -0.08f, 0});
    Label(*s->uLockCount, z.label, 0.24f);
    lock->SetActive(false);
    s->uLockRoot = lock;

    s->uKey = Child(root, "uKey", debuffSpot);
    Picture(*Child(*s->uKey, "plate"), Art("overlays/plate"), z.mid, Vec2{0.5f, 0.5f});
    Picture(*s->uKey, Art("overlays/key"), z.badge, Vec2{0.46f, 0.46f});
    s->uKey->SetActive(false);

    s->uScissors = Child(root, "uScissors", debuffSpot);
    Picture(*Child(*s->uScissors, "plate"), Art("overlays/plate"), z.mid, Vec2{0.5f, 0.5f});
    Picture(*s->uScissors, Art("overlays/scissors"), z.badge, Vec2{0.46f, 0.46f});
    s->uScissors->SetActive(false);

    Object* ropes = Child(root, "uRopeRoot");
    for (int i = 0; i < kRopeParts; ++i) {
        const auto& band = g.ropes[static_cast<size_t>(i)];
        Object* part = Child(*ropes, "rope" + std::to_string(i + 1), At(band.centre));
        Picture(*part, Art("overlays/rope_h"), z.mid, Vec2{band.width, kRopeThickness});
        s->uRope[static_cast<size_t>(i)] = part;
    }
    ropes->SetActive(false);
    s->uRopeRoot = ropes;

    Object* boom = Child(root, "uBoom", bombSpot);
    Picture(*Child(*boom, "bomb"), Art("overlays/bomb"), z.badge, Vec2{0.6f, 0.6f});
    s->uBoomTime = Child(*boom, "uBoomTime", {-0.015f, -0.06f, 0});
    Label(*s->uBoomTime, z.label, 0.24f);
    boom->SetActive(false);
    s->uBoom = boom;

    s->uAdhesionChild = Child(root, "uAdhesionChild");
    s->uAdhesionChild->SetActive(false);
    Object* joints = Child(root, "uAdhesionRoot");
    for (size_t i = 0; i < kJointsPerCell * g.cells.size(); ++i) {
        Object* j = Child(*joints, "adhesion" + std::to_string(i + 1));
        Picture(*j, nullptr, z.mid);
        j->SetActive(false);
        s->uAdhesionList.emplace_back(j);
    }
    joints->SetActive(false);
    s->uAdhesionRoot = joints;
}

}  // namespace

void RegisterLayoutTemplates() {
    if (Templates::Has("layout/tile")) return;  // the registry is the process's, filled once
    Templates::Register("layout/tile", BuildTile);
    Templates::Register("layout/ring", BuildRing);
    Templates::Register("layout/corner0", [](Object& r) { BuildCorner(r, "wall-leftUp", WallType::墙角上左, 0); });
    Templates::Register("layout/corner1", [](Object& r) { BuildCorner(r, "wall-leftDown", WallType::墙角下左, 90); });
    Templates::Register("layout/corner2", [](Object& r) { BuildCorner(r, "wall-RightUp", WallType::墙角上右, -90); });
    Templates::Register("layout/corner3", [](Object& r) { BuildCorner(r, "wall-RightDown", WallType::墙角下右, 180); });
    for (const Side& side : kSides) {
        for (int l = 1; l <= kMaxWallLength; ++l)
            Templates::Register("layout/wall-" + std::string(side.name) + "_" + std::to_string(l),
                                [side, l](Object& r) { BuildSidePiece(r, side, l, false); });
        for (int n = 1; n <= kMaxDoorLength; ++n)
            Templates::Register("layout/door-" + std::string(side.name) + "_" + std::to_string(n),
                                [side, n](Object& r) { BuildSidePiece(r, side, n, true); });
    }
    for (int k = WallTypes::kFirstBend; k <= WallTypes::kLastBend; ++k) {
        if (k >= static_cast<int>(WallType::拐角上u3x2) && k <= static_cast<int>(WallType::拐角右u3x2)) continue;
        Templates::Register("layout/bend" + std::to_string(k), [k](Object& r) { BuildBend(r, k); });
    }
    for (int t = kFirstBlockShape; t <= kLastShape; ++t) {
        const BlockShapeMapQuib* entry = GameLevelConfigQuib::FindShape(t);
        if (!entry || entry->lisPos.empty()) continue;
        const ShapeArt g = ShapeArtOf(*entry);
        Templates::Register("layout/Shape" + std::to_string(t), [t, g](Object& r) { BuildShape(r, t, g); });
    }
    for (int t = 1; t <= 14; ++t) Templates::Register("layout/Obs" + std::to_string(t), [t](Object& r) { BuildObstacle(r, t); });
    for (int t = 1; t <= 10; ++t) Templates::Register("layout/terrain" + std::to_string(t), [t](Object& r) { BuildGate(r, t); });
    Templates::Register("layout/guide", BuildGuide);
}

}  // namespace authoring
