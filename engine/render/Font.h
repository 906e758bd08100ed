#pragma once
// The font all text is drawn with. Text may be Chinese, so a CJK font is looked for:
// $<envPrefix>FONT (the product's prefix; a .ttf, .otf or .ttc file; its bold from
// $<envPrefix>FONT_BOLD when that names a file, else made bold by the renderer) when set, else fontconfig's
// match for "Noto Sans CJK SC" if it covers Chinese, else any font covering Chinese, else whatever font
// fontconfig returns (a warning: Chinese will not show), else none (an error, once; no text drawn).
#include <string>

namespace engine {

struct FontFile {
    std::string path;        // empty: no font
    int index = 0;           // face within a collection (.ttc)
    bool syntheticBold = false;  // no bold face found: the regular face is emboldened
    std::string family;
};

namespace Font {
const FontFile& Regular();
const FontFile& Bold();
// Looks again (after $<envPrefix>FONT changed) and closes the open fonts.
void Reset();
}  // namespace Font

}  // namespace engine
