#pragma once
// Sprite: a picture by resource path, shared and immutable. Vector art (SVG) is rasterised by the
// renderer at the pixel size it is drawn; PNG pictures are scaled.
//
//   auto cell = Sprite::Load("sprites/blocks/cell");   // <assets>/sprites/blocks/cell.svg (or .png)
//   renderer->sprite = cell;
//
// World size: the picture's size in pixels divided by 100 (100 px per world unit), unless given.
// A missing picture logs one error with its path and loads as nullptr, which draws nothing.
#include <cstdint>
#include <functional>
#include <memory>
#include <string>
#include <string_view>

#include "engine/core/Math.h"

struct SDL_Surface;

namespace engine {

class Sprite {
public:
    static constexpr float kPixelsPerUnit = 100;

    // Cached by path: loading the same path again returns the same sprite (or nullptr again).
    static std::shared_ptr<const Sprite> Load(std::string_view path);
    // An SVG document held in memory; `name` is for messages. nullptr (and an error) when unreadable.
    static std::shared_ptr<const Sprite> FromSVG(std::string name, std::string svg);
    // A plain shape drawn in code, crisp at any size: white (tint it with the renderer's colour)
    // with corners of `radius` world units, optionally ringed by an `outline` of `outlineColor`.
    static std::shared_ptr<const Sprite> RoundedRect(Vec2 size, float radius = 0, float outline = 0,
                                                     Color outlineColor = Color::black());

    // The same picture with another world size, pivot, or slicing border.
    std::shared_ptr<const Sprite> WithSize(Vec2 worldSize) const;
    std::shared_ptr<const Sprite> WithPivot(Vec2 pivot) const;
    // Border in picture pixels (left, bottom, right, top) kept unstretched by sliced images. An SVG
    // can carry it on its root element as data-slice="l b r t".
    struct Border {
        float left = 0, bottom = 0, right = 0, top = 0;
        bool empty() const { return left <= 0 && bottom <= 0 && right <= 0 && top <= 0; }
    };
    std::shared_ptr<const Sprite> WithBorder(Border b) const;

    const std::string& name() const;
    Vec2 size() const { return size_; }            // world units
    Vec2 pivot() const { return pivot_; }          // 0..1 of the picture, (0.5, 0.5) the centre
    Vec2 pixelSize() const;                        // the picture's own size in pixels
    const Border& border() const { return border_; }

    // Identity of the picture data (shared by WithSize/WithPivot copies); raster caches key on it.
    uint64_t sourceId() const;
    // The picture as pixels of w x h (0 x 0: its own size); nullptr (and an error) on failure.
    // Raster pictures come at their own size whatever is asked. The caller frees the surface.
    SDL_Surface* Rasterise(int w, int h) const;
    bool isVector() const;

    struct Source;
    explicit Sprite(std::shared_ptr<const Source> src);

private:
    std::shared_ptr<const Source> src_;
    Vec2 size_{};
    Vec2 pivot_{0.5f, 0.5f};
    Border border_{};
};

using SpritePtr = std::shared_ptr<const Sprite>;

}  // namespace engine
