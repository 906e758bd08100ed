#include "engine/physics/CollideAndSlide.h"

#include <box2d/b2_body.h>
#include <box2d/b2_collision.h>
#include <box2d/b2_distance.h>
#include <box2d/b2_fixture.h>
#include <box2d/b2_polygon_shape.h>
#include <box2d/b2_world.h>

#include <algorithm>

#include "engine/physics/PhysicsWorld.h"

namespace engine::physics_detail {

namespace {

constexpr int kMaxMoves = 4;
constexpr float kSkin = PhysicsWorld::kSkin;
constexpr float kContact = PhysicsWorld::kContact;
static_assert(kContact > kSkin + 0.5f * b2_linearSlop, "a cast stops within its tolerance of the skin: that must count as touching");

struct Piece {
    const b2Fixture* fixture;
    b2DistanceProxy proxy;
    b2Transform xf;
    b2AABB box;
    b2Vec2 centroid;  // world
};

float aabbGap(const b2AABB& a, const b2AABB& b) {
    float dx = std::max(a.lowerBound.x - b.upperBound.x, b.lowerBound.x - a.upperBound.x);
    float dy = std::max(a.lowerBound.y - b.upperBound.y, b.lowerBound.y - a.upperBound.y);
    return std::max(dx, dy);
}

b2AABB shapeBox(const b2Fixture& f, const b2Transform& xf) {
    b2AABB box;
    f.GetShape()->ComputeAABB(&box, xf, 0);
    return box;
}

class Collector final : public b2QueryCallback {
public:
    Collector(const b2Body& self, std::vector<const b2Fixture*>& out) : self_(self), out_(out) {}
    bool ReportFixture(b2Fixture* f) override {
        if (f->GetBody() != &self_ && !f->IsSensor() && f->GetType() == b2Shape::e_polygon) out_.push_back(f);
        return true;
    }

private:
    const b2Body& self_;
    std::vector<const b2Fixture*>& out_;
};

}  // namespace

b2Vec2 ClipMotion(b2Vec2 d, const std::vector<b2Vec2>& normals, bool lockX, bool lockY) {
    if (lockX) d.x = 0;
    if (lockY) d.y = 0;
    if (lockX && lockY) return b2Vec2_zero;
    // Motion along a contact is allowed to graze it by float noise, not to push into it.
    const float eps = 1e-6f * (1.0f + d.Length());
    auto violates = [&](b2Vec2 v) {
        for (const b2Vec2& n : normals)
            if (b2Dot(v, n) < -eps) return true;
        return false;
    };
    if (!violates(d)) return d;
    if (lockX || lockY) return b2Vec2_zero;  // the only free direction runs into a contact
    // Slide along one contact; of the slides no other contact forbids, keep the longest. In 2D
    // two contacts that both forbid every slide pin the mover (a corner).
    b2Vec2 best = b2Vec2_zero;
    float bestLen = 0;
    for (const b2Vec2& n : normals) {
        float dn = b2Dot(d, n);
        if (dn >= 0) continue;
        b2Vec2 v = d - dn * n;
        float len = v.LengthSquared();
        if (len > bestLen && !violates(v)) {
            best = v;
            bestLen = len;
        }
    }
    return best;
}

b2Vec2 CollideAndSlide(b2World& world, const b2Body& body, b2Vec2 target, bool lockX, bool lockY) {
    b2Vec2 p = body.GetPosition();
    b2Vec2 delta = target - p;
    if (lockX) delta.x = 0;
    if (lockY) delta.y = 0;
    if (delta.LengthSquared() == 0) return p;
    const b2Rot q = body.GetTransform().q;

    // Scratch kept between calls: the drag runs every step and should not allocate.
    thread_local std::vector<Piece> own, others;
    thread_local std::vector<const b2Fixture*> found;
    thread_local std::vector<b2Vec2> normals;
    thread_local std::vector<char> touching;
    own.clear();
    others.clear();
    found.clear();

    b2Transform xf(p, q);
    for (const b2Fixture* f = body.GetFixtureList(); f; f = f->GetNext()) {
        if (f->IsSensor() || f->GetType() != b2Shape::e_polygon) continue;
        Piece piece{f, {}, xf, shapeBox(*f, xf), {}};
        piece.proxy.Set(f->GetShape(), 0);
        own.push_back(piece);
    }
    if (own.empty()) return p + delta;

    // Everything the move could reach: the body's box grown by the whole motion in every
    // direction (slides turn the motion, never lengthen it).
    b2AABB region = own[0].box;
    for (const Piece& o : own) region.Combine(o.box);
    const float reach = delta.Length() + kContact + kSkin;
    region.lowerBound -= b2Vec2(reach, reach);
    region.upperBound += b2Vec2(reach, reach);
    Collector collect(body, found);
    world.QueryAABB(&collect, region);
    if (found.empty()) return p + delta;
    for (const b2Fixture* f : found) {
        const b2Transform& fxf = f->GetBody()->GetTransform();
        Piece piece{f, {}, fxf, f->GetAABB(0), b2Mul(fxf, static_cast<const b2PolygonShape*>(f->GetShape())->m_centroid)};
        piece.proxy.Set(f->GetShape(), 0);
        others.push_back(piece);
    }
    touching.assign(own.size() * others.size(), 0);

    for (int move = 0; move < kMaxMoves; ++move) {
        xf.p = p;
        for (Piece& o : own) {
            o.xf = xf;
            o.box = shapeBox(*o.fixture, xf);
            o.centroid = b2Mul(xf, static_cast<const b2PolygonShape*>(o.fixture->GetShape())->m_centroid);
        }

        // 1. What the body touches now constrains the motion; touching pairs are not cast below:
        //    moving a convex shape along or away from its contact never brings the two closer.
        normals.clear();
        for (size_t i = 0; i < own.size(); ++i) {
            for (size_t j = 0; j < others.size(); ++j) {
                char& touch = touching[i * others.size() + j];
                touch = 0;
                if (aabbGap(own[i].box, others[j].box) > kContact) continue;
                b2DistanceInput in;
                in.proxyA = own[i].proxy;
                in.proxyB = others[j].proxy;
                in.transformA = own[i].xf;
                in.transformB = others[j].xf;
                in.useRadii = false;
                b2SimplexCache cache;
                cache.count = 0;
                b2DistanceOutput out;
                b2Distance(&out, &cache, &in);
                const float gap = out.distance - own[i].proxy.m_radius - others[j].proxy.m_radius;
                if (gap >= kContact) continue;
                touch = 1;
                // Cores apart: the normal joins the witness points. Cores overlapping (placed
                // inside one another): push apart along the line between centroids.
                b2Vec2 n = out.distance > 10 * b2_epsilon ? out.pointA - out.pointB : own[i].centroid - others[j].centroid;
                if (n.Normalize() > b2_epsilon) normals.push_back(n);
            }
        }
        delta = ClipMotion(delta, normals, lockX, lockY);
        if (delta.LengthSquared() < 1e-12f) break;

        // 2. Cast along what is left; stop kSkin short of the first hit. The cast keeps the
        //    cores radiusA + radiusB - b2_polygonRadius apart, so the mover's radius is grown by
        //    the skin plus that allowance.
        float lambda = 1.0f;
        for (size_t i = 0; i < own.size(); ++i) {
            b2AABB swept = own[i].box;
            swept.Combine(b2AABB{own[i].box.lowerBound + delta, own[i].box.upperBound + delta});
            b2DistanceProxy mover = own[i].proxy;
            mover.m_radius += kSkin + b2_polygonRadius;
            for (size_t j = 0; j < others.size(); ++j) {
                if (touching[i * others.size() + j]) continue;
                if (aabbGap(swept, others[j].box) > kSkin) continue;
                b2ShapeCastInput in;
                in.proxyA = others[j].proxy;
                in.proxyB = mover;
                in.transformA = others[j].xf;
                in.transformB = own[i].xf;
                in.translationB = delta;
                b2ShapeCastOutput out;
                if (b2ShapeCast(&out, &in) && out.lambda < lambda) lambda = std::max(0.0f, out.lambda);
            }
        }
        p += lambda * delta;
        if (lambda >= 1.0f) break;
        delta *= 1.0f - lambda;
    }
    return p;
}

}  // namespace engine::physics_detail
