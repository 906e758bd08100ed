// One frame of a 9 x 12 board with 40 blocks, drawn off-screen at 1080 x 1920 on the software
// renderer: cells, frame walls, blocks of up to 4 cells, overlays, count labels and the level UI.
#include <benchmark/benchmark.h>

#include <vector>

#include "engine/core/Scene.h"
#include "engine/render/Camera.h"
#include "engine/render/Renderer.h"
#include "engine/render/Sprite.h"
#include "engine/render/SpriteRenderer.h"
#include "engine/render/WorldText.h"
#include "engine/ui/Canvas.h"
#include "engine/ui/Image.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/Text.h"

using namespace engine;

namespace {

// Times Renderer::Render on a single scene that the three benchmarks share through board(). The
// Board constructor fills the scene with sprites, labels and UI, then draws it once, so timed
// frames start with warm caches. One benchmark redraws the scene unchanged, one shifts the blocks
// before each frame, and one resets the renderer before each frame. Block positions changed by one
// run stay changed for the next.
constexpr int W = 9, H = 12;

struct Board {
    Scene scene;
    // Declared after scene, so it is destroyed before the scene it draws.
    std::unique_ptr<Renderer> r = Renderer::CreateOffscreen(1080, 1920);
    std::vector<Transform*> blocks;
    int sprites = 0;

    // With a parent, pos is an offset from that parent; without one it is a world position. Only
    // sprites made here are counted, so labels and UI images are left out: 108 cells, 46 walls,
    // 200 block cells and shadows and 10 arrows give 364.
    SpriteRenderer* add(const char* name, const SpritePtr& s, Vec3 pos, Color c, int order, Transform* parent = nullptr) {
        Object* o = scene.CreateObject(name, parent);
        if (parent) o->transform().setLocalPosition(pos);
        else o->transform().setPosition(pos);
        auto* sr = o->AddComponent<SpriteRenderer>();
        sr->sprite = s;
        sr->color = c;
        sr->sortingOrder = order;
        ++sprites;
        return sr;
    }

