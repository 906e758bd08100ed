// The board in play: the touch loop, occupancy questions, removals and the win check, boosters,
// and the board-wide door and block refreshes that run as blocks leave.
#include <algorithm>
#include <cmath>
#include <set>

#include "engine/core/Log.h"
#include "engine/core/Scene.h"
#include "engine/input/Input.h"
#include "engine/physics/PhysicsWorld.h"
#include "engine/ui/UI.h"
#include "game/Base/BoardHolds.h"
#include "game/Entity/LevelsEntity.h"
#include "game/Entity/ObsEntity.h"
#include "game/Entity/ShapeEntity.h"
#include "game/Entity/WalkEntity.h"
#include "game/Entity/WallEntity.h"
#include "game/Mgr/GameConfig.h"
#include "game/Mgr/MapMgr.h"
#include "game/Tools/GameAudio.h"
#include "game/UI/GameLevel/GameLevelSystem.h"
#include "game/UI/GameOver/GameOverSystem.h"

using namespace engine;

namespace {

// Each frame the press is resolved to one block, held in uiTouchShape, which is then dragged,
// released or struck with a booster; while that field is set no other block is picked up. Removals
// shrink cShapeObject, and the win follows once no coloured block is left in it. Door locks are
// listed in cLockObject and travel over cDoorObject, whose sides are 1 top, 2 bottom, 3 left and 4
// right. Loops that start effects on blocks walk a copy of cShapeObject, because an erase during
// the walk would invalidate its iterators.
ShapeEntity* shapeOf(const Ref<Object>& o) { return o ? o->GetComponent<ShapeEntity>() : nullptr; }
WallEntity* wallOf(const Ref<Object>& o) { return o ? o->GetComponent<WallEntity>() : nullptr; }

bool contains(const std::vector<Ref<Object>>& list, const Object* o) {
    return std::any_of(list.begin(), list.end(), [o](const Ref<Object>& r) { return r.get() == o; });
}

// A door's place along its side: x on the top and bottom, y on the left and right.
float alongSide(const Object& door, int side) {
    const Vec3 p = door.transform().localPosition();
    return side <= 2 ? p.x : p.y;
}

// The main block one of whose cells' full squares holds `t`: the cell colliders leave seams
// between the cells of a block, and a finger on a seam still means that block.
ShapeEntity* mainShapeAt(const std::vector<Ref<Object>>& shapes, Vec2 t) {
    for (auto& o : shapes) {
        auto* s = shapeOf(o);
        if (!s || !s->bMainShape) continue;
        const Vec2 at = s->transform().position().xy();
        // An anchor of (0, 0) makes CellsAt return plain offsets, which are then added to the
        // block's unrounded world position. A block at (2, 3) with a cell offset of (1, 0) is hit
        // from x 2.5 to 3.5 and y 2.5 to 3.5. The edges count as inside, so a point on the border
        // of two blocks goes to the one listed first.
        for (Vec2Int c : s->CellsAt({0, 0}))
            if (std::fabs(at.x + static_cast<float>(c.x) - t.x) <= 0.5f &&
                std::fabs(at.y + static_cast<float>(c.y) - t.y) <= 0.5f)
                return s;
    }
    return nullptr;
}

}  // namespace

// ---- touch loop ----

bool LevelsEntity::TouchOnLevelButton(Vec2 screen) const {
    for (Object* o : UI::RaycastAll(screen))
        if (std::find(uibtn.begin(), uibtn.end(), o->name()) != uibtn.end()) return true;
    return false;
}

