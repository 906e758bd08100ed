#include "engine/physics/Rigidbody2D.h"

#include <box2d/b2_body.h>

#include "engine/physics/BoxCollider2D.h"
#include "engine/physics/PhysicsWorld.h"

namespace engine {

namespace {


b2BodyType toBox2d(RigidbodyType2D t) {
    switch (t) {
    case RigidbodyType2D::Dynamic: return b2_dynamicBody;
    case RigidbodyType2D::Kinematic: return b2_kinematicBody;
    case RigidbodyType2D::Static: break;
    }
    return b2_staticBody;
}
}  // namespace

void Rigidbody2D::Awake() {
    world_ = &PhysicsWorld::Of(gameObject().scene());
    world_->registerBody(*this);
    // Take over the colliders below at once, so queries in this frame see them on this body.
    for (BoxCollider2D* c : gameObject().GetComponentsInChildren<BoxCollider2D>())
        if (c->world_ == world_) world_->syncCollider(*c);
}

void Rigidbody2D::OnEnable() {
    if (body_) body_->SetEnabled(true);
}

void Rigidbody2D::OnDisable() {
    // A move still waiting would be carried out on the disabled body with nothing to stop it,
    // and the object would stand at the target when shown again.
    pendingMove_.reset();
    if (body_) body_->SetEnabled(false);
}

void Rigidbody2D::OnDestroy() {
    if (world_) world_->unregisterBody(*this);
    world_ = nullptr;
    pendingMove_.reset();
}

void Rigidbody2D::OnTransformParentChanged() {
    if (world_) world_->structureChanged();
}

void Rigidbody2D::applyProperties() {
    if (!body_) return;
    body_->SetType(toBox2d(type_));
    const bool fixed = HasFlag(constraints_, RigidbodyConstraints2D::FreezeRotation);
    if (body_->IsFixedRotation() != fixed) body_->SetFixedRotation(fixed);
    const bool bullet = detection_ == CollisionDetectionMode2D::Continuous;
    if (body_->IsBullet() != bullet) body_->SetBullet(bullet);
}

void Rigidbody2D::setBodyType(RigidbodyType2D t) {
    // A move asked for under the old type no longer applies (a held block snapped into place
    // and made kinematic must stay where it was put).
    if (t != type_) pendingMove_.reset();
    type_ = t;
    applyProperties();
}

void Rigidbody2D::setConstraints(RigidbodyConstraints2D c) {
    constraints_ = c;
    applyProperties();
}

void Rigidbody2D::setCollisionDetectionMode(CollisionDetectionMode2D m) {
    detection_ = m;
    applyProperties();
}

Vec2 Rigidbody2D::velocity() const {
    if (!body_) return velocity_;
    const b2Vec2& v = body_->GetLinearVelocity();
    return {v.x, v.y};
}

void Rigidbody2D::setVelocity(Vec2 v) {
    velocity_ = v;
    if (body_) body_->SetLinearVelocity(b2Vec2(v.x, v.y));
}

float Rigidbody2D::angularVelocity() const { return body_ ? body_->GetAngularVelocity() / kDegToRad : angularVelocity_; }

void Rigidbody2D::setAngularVelocity(float degreesPerSecond) {
    angularVelocity_ = degreesPerSecond;
    if (body_) body_->SetAngularVelocity(degreesPerSecond * kDegToRad);
}

Vec2 Rigidbody2D::position() const {
    if (!body_) return transform().position().xy();
    const b2Vec2& p = body_->GetPosition();
    return {p.x, p.y};
}

float Rigidbody2D::rotation() const { return body_ ? body_->GetAngle() / kDegToRad : transform().rotation(); }

void Rigidbody2D::setPosition(Vec2 p) {
    if (!body_) {
        transform().setPosition(Vec3(p.x, p.y, transform().position().z));
        return;
    }
    body_->SetTransform(b2Vec2(p.x, p.y), body_->GetAngle());
    body_->SetAwake(true);
}

void Rigidbody2D::MovePosition(Vec2 target) {
    if (!isActiveAndEnabled()) return;  // an object that is off does not move
    pendingMove_ = target;
}

}  // namespace engine