    Board() {
        Object* camObj = scene.CreateObject("Main Camera");
        // Cells are centred on whole coordinates, so the middle of the board is half a cell below
        // W / 2 and H / 2: (4, 5.5).
        camObj->transform().setPosition({W * 0.5f - 0.5f, H * 0.5f - 0.5f, -30});
        auto* cam = camObj->AddComponent<Camera>();
        cam->orthographicSize = (W + 0.3f) * 1.4375f;

        auto cell = Sprite::RoundedRect({0.96f, 0.96f}, 0.12f);
        auto wall = Sprite::RoundedRect({1, 1}, 0.2f, 0.04f, Color::FromBytes(60, 64, 80));
        auto blockCell = Sprite::RoundedRect({0.94f, 0.94f}, 0.2f, 0.05f, Color::FromBytes(40, 44, 60));
        auto arrow = Sprite::Load("sprites/engine/circle");
        for (int x = 0; x < W; ++x)
            for (int y = 0; y < H; ++y)
                add("cell", cell, {static_cast<float>(x), static_cast<float>(y), 1}, Color::FromBytes(200, 208, 220), 0);
        // These two rows run from -1 to W and so include the corners; the side columns below cover
        // only 0 to H - 1, so no corner is placed twice. That makes 22 + 24 pieces.
        for (int x = -1; x <= W; ++x) {
            add("wall", wall, {static_cast<float>(x), -1, 0}, Color::FromBytes(120, 130, 150), 1);
            add("wall", wall, {static_cast<float>(x), H, 0}, Color::FromBytes(120, 130, 150), 1);
        }
        for (int y = 0; y < H; ++y) {
            add("wall", wall, {-1, static_cast<float>(y), 0}, Color::FromBytes(120, 130, 150), 1);
            add("wall", wall, {W, static_cast<float>(y), 0}, Color::FromBytes(120, 130, 150), 1);
        }
        // 40 blocks of 1 to 4 cells, each cell a sprite, with a shadow, an arrow on every fourth and
        // a count label on every fifth.
        const Color colours[] = {Color::FromBytes(239, 83, 80), Color::FromBytes(66, 165, 245),
                                 Color::FromBytes(102, 187, 106), Color::FromBytes(255, 202, 40)};
        // Row k uses its first k + 1 offsets; the rest are zero and are not read, because the cell
        // loop stops at kind.
        const Vec2 shapes[4][4] = {{{0, 0}}, {{0, 0}, {1, 0}}, {{0, 0}, {0, 1}, {1, 1}}, {{0, 0}, {1, 0}, {0, 1}, {1, 1}}};
        for (int i = 0; i < 40; ++i) {
            const int kind = i % 4;
            Object* b = scene.CreateObject("tuxin");
            // The remainders keep the origin at least one cell from the right and top edges, so a
            // shape two cells wide or high still fits. Block 5 lands at (10 % 8, 15 % 11) = (2,
            // 4). No two of the 40 origins coincide, since the pair first repeats after 44 blocks.
            b->transform().setPosition({static_cast<float>((i * 2) % (W - 1)), static_cast<float>((i * 3) % (H - 1)), 0});
            blocks.push_back(&b->transform());
            for (int c = 0; c <= kind; ++c) {
                const Vec3 at{shapes[kind][c].x, shapes[kind][c].y, 0};
                // The shadow reuses the cell's sprite, tinted black at quarter opacity, so it
                // needs no shape of its own.
                add("shadow", blockCell, at + Vec3{0.04f, -0.06f, 0.1f}, {0, 0, 0, 0.25f}, 2, &b->transform());
                add("cell", blockCell, at, colours[i % 4], 3, &b->transform());
            }
            if (i % 4 == 0) add("arrow", arrow, {0, 0, 0}, {1, 1, 1, 0.8f}, 4, &b->transform());
            if (i % 5 == 0) {
                Object* l = scene.CreateObject("count", &b->transform());
                auto* t = l->AddComponent<WorldText>();
                // Only multiples of 5 get here, so the second tag is either 0 or 5.
                t->text = "<sprite=1><sprite=" + std::to_string(i % 10) + ">";
                t->fontSize = 0.45f;
                t->sortingOrder = 5;
            }
        }
        // The level screen: a top bar with texts, three booster slots.
        Object* canvasObj = scene.CreateObject("Canvas");
        canvasObj->AddComponent<Canvas>();
        auto rounded = Sprite::Load("sprites/engine/rounded");
        auto panel = [&](const char* name, Transform* parent, Vec2 anchor, Vec2 pos, Vec2 size, Color c) {
            Object* o = scene.CreateObject(name, parent);
            auto* rt = o->AddComponent<RectTransform>();
            rt->SetAnchor(anchor);
            rt->sizeDelta = size;
            o->transform().setLocalPosition({pos.x, pos.y, 0});
            auto* img = o->AddComponent<Image>();
            img->sprite = rounded;
            img->type = Image::Type::Sliced;
            img->color = c;
            return o;
        };
        auto label = [&](Transform* parent, const char* text, float size) {
            Object* o = scene.CreateObject("label", parent);
            o->AddComponent<RectTransform>()->Stretch();
            auto* t = o->AddComponent<Text>();
            t->text = text;
            t->fontSize = size;
            t->alignment = TextAnchor::MiddleCenter;
        };
        Object* top = panel("top", &canvasObj->transform(), {0.5f, 1}, {0, -120}, {1000, 180}, Color::FromBytes(52, 73, 110));
        label(&top->transform(), "关卡 12 剩余时间 01:30", 60);
        for (int i = 0; i < 3; ++i) {
            // Offsets of -300, 0 and 300 from the bottom centre leave 60 units between slots 240
            // wide.
            Object* slot = panel("slot", &canvasObj->transform(), {0.5f, 0}, {static_cast<float>(i - 1) * 300, 140},
                                 {240, 200}, Color::FromBytes(255, 167, 38));
            label(&slot->transform(), "<sprite=3>", 80);
        }
        r->Render(scene);  // warm the caches
    }
};

// The static is built by the first call, which each benchmark makes before its timed loop, so
// setup is not measured.
Board& board() {
    static Board b;
    return b;
}

void BM_RenderFrame(benchmark::State& state) {
    Board& b = board();
    for (auto _ : state) b.r->Render(b.scene);
    state.counters["sprites"] = b.sprites;
}
BENCHMARK(BM_RenderFrame)->Unit(benchmark::kMillisecond);

// Blocks sliding every frame: new positions, the same rasters.
void BM_RenderFrameMoving(benchmark::State& state) {
    Board& b = board();
    float t = 0;
    for (auto _ : state) {
        t += 0.05f;
        for (size_t i = 0; i < b.blocks.size(); ++i) {
            Vec3 p = b.blocks[i]->position();
            // Neighbouring blocks move in opposite directions. The steps add up to about 0.2 * (1
            // - cos t), so a block drifts at most some 0.4 to one side and is back after about 126
            // frames.
            p.x += (i % 2 ? 0.01f : -0.01f) * std::sin(t);
            b.blocks[i]->setPosition(p);
        }
        b.r->Render(b.scene);
    }
}
BENCHMARK(BM_RenderFrameMoving)->Unit(benchmark::kMillisecond);

// The first frame after the textures were lost: everything rasterised again.
void BM_RenderFrameCold(benchmark::State& state) {
    Board& b = board();
    for (auto _ : state) {
        // The reset is inside the timed loop, so its own cost is part of the figure along with the
        // redraw.
        b.r->OnTargetsReset();
        b.r->Render(b.scene);
    }
    b.r->Render(b.scene);
}
BENCHMARK(BM_RenderFrameCold)->Unit(benchmark::kMillisecond);

}  // namespace
