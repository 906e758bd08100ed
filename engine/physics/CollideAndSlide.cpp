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
// b2ShapeCast stops within this of its target distance, and reports an initial overlap (no hit)
// when it starts that near.
constexpr float kCastTolerance = 0.5f * b2_linearSlop;
// What a move passing by a shape may come down to (see `passes`).
constexpr float kMinGap = 0.2f * kSkin;
// Float noise of Box2D's distance between coplanar faces some ten units from the origin.
constexpr float kGapNoise = 1e-4f;
static_assert(kContact > kSkin + kCastTolerance, "a cast stops within its tolerance of the skin: that must count as touching");
static_assert(kSkin > kMinGap + kCastTolerance, "a pair resting at the skin must be far enough to cast down to kMinGap");

struct Piece {
    const b2Fixture* fixture;
    b2DistanceProxy proxy;
    b2Transform xf;  // others only: where they stand
    b2AABB box;
};

struct Touch {
    size_t i, j;  // own piece, other piece
    float gap;
    b2Vec2 normal;
};

struct Hit {
    float lambda;
    size_t i, j;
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
    thread_local std::vector<Touch> touches;
    thread_local std::vector<b2Vec2> candidates;
    thread_local std::vector<char> touching;
    thread_local std::vector<Hit> hits;
    own.clear();
    others.clear();
    found.clear();

    const b2Transform start(p, q);
    for (const b2Fixture* f = body.GetFixtureList(); f; f = f->GetNext()) {
        if (f->IsSensor() || f->GetType() != b2Shape::e_polygon) continue;
        Piece piece{f, {}, start, shapeBox(*f, start)};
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
        Piece piece{f, {}, fxf, f->GetAABB(0)};
        piece.proxy.Set(f->GetShape(), 0);
        others.push_back(piece);
    }
    const size_t n = others.size();
    touching.assign(own.size() * n, 0);

    // The outline gap of own piece i and other piece j with the mover at `at`, and the normal
    // pointing from j to i.
    auto gapAt = [&](size_t i, size_t j, b2Vec2 at, b2Vec2* normal) {
        b2DistanceInput in;
        in.proxyA = own[i].proxy;
        in.proxyB = others[j].proxy;
        in.transformA = b2Transform(at, q);
        in.transformB = others[j].xf;
        in.useRadii = false;
        b2SimplexCache cache;
        cache.count = 0;
        b2DistanceOutput out;
        b2Distance(&out, &cache, &in);
        if (normal) {
            // Cores apart: the normal joins the witness points. Cores overlapping (placed inside
            // one another): push apart along the line between centroids.
            const auto* a = static_cast<const b2PolygonShape*>(own[i].fixture->GetShape());
            const auto* b = static_cast<const b2PolygonShape*>(others[j].fixture->GetShape());
            *normal = out.distance > 10 * b2_epsilon ? out.pointA - out.pointB
                                                     : b2Mul(in.transformA, a->m_centroid) - b2Mul(in.transformB, b->m_centroid);
            if (normal->Normalize() <= b2_epsilon) *normal = b2Vec2_zero;
        }
        return out.distance - own[i].proxy.m_radius - others[j].proxy.m_radius;
    };
    // Whether piece i, moved by `motion` from `at`, first comes within `gap` of piece j; and at
    // which fraction. Box2D's cast keeps the cores radiusA + radiusB - b2_polygonRadius apart,
    // so the mover's radius is grown by the gap plus that allowance.
    auto castHits = [&](size_t i, size_t j, b2Vec2 at, b2Vec2 motion, float gap, float* lambda) {
        b2ShapeCastInput in;
        in.proxyA = others[j].proxy;
        in.proxyB = own[i].proxy;
        in.proxyB.m_radius += gap + b2_polygonRadius;
        in.transformA = others[j].xf;
        in.transformB = b2Transform(at, q);
        in.translationB = motion;
        b2ShapeCastOutput out;
        if (!b2ShapeCast(&out, &in)) return false;
        *lambda = std::max(0.0f, out.lambda);
        return true;
    };
    // A pair the motion brings nearer at first can still be passed by: a coplanar neighbour's
    // corner while sliding along a wall of pieces. It is passed when it ends no nearer than it
    // starts and never comes within kMinGap on the way (distance along a straight move is convex).
    auto passes = [&](size_t i, size_t j, b2Vec2 at, b2Vec2 motion, float startGap) {
        if (startGap <= kMinGap + kCastTolerance) return false;  // too close for the cast to tell
        if (gapAt(i, j, at + motion, nullptr) < std::min(startGap, kSkin) - kGapNoise) return false;
        float lambda;
        return !castHits(i, j, at, motion, kMinGap, &lambda);
    };

