#include "engine/physics/PhysicsWorld.h"

#include <box2d/b2_body.h>
#include <box2d/b2_fixture.h>
#include <box2d/b2_polygon_shape.h>
#include <box2d/b2_world.h>

#include <algorithm>
#include <cmath>

#include "engine/core/Affine.h"
#include "engine/core/Log.h"
#include "engine/physics/BoxCollider2D.h"
#include "engine/physics/CollideAndSlide.h"
#include "engine/physics/Rigidbody2D.h"

namespace engine {

namespace {


constexpr int kVelocityIterations = 8;
constexpr int kPositionIterations = 3;
// Shape changes below this (world units) are float noise of recomputing the same pose.
constexpr float kShapeTolerance = 1e-5f;

// The collider's object space in the frame of `frame`'s body (its world position and rotation,
// no scale), or in world space without a frame: the scene graph's own composition
// (engine/core/Affine.h). Built from the hierarchy alone, so a body that only moves gives
// bit-identical results every step.
Affine colliderToBody(const Transform& collider, const Transform* frame) {
    const Affine chain = LocalToAncestor(collider, frame);
    if (!frame) return chain;
    return Affine::Rotate(-frame->rotation()) * LocalToAncestor(*frame).linear() * chain;
}

// The sum of the versions of the transforms from `t` up to, not including, `stop`. Versions only
// grow, so over the same chain an unchanged sum means none of them changed.
unsigned chainVersion(const Transform* t, const Transform* stop) {
    unsigned sum = 0;
    for (; t && t != stop; t = t->parent()) sum += t->version();
    return sum;
}

float cross(b2Vec2 a, b2Vec2 b) { return a.x * b.y - a.y * b.x; }

// The rounded box as a core polygon (counter-clockwise) plus radius; false when too thin to
// collide (Box2D needs a core of some thickness).
bool roundedBox(const BoxCollider2D& c, const Affine& m, b2Vec2 core[4], float& radius) {
    const float hx = std::fabs(c.size().x) * 0.5f, hy = std::fabs(c.size().y) * 0.5f;
    const Vec2 o = c.offset();
    b2Vec2 v[4];
    const Vec2 corners[4] = {{o.x - hx, o.y - hy}, {o.x + hx, o.y - hy}, {o.x + hx, o.y + hy}, {o.x - hx, o.y + hy}};
    for (int i = 0; i < 4; ++i) {
        const Vec2 q = m.apply(corners[i]);
        v[i].Set(q.x, q.y);
    }
    b2Vec2 e1 = v[1] - v[0], e2 = v[3] - v[0];
    float area = cross(e1, e2);
    if (area < 0) {  // mirrored by a negative scale
        std::swap(v[1], v[3]);
        std::swap(e1, e2);
        area = -area;
    }
    const float l1 = e1.Length(), l2 = e2.Length();
    if (l1 <= 0 || l2 <= 0) return false;
    const float thickness = std::min(area / l1, area / l2);
    const float maxRadius = 0.5f * thickness - b2_linearSlop;
    if (maxRadius < b2_polygonRadius) return false;
    radius = std::clamp(c.cornerRadius(), static_cast<float>(b2_polygonRadius), maxRadius);
    b2Vec2 inward[4];
    for (int i = 0; i < 4; ++i) {
        b2Vec2 e = v[(i + 1) % 4] - v[i];
        inward[i] = b2Vec2(-e.y, e.x);
        inward[i].Normalize();
    }
    for (int i = 0; i < 4; ++i) {
        const b2Vec2& a = inward[(i + 3) % 4];
        const b2Vec2& b = inward[i];
        core[i] = v[i] + (radius / (1.0f + b2Dot(a, b))) * (a + b);
    }
    return true;
}

Rigidbody2D::Pose objectPose(const Transform& t) {
    Vec3 p = t.position();
    return {p.x, p.y, t.rotation()};
}

Rigidbody2D::Pose bodyPose(const b2Body& b) {
    const b2Vec2& p = b.GetPosition();
    return {p.x, p.y, b.GetAngle()};
}

class PointQuery final : public b2QueryCallback {
public:
    PointQuery(Vec2 p, std::vector<BoxCollider2D*>& hits) : hits(hits), p_(p) {}
    bool ReportFixture(b2Fixture* f) override {
        auto* c = reinterpret_cast<BoxCollider2D*>(f->GetUserData().pointer);
        if (c && c->OverlapPoint(p_)) hits.push_back(c);
        return true;
    }
    std::vector<BoxCollider2D*>& hits;

private:
    Vec2 p_;
};

// OverlapPoint's order: lowest world z first, then the one created last.
bool preferred(float za, float zb, unsigned long long sa, unsigned long long sb) {
    if (za != zb) return za < zb;
    return sa > sb;
}

}  // namespace

// ---- lookup ----

PhysicsWorld::PhysicsWorld(Scene& scene) : scene_(scene) {}
PhysicsWorld::~PhysicsWorld() = default;

PhysicsWorld& PhysicsWorld::Of(Scene& scene) { return scene.OwnedSystem<PhysicsWorld>(); }

PhysicsWorld* PhysicsWorld::Current() {
    Scene* s = Scene::Current();
    return s ? &Of(*s) : nullptr;
}

b2World& PhysicsWorld::box2d() { return ensureWorld(); }

b2World& PhysicsWorld::ensureWorld() {
    if (!world_) {
        world_ = std::make_unique<b2World>(b2Vec2(0, 0));
        b2BodyDef def;
        def.type = b2_staticBody;
        ground_ = world_->CreateBody(&def);
    }
    return *world_;
}

void PhysicsWorld::releaseIfEmpty() {
    if (!bodies_.empty() || !colliders_.empty()) return;
    world_.reset();
    ground_ = nullptr;
}

// ---- registration ----

void PhysicsWorld::registerBody(Rigidbody2D& rb) {
    b2World& w = ensureWorld();
    const Transform& t = rb.transform();
    Rigidbody2D::Pose pose = objectPose(t);
    b2BodyDef def;
    def.type = rb.type_ == RigidbodyType2D::Dynamic     ? b2_dynamicBody
               : rb.type_ == RigidbodyType2D::Kinematic ? b2_kinematicBody
                                                        : b2_staticBody;
    def.position.Set(pose.x, pose.y);
    def.angle = pose.angle * kDegToRad;
    def.linearVelocity.Set(rb.velocity_.x, rb.velocity_.y);
    def.angularVelocity = rb.angularVelocity_ * kDegToRad;
    def.fixedRotation = HasFlag(rb.constraints_, RigidbodyConstraints2D::FreezeRotation);
    def.bullet = rb.detection_ == CollisionDetectionMode2D::Continuous;
    def.enabled = rb.isActiveAndEnabled();
    def.userData.pointer = reinterpret_cast<uintptr_t>(&rb);
    rb.body_ = w.CreateBody(&def);
    rb.lastObjectPose_ = pose;
    rb.lastBodyPose_ = bodyPose(*rb.body_);
    bodies_.push_back(&rb);
    structureChanged();
    rb.syncedChain_ = chainVersion(&t, nullptr);
    rb.syncedStructure_ = structureVersion_;
}

void PhysicsWorld::unregisterBody(Rigidbody2D& rb) {
    bodies_.erase(std::remove(bodies_.begin(), bodies_.end(), &rb), bodies_.end());
    structureChanged();
    if (rb.body_) {
        // Box2D frees the body's fixtures with it; the colliders that own them must forget them
        // (their own OnDestroy may come later in the same teardown).
        std::vector<BoxCollider2D*> orphans;
        for (BoxCollider2D* c : colliders_)
            if (c->fixture_ && c->fixture_->GetBody() == rb.body_) {
                c->fixture_ = nullptr;
                c->dirty_ = true;
                collidersChanged_ = true;
                orphans.push_back(c);
            }
        world_->DestroyBody(rb.body_);
        rb.body_ = nullptr;
        // Hand them to the next body above at once, unless they go in the same teardown.
        for (BoxCollider2D* c : orphans)
            if (!c->gameObject().destroyPending()) syncCollider(*c);
    }
    releaseIfEmpty();
}

void PhysicsWorld::registerCollider(BoxCollider2D& c) {
    ensureWorld();
    c.serial_ = ++nextSerial_;
    c.ownerVersion_ = 0;
    colliders_.push_back(&c);
    collidersChanged_ = true;
}

void PhysicsWorld::unregisterCollider(BoxCollider2D& c) {
    destroyFixture(c);
    colliders_.erase(std::remove(colliders_.begin(), colliders_.end(), &c), colliders_.end());
    releaseIfEmpty();
}

void PhysicsWorld::destroyFixture(BoxCollider2D& c) {
    if (!c.fixture_) return;
    c.fixture_->GetBody()->DestroyFixture(c.fixture_);
    c.fixture_ = nullptr;
}

Rigidbody2D* PhysicsWorld::findOwner(const BoxCollider2D& c) const {
    for (const Transform* t = &c.transform(); t; t = t->parent())
        for (auto& comp : t->gameObject().components())
            if (auto* rb = dynamic_cast<Rigidbody2D*>(comp.get()); rb && rb->isAlive() && rb->body_) return rb;
    return nullptr;
}

// ---- scene -> Box2D ----

// Bodies first: a body whose frame changed bumps its frameEpoch_, which its colliders check.
// Nothing moved, turned, scaled, was re-parented or switched on or off in the scene, and no body
// or collider came, went or changed since the last sync: nothing to look at.
bool PhysicsWorld::syncDue() const {
    return scene_.graphVersion() != syncedGraph_ || structureVersion_ != syncedStructureAll_ || collidersChanged_;
}

void PhysicsWorld::SyncTransforms() {
    if (!world_) return;
    if (!syncDue()) {
        if (nestedDue_) syncNested();
        return;
    }
    nestedDue_ = false;
    for (Rigidbody2D* rb : bodies_) syncBody(*rb);
    for (BoxCollider2D* c : colliders_)
        if (!colliderUnchanged(*c)) syncCollider(*c);
    syncedGraph_ = scene_.graphVersion();
    syncedStructureAll_ = structureVersion_;
    collidersChanged_ = false;
    for (Rigidbody2D* rb : bodies_) rb->movedBodiesBelow_ = false;
    if (nestingChecked_ != structureVersion_) {
        nestingChecked_ = structureVersion_;
        nesting_.clear();
        for (Rigidbody2D* rb : bodies_) rb->bodyBelow_ = false;
        for (Rigidbody2D* rb : bodies_)
            for (const Transform* t = rb->transform().parent(); t; t = t->parent())
                if (auto* above = t->gameObject().GetComponent<Rigidbody2D>()) {
                    above->bodyBelow_ = true;
                    nesting_.push_back({above, rb});
                }
    }
}

// What a full sync would find after bodies that carry others were moved by physics alone: the
// bodies below follow their objects, and their colliders look again.
void PhysicsWorld::syncNested() {
    nestedDue_ = false;
    for (auto [above, below] : nesting_)
        if (above->movedBodiesBelow_) {
            syncBody(*below);
            below->resyncColliders_ = true;
        }
    for (BoxCollider2D* c : colliders_)
        if (c->owner_ && c->owner_->resyncColliders_ && !colliderUnchanged(*c)) syncCollider(*c);
    for (auto [above, below] : nesting_) {
        above->movedBodiesBelow_ = false;
        below->resyncColliders_ = false;
    }
}

void PhysicsWorld::syncBody(Rigidbody2D& rb) {
    b2Body* b = rb.body_;
    if (!b) return;
    // One walk up: the versions of the chain and whether every object on it is active.
    unsigned chain = 0;
    bool active = true;
    for (const Transform* t = &rb.gameObject().transform(); t; t = t->parent()) {
        chain += t->version();
        active = active && t->gameObject().activeSelf();
    }
    rb.activeInHierarchy_ = active;
    const bool simulated = active && rb.enabled();
    if (b->IsEnabled() != simulated) b->SetEnabled(simulated);
    if (chain == rb.syncedChain_ && rb.syncedStructure_ == structureVersion_) return;
    rb.syncedChain_ = chain;
    rb.syncedStructure_ = structureVersion_;
    ++rb.frameEpoch_;  // moved, turned or scaled by code: its colliders look again
    Rigidbody2D::Pose pose = objectPose(rb.transform());
    if (pose == rb.lastObjectPose_) return;
    b->SetTransform(b2Vec2(pose.x, pose.y), pose.angle * kDegToRad);
    b->SetAwake(true);
    rb.lastObjectPose_ = pose;
    rb.lastBodyPose_ = bodyPose(*b);
}

bool PhysicsWorld::colliderUnchanged(const BoxCollider2D& c) const {
    if (c.dirty_ || c.syncedStructure_ != structureVersion_ || c.ownerVersion_ != structureVersion_) return false;
    if (c.owner_ && c.owner_->frameEpoch_ != c.syncedFrameEpoch_) return false;
    // Object::transform() rather than Component::transform(): this runs for every collider of
    // every sync, and the latter is an out-of-line call.
    const Transform* frame = c.owner_ ? &c.owner_->gameObject().transform() : nullptr;
    unsigned chain = 0;
    bool on = c.enabled();
    const Transform* t = &c.gameObject().transform();
    for (; t && t != frame; t = t->parent()) {
        chain += t->version();
        on = on && t->gameObject().activeSelf();
    }
    // Above the body, its own walk this sync already found whether the chain is active.
    if (c.owner_) on = on && c.owner_->activeInHierarchy_;
    else for (; t && on; t = t->parent()) on = t->gameObject().activeSelf();
    return on == c.syncedOn_ && chain == c.syncedChain_;
}

void PhysicsWorld::markSynced(BoxCollider2D& c, bool on) {
    c.dirty_ = false;
    c.syncedOn_ = on;
    c.syncedStructure_ = structureVersion_;
    c.syncedChain_ = chainVersion(&c.transform(), c.owner_ ? &c.owner_->transform() : nullptr);
    c.syncedFrameEpoch_ = c.owner_ ? c.owner_->frameEpoch_ : 0;
}

void PhysicsWorld::syncCollider(BoxCollider2D& c) {
    if (c.ownerVersion_ != structureVersion_) {
        c.owner_ = findOwner(c);
        c.ownerVersion_ = structureVersion_;
    }
    const bool on = c.isActiveAndEnabled();
    markSynced(c, on);
    b2Body* target = on ? (c.owner_ ? c.owner_->body_ : ground_) : nullptr;
    if (!target) {
        destroyFixture(c);
        return;
    }
    b2Vec2 core[4];
    float radius = 0;
    const Affine m = colliderToBody(c.transform(), c.owner_ ? &c.owner_->transform() : nullptr);
    if (!roundedBox(c, m, core, radius)) {
        destroyFixture(c);
        if (!c.warnedSmall_) {
            c.warnedSmall_ = true;
            Log::Warning("BoxCollider2D on '{}' is too thin to collide (size {} x {} at scale {}); give it at least 0.03 world units",
                         c.name(), c.size().x, c.size().y, c.transform().lossyScale().x);
        }
        return;
    }
    bool same = c.fixture_ && c.fixture_->GetBody() == target && std::fabs(radius - c.radius_) <= kShapeTolerance;
    for (int i = 0; same && i < 4; ++i)
        same = std::fabs(core[i].x - c.core_[2 * i]) <= kShapeTolerance && std::fabs(core[i].y - c.core_[2 * i + 1]) <= kShapeTolerance;
    if (same) {
        if (c.fixture_->IsSensor() != c.isTrigger_) c.fixture_->SetSensor(c.isTrigger_);
        return;
    }
    destroyFixture(c);
    b2PolygonShape shape;
    shape.Set(core, 4);
    shape.m_radius = radius;
    b2FixtureDef def;
    def.shape = &shape;
    def.density = 1.0f;
    def.friction = 0.4f;
    def.restitution = 0.0f;
    def.isSensor = c.isTrigger_;
    def.userData.pointer = reinterpret_cast<uintptr_t>(&c);
    c.fixture_ = target->CreateFixture(&def);
    for (int i = 0; i < 4; ++i) {
        c.core_[2 * i] = core[i].x;
        c.core_[2 * i + 1] = core[i].y;
    }
    c.radius_ = radius;
}

// ---- the step ----

void PhysicsWorld::moveBody(Rigidbody2D& rb, float dt) {
    Vec2 goal = *rb.pendingMove_;
    rb.pendingMove_.reset();
    b2Body* b = rb.body_;
    if (!b || !b->IsEnabled()) return;
    const bool lockX = HasFlag(rb.constraints_, RigidbodyConstraints2D::FreezePositionX);
    const bool lockY = HasFlag(rb.constraints_, RigidbodyConstraints2D::FreezePositionY);
    const b2Vec2 from = b->GetPosition();
    b2Vec2 target(lockX ? from.x : goal.x, lockY ? from.y : goal.y);
    switch (b->GetType()) {
    case b2_dynamicBody:
        b->SetTransform(physics_detail::CollideAndSlide(*world_, *b, target, lockX, lockY), b->GetAngle());
        b->SetAwake(true);
        break;
    case b2_kinematicBody: {
        // Driven by velocity through the step so dynamic bodies on its way are pushed, then put
        // exactly on the target with its own velocity back.
        const b2Vec2& v = b->GetLinearVelocity();
        kinematicMoves_.push_back({&rb, {target.x, target.y}, {v.x, v.y}});
        b->SetLinearVelocity((1.0f / dt) * (target - from));
        break;
    }
    default:
        b->SetTransform(target, b->GetAngle());
        break;
    }
}

// A moving body that covers, in one step, a quarter of its thinnest collider: the discrete step
// could then miss a contact.
bool PhysicsWorld::anyFastBody(float dt) const {
    for (const Rigidbody2D* rb : bodies_) {
        const b2Body* b = rb->body_;
        if (!b || b->GetType() == b2_staticBody || !b->IsEnabled() || !b->IsAwake()) continue;
        const float travel = b->GetLinearVelocity().Length() * dt;
        if (travel <= 0) continue;
        for (const b2Fixture* f = b->GetFixtureList(); f; f = f->GetNext()) {
            const b2AABB& box = f->GetAABB(0);
            if (travel > 0.25f * std::min(box.upperBound.x - box.lowerBound.x, box.upperBound.y - box.lowerBound.y))
                return true;
        }
    }
    return false;
}

void PhysicsWorld::FixedStep(float dt) {
    if (!world_ || dt <= 0) return;
    SyncTransforms();
    kinematicMoves_.clear();
    for (Rigidbody2D* rb : bodies_)
        if (rb->pendingMove_) moveBody(*rb, dt);

    // Frozen axes: no velocity along them, and their coordinate restored after the solver.
    struct Held {
        b2Body* body;
        b2Vec2 p;
        bool x, y;
    };
    thread_local std::vector<Held> held;
    held.clear();
    for (Rigidbody2D* rb : bodies_) {
        b2Body* b = rb->body_;
        const bool x = HasFlag(rb->constraints_, RigidbodyConstraints2D::FreezePositionX);
        const bool y = HasFlag(rb->constraints_, RigidbodyConstraints2D::FreezePositionY);
        if (!b || !(x || y) || b->GetType() == b2_staticBody) continue;
        b2Vec2 v = b->GetLinearVelocity();
        if (x) v.x = 0;
        if (y) v.y = 0;
        b->SetLinearVelocity(v);
        held.push_back({b, b->GetPosition(), x, y});
    }

    // Box2D's time-of-impact pass only where a body could pass through something in one step:
    // held blocks move by collide-and-slide, which cannot tunnel, and cost it nothing.
    world_->SetContinuousPhysics(anyFastBody(dt));
    world_->Step(dt, kVelocityIterations, kPositionIterations);

    for (const KinematicMove& k : kinematicMoves_) {
        if (!k.rb->body_) continue;
        k.rb->body_->SetTransform(b2Vec2(k.target.x, k.target.y), k.rb->body_->GetAngle());
        k.rb->body_->SetLinearVelocity(b2Vec2(k.savedVelocity.x, k.savedVelocity.y));
    }
    kinematicMoves_.clear();
    for (const Held& h : held) {
        b2Vec2 p = h.body->GetPosition(), v = h.body->GetLinearVelocity();
        if (h.x) p.x = h.p.x, v.x = 0;
        if (h.y) p.y = h.p.y, v.y = 0;
        if (!(p == h.body->GetPosition())) h.body->SetTransform(p, h.body->GetAngle());
        h.body->SetLinearVelocity(v);
    }

    writeBackPoses();
    steppedThisFrame_ = true;
}

void PhysicsWorld::EndOfFrame() {
    const bool stepped = steppedThisFrame_;
    steppedThisFrame_ = false;
    if (stepped || !world_) return;
    bool any = false;
    for (Rigidbody2D* rb : bodies_)
        any = any || (rb->pendingMove_ && rb->body_ && rb->body_->GetType() == b2_dynamicBody);
    if (!any) return;
    SyncTransforms();
    for (Rigidbody2D* rb : bodies_)
        if (rb->pendingMove_ && rb->body_ && rb->body_->GetType() == b2_dynamicBody) moveBody(*rb, 0);
    writeBackPoses();
}

// Box2D -> scene: every body that moved writes its pose to its object.
void PhysicsWorld::writeBackPoses() {
    // When the scene was as synced, the poses written here are all that changes it: the bodies
    // and their colliders already agree with them, so the next sync has nothing to do but the
    // bodies that moved ones carry.
    const bool stillSynced = !syncDue();
    for (Rigidbody2D* rb : bodies_) {
        b2Body* b = rb->body_;
        // A sleeping body has not moved since it fell asleep (whatever moves one wakes it).
        if (!b || !b->IsEnabled() || !b->IsAwake() || b->GetType() == b2_staticBody) continue;
        Rigidbody2D::Pose pose = bodyPose(*b);
        if (pose == rb->lastBodyPose_) continue;
        Transform& t = rb->transform();
        if (rb->bodyBelow_) {
            rb->movedBodiesBelow_ = true;
            nestedDue_ = true;
        }
        // Only a new position leaves the shapes of the body's colliders as they were; anything
        // else about the chain changing since the last sync makes them look again.
        bool frameChanged = chainVersion(&t, nullptr) != rb->syncedChain_ || rb->syncedStructure_ != structureVersion_;
        t.setPosition(Vec3(pose.x, pose.y, t.position().z));
        if (pose.angle != rb->lastBodyPose_.angle) {
            t.setRotation(pose.angle / kDegToRad);
            frameChanged = true;
        }
        if (frameChanged) ++rb->frameEpoch_;
        rb->syncedChain_ = chainVersion(&t, nullptr);
        rb->syncedStructure_ = structureVersion_;
        rb->lastBodyPose_ = pose;
        rb->lastObjectPose_ = objectPose(t);
    }
    if (stillSynced) syncedGraph_ = scene_.graphVersion();
}

// ---- queries ----

void PhysicsWorld::queryPoint(Vec2 p, std::vector<BoxCollider2D*>& hits) {
    hits.clear();
    if (!world_) return;
    SyncTransforms();
    PointQuery query(p, hits);
    b2AABB box;
    box.lowerBound.Set(p.x - b2_epsilon, p.y - b2_epsilon);
    box.upperBound.Set(p.x + b2_epsilon, p.y + b2_epsilon);
    world_->QueryAABB(&query, box);
}

std::vector<BoxCollider2D*> PhysicsWorld::OverlapPointAll(Vec2 p) {
    std::vector<BoxCollider2D*> hits;
    queryPoint(p, hits);
    std::sort(hits.begin(), hits.end(), [](const BoxCollider2D* a, const BoxCollider2D* b) {
        return preferred(a->transform().position().z, b->transform().position().z, a->serial_, b->serial_);
    });
    return hits;
}

// The winner alone, found in a buffer kept between calls: a press costs no allocation.
BoxCollider2D* PhysicsWorld::OverlapPoint(Vec2 p) {
    queryPoint(p, pointHits_);
    BoxCollider2D* best = nullptr;
    float bestZ = 0;
    for (BoxCollider2D* c : pointHits_) {
        const float z = c->transform().position().z;
        if (!best || preferred(z, bestZ, c->serial_, best->serial_)) best = c, bestZ = z;
    }
    pointHits_.clear();
    return best;
}

BoxCollider2D* OverlapPoint(Vec2 p) {
    PhysicsWorld* w = PhysicsWorld::Current();
    return w ? w->OverlapPoint(p) : nullptr;
}

std::vector<BoxCollider2D*> OverlapPointAll(Vec2 p) {
    PhysicsWorld* w = PhysicsWorld::Current();
    return w ? w->OverlapPointAll(p) : std::vector<BoxCollider2D*>{};
}

}  // namespace engine