// Tests the button's held state rather than the moment of pressing, so a finger that comes down on
// empty board and slides onto a block still picks it up. Nothing runs before the level has
// started, after its time is gone or while a blocking screen is open.
void LevelsEntity::Update() {
    MapMgr* map = MapMgr::Instance();
    if (!map || !map->bStart || map->GameRunTime <= 0) return;
    if (TouchBlockingScreens::AnyOpen()) return;
    const Vec2 screen = Input::mousePosition();
    Camera* cam = uiCamera ? uiCamera.get() : Camera::main();
    if (!cam) return;
    const Vec3 w = cam->ScreenToWorldPoint({screen.x, screen.y, 0});
    const Vec2 t{w.x, w.y};
    const UseItemType useItem = GameLevelSystem::Instance().useItem;
    const bool hairdryeShowing = uHairdrye && uHairdrye->activeSelf();

    if (Input::GetMouseButton(0) && !uiTouchShape) {
        // The hairdryer stays visible until its routine ends, so this keeps a second press from
        // spending another charge meanwhile.
        if (useItem != UseItemType::None && hairdryeShowing) return;
        // The first press starts play and the bombs, then goes on to pick up the block under it. A
        // press on one of the buttons named in uibtn does neither, so a booster can be chosen
        // before the clock starts.
        if (!map->bPlay) {
            if (TouchOnLevelButton(screen)) return;
            map->StartGame();
            StartBoomTime();
        }
        BoxCollider2D* hit = OverlapPoint(t);
        ShapeEntity* held = nullptr;
        // The collider sits on a child object whose name contains "tuxin"; the block itself is the
        // parent. Renaming that child in a template would leave its presses to the cell search
        // below.
        if (hit && hit->gameObject().name().find("tuxin") != std::string::npos)
            if (Transform* parent = hit->transform().parent())
                if (auto* s = parent->gameObject().GetComponent<ShapeEntity>(); s && s->bMainShape) held = s;
        if (!held) held = mainShapeAt(cShapeObject, t);
        if (!held) return;
        // A linked member hands the touch to the main block of its group, so the group moves as
        // one. With a booster chosen the member itself stays the target.
        if (useItem == UseItemType::None && held->bEmbedded == 2 && held->bMainAdhesion == 2 &&
            held->uMainAdhesionObject)
            if (auto* main = held->uMainAdhesionObject->GetComponent<ShapeEntity>()) held = main;
        if (uiHand && !OverHand) {
            HideHand = false;
            OverHand = true;
        }
        if (uHandGudie) {
            Destroy(uHandGudie.get());
            uHandGudie = nullptr;
        }
        // Set before UseItem and ReflushWalk are called, since both read the block from this field
        // and return at once when it is null.
        uiTouchShape = held;
        if (useItem != UseItemType::None) {
            const int colour = held->cTree ? held->cTree->ColorID : 0;
            const int shape = held->cTree ? held->cTree->ShapeID : 0;
            // Grey blocks refuse both boosters and cover blocks refuse the hairdryer; a refused
            // press lets go of the block and costs no charge.
            if (colour != kGreyColour && (!IsCoverShapeId(shape) || useItem != UseItemType::Hairdrye)) {
                map->vecHeammerEndPoint = t;
                UseItem();
            } else {
                uiTouchShape = nullptr;
            }
            return;
        }
        // InitShape sets bOverTouch on cover blocks, which keeps them from being dragged.
        if (held->bMoveShape && !held->bOverTouch) {
            held->InputDown(true);
            previousPos = t;
            ReflushWalk(true);
        } else {
            uiTouchShape = nullptr;
        }
    } else if (Input::GetMouseButton(0) && uiTouchShape) {
        if (useItem == UseItemType::None && !hairdryeShowing) uiTouchShape->MouseDrag();
    } else if (Input::GetMouseButtonUp(0) && uiTouchShape && useItem == UseItemType::None && !hairdryeShowing) {
        uiTouchShape->MouseUp(false);
        uiTouchShape = nullptr;
    }
}

void LevelsEntity::StartBoomTime() {
    auto blocks = cShapeObject;
    for (auto& o : blocks)
        if (auto* s = shapeOf(o); s && s->cTree && s->cTree->Boom > 0) s->StartBoom();
}

