// A block in play: pick-up, dragging under physics, release, and leaving through a door.
#include <algorithm>
#include <cmath>

#include "engine/core/Log.h"
#include "engine/core/Scene.h"
#include "engine/input/Input.h"
#include "engine/render/Camera.h"
#include "engine/render/Material.h"
#include "engine/render/Screen.h"
#include "engine/tween/Tween.h"
#include "game/Entity/LevelsEntity.h"
#include "game/Entity/ShapeEntity.h"
#include "game/Entity/WallEntity.h"
#include "game/Mgr/GameConfig.h"
#include "game/Tools/GameAudio.h"
#include "game/Tools/VibrationHelper.h"

using namespace engine;

namespace {

// The pointer as a point on the board plane, z 0. Without a main camera the raw screen pixels come
// back, so a drag still gets numbers, though in another scale. The result is a world point, while
// callers subtract a local position from it; the drag's offset absorbs the constant difference
// between the two.
Vec3 fingerPoint() {
    Camera* cam = Camera::main();
    const Vec2 s = Input::mousePosition();
    if (!cam) return {s.x, s.y, 0};
    const Vec3 w = cam->ScreenToWorldPoint({s.x, s.y, 0});
    return {w.x, w.y, 0};
}

// The stored switch is inverted: 0 means vibration is on. Without a config there is no vibration.
bool vibrationOn() {
    auto* cfg = GameConfig::Instance();
    return cfg && cfg->GetopenzhendongOnOff == 0;
}

// Sides are numbered 1 top, 2 bottom, 3 left, 4 right, here and in the door map's keys, and the
// same numbers are cast to and from ExitShapeDirection. For 1 and 2 the block's depth through the
// door is Height and its breadth Width; for 3 and 4 they swap.
bool isTopOrBottom(int side) { return side == 1 || side == 2; }

Vec2Int screenSize() { return {Screen::width(), Screen::height()}; }

}  // namespace

// ---- touch ----

void ShapeEntity::InputDown(bool zhandong) {
    if (bOverTouch || IsCoverShape() || IsCovered()) return;
    jiange = 0.2f;
    const Vec3 f = fingerPoint();
    // Taken before the block is snapped below, as is dragGoal, so finger minus offset gives the
    // place the block really stood at and the first drag frame shows no false shortfall.
    offset = f - transform().localPosition();
    dragScreen = screenSize();
    dragGoal = transform().localPosition().xy();
    bumpContact = false;
    // Dynamic while held, so that walls and other blocks stop it; MouseUp turns it back to
    // Kinematic.
    if (rigidbody2D) rigidbody2D->setBodyType(RigidbodyType2D::Dynamic);
    mouseWorld = {f.x, f.y, -0.1f};
    const Vec3 p = transform().localPosition();
    // Truncation goes toward zero, unlike the rounding on release: 2.7 becomes 2 and -1.5 becomes
    // -1.
    transform().setLocalPosition({std::trunc(p.x), std::trunc(p.y), -0.1f});
    offset.z = -0.1f;
    pointInput = Vec3::Distance(transform().localPosition(), mouseWorld);
    SetActive(uLight, true);
    shapeEntitiesEmbedded.clear();
    // Linked members are collected here so that MouseDrag can put out their highlights once the
    // group has found its door. MouseUp empties the list again.
    if (bEmbedded == 2) {
        for (auto& c : bChildEmbedded) {
            auto* cs = c ? c->GetComponent<ShapeEntity>() : nullptr;
            if (!cs) continue;
            shapeEntitiesEmbedded.emplace_back(cs);
            SetActive(cs->uLight, true);
            // The group moves as one body: the member's colliders go to this block's body.
            if (auto* rb = c->GetComponent<Rigidbody2D>()) Destroy(rb);
        }
    }
    if (vibrationOn() && zhandong) VibrationHelper::VibrateShort();
    GameAudio::Play("pickup");
}

