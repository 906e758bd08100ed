#include "game/Templates/ShapeTemplates.h"

#include <algorithm>
#include <array>
#include <climits>
#include <cmath>
#include <cstdlib>
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "engine/core/Scene.h"
#include "engine/physics/BoxCollider2D.h"
#include "engine/physics/Rigidbody2D.h"
#include "engine/render/Sprite.h"
#include "engine/render/SpriteRenderer.h"
#include "engine/render/WorldText.h"
#include "engine/resources/Resources.h"
#include "game/Base/GameEnums.h"
#include "game/Config/GameLevelConfigQuib.h"
#include "game/Entity/ShapeEntity.h"
#include "game/Templates/GameMaterials.h"
#include "game/Templates/TemplateKit.h"

using namespace engine;

namespace {

using kit::At;
using kit::Child;
using kit::Picture;
using kit::Label;

constexpr int kRopeParts = kBlockRopeParts;
constexpr int kConnectorsPerCell = 4;  // one per side: enough for any neighbour layout
constexpr float kCellCollider = 0.9f;
constexpr float kColliderCorner = 0.1f;
constexpr float kRopeThickness = 0.16f;
// A cell's colour symbol fills the middle of the cell up to this far from its centre; ropes and
// markers keep out of it (the art's symbols are 55 px of a 100 px cell, with their rim).
constexpr float kSymbolHalf = 0.31f;
constexpr float kArtInset = 0.04f;  // the block's face stops this short of the cell edge
// The widest marker on a block: on a quarter of a cell (0.25 from its centre) it stays on the face.
constexpr float kBadgeSize = 0.42f;

// Draw orders: blocks 10 (overlays 11-14), cover shapes 20 (overlays 21-22).
struct Orders {
    int art, under, mid, badge, label;
};
constexpr Orders kBlockOrders{10, 11, 12, 13, 14};
constexpr Orders kCoverOrders{20, 21, 21, 21, 22};

// What every copy of one shape shares: geometry worked out at registration, sprites loaded at
// the first build (so a missing picture is reported once, and only when it is used).
struct ShapeLayout : ShapeArt {
    int id = 0;
    bool loaded = false;
    SpritePtr art, light, ice;
    std::vector<SpritePtr> colours;
};

struct OverlaySprites {
    SpritePtr arrowUpDown, arrowLeftRight, plate, star, lock, key, scissors, rope, bomb, heng, shu;
    std::vector<SpritePtr> child;
};

const OverlaySprites& Overlays() {
    static const OverlaySprites s = [] {
        OverlaySprites o;
        o.arrowUpDown = Sprite::Load("sprites/overlays/arrow_updown");
        o.arrowLeftRight = Sprite::Load("sprites/overlays/arrow_leftright");
        o.star = Sprite::Load("sprites/overlays/star");
        o.plate = Sprite::Load("sprites/overlays/plate");
        o.lock = Sprite::Load("sprites/overlays/lock");
        o.key = Sprite::Load("sprites/overlays/key");
        o.scissors = Sprite::Load("sprites/overlays/scissors");
        o.rope = Sprite::Load("sprites/overlays/rope_h");
        o.bomb = Sprite::Load("sprites/overlays/bomb");
        o.heng = Sprite::Load("sprites/overlays/adhesion_h");
        o.shu = Sprite::Load("sprites/overlays/adhesion_v");
        for (int c = 1; c <= kLastColour; ++c)
            o.child.push_back(Sprite::Load("sprites/overlays/child_c" + std::to_string(c)));
        return o;
    }();
    return s;
}

void LoadSprites(ShapeLayout& L) {
    if (L.loaded) return;
    L.loaded = true;
    const std::string s = std::to_string(L.id);
    if (!IsCoverShapeId(L.id)) {
        for (int c = 1; c <= kLastColour; ++c)
            L.colours.push_back(Sprite::Load("sprites/blocks/shape" + s + "_c" + std::to_string(c)));
        L.art = L.colours.front();
    } else {
        L.art = Sprite::Load("sprites/covers/cover" + s);
    }
    // One glow and one sheet of ice over the whole block: no seams between its cells.
    L.light = Sprite::Load("sprites/overlays/light_shape" + s);
    L.ice = Sprite::Load("sprites/overlays/ice_shape" + s);
}

// The covered cell nearest the bounding box's centre: a cell's middle, so the arrows' heads, by
// that cell's edges, stay off its colour symbol. Ties go to the cell with most neighbours in the
// block (the elbow of an L), then to the first.
Vec2 MiddleOf(const std::vector<Vec2Int>& cells, Vec2 centre) {
    auto neighbours = [&](Vec2Int c) {
        return std::count_if(cells.begin(), cells.end(),
                             [&](Vec2Int o) { return std::abs(o.x - c.x) + std::abs(o.y - c.y) == 1; });
    };
    Vec2Int best = cells.front();
    float bestDist = 1e9f;
    long bestNeighbours = -1;
    for (Vec2Int c : cells) {
        const float d = (Vec2(static_cast<float>(c.x), static_cast<float>(c.y)) - centre).sqrMagnitude();
        const long n = neighbours(c);
        if (d < bestDist - 1e-4f || (d < bestDist + 1e-4f && n > bestNeighbours)) {
            best = c;
            bestDist = d;
            bestNeighbours = n;
        }
    }
    return {static_cast<float>(best.x), static_cast<float>(best.y)};
}

// The columns [lo, hi] of a row; false when the row is empty.
bool RowSpan(const std::vector<Vec2Int>& cells, int row, int& lo, int& hi) {
    lo = INT_MAX;
    hi = INT_MIN;
    for (Vec2Int c : cells)
        if (c.y == row) {
            lo = std::min(lo, c.x);
            hi = std::max(hi, c.x);
        }
    return lo <= hi;
}

// Rope bands lie where no colour symbol is: first on the joints between rows (over the columns
// both rows have), then by the top and bottom edges of the top and bottom rows. Ropes beyond the
// places there are share them. A band stops at the block's face, so it never hangs over the floor.
std::array<RopeBand, kRopeParts> RopeBands(const std::vector<Vec2Int>& cells, int minY, int maxY) {
    std::vector<RopeBand> places;
    auto add = [&](int lo, int hi, float y) {
        places.push_back({{(lo + hi) / 2.0f, y}, static_cast<float>(hi - lo + 1) - 2 * kArtInset});
    };
    const float edge = (0.5f - kArtInset + kSymbolHalf) / 2;  // between the symbol and the edge
    int lo, hi, lo2, hi2;
    for (int row = minY; row < maxY; ++row)
        if (RowSpan(cells, row, lo, hi) && RowSpan(cells, row + 1, lo2, hi2) && std::max(lo, lo2) <= std::min(hi, hi2))
            add(std::max(lo, lo2), std::min(hi, hi2), row + 0.5f);
    if (RowSpan(cells, maxY, lo, hi)) add(lo, hi, maxY + edge);
    if (RowSpan(cells, minY, lo, hi)) add(lo, hi, minY - edge);
    std::array<RopeBand, kRopeParts> bands;
    for (int i = 0; i < kRopeParts; ++i) bands[i] = places[static_cast<size_t>(i) % places.size()];
    return bands;
}

// Markers stand inside the block, never on its edge, where they would spill over the walls and
// the blocks around it. The best spots lie between cells: a corner the block holds on all four
// sides, then the middle of a seam between two of its cells; then the quarters of its cells
// (a 1 x 1 block has only those). Nearer the block's middle first, then higher, then further
// right. A spot that a marker on an earlier one would overlap is left out.
std::vector<Vec2> BadgeSpots(const std::vector<Vec2Int>& cells, Vec2 centre) {
    auto has = [&](int x, int y) {
        return std::any_of(cells.begin(), cells.end(), [&](Vec2Int c) { return c.x == x && c.y == y; });
    };
    struct Spot {
        Vec2 p;
        int rank;  // 0 an inner corner, 1 a seam, 2 a quarter of a cell
    };
    std::vector<Spot> spots;
    for (Vec2Int c : cells) {
        if (has(c.x + 1, c.y) && has(c.x, c.y + 1) && has(c.x + 1, c.y + 1)) spots.push_back({{c.x + 0.5f, c.y + 0.5f}, 0});
        if (has(c.x + 1, c.y)) spots.push_back({{c.x + 0.5f, static_cast<float>(c.y)}, 1});
        if (has(c.x, c.y + 1)) spots.push_back({{static_cast<float>(c.x), c.y + 0.5f}, 1});
        for (Vec2 q : {Vec2{0.25f, 0.25f}, Vec2{-0.25f, 0.25f}, Vec2{0.25f, -0.25f}, Vec2{-0.25f, -0.25f}})
            spots.push_back({{c.x + q.x, c.y + q.y}, 2});
    }
    std::stable_sort(spots.begin(), spots.end(), [&](const Spot& a, const Spot& b) {
        if (a.rank != b.rank) return a.rank < b.rank;
        const float da = (a.p - centre).sqrMagnitude(), db = (b.p - centre).sqrMagnitude();
        if (std::fabs(da - db) > 1e-4f) return da < db;
        if (a.p.y != b.p.y) return a.p.y > b.p.y;
        return a.p.x > b.p.x;
    });
    std::vector<Vec2> out;
    for (const Spot& s : spots) {
        const bool clear = std::none_of(out.begin(), out.end(), [&](Vec2 o) {
            return std::max(std::fabs(o.x - s.p.x), std::fabs(o.y - s.p.y)) < kBadgeSize;
        });
        if (clear) out.push_back(s.p);
    }
    return out;
}

}  // namespace

