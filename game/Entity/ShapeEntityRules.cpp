// A block's rules beyond dragging: linked groups, cover stacks, ice, locks, ropes and the bomb.
#include <algorithm>
#include <cstdlib>
#include <iterator>

#include "engine/core/Log.h"
#include "engine/core/Random.h"
#include "engine/core/Scene.h"
#include "engine/render/WorldText.h"
#include "engine/resources/Resources.h"
#include "engine/tween/Tween.h"
#include "game/Base/BoardHolds.h"
#include "game/Base/CountLabel.h"
#include "game/Entity/LevelsEntity.h"
#include "game/Entity/ShapeEntity.h"
#include "game/Mgr/MapMgr.h"
#include "game/Tools/EffectBoom.h"
#include "game/Tools/GameAudio.h"
#include "game/UI/GameOver/GameOverSystem.h"
#include "game/UI/GameRevive/GameReviveSystem.h"

using namespace engine;

namespace {

bool shown(const Ref<Object>& o) { return o && o->activeSelf(); }

void setText(const Ref<Object>& o, const std::string& text) {
    if (!o) return;
    if (auto* t = o->GetComponent<WorldText>()) t->text = text;
}

ShapeEntity* shapeOf(const Ref<Object>& o) { return o ? o->GetComponent<ShapeEntity>() : nullptr; }

// Without a MapMgr the level counts as still running, so a bomb's countdown goes on.
bool levelOver() {
    MapMgr* m = MapMgr::Instance();
    return m && (m->gameRunState == GameRunState::Win || m->gameRunState == GameRunState::Lose);
}

void hideConnectors(ShapeEntity& s) {
    for (auto& c : s.uAdhesionList) SetActive(c, false);
}

}  // namespace

// ---- linked groups ----

bool ShapeEntity::ChackMainAdhesion(const std::vector<Vec2Int>& _Point, const std::vector<Vec2Int>& _PointChild) const {
    if (!_Point.empty() && !_PointChild.empty())
        Log::Debug("ChackMainAdhesion ({}, {}),({}, {})", _Point[0].x, _Point[0].y, _PointChild[0].x, _PointChild[0].y);
    // Cells link when they share an edge: (2,3) and (2,4) match, while the diagonal pair (2,3) and
    // (3,4) does not, nor do identical cells.
    for (Vec2Int a : _Point)
        for (Vec2Int b : _PointChild) {
            const int dx = std::abs(a.x - b.x), dy = std::abs(a.y - b.y);
            if ((dx == 1 && dy == 0) || (dx == 0 && dy == 1)) return true;
        }
    return false;
}

// Asks the members on behalf of the group's leader, the block with bEmbedded 2 and bMainAdhesion
// 1. The first door that agrees with a member is the answer; the leader's own door is not tested
// here.
ExitShapeDirection ShapeEntity::ChackAdhesionShape() {
    if (!(bEmbedded == 2 && bMainAdhesion == 1) || bChildEmbedded.empty()) return ExitShapeDirection::None;
    for (auto& c : shapeEntitiesEmbedded)
        if (c)
            if (ExitShapeDirection d = c->ChackAgreeDoor(); d != ExitShapeDirection::None) return d;
    return ExitShapeDirection::None;
}

void ShapeEntity::ChackTakeAwayAndAdhesion() {
    // The leader's own door is read before members are removed, and the result decides below which
    // of the two regroup methods runs.
    const ExitShapeDirection a = ChackAgreeDoor();
    if (bEmbedded == 2 && bMainAdhesion == 1 && !bChildEmbedded.empty()) {
        std::vector<Ref<ShapeEntity>> leaving;
        // The index moves on only when nothing is erased: with A, B, C, erasing A at 0 puts B at
        // 0, and a step would skip it.
        for (size_t i = 0; i < shapeEntitiesEmbedded.size();) {
            ShapeEntity* m = shapeEntitiesEmbedded[i].get();
            if (m && m->ChackAgreeDoor() != ExitShapeDirection::None) {
                leaving.emplace_back(m);
                auto& kids = bChildEmbedded;
                // Both lists describe the same members, so a leaver must go from both; left in
                // bChildEmbedded, it would be pulled back into a group by the regrouping below.
                kids.erase(std::remove_if(kids.begin(), kids.end(), [m](auto& r) { return r.get() == &m->gameObject(); }),
                           kids.end());
                shapeEntitiesEmbedded.erase(shapeEntitiesEmbedded.begin() + static_cast<long>(i));
            } else {
                ++i;
            }
        }
        for (auto& m : leaving)
            if (m) {
                m->RestartRigibody();
                m->ChackTakeAway();
            }
    }
    // If the leader leaves, its remaining members get new leaders before it goes; if it stays, it
    // keeps the members that are still linked to it.
    if (a != ExitShapeDirection::None) {
        if (!bChildEmbedded.empty()) ReflushAdhesionShape();
        ChackTakeAway();
    } else {
        Log::Info(" 主体图形还在 子图形消失 ");
        ReflushChildAdhesionShape();
        bOverTouch = false;
    }
    if (levelEntity) levelEntity->uiTouchShape = nullptr;
}