// Switches the walks that share a colour with the held block or, when it leads a linked group,
// with one of its members. A colour 3 block linked to a colour 5 block switches the walks of both
// colours. Must run while uiTouchShape is still set.
void LevelsEntity::ReflushWalk(bool en) {
    if (cWalkObject.empty() || !uiTouchShape) return;
    std::set<int> colours;
    ShapeEntity* held = uiTouchShape.get();
    if (held->cTree) colours.insert(held->cTree->ColorID);
    if (held->bEmbedded == 2 && held->bMainAdhesion == 1)
        for (auto& c : held->bChildEmbedded)
            if (auto* cs = shapeOf(c); cs && cs->cTree) colours.insert(cs->cTree->ColorID);
    for (auto& g : cWalkObject)
        if (auto* we = g ? g->GetComponent<WalkEntity>() : nullptr; we && colours.count(we->colorID))
            we->SetBoxTrigger(en);
}

// True when one of the given cells is covered by a block other than the held one, which is skipped
// so that it doesn't block itself.
bool LevelsEntity::ChackOtherShape(const std::vector<Vec2Int>& point) const {
    for (auto& o : cShapeObject) {
        auto* s = shapeOf(o);
        if (!s || s == uiTouchShape.get()) continue;
        for (Vec2Int c : s->GetOtherVector())
            if (std::find(point.begin(), point.end(), c) != point.end()) return true;
    }
    return false;
}

bool LevelsEntity::ChackObstacles(const std::vector<Vec2Int>& point) const {
    for (auto& o : cObstaclesObject) {
        auto* e = o ? o->GetComponent<ObsEntity>() : nullptr;
        if (!e) continue;
        for (Vec2Int c : e->GetOtherVector())
            if (std::find(point.begin(), point.end(), c) != point.end()) return true;
    }
    return false;
}

// Takes the block off the list without destroying the object. The erase has to come before the win
// check, or the leaving block would still count as one to clear.
void LevelsEntity::DestroyShape(Object* uShape) {
    auto it = std::find_if(cShapeObject.begin(), cShapeObject.end(), [uShape](auto& r) { return r.get() == uShape; });
    if (it != cShapeObject.end()) cShapeObject.erase(it);
    ChackChildShape();
}

// The level is won when the walk finds no coloured block. Grey blocks may remain, but a grey block
// leading a linked group still holds up the win while one of its members is coloured. An empty
// list counts as won.
void LevelsEntity::ChackChildShape() {
    for (auto& o : cShapeObject) {
        auto* s = shapeOf(o);
        if (!s) continue;
        if (s->cTree && s->cTree->ColorID != kGreyColour) return;
        if (s->bEmbedded == 2 && s->bMainAdhesion == 1)
            for (auto& c : s->bChildEmbedded)
                if (auto* cs = shapeOf(c); cs && cs->cTree && cs->cTree->ColorID != kGreyColour) return;
    }
    if (MapMgr* map = MapMgr::Instance()) {
        // Clearing bStart also stops Update, so no block can be picked up between the win and the
        // result screen.
        map->bStart = false;
        map->gameRunState = GameRunState::Win;
    }
    // A level is won or timed out, never both: a pause opened while the last booster was striking,
    // or a revival opened while the last block was on its way out, gives way to the win.
    if (GamePauseSystem::Instance().IsOpen()) GamePauseSystem::Instance().CloseView();
    if (GameReviveSystem::Instance().IsOpen()) GameReviveSystem::Instance().CloseView();
    // Later removals reach this point again; the flag keeps the sound and the delayed result
    // screen to a single run.
    if (!chackWin) {
        chackWin = true;
        GameAudio::Play("win");
        RestartCoroutine(winCoro, WiteLoadShowOver());
    }
}

Routine LevelsEntity::WiteLoadShowOver() {
    co_await WaitSeconds{0.9};
    DestroyObsObject();
    GameOverSystem::Instance().ShowView();
}

// Clears obstacles and the blocks still standing, such as grey ones that didn't hold up the win.
// The lists keep their entries.
void LevelsEntity::DestroyObsObject() {
    for (auto it = cObstaclesObject.rbegin(); it != cObstaclesObject.rend(); ++it)
        if (*it) Destroy(it->get());
    for (auto& o : cShapeObject)
        if (o) Destroy(o.get());
}

