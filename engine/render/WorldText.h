#pragma once
// A text label in the world (count labels on blocks and doors), drawn in the camera pass. Same
// text and "<sprite=N>" markup as the UI Text; sizes in world units.
#include <string>

#include "engine/render/TextAnchor.h"
#include "engine/render/WorldGraphic.h"
#include "engine/render/detail/TextLayout.h"

namespace engine {

class WorldText : public WorldGraphic {
public:
    std::string text;                              // UTF-8, "\n" breaks lines
    float fontSize = 0.5f;                         // em size, world units
    Color color = Color::white();
    TextAnchor alignment = TextAnchor::MiddleCenter;  // which point of the text sits on the object
    bool bold = false;
    bool outline = false;
    Color outlineColor = Color::black();
    float outlineWidth = 0.08f;                    // fraction of fontSize
    float lineSpacing = 1;
    float wrapWidth = 0;                           // world units; 0: break only at "\n"

    void Paint(detail::Painter& p, const detail::Affine& worldToScreen) override;

private:
    detail::LayoutCache layout_;
};

}  // namespace engine
