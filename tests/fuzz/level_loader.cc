// Feeds arbitrary bytes to the level loader: it must refuse or accept, never crash or leak.
#include <cstddef>
#include <cstdint>
#include <string_view>

#include "engine/core/Log.h"
#include "game/Shape/LevelConfigReader.h"

extern "C" int LLVMFuzzerInitialize(int*, char***) {
    // Nearly every input is refused with an error line; keep the console quiet.
    engine::Log::Init({}, engine::Log::Level::Off);
    return 0;
}

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    const std::string_view text(reinterpret_cast<const char*>(data), size);
    if (const auto config = ParseLevelConfig(text, 1)) {
        // Touch what readers touch, so that a record the loader accepted is also safe to use.
        for (int x = -1; x <= config->Width; ++x)
            for (int y = -1; y <= config->Height; ++y) (void)MapDataIsCell(*config, x, y);
        for (const CWallData& w : config->wallDatas)
            for (const PointVer3& p : w.DoorPoint) (void)p.XInt();
    }
    engine::Log::ClearRecent();
    return 0;
}