namespace {

// Sorts loose blocks into groups and then rebuilds the parent links from them. The first entry of
// a group is its leader; place fills the groups and build applies them, so placing has to finish
// before build runs.
struct Grouping {
    Object* root;
    std::vector<std::vector<ShapeEntity*>> groups;

    // Cuts the block from its old leader first, so that one which finds no neighbour in place
    // keeps no link to the former group.
    void detach(ShapeEntity& c) {
        c.transform().SetParent(&root->transform(), true);
        c.uMainAdhesionObject = nullptr;
        c.bAdhesionOtherShape = false;
        SetActive(c.uLight, false);
    }

    // The block joins the first group that holds a touching member, so it may link through another
    // member without touching the leader itself.
    void place(ShapeEntity& c) {
        for (auto& g : groups) {
            if (std::find(g.begin(), g.end(), &c) != g.end()) return;
            for (ShapeEntity* e : g)
                if (e->ChackMainAdhesion(e->GetMainPoint(), c.GetMainPoint())) {
                    c.uMainAdhesionObject = &g.front()->gameObject();
                    c.bMainAdhesion = 2;
                    c.bEmbedded = 2;
                    c.bAdhesionOtherShape = true;
                    g.push_back(&c);
                    return;
                }
        }
        c.uMainAdhesionObject = nullptr;
        c.bMainAdhesion = 1;
        c.bEmbedded = 2;
        c.gameObject().SetActive(true);
        groups.push_back({&c});
    }

    void build() {
        for (auto& g : groups) {
            ShapeEntity* leader = g.front();
            for (ShapeEntity* e : g) hideConnectors(*e);
            leader->RestartRigibody();
            leader->bChildEmbedded.clear();
            for (size_t i = 1; i < g.size(); ++i) {
                Object* parent = leader->uAdhesionChild ? leader->uAdhesionChild.get() : &leader->gameObject();
                g[i]->transform().SetParent(&parent->transform(), true);
                leader->bChildEmbedded.emplace_back(&g[i]->gameObject());
            }
            auto& list = leader->levelEntity->cShapeObject;
            // A leader that stayed may already be on the board's list while a promoted member may
            // not, so it is added only when absent.
            if (std::none_of(list.begin(), list.end(), [leader](auto& r) { return r.get() == &leader->gameObject(); }))
                list.emplace_back(&leader->gameObject());
            leader->ReflushAdhesion();
        }
    }
};

}  // namespace

// Regroups around this block, which stays leader because it is seeded at the front of the first
// group. Members that lost contact start groups of their own: with leader L, A touching L, and B
// touching neither, the result is {L, A} and {B}.
void ShapeEntity::ReflushChildAdhesionShape() {
    SetActive(uAdhesionRoot, true);
    hideConnectors(*this);
    bMainAdhesion = 1;
    bEmbedded = 2;
    Object* root = ShapeRoot();
    if (!root) return;
    if (bChildEmbedded.empty()) {
        SetActive(uAdhesionRoot, false);
        return;
    }
    Grouping g{root, {{this}}};
    auto members = bChildEmbedded;
    for (auto& m : members)
        if (auto* c = shapeOf(m)) {
            g.detach(*c);
            g.place(*c);
        }
    g.build();
}