ShapeArt ShapeArtOf(const BlockShapeMapQuib& entry) {
    ShapeArt a;
    a.cells = entry.lisPos;
    int minX = INT_MAX, maxX = INT_MIN, minY = INT_MAX, maxY = INT_MIN;
    for (Vec2Int c : a.cells) {
        minX = std::min(minX, c.x);
        maxX = std::max(maxX, c.x);
        minY = std::min(minY, c.y);
        maxY = std::max(maxY, c.y);
    }
    a.artCentre = {(minX + maxX) / 2.0f, (minY + maxY) / 2.0f};
    a.artSize = {static_cast<float>(maxX - minX + 1), static_cast<float>(maxY - minY + 1)};
    a.middle = MiddleOf(a.cells, a.artCentre);
    a.badges = BadgeSpots(a.cells, a.artCentre);
    a.ropes = RopeBands(a.cells, minY, maxY);
    return a;
}

namespace {

std::shared_ptr<ShapeLayout> MakeLayout(int id, const BlockShapeMapQuib& entry) {
    auto L = std::make_shared<ShapeLayout>();
    static_cast<ShapeArt&>(*L) = ShapeArtOf(entry);
    L->id = id;
    return L;
}

void Build(Object& root, ShapeLayout& L) {
    LoadSprites(L);
    const OverlaySprites& S = Overlays();
    const bool cover = IsCoverShapeId(L.id);
    const Orders& z = cover ? kCoverOrders : kBlockOrders;
    const Vec3 mid = At(L.middle);
    const Vec3 spot = At(L.badges.front());  // markers start on the best spot; set-up lays them out

    auto* se = root.AddComponent<ShapeEntity>();
    auto* body = root.AddComponent<Rigidbody2D>();
    body->setBodyType(RigidbodyType2D::Kinematic);
    body->setConstraints(RigidbodyConstraints2D::FreezeRotation);
    body->setCollisionDetectionMode(CollisionDetectionMode2D::Continuous);
    se->rigidbody2D = body;

    // The artwork covers the cells' bounding box; each cell gets its own collider on it.
    Object* art = Child(root, "tuxin", At(L.artCentre));
    se->spriteRenderer = Picture(*art, L.art, z.art, L.artSize);
    for (Vec2Int c : L.cells) {
        auto* box = art->AddComponent<BoxCollider2D>();
        box->setSize({kCellCollider, kCellCollider});
        box->setOffset({c.x - L.artCentre.x, c.y - L.artCentre.y});
        box->setCornerRadius(kColliderCorner);
        if (!se->collider2D) se->collider2D = box;
    }
    se->uimgColor = L.colours;
    se->uChildColor = S.child;
    se->mHeng = S.heng;
    se->mShu = S.shu;

    // The highlight is one picture of the block's outline, not a glow per cell.
    Object* light = Child(root, "uLight", At(L.artCentre));
    Picture(*light, L.light, z.under, L.artSize);
    light->SetActive(false);
    se->uLight = light;
    se->badgeSpots = L.badges;

    Object* arrow = Child(root, "uArrow", mid);
    se->uArrowUpDown = Child(*arrow, "uArrowUpDown");
    Picture(*se->uArrowUpDown, S.arrowUpDown, z.under);
    se->uArrowLeftRight = Child(*arrow, "uArrowLeftRight");
    Picture(*se->uArrowLeftRight, S.arrowLeftRight, z.under);
    arrow->SetActive(false);
    se->uArrow = arrow;

    Object* freeze = Child(root, "uFreeze");
    Picture(*Child(*freeze, "ice", At(L.artCentre)), L.ice, z.mid, L.artSize);
    // The count on a badge of its own, legible on the pale ice.
    se->uFreezeCount = Child(*freeze, "uFreezeCount", spot);
    Picture(*Child(*se->uFreezeCount, "plate"), S.plate, z.badge, Vec2{kBadgeSize, kBadgeSize});
    Label(*se->uFreezeCount, z.label, 0.24f);
    freeze->SetActive(false);
    se->uFreeze = freeze;

    Object* ropes = Child(root, "uRopeRoot");
    for (int i = 0; i < kRopeParts; ++i) {
        const RopeBand& b = L.ropes[i];
        Object* part = Child(*ropes, "rope" + std::to_string(i + 1), At(b.centre));
        Picture(*part, S.rope, z.mid, Vec2{b.width, kRopeThickness});
        se->uRope.push_back(part);
    }
    ropes->SetActive(false);
    se->uRopeRoot = ropes;

    se->uStarsign = Child(root, "uStarsign", spot);
    Picture(*se->uStarsign, S.star, z.badge, Vec2{kBadgeSize, kBadgeSize});
    se->uStarsign->SetActive(false);

    Object* lock = Child(root, "uLockRoot", spot);
    Picture(*Child(*lock, "lock"), S.lock, z.badge, Vec2{kBadgeSize, kBadgeSize});
    se->uLockCount = Child(*lock, "uLockCount", {0, -0.06f, 0});
    Label(*se->uLockCount, z.label, 0.2f);
    lock->SetActive(false);
    se->uLockRoot = lock;

    se->uKey = Child(root, "uKey", spot);
    Picture(*Child(*se->uKey, "plate"), S.plate, z.mid, Vec2{kBadgeSize, kBadgeSize});
    Picture(*se->uKey, S.key, z.badge, Vec2{0.38f, 0.38f});
    se->uKey->SetActive(false);

    se->uScissors = Child(root, "uScissors", spot);
    Picture(*Child(*se->uScissors, "plate"), S.plate, z.mid, Vec2{kBadgeSize, kBadgeSize});
    Picture(*se->uScissors, S.scissors, z.badge, Vec2{0.38f, 0.38f});
    se->uScissors->SetActive(false);

    Object* boom = Child(root, "uBoom", spot);
    Picture(*Child(*boom, "bomb"), S.bomb, z.badge, Vec2{kBadgeSize, kBadgeSize});
    se->uBoomTime = Child(*boom, "uBoomTime", {-0.01f, -0.04f, 0});
    Label(*se->uBoomTime, z.label, 0.18f);
    boom->SetActive(false);
    se->uBoom = boom;

    se->childroot = Child(root, "childroot");
    se->childroot->SetActive(false);
    // Not under childroot: the icon stays when the carrier hides its nested child.
    se->childIcon = Child(root, "childIcon", spot);
    Picture(*se->childIcon, nullptr, z.badge, Vec2{0.38f, 0.38f});

    se->uAdhesionChild = Child(root, "uAdhesionChild");
    Object* links = Child(root, "uAdhesionRoot");
    const size_t connectors = kConnectorsPerCell * L.cells.size();
    for (size_t i = 0; i < connectors; ++i) {
        Object* c = Child(*links, "adhesion" + std::to_string(i + 1));
        Picture(*c, nullptr, z.mid);
        c->SetActive(false);
        se->uAdhesionList.push_back(c);
    }
    links->SetActive(false);
    se->uAdhesionRoot = links;

    if (cover) {
        // On the round plate the crate art leaves over its anchor cell.
        se->uCoverCount = Child(root, "uCoverCount");
        Label(*se->uCoverCount, z.label, 0.45f);
        se->uCoverCount->SetActive(false);
    }
    se->uEffect = Child(root, "uEffect", mid);
}

}  // namespace

void RegisterShapeTemplates() {
    RegisterGameMaterials();  // a leaving block's wipe
    for (int id = kFirstBlockShape; id <= kLastShape; ++id) {
        const BlockShapeMapQuib* entry = GameLevelConfigQuib::FindShape(id);
        if (!entry || entry->lisPos.empty()) continue;
        std::shared_ptr<ShapeLayout> layout = MakeLayout(id, *entry);
        Templates::Register("shapebf/Shape" + std::to_string(id), [layout](Object& root) { Build(root, *layout); });
    }
}