namespace {

// A booster is applied only while its slot is unlocked and holds a charge: a pick left over from
// before a count change never drives the count below zero.
bool Charged(GameConfig* cfg, UseItemType item) {
    if (!cfg) {
        Log::Error("UseItem: no profile");
        return false;
    }
    if (item == UseItemType::Hammer) return cfg->GameItemDOneLock == 1 && cfg->GameItemDOne > 0;
    if (item == UseItemType::Hairdrye) return cfg->GameItemDTwoLock == 1 && cfg->GameItemDTwo > 0;
    return false;
}

}  // namespace

// Applies the chosen booster to uiTouchShape. The hammer finishes here and lets go of the block at
// once; the hairdryer keeps it until its routine ends, which also keeps Update from picking up
// another block.
void LevelsEntity::UseItem() {
    ShapeEntity* held = uiTouchShape.get();
    auto& level = GameLevelSystem::Instance();
    GameConfig* cfg = GameConfig::Instance();
    if (level.useItem != UseItemType::Hammer && level.useItem != UseItemType::Hairdrye) return;
    if (!held) return;
    if (!Charged(cfg, level.useItem)) {
        Log::Warning("UseItem: booster {} is locked or spent", static_cast<int>(level.useItem));
        level.ReflushHammerHairdrye();
        uiTouchShape = nullptr;
        return;
    }
    if (level.useItem == UseItemType::Hammer) {
        held->TakeOutDebuffHammer();
        cfg->GameItemDOne -= 1;
        level.ReflushHammerHairdrye();
        uiTouchShape = nullptr;
    } else {
        // Paid as it is used: the board may be left before the routine ends.
        cfg->GameItemDTwo -= 1;
        if (auto* panel = level.panel<GameLevelPanel>()) panel->ReflushBuyHairdryer();
        if (uHairdrye) uHairdrye->SetActive(true);
        RestartCoroutine(hairdryeCoro, WaiteHideHairdrye());
    }
}

Routine LevelsEntity::WaiteHideHairdrye() {
    // The colour is read before the first wait, so it stays valid even if the touched block is
    // gone by the time the others are struck.
    const int c = uiTouchShape && uiTouchShape->cTree ? uiTouchShape->cTree->ColorID : 0;
    delectcount = 0;
    co_await WaitSeconds{0.8};
    // The blocks count what they take in delectcount, linked groups a little later: the wait
    // below outlasts every flight.
    auto blocks = cShapeObject;
    for (auto it = blocks.rbegin(); it != blocks.rend(); ++it)
        if (auto* s = shapeOf(*it)) s->TakeOutDebuffHairdrye(c);
    co_await WaitSeconds{2.0};
    // The removals are settled together instead of one by one. With three blocks taken, cover
    // blocks pay 3, mechanical doors are refreshed once and locks advance three doors; with four,
    // the doors are left alone because the count is even.
    if (delectcount > 0) {
        ReflushCoverShape(delectcount);
        if (delectcount % 2 == 1) ReflushMechanicalDoorState(false);
        ReflushMaxJumpUnLockDoor(delectcount);
    }
    if (uHairdrye) {
        uHairdrye->SetActive(false);
        Destroy(uHairdrye.get());
    }
    CreaterHairdrye();
    GameLevelSystem::Instance().ReflushHammerHairdrye();
    // Released last, after the new hairdryer exists, since a null uiTouchShape is what lets Update
    // accept the next press.
    uiTouchShape = nullptr;
    delectcount = 0;
}

void LevelsEntity::ReflushCoverShape(int _cost) {
    auto blocks = cShapeObject;
    for (auto& o : blocks)
        if (auto* s = shapeOf(o); s && s->IsCoverShape()) s->StartCoroutine(s->CoverShapeCost(_cost));
}

void LevelsEntity::ReflushCoverShapeCount() { ReflushCoverShape(1); }

// ---- door mechanisms ----

int LevelsEntity::ChackDir(int dir, bool bright) {
    // Gives the side entered after leaving side dir round a corner. With bright true the order is
    // 1, 4, 2, 3 and back to 1, which is clockwise; with false it is 1, 3, 2, 4. Other values come
    // back unchanged.
    switch (dir) {
        case 1: return bright ? 4 : 3;
        case 2: return bright ? 3 : 4;
        case 3: return bright ? 1 : 2;
        case 4: return bright ? 2 : 1;
        default: return dir;
    }
}