    for (int move = 0; move < kMaxMoves; ++move) {
        for (Piece& o : own) o.box = shapeBox(*o.fixture, b2Transform(p, q));

        // 1. Drop the motion into what the body touches now. Touching pairs are not cast below:
        //    a blocker is left only along or away from its normal (which never brings convex
        //    shapes closer), the others are passed by.
        touches.clear();
        for (size_t i = 0; i < own.size(); ++i) {
            for (size_t j = 0; j < n; ++j) {
                char& touch = touching[i * n + j];
                touch = 0;
                if (aabbGap(own[i].box, others[j].box) > kContact) continue;
                b2Vec2 normal;
                const float gap = gapAt(i, j, p, &normal);
                if (gap >= kContact) continue;
                touch = 1;
                touches.push_back({i, j, gap, normal});
            }
        }
        // The motion kept is the longest of: all of it, or it slid along one touching pair, that
        // every touching pair allows (in 2D two slides in a row leave nothing).
        const b2Vec2 wanted = delta;
        const float eps = 1e-6f * (1.0f + wanted.Length());
        auto allowed = [&](b2Vec2 d) {
            for (Touch& t : touches)
                if (b2Dot(d, t.normal) < -eps && !passes(t.i, t.j, p, d, t.gap)) return false;
            return true;
        };
        candidates.clear();
        candidates.push_back(wanted);
        if (!lockX && !lockY)
            for (const Touch& t : touches)
                if (float dn = b2Dot(wanted, t.normal); dn < 0) candidates.push_back(wanted - dn * t.normal);
        // Longest first, ties in order: a stable insertion sort (a handful of entries, and unlike
        // std::stable_sort it takes no temporary buffer from the heap).
        for (size_t i = 2; i < candidates.size(); ++i)
            for (size_t k = i; k > 1 && candidates[k - 1].LengthSquared() < candidates[k].LengthSquared(); --k)
                std::swap(candidates[k - 1], candidates[k]);
        delta = b2Vec2_zero;
        for (b2Vec2 c : candidates)
            if (allowed(c)) {
                delta = c;
                break;
            }
        if (delta.LengthSquared() < 1e-12f) break;

        // 2. Cast along what is left and stop kSkin short of the first hit that the rest of the
        //    motion would not pass by.
        hits.clear();
        for (size_t i = 0; i < own.size(); ++i) {
            b2AABB swept = own[i].box;
            swept.Combine(b2AABB{own[i].box.lowerBound + delta, own[i].box.upperBound + delta});
            for (size_t j = 0; j < n; ++j) {
                if (touching[i * n + j] || aabbGap(swept, others[j].box) > kSkin) continue;
                float lambda;
                if (castHits(i, j, p, delta, kSkin, &lambda)) hits.push_back({lambda, i, j});
            }
        }
        std::sort(hits.begin(), hits.end(), [](const Hit& a, const Hit& b) {
            return a.lambda != b.lambda ? a.lambda < b.lambda : (a.i != b.i ? a.i < b.i : a.j < b.j);
        });
        float lambda = 1.0f;
        for (const Hit& h : hits) {
            const b2Vec2 at = p + h.lambda * delta;
            if (passes(h.i, h.j, at, (1.0f - h.lambda) * delta, gapAt(h.i, h.j, at, nullptr))) continue;
            lambda = h.lambda;
            break;
        }
        p += lambda * delta;
        if (lambda >= 1.0f) break;
        delta *= 1.0f - lambda;
    }
    return p;
}

}  // namespace engine::physics_detail
