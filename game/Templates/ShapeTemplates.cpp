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

using namespace engine;

namespace {

constexpr int kRopeParts = 6;
constexpr int kConnectorsPerCell = 4;  // one per side: enough for any neighbour layout
constexpr float kCellCollider = 0.9f;
constexpr float kColliderCorner = 0.1f;
constexpr float kRopeThickness = 0.24f;
// Rope bands in the order they are used, as fractions of the block's height: the first at the
// middle, the next ones spread out so two or three ropes stay apart even on a one-row block.
constexpr std::array<float, kRopeParts> kRopeHeights{0.5f, 0.25f, 0.75f, 0.125f, 0.875f, 0.375f};

// Draw orders: blocks 10 (overlays 11-14), cover shapes 20 (overlays 21-22).
struct Orders {
    int art, under, mid, badge, label;
};
constexpr Orders kBlockOrders{10, 11, 12, 13, 14};
constexpr Orders kCoverOrders{20, 21, 21, 21, 22};

struct RopeBand {
    Vec2 centre;
    float width = 1;
};

// What every copy of one shape shares: geometry worked out at registration, sprites loaded at
// the first build (so a missing picture is reported once, and only when it is used).
struct ShapeLayout {
    int id = 0;
    std::vector<Vec2Int> cells;
    Vec2 artCentre;  // the cells' bounding box, relative to the anchor cell
    Vec2 artSize;
    Vec2 middle;     // where badges and counts go: always on the block
    std::array<RopeBand, kRopeParts> ropes;