// Runs for a held frame: bump check against the previous frame's goal, new goal, push on the body,
// door test. The bump check has to come before dragGoal is overwritten, since it measures how far
// the physics step fell short of the old goal.
void ShapeEntity::MouseDrag() {
    if (IsCoverShape()) return;
    // A door was accepted on an earlier frame. The exit itself starts from MouseUp, so the release
    // is forced here and the board lets go of the block even though the finger is still down.
    if (bOverTouch) {
        MouseUp(false);
        if (levelEntity) levelEntity->uiTouchShape = nullptr;
        return;
    }
    const Vec3 f = fingerPoint();
    if (screenSize() != dragScreen) {
        // The window changed size under a still pointer: the same pointer is now another board
        // point. Keep the last goal, so only a move of the pointer moves the block.
        offset.x = f.x - dragGoal.x;
        // After this the goal computed below equals the old one: with the finger now at 5 and the
        // goal at 3 the offset becomes 2, and 5 - 2 is 3 again.
        offset.y = f.y - dragGoal.y;
        dragScreen = screenSize();
    }
    {
        // How far the last frame's target (on a locked axis, the finger's own) lies beyond where
        // the block got: a free block follows to within a few hundredths.
        const Vec2 shortfall = dragGoal - transform().localPosition().xy();
        const float lead = std::max(std::fabs(shortfall.x), std::fabs(shortfall.y));
        // Two thresholds keep one contact from bumping repeatedly: a lead of 0.25 starts it, 0.15
        // changes nothing, and it must fall below 0.1 before another bump can play.
        if (!bumpContact && lead > kBumpStart) {
            bumpContact = true;
            ++bumpCount;
            const Vec2 dir = std::fabs(shortfall.x) >= std::fabs(shortfall.y) ? Vec2{shortfall.x > 0 ? 1.0f : -1.0f, 0}
                                                                              : Vec2{0, shortfall.y > 0 ? 1.0f : -1.0f};
            // An earlier bump must be undone first, because Bump records the highlight's current
            // position as its resting place and would otherwise keep a nudged one.
            EndBump();
            RestartCoroutine(bumpCoro, Bump(dir));
        } else if (bumpContact && lead < kBumpEnd) {
            bumpContact = false;
        }
    }
    Vec2 t{f.x - offset.x, f.y - offset.y};
    // Stored before the arrow lock changes t, so pulling an arrow block along its locked axis
    // still builds up a lead and gets a bump.
    dragGoal = t;
    if (bArrow == 1) t.y = 0;
    if (bArrow == 2) t.x = 0;
    mouseWorld = {t.x, t.y, -0.1f};
    const Vec3 p = transform().localPosition();
    // Aims a tenth past the target: from 2 toward 3 the body is sent to 3.1. The step starts from
    // the current position, so the overshoot shrinks as the block closes in.
    const Vec2 goal = p.xy() + (t - p.xy()) * 1.1f;
    if (rigidbody2D) {
        Transform* parent = transform().parent();
        // MovePosition works in world space, while the goal is local to the parent.
        const Vec3 world = parent ? parent->TransformPoint({goal.x, goal.y, p.z}) : Vec3{goal.x, goal.y, p.z};
        rigidbody2D->MovePosition(world.xy());
    }
    // The main block of a linked group asks for the group first; its own door test is run only if
    // that finds nothing.
    if (bEmbedded == 2 && bMainAdhesion == 1) {
        if (ChackAdhesionShape() != ExitShapeDirection::None || ChackAgreeDoor() != ExitShapeDirection::None) {
            SetActive(uLight, false);
            for (auto& c : shapeEntitiesEmbedded)
                if (c) SetActive(c->uLight, false);
            // Ends the drag on the next call and makes InputDown refuse the block from now on.
            bOverTouch = true;
        }
    } else if (ChackAgreeDoor() != ExitShapeDirection::None) {
        SetActive(uLight, false);
        bOverTouch = true;
    }
}

