#pragma once
// Open TTF fonts by face (0 regular, 1 bold) and outline width, resized on demand.
#include <cstdint>

typedef struct _TTF_Font TTF_Font;

namespace engine::detail {

enum FontFace { kRegular = 0, kBold = 1 };

// The font at `px` pixels (em size), with an outline of `outline` pixels; nullptr without a font.
TTF_Font* FontAt(int face, int outline, int px);
// Bumped by Font::Reset so caches of rendered text can tell their textures are stale.
uint64_t FontGeneration();
// Initialises SDL_ttf and SDL_image once per process.
void InitLibraries();

}  // namespace engine::detail
