#pragma once
// BoxCollider2D: a box of `size` centred at `offset` in its object's local space, so it follows
// the object's world position, rotation and scale (relative to the body it belongs to). It belongs
// to the nearest Rigidbody2D at or above its object (off with it while that component is
// disabled); with none, to the static ground. Adding, removing or reparenting re-attaches it at
// once; moving or resizing it rebuilds its fixture at the next step or query (only then: a
// collider whose transforms, body frame and properties did not change is not looked at again).
// It has a fixture only while it is enabled on an active object.
//
// - isTrigger: a Box2D sensor. Bodies pass through it, MovePosition ignores it, OverlapPoint
//   still finds it. Switchable at run time.
// - cornerRadius: the corners are rounded by this radius (world units) inside `size`, so the
//   outline keeps the box's size. Rounding lets a block that meets a one-cell gap a little off
//   its axis slide into it instead of stopping on the edge. At least 0.01 (Box2D's polygon skin),
//   at most what the box's thickness allows. Default PhysicsWorld::kDefaultCornerRadius.
// - Material: density 1, friction 0.4, no bounce.
#include "engine/core/Math.h"
#include "engine/core/Object.h"
#include "engine/physics/PhysicsWorld.h"

class b2Fixture;
class b2Body;

namespace engine {

class PhysicsWorld;
class Rigidbody2D;

class BoxCollider2D : public Component {
public:
    Vec2 size() const { return size_; }
    void setSize(Vec2 s) { size_ = s, markDirty(); }
    Vec2 offset() const { return offset_; }
    void setOffset(Vec2 o) { offset_ = o, markDirty(); }
    bool isTrigger() const { return isTrigger_; }
    void setIsTrigger(bool t) { isTrigger_ = t, markDirty(); }
    float cornerRadius() const { return cornerRadius_; }
    void setCornerRadius(float r) { cornerRadius_ = r, markDirty(); }

    // The body this collider belongs to now (null: the static ground).
    Rigidbody2D* attachedRigidbody() const;
    // Whether world point `p` lies in this collider's current outline (false without a fixture).
    bool OverlapPoint(Vec2 p) const;

    // The Box2D fixture, null while the collider is off (do not keep it).
    b2Fixture* fixture() const { return fixture_; }

protected:
    void Awake() override;
    void OnEnable() override;
    void OnDisable() override;
    void OnDestroy() override;
    void OnTransformParentChanged() override;
    bool wantsUpdate() const override { return false; }

private:
    void markDirty();  // the shape changed: rebuilt at the next sync
    friend class PhysicsWorld;
    friend class Rigidbody2D;

    Vec2 size_{1, 1};
    Vec2 offset_{};
    bool isTrigger_ = false;
    float cornerRadius_ = PhysicsWorld::kDefaultCornerRadius;

    PhysicsWorld* world_ = nullptr;
    unsigned long long serial_ = 0;  // registration order, for OverlapPoint ties
    Rigidbody2D* owner_ = nullptr;   // as last resolved (null: ground)
    unsigned ownerVersion_ = 0;      // PhysicsWorld structure version owner_ was resolved at
    b2Fixture* fixture_ = nullptr;
    // The fixture's core polygon (body-local) and radius, to detect shape changes.
    float core_[8] = {};
    float radius_ = 0;
    bool warnedSmall_ = false;
    // What the fixture was last built from, so a step rebuilds only what changed: a property
    // setter ran, the structure changed, the transforms between it and its body changed (the sum
    // of their versions, which only grow), its body's frame turned or scaled (the body's
    // frameEpoch_), or it went on or off.
    bool dirty_ = true;
    bool syncedOn_ = false;
    unsigned syncedStructure_ = 0;
    unsigned syncedChain_ = 0;
    unsigned syncedFrameEpoch_ = 0;
};

}  // namespace engine
