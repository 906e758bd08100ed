// ImGui drawn through an SDL renderer: colours land as ImGui packs them, clip rectangles cut,
// and an SDL texture passed as an ImTextureID is what an image shows.
#include <SDL.h>
#include <gtest/gtest.h>
#include <imgui.h>

#include "authoring/editor/ImGuiSDLRenderer.h"

namespace {

struct Pixel {
    int r, g, b;
    bool operator==(const Pixel&) const = default;
};

// The initialisers run in the order of declaration: the software renderer draws into `surface`, so
// the surface has to come first.
struct ImGuiOnSoftware : ::testing::Test {
    SDL_Surface* surface = SDL_CreateRGBSurfaceWithFormat(0, 64, 64, 32, SDL_PIXELFORMAT_ARGB8888);
    SDL_Renderer* sdl = SDL_CreateSoftwareRenderer(surface);
    ImGuiContext* context = ImGui::CreateContext();
    std::unique_ptr<authoring::ImGuiSDLRenderer> backend;

    void SetUp() override {
        ASSERT_NE(sdl, nullptr) << SDL_GetError();
        ImGuiIO& io = ImGui::GetIO();
        // With no ini file name ImGui neither loads nor saves window settings, so no run affects
        // the next.
        io.IniFilename = nullptr;
        // The same size as the surface, so one ImGui unit is one pixel and At() can take the
        // coordinates that were drawn with.
        io.DisplaySize = {64, 64};
        backend = std::make_unique<authoring::ImGuiSDLRenderer>(sdl);
        ASSERT_TRUE(backend->RebuildFonts());
        // Black is what the tests expect wherever nothing was drawn.
        SDL_SetRenderDrawColor(sdl, 0, 0, 0, 255);
        SDL_RenderClear(sdl);
    }
    void TearDown() override {
        // The backend goes while the ImGui context and the renderer it was built on still exist,
        // and the surface goes last because the renderer draws into it.
        backend.reset();
        ImGui::DestroyContext(context);
        SDL_DestroyRenderer(sdl);
        SDL_FreeSurface(surface);
    }
    Pixel At(int x, int y) {
        Uint32 px = 0;
        const SDL_Rect one{x, y, 1, 1};
        SDL_RenderReadPixels(sdl, &one, SDL_PIXELFORMAT_ARGB8888, &px, 4);
        // ARGB8888 holds alpha in the top byte, then red, green and blue: 0xFFC8280A gives 200,
        // 40, 10. Alpha is dropped.
        return {static_cast<int>((px >> 16) & 0xff), static_cast<int>((px >> 8) & 0xff), static_cast<int>(px & 0xff)};
    }
    template <typename F>
    void Draw(F&& draw) {
        // One whole ImGui frame. The foreground list needs no window, and GetDrawData() is valid
        // only after Render().
        ImGui::NewFrame();
        draw(*ImGui::GetForegroundDrawList());
        ImGui::Render();
        backend->Render(ImGui::GetDrawData());
    }
};

TEST_F(ImGuiOnSoftware, ColoursAndClipRectanglesAreKept) {
    Draw([](ImDrawList& dl) {
        dl.AddRectFilled({0, 0}, {32, 32}, IM_COL32(200, 40, 10, 255));
        dl.PushClipRect({40, 40}, {50, 50});
        // Asks for 32..64 both ways but the clip leaves 40..50, so (36, 36) and (55, 55) lie in
        // the rectangle and must still be black.
        dl.AddRectFilled({32, 32}, {64, 64}, IM_COL32(10, 220, 30, 255));
        dl.PopClipRect();
    });
    EXPECT_EQ(At(16, 16), (Pixel{200, 40, 10})) << "red first in ImGui's packing, red on the screen";
    EXPECT_EQ(At(45, 45), (Pixel{10, 220, 30}));
    EXPECT_EQ(At(36, 36), (Pixel{0, 0, 0})) << "outside its clip rectangle nothing is drawn";
    EXPECT_EQ(At(55, 55), (Pixel{0, 0, 0}));
    EXPECT_FALSE(SDL_RenderIsClipEnabled(sdl)) << "the renderer's clipping is given back";
}

TEST_F(ImGuiOnSoftware, AnSdlTextureIsAnImage) {
    SDL_Texture* t = SDL_CreateTexture(sdl, SDL_PIXELFORMAT_ARGB8888, SDL_TEXTUREACCESS_TARGET, 8, 8);
    ASSERT_NE(t, nullptr);
    SDL_SetRenderTarget(sdl, t);
    SDL_SetRenderDrawColor(sdl, 30, 60, 250, 255);
    SDL_RenderClear(sdl);
    // Back to the surface; otherwise the frame below would be drawn into the texture itself.
    SDL_SetRenderTarget(sdl, nullptr);
    Draw([t](ImDrawList& dl) { dl.AddImage(static_cast<ImTextureID>(t), {8, 8}, {24, 24}); });
    EXPECT_EQ(At(16, 16), (Pixel{30, 60, 250}));
    EXPECT_EQ(At(30, 30), (Pixel{0, 0, 0}));
    // Only after Draw(), whose draw data refers to the texture until it is rendered.
    SDL_DestroyTexture(t);
}

}  // namespace
