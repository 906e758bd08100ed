/*
 * Sets a block up from its level record, works out the grid cells it covers and draws the bars
 * between linked blocks. InitShape runs first: it loads the cell offsets that the cell and
 * connector methods read, and calls itself for child records, which become either a hidden child
 * or the members of a linked group. Badges are placed after they have been shown or hidden,
 * because the layout looks at what is visible. The block keeps a pointer to its record, so the
 * record has to outlive it. HideRestrict takes the visible parts away again without touching the
 * counters.
 */
#include "game/Entity/ShapeEntity.h"

#include <algorithm>
#include <cstdlib>
#include <string>

#include "engine/core/Log.h"
#include "engine/core/Scene.h"
#include "engine/render/WorldText.h"
#include "engine/resources/Resources.h"
#include "game/Base/CountLabel.h"
#include "game/Config/GameLevelConfigQuib.h"
#include "game/Entity/LevelsEntity.h"
#include "game/Mgr/GameConfig.h"
#include "game/Mgr/MapMgr.h"
#include "game/Templates/TemplateKit.h"

using namespace engine;

namespace {

using kit::SetText;
using kit::RendererOf;

void Show(const Ref<Object>& o, bool shown) {
    if (o) o->SetActive(shown);
}


// The board's tint table; without a level manager (tools, tests) the table it starts with.
Color Tint(int colour) {
    const std::map<int, Color>& defaults = MapMgr::DefaultWallColors();
    const MapMgr* mgr = MapMgr::Instance();
    const std::map<int, Color>& table = mgr ? mgr->wallColors : defaults;
    // A colour missing from the table gives white, which leaves the sprite's own colours as they
    // are.
    auto it = table.find(colour);
    return it == table.end() ? Color::white() : it->second;
}

void TintObject(const Ref<Object>& o, int colour) {
    if (auto* r = RendererOf(o)) r->color = Tint(colour);
}

int LevelNumber() {
    if (const GameConfig* cfg = GameConfig::Instance()) return cfg->GameLevelID;
    return GameConfig().GameLevelID;  // the same stored value, read without the component
}

// A record's point or scale; components that are absent or unreadable keep `fallback`'s.
Vec3 ToVec3(const PointVer3& p, Vec3 fallback) {
    return {p.X().value_or(fallback.x), p.Y().value_or(fallback.y), p.Z().value_or(fallback.z)};
}

// True for cells that share an edge. (2, 3) and (3, 3) are 1 apart and touch; the diagonal pair
// (2, 3) and (3, 4) is 2 apart and doesn't, nor does a cell touch itself.
bool Touching(Vec2Int a, Vec2Int b) { return std::abs(a.x - b.x) + std::abs(a.y - b.y) == 1; }

// Loads a child's template, or logs and returns null when the level names a missing shape.
Object* MakeChild(int shapeID, Transform* parent) {
    const std::string path = "shapebf/Shape" + std::to_string(shapeID);
    if (!Templates::Has(path)) {
        Log::Error("load wall path shapebf/Shape{0} is null", shapeID);
        return nullptr;
    }
    return Instantiate(path, parent);
}

}  // namespace

