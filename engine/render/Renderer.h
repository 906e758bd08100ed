#pragma once
// Draws a scene: the view of the camera on the object "Main Camera" (every active, enabled
// SpriteRenderer, by sorting order, then depth, farther first; camera-mode canvases among them by
// their sorting order), then every overlay canvas. Works on a window's SDL renderer or off-screen
// (software, no display needed), and writes the last frame to a PNG file.
#include <cstddef>
#include <memory>
#include <string>

#include "engine/core/Math.h"

struct SDL_Renderer;

namespace engine {

class Scene;

class Renderer {
public:
    // Draws through an existing SDL renderer (a window's); does not own it.
    explicit Renderer(SDL_Renderer* sdl);
    // An off-screen software target of w x h pixels; needs neither a display nor SDL video.
    static std::unique_ptr<Renderer> CreateOffscreen(int w, int h);
    ~Renderer();
    Renderer(const Renderer&) = delete;
    Renderer& operator=(const Renderer&) = delete;

    // Clears and draws one frame of the scene (does not present), over the whole of the renderer's
    // current target: a target texture when one is set, else the output.
    void Render(Scene& scene);
    // The same, but only when the frame differs from the one drawn last (other copies of other
    // textures, a new background, size or target) or `force` (the window was exposed): true when
    // it drew, so the frame is to be presented; false when the output already shows it.
    bool RenderChanged(Scene& scene, bool force = false);
    // Shows the frame on a window renderer; nothing off-screen.
    void Present();
    // Writes the pixels of the last frame; false (and an error in the log) when it cannot.
    bool SavePNG(const std::string& path);
    // After SDL_RENDER_TARGETS_RESET / SDL_RENDER_DEVICE_RESET: cached textures are rebuilt.
    void OnTargetsReset();
    // Output size in pixels (a HiDPI window's output is larger than its window size).
    int width() const;
    int height() const;

    SDL_Renderer* sdl() const;

    // One pixel of the last frame, (0, 0) the bottom-left as screen positions; clear when outside.
    Color ReadPixel(int x, int y) const;
    // Bytes held by cached textures (sprites and text rasterised at their drawn sizes).
    size_t textureBytes() const;

private:
    struct Impl;
    std::unique_ptr<Impl> impl_;
};

}  // namespace engine