// Regroups the members when this block is about to go, so it gets no place in the groups. The
// first member with a ShapeEntity leads and the others join by contact: if only M1 and M2 touch,
// M1, M2, M3 become {M1, M2} and {M3}.
void ShapeEntity::ReflushAdhesionShape() {
    Object* root = ShapeRoot();
    if (!root) return;
    Log::Info("ReflushAdhesionShape 主图形不在");
    auto members = bChildEmbedded;
    Grouping g{root, {}};
    bool first = true;
    for (auto& m : members) {
        auto* c = shapeOf(m);
        if (!c) continue;
        g.detach(*c);
        if (first) {
            first = false;
            c->bMainAdhesion = 1;
            c->bEmbedded = 2;
            c->gameObject().SetActive(true);
            g.groups.push_back({c});
            continue;
        }
        g.place(*c);
    }
    bChildEmbedded.clear();
    g.build();
}

void ShapeEntity::DeleteChildShape(Object* game) {
    Object* root = ShapeRoot();
    if (!root) return;
    if (!game) return;
    game->transform().SetParent(&root->transform(), true);
    levelEntity->cShapeObject.emplace_back(game);
    // The member has to leave the list before the regroup, which could otherwise place it beside
    // its neighbours again.
    bChildEmbedded.erase(std::remove_if(bChildEmbedded.begin(), bChildEmbedded.end(),
                                        [game](auto& r) { return r.get() == game; }),
                         bChildEmbedded.end());
    ReflushChildAdhesionShape();
}

// ---- cover stacks ----

bool ShapeEntity::IsCovered() const {
    // Empty references do not count, so the block can be uncovered while the vector still has
    // entries.
    return std::any_of(mCoverParent.begin(), mCoverParent.end(), [](const Ref<Object>& c) { return static_cast<bool>(c); });
}

// Takes the cost after a short wait and passes on the unused part. With a count of 1 and a cost of
// 3 the cover goes and 2 is handed on, which thaws one level of ice below; with a cost of 1
// nothing is left over and the ice stays.
Routine ShapeEntity::CoverShapeCost(int _cost) {
    co_await WaitSeconds{0.06};
    // A cover already spent is gone: a step still pending for it does nothing.
    if (!IsCoverShape() || mCoverCount <= 0) co_return;
    SpendCover(_cost, std::abs(mCoverCount - _cost));
}

// Spends one layer at once and hands on 0, so ice uncovered this way is not thawed in the same
// step.
void ShapeEntity::ReflushCoverShapeCount() {
    if (!IsCoverShape() || mCoverCount <= 0) return;
    SpendCover(1, 0);
}

void ShapeEntity::SpendCover(int cost, int handOn) {
    mCoverCount -= cost;
    if (uEffect) Instantiate("effect/effect", &uEffect->transform());
    if (mCoverCount > 0) {
        SetActive(uCoverCount, true);
        setText(uCoverCount, CountLabel(mCoverCount));
        return;
    }
    SetActive(uCoverCount, false);
    auto covered = mCoverList;
    for (auto& b : covered)
        if (auto* s = shapeOf(b)) s->DeleteCoverParent(&gameObject(), handOn);
    if (levelEntity) levelEntity->DestroyShape(&gameObject());
    Destroy(&gameObject(), 0.01f);
}

// Also drops references that have gone empty. Under two covers, losing one leaves the block
// covered, and ShowRestrict waits for the second.
void ShapeEntity::DeleteCoverParent(Object* parentObj, int _cost) {
    mCoverParent.erase(std::remove_if(mCoverParent.begin(), mCoverParent.end(),
                                      [parentObj](const Ref<Object>& r) { return !r || r.get() == parentObj; }),
                       mCoverParent.end());
    if (mCoverParent.empty()) ShowRestrict(_cost);
}

