#pragma once
// Where text sits in its box: upper/middle/lower by left/center/right.
namespace engine {

enum class TextAnchor { UpperLeft, UpperCenter, UpperRight, MiddleLeft, MiddleCenter, MiddleRight, LowerLeft, LowerCenter, LowerRight };

// 0 left, 0.5 centre, 1 right; 1 top, 0.5 middle, 0 bottom.
constexpr float HorizontalOf(TextAnchor a) { return static_cast<float>(static_cast<int>(a) % 3) * 0.5f; }
constexpr float VerticalOf(TextAnchor a) { return 1.0f - static_cast<float>(static_cast<int>(a) / 3) * 0.5f; }

}  // namespace engine
