// One physics step of a full board: 9 x 12 cells framed by one wall piece per cell, 40 blocks of
// 1 to 4 cells (one collider per cell), 39 kinematic and one dynamic block dragged along the top
// row with MovePosition, pressed down into the row below as a finger would.
#include <benchmark/benchmark.h>

#include <algorithm>

#include "engine/core/Scene.h"
#include "engine/physics/BoxCollider2D.h"
#include "engine/physics/PhysicsWorld.h"
#include "engine/physics/Rigidbody2D.h"

namespace {

using namespace engine;

constexpr int kWidth = 9, kHeight = 12, kBlocks = 40;

struct Board {
    Scene scene;
    Rigidbody2D* dragged = nullptr;
    int colliders = 0;

    void cell(Object* owner, float x, float y) {
        Object* c = scene.CreateObject("cell", &owner->transform());
        c->transform().setPosition({x, y, 0});
        c->AddComponent<BoxCollider2D>()->setSize({0.9f, 0.9f});
        ++colliders;
    }
    Object* block(float x, float y, RigidbodyType2D type) {
        Object* o = scene.CreateObject("block");
        o->transform().setPosition({x, y, 0});
        auto* rb = o->AddComponent<Rigidbody2D>();
        rb->setBodyType(type);
        rb->setConstraints(RigidbodyConstraints2D::FreezeRotation);
        return o;
    }

    Board() {
        Object* frame = scene.CreateObject("frame");
        for (int x = -1; x <= kWidth; ++x) {
            cell(frame, float(x), -1);
            cell(frame, float(x), float(kHeight));
        }
        for (int y = 0; y < kHeight; ++y) {
            cell(frame, -1, float(y));
            cell(frame, float(kWidth), float(y));
        }
        // Rows 0 to 10 hold the kinematic blocks, lengths 1, 2, 3, 4 in turn, a free cell now
        // and then; row 11 is the dragged block's lane.
        const int lengths[] = {1, 2, 3, 4};
        int placed = 0, k = 0;
        for (int y = 0; y < kHeight - 1 && placed < kBlocks - 1; ++y) {
            for (int x = 0; x < kWidth && placed < kBlocks - 1;) {
                const int len = std::min(lengths[k++ % 4], kWidth - x);
                Object* b = block(float(x), float(y), RigidbodyType2D::Kinematic);
                for (int i = 0; i < len; ++i) cell(b, float(x + i), float(y));
                ++placed;
                x += len + (k % 3 == 0 ? 1 : 0);
            }
        }
        Object* d = block(0, kHeight - 1, RigidbodyType2D::Dynamic);
        cell(d, 0, kHeight - 1);
        cell(d, 1, kHeight - 1);
        dragged = d->GetComponent<Rigidbody2D>();
        PhysicsWorld::Of(scene).SyncTransforms();
    }
};

void BM_PhysicsStepWhileDragging(benchmark::State& state) {
    Board board;
    PhysicsWorld& world = PhysicsWorld::Of(board.scene);
    float x = 0, dir = 1;
    for (auto _ : state) {
        x += 0.15f * dir;  // about 7.5 cells a second
        if (x > kWidth - 2 || x < 0) dir = -dir;
        board.dragged->MovePosition({x, kHeight - 1.4f});
        world.FixedStep(0.02f);
    }
    state.counters["colliders"] = board.colliders;
    benchmark::DoNotOptimize(board.dragged->position());
}
BENCHMARK(BM_PhysicsStepWhileDragging);

void BM_PhysicsStepIdle(benchmark::State& state) {
    Board board;
    PhysicsWorld& world = PhysicsWorld::Of(board.scene);
    for (auto _ : state) world.FixedStep(0.02f);
    state.counters["colliders"] = board.colliders;
}
BENCHMARK(BM_PhysicsStepIdle);

}  // namespace
