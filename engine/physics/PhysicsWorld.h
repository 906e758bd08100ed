#pragma once
// PhysicsWorld: the scene's 2D physics, a Box2D world without gravity stepped at the scene's fixed
// steps (0.02 s). One per scene, owned by it and made on first use by PhysicsWorld::Of(scene); Rigidbody2D and
// BoxCollider2D components find it themselves, so game code rarely names it.
//
// Each fixed step:
//   1. sync: bodies and colliders follow the scene graph. A body whose object's world pose differs
//      from the pose last written is moved there (so moving an object or any parent by code moves
//      its body); colliders are (re)attached to the nearest Rigidbody2D at or above their object
//      (else to a static ground body) and rebuilt when their shape relative to that body changed;
//      inactive objects and disabled components have no fixtures. The sync is incremental: only
//      bodies and colliders whose transforms (Transform::version along their chain), body frame,
//      properties or on/off state changed since the last sync are looked at again.
//   2. pending Rigidbody2D::MovePosition moves (collide-and-slide for dynamic bodies).
//   3. the Box2D step (8 velocity, 3 position iterations), position constraints enforced.
//   4. write back: every body that moved writes its pose to its object's transform (world position
//      through the parent; z and scale untouched).
// Queries (OverlapPoint) sync first, so they see this frame's objects and transforms.
// Nothing here runs user code inside the Box2D step, so no change ever meets a locked world.
//
// Lifetime: the PhysicsWorld object lives as long as the program (components may reach it at any
// point of a scene's teardown); its Box2D world is dropped whenever the last body and collider
// leave, so a cleared scene starts the next level from a fresh, deterministic world.
#include <memory>
#include <utility>
#include <vector>

#include "engine/core/Math.h"
#include "engine/core/Scene.h"

class b2World;
class b2Body;
class b2Fixture;

namespace engine {

class Rigidbody2D;
class BoxCollider2D;

class PhysicsWorld final : public SceneSystem {
public:
    // Finds or creates the world of `scene` (and registers it with the scene's frame loop).
    static PhysicsWorld& Of(Scene& scene);
    // The world of Scene::Current(), or null when there is no current scene.
    static PhysicsWorld* Current();

    ~PhysicsWorld() override;
    PhysicsWorld(const PhysicsWorld&) = delete;
    PhysicsWorld& operator=(const PhysicsWorld&) = delete;

    void FixedStep(float dt) override;
    // A frame without a fixed step still moves dynamic bodies that asked for MovePosition (the
    // collide-and-slide needs no solver), so a dragged block follows the finger every frame
    // instead of standing still one frame in six at 60 frames a second.
    void EndOfFrame() override;
    // Applies pending scene changes (new/removed/moved objects and components) to Box2D now.
    void SyncTransforms();

    // The collider whose shape contains world point `p` (outline included), triggers included,
    // inactive objects and disabled colliders excluded. Of several, the one whose object has the
    // lowest world z (nearest the camera) wins; equal z: the one created last. Null when none.
    BoxCollider2D* OverlapPoint(Vec2 p);
    // Every collider containing `p`, in the same order of preference (the winner first).
    std::vector<BoxCollider2D*> OverlapPointAll(Vec2 p);

    // The Box2D world, created on demand (for diagnostics and tests; do not keep it).
    b2World& box2d();
    Scene& scene() const { return scene_; }

    // Collide-and-slide distances, in world units. A moved body stops kSkin short of what it
    // hits; shapes nearer than kContact count as touching (their normal constrains the motion).
    static constexpr float kSkin = 0.005f;
    static constexpr float kContact = 0.01f;
    // Default rounding of BoxCollider2D corners (world units, inside the box's size).
    static constexpr float kDefaultCornerRadius = 0.1f;

private:
    friend class Rigidbody2D;
    friend class BoxCollider2D;
    friend class Scene;  // the scene owns its world
    explicit PhysicsWorld(Scene& scene);

    b2World& ensureWorld();
    void registerBody(Rigidbody2D& rb);
    void unregisterBody(Rigidbody2D& rb);
    void registerCollider(BoxCollider2D& c);
    void unregisterCollider(BoxCollider2D& c);
    void structureChanged() { ++structureVersion_; }
    void colliderChanged() { collidersChanged_ = true; }
    bool syncDue() const;
    bool anyFastBody(float dt) const;
    void syncNested();
    void releaseIfEmpty();
    void syncBody(Rigidbody2D& rb);
    void syncCollider(BoxCollider2D& c);
    bool colliderUnchanged(const BoxCollider2D& c) const;
    void markSynced(BoxCollider2D& c, bool on);
    void destroyFixture(BoxCollider2D& c);
    Rigidbody2D* findOwner(const BoxCollider2D& c) const;
    void moveBody(Rigidbody2D& rb, float dt);

    Scene& scene_;
    std::unique_ptr<b2World> world_;
    b2Body* ground_ = nullptr;
    std::vector<Rigidbody2D*> bodies_;       // registration order
    std::vector<BoxCollider2D*> colliders_;  // registration order
    unsigned structureVersion_ = 1;
    // What the last full sync saw: the scene graph's version and the structure's; a collider
    // changed since (a new one, a new size). While all three hold, a sync has nothing to do.
    unsigned long long syncedGraph_ = 0;
    unsigned syncedStructureAll_ = 0;
    bool collidersChanged_ = true;
    // Bodies whose objects lie under another body's (above, below): physics moving the one above
    // moves the chain of the one below, which then follows at the next sync.
    std::vector<std::pair<Rigidbody2D*, Rigidbody2D*>> nesting_;
    unsigned nestingChecked_ = 0;  // the structure version nesting_ was found for
    bool nestedDue_ = false;
    unsigned long long nextSerial_ = 0;
    // Kinematic bodies driven by MovePosition this step: their own velocity, restored afterwards.
    struct KinematicMove {
        Rigidbody2D* rb;
        Vec2 target;
        Vec2 savedVelocity;
    };
    std::vector<KinematicMove> kinematicMoves_;
    bool steppedThisFrame_ = false;
    std::vector<BoxCollider2D*> pointHits_;  // OverlapPoint's buffer
    void writeBackPoses();
    void queryPoint(Vec2 p, std::vector<BoxCollider2D*>& hits);
};

// The current scene's OverlapPoint / OverlapPointAll (null / empty without a current scene).
BoxCollider2D* OverlapPoint(Vec2 p);
std::vector<BoxCollider2D*> OverlapPointAll(Vec2 p);

}  // namespace engine
