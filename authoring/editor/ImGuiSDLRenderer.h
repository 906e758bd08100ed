#pragma once
// Dear ImGui drawn through an SDL_Renderer (any of SDL's renderers, the software one included):
// the font atlas becomes an SDL texture and every draw list is sent with SDL_RenderGeometryRaw
// under its clip rectangle. An ImTextureID is an SDL_Texture*, so ImGui::Image shows any SDL
// texture (the editor's viewport). One per ImGui context; the context must outlive it.
struct SDL_Renderer;
struct SDL_Texture;
struct ImDrawData;

namespace authoring {

class ImGuiSDLRenderer {
public:
    explicit ImGuiSDLRenderer(SDL_Renderer* renderer);
    ~ImGuiSDLRenderer();
    ImGuiSDLRenderer(const ImGuiSDLRenderer&) = delete;
    ImGuiSDLRenderer& operator=(const ImGuiSDLRenderer&) = delete;

    // Builds the font atlas into a texture; called by the first Render, and again after the
    // fonts changed (or the renderer dropped its textures). False when SDL refuses the texture.
    bool RebuildFonts();
    // Draws a frame's data into the renderer's current target. The viewport, clip rectangle,
    // scale and draw blend mode are restored afterwards.
    void Render(const ImDrawData* data);

private:
    SDL_Renderer* renderer_;
    SDL_Texture* fonts_ = nullptr;
};

}  // namespace authoring