// Resets what an earlier setup may have left before applying the record, so it can run again on
// the same block. A null record is logged and changes nothing. bMain false marks a hidden child,
// which builds no children of its own.
void ShapeEntity::InitShape(CTreeData* cTreeData, bool bMain) {
    if (!cTreeData) {
        Log::Error("Shape Data is null,level id {0}", LevelNumber());
        return;
    }
    CTreeData& rec = *cTreeData;
    bOverTouch = false;
    cTree = cTreeData;
    noDoorVersion_ = -1;  // the door test's answers were for the block as it was
    bMainShape = bMain;
    mCoverList.clear();
    mCoverParent.clear();
    Show(uLight, false);

    // Colour ids start at 1 and the sprite list at 0, so colour 3 takes uimgColor[2] and needs a
    // list of at least three. Cover blocks keep the sprite of their template.
    if (!IsCoverShapeId(rec.ShapeID) && rec.ColorID >= 1 && uimgColor.size() >= static_cast<size_t>(rec.ColorID) &&
        spriteRenderer)
        spriteRenderer->sprite = uimgColor[rec.ColorID - 1];

    rigidbody2D = GetComponent<Rigidbody2D>();
    if (rigidbody2D) {
        rigidbody2D->setBodyType(RigidbodyType2D::Kinematic);
        rigidbody2D->setVelocity({0, 0});
    }

    transform().setLocalScale(ToVec3(rec.ShapeScale, transform().localScale()));

    Show(uArrow, false);
    if (rec.Arrow != 0) {
        bArrow = rec.Arrow;
        Show(uArrow, true);
        // The axis the arrow doesn't name is frozen: an up-down block has its x locked and a
        // left-right block its y. Rotation is locked in both cases.
        if (rec.Arrow == static_cast<int>(ArrowType::上下)) {
            Show(uArrowUpDown, true);
            Show(uArrowLeftRight, false);
            if (rigidbody2D)
                rigidbody2D->setConstraints(RigidbodyConstraints2D::FreezePositionX |
                                            RigidbodyConstraints2D::FreezeRotation);
        } else if (rec.Arrow == static_cast<int>(ArrowType::左右)) {
            Show(uArrowUpDown, false);
            Show(uArrowLeftRight, true);
            if (rigidbody2D)
                rigidbody2D->setConstraints(RigidbodyConstraints2D::FreezePositionY |
                                            RigidbodyConstraints2D::FreezeRotation);
        }
    } else {
        bArrow = 0;
        if (rigidbody2D) rigidbody2D->setConstraints(RigidbodyConstraints2D::FreezeRotation);
    }

    Show(uFreeze, false);
    bFreeze = rec.Freeze;
    // A negative count stays in bFreeze but shows neither ice nor number.
    if (bFreeze >= 1) {
        Show(uFreeze, true);
        Show(uFreezeCount, true);
        SetText(uFreezeCount, CountLabel(bFreeze));
    } else if (bFreeze < 0) {
        Show(uFreeze, false);
        Show(uFreezeCount, false);
    }

    bStar = rec.Starsign != 0;
    Show(uStarsign, bStar);

    Show(uLockRoot, false);
    if (rec.Lock != 0) {
        bLock = rec.Lock;
        Show(uLockRoot, true);
        // A negative lock shows the lock without a number.
        if (rec.Lock >= 1) {
            Show(uLockCount, true);
            SetText(uLockCount, std::to_string(rec.Lock));
        } else {
            Show(uLockCount, false);
        }
    } else {
        bLock = 0;
    }

    bKey = rec.Key;
    Show(uKey, bKey != 0);

    bScissors = rec.Scissors;
    if (bScissors != 0) {
        Show(uScissors, true);
        TintObject(uScissors, bScissors);
    } else {
        Show(uScissors, false);
    }

    Show(uRopeRoot, false);
    mRopeDic.clear();
    // bRope counts the ropes in the record, even those with no rope object to draw: three colours
    // with two objects give 3 and show two. mRopeDic finds a rope by its colour, and a colour
    // listed twice keeps the later object.
    bRope = static_cast<int>(rec.eRope.size());
    if (bRope >= 1) {
        Show(uRopeRoot, true);
        for (auto& part : uRope) Show(part, false);
        for (size_t i = 0; i < rec.eRope.size(); ++i) {
            if (i >= uRope.size() || !uRope[i]) continue;
            Show(uRope[i], true);
            TintObject(uRope[i], rec.eRope[i]);
            mRopeDic[rec.eRope[i]] = uRope[i];
        }
    }

    // Stopped before bBoom is rewritten, so a countdown from an earlier setup can't go on eating
    // the new seconds. The new countdown isn't started here; StartBoom does that.
    StopCoroutine(boomCoro);
    Show(uBoom, false);
    if (rec.Boom != 0) {
        Show(uBoom, true);
        bBoom = rec.Boom;
        SetText(uBoomTime, std::to_string(bBoom));
    } else {
        bBoom = 0;
    }

    if (!levelEntity)
        if (MapMgr* mgr = MapMgr::Instance(); mgr && mgr->LevObj) levelEntity = mgr->LevObj->GetComponent<LevelsEntity>();

    RefreshMoveShape();

    InitPoint = transform().localPosition();
    // Has to come before the children are linked, since the connectors are worked out from
    // vector2s. An unknown shape id leaves the earlier offsets and size in place.
    if (const BlockShapeMapQuib* entry = GameLevelConfigQuib::FindShape(rec.ShapeID)) {
        vector2s = entry->lisPos;
        Width = entry->width;
        Height = entry->height;
    }

    if (uAdhesionChild) {
        uAdhesionChild->transform().setLocalPosition({0, 0, 0});
        uAdhesionChild->SetActive(true);
    }
    // Bars are switched off and moved back to the origin, because drawing them only switches on
    // the ones it needs.
    if (uAdhesionRoot) {
        uAdhesionRoot->transform().setLocalPosition({0, 0, 0});
        for (auto& c : uAdhesionList) {
            if (!c) continue;
            c->SetActive(false);
            c->transform().setLocalPosition({0, 0, 0});
        }
        uAdhesionRoot->SetActive(false);
    }
    bAdhesionOtherShape = false;

    if (bMain && rec.Embedded != 0) {
        bEmbedded = rec.Embedded;
        bChildEmbedded.clear();
        if (rec.Embedded == 1) {
            Show(childroot, true);
            Show(uAdhesionRoot, false);
            // Hidden children are placed in the local space of childroot, set up and then switched
            // off. The icon on the carrier shows the child's colour; with several children the
            // last one with a valid colour decides it.
            for (CTreeData& child : rec.Children) {
                Object* o = MakeChild(child.ShapeID, childroot ? &childroot->transform() : &transform());
                if (!o) continue;
                o->transform().setLocalPosition(ToVec3(child.point, {}));
                if (auto* se = o->GetComponent<ShapeEntity>()) se->InitShape(&child, false);
                o->SetActive(false);
                bChildEmbedded.push_back(o);
                if (childIcon && child.ShapeID != 0) {
                    if (auto* icon = childIcon->GetComponent<SpriteRenderer>();
                        icon && child.ColorID >= 1 && uChildColor.size() >= static_cast<size_t>(child.ColorID))
                        icon->sprite = uChildColor[child.ColorID - 1];
                    Vec3 p = childIcon->transform().localPosition();
                    childIcon->transform().setLocalPosition({p.x, p.y, -0.1f});
                }
            }
        } else {
            Show(childroot, false);
            bMainAdhesion = 1;
            if (!rec.Children.empty()) Show(uAdhesionRoot, true);
            // Linked members take their point as a world position, unlike hidden children. It is
            // set before InitShape, which records the member's starting place in InitPoint.
            for (CTreeData& child : rec.Children) {
                Object* o = MakeChild(child.ShapeID, uAdhesionChild ? &uAdhesionChild->transform() : &transform());
                if (!o) continue;
                o->transform().setLocalScale(ToVec3(child.ShapeScale, o->transform().localScale()));
                o->transform().setPosition(ToVec3(child.point, {}));
                if (auto* se = o->GetComponent<ShapeEntity>()) {
                    se->InitShape(&child, true);
                    // Written after InitShape, which sets bMainAdhesion to 1 on a block whose own
                    // record makes it the head of a group. A member must end up with 2, as that
                    // value sends touches on to the main block.
                    se->uMainAdhesionObject = &gameObject();
                    se->bMainAdhesion = 2;
                    se->bEmbedded = 2;
                }
                o->SetActive(true);
                bChildEmbedded.push_back(o);
            }
            // Waits until the members are all in place, since the bars depend on which cells
            // touch.
            ReflushAdhesion();
        }
    } else {
        Show(childroot, false);
    }

    // Runs once the badges and the child icon have their final state; a badge switched on later
    // gets no spot until this is called again.
    LayoutBadges();

    if (!IsCoverShapeId(rec.ShapeID)) {
        Show(uCoverCount, false);
        mCoverCount = 0;
        return;
    }
    // Keeps the touch loop from dragging a cover block.
    bOverTouch = true;
    if (uCoverCount) {
        mCoverCount = rec.CoverCount;
        Show(uCoverCount, true);
        SetText(uCoverCount, CountLabel(rec.CoverCount));
    } else {
        Log::Error("Shape ID {0} uCoverCount is null !", rec.ShapeID);
    }
}