// Counts the sides that hold at least one door. Lock moves are skipped below two.
int LevelsEntity::DoorSideCount() const {
    int n = 0;
    for (auto& [side, doors] : cDoorObject) n += doors.empty() ? 0 : 1;
    return n;
}

// A door found on no side is reported as side 1, the same answer as a door on the top.
int LevelsEntity::ChackDoorDirection(Object* uDoor) const {
    for (int side = 1; side <= 4; ++side)
        if (auto it = cDoorObject.find(side); it != cDoorObject.end() && contains(it->second, uDoor)) return side;
    return 1;
}

// Finds the next lockable door on side dir, or null. Without jump it takes the nearest door ahead
// of dor: clockwise along the top from x 1, with doors at -2, 3 and 4, it takes 3. With jump it
// takes the door nearest the corner of entry, so clockwise on the right side that is the highest
// one. The door dor itself is skipped.
Object* LevelsEntity::JumpNext(bool bright, int dir, Object* dor, bool jump) {
    auto it = cDoorObject.find(dir);
    if (it == cDoorObject.end()) return nullptr;
    Object* best = nullptr;
    float bestKey = 0;
    const float from = dor && !jump ? alongSide(*dor, dir) : 0;
    for (auto& d : it->second) {
        if (!d || d.get() == dor) continue;
        WallEntity* w = wallOf(d);
        if (!w) continue;
        // Written before IsLockable is asked, so the door that gets chosen already carries the
        // direction that the lock's next move will read.
        w->bLockRight = bright;
        if (!w->IsLockable()) continue;
        const float pos = alongSide(*d, dir);
        float key;  // smaller is better
        if (!jump) {
            // Right locks walk clockwise: right along the top, down the right, left along the bottom, up the left.
            const bool increasing = (dir == 1 || dir == 3) == bright;
            const bool ahead = increasing ? pos > from : pos < from;
            if (!ahead) continue;
            key = std::abs(pos - from);
        } else {
            // Entering by a corner: the door nearest that corner.
            const bool smallest = (dir == 1 || dir == 3) == bright;
            key = smallest ? pos : -pos;
        }
        if (!best || key < bestKey) {
            best = d.get();
            bestKey = key;
        }
    }
    return best;
}

// Tries the rest of the current side, then the following sides. The fourth turn searches the
// starting side again from its corner, which reaches doors that lay behind the lock. Null means no
// other door can take it.
Object* LevelsEntity::LockStep(Object* from, bool bright) {
    int s = ChackDoorDirection(from);
    Object* next = JumpNext(bright, s, from, false);
    // Round the frame side by side; four turns bring it back to where it started.
    for (int turns = 0; !next && turns < 4; ++turns) {
        s = ChackDir(s, bright);
        next = JumpNext(bright, s, from, true);
    }
    return next;
}

// Moves each lock one door on and replaces cLockObject with the new places. Has to run before
// ReflushJumpUnLockDoor, which uses that list to tell locked doors from free ones.
void LevelsEntity::ReflushJumpUnLockDoorState(float /*tim*/) {
    if (DoorSideCount() < 2 || cLockObject.empty()) return;
    std::vector<Ref<Object>> next;
    for (auto& D : cLockObject) {
        WallEntity* dw = wallOf(D);
        if (!dw) continue;
        Object* E = LockStep(D.get(), dw->bLockRight);
        if (!E) continue;  // nowhere to go: the lock is dropped
        if (auto* ew = E->GetComponent<WallEntity>()) ew->ReflushDoorLockState(true, D.get());
        next.emplace_back(E);
    }
    cLockObject = std::move(next);
}

void LevelsEntity::ReflushJumpUnLockDoor() {
    if (DoorSideCount() < 2) return;
    for (auto& [side, doors] : cDoorObject)
        for (auto& d : doors)
            if (!contains(cLockObject, d.get()))
                if (auto* w = wallOf(d)) w->PlayJumpAnim();
    auto locks = cLockObject;
    for (auto& d : locks)
        if (auto* w = wallOf(d)) w->ReflushDoorLock(false);
}