// Brings back the handicap markers of an uncovered block. A _cost of 1 or more removes one level
// of ice, however large it is.
void ShapeEntity::ShowRestrict(int _cost) {
    if (!cTree) return;
    if (cTree->Arrow >= 1) SetActive(uArrow, true);
    if (cTree->Freeze >= 1) {
        Log::Info("减少 ：{}", _cost);
        SetActive(uFreeze, true);
        SetActive(uFreezeCount, true);
        if (_cost >= 1) DecreaseFreeze(1);
    }
    if (cTree->Starsign >= 1) SetActive(uStarsign, true);
    if (cTree->Scissors != 0) SetActive(uScissors, true);
    if (cTree->Key != 0) SetActive(uKey, true);
    // The level data says whether there was a lock, bLock how much is left: locks go on counting
    // down under a cover, so the label is written from bLock.
    if (cTree->Lock >= 1 && bLock >= 1) {
        SetActive(uLockRoot, true);
        SetActive(uLockCount, true);
        setText(uLockCount, std::to_string(bLock));
    }
    SetActive(uRopeRoot, !cTree->eRope.empty());
    StopCoroutine(boomCoro);
    if (cTree->Boom != 0) {
        SetActive(uBoom, true);
        StartBoom();
    } else {
        SetActive(uBoom, false);
    }
    if (spriteRenderer) {
        Transform& art = spriteRenderer->transform();
        Vec3 p = art.position();
        art.setPosition({p.x, p.y, 0});
        art.gameObject().SetActive(true);
    }
    if (bEmbedded == 2 && bMainAdhesion == 1 && !bChildEmbedded.empty()) {
        SetActive(uAdhesionRoot, true);
        // Members get 0, so the cost that uncovered the group does not thaw their ice.
        for (auto& m : bChildEmbedded)
            if (auto* c = shapeOf(m)) c->ShowRestrict(0);
    } else if (bEmbedded == 1) {
        SetActive(childroot, false);
    }
    RefreshMoveShape();
}

// ---- ice, locks, ropes ----

void ShapeEntity::RefreshMoveShape() {
    // Worked out anew from the current state, so the methods that change ice, locks or ropes end
    // with this call. A bomb is not among the conditions and does not hold the block in place.
    bMoveShape = !IsCoverShape() && mRopeDic.empty() && bLock <= 0 && bFreeze <= 0 && !IsCovered();
}

void ShapeEntity::DecreaseFreeze(int /*num*/) {
    // Ice keeps its count under a cover, unlike locks and ropes, which can still be reduced there.
    if (IsCovered()) return;
    if (bFreeze >= 0) {
        bFreeze -= 1;
        GameAudio::Play("ice");
        if (uEffect) Instantiate("effect/effect", &uEffect->transform());
        if (bFreeze <= 0) {
            SetActive(uFreeze, false);
            SetActive(uFreezeCount, false);
        } else {
            SetActive(uFreezeCount, true);
            setText(uFreezeCount, CountLabel(bFreeze));
        }
    }
    RefreshMoveShape();
}

// Counts under a cover too, but without sound, effect or label; ShowRestrict shows what is left
// once the cover goes.
void ShapeEntity::DecreaseLock(int /*num*/) {
    const bool covered = IsCovered();
    if (bLock > 0) {
        bLock -= 1;
        if (!covered) GameAudio::Play("lock");
        if (!covered && uEffect) Instantiate("effect/effect", &uEffect->transform());
        if (bLock <= 0) {
            SetActive(uLockRoot, false);
        } else {
            SetActive(uLockCount, !covered);
            setText(uLockCount, std::to_string(bLock));
        }
    }
    RefreshMoveShape();
}

// num is the key of one rope, a colour by the log text, and not an amount. An unknown key is
// logged and removes nothing.
void ShapeEntity::DecreaseRope(int num) {
    const bool covered = IsCovered();
    if (bRope > 0) {
        if (!mRopeDic.empty()) {
            if (auto it = mRopeDic.find(num); it != mRopeDic.end()) {
                if (!covered && uEffect) Instantiate("effect/effect", &uEffect->transform());
                if (!covered) GameAudio::Play("rope");
                SetActive(it->second, false);
                mRopeDic.erase(it);
            } else {
                Log::Warning("jian dao color error,{}", num);
            }
            if (mRopeDic.empty()) SetActive(uRopeRoot, false);
        }
        if (covered) SetActive(uRopeRoot, false);
        bRope = static_cast<int>(mRopeDic.size());
    }
    RefreshMoveShape();
}

// ---- bomb ----

void ShapeEntity::StartBoom() {
    Log::Info(" StartBoom ");
    // A covered bomb is not started; ShowRestrict calls this again when the last cover is gone.
    if (IsCovered()) return;
    if (cTree && cTree->Boom > 0 && !shown(uBoom) && !buseBoomDelete) SetActive(uBoom, true);
    // buseBoomDelete is set when a booster removes the bomb, so later calls neither show it again
    // nor restart its count.
    if (bBoom > 0 && shown(uBoom) && !buseBoomDelete) RestartCoroutine(boomCoro, BoomCountDownTime());
    if (bEmbedded == 2)
        for (auto& c : bChildEmbedded)
            if (auto* cs = shapeOf(c)) cs->StartBoom();
}