// Hands out badgeSpots in a fixed order, and a hidden badge uses none. With a lock and a bomb
// showing, the lock takes the first spot and the bomb the second. When there are more badges than
// spots, the rest share the last one. Each badge keeps its own z.
void ShapeEntity::LayoutBadges() {
    if (badgeSpots.empty()) return;
    size_t next = 0;
    auto place = [&](const Ref<Object>& o, bool shown) {
        if (!o || !shown) return;
        const Vec2 p = badgeSpots[std::min(next++, badgeSpots.size() - 1)];
        const Vec3 at = o->transform().localPosition();
        o->transform().setLocalPosition({p.x, p.y, at.z});
    };
    auto on = [](const Ref<Object>& o) { return o && o->activeSelf(); };
    place(uLockRoot, on(uLockRoot));
    place(uKey, on(uKey));
    place(uScissors, on(uScissors));
    place(uBoom, on(uBoom));
    // The ice count stands under the ice root, which lies on the block's own origin.
    place(uFreezeCount, on(uFreeze) && on(uFreezeCount));
    place(uStarsign, on(uStarsign));
    // The child icon counts as shown once it has a sprite, whatever its active flag says.
    auto* icon = childIcon ? childIcon->GetComponent<SpriteRenderer>() : nullptr;
    place(childIcon, icon && icon->sprite);
}

