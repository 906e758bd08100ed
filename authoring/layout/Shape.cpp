/*
 * Brings the visible parts of a placed block in line with its authoring fields, and corrects
 * fields that contradict each other or don't apply to its kind. OnValidate runs the Reflush steps
 * in a fixed order; they write corrected values back first, then switch, label or tint the child
 * objects the template built. Kinds above 23 are covers and lose the arrow, debuff, bomb, star,
 * stacking and gluing. Stacking and gluing exclude each other, so each of those two steps can
 * clear the other's flag and run the other's step. Joints between glued blocks come from comparing
 * world cells, worked out from position and catalogue offsets.
 */
#include "authoring/layout/Shape.h"

#include <cmath>
#include <cstdlib>
#include <string>

#include "engine/core/Log.h"
#include "engine/render/WorldText.h"
#include "game/Base/CountLabel.h"
#include "game/Config/GameLevelConfigQuib.h"
#include "game/Templates/TemplateKit.h"

using namespace engine;

namespace authoring {

namespace {

using kit::SetText;
using kit::RendererOf;

constexpr float kStackedScale = 0.8f;  // the block carried inside another is drawn this much smaller
// Equals the size of Shape::uRope; the rope count is capped to it.
constexpr int kRopeParts = 6;


// Leaves the colour as it is when there is no renderer or the colour lies outside the table; a
// negative value turns into a huge index and is refused too.
void Tint(const Ref<Object>& o, ColorType colour) {
    const auto& table = Shape::wallColors();
    const auto i = static_cast<size_t>(colour);
    if (auto* r = RendererOf(o); r && i < table.size()) r->color = table[i];
}

// The cell of a coordinate, cut toward zero; a block dragged far off the board (or to a value that
// is no number) gets a cell that no board has, never an overflow.
int CellOf(float v) {
    constexpr float kFar = 1e6f;
    // A NaN fails the comparison as well, so the cast to int sees values in range only. 3.9 gives
    // 3, -0.5 gives 0, and 2e6 gives -1000000.
    return std::fabs(v) < kFar ? static_cast<int>(std::trunc(v)) : -static_cast<int>(kFar);
}

// The board cells of `shape` from its world position (cut toward zero) and its catalogue kind,
// in catalogue order; empty when the kind has no entry.
std::vector<Vec2Int> CellsOf(const Shape& shape) {
    std::vector<Vec2Int> cells;
    const BlockShapeMapQuib* entry = GameLevelConfigQuib::FindShape(static_cast<int>(shape.shapeType));
    if (!entry) return cells;
    const Vec3 p = shape.transform().position();
    const Vec2Int anchor{CellOf(p.x), CellOf(p.y)};
    for (Vec2Int d : entry->lisPos) cells.push_back({anchor.x + d.x, anchor.y + d.y});
    return cells;
}

// Same entry and order as CellsOf, so index i means the same cell in both lists. The static empty
// list gives the returned reference something lasting to point at when the kind has no entry.
const std::vector<Vec2Int>& OffsetsOf(const Shape& shape) {
    static const std::vector<Vec2Int> none;
    const BlockShapeMapQuib* entry = GameLevelConfigQuib::FindShape(static_cast<int>(shape.shapeType));
    return entry ? entry->lisPos : none;
}

// Exactly one step apart: (2,3) and (3,3) share an edge, a diagonal pair sums to 2, and the same
// cell to 0.
bool EdgeNeighbours(Vec2Int a, Vec2Int b) { return std::abs(a.x - b.x) + std::abs(a.y - b.y) == 1; }

void HideJoints(Shape& s) {
    for (auto& j : s.uAdhesionList) SetActive(j, false);
}

// Shows one joint on every shared edge between `self`'s cells and each partner's, counting on
// from `k`: a vertical bar (mShu) between cells side by side, a horizontal one (mHeng) between
// cells one above the other, at `self`'s own offsets so the joint sits on the edge.
void PlaceJoints(Shape& self, const std::vector<Shape*>& partners, size_t& k) {
    // Neighbours are found in board cells, but joints are placed in local offsets, hence both
    // lists.
    const std::vector<Vec2Int> mine = CellsOf(self);
    const std::vector<Vec2Int>& offsets = OffsetsOf(self);
    for (Shape* other : partners) {
        if (!other) continue;
        const std::vector<Vec2Int> theirs = CellsOf(*other);
        for (size_t i = 0; i < mine.size(); ++i) {
            const Vec2 d{static_cast<float>(offsets[i].x), static_cast<float>(offsets[i].y)};
            for (Vec2Int c : theirs) {
                if (!EdgeNeighbours(mine[i], c)) continue;
                if (k < self.uAdhesionList.size() && self.uAdhesionList[k]) {
                    Object& joint = *self.uAdhesionList[k];
                    joint.SetActive(true);
                    auto* r = joint.GetComponent<SpriteRenderer>();
                    if (c.y == mine[i].y) {
                        if (r) r->sprite = self.mShu;
                        // Half a cell toward the neighbour: own offset (1,0) at board cell (3,5)
                        // against (4,5) puts the bar at (1.5, 0).
                        joint.transform().setLocalPosition({d.x + (c.x < mine[i].x ? -0.5f : 0.5f), d.y, 0});
                    } else {
                        if (r) r->sprite = self.mHeng;
                        joint.transform().setLocalPosition({d.x, d.y + (c.y < mine[i].y ? -0.5f : 0.5f), 0});
                    }
                } else if (k == self.uAdhesionList.size()) {
                    // Tested for equality, not "at least", so that one run past the end of the
                    // list logs once, however many edges are left over.
                    Log::Error("Shape {}: {} joint pieces are not enough for its glued blocks", self.name(),
                               self.uAdhesionList.size());
                }
                // Counts the edge even when no piece was shown for it.
                ++k;
            }
        }
    }
}

}  // namespace

const std::array<Color, 15>& Shape::wallColors() {
    // Built once, on the first call. The index is the colour's number; entry 0 keeps the white
    // fill.
    static const std::array<Color, 15> table = [] {
        std::array<Color, 15> t;
        t.fill(Color::white());
        t[1] = Color::FromBytes(32, 138, 212);
        t[2] = Color::FromBytes(148, 94, 191);
        t[3] = Color::FromBytes(121, 216, 71);
        t[4] = Color::FromBytes(235, 219, 80);
        t[5] = Color::FromBytes(227, 138, 188);
        t[6] = Color::FromBytes(209, 138, 72);
        t[7] = Color::FromBytes(57, 97, 245);
        t[8] = Color::FromBytes(44, 141, 64);
        t[9] = Color::FromBytes(134, 142, 30);
        t[10] = t[11] = t[12] = t[13] = Color::FromBytes(24, 217, 178);
        t[14] = Color::FromBytes(191, 201, 184);
        return t;
    }();
    return table;
}

// Stacking goes before gluing: a block with both flags set stays stacked, because ReflushConte
// clears Adhesion before ReflushAdhesion reads it.
void Shape::OnValidate() {
    CleanName(gameObject());
    ReflushConte();
    ReflushArrow();
    ReflushDebuff();
    ReflushBoom();
    ReflushStar();
    ReflushColor();
    ReflushAdhesion();
    ReflushCover();
}

void Shape::ReflushConte() {
    if (IsCover() || !childroot) 是否有叠加图形 = false;
    if (!childroot) return;
    if (!是否有叠加图形) {
        childroot->SetActive(false);
        return;
    }
    childroot->SetActive(true);
    if (childroot->transform().childCount() > 0)
        childroot->transform().GetChild(0).setLocalScale({kStackedScale, kStackedScale, kStackedScale});
    // Snaps the block to a whole cell, cutting toward zero as CellOf does: 2.7 becomes 2.
    const Vec3 p = transform().localPosition();
    transform().setLocalPosition({std::trunc(p.x), std::trunc(p.y), 0});
    if (Adhesion) {
        // A block is stacked or glued, not both.
        Adhesion = false;
        // With Adhesion already false this takes the switch-off branch, so the two steps can't
        // call each other endlessly.
        ReflushAdhesion();
    }
}

void Shape::ReflushArrow() {
    if (IsCover()) arrowType = ArrowType::空;
    if (arrowType == ArrowType::空) {
        SetActive(uArrow, false);
        return;
    }
    SetActive(uArrow, true);
    // Both directions go off first, so changing the arrow never leaves the former one showing.
    SetActive(uArrowUpDown, false);
    SetActive(uArrowLeftRight, false);
    if (arrowType == ArrowType::左右) SetActive(uArrowLeftRight, true);
    if (arrowType == ArrowType::上下) SetActive(uArrowUpDown, true);
}

void Shape::ReflushDebuff() {
    if (IsCover()) debuffType = DebuffType::空;
    // Everything is hidden before the switch, since the block may have shown another debuff until
    // now.
    for (const Ref<Object>* part : {&uFreeze, &uLockRoot, &uKey, &uScissors, &uRopeRoot}) SetActive(*part, false);
    switch (debuffType) {
        case DebuffType::空:
            debufCount = 0;
            ScissorsColor = ColorType::空;
            debufColor.clear();
            break;
        case DebuffType::冰冻:
            SetActive(uFreeze, true);
            // A count of zero or less shows the ice without a number.
            SetActive(uFreezeCount, debufCount > 0);
            if (debufCount > 0) SetText(uFreezeCount, CountLabel(debufCount));
            break;
        case DebuffType::锁:
            SetActive(uLockRoot, true);
            SetActive(uLock, true);
            SetActive(uLockCount, debufCount > 0);
            if (debufCount > 0) SetText(uLockCount, std::to_string(debufCount));
            break;
        case DebuffType::钥匙:
            debufCount = 0;
            SetActive(uKey, true);
            break;
        case DebuffType::剪刀:
            debufCount = 0;
            SetActive(uScissors, true);
            Tint(uScissors, ScissorsColor);
            break;
        case DebuffType::绳子: {
            SetActive(uRopeRoot, true);
            for (auto& rope : uRope) SetActive(rope, false);
            if (debufCount <= 0) debufCount = 1;
            // Together with the line above, keeps the count in 1 to 6: 0 becomes 1, 5 stays, 9
            // becomes 6.
            if (debufCount > kRopeParts - 1) debufCount = kRopeParts;
            const auto count = static_cast<size_t>(debufCount);
            if (uRope.size() >= count)
                for (size_t i = 0; i < count; ++i) {
                    SetActive(uRope[i], true);
                    // Ropes beyond the end of debufColor keep the tint they have.
                    if (i < debufColor.size()) Tint(uRope[i], debufColor[i]);
                }
            break;
        }
    }
}

void Shape::ReflushBoom() {
    if (IsCover()) 是否是炸弹图形 = false;
    SetActive(uBoom, 是否是炸弹图形);
    // Clears the count so that a block switched back to a bomb doesn't start with its former
    // number.
    if (!是否是炸弹图形) boomCount = 0;
    SetText(uBoomTime, CountLabel(boomCount));
}

void Shape::ReflushStar() {
    if (IsCover()) 是否是星座图形 = false;
    SetActive(uStarsign, 是否是星座图形);
}

void Shape::ReflushColor() {
    SpriteRenderer* renderer = spriteRenderer.get();
    // Without an enabled renderer of its own choice, falls back on the first child, which is where
    // the template puts the block's picture.
    if (!renderer || !renderer->enabled()) {
        Transform& t = transform();
        renderer = t.childCount() > 0 ? t.GetChild(0).gameObject().GetComponent<SpriteRenderer>() : nullptr;
    }
    if (IsCover()) {
        // A cover has a single picture, so its colour is pinned to 1; mCoverColor is left alone.
        colorType = ColorType::color1;
        if (renderer && !uimgColor.empty()) renderer->sprite = uimgColor[0];
        return;
    }
    if (!renderer) return;
    if (colorType == ColorType::空 || colorType == ColorType::墙) colorType = ColorType::color1;
    const auto colour = static_cast<size_t>(colorType);
    // Colour k uses entry k - 1, so with 13 pictures colour 13 is the last accepted; 14 is logged
    // and the sprite stays unchanged.
    if (colour > uimgColor.size()) {
        Log::Write(Log::Level::Error, "图形 " + name() + " 颜色异常 ");
        return;
    }
    renderer->sprite = uimgColor[colour - 1];
}

void Shape::ReflushAdhesion() {
    if (!uAdhesionRoot || !uAdhesionChild) return;
    if (IsCover()) Adhesion = false;
    if (!Adhesion) {
        uAdhesionRoot->SetActive(false);
        uAdhesionChild->SetActive(false);
        bReflushAdhesion = false;
        return;
    }
    uAdhesionRoot->SetActive(true);
    uAdhesionChild->SetActive(true);
    // Reached when this step is called outside OnValidate with both flags set; here gluing wins
    // and the stacked block is hidden.
    if (是否有叠加图形) {
        是否有叠加图形 = false;
        ReflushConte();
    }
    bReflushAdhesion = false;

    Transform& holder = uAdhesionChild->transform();
    const int count = holder.childCount();
    Log::Error("ReflushAdhesion :{0}", count);
    if (count == 0) {
        uAdhesionRoot->SetActive(false);
        return;
    }
    // Slots are filled from the start again, so joints left from an earlier arrangement must go
    // first.
    HideJoints(*this);
    uAdhesionRoot->SetActive(true);

    std::vector<Shape*> children;
    for (int j = 0; j < count; ++j) children.push_back(holder.GetChild(j).gameObject().GetComponent<Shape>());
    // Shared by all the calls below, so joints to the second child take the slots after those used
    // for the first.
    size_t k = 0;
    for (size_t j = 0; j < children.size(); ++j) {
        if (!children[j]) continue;
        PlaceJoints(*this, {children[j]}, k);
        // Each child handles just the siblings after it, so a shared edge gets one joint, not two.
        // With children A, B, C: this block joins to all three, A to B and C, B to C.
        if (j + 1 < children.size())
            children[j]->ReflushOtherAdhesion(std::vector<Shape*>(children.begin() + static_cast<long>(j) + 1, children.end()));
    }
}

// Uses this child's own joint pieces, counted from 0, and shows them whatever its own Adhesion
// flag says.
void Shape::ReflushOtherAdhesion(const std::vector<Shape*>& partners) {
    SetActive(uAdhesionRoot, true);
    HideJoints(*this);
    size_t k = 0;
    PlaceJoints(*this, partners, k);
}

void Shape::ReflushCover() {
    if (!IsCover()) {
        mCoverCount = 0;
        SetActive(CoverText, false);
        return;
    }
    if (!CoverText) {
        Log::Error("缺少数量显示节点");
        return;
    }
    // A cover counts at least 1.
    if (mCoverCount <= 0) mCoverCount = 1;
    CoverText->SetActive(true);
    SetText(CoverText, CountLabel(mCoverCount));
}

// The stones are fixed by the template, so just the name needs work.
void Obs::OnValidate() { CleanName(gameObject()); }

void Testguide::OnValidate() { SetActive(hand, 是否引导); }

}  // namespace authoring