Routine ShapeEntity::BoomCountDownTime() {
    co_await NextFrame{};
    SetActive(uBoom, true);
    SetActive(uBoomTime, true);
    // The label may go while the routine waits: held by reference and checked after every wait.
    const Ref<Object> labelObj = uBoomTime;
    const Ref<WorldText> label(labelObj ? labelObj->GetComponent<WorldText>() : nullptr);
    if (label) label->color = Color{1, 1, 1, 1};
    const Vec3 s0 = labelObj ? labelObj->transform().localScale() : Vec3{1, 1, 1};
    const Color c0 = label ? label->color : Color::white();
    bool pulsing = false;
    while (bBoom > 0 && !levelOver()) {
        if (labelObj) labelObj->transform().setLocalScale(s0);
        co_await WaitSeconds{1.0};
        // While one of these screens is open the second is not charged: the loop waits again
        // without lowering bBoom.
        if (BombHoldingScreens::AnyOpen()) continue;
        --bBoom;
        setText(uBoomTime, std::to_string(bBoom));
        if (bBoom > 0 && bBoom <= 10) GameAudio::Play("tick");
        // The flag lets the pulse start once. Going from 11 to 10 plays the tick and begins the
        // pulse; later seconds just tick, and the running sequence is left alone.
        if (bBoom <= 10 && !pulsing && labelObj && label) {
            pulsing = true;
            Tweens::Kill(labelObj.get());
            auto colourTo = [label](Color to) {
                return Tweens::To(label.get(), std::function<Color()>([label] { return label ? label->color : Color::white(); }),
                                  std::function<void(Color)>([label](Color c) {
                                      if (label) label->color = c;
                                  }),
                                  to, 0.25f);
            };
            auto seq = Tweens::NewSequence();
            seq.Append(Tweens::DOScale(labelObj->transform(), s0 * 1.3f, 0.25f))
                .Join(colourTo({1, 0, 0, 1}))
                .Append(Tweens::DOScale(labelObj->transform(), s0, 0.25f))
                .Join(colourTo(c0));
            seq.SetLoops(-1, LoopType::Restart).SetTarget(labelObj.get());
        }
    }
    // The sequence loops without end, so it has to be killed by hand when the countdown is over.
    if (labelObj) Tweens::Kill(labelObj.get());
    SetActive(uBoomTime, false);
    if (!levelOver()) {
        GameAudio::Play("lose");
        auto& revive = GameReviveSystem::Instance();
        revive.shapeEntity = this;
        revive.showType = 2;
        revive.ShowView();
    }
}

// Clearing bBoom alone would not do: a routine left waiting would wake, lower the count to -1,
// leave its loop and open the revive screen.
void ShapeEntity::EndBoom() {
    if (bBoom > 0) {
        SetActive(uBoom, false);
        StopCoroutine(boomCoro);
        // A stopped routine does not reach its own clean-up, so the pulse is killed here.
        if (uBoomTime) Tweens::Kill(uBoomTime.get());
    }
    bBoom = 0;
}

void ShapeEntity::PlayBoomAnimEffect() {
    if (!uBoom) return;
    Object* boom = Instantiate("guide/Boom", uEffect ? &uEffect->transform() : &transform());
    SetActive(uBoom, false);
    if (!boom) return;
    Ref<Object> b(boom);
    if (auto* e = boom->GetComponent<EffectBoom>())
        e->InitBoom([b] {
            GameOverSystem::Instance().ShowView();
            if (b) Destroy(b.get(), 0.01f);
        });
}

// ---- boosters (the hammer and the hairdryer act on single blocks) ----

namespace {

// An effect made at the block's effect point and then handed to the board, so that it outlives
// the block; none (logged) when its template is missing.
Object* effectOnBoard(ShapeEntity& s, const char* path) {
    Object* o = Instantiate(path, s.uEffect ? &s.uEffect->transform() : &s.transform());
    if (!o) return nullptr;
    // Zeroed while the effect point is still the parent; after the move to the board, zero would
    // mean the board's origin.
    o->transform().setLocalPosition({0, 0, 0});
    if (s.levelEntity) o->transform().SetParent(&s.levelEntity->transform(), true);
    return o;
}

}  // namespace