// The nudge peaks halfway: at 0.06 s of 0.12 the sine is 1 and the picture stands 0.04 cells off.
// Without a sprite nothing is recorded and nothing moves.
Routine ShapeEntity::Bump(Vec2 direction) {
    if (!spriteRenderer || !spriteRenderer->sprite) co_return;
    // Doubles as the mark that a bump is under way: RestoreBump does nothing while it is null.
    bumpArt_ = spriteRenderer->sprite;
    bumpLightAt_ = uLight ? uLight->transform().localPosition() : Vec3{};
    const Vec2 size = spriteRenderer->size();
    float t = 0;
    while (t < kBumpSeconds) {
        co_await NextFrame{};
        t += Time::deltaTime();
        // out and back: a half sine over the bump's time
        const float k = kBumpReach * std::sin(kPi * std::min(t / kBumpSeconds, 1.0f));
        const Vec2 d = direction * k;
        // The pivot moves the picture without moving its object, which carries the colliders.
        if (spriteRenderer && size.x > 0 && size.y > 0) {
            spriteRenderer->sprite = bumpArt_;
            // The pivot shifts against the push, as a fraction of the picture's size: for a
            // picture 2 wide pushed right by 0.04 it goes from 0.5 to 0.48.
            spriteRenderer->pivot = Vec2{0.5f - d.x / size.x, 0.5f - d.y / size.y};
        }
        if (uLight) uLight->transform().setLocalPosition(bumpLightAt_ + Vec3{d.x, d.y, 0});
    }
    RestoreBump();
}

// May be called with no bump playing; the restore then returns at once.
void ShapeEntity::EndBump() {
    StopCoroutine(bumpCoro);
    RestoreBump();
}

void ShapeEntity::RestoreBump() {
    if (!bumpArt_) return;
    if (spriteRenderer) {
        spriteRenderer->sprite = bumpArt_;
        // Drops the pivot override rather than setting 0.5, so the renderer is left with none of
        // its own.
        spriteRenderer->pivot.reset();
    }
    if (uLight) uLight->transform().setLocalPosition(bumpLightAt_);
    bumpArt_ = nullptr;
}

// Puts the block on whole cells and stops its body before the door test, so the test and the exit
// start from the resting cell. The bump ends first, to leave picture and highlight in place.
void ShapeEntity::MouseUp(bool /*rand*/) {
    if (IsCoverShape()) return;
    EndBump();
    bumpContact = false;
    SetActive(uLight, false);
    const Vec3 p = transform().localPosition();
    transform().setLocalPosition({Mathf::Round(p.x), Mathf::Round(p.y), 0});
    offset = {0, 0, 0};
    if (rigidbody2D) {
        rigidbody2D->setBodyType(RigidbodyType2D::Kinematic);
        rigidbody2D->setVelocity({0, 0});
    }
    if (levelEntity) levelEntity->ReflushWalk(false);
    GameAudio::Play("drop");
    // Linked blocks leave as a group; plain blocks and carriers of a nested child (bEmbedded 1)
    // leave alone.
    if (bEmbedded == 2) ChackTakeAwayAndAdhesion();
    else ChackTakeAway();
    shapeEntitiesEmbedded.clear();
}

Object* ShapeEntity::ShapeRoot() const {
    Object* root = levelEntity ? levelEntity->Group("Shape") : nullptr;
    if (!root) Log::Error("设置根节点失败！");
    return root;
}

// Makes this a free-standing block again: back under the Shape container with its world position
// kept, listed once on the board, and with a body if it has none, as after InputDown destroyed a
// linked member's. Can be repeated without adding a second entry or body.
void ShapeEntity::RestartRigibody() {
    Object* root = ShapeRoot();
    if (!root) return;
    transform().SetParent(&root->transform(), true);
    // levelEntity needs no check here: ShapeRoot returns a root only when there is a board.
    auto& list = levelEntity->cShapeObject;
    if (std::none_of(list.begin(), list.end(), [this](auto& r) { return r.get() == &gameObject(); }))
        list.emplace_back(&gameObject());
    if (!GetComponent<Rigidbody2D>()) {
        auto* rb = gameObject().AddComponent<Rigidbody2D>();
        // Continuous detection keeps a fast drag from jumping through thin colliders between two
        // physics steps.
        rb->setCollisionDetectionMode(CollisionDetectionMode2D::Continuous);
        rb->setBodyType(RigidbodyType2D::Kinematic);
        rb->setVelocity({0, 0});
        // Contacts must not turn the block, as its cells are worked out from position alone.
        rb->setConstraints(RigidbodyConstraints2D::FreezeRotation);
        rigidbody2D = rb;
    }
}

// ---- door test ----

