/*
 * Finds the swatch colour of each colour number by reading the block art itself. ReadArtColours
 * starts from Shape's tint table and overwrites entries 1 to 13 with what MainColour finds, so a
 * picture that fails leaves its tint in place. GameColours does this on its first call and hands
 * out the same table afterwards.
 */
#include "authoring/editor/GameColours.h"

#include <SDL.h>
#include <SDL_image.h>

#include <map>

#include "authoring/layout/Shape.h"
#include "engine/core/Log.h"
#include "engine/resources/Resources.h"

namespace authoring {

namespace {

// The colour of most opaque pixels of a picture: a block's face, whatever lies on it.
bool MainColour(const std::string& file, engine::Color& out) {
    SDL_Surface* loaded = IMG_Load(file.c_str());
    if (!loaded) return false;
    SDL_Surface* s = SDL_ConvertSurfaceFormat(loaded, SDL_PIXELFORMAT_RGBA32, 0);
    SDL_FreeSurface(loaded);
    if (!s) return false;
    std::map<Uint32, int> count;
    SDL_LockSurface(s);
    for (int y = 0; y < s->h; ++y) {
        // Rows are stepped by pitch, since SDL may pad a row beyond w * 4 bytes.
        const auto* row = static_cast<const Uint8*>(s->pixels) + static_cast<ptrdiff_t>(y) * s->pitch;
        for (int x = 0; x < s->w; ++x) {
            const Uint8* p = row + x * 4;
            // Partly transparent pixels, such as smoothed edges, are not counted. The key packs
            // the bytes as 0xRRGGBB: 255, 128, 0 becomes 0xFF8000, which the shifts below take
            // apart again.
            if (p[3] == 255) ++count[static_cast<Uint32>(p[0]) << 16 | static_cast<Uint32>(p[1]) << 8 | p[2]];
        }
    }
    SDL_UnlockSurface(s);
    SDL_FreeSurface(s);
    // A picture without one opaque pixel fails here, with `out` untouched.
    if (count.empty()) return false;
    auto best = count.begin();
    for (auto it = count.begin(); it != count.end(); ++it)
        if (it->second > best->second) best = it;
    out = engine::Color::FromBytes(static_cast<int>(best->first >> 16), static_cast<int>(best->first >> 8 & 255),
                                   static_cast<int>(best->first & 255));
    return true;
}

}  // namespace

std::array<engine::Color, 15> ReadArtColours(const std::string& assetsFolder) {
    std::array<engine::Color, 15> t = Shape::wallColors();
    for (int c = 1; c <= 13; ++c) {
        const std::string file = assetsFolder + "/sprites/blocks/shape1_c" + std::to_string(c) + ".svg";
        if (!MainColour(file, t[static_cast<size_t>(c)]))
            engine::Log::Warning("editor: no colour from {} ({}): the tint table's", file, IMG_GetError());
    }
    return t;
}

const std::array<engine::Color, 15>& GameColours() {
    static const std::array<engine::Color, 15> table = ReadArtColours(engine::Resources::DefaultRoot());
    return table;
}

std::string ColourName(int colour) {
    static const char* const names[] = {"none",      "blue",      "purple", "lime", "yellow", "pink", "orange", "royal blue",
                                        "green",     "sea green", "turquoise", "grey", "red",  "brown", "wall"};
    if (colour < 0 || colour > 14) return "color" + std::to_string(colour);
    return names[colour];
}

}  // namespace authoring