// The blow lands 0.8 s after the call and the chain ends 0.53 s later, at 1.33 s. hammersUnderWay
// is raised now and lowered at the blow, so the board's count covers the whole swing.
void ShapeEntity::TakeOutDebuffHammer() {
    const Ref<Object> hammer(effectOnBoard(*this, "guide/Hammer"));
    const Ref<ShapeEntity> self(this);
    const Ref<LevelsEntity> board = levelEntity;
    if (board) ++board->hammersUnderWay;
    auto chain = Tweens::NewSequence();
    chain.AppendCallback([] {})
        .AppendInterval(0.8f)
        .AppendCallback([self, board] {
            // Lowered before the block is checked, because the count must come down even if the
            // block went away during the swing.
            if (board) --board->hammersUnderWay;
            if (!self) return;
            self->OutDebuffHammer();
            if (Object* bits = effectOnBoard(*self, "guide/suikuai2")) Destroy(bits, 1.2f);
        })
        .AppendInterval(0.53f)
        .OnComplete([hammer] {
            if (hammer) Destroy(hammer.get(), 0.3f);
        });
    // The chain belongs to the board: the block it strikes may be gone before it ends.
    if (levelEntity) chain.SetTarget(levelEntity.get());
}

// Removes one handicap and returns true, or returns false so that the caller goes on to remove the
// block. The order is ice, lock, bomb, rope: with ice 2 and lock 1, two blows go to the ice, the
// third to the lock, and the fourth reaches the block.
bool ShapeEntity::KnockOffHandicap() {
    if (bFreeze > 0) {
        DecreaseFreeze(1);
    } else if (bLock > 0) {
        DecreaseLock(1);
    } else if (bBoom > 0) {
        buseBoomDelete = true;
        EndBoom();
    } else if (!mRopeDic.empty()) {
        auto it = mRopeDic.begin();
        std::advance(it, Random::Range(0, static_cast<int>(mRopeDic.size())));
        DecreaseRope(it->first);
    } else {
        return false;
    }
    return true;
}

// A key or scissors block removed by a booster still does its work: the door locks are refreshed,
// or the rope step runs with bScissors.
void ShapeEntity::BoosterToolRefresh() {
    if (!levelEntity) return;
    const Ref<LevelsEntity> board = levelEntity;
    if (bKey != 0) {
        board->DestroyShape(&gameObject());
        board->ReflushUnLockDoorState();
        board->ReflushFreezeState();
    }
    if (bScissors != 0) {
        board->DestroyShape(&gameObject());
        board->ReflushDecreaseRopeState(bScissors);
        board->ReflushFreezeState();
    }
}

// Takes the block out of physics ahead of its removal, since the object itself lives on for a
// moment. A nested block is released at the position its holder has now.
void ShapeEntity::BoosterRelease() {
    if (auto* rb = GetComponent<Rigidbody2D>()) Destroy(rb);
    rigidbody2D = nullptr;
    if (spriteRenderer)
        for (auto* box : spriteRenderer->gameObject().GetComponents<BoxCollider2D>()) box->setEnabled(false);
    if (bEmbedded == 1 && !bChildEmbedded.empty()) {
        parentPoint = transform().localPosition();
        ReleaseNestedChild(parentPoint);
    }
}

void ShapeEntity::OutDebuffHammer() {
    if (IsCovered()) {
        // A covered block passes the blow to the first cover it can find. The same test runs
        // there, so a cover lying under another passes it on again.
        for (auto& c : mCoverParent)
            if (auto* cover = shapeOf(c)) {
                cover->OutDebuffHammer();
                return;
            }
        return;
    }
    if (KnockOffHandicap()) return;

    BoosterToolRefresh();
    if (bEmbedded != 0) {
        BoosterRelease();
        if (bEmbedded == 2 && bMainAdhesion == 2 && uMainAdhesionObject) {
            if (auto* main = shapeOf(uMainAdhesionObject)) main->DeleteChildShape(&gameObject());
        } else if (bEmbedded == 2 && bMainAdhesion == 1 && !bChildEmbedded.empty()) {
            ReflushAdhesionShape();
        }
    }
    // A cover loses one layer through CoverShapeCost and leaves here, because the steps below
    // would remove it whole.
    if (IsCoverShape()) {
        Log::Info(" --{}-- ", cTree ? cTree->ShapeID : 0);
        StartCoroutine(CoverShapeCost(1));
        return;
    }
    if (const Ref<LevelsEntity> board = levelEntity) {
        board->ReflushLockDoorUseItemDelectShape();
        board->ReflushMechanicalDoorState(false);
        board->ReflushFreezeState();
        board->ReflushCoverShapeCount();
        board->DestroyShape(&gameObject());
    }
    Destroy(&gameObject(), 0.01f);
}

