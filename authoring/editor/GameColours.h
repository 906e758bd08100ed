#pragma once
// The colours the editor shows for a ColorType: the ones the board's art is drawn in, so a swatch
// in the palette looks like the block it places.
#include <array>
#include <string>

#include "engine/core/Math.h"

namespace authoring {

// By colour number 0..14: 1..13 the face of the game's block art (the colour most of its pixels
// have), 14 the wall, 0 white. Read once from the art in `assetsFolder`; a colour whose art cannot
// be read keeps the layout's tint table.
const std::array<engine::Color, 15>& GameColours();
std::array<engine::Color, 15> ReadArtColours(const std::string& assetsFolder);

// A designer's name for a colour ("grey" for 11), "colorK" past the table.
std::string ColourName(int colour);

}  // namespace authoring