    bool loaded = false;
    SpritePtr art;
    std::vector<SpritePtr> colours;
};

struct OverlaySprites {
    SpritePtr arrowUpDown, arrowLeftRight, ice, star, lock, key, scissors, rope, bomb, light, heng, shu;
    std::vector<SpritePtr> child;
};

const OverlaySprites& Overlays() {
    static const OverlaySprites s = [] {
        OverlaySprites o;
        o.arrowUpDown = Sprite::Load("sprites/overlays/arrow_updown");
        o.arrowLeftRight = Sprite::Load("sprites/overlays/arrow_leftright");
        o.ice = Sprite::Load("sprites/overlays/ice");
        o.star = Sprite::Load("sprites/overlays/star");
        o.lock = Sprite::Load("sprites/overlays/lock");
        o.key = Sprite::Load("sprites/overlays/key");
        o.scissors = Sprite::Load("sprites/overlays/scissors");
        o.rope = Sprite::Load("sprites/overlays/rope_h");
        o.bomb = Sprite::Load("sprites/overlays/bomb");
        o.light = Sprite::Load("sprites/overlays/light");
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
}

// The covered cell nearest the bounding box's centre; on a full rectangle the centre itself.
// Ties go to the cell with most neighbours in the block (the elbow of an L), then to the first.
Vec2 MiddleOf(const std::vector<Vec2Int>& cells, Vec2 centre, Vec2 size) {
    if (static_cast<float>(cells.size()) == size.x * size.y) return centre;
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

// A band at height y spans the columns of the row it lies in, so it never hangs over an empty
// cell of an L or T. A band that would straddle two rows moves into the wider of them.
RopeBand BandAt(const std::vector<Vec2Int>& cells, float y, int minY, int maxY) {
    auto span = [&](int row, int& lo, int& hi) {
        lo = INT_MAX;
        hi = INT_MIN;
        for (Vec2Int c : cells)
            if (c.y == row) {
                lo = std::min(lo, c.x);
                hi = std::max(hi, c.x);
            }
        return lo <= hi ? hi - lo + 1 : 0;
    };
    constexpr float kClear = kRopeThickness / 2 + 0.02f;
    int lo, hi;
    for (int below = minY; below < maxY; ++below) {
        const float border = below + 0.5f;
        if (std::fabs(y - border) >= kClear) continue;
        y = span(below, lo, hi) >= span(below + 1, lo, hi) ? border - kClear : border + kClear;
        break;
    }
    const int row = std::clamp(Mathf::RoundToInt(y), minY, maxY);
    span(row, lo, hi);
    return {{(lo + hi) / 2.0f, y}, static_cast<float>(hi - lo + 1)};
}

std::shared_ptr<ShapeLayout> MakeLayout(int id, const BlockShapeMapQuib& entry) {
    auto L = std::make_shared<ShapeLayout>();
    L->id = id;
    L->cells = entry.lisPos;
    int minX = INT_MAX, maxX = INT_MIN, minY = INT_MAX, maxY = INT_MIN;
    for (Vec2Int c : L->cells) {
        minX = std::min(minX, c.x);
        maxX = std::max(maxX, c.x);
        minY = std::min(minY, c.y);
        maxY = std::max(maxY, c.y);
    }
    L->artCentre = {(minX + maxX) / 2.0f, (minY + maxY) / 2.0f};
    L->artSize = {static_cast<float>(maxX - minX + 1), static_cast<float>(maxY - minY + 1)};
    L->middle = MiddleOf(L->cells, L->artCentre, L->artSize);
    for (int i = 0; i < kRopeParts; ++i)
        L->ropes[i] = BandAt(L->cells, minY - 0.5f + L->artSize.y * kRopeHeights[i], minY, maxY);
    return L;
}

Vec3 At(Vec2 p) { return {p.x, p.y, 0}; }
Vec3 At(Vec2Int c) { return {static_cast<float>(c.x), static_cast<float>(c.y), 0}; }

Object* Child(Object& parent, std::string name, Vec3 local = {}) {
    Object* o = NewObject(std::move(name), &parent.transform());
    o->transform().setLocalPosition(local);
    return o;
}

SpriteRenderer* Picture(Object& o, SpritePtr sprite, int order, std::optional<Vec2> size = std::nullopt) {
    auto* r = o.AddComponent<SpriteRenderer>();
    r->sprite = std::move(sprite);
    r->sortingOrder = order;
    r->drawSize = size;
    return r;
}

// Counts are white bold digits with a dark outline, readable on every block colour.
WorldText* Label(Object& o, int order, float fontSize) {
    auto* t = o.AddComponent<WorldText>();
    t->sortingOrder = order;
    t->fontSize = fontSize;
    t->bold = true;
    t->outline = true;
    t->outlineWidth = 0.12f;
    return t;
}

void Build(Object& root, ShapeLayout& L) {
    LoadSprites(L);
    const OverlaySprites& S = Overlays();
    const bool cover = IsCoverShapeId(L.id);
    const Orders& z = cover ? kCoverOrders : kBlockOrders;
    const Vec3 mid = At(L.middle);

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

    Object* light = Child(root, "uLight");
    for (Vec2Int c : L.cells) Picture(*Child(*light, "light", At(c)), S.light, z.under, Vec2{1, 1});
    light->SetActive(false);
    se->uLight = light;

    Object* arrow = Child(root, "uArrow", mid);
    se->uArrowUpDown = Child(*arrow, "uArrowUpDown");
    Picture(*se->uArrowUpDown, S.arrowUpDown, z.under);
    se->uArrowLeftRight = Child(*arrow, "uArrowLeftRight");
    Picture(*se->uArrowLeftRight, S.arrowLeftRight, z.under);
    arrow->SetActive(false);
    se->uArrow = arrow;

    Object* freeze = Child(root, "uFreeze");
    for (Vec2Int c : L.cells) Picture(*Child(*freeze, "ice", At(c)), S.ice, z.mid, Vec2{1, 1});
    se->uFreezeCount = Child(*freeze, "uFreezeCount", mid);
    Label(*se->uFreezeCount, z.label, 0.5f);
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

    se->uStarsign = Child(root, "uStarsign", mid);
    Picture(*se->uStarsign, S.star, z.badge, Vec2{0.6f, 0.6f});
    se->uStarsign->SetActive(false);

    Object* lock = Child(root, "uLockRoot", mid);
    Picture(*Child(*lock, "lock"), S.lock, z.badge, Vec2{0.7f, 0.7f});
    se->uLockCount = Child(*lock, "uLockCount", {0, -0.1f, 0});
    Label(*se->uLockCount, z.label, 0.3f);
    lock->SetActive(false);
    se->uLockRoot = lock;

    se->uKey = Child(root, "uKey", mid);
    Picture(*se->uKey, S.key, z.badge, Vec2{0.7f, 0.7f});
    se->uKey->SetActive(false);

    se->uScissors = Child(root, "uScissors", mid);
    Picture(*se->uScissors, S.scissors, z.badge, Vec2{0.7f, 0.7f});
    se->uScissors->SetActive(false);

    Object* boom = Child(root, "uBoom", mid);
    Picture(*Child(*boom, "bomb"), S.bomb, z.badge, Vec2{0.8f, 0.8f});
    se->uBoomTime = Child(*boom, "uBoomTime", {0, -0.08f, 0});
    Label(*se->uBoomTime, z.label, 0.3f);
    boom->SetActive(false);
    se->uBoom = boom;

    se->childroot = Child(root, "childroot");
    se->childroot->SetActive(false);
    // Not under childroot: the icon stays when the carrier hides its nested child.
    se->childIcon = Child(root, "childIcon", mid);
    Picture(*se->childIcon, nullptr, z.badge, Vec2{0.4f, 0.4f});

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