std::vector<Vec2Int> ShapeEntity::DoorTestCells() const {
    Vec3 p = transform().localPosition();
    // A linked child's position is local to its main block, so the two are added to get board
    // coordinates. ChackAgreeDoor repeats this sum and rounding; change both together.
    if (bEmbedded == 2 && bMainAdhesion == 2 && uMainAdhesionObject) p += uMainAdhesionObject->transform().localPosition();
    return CellsAt({Mathf::RoundToInt(p.x), Mathf::RoundToInt(p.y)});
}

// The door's span along its edge: x for index 1, y otherwise. Cells (2,5), (3,5), (4,5) with index
// 1 give {2, 4}. An empty list gives {0, 0}, which looks like a real one-cell span, so callers
// check for emptiness first.
std::pair<int, int> ShapeEntity::GetDoorMinMax(const std::vector<Vec2Int>& pointVer3s, int index) {
    if (pointVer3s.empty()) return {0, 0};
    int lo = index == 1 ? pointVer3s[0].x : pointVer3s[0].y, hi = lo;
    for (Vec2Int c : pointVer3s) {
        const int v = index == 1 ? c.x : c.y;
        lo = std::min(lo, v);
        hi = std::max(hi, v);
    }
    return {lo, hi};
}

// Both ends count: with a span of {2, 4}, block columns 3 and 4 fit, while 4 and 5 do not. No
// points at all counts as contained.
bool ShapeEntity::ChachDoorContainShape(const std::vector<Vec2Int>& points, std::pair<int, int> minMax, int index) {
    return std::all_of(points.begin(), points.end(), [&](Vec2Int c) {
        const int v = index == 1 ? c.x : c.y;
        return v >= minMax.first && v <= minMax.second;
    });
}

bool ShapeEntity::ChackDoorShapeDistance(const std::vector<Vec2Int>& pointVer3s, const std::vector<Vec2Int>& point,
                                         int dire) const {
    if (pointVer3s.empty() || point.empty()) return false;
    // One cell is enough as reference, because the compared coordinate is taken to be the same
    // along the whole door.
    const Vec2Int ref = pointVer3s[0];
    int minX = point[0].x, maxX = minX, minY = point[0].y, maxY = minY;
    for (Vec2Int c : point) {
        minX = std::min(minX, c.x);
        maxX = std::max(maxX, c.x);
        minY = std::min(minY, c.y);
        maxY = std::max(maxY, c.y);
    }
    switch (dire) {
        // The block's outermost row or column must lie on the door's own line. For the top, cells
        // in rows 3 and 4 with Height 2 give 3 + 2 - 1 = 4, which fits a door in row 4.
        case 1: return minY + Height - 1 == ref.y;
        case 2: return maxY - Height + 1 == ref.y;
        case 3: return maxX - Width + 1 == ref.x;
        case 4: return minX + Width - 1 == ref.x;
        default: return true;
    }
}

// Walks the block outward cell by cell for its full depth and fails at the first step that meets
// another block or an obstacle. Touching the door is not enough for uneven shapes: with cells
// (0,0), (1,0), (0,1) leaving by the top, a block at (1,1) is in the way of the cell at (1,0).
bool ShapeEntity::ChachShapeMove(const std::vector<Vec2Int>& points, int index) const {
    if (!levelEntity) return true;
    const int n = isTopOrBottom(index) ? Height : Width;
    const Vec2Int step = index == 1 ? Vec2Int{0, 1} : index == 2 ? Vec2Int{0, -1} : index == 3 ? Vec2Int{-1, 0} : Vec2Int{1, 0};
    for (int k = 1; k <= n; ++k) {
        std::vector<Vec2Int> shifted;
        for (Vec2Int c : points) shifted.push_back({c.x + step.x * k, c.y + step.y * k});
        if (levelEntity->ChackOtherShape(shifted) || levelEntity->ChackObstacles(shifted)) return false;
    }
    return true;
}