std::vector<Vec2Int> ShapeEntity::CellsAt(Vec2Int anchor) const {
    std::vector<Vec2Int> cells;
    CellsAt(anchor, cells);
    return cells;
}

// Writes the block's cells into the caller's list, replacing what was there. The first cell is the
// anchor itself and vector2s[0] isn't read: anchor (2, 3) with offsets (0, 0), (1, 0), (0, 1)
// gives (2, 3), (3, 3), (2, 4). Without offsets the result is the anchor alone, so it is never
// empty.
void ShapeEntity::CellsAt(Vec2Int anchor, std::vector<Vec2Int>& cells) const {
    cells.assign(1, anchor);
    for (size_t i = 1; i < vector2s.size(); ++i) cells.push_back(anchor + vector2s[i]);
}

// Anchors on the local position rounded up, so (1.2, 0.4) gives (2, 1). The occupancy test on the
// board compares these cells, so the cells passed to it must use the same grid.
std::vector<Vec2Int> ShapeEntity::GetOtherVector() const {
    const Vec3 p = transform().localPosition();
    return CellsAt({Mathf::CeilToInt(p.x), Mathf::CeilToInt(p.y)});
}

// Anchors on the world position with the fraction dropped, so 1.9 gives 1 and -0.5 gives 0. These
// cells aren't interchangeable with those of GetOtherVector; the connectors compare them with each
// other.
std::vector<Vec2Int> ShapeEntity::GetMainPoint() const {
    const Vec3 p = transform().position();
    return CellsAt({Mathf::TruncToInt(p.x), Mathf::TruncToInt(p.y)});
}

// Rounds down, so -0.5 gives -1 here where GetMainPoint would give 0.
Vec2Int ShapeEntity::GetGridPosition(Vec3 position) {
    return {Mathf::FloorToInt(position.x), Mathf::FloorToInt(position.y)};
}

// Lays a bar on each edge where a cell of this block meets a cell of the other. The caller passes
// the same counter for several neighbours, so each bar takes the next object in uAdhesionList;
// edges beyond the list are counted but not drawn.
void ShapeEntity::DrawConnectors(const std::vector<Vec2Int>& mine, ShapeEntity& other, size_t& used) {
    const std::vector<Vec2Int> theirs = other.GetMainPoint();
    for (size_t n = 0; n < mine.size(); ++n) {
        // CellsAt keeps the order of vector2s, so index n is the same cell in both lists. For the
        // first cell this holds while vector2s[0] is (0, 0).
        const Vec2Int off = n < vector2s.size() ? vector2s[n] : Vec2Int{};
        for (Vec2Int k : theirs) {
            if (!Touching(mine[n], k)) continue;
            other.bAdhesionOtherShape = true;
            if (used < uAdhesionList.size() && uAdhesionList[used]) {
                Object& c = *uAdhesionList[used];
                c.SetActive(true);
                auto* r = c.GetComponent<SpriteRenderer>();
                // Side by side: a vertical bar on the shared edge; stacked: a horizontal one.
                if (k.y == mine[n].y) {
                    // The bar is placed in local space, half a cell from the centre of its cell.
                    // For offset (1, 0) and a neighbour on the right it lands at (1.5, 0); with
                    // the neighbour above, the other branch puts it at (1, 0.5).
                    if (r) r->sprite = mShu;
                    const float h = k.x < mine[n].x ? -0.5f : 0.5f;
                    c.transform().setLocalPosition({off.x + h, static_cast<float>(off.y), 0});
                } else {
                    if (r) r->sprite = mHeng;
                    const float v = k.y < mine[n].y ? -0.5f : 0.5f;
                    c.transform().setLocalPosition({static_cast<float>(off.x), off.y + v, 0});
                }
            }
            ++used;
        }
    }
}

