#pragma once
// A real scene with real Box2D bodies; frames advance at 1/60 s as in the headless loop.
#include <box2d/b2_body.h>
#include <box2d/b2_distance.h>
#include <box2d/b2_fixture.h>
#include <box2d/b2_world.h>
#include <gtest/gtest.h>

#include <optional>
#include <string>

#include "engine/core/Scene.h"
#include "engine/physics/BoxCollider2D.h"
#include "engine/physics/PhysicsWorld.h"
#include "engine/physics/Rigidbody2D.h"

namespace tw_test {

using namespace engine;

// Cell colliders as the game makes them: 0.9 on a 1.0 grid.
constexpr float kCell = 0.9f;

class PhysicsTest : public ::testing::Test {
protected:
    Scene scene;

    // An object at `pos` with a collider of `size`; with `type`, a Rigidbody2D too.
    Object* Block(const std::string& name, Vec2 pos, std::optional<RigidbodyType2D> type, Vec2 size = {kCell, kCell},
                  Transform* parent = nullptr) {
        Object* o = scene.CreateObject(name, parent);
        o->transform().setPosition(Vec3(pos.x, pos.y, 0));
        if (type) {
            auto* rb = o->AddComponent<Rigidbody2D>();
            rb->setBodyType(*type);
            rb->setConstraints(RigidbodyConstraints2D::FreezeRotation);
        }
        o->AddComponent<BoxCollider2D>()->setSize(size);
        return o;
    }
    Object* Wall(Vec2 cell) { return Block("wall", cell, std::nullopt); }
    static Rigidbody2D* Body(Object* o) { return o->GetComponent<Rigidbody2D>(); }
    static BoxCollider2D* Collider(Object* o) { return o->GetComponent<BoxCollider2D>(); }

    void Frames(int n) {
        for (int i = 0; i < n; ++i) scene.Tick(1 / 60.f);
    }
    // Two frames hold at least one fixed step (0.02 s) and a move is applied once.
    void Drag(Object* o, Vec2 target) {
        Body(o)->MovePosition(target);
        Frames(2);
    }

    // The smallest outline gap between `o`'s fixtures and any other body's solid fixtures
    // (negative: overlap).
    float Clearance(Object* o) {
        b2Body* self = Body(o)->body();
        float best = 1e9f;
        for (b2Fixture* a = self->GetFixtureList(); a; a = a->GetNext()) {
            if (a->IsSensor()) continue;
            for (b2Body* b = PhysicsWorld::Of(scene).box2d().GetBodyList(); b; b = b->GetNext()) {
                if (b == self || !b->IsEnabled()) continue;
                for (b2Fixture* f = b->GetFixtureList(); f; f = f->GetNext()) {
                    if (f->IsSensor()) continue;
                    b2DistanceInput in;
                    in.proxyA.Set(a->GetShape(), 0);
                    in.proxyB.Set(f->GetShape(), 0);
                    in.transformA = self->GetTransform();
                    in.transformB = b->GetTransform();
                    in.useRadii = false;
                    b2SimplexCache cache;
                    cache.count = 0;
                    b2DistanceOutput out;
                    b2Distance(&out, &cache, &in);
                    best = std::min(best, out.distance - a->GetShape()->m_radius - f->GetShape()->m_radius);
                }
            }
        }
        return best;
    }
};

}  // namespace tw_test