// Finds the side this block can leave by and remembers it in exitShape and uDoor. Once set, later
// calls skip the search and return the same side, which is how the release gets the door the drag
// found.
ExitShapeDirection ShapeEntity::ChackAgreeDoor() {
    if (!levelEntity || levelEntity->cDoorObject.empty()) return ExitShapeDirection::None;
    const bool linkedChild = bEmbedded == 2 && bMainAdhesion == 2;
    if (linkedChild && !uMainAdhesionObject) {
        Log::Error("ChackAgreeDoor 附属图形 主节点 uMainAdhesionObject = null, {}", "True");
        return ExitShapeDirection::None;
    }
    Vec3 p = transform().localPosition();
    if (linkedChild) p += uMainAdhesionObject->transform().localPosition();
    const int X = Mathf::RoundToInt(p.x), Y = Mathf::RoundToInt(p.y);
    const long long doors = levelEntity->doorVersion();
    if (exitShape == ExitShapeDirection::None && noDoorVersion_ == doors && noDoorCell_ == Vec2Int{X, Y})
        return ExitShapeDirection::None;
    CellsAt({X, Y}, doorTestCells_);
    const std::vector<Vec2Int>& C = doorTestCells_;
    const int colour = cTree ? cTree->ColorID : 0;
    if (exitShape == ExitShapeDirection::None) {
        bool linedUp = false;  // some door passed every test but the clear way
        // Sides are tried in the order 1 to 4 and the first with a passing door wins. Within a
        // side the loop runs on, so of several passing doors the last one listed becomes uDoor.
        for (int side = 1; side <= 4; ++side) {
            auto it = levelEntity->cDoorObject.find(side);
            if (it == levelEntity->cDoorObject.end()) continue;
            bool passed = false;
            for (auto& door : it->second) {
                auto* w = door ? door->GetComponent<WallEntity>() : nullptr;
                if (!w || !w->cWall) continue;
                const auto& cells = w->pointVer3s;
                if (w->bFreeze > 0) continue;
                if (w->cWall->ColorID != colour) continue;
                if (static_cast<int>(cells.size()) < (isTopOrBottom(side) ? Width : Height)) continue;
                if (cells.empty()) continue;
                const Vec2Int ref = cells[0];
                // A cheap first test on the anchor cell. For left and right it checks just the
                // direction; the exact column is settled by ChackDoorShapeDistance below.
                const bool onLine = side == 1 ? Y + Height - 1 == ref.y : side == 2 ? Y == ref.y : side == 3 ? ref.x <= X : ref.x >= X;
                if (!onLine) continue;
                if (w->bLock || w->bLockState) continue;
                // A star block takes star doors alone. Other blocks are turned away by a
                // mechanical door unless bOpenDoor is set and bOpenState is not.
                if (bStar ? !w->IsStar() : (w->IsMechanical() && !(w->bOpenDoor && !w->bOpenState))) continue;
                const int k = isTopOrBottom(side) ? 1 : 2;
                if (!ChachDoorContainShape(C, GetDoorMinMax(cells, k), k)) continue;
                if (!ChackDoorShapeDistance(cells, C, side)) continue;
                linedUp = true;
                if (!ChachShapeMove(C, side)) continue;
                uDoor = door.get();
                exitShape = static_cast<ExitShapeDirection>(side);
                passed = true;
            }
            if (passed) break;
        }
        noDoorCell_ = {X, Y};
        noDoorVersion_ = exitShape == ExitShapeDirection::None && !linedUp ? doors : -1;
    }
    // Snaps the block to its cell at once so physics cannot push it off the door before the exit
    // starts. A linked child is left out: X and Y are board cells, while its local position is
    // relative to the main block.
    if (exitShape != ExitShapeDirection::None && rigidbody2D && !linkedChild) {
        rigidbody2D->setBodyType(RigidbodyType2D::Kinematic);
        rigidbody2D->setVelocity({0, 0});
        transform().setLocalPosition({static_cast<float>(X), static_cast<float>(Y), 0});
    }
    return exitShape;
}

// ---- leaving ----

