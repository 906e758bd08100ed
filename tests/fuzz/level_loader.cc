// Feeds arbitrary bytes to the level loader and builds a board from every record it accepts: the
// loader must refuse or accept, never crash or leak, and no record it accepts may break the board
// (undefined behaviour, unbounded cost) while it is built, played for a few frames and destroyed.
#include <cstddef>
#include <cstdint>
#include <memory>
#include <string_view>

#include "engine/core/Log.h"
#include "engine/core/Random.h"
#include "engine/core/Scene.h"
#include "engine/input/Input.h"
#include "engine/platform/Platform.h"
#include "engine/prefs/PreferenceStore.h"
#include "engine/render/Camera.h"
#include "engine/render/Screen.h"
#include "engine/ui/EventSystem.h"
#include "game/Entity/LevelsEntity.h"
#include "game/Entity/ShapeEntity.h"
#include "game/Mgr/GameConfig.h"
#include "game/Mgr/MapMgr.h"
#include "game/Shape/LevelConfigReader.h"
#include "game/Templates/GameTemplates.h"

using namespace engine;

namespace {

constexpr float kFrame = 1.0f / 60.0f;

// Presses on the first block and drags it towards one side, so that the door checks run on the
// record's doors; the side comes from the input so that every side gets tried.
void DragFirstBlock(Scene& scene, LevelsEntity& board, std::size_t side) {
    Camera* cam = Camera::main();
    ShapeEntity* block = nullptr;
    for (auto& o : board.cShapeObject)
        if ((block = o ? o->GetComponent<ShapeEntity>() : nullptr) != nullptr) break;
    if (!cam || !block) return;
    const Vec3 from = block->transform().position();
    static constexpr float kStep[4][2] = {{0, 1}, {0, -1}, {-1, 0}, {1, 0}};
    const float dx = kStep[side % 4][0], dy = kStep[side % 4][1];
    auto screen = [&](float k) { return cam->WorldToScreenPoint({from.x + dx * k, from.y + dy * k, 0}).xy(); };
    Input::PointerDown(screen(0));
    scene.Tick(kFrame);
    for (int i = 1; i <= 12; ++i) {
        Input::PointerMove(screen(static_cast<float>(i)));
        scene.Tick(kFrame);
    }
    Input::PointerUp(screen(12));
    for (int i = 0; i < 6; ++i) scene.Tick(kFrame);
}

}  // namespace

extern "C" int LLVMFuzzerInitialize(int*, char***) {
    // Nearly every input is refused with an error line; keep the console quiet.
    Log::Init({}, Log::Level::Off);
    RegisterGameTemplates();
    return 0;
}

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    const std::string_view text(reinterpret_cast<const char*>(data), size);
    auto config = ParseLevelConfig(text, 1);
    if (config) {
        // Touch what readers touch, so that a record the loader accepted is also safe to use.
        for (int x = -1; x <= config->Width; ++x)
            for (int y = -1; y <= config->Height; ++y) (void)MapDataIsCell(*config, x, y);

        // A fresh scene per input, set up as the headless runner sets up its world; everything it
        // installs goes with it.
        auto scene = std::make_unique<Scene>();
        Scene::Use use(*scene);
        Random::InitState(1);
        Prefs::Use(PreferenceStore::Open(PreferenceStore::kInMemory));
        Screen::SetSize(1080, 1920);
        Platform::Use(std::make_unique<ScriptedPlatform>());
        Input::Attach(*scene);
        scene->CreateObject("Main Camera")->AddComponent<Camera>();
        scene->CreateObject("EventSystem")->AddComponent<EventSystem>();
        scene->CreateObject("GameConfig")->AddComponent<GameConfig>();
        MapMgr* map = scene->CreateObject("MapMgr")->AddComponent<MapMgr>();

        map->InitMapFromRecord(std::move(config), 1);
        for (int i = 0; i < 3; ++i) scene->Tick(kFrame);
        if (auto* board = map->LevObj ? map->LevObj->GetComponent<LevelsEntity>() : nullptr)
            DragFirstBlock(*scene, *board, size);
    }
    Log::ClearRecent();
    return 0;
}
