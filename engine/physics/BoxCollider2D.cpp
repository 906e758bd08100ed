/*
 * Passes the collider's life-cycle events on to the scene's PhysicsWorld, which manages the
 * fixture, while the collider itself keeps the properties and a dirty flag. The world pointer is
 * set in Awake and cleared in OnDestroy; the other methods that use it test it first.
 */
#include "engine/physics/BoxCollider2D.h"

#include <box2d/b2_body.h>
#include <box2d/b2_distance.h>
#include <box2d/b2_fixture.h>

#include "engine/physics/Rigidbody2D.h"

namespace engine {

void BoxCollider2D::Awake() {
    world_ = &PhysicsWorld::Of(gameObject().scene());
    world_->registerCollider(*this);
}

void BoxCollider2D::OnEnable() {
    if (world_) world_->syncCollider(*this);
}

void BoxCollider2D::OnDisable() {
    if (world_) world_->destroyFixture(*this);
}

void BoxCollider2D::OnDestroy() {
    if (world_) world_->unregisterCollider(*this);
    world_ = nullptr;
}

void BoxCollider2D::OnTransformParentChanged() {
    if (!world_) return;
    world_->structureChanged();
    world_->syncCollider(*this);
}

void BoxCollider2D::markDirty() {
    dirty_ = true;
    if (world_) world_->colliderChanged();
}

Rigidbody2D* BoxCollider2D::attachedRigidbody() const { return world_ ? world_->findOwner(*this) : nullptr; }

// Measures from the core polygon without radii, then compares with the radius, so rounded corners
// count: at radius 0.1, a point 0.08 outside the core is inside, one at 0.12 is not.
bool BoxCollider2D::OverlapPoint(Vec2 p) const {
    if (!fixture_) return false;
    const b2Vec2 point(p.x, p.y);
    b2DistanceInput in;
    in.proxyA.Set(fixture_->GetShape(), 0);
    in.proxyB.Set(&point, 1, 0.0f);
    in.transformA = fixture_->GetBody()->GetTransform();
    in.transformB.SetIdentity();
    in.useRadii = false;
    b2SimplexCache cache;
    cache.count = 0;
    b2DistanceOutput out;
    b2Distance(&out, &cache, &in);
    return out.distance <= fixture_->GetShape()->m_radius + 1e-6f;
}

}  // namespace engine