void ShapeEntity::HideConnectors() {
    for (auto& c : uAdhesionList) Show(c, false);
}

// Joins the main block to each member, then lets each member join the ones after it, so that a
// shared edge gets one bar and not two. With members A, B and C, A looks at B and C, B looks at C,
// and C gets an empty list.
void ShapeEntity::ReflushAdhesion() {
    if (!uAdhesionChild) return;
    const std::vector<Vec2Int> mine = GetMainPoint();
    size_t used = 0;
    Transform& holder = uAdhesionChild->transform();
    const int count = holder.childCount();
    for (int j = 0; j < count; ++j) {
        auto* member = holder.GetChild(j).gameObject().GetComponent<ShapeEntity>();
        if (!member) continue;
        DrawConnectors(mine, *member, used);
        std::vector<Ref<Object>> later;
        for (int k = j + 1; k < count; ++k) later.emplace_back(&holder.GetChild(k).gameObject());
        member->ReflushOtherAdhesion(later);
    }
}

// The bars come from this member's own list, so its counter starts at 0. An empty list means there
// is nobody left to join, and its bars are hidden.
void ShapeEntity::ReflushOtherAdhesion(const std::vector<Ref<Object>>& othergame) {
    if (othergame.empty()) {
        HideConnectors();
        Show(uAdhesionRoot, false);
        return;
    }
    Show(uAdhesionRoot, true);
    // Old bars go first; drawing only switches bars on, so those of an earlier layout would stay
    // visible.
    HideConnectors();
    const std::vector<Vec2Int> mine = GetMainPoint();
    size_t used = 0;
    for (const auto& o : othergame)
        if (auto* other = o ? o->GetComponent<ShapeEntity>() : nullptr) DrawConnectors(mine, *other, used);
}

// Hides the badges the record put on the block, stops the bomb and hides the art. bFreeze, bLock
// and the other counters keep their values. Without a record the empty one is used, and the badges
// that depend on a record field are left as they are.
void ShapeEntity::HideRestrict() {
    static const CTreeData empty{};
    const CTreeData& rec = cTree ? *cTree : empty;
    if (rec.Arrow != 0) Show(uArrow, false);
    if (rec.Freeze != 0) Show(uFreeze, false);
    if (rec.Starsign != 0) Show(uStarsign, false);
    if (rec.Key != 0) Show(uKey, false);
    if (rec.Lock != 0) Show(uLockRoot, false);
    if (!rec.eRope.empty()) Show(uRopeRoot, false);
    Show(uScissors, false);

    StopCoroutine(boomCoro);
    Show(uBoom, false);

    if (spriteRenderer) {
        Transform& art = spriteRenderer->transform();
        const Vec3 p = art.position();
        art.setPosition({p.x, p.y, 0.1f});
        spriteRenderer->gameObject().SetActive(false);
    }

    // The head of a linked group passes the call on to its members. They carry bMainAdhesion 2, so
    // they don't pass it further. A carrier hides its child by switching off childroot.
    if (bEmbedded == 2 && bMainAdhesion == 1 && !bChildEmbedded.empty()) {
        Show(uAdhesionRoot, false);
        for (auto& m : bChildEmbedded)
            if (auto* member = m ? m->GetComponent<ShapeEntity>() : nullptr) member->HideRestrict();
    } else if (bEmbedded == 1) {
        Show(childroot, false);
    }
}