// _shapeID is compared with ColorID, so it picks a colour. Linked blocks go to the group routine,
// where no handicap is knocked off; a single block of that colour loses one handicap if it has any
// and flies off otherwise.
void ShapeEntity::TakeOutDebuffHairdrye(int _shapeID) {
    if (IsCoverShape() || IsCovered()) return;
    if (bEmbedded == 2) {
        StartCoroutine(PlayHairdryeAnim(_shapeID));
        return;
    }
    if (!cTree || cTree->ColorID != _shapeID) return;
    if (KnockOffHandicap()) return;
    BoosterToolRefresh();
    if (bEmbedded == 1) BoosterRelease();
    if (levelEntity) levelEntity->delectcount += 1;
    FlyToHairdrye();
}

Routine ShapeEntity::PlayHairdryeAnim(int _shapeID) {
    co_await WaitSeconds{0.03};
    // Members stop here, so even when several blocks of a group start this routine, the leader
    // alone does the work.
    if (bMainAdhesion != 1) co_return;
    const bool goes = cTree && cTree->ColorID == _shapeID;
    if (goes && levelEntity) levelEntity->delectcount += 1;
    // Matching members are taken out of the list before they are sent flying, so the regroup at
    // the end sees just those that stay.
    std::vector<ShapeEntity*> blown;
    for (size_t i = 0; i < bChildEmbedded.size();) {
        auto* m = shapeOf(bChildEmbedded[i]);
        if (m && m->cTree && m->cTree->ColorID == _shapeID) {
            if (levelEntity) levelEntity->delectcount += 1;
            blown.push_back(m);
            bChildEmbedded.erase(bChildEmbedded.begin() + static_cast<long>(i));
        } else {
            ++i;
        }
    }
    for (ShapeEntity* m : blown) m->ChildTakeOutDebuffHairdrye();
    co_await WaitSeconds{0.03};
    if (goes) {
        if (!bChildEmbedded.empty()) ReflushAdhesionShape();
        ChildTakeOutDebuffHairdrye();
    } else {
        Log::Info(" 主体图形还在 子图形消失 ");
        ReflushChildAdhesionShape();
    }
}

void ShapeEntity::ChildTakeOutDebuffHairdrye() {
    if (const Ref<LevelsEntity> board = levelEntity) {
        if (bKey != 0) {
            board->ReflushUnLockDoorState();
            board->ReflushFreezeState();
        }
        if (bScissors != 0) {
            board->ReflushDecreaseRopeState(bScissors);
            board->ReflushFreezeState();
        }
    }
    // A member leaves its group for the flight, so that a regroup of what stays never sees it.
    if (bMainAdhesion == 2)
        if (Object* root = ShapeRoot()) transform().SetParent(&root->transform(), true);
    SetActive(uAdhesionRoot, false);
    FlyToHairdrye();
}

// Shrinks the block to 0.2 while it moves for 0.8 s to the middle of the board's width at y 1: a
// MapWidth of 8 gives x 4. DestroyShape is called as the flight starts, but the object lasts until
// it ends.
void ShapeEntity::FlyToHairdrye() {
    if (spriteRenderer) spriteRenderer->sortingOrder = 10;
    Tweens::DOScale(transform(), 0.2f, 0.8f);
    const Ref<LevelsEntity> board = levelEntity;
    if (board) board->DestroyShape(&gameObject());
    const float x = board ? 0.5f * static_cast<float>(board->MapWidth) : 0.0f;
    Object* self = &gameObject();
    Tweens::DOMove(transform(), {x, 1, 0}, 0.8f).OnComplete([board, self] {
        if (board) board->ReflushFreezeState();
        Destroy(self, 0.01f);
    });
}