void ShapeEntity::ChackTakeAway() {
    const ExitShapeDirection d = ChackAgreeDoor();
    if (d == ExitShapeDirection::None) return;
    const int side = static_cast<int>(d);
    bOverTouch = true;
    GameAudio::Play("exit");
    const Vec3 p = transform().localPosition();
    transform().setLocalPosition({Mathf::Round(p.x), Mathf::Round(p.y), 0});
    // Body and colliders go before the move, so the departing block neither pushes its neighbours
    // nor is stopped by the wall.
    if (auto* rb = GetComponent<Rigidbody2D>()) Destroy(rb);
    rigidbody2D = nullptr;
    if (spriteRenderer)
        for (auto* box : spriteRenderer->gameObject().GetComponents<BoxCollider2D>()) box->setEnabled(false);

    // The nested child must be let out before the move starts, or it would travel off with its
    // carrier.
    if (bEmbedded == 1) ReleaseNestedChild(transform().localPosition());
    SetActive(uAdhesionRoot, false);
    if (boomCoro.running()) EndBoom();

    // A copy for the tween's callback, which runs later and must not depend on this component's
    // fields.
    Ref<LevelsEntity> board = levelEntity;
    if (board) {
        board->ReflushMechanicalDoorState(true);
        board->DestroyShape(&gameObject());
        RefreshAheadState();
        board->ReflushCoverShapeCount();
    }

    const int s = isTopOrBottom(side) ? Height : Width;
    // Deeper blocks take longer: 0.5 s for one cell, 0.7 for two, 1.0 for more. ZhanDongChain
    // recognises the one-cell case by the exact value 0.5, so change both together.
    const float tim = s == 1 ? 0.5f : s == 2 ? 0.7f : 1.0f;
    if (board) board->ReflushJumpUnLockDoorState(tim);
    Vec3 to = transform().position();
    // Depth plus half a cell: a block of Height 2 leaving by the top moves up 2.5.
    if (side == 1) to.y += Height + 0.5f;
    else if (side == 2) to.y -= Height + 0.5f;
    else if (side == 3) to.x -= Width + 0.5f;
    else to.x += Width + 0.5f;
    Object* self = &gameObject();
    Tweens::DOMove(transform(), to, tim).OnComplete([board, self] {
        if (board) {
            board->ReflushJumpUnLockDoor();
            board->ReflushMechanicalDoorState(false);
        }
        Destroy(self, 0.01f);
    });
    SetZhanDong(tim);
    ChackChildPlay(d);
    if (uDoor)
        if (auto* w = uDoor->GetComponent<WallEntity>()) {
            const Vec3 q = transform().localPosition();
            w->ShowEffect(side, Width, Height, CellsAt({Mathf::TruncToInt(q.x), Mathf::TruncToInt(q.y)}), &gameObject());
        }
}

// Reparents the first child beside its carrier, then sets position and scale outright, so whatever
// it had inside the carrier is lost. It is appended to the board's list without a duplicate check,
// so this must run once per child.
void ShapeEntity::ReleaseNestedChild(Vec3 at) {
    if (bChildEmbedded.empty()) return;
    Object* child = bChildEmbedded.front().get();
    if (!child) return;
    child->transform().SetParent(transform().parent(), true);
    child->SetActive(true);
    if (childIcon) {
        childIcon->SetActive(false);
        Destroy(childIcon.get());
    }
    child->transform().setLocalPosition(at);
    child->transform().setLocalScale({1, 1, 1});
    if (auto* cs = child->GetComponent<ShapeEntity>()) {
        if (cs->rigidbody2D) {
            cs->rigidbody2D->setBodyType(RigidbodyType2D::Kinematic);
            cs->rigidbody2D->setVelocity({0, 0});
        }
        cs->bMainShape = true;
    }
    if (levelEntity) levelEntity->cShapeObject.emplace_back(child);
}

// The board updates due as soon as the block starts to leave; those for jump and mechanical doors
// wait for the end of the move. A key takes precedence over scissors if both are set.
void ShapeEntity::RefreshAheadState() {
    if (!levelEntity) return;
    levelEntity->ReflushFreezeState();
    if (bKey != 0) levelEntity->ReflushUnLockDoorState();
    else if (bScissors != 0) levelEntity->ReflushDecreaseRopeState(bScissors);
    if (bBoom != 0) StopCoroutine(boomCoro);
}

void ShapeEntity::SetZhanDong(float tim) {
    if (!vibrationOn()) return;
    StartCoroutine(ZhanDongChain(tim));
}

