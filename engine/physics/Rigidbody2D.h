#pragma once
// Rigidbody2D: a Box2D body following its object. The body exists from Awake to OnDestroy; it is
// simulated while the component is enabled on an active object. Every BoxCollider2D at or below
// the object (down to the next Rigidbody2D) belongs to it; removing the component hands those
// colliders to the next body above (or the static ground), adding one takes them back.
//
// - bodyType: Dynamic (moved by the solver, stops against static, kinematic and dynamic shapes)
//   or Kinematic (moved only by its velocity or MovePosition, infinite mass: dynamic bodies stop
//   against it, it passes through static and kinematic shapes) or Static. Switchable at run time.
// - constraints: FreezePositionX / FreezePositionY / FreezeRotation in any combination. A frozen
//   axis keeps its coordinate through every step and through MovePosition; its velocity
//   component reads 0 after a step.
// - MovePosition(target): at the next fixed step the body moves toward `target` (its object's
//   world position). Dynamic: a collide-and-slide move (shape casts against every non-trigger
//   collider but its own, stopping PhysicsWorld::kSkin short of a hit and sliding along it, up to
//   four moves), exact and tunnel-free at any distance; it never ends overlapping a shape it did
//   not overlap before, and from inside a shape it moves along or out of it, never deeper.
//   Kinematic: moves exactly to `target`, pushing dynamic bodies on the way. Either way its own
//   velocity is left as it was. The last call before the step wins; a move waits for the next
//   step when a frame has none; changing the body type, or the body going off (its object
//   deactivated or the component disabled), cancels a move still waiting, and a call while it
//   is off does nothing.
// - position(): the body's position (the physics state: it reaches the transform after a step).
// - The object's transform is written from the body after each step in which the body moved;
//   moving the transform (or a parent) by code moves the body at the next step.
#include <optional>

#include "engine/core/Math.h"
#include "engine/core/Object.h"

class b2Body;

namespace engine {

class PhysicsWorld;

enum class RigidbodyType2D { Dynamic, Kinematic, Static };

enum class RigidbodyConstraints2D : unsigned {
    None = 0,
    FreezePositionX = 1,
    FreezePositionY = 2,
    FreezePosition = 3,
    FreezeRotation = 4,
    FreezeAll = 7,
};
constexpr RigidbodyConstraints2D operator|(RigidbodyConstraints2D a, RigidbodyConstraints2D b) {
    return static_cast<RigidbodyConstraints2D>(static_cast<unsigned>(a) | static_cast<unsigned>(b));
}
constexpr RigidbodyConstraints2D operator&(RigidbodyConstraints2D a, RigidbodyConstraints2D b) {
    return static_cast<RigidbodyConstraints2D>(static_cast<unsigned>(a) & static_cast<unsigned>(b));
}
constexpr bool HasFlag(RigidbodyConstraints2D set, RigidbodyConstraints2D flag) {
    return (static_cast<unsigned>(set) & static_cast<unsigned>(flag)) == static_cast<unsigned>(flag);
}

// Continuous: Box2D bullet (no tunnelling through dynamic bodies either). Box2D already sweeps
// every dynamic body against static and kinematic shapes.
enum class CollisionDetectionMode2D { Discrete, Continuous };

class Rigidbody2D : public Component {
public:
    RigidbodyType2D bodyType() const { return type_; }
    void setBodyType(RigidbodyType2D t);

    // World units per second.
    Vec2 velocity() const;
    void setVelocity(Vec2 v);
    // Degrees per second, counter-clockwise.
    float angularVelocity() const;
    void setAngularVelocity(float degreesPerSecond);

    RigidbodyConstraints2D constraints() const { return constraints_; }
    void setConstraints(RigidbodyConstraints2D c);

    CollisionDetectionMode2D collisionDetectionMode() const { return detection_; }
    void setCollisionDetectionMode(CollisionDetectionMode2D m);

    // The body's position and rotation (degrees); the transform's before the body exists.
    Vec2 position() const;
    float rotation() const;
    // Teleports the body now (no collision); the transform follows after the next step.
    void setPosition(Vec2 p);

    void MovePosition(Vec2 target);

    // The Box2D body, null before Awake and after OnDestroy (do not keep it).
    b2Body* body() const { return body_; }

    // A pose as the sync compares it: x, y and an angle (degrees for objects, radians for bodies).
    struct Pose {
        float x = 0, y = 0, angle = 0;
        bool operator==(const Pose&) const = default;
    };

protected:
    void Awake() override;
    void OnEnable() override;
    void OnDisable() override;
    void OnDestroy() override;
    void OnTransformParentChanged() override;
    bool wantsUpdate() const override { return false; }

private:
    friend class PhysicsWorld;
    friend class BoxCollider2D;
    void applyProperties();

    RigidbodyType2D type_ = RigidbodyType2D::Dynamic;
    RigidbodyConstraints2D constraints_ = RigidbodyConstraints2D::None;
    CollisionDetectionMode2D detection_ = CollisionDetectionMode2D::Discrete;
    Vec2 velocity_{};          // until the body exists
    float angularVelocity_ = 0;  // degrees per second, until the body exists

    PhysicsWorld* world_ = nullptr;
    b2Body* body_ = nullptr;
    std::optional<Vec2> pendingMove_;
    // The object's world pose and the body's pose when they were last made equal.
    Pose lastObjectPose_;
    Pose lastBodyPose_;
    // The sum of the versions of the transforms from the object to the root, and the structure
    // version, when the pose was last read: unchanged, the object did not move.
    unsigned syncedChain_ = 0;
    unsigned syncedStructure_ = 0;
    // Bumped whenever the body's frame may have turned or scaled (anything but the physics
    // writing a new position), which is what the shapes of its colliders depend on.
    unsigned frameEpoch_ = 1;
    bool bodyBelow_ = false;          // another body's object lies under this one's
    bool movedBodiesBelow_ = false;   // written back since the last sync, with bodies below
    bool resyncColliders_ = false;    // carried by a moved body: its colliders look again
    // Whether every object from this one to the root was active at the last sync (its colliders
    // read it instead of walking up again).
    bool activeInHierarchy_ = true;
};

}  // namespace engine
