#pragma once
// 2D affine maps (local space -> output pixels, y up) for the sprite pass and the UI: the scene
// graph's own composition (engine/core/Affine.h), so sprites sit exactly where their transforms
// and colliders are.
#include "engine/core/Affine.h"
#include "engine/render/Rect.h"

namespace engine::detail {

using Affine = engine::Affine;

}  // namespace engine::detail
