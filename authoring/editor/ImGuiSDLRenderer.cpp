#include "authoring/editor/ImGuiSDLRenderer.h"

#include <SDL.h>
#include <imgui.h>

#include <algorithm>
#include <cmath>
#include <cstddef>

#include "engine/core/Log.h"

namespace authoring {

ImGuiSDLRenderer::ImGuiSDLRenderer(SDL_Renderer* renderer) : renderer_(renderer) {
    ImGuiIO& io = ImGui::GetIO();
    io.BackendRendererName = "tintway_sdl_renderer";
    // Each command's vertex offset is applied to the pointers we hand SDL, so 16-bit indices
    // suffice for meshes of any size.
    io.BackendFlags |= ImGuiBackendFlags_RendererHasVtxOffset;
}

ImGuiSDLRenderer::~ImGuiSDLRenderer() {
    if (ImGui::GetCurrentContext() && ImGui::GetIO().Fonts->TexID == static_cast<ImTextureID>(fonts_))
        ImGui::GetIO().Fonts->SetTexID(nullptr);
    if (fonts_) SDL_DestroyTexture(fonts_);
}

bool ImGuiSDLRenderer::RebuildFonts() {
    ImGuiIO& io = ImGui::GetIO();
    unsigned char* pixels = nullptr;
    int w = 0, h = 0;
    io.Fonts->GetTexDataAsRGBA32(&pixels, &w, &h);
    if (fonts_) SDL_DestroyTexture(fonts_);
    // RGBA32 names the byte order ImGui writes (R first), whatever the machine's endianness.
    fonts_ = SDL_CreateTexture(renderer_, SDL_PIXELFORMAT_RGBA32, SDL_TEXTUREACCESS_STATIC, w, h);
    if (!fonts_) {
        engine::Log::Error("ImGui font atlas of {} x {} pixels: {}", w, h, SDL_GetError());
        io.Fonts->SetTexID(nullptr);
        return false;
    }
    SDL_UpdateTexture(fonts_, nullptr, pixels, w * 4);
    SDL_SetTextureBlendMode(fonts_, SDL_BLENDMODE_BLEND);
    SDL_SetTextureScaleMode(fonts_, SDL_ScaleModeLinear);
    io.Fonts->SetTexID(static_cast<ImTextureID>(fonts_));
    return true;
}

void ImGuiSDLRenderer::Render(const ImDrawData* data) {
    if (!data || !renderer_) return;
    if (!fonts_ && !RebuildFonts()) return;
    // The output may have more pixels than the window has points (HiDPI): draw at that scale.
    const ImVec2 scale = data->FramebufferScale;
    const float fbW = data->DisplaySize.x * scale.x, fbH = data->DisplaySize.y * scale.y;
    if (fbW <= 0 || fbH <= 0) return;

    SDL_Rect oldViewport{}, oldClip{};
    SDL_RenderGetViewport(renderer_, &oldViewport);
    const bool hadClip = SDL_RenderIsClipEnabled(renderer_) == SDL_TRUE;
    SDL_RenderGetClipRect(renderer_, &oldClip);
    float oldScaleX = 1, oldScaleY = 1;
    SDL_RenderGetScale(renderer_, &oldScaleX, &oldScaleY);
    SDL_BlendMode oldBlend = SDL_BLENDMODE_NONE;
    SDL_GetRenderDrawBlendMode(renderer_, &oldBlend);

    auto resetState = [&] {
        SDL_RenderSetViewport(renderer_, nullptr);
        SDL_RenderSetScale(renderer_, scale.x, scale.y);
        SDL_RenderSetClipRect(renderer_, nullptr);
    };
    resetState();

    const ImVec2 origin = data->DisplayPos;
    for (int n = 0; n < data->CmdListsCount; ++n) {
        const ImDrawList* list = data->CmdLists[n];
        const ImDrawVert* vertices = list->VtxBuffer.Data;
        const ImDrawIdx* indices = list->IdxBuffer.Data;
        for (const ImDrawCmd& cmd : list->CmdBuffer) {
            if (cmd.UserCallback) {
                if (cmd.UserCallback == ImDrawCallback_ResetRenderState) resetState();
                else cmd.UserCallback(list, &cmd);
                continue;
            }
            // Clip in the renderer's logical units (SDL scales the rectangle with the render scale),
            // cut to the display.
            const float x0 = std::max(cmd.ClipRect.x - origin.x, 0.0f);
            const float y0 = std::max(cmd.ClipRect.y - origin.y, 0.0f);
            const float x1 = std::min(cmd.ClipRect.z - origin.x, data->DisplaySize.x);
            const float y1 = std::min(cmd.ClipRect.w - origin.y, data->DisplaySize.y);
            if (x1 <= x0 || y1 <= y0) continue;
            const SDL_Rect clip{static_cast<int>(std::floor(x0)), static_cast<int>(std::floor(y0)),
                                static_cast<int>(std::ceil(x1) - std::floor(x0)),
                                static_cast<int>(std::ceil(y1) - std::floor(y0))};
            SDL_RenderSetClipRect(renderer_, &clip);

            // Positions are in display points from DisplayPos; ours start at 0, the usual single
            // viewport, so vertices go as they are. The colour is packed R, G, B, A in memory,
            // SDL_Color's layout.
            const ImDrawVert* v = vertices + cmd.VtxOffset;
            const auto* base = reinterpret_cast<const char*>(v);
            const int stride = static_cast<int>(sizeof(ImDrawVert));
            SDL_RenderGeometryRaw(renderer_, static_cast<SDL_Texture*>(cmd.GetTexID()),
                                  reinterpret_cast<const float*>(base + offsetof(ImDrawVert, pos)), stride,
                                  reinterpret_cast<const SDL_Color*>(base + offsetof(ImDrawVert, col)), stride,
                                  reinterpret_cast<const float*>(base + offsetof(ImDrawVert, uv)), stride,
                                  list->VtxBuffer.Size - static_cast<int>(cmd.VtxOffset), indices + cmd.IdxOffset,
                                  static_cast<int>(cmd.ElemCount), static_cast<int>(sizeof(ImDrawIdx)));
        }
    }

    SDL_RenderSetScale(renderer_, oldScaleX, oldScaleY);
    SDL_RenderSetViewport(renderer_, &oldViewport);
    SDL_RenderSetClipRect(renderer_, hadClip ? &oldClip : nullptr);
    SDL_SetRenderDrawBlendMode(renderer_, oldBlend);
}

}  // namespace authoring