void LevelsEntity::ReflushLockDoorUseItemDelectShape() {
    if (cLockObject.empty()) return;
    ReflushJumpUnLockDoorState(0);
    ReflushJumpUnLockDoor();
}

// Moves each lock _count doors in one go, so a count of 3 lands on the third door along without
// stopping at the two between. If one step finds no door, the loop ends and the lock is dropped.
void LevelsEntity::ReflushMaxJumpUnLockDoor(int _count) {
    if (DoorSideCount() < 2 || cLockObject.empty()) return;
    std::vector<Ref<Object>> next;
    for (auto& U : cLockObject) {
        WallEntity* uw = wallOf(U);
        if (!uw) continue;
        // Taken once from the starting door, so that all the steps of this lock go the same way
        // round.
        const bool b = uw->bLockRight;
        Object* C = U.get();
        // The same steps as that many exits would take, a lock with nowhere to go dropped alike.
        for (int i = 0; i < _count && C; ++i) C = LockStep(C, b);
        if (!C) continue;
        if (auto* cw = C->GetComponent<WallEntity>()) cw->ReflushDoorLockState(true, U.get());
        next.emplace_back(C);
    }
    // The old places are animated while cLockObject still names them; it is replaced at the end.
    for (auto& d : cLockObject)
        if (auto* w = wallOf(d)) w->PlayJumpAnim();
    for (auto& d : next)
        if (auto* w = wallOf(d)) {
            w->oldParent = nullptr;
            w->ReflushDoorLock(true);
        }
    cLockObject = std::move(next);
}

// The flag chooses which refresh a mechanical door gets: true runs ReflushDoorOpenState, false
// runs ReflushDoorState. Other doors are passed over.
void LevelsEntity::ReflushMechanicalDoorState(bool state) {
    if (cDoorObject.empty()) return;
    for (int side = 1; side <= 4; ++side) {
        auto it = cDoorObject.find(side);
        if (it == cDoorObject.end()) continue;
        for (auto& d : it->second)
            if (auto* w = wallOf(d); w && w->IsMechanical()) {
                if (state) w->ReflushDoorOpenState();
                else w->ReflushDoorState();
            }
    }
}

// Takes one off the ice of blocks and doors alike, passing over those whose count is already 0.
void LevelsEntity::ReflushFreezeState() {
    auto blocks = cShapeObject;
    for (auto& o : blocks)
        if (auto* s = shapeOf(o); s && s->bFreeze != 0) s->DecreaseFreeze(1);
    for (auto& [side, doors] : cDoorObject)
        for (auto& d : doors)
            if (auto* w = wallOf(d); w && w->bFreeze != 0) w->DecreaseFreeze();
}

void LevelsEntity::ReflushUnLockDoorState() {
    auto blocks = cShapeObject;
    for (auto& o : blocks)
        if (auto* s = shapeOf(o)) s->DecreaseLock(1);
}

void LevelsEntity::ReflushDecreaseRopeState(int colorID) {
    auto blocks = cShapeObject;
    for (auto& o : blocks)
        if (auto* s = shapeOf(o)) s->DecreaseRope(colorID);
}

void LevelsEntity::ReflushBoomAddTime(int tim) {
    auto blocks = cShapeObject;
    auto refill = [tim](ShapeEntity& s) {
        // The record's Boom tells whether the block carries a bomb, so one that has run down to 0
        // is refilled too. With tim 10, a bomb showing 4 goes to 9 and one at 0 goes to 10.
        if (s.cTree && s.cTree->Boom > 0 && !s.buseBoomDelete) s.bBoom = s.bBoom > 0 ? tim - 1 : tim;
    };
    for (auto& o : blocks) {
        auto* s = shapeOf(o);
        if (!s || !s->cTree || s->IsCoverShape()) continue;
        refill(*s);
        // A carrier's hidden child is no linked child: its bomb keeps its own seconds.
        if (s->bEmbedded == 2)
            for (auto& c : s->bChildEmbedded)
                if (auto* cs = shapeOf(c)) refill(*cs);
        s->StartBoom();
    }
}