// Pulses at 0 and 0.25 s for a one-cell exit, otherwise at 0, 0.3 and 0.6 s. Both series end
// before the matching move of 0.5, 0.7 or 1.0 s does.
Routine ShapeEntity::ZhanDongChain(float tim) {
    VibrationHelper::VibrateShort();
    if (tim == 0.5f) {
        co_await WaitSeconds{0.25};
        VibrationHelper::VibrateShort();
        co_return;
    }
    co_await WaitSeconds{0.3};
    VibrationHelper::VibrateShort();
    co_await WaitSeconds{0.3};
    VibrationHelper::VibrateShort();
}

void ShapeEntity::ChackChildPlay(ExitShapeDirection d) {
    auto shared = Material::Load("Materi/DisSprite");
    if (!shared) return;
    if (bArrow == 2) SetActive(uArrowUpDown, false);
    if (bArrow == 1) SetActive(uArrowLeftRight, false);
    if (bStar) SetActive(uStarsign, false);
    if (bKey != 0) SetActive(uKey, false);
    if (bScissors != 0) SetActive(uScissors, false);
    if (!spriteRenderer) return;
    // A private copy, since the dissolve values set below would otherwise show on everything drawn
    // with the shared material.
    auto m = std::make_shared<Material>(*shared);
    spriteRenderer->SetMaterial(m);
    // The exit direction in the artwork's own frame: 1 its left, 2 its right, 3 its bottom, 4 its top.
    const float z = spriteRenderer->transform().localRotation();
    auto near = [z](float a) { return std::fabs(z - a) < 0.01f; };
    const int col = near(90) ? 0 : (near(-90) || near(270)) ? 1 : (near(-180) || near(180) || near(360)) ? 2 : 3;
    // Rows are the exit side, columns the artwork's rotation. Turned by 90 degrees and leaving by
    // the top, row 0 column 0 gives 2: the artwork's right edge now points up. Unrotated, the top
    // gives 4.
    static const int table[4][4] = {{2, 1, 3, 4}, {1, 2, 4, 3}, {4, 3, 2, 1}, {3, 4, 1, 2}};
    const int side = static_cast<int>(d);
    if (side >= 1 && side <= 4) m->SetInt("_Direction", table[side - 1][col]);
    m->SetFloat("_DisappearOffset", 0);
    const Vec3 ap = spriteRenderer->transform().localPosition();
    spriteRenderer->transform().setLocalPosition({ap.x, ap.y, -0.5f});
    const int s = isTopOrBottom(side) ? Height : Width;
    // Shorter than the move for the same depth (0.3 against 0.5 s, 0.6 against 0.7, 0.9 against
    // 1.0), so the picture has dissolved before the block arrives.
    DOFloat(*m, "_DisappearOffset", 1.1f, s == 1 ? 0.3f : s == 2 ? 0.6f : 0.9f);
}

// Removal without a move through a door: the board updates that ChackTakeAway spreads over the
// exit run here in one go, and the object is destroyed shortly after.
void ShapeEntity::ReflushOtherShapeState() {
    if (levelEntity) {
        levelEntity->ReflushMechanicalDoorState(false);
        levelEntity->ReflushJumpUnLockDoor();
        levelEntity->ReflushFreezeState();
        if (bKey != 0) levelEntity->ReflushUnLockDoorState();
        else if (bScissors != 0) levelEntity->ReflushDecreaseRopeState(bScissors);
    }
    if (bBoom != 0) StopCoroutine(boomCoro);
    // Nested and linked blocks lose body and colliders right away instead of keeping them until
    // the delayed destroy, so a released child does not collide with its old carrier.
    if (bEmbedded != 0) {
        if (auto* rb = GetComponent<Rigidbody2D>()) Destroy(rb);
        rigidbody2D = nullptr;
        if (spriteRenderer)
            for (auto* box : spriteRenderer->gameObject().GetComponents<BoxCollider2D>()) box->setEnabled(false);
        // The child comes out at the stored parentPoint, not at the carrier's current position as
        // in ChackTakeAway.
        if (bEmbedded == 1) ReleaseNestedChild(parentPoint);
    }
    Destroy(&gameObject(), 0.01f);
}
