/*
 * Runs the level editor's window: SDL events come in, ImGui lays out the panels, and the board's
 * scene is drawn into a texture shown between them. Frame drives it: it drains the events through
 * HandleEvent and Key, builds the interface with Layout, and draws when asked to or when something
 * changed. Edits go through action methods that call the LevelDocument, drop the stored solution
 * once the board has changed, and report through Say. While play_ is set, the viewport shows a
 * PlaySession built from an export of the document and sends the pointer to it.
 */
#include "authoring/editor/Editor.h"

#include <SDL.h>
#include <SDL_image.h>
#include <backends/imgui_impl_sdl.h>
#include <imgui.h>

#include <algorithm>
#include <cmath>
#include <cstring>
#include <filesystem>

#include "authoring/editor/Checks.h"
#include "authoring/editor/GameColours.h"
#include "authoring/editor/ImGuiSDLRenderer.h"
#include "authoring/editor/PlaySession.h"
#include "authoring/layout/Shape.h"
#include "authoring/layout/mapchild.h"
#include "authoring/layout/textall.h"
#include "engine/core/Log.h"
#include "engine/core/Scene.h"
#include "engine/render/Camera.h"
#include "engine/render/Font.h"
#include "engine/render/Renderer.h"
#include "engine/render/Screen.h"
#include "game/Config/GameLevelConfigQuib.h"

using engine::Vec2;
using engine::Vec2Int;

namespace authoring {

namespace {

constexpr float kPaletteWidth = 300;
constexpr float kInspectorWidth = 380;
constexpr float kStatusHeight = 58;
constexpr float kFontSize = 16;
constexpr int kSettleFrames = 4;  // drawn after input: ImGui's hover and active states catch up
constexpr float kMinBoard = 240;  // the board's least width beside the panels (points)
// The least width Layout leaves each side panel, in points.
constexpr float kMinPanel = 150;

// The palette's tools by their keys.
struct ToolKey {
    int key;
    Tool tool;
    const char* label;
};
// Key looks tools up here and WithKey takes tooltips from it. Cell, Bend, Guide and Glue have no
// entry, so their tooltips show no key.
constexpr ToolKey kToolKeys[] = {{SDLK_v, Tool::Select, "V"}, {SDLK_b, Tool::Block, "B"},    {SDLK_w, Tool::Wall, "W"},
                                 {SDLK_d, Tool::Door, "D"},   {SDLK_o, Tool::Obstacle, "O"}, {SDLK_g, Tool::Gate, "G"},
                                 {SDLK_e, Tool::Erase, "E"}};

std::string WithKey(const std::string& text, Tool t) {
    for (const ToolKey& k : kToolKeys)
        if (k.tool == t) return text + "  (" + k.label + ")";
    return text;
}

// The arrows are among the keys HandleEvent lets repeat while held, so holding one keeps nudging
// the selection.
bool IsArrow(int sym) { return sym == SDLK_LEFT || sym == SDLK_RIGHT || sym == SDLK_UP || sym == SDLK_DOWN; }

ImU32 Rgb(int r, int g, int b, int a = 255) { return IM_COL32(r, g, b, a); }

// The game's colour of a ColorType, for swatches and previews.
ImU32 Swatch(int colour, int alpha = 255) {
    // The clamp keeps an odd colour number from indexing past the table: 20 is shown as 14, and -1
    // as 0.
    const engine::Color c = GameColours()[static_cast<size_t>(std::clamp(colour, 0, 14))];
    return IM_COL32(static_cast<int>(c.r * 255), static_cast<int>(c.g * 255), static_cast<int>(c.b * 255), alpha);
}

const ImU32 kWallColour = Rgb(191, 201, 184);
const ImU32 kStoneColour = Rgb(120, 116, 110);

// Cells of a catalogue entry drawn into a box, the anchor at the bottom left.
void DrawCells(ImDrawList* dl, ImVec2 min, ImVec2 max, const BlockShapeMapQuib* e, ImU32 fill) {
    // A kind missing from the catalogue has no cells to draw, so its button stays blank.
    if (!e) return;
    const float w = max.x - min.x, h = max.y - min.y;
    // The tighter direction sets the cell size: a 3 x 2 shape in a 28-point square gets 28 / 3 =
    // 9.3 points a cell, not 14. The lower bound of 1 keeps the division from meeting zero.
    const float cell = std::min(w / static_cast<float>(std::max(e->width, 1)), h / static_cast<float>(std::max(e->height, 1)));
    const float ox = min.x + (w - cell * static_cast<float>(e->width)) / 2;
    // The screen's y grows downwards, so `oy` is the bottom edge of the centred drawing and the
    // rows are counted upwards from it.
    const float oy = max.y - (h - cell * static_cast<float>(e->height)) / 2;
    // Offsets are relative to the anchor and may be negative. Taking off the least one moves them
    // to start at 0: -1..1 becomes 0..2.
    int minX = 0, minY = 0;
    for (Vec2Int d : e->lisPos) {
        minX = std::min(minX, d.x);
        minY = std::min(minY, d.y);
    }
    for (Vec2Int d : e->lisPos) {
        const float x = ox + static_cast<float>(d.x - minX) * cell, y = oy - static_cast<float>(d.y - minY + 1) * cell;
        dl->AddRectFilled({x + 1, y + 1}, {x + cell - 1, y + cell - 1}, fill, cell * 0.18f);
    }
}

// A square palette button with a drawn preview; true when clicked.
template <typename Draw>
bool PreviewButton(const char* id, bool selected, float size, const char* tooltip, Draw&& draw) {
    // The inner buttons share the label "b", so the pushed id is what keeps two of them in one
    // panel apart.
    ImGui::PushID(id);
    const ImVec2 min = ImGui::GetCursorScreenPos();
    // The invisible button comes first because it reserves the space and gives the hover state
    // that picks the background colour; the painting then goes over its rectangle.
    const bool clicked = ImGui::InvisibleButton("b", {size, size});
    const bool hovered = ImGui::IsItemHovered();
    ImDrawList* dl = ImGui::GetWindowDrawList();
    const ImVec2 max{min.x + size, min.y + size};
    dl->AddRectFilled(min, max, selected ? Rgb(70, 96, 140) : hovered ? Rgb(58, 62, 72) : Rgb(44, 47, 55), 5);
    if (selected) dl->AddRect(min, max, Rgb(255, 214, 92), 5, 0, 2);
    // The preview gets the box less 5 points on each side, so a 38-point button leaves 28 to draw
    // in.
    draw(dl, ImVec2{min.x + 5, min.y + 5}, ImVec2{max.x - 5, max.y - 5});
    if (hovered && tooltip) ImGui::SetTooltip("%s", tooltip);
    ImGui::PopID();
    return clicked;
}

// Lays buttons out in rows filling the panel's width.
void NextInRow(float size) {
    // Call it between two buttons: it first moves beside the last one, then starts a new row if
    // the next button would pass the right edge. Callers leave it out after their last button.
    const float right = ImGui::GetWindowPos().x + ImGui::GetWindowContentRegionMax().x;
    ImGui::SameLine();
    if (ImGui::GetCursorScreenPos().x + size > right) ImGui::NewLine();
}

bool ColourRow(const char* id, int& colour, int count = 13) {
    bool changed = false;
    // The door and block rows use the same inner ids, "color1" and so on; this outer id keeps them
    // apart.
    ImGui::PushID(id);
    for (int c = 1; c <= count; ++c) {
        const std::string id = "color" + std::to_string(c);
        const std::string tip = id + " " + ColourName(c);
        if (PreviewButton(id.c_str(), colour == c, 24, tip.c_str(), [c](ImDrawList* dl, ImVec2 a, ImVec2 b) {
                dl->AddRectFilled({a.x - 2, a.y - 2}, {b.x + 2, b.y + 2}, Swatch(c), 4);
            })) {
            colour = c;
            changed = true;
        }
        // No move after the last swatch, so what the caller adds next starts on its own line.
        if (c < count) NextInRow(24);
    }
    ImGui::PopID();
    return changed;
}

void Section(const char* title) {
    ImGui::Spacing();
    ImGui::PushStyleColor(ImGuiCol_Text, Rgb(255, 214, 92));
    ImGui::TextUnformatted(title);
    ImGui::PopStyleColor();
    ImGui::Separator();
}

// Needs a current ImGui context, because the style it changes belongs to that context.
void ApplyStyle() {
    ImGui::StyleColorsDark();
    ImGuiStyle& s = ImGui::GetStyle();
    s.WindowRounding = 0;
    s.FrameRounding = 4;
    s.GrabRounding = 4;
    s.TabRounding = 4;
    s.WindowBorderSize = 0;
    s.FramePadding = {7, 4};
    s.ItemSpacing = {6, 5};
    s.WindowPadding = {10, 8};
    ImVec4* c = s.Colors;
    c[ImGuiCol_WindowBg] = ImVec4(0.13f, 0.14f, 0.17f, 1);
    c[ImGuiCol_ChildBg] = ImVec4(0.11f, 0.12f, 0.14f, 1);
    c[ImGuiCol_MenuBarBg] = ImVec4(0.10f, 0.11f, 0.13f, 1);
    c[ImGuiCol_TitleBg] = c[ImGuiCol_TitleBgActive] = ImVec4(0.10f, 0.11f, 0.13f, 1);
    c[ImGuiCol_Header] = ImVec4(0.22f, 0.30f, 0.45f, 1);
    c[ImGuiCol_HeaderHovered] = ImVec4(0.27f, 0.37f, 0.55f, 1);
    c[ImGuiCol_HeaderActive] = ImVec4(0.30f, 0.42f, 0.62f, 1);
    c[ImGuiCol_Button] = ImVec4(0.22f, 0.30f, 0.45f, 1);
    c[ImGuiCol_ButtonHovered] = ImVec4(0.28f, 0.39f, 0.58f, 1);
    c[ImGuiCol_ButtonActive] = ImVec4(0.33f, 0.46f, 0.68f, 1);
    c[ImGuiCol_FrameBg] = ImVec4(0.21f, 0.23f, 0.28f, 1);
    c[ImGuiCol_FrameBgHovered] = ImVec4(0.26f, 0.29f, 0.35f, 1);
    c[ImGuiCol_TableRowBg] = ImVec4(0, 0, 0, 0);
    c[ImGuiCol_TableRowBgAlt] = ImVec4(1, 1, 1, 0.035f);
    c[ImGuiCol_CheckMark] = ImVec4(1.0f, 0.84f, 0.36f, 1);
    c[ImGuiCol_SliderGrab] = ImVec4(1.0f, 0.84f, 0.36f, 1);
    c[ImGuiCol_Separator] = ImVec4(0.25f, 0.27f, 0.32f, 1);
}

}  // namespace

// The order matters: the context exists before its IO and style are touched, the fonts are chosen
// before the backend builds its font texture, and the document exists before the size fields are
// read from it. FindRecovery comes last, when the document and the folders are set.
Editor::Editor(SDL_Window* window, SDL_Renderer* renderer, EditorOptions options)
    : window_(window), sdl_(renderer), options_(std::move(options)) {
    IMGUI_CHECKVERSION();
    imgui_ = ImGui::CreateContext();
    ImGuiIO& io = ImGui::GetIO();
    io.IniFilename = nullptr;  // the layout is fixed: nothing to remember between runs
    io.ConfigFlags |= ImGuiConfigFlags_NavEnableKeyboard;
    ApplyStyle();
    ImGui_ImplSDL2_InitForSDLRenderer(window_);
    backend_ = std::make_unique<ImGuiSDLRenderer>(sdl_);
    LoadFonts();
    backend_->RebuildFonts();
    renderer_ = std::make_unique<engine::Renderer>(sdl_);
    doc_ = std::make_unique<LevelDocument>();
    sizeW_ = doc_->width();
    sizeH_ = doc_->height();
    Say("new board " + std::to_string(sizeW_) + " x " + std::to_string(sizeH_));
    if (options_.userFolder.empty()) options_.userFolder = UserFolder();
    // Without a config folder the list of recent files is not loaded from disk.
    if (!options_.configFolder.empty()) recent_.Load((std::filesystem::path(options_.configFolder) / "recent-files").string());
    FindRecovery();
}

Editor::~Editor() {
    // A run that ends as it should leaves no recovery file: what was not saved was let go.
    RemoveRecovery();
    // The session, the document, the textures and the render backend go first, then ImGui's
    // platform backend, and last the context they worked in. The window and the SDL renderer came
    // in from outside and are left to their owner.
    play_.reset();
    doc_.reset();
    renderer_.reset();
    if (viewTex_) SDL_DestroyTexture(viewTex_);
    backend_.reset();
    ImGui_ImplSDL2_Shutdown();
    ImGui::DestroyContext(imgui_);
}

void Editor::LoadFonts() {
    ImGuiIO& io = ImGui::GetIO();
    const engine::FontFile& f = engine::Font::Regular();
    // With no font file the built-in one is used at its own size, and the range and scale work
    // below is skipped.
    if (f.path.empty()) {
        engine::Log::Warning("no font for the editor: ImGui's own, without Chinese");
        io.Fonts->AddFontDefault();
        return;
    }
    // Latin, the common simplified Chinese set, and every character of the names the editor shows
    // (a few of the enumerations' characters are outside the common set).
    ImFontGlyphRangesBuilder b;
    b.AddRanges(io.Fonts->GetGlyphRangesDefault());
    b.AddRanges(io.Fonts->GetGlyphRangesChineseSimplifiedCommon());
    // The names come from the enumerations themselves, so a new member's characters enter the
    // atlas without a change here.
    for (const EnumInfo* e : {&ColorTypes(), &ShapeTypes(), &ObsTypes(), &WallTypeNames(), &ArrowTypes(), &DebuffTypes(),
                              &WalkEnums(), &MoveDirections()})
        for (const EnumMember& m : e->members) b.AddText(m.name.c_str());
    b.AddText("是否有叠加图形是否是星座图形是否是炸弹图形连接图形是否引导是否冰冻冰冻数量可行走生成图形或障碍物重新生成游戏时长墙门格拐角障碍物通道引导洞选择删除画笔属性关卡选中机械星覆盖·✓⚠▶■…");
    ImVector<ImWchar> ranges;
    b.BuildRanges(&ranges);
    // ImGui keeps the pointer to the ranges until the atlas is built, which happens after this
    // function returns. They are therefore copied into a member rather than left in the local
    // vector.
    glyphRanges_.assign(ranges.begin(), ranges.end());
    // On a HiDPI output the glyphs are rasterised at the output's pixels and drawn back at points.
    int ww = 0, wh = 0, ow = 0, oh = 0;
    SDL_GetWindowSize(window_, &ww, &wh);
    SDL_GetRendererOutputSize(sdl_, &ow, &oh);
    // A 1440-point window on a 2880-pixel output gives scale 2: glyphs are made at 32 pixels and
    // drawn at half that, 16 points. An unknown or equal size gives 1.
    const float scale = ww > 0 && ow > ww ? static_cast<float>(ow) / static_cast<float>(ww) : 1.0f;
    io.FontGlobalScale = 1.0f / scale;
    ImFontConfig cfg;
    cfg.FontNo = f.index;
    cfg.OversampleH = 1;  // CJK at this size reads well without; keeps the atlas small
    cfg.PixelSnapH = true;
    // If the file does not load, the global scale goes back to 1, since the built-in font is not
    // enlarged and would otherwise be drawn too small.
    if (!io.Fonts->AddFontFromFileTTF(f.path.c_str(), kFontSize * scale, &cfg, glyphRanges_.data())) {
        engine::Log::Warning("editor font {} could not be loaded: ImGui's own", f.path);
        io.FontGlobalScale = 1;
        io.Fonts->AddFontDefault();
    }
}

// Besides the log entry, a new text makes NeedsFrame true, so the status bar is drawn again even
// when the board did not change.
void Editor::Say(std::string text) {
    message_ = std::move(text);
    engine::Log::Info("editor: {}", message_);
}

// ---- actions ----

bool Editor::New(int w, int h) {
    // Play stops first, even if the size is then refused.
    StopPlay();
    std::string why;
    // Say returns nothing, so the comma reports the reason and yields false in one statement. The
    // methods below use the same form. A refusal leaves the solution and the size fields as they
    // were.
    if (!doc_->New(w, h, why)) return Say(why), false;
    solve_.reset();
    sizeW_ = w;
    sizeH_ = h;
    seconds_ = doc_->seconds();
    Say("new board " + std::to_string(w) + " x " + std::to_string(h));
    return true;
}

bool Editor::Open(const std::string& path) {
    StopPlay();
    std::string why;
    if (!doc_->Open(path, why)) return Say(why), false;
    // The old solution's drags belong to the board just replaced.
    solve_.reset();
    sizeW_ = doc_->width();
    sizeH_ = doc_->height();
    seconds_ = doc_->seconds();
    Opened(path);
    // The status bar has room for one note, so it shows the first and counts the others: three
    // notes give the first and "and 2 more".
    const auto& notes = doc_->openNotes();
    if (notes.empty()) Say("opened " + path);
    else Say("opened " + path + "; not kept: " + notes.front() + (notes.size() > 1 ? " (and " + std::to_string(notes.size() - 1) + " more, in the log)" : ""));
    return true;
}

bool Editor::Undo() {
    if (!doc_->Undo()) return Say("nothing to undo"), false;
    // The step taken back may have been a resize, so the size fields are read from the document
    // again; otherwise they would offer the old size as a change.
    solve_.reset();
    sizeW_ = doc_->width();
    sizeH_ = doc_->height();
    Say("undone");
    return true;
}

bool Editor::Redo() {
    if (!doc_->Redo()) return Say("nothing to redo"), false;
    solve_.reset();
    sizeW_ = doc_->width();
    sizeH_ = doc_->height();
    Say("redone");
    return true;
}

void Editor::SetBrush(const Brush& b) {
    // The values are taken as given. Callers that switch tools bring the shared length and kind
    // into range first.
    brush_ = b;
    // What a click does now, in the status bar.
    switch (b.tool) {
    case Tool::Select: Say("click a piece to inspect it, drag it to move it; R turns it, Delete removes it"); break;
    case Tool::Erase: Say("click a piece to remove it"); break;
    case Tool::Cell: Say("click or drag over cells"); break;
    case Tool::Wall: Say("click the frame to wall it again (doors under it go)"); break;
    case Tool::Door: Say("click the frame, or a row or column, to cut a door; R turns the side"); break;
    case Tool::Bend: Say("click a cell to place the bend; R turns it within its group"); break;
    case Tool::Guide: Say("click the cell the guide's hand starts on"); break;
    default: Say("click a cell to place; right-click removes"); break;
    }
}

bool Editor::Place(Vec2Int at) {
    std::string m;
    // Apply does the work and fills in the message. A select click counts as success even though
    // it changes nothing, and it keeps the solution.
    const bool changed = doc_->Apply(brush_, at, m);
    if (changed) solve_.reset();
    Say(m);
    return changed || brush_.tool == Tool::Select;
}

bool Editor::SelectAt(Vec2Int at) {
    // Selecting does not alter the board, so the stored solution stays.
    const bool any = doc_->Select(at);
    Say(any ? std::string("selected ") + PieceKindName(doc_->selected().kind) : "nothing there");
    return any;
}

bool Editor::RemoveAt(Vec2Int at) {
    std::string m;
    const bool ok = doc_->RemoveAt(at, m);
    if (ok) solve_.reset();
    Say(m);
    return ok;
}

bool Editor::MoveSelection(Vec2Int delta) {
    std::string m;
    const bool ok = doc_->MoveSelected(delta, m);
    if (ok) solve_.reset();
    // An empty message is not said, so that the status bar keeps its last text.
    if (!m.empty()) Say(m);
    return ok;
}

bool Editor::RemoveSelection() {
    std::string m;
    const bool ok = doc_->RemoveSelected(m);
    if (ok) solve_.reset();
    Say(m);
    return ok;
}

// Shared last step of the clipboard edits: after a change the stored drags no longer fit the
// board, so the solution goes.
void Editor::Edited(bool changed) {
    if (changed) solve_.reset();
}

bool Editor::SelectBox(Vec2Int a, Vec2Int b, bool add) {
    const int n = doc_->SelectBox(a, b, add);
    // The message counts the whole selection, not just what this box caught. When adding, a box
    // that catches nothing still succeeds as long as earlier pieces remain selected.
    const size_t all = doc_->selectedAll().size();
    Say(all ? "selected " + std::to_string(all) + (all == 1 ? " piece" : " pieces") : "no piece lies wholly in the box");
    return n > 0 || (add && all > 0);
}

bool Editor::SelectAdd(Vec2Int at) {
    const bool any = doc_->SelectAdd(at);
    const size_t all = doc_->selectedAll().size();
    Say(all ? "selected " + std::to_string(all) + (all == 1 ? " piece" : " pieces") : "nothing selected");
    return any;
}

bool Editor::Copy() {
    std::string m;
    const bool ok = doc_->Copy(m);
    Say(m);
    return ok;
}

bool Editor::Cut() {
    std::string m;
    const bool ok = doc_->Cut(m);
    Edited(ok);
    Say(m);
    return ok;
}

bool Editor::Paste(Vec2Int at) {
    // Paste mode ends before the attempt, so a refused paste must be started again with Ctrl+V.
    pasting_ = false;
    std::string m;
    const bool ok = doc_->Paste(at, m);
    Edited(ok);
    Say(m);
    return ok;
}

// This only arms the mode; the next left click in Viewport calls Paste with the cell under the
// pointer.
void Editor::BeginPaste() {
    if (doc_->clipboard().empty()) return Say("the clipboard is empty");
    pasting_ = true;
    Say("click where the pasted pieces' bottom-left cell goes; Escape cancels");
}

bool Editor::Duplicate() {
    std::string m;
    const bool ok = doc_->Duplicate(m);
    Edited(ok);
    Say(m);
    return ok;
}

// `index` counts from 0 while the message counts from 1. The place comes from the fault's own text
// through CheckPlace, so a fault without coordinates, or one naming an empty spot, selects nothing
// and says so.
bool Editor::SelectCheck(size_t index) {
    const auto& faults = doc_->checks();
    if (index >= faults.size()) return Say("no check " + std::to_string(index + 1)), false;
    const std::optional<Vec2Int> at = CheckPlace(faults[index]);
    if (!at || !doc_->Select(*at)) return Say("the check names no piece: " + faults[index]), false;
    Say(std::string("selected the ") + PieceKindName(doc_->selected().kind) + ": " + faults[index]);
    return true;
}

// Tools share one length and one kind, so a value left by the last tool is clamped to the new
// one's range: block 40 becomes obstacle 14 or gate 10, and a wall length of 12 becomes a door of
// 3.
void Editor::SetTool(Tool t) {
    Brush n = brush_;
    n.tool = t;
    if (t == Tool::Door) n.length = std::clamp(n.length, 1, 3);
    if (t == Tool::Block) n.kind = std::clamp(n.kind, 1, 65);
    if (t == Tool::Obstacle) n.kind = std::clamp(n.kind, 1, 14);
    if (t == Tool::Gate) n.kind = std::clamp(n.kind, 1, 10);
    SetBrush(n);
}

bool Editor::Unglue() {
    std::string m;
    const bool ok = doc_->UnglueSelected(m);
    if (ok) solve_.reset();
    Say(m);
    return ok;
}

bool Editor::SetInner(int kind, int colour) {
    std::string m;
    // The inspector passes kind 0 and colour 0 to take the nested block out again.
    const bool ok = doc_->SetInner(kind, colour, m);
    if (ok) solve_.reset();
    Say(m);
    return ok;
}

bool Editor::Rotate() {
    // With the select or erase tool, R turns the selected piece on the board, which is an edit.
    // With other tools it turns the brush, and the board stays as it is.
    if (brush_.tool == Tool::Select || brush_.tool == Tool::Erase) {
        std::string m;
        const bool ok = doc_->RotateSelected(m);
        if (ok) solve_.reset();
        Say(m);
        return ok;
    }
    Brush b = brush_;
    if (b.tool == Tool::Wall || b.tool == Tool::Door) b.side = RotateSide(b.side);
    else if (b.tool == Tool::Obstacle) b.kind = RotateObstacle(b.kind);
    else if (b.tool == Tool::Bend) b.kind = RotateBend(b.kind);
    else return Say("this brush has no direction"), false;
    // Going through SetBrush also renews the hint in the status bar.
    SetBrush(b);
    return true;
}

bool Editor::SetField(const std::string& name, const std::string& value) {
    std::string why;
    if (!doc_->SetField(name, value, why)) return Say(why), false;
    // Reached after the document took the value; a refused one returns above and keeps the
    // solution.
    solve_.reset();
    Say(name + " = " + value);
    return true;
}

bool Editor::Resize(int w, int h) {
    std::string why;
    if (!doc_->Resize(w, h, why)) return Say(why), false;
    solve_.reset();
    sizeW_ = w;
    sizeH_ = h;
    Say("board " + std::to_string(w) + " x " + std::to_string(h));
    return true;
}

bool Editor::SetSeconds(int s) {
    // A refused time returns without a message and leaves the typed number in the field.
    if (!doc_->SetSeconds(s)) return false;
    seconds_ = s;
    Say("time " + std::to_string(s) + " s");
    return true;
}

bool Editor::Play() {
    // The session works on an export of the document and replaces one already running. The lower
    // bound of 64 covers a viewport squeezed to almost nothing, which Viewport may report as a
    // single pixel.
    play_ = std::make_unique<PlaySession>(doc_->Export(), std::max(viewW_, 64), std::max(viewH_, 64));
    if (play_->state() == PlaySession::State::Failed) {
        // The reason is read before the reset, as it comes from the session that the reset
        // destroys.
        Say("cannot play: " + play_->error());
        play_.reset();
        return false;
    }
    // A new game stands at the starting layout, so the solution must begin at its first drag
    // again.
    nextStep_ = 0;
    Say("playing: drag the blocks; Escape or Stop returns to editing");
    return true;
}

void Editor::StopPlay() {
    // Callers may call this at any time; when nothing is playing, it leaves the status message
    // alone.
    if (!play_) return;
    play_.reset();
    Say("back to editing");
}

std::string Editor::playState() const {
    if (!play_) return "editing";
    switch (play_->state()) {
    case PlaySession::State::Playing: return "playing";
    case PlaySession::State::Won: return "won";
    case PlaySession::State::Lost: return "lost";
    case PlaySession::State::Failed: return "failed";
    }
    // Reached only if the state holds a value outside the four named ones.
    return "?";
}

bool Editor::Solve() {
    // The solver gets the level as edited, not the position of a running game. The result is
    // stored even when it failed, because the inspector shows its reason.
    solve_ = SolveLevel(doc_->Export());
    nextStep_ = 0;
    if (!solve_->solved) {
        // `decided` tells a finished search that found no way from one that stopped early and so
        // proves nothing.
        Say(solve_->decided ? "no solution: " + solve_->why : "the search gave up: " + solve_->why);
        return false;
    }
    Say("solved in " + std::to_string(solve_->steps.size()) + " drags (" + std::to_string(solve_->states) + " states)");
    return true;
}

bool Editor::Step() {
    if (!solve_ || !solve_->solved) return Say("solve first"), false;
    if (nextStep_ >= static_cast<int>(solve_->steps.size())) return Say("the solution is played"), false;
    // Play sets nextStep_ back to 0, so the step is looked up after this line. Stepping from the
    // editor thus starts with the first drag, even if some had been played before.
    if (!play_ && !Play()) return false;
    const SolveStep& s = solve_->steps[static_cast<size_t>(nextStep_)];
    play_->QueueScript(s.script);
    Say("step " + std::to_string(nextStep_ + 1) + ": " + s.text);
    ++nextStep_;
    return true;
}

std::string Editor::StatusLine() const {
    std::string s = hover_ ? "cell (" + std::to_string(hover_->x) + ", " + std::to_string(hover_->y) + ")" : "cell -";
    s += "   ·   brush " + brush_.Describe() + "   ·   " + message_;
    return s;
}

// ---- pointer mapping ----

bool Editor::WindowToBoard(Vec2 pixel, Vec2& board) const {
    // Fails without a camera or before the viewport has a size; callers must then not use `board`.
    engine::Camera* cam = engine::Camera::MainOf(doc_->scene());
    if (!cam || viewSize_.x <= 0 || viewSize_.y <= 0) return false;
    engine::Scene::Use use(doc_->scene());
    // Window y runs down from the top, camera y runs up from the bottom, and points become pixels.
    // With the view at (300, 20), 400 x 600 points and scale 2, the pointer at (500, 320) gives
    // (400, 600), the middle of an 800 x 1200 image.
    const engine::Vec3 w = cam->ScreenToWorldPoint(
        {(pixel.x - viewMin_.x) * pixelScale_, (viewMin_.y + viewSize_.y - pixel.y) * pixelScale_, 0});
    board = {w.x, w.y};
    return true;
}

bool Editor::BoardToWindow(Vec2 board, Vec2& pixel) const {
    // The session maps with its own view and already counts from the top left, so this branch does
    // not flip y.
    if (play_) {
        const Vec2 p = play_->BoardToPixel(board);
        pixel = {viewMin_.x + p.x / pixelScale_, viewMin_.y + p.y / pixelScale_};
        return viewSize_.x > 0;
    }
    engine::Camera* cam = engine::Camera::MainOf(doc_->scene());
    if (!cam || viewSize_.x <= 0 || viewSize_.y <= 0) return false;
    engine::Scene::Use use(doc_->scene());
    const engine::Vec3 s = cam->WorldToScreenPoint({board.x, board.y, 0});
    // The reverse of WindowToBoard: pixels back to points, with y measured from the view's lower
    // edge.
    pixel = {viewMin_.x + s.x / pixelScale_, viewMin_.y + viewSize_.y - s.y / pixelScale_};
    return true;
}

// ---- events and keys ----

void Editor::InjectMouse(int kind, Vec2 pixel, int button) {
    // `kind` 1 moves, 0 presses and other values release; `button` 1 is the right one, others the
    // left. The event goes into SDL's queue, so it takes effect when the next Frame drains it.
    SDL_Event e{};
    const Uint32 id = SDL_GetWindowID(window_);
    const int x = static_cast<int>(std::lround(pixel.x)), y = static_cast<int>(std::lround(pixel.y));
    const Uint8 sdlButton = button == 1 ? SDL_BUTTON_RIGHT : SDL_BUTTON_LEFT;
    if (kind == 1) {
        e.type = SDL_MOUSEMOTION;
        e.motion.windowID = id;
        e.motion.x = x;
        e.motion.y = y;
        // Relative motion is measured from mouse_, the last position HandleEvent has seen.
        e.motion.xrel = x - static_cast<int>(mouse_.x);
        e.motion.yrel = y - static_cast<int>(mouse_.y);
        e.motion.state = mouseDown_[0] ? SDL_BUTTON_LMASK : 0;
    } else {
        e.type = kind == 0 ? SDL_MOUSEBUTTONDOWN : SDL_MOUSEBUTTONUP;
        e.button.windowID = id;
        e.button.button = sdlButton;
        e.button.state = kind == 0 ? SDL_PRESSED : SDL_RELEASED;
        e.button.clicks = 1;
        e.button.x = x;
        e.button.y = y;
    }
    SDL_PushEvent(&e);
}

void Editor::InjectKey(int sym, unsigned mods) {
    // A press and its release are queued together, so one call stands for one full key stroke.
    for (Uint32 type : {SDL_KEYDOWN, SDL_KEYUP}) {
        SDL_Event e{};
        e.type = type;
        e.key.windowID = SDL_GetWindowID(window_);
        e.key.state = type == SDL_KEYDOWN ? SDL_PRESSED : SDL_RELEASED;
        e.key.keysym.sym = sym;
        e.key.keysym.scancode = SDL_GetScancodeFromKey(sym);
        e.key.keysym.mod = static_cast<Uint16>(mods);
        SDL_PushEvent(&e);
    }
}

void Editor::InjectWheel(float y) {
    SDL_Event e{};
    e.type = SDL_MOUSEWHEEL;
    e.wheel.windowID = SDL_GetWindowID(window_);
    // The whole-number field drops fractions, 0.5 becoming 0. HandleEvent reads preciseY first, so
    // small scrolls are not lost.
    e.wheel.y = static_cast<Sint32>(y);
    e.wheel.preciseY = y;
    SDL_PushEvent(&e);
}

void Editor::InjectDrop(const std::string& path) {
    SDL_Event e{};
    e.type = SDL_DROPFILE;
    e.drop.windowID = SDL_GetWindowID(window_);
    e.drop.file = SDL_strdup(path.c_str());  // freed by the handler, as SDL's own drops are
    SDL_PushEvent(&e);
}

void Editor::HandleEvent(const SDL_Event& e) {
    // Space over the board pans; ImGui would take it for a press of the widget last used.
    const bool boardSpace = (e.type == SDL_KEYDOWN || e.type == SDL_KEYUP) && e.key.keysym.sym == SDLK_SPACE &&
                            viewHovered_ && !ImGui::GetIO().WantTextInput;
    // Space is held back from ImGui alone; the switch below still sees it and sets spaceHeld_.
    if (!boardSpace) ImGui_ImplSDL2_ProcessEvent(&e);
    // Anything from the window may change what it shows: a few frames are drawn after it.
    settle_ = kSettleFrames;
    switch (e.type) {
    case SDL_QUIT: RequestQuit(); break;
    case SDL_MOUSEMOTION:
        mouse_ = {static_cast<float>(e.motion.x), static_cast<float>(e.motion.y)};
        mouseSeen_ = true;
        mouseOut_ = false;
        break;
    case SDL_WINDOWEVENT:
        // Frame hides the pointer from ImGui after this, unless a button is held; the next motion
        // brings it back.
        if (e.window.event == SDL_WINDOWEVENT_LEAVE) mouseOut_ = true;
        break;
    case SDL_MOUSEBUTTONDOWN:
    case SDL_MOUSEBUTTONUP: {
        mouse_ = {static_cast<float>(e.button.x), static_cast<float>(e.button.y)};
        mouseSeen_ = true;
        // Slots 0, 1 and 2 follow ImGui's order of left, right and middle. Other buttons give -1
        // and are ignored.
        const int b = e.button.button == SDL_BUTTON_LEFT ? 0 : e.button.button == SDL_BUTTON_RIGHT ? 1 : e.button.button == SDL_BUTTON_MIDDLE ? 2 : -1;
        if (b >= 0) {
            mouseDown_[b] = e.type == SDL_MOUSEBUTTONDOWN;
            if (mouseDown_[b]) mousePressed_[b] = true;
        }
        break;
    }
    // Steps add up until Viewport uses them, so several events in one frame make one zoom. The
    // whole-number value serves when preciseY is 0.
    case SDL_MOUSEWHEEL: wheel_ += e.wheel.preciseY != 0 ? e.wheel.preciseY : static_cast<float>(e.wheel.y); break;
    case SDL_DROPFILE:
        if (e.drop.file) {
            // The path is copied before SDL's string is freed, and copied again into the callback,
            // so the callback does not depend on this event. A file dropped while a question or
            // the dialog is open is freed and otherwise ignored.
            const std::string path = e.drop.file;
            SDL_free(e.drop.file);
            if (ask_ == Ask::None && !dialog_.open) Confirm([this, path] { Open(path); });
        }
        break;
    case SDL_KEYDOWN:
        if (e.key.keysym.sym == SDLK_SPACE) spaceHeld_ = true;
        // Held keys repeat only for undo, redo and the arrows. Delete, R and the tool keys act
        // once per press.
        if (!e.key.repeat || e.key.keysym.sym == SDLK_z || e.key.keysym.sym == SDLK_y || IsArrow(e.key.keysym.sym))
            Key(e.key.keysym.sym, e.key.keysym.mod);
        break;
    case SDL_KEYUP:
        if (e.key.keysym.sym == SDLK_SPACE) spaceHeld_ = false;
        break;
    case SDL_RENDER_TARGETS_RESET:
    case SDL_RENDER_DEVICE_RESET:
        // The device has lost what its textures held: the stored revision is made invalid so the
        // board is drawn again, the viewport texture is dropped for EnsureViewport to remake, and
        // the font texture is rebuilt.
        drawnRevision_ = ~0u;
        renderer_->OnTargetsReset();
        if (viewTex_) SDL_DestroyTexture(viewTex_);
        viewTex_ = nullptr;
        backend_->RebuildFonts();
        break;
    default: break;
    }
}

// Tries the takers of a key in turn: an open question or dialog, a text field, the Ctrl shortcuts,
// the running game, and last the board's plain keys. A new shortcut's place in this order decides
// when it works.
void Editor::Key(int sym, unsigned mods) {
    const bool ctrl = (mods & KMOD_CTRL) != 0, shift = (mods & KMOD_SHIFT) != 0;
    // A question or the file dialog takes the keys while it is open; Escape backs out of it.
    if (ask_ != Ask::None || dialog_.open) {
        if (sym != SDLK_ESCAPE) return;
        // An overwrite question can stand over the open dialog, so the question is answered first
        // and the dialog stays. The recovery question does not react to Escape.
        if (ask_ == Ask::Unsaved || ask_ == Ask::Overwrite) Answer("cancel");
        else if (ask_ == Ask::None) DialogCancel();
        return;
    }
    // A field being typed in keeps its own undo and redo.
    if (ctrl && ImGui::GetIO().WantTextInput && (sym == SDLK_z || sym == SDLK_y || sym == SDLK_c || sym == SDLK_x || sym == SDLK_v))
        return;
    if (ctrl) {
        // Shifted forms are tested before the plain ones, or Ctrl+Shift+Z would undo. The test of
        // play_ further down the chain splits it: undo, save, open and new work during play, while
        // clipboard, zoom and grid keys do not.
        if (sym == SDLK_z && shift) Redo();
        else if (sym == SDLK_z) Undo();
        else if (sym == SDLK_y) Redo();
        else if (sym == SDLK_s && shift) ShowSaveDialog();
        else if (sym == SDLK_s) Save();
        else if (sym == SDLK_o) ShowOpenDialog();
        else if (sym == SDLK_n) newPopup_ = true;
        else if (play_) return;
        else if (sym == SDLK_c) Copy();
        else if (sym == SDLK_x) Cut();
        else if (sym == SDLK_v) BeginPaste();
        else if (sym == SDLK_d) Duplicate();
        else if (sym == SDLK_a) SelectBox({-1, -1}, {doc_->width(), doc_->height()});
        else if (sym == SDLK_EQUALS || sym == SDLK_PLUS || sym == SDLK_KP_PLUS) ZoomAround(1.25f, {viewMin_.x + viewSize_.x / 2, viewMin_.y + viewSize_.y / 2});
        else if (sym == SDLK_MINUS || sym == SDLK_KP_MINUS) ZoomAround(0.8f, {viewMin_.x + viewSize_.x / 2, viewMin_.y + viewSize_.y / 2});
        else if (sym == SDLK_0 || sym == SDLK_KP_0) FitView();
        else if (sym == SDLK_g) SetGrid(!grid_);
        return;
    }
    // Plain keys are the text's while a field is being typed in.
    if (ImGui::GetIO().WantTextInput) return;
    if (play_) {
        if (sym == SDLK_ESCAPE) StopPlay();
        return;
    }
    switch (sym) {
    case SDLK_DELETE:
    case SDLK_BACKSPACE:
        // A selection wins; without one, the key removes what lies under the pointer.
        if (doc_->selection()) RemoveSelection();
        else if (hover_) RemoveAt(*hover_);
        break;
    // Board y grows upwards, so Up is +1 and Down is -1.
    case SDLK_LEFT: MoveSelection({-1, 0}); break;
    case SDLK_RIGHT: MoveSelection({1, 0}); break;
    case SDLK_UP: MoveSelection({0, 1}); break;
    case SDLK_DOWN: MoveSelection({0, -1}); break;
    case SDLK_r: Rotate(); break;
    case SDLK_ESCAPE:
        // The first Escape ends a pending paste and keeps the brush; otherwise Escape goes back to
        // the default brush, the select tool.
        if (pasting_) {
            pasting_ = false;
            Say("paste cancelled");
        } else {
            SetBrush(Brush{});
        }
        break;
    default:
        // Letters without a tool fall through the table and do nothing.
        for (const ToolKey& k : kToolKeys)
            if (sym == k.key) SetTool(k.tool);
        break;
    }
}

// ---- the frame ----

bool Editor::NeedsFrame() const {
    // A frame is due while recent input settles, while a game runs, or when the document or the
    // message differs from what was last drawn.
    return settle_ > 0 || play_ || doc_->revision() != drawnFor_ || message_ != drawnMessage_;
}

// Layout runs in each call, drawn or not, because clicks and drags on the board are handled inside
// it. The result tells whether the window was drawn, so a caller can skip presenting an unchanged
// one.
bool Editor::Frame(float dt, Draw draw) {
    ImGui::SetCurrentContext(imgui_);
    ImGuiIO& io = ImGui::GetIO();
    // Cleared before the queue is read, so the flags mark presses that arrived since the last
    // frame.
    mousePressed_[0] = mousePressed_[1] = mousePressed_[2] = false;
    SDL_Event e;
    while (SDL_PollEvent(&e)) HandleEvent(e);
    UpdateAutosave(dt);
    // Read before settle_ is counted down: on the last settling frame it goes from 1 to 0 below,
    // and that frame must still be drawn.
    const bool changed = NeedsFrame();

    ImGui_ImplSDL2_NewFrame();
    // Replaces the time set by the backend. ImGui needs a step above zero, and the cap of 0.1 s
    // keeps a long stall from arriving as one huge step.
    io.DeltaTime = dt > 0 ? std::min(dt, 0.1f) : 1.0f / 60.0f;
    // The pointer is where the window's own events put it, in a window and headless alike: the
    // dummy driver keeps no mouse state, and an X server may keep the polled global position stale
    // while a button holds the pointer (a drag in play stood still). A press shorter than a frame
    // still counts as held for that frame.
    if (mouseSeen_) {
        const bool held = mouseDown_[0] || mouseDown_[1] || mouseDown_[2];
        // The -FLT_MAX position is ImGui's sign for no pointer. While a button is held the last
        // position stays, so a drag that leaves the window does not break off.
        io.MousePos = mouseOut_ && !held ? ImVec2(-FLT_MAX, -FLT_MAX) : ImVec2(mouse_.x, mouse_.y);
        for (int i = 0; i < 3; ++i) io.MouseDown[i] = mouseDown_[i] || mousePressed_[i];
    }
    ImGui::NewFrame();
    Layout();
    ImGui::Render();
    if (settle_ > 0) --settle_;
    // What was laid out after an edit is drawn, and the frames after it settle.
    if (doc_->revision() != drawnFor_ || message_ != drawnMessage_) settle_ = std::max(settle_, 1);

    // The game advances before the draw test, so it goes on even when the caller asks for no
    // drawing.
    if (play_) play_->Frame();
    if (draw == Draw::Never || (draw == Draw::IfChanged && !changed)) return false;
    // Noted only for frames that are really drawn; a skipped one therefore still counts as due.
    drawnFor_ = doc_->revision();
    drawnMessage_ = message_;
    // The board's texture must be filled before ImGui's draw data, which shows it, is rendered to
    // the window.
    DrawBoard();
    SDL_SetRenderTarget(sdl_, nullptr);
    SDL_SetRenderDrawColor(sdl_, 24, 26, 31, 255);
    SDL_RenderClear(sdl_);
    backend_->Render(ImGui::GetDrawData());
    return true;
}

// The texture is kept while its size fits. A new one holds no picture yet, so the drawn revision
// is made invalid. If creation fails, Viewport leaves an empty space, DrawBoard does nothing, and
// the next layout tries again.
void Editor::EnsureViewport() {
    int tw = 0, th = 0;
    if (viewTex_) SDL_QueryTexture(viewTex_, nullptr, nullptr, &tw, &th);
    if (viewTex_ && tw == viewW_ && th == viewH_) return;
    if (viewTex_) SDL_DestroyTexture(viewTex_);
    viewTex_ = SDL_CreateTexture(sdl_, SDL_PIXELFORMAT_ARGB8888, SDL_TEXTUREACCESS_TARGET, viewW_, viewH_);
    drawnRevision_ = ~0u;
    if (!viewTex_) engine::Log::Error("viewport texture {} x {}: {}", viewW_, viewH_, SDL_GetError());
}

void Editor::DrawBoard() {
    // The layout scene is still between edits: drawn again only when it changed. A game in play
    // moves every frame.
    if (!viewTex_ || (!play_ && drawnRevision_ == doc_->revision())) return;
    SDL_SetRenderTarget(sdl_, viewTex_);
    if (play_) {
        play_->Render(*renderer_);
        // The texture now shows the game, so the first frame after Stop must draw the edited board
        // again.
        drawnRevision_ = ~0u;
    } else {
        renderer_->Render(doc_->scene());
        drawnRevision_ = doc_->revision();
    }
    SDL_SetRenderTarget(sdl_, nullptr);
}

void Editor::Splitter(const char* id, float& width, float sign, float x) {
    // A thin handle between two panels; dragging it moves the panels' edge.
    const ImGuiIO& io = ImGui::GetIO();
    const float top = ImGui::GetFrameHeight(), h = io.DisplaySize.y - top - kStatusHeight;
    // The handle is 6 points wide and centred on the edge, so it can be caught from either side.
    ImGui::SetNextWindowPos({x - 3, top});
    ImGui::SetNextWindowSize({6, h});
    ImGui::PushStyleVar(ImGuiStyleVar_WindowPadding, {0, 0});
    ImGui::PushStyleColor(ImGuiCol_WindowBg, ImVec4(0, 0, 0, 0));
    ImGui::Begin(id, nullptr, ImGuiWindowFlags_NoDecoration | ImGuiWindowFlags_NoMove | ImGuiWindowFlags_NoSavedSettings |
                                  ImGuiWindowFlags_NoBackground);
    ImGui::InvisibleButton("##split", {6, h});
    if (ImGui::IsItemHovered() || ImGui::IsItemActive()) ImGui::SetMouseCursor(ImGuiMouseCursor_ResizeEW);
    // `sign` is 1 for the left panel, which widens as the pointer moves right, and -1 for the
    // right one. Layout holds the new width to its limits in the next frame.
    if (ImGui::IsItemActive()) width += sign * io.MouseDelta.x;
    const ImU32 colour = ImGui::IsItemActive() ? Rgb(255, 214, 92) : ImGui::IsItemHovered() ? Rgb(110, 120, 140) : Rgb(44, 47, 55);
    ImGui::GetWindowDrawList()->AddRectFilled({x - 1, top}, {x + 1, top + h}, colour);
    ImGui::End();
    ImGui::PopStyleColor();
    ImGui::PopStyleVar();
}

void Editor::Layout() {
    const ImGuiIO& io = ImGui::GetIO();
    MenuBar();
    const float top = ImGui::GetFrameHeight();
    const float h = std::max(1.0f, io.DisplaySize.y - top - kStatusHeight);
    const float W = io.DisplaySize.x;
    // The panels give way to the board: it keeps at least kMinBoard (or 40 % of a narrow window),
    // the panels shrink in proportion and never below kMinPanel.
    const float board = std::max(std::min(kMinBoard, W * 0.4f), W * 0.3f);
    paletteW_ = std::max(paletteW_, kMinPanel);
    inspectorW_ = std::max(inspectorW_, kMinPanel);
    // The room is never less than two least panels, so in a very narrow window it is the board
    // that gives way.
    const float room = std::max(2 * kMinPanel, W - board);
    if (paletteW_ + inspectorW_ > room) {
        // At W = 800 the board keeps 240 and the panels share 560: 300 and 380 are scaled by 560 /
        // 680 to 247 and 313.
        const float f = room / (paletteW_ + inspectorW_);
        paletteW_ = std::max(kMinPanel, std::floor(paletteW_ * f));
        inspectorW_ = std::max(kMinPanel, std::floor(room - paletteW_));
    }
    const ImGuiWindowFlags fixed = ImGuiWindowFlags_NoMove | ImGuiWindowFlags_NoResize | ImGuiWindowFlags_NoCollapse |
                                   ImGuiWindowFlags_NoBringToFrontOnFocus;

    ImGui::SetNextWindowPos({0, top});
    ImGui::SetNextWindowSize({paletteW_, h});
    // ImGui wants End after each Begin, whatever Begin returned; the result only tells whether the
    // contents are worth building.
    if (ImGui::Begin("Palette 画笔", nullptr, fixed)) Palette();
    ImGui::End();

    ImGui::SetNextWindowPos({W - inspectorW_, top});
    ImGui::SetNextWindowSize({inspectorW_, h});
    if (ImGui::Begin("Inspector 属性", nullptr, fixed)) Inspector();
    ImGui::End();

    ImGui::SetNextWindowPos({paletteW_, top});
    ImGui::SetNextWindowSize({std::max(1.0f, W - paletteW_ - inspectorW_), h});
    ImGui::PushStyleVar(ImGuiStyleVar_WindowPadding, {6, 6});
    if (ImGui::Begin("Board", nullptr, fixed | ImGuiWindowFlags_NoScrollbar | ImGuiWindowFlags_NoScrollWithMouse)) Viewport();
    ImGui::End();
    ImGui::PopStyleVar();

    Splitter("##split-left", paletteW_, 1, paletteW_);
    Splitter("##split-right", inspectorW_, -1, W - inspectorW_);

    ImGui::SetNextWindowPos({0, io.DisplaySize.y - kStatusHeight});
    ImGui::SetNextWindowSize({io.DisplaySize.x, kStatusHeight});
    if (ImGui::Begin("##status", nullptr, fixed | ImGuiWindowFlags_NoTitleBar | ImGuiWindowFlags_NoScrollbar)) StatusBar();
    ImGui::End();

    // Opened outside the panels, so the popups do not depend on one of them being shown.
    Popups();
}

void Editor::MenuBar() {
    if (!ImGui::BeginMainMenuBar()) return;
    if (ImGui::BeginMenu("File")) {
        if (ImGui::MenuItem("New...", "Ctrl+N")) newPopup_ = true;
        if (ImGui::MenuItem("Open...", "Ctrl+O")) ShowOpenDialog();
        if (ImGui::BeginMenu("Open Recent", !recent_.paths().empty())) {
            // Each callback holds its own copy of the path, so it does not lean on the list entry.
            for (const std::string& p : recent_.paths())
                if (ImGui::MenuItem(p.c_str())) Confirm([this, p] { Open(p); });
            ImGui::EndMenu();
        }
        if (ImGui::MenuItem("Save", "Ctrl+S")) Save();
        if (ImGui::MenuItem("Save As...", "Ctrl+Shift+S")) ShowSaveDialog();
        // Offered only when there is a file to go back to and something to give up.
        if (ImGui::MenuItem("Revert to Saved", nullptr, false, !doc_->path().empty() && doc_->dirty())) Revert();
        ImGui::Separator();
        if (ImGui::MenuItem("Quit")) RequestQuit();
        ImGui::EndMenu();
    }
    if (ImGui::BeginMenu("Edit")) {
        const bool any = doc_->selection() != nullptr;
        if (ImGui::MenuItem("Undo", "Ctrl+Z", false, doc_->canUndo())) Undo();
        if (ImGui::MenuItem("Redo", "Ctrl+Y", false, doc_->canRedo())) Redo();
        ImGui::Separator();
        if (ImGui::MenuItem("Cut", "Ctrl+X", false, any)) Cut();
        if (ImGui::MenuItem("Copy", "Ctrl+C", false, any)) Copy();
        if (ImGui::MenuItem("Paste", "Ctrl+V", false, !doc_->clipboard().empty())) BeginPaste();
        if (ImGui::MenuItem("Duplicate", "Ctrl+D", false, any)) Duplicate();
        if (ImGui::MenuItem("Select All", "Ctrl+A")) SelectBox({-1, -1}, {doc_->width(), doc_->height()});
        if (ImGui::MenuItem("Delete", "Del", false, any)) RemoveSelection();
        if (ImGui::MenuItem("Rotate", "R")) Rotate();
        ImGui::EndMenu();
    }
    if (ImGui::BeginMenu("View")) {
        const Vec2 mid{viewMin_.x + viewSize_.x / 2, viewMin_.y + viewSize_.y / 2};
        if (ImGui::MenuItem("Zoom In", "Ctrl++")) ZoomAround(1.25f, mid);
        if (ImGui::MenuItem("Zoom Out", "Ctrl+-")) ZoomAround(0.8f, mid);
        if (ImGui::MenuItem("Fit the Board", "Ctrl+0")) FitView();
        if (ImGui::MenuItem("Grid", "Ctrl+G", grid_)) SetGrid(!grid_);
        ImGui::EndMenu();
    }
    if (ImGui::BeginMenu("Level")) {
        if (play_) {
            if (ImGui::MenuItem("Stop playing", "Esc")) StopPlay();
        } else if (ImGui::MenuItem("Play")) {
            Play();
        }
        if (ImGui::MenuItem("Solve")) Solve();
        if (ImGui::MenuItem("Next step", nullptr, false, solve_ && solve_->solved)) Step();
        ImGui::Separator();
        ImGui::SetNextItemWidth(110);
        ImGui::InputInt("columns", &sizeW_);
        ImGui::SetNextItemWidth(110);
        ImGui::InputInt("rows", &sizeH_);
        // The number fields accept what is typed, so both sizes are brought into the map's range
        // on each frame: 0 becomes 1.
        sizeW_ = std::clamp(sizeW_, 1, kMapColumns);
        sizeH_ = std::clamp(sizeH_, 1, kMapRows);
        // Compared with the document, so the entry is enabled only while the size fields differ
        // from the board.
        if (ImGui::MenuItem("Apply board size", nullptr, false, sizeW_ != doc_->width() || sizeH_ != doc_->height()))
            Resize(sizeW_, sizeH_);
        ImGui::SetNextItemWidth(110);
        if (ImGui::InputInt("seconds", &seconds_, 10, 60, ImGuiInputTextFlags_EnterReturnsTrue)) SetSeconds(std::clamp(seconds_, 1, 86400));
        ImGui::EndMenu();
    }
    // Play and solve at hand on the bar itself.
    ImGui::Separator();
    if (play_) {
        if (ImGui::MenuItem("■ Stop")) StopPlay();
    } else if (ImGui::MenuItem("▶ Play")) {
        Play();
    }
    if (ImGui::MenuItem("Solve")) Solve();
    if (solve_ && solve_->solved && ImGui::MenuItem("Step")) Step();
    const std::string title = (doc_->path().empty() ? std::string("untitled") : doc_->path()) + (doc_->dirty() ? " *" : "");
    // The window system is told only when the title changes, not in each frame.
    if (title != windowTitle_) {
        windowTitle_ = title;
        SDL_SetWindowTitle(window_, (title + " - Tintway editor").c_str());
    }
    // The file's name at the right, in the room the menus leave: its tail when the path is long,
    // nothing when not even the name fits.
    const float left = ImGui::GetCursorPosX() + 16, right = ImGui::GetIO().DisplaySize.x - 12;
    std::string shown = title;
    while (!shown.empty() && ImGui::CalcTextSize(shown.c_str()).x > right - left) {
        // Each pass cuts one leading folder: "/work/levels/a.json" becomes "…/levels/a.json", then
        // "…/a.json". The ellipsis takes three bytes in UTF-8 and a slash follows it, so the next
        // search starts at byte 4 to get past both. With no slash left the name is dropped.
        const size_t cut = shown.find('/', shown.rfind("…", 0) == 0 ? 4 : 1);
        shown = cut == std::string::npos ? std::string() : "…" + shown.substr(cut);
    }
    if (!shown.empty()) {
        const float tw = ImGui::CalcTextSize(shown.c_str()).x;
        ImGui::SameLine(right - tw);
        ImGui::TextDisabled("%s", shown.c_str());
    }
    ImGui::EndMainMenuBar();
}

void Editor::Palette() {
    // A working copy: widgets change it and hand it to pick, and only then does the real brush
    // change. Each control sets the tool too, so touching a door's colour also switches to the
    // door tool.
    Brush b = brush_;
    auto pick = [&](Brush n) { SetBrush(n); };
    auto tool = [&](const char* label, Tool t) {
        // Remembered before the button, because a click changes the tool and the style push and
        // pop must still match.
        const bool on = brush_.tool == t;
        if (on) ImGui::PushStyleColor(ImGuiCol_Button, ImVec4(0.55f, 0.42f, 0.12f, 1));
        if (ImGui::Button(label)) {
            Brush n = brush_;
            n.tool = t;
            pick(n);
        }
        if (on) ImGui::PopStyleColor();
        if (ImGui::IsItemHovered()) ImGui::SetTooltip("%s", WithKey(label, t).c_str());
    };
    tool("Select 选择", Tool::Select);
    ImGui::SameLine();
    tool("Erase 删除", Tool::Erase);
    ImGui::SameLine();
    tool("Guide 引导", Tool::Guide);
    tool("Glue 粘连", Tool::Glue);
    // Replaces the plain tooltip set just above for the same button, so this must directly follow
    // that call.
    if (ImGui::IsItemHovered()) ImGui::SetTooltip("click a block to glue it to the selected block: the group moves as one");
    ImGui::SameLine();
    ImGui::TextDisabled("to the selected block");

    Section("格子  Cells");
    struct CellChoice {
        int value;
        const char* label;
    };
    for (CellChoice c : {CellChoice{1, "walkable 可行走"}, CellChoice{0, "hole 洞"}, CellChoice{-1, "toggle"}}) {
        if (ImGui::RadioButton(c.label, brush_.tool == Tool::Cell && brush_.cell == c.value)) {
            Brush n = brush_;
            n.tool = Tool::Cell;
            n.cell = c.value;
            pick(n);
        }
        if (c.value != -1) ImGui::SameLine();
    }

    Section("墙与门  Walls and doors");
    ImGui::TextDisabled("side");
    for (Side s : {Side::Left, Side::Up, Side::Right, Side::Down}) {
        ImGui::SameLine();
        if (ImGui::RadioButton(SideName(s), b.side == s)) {
            b.side = s;
            // Picking a side means nothing for the other tools, so it switches to doors, while a
            // wall brush stays a wall brush.
            if (b.tool != Tool::Door && b.tool != Tool::Wall) b.tool = Tool::Door;
            pick(b);
        }
    }
    ImGui::SetNextItemWidth(120);
    // The length is shared with doors, so the slider shows it only for a wall brush and 1
    // otherwise. Moving the slider chooses the wall tool.
    int wallLength = brush_.tool == Tool::Wall ? brush_.length : 1;
    if (ImGui::SliderInt("##walllen", &wallLength, 1, 12, "wall %d")) {
        b.tool = Tool::Wall;
        b.length = wallLength;
        pick(b);
    }
    ImGui::SameLine();
    // The click is kept and acted on later because the hover test must come right after the button
    // it asks about.
    const bool wallClicked = ImGui::Button("Wall 墙");
    if (ImGui::IsItemHovered()) ImGui::SetTooltip("%s", WithKey("the frame's plain wall", Tool::Wall).c_str());
    if (wallClicked) {
        b.tool = Tool::Wall;
        b.length = wallLength;
        pick(b);
    }
    const char* doorNames[] = {"门 plain", "机械门 mechanical", "星门 star"};
    for (int k = 0; k < 3; ++k) {
        const bool on = brush_.tool == Tool::Door && brush_.door == static_cast<DoorKind>(k);
        const std::string id = std::string(doorNames[k]) + "##door" + std::to_string(k);
        const std::string doorTip = WithKey(doorNames[k], Tool::Door);
        if (PreviewButton(id.c_str(), on, 44, doorTip.c_str(), [&](ImDrawList* dl, ImVec2 a, ImVec2 c) {
                const float mid = (a.y + c.y) / 2;
                dl->AddRectFilled({a.x, mid - 5}, {c.x, mid + 5}, Swatch(brush_.tool == Tool::Door ? brush_.colour : 1), 3);
                if (k == 1) dl->AddRectFilled({a.x + 4, mid - 2}, {c.x - 4, mid + 2}, Rgb(60, 60, 60), 1);
                if (k == 2) dl->AddCircleFilled({(a.x + c.x) / 2, mid - 10}, 5, Rgb(255, 214, 92));
            })) {
            b.tool = Tool::Door;
            b.door = static_cast<DoorKind>(k);
            // The length may come from a wall of up to 12 cells, and a door has at most 3.
            b.length = std::clamp(b.length, 1, 3);
            pick(b);
        }
        ImGui::SameLine();
    }
    // Grouped so that the length buttons and their caption stand as one block beside the door
    // previews; the SameLine after the last preview leads here.
    ImGui::BeginGroup();
    for (int n = 1; n <= 3; ++n) {
        const std::string l = std::to_string(n) + "##doorlen";
        if (ImGui::RadioButton(l.c_str(), brush_.tool == Tool::Door && brush_.length == n)) {
            b.tool = Tool::Door;
            b.length = n;
            pick(b);
        }
        if (n < 3) ImGui::SameLine();
    }
    ImGui::TextDisabled("cells");
    ImGui::EndGroup();
    int doorColour = brush_.colour;
    if (ColourRow("doorcolour", doorColour)) {
        b.tool = Tool::Door;
        b.colour = doorColour;
        b.length = std::clamp(b.length, 1, 3);
        pick(b);
    }

    Section("图形  Blocks");
    int blockColour = brush_.colour;
    if (ColourRow("blockcolour", blockColour)) {
        b.colour = blockColour;
        if (b.tool != Tool::Block) b.tool = Tool::Block;
        pick(b);
    }
    // The cover shapes are many and rarer: folded away until asked for (open while one is the brush).
    auto shapeButton = [&](int t) {
        const BlockShapeMapQuib* e = GameLevelConfigQuib::FindShape(t);
        const std::string id = "s" + std::to_string(t);
        const std::string tip = WithKey(ShapeTypes().Label(t), Tool::Block);
        // Shapes up to 23 show in the brush's colour; the covers above that share one fixed grey.
        const ImU32 fill = t > 23 ? Rgb(150, 160, 175, 220) : Swatch(brush_.colour);
        if (PreviewButton(id.c_str(), brush_.tool == Tool::Block && brush_.kind == t, 38, tip.c_str(),
                          [&](ImDrawList* dl, ImVec2 a, ImVec2 c) { DrawCells(dl, a, c, e, fill); })) {
            b.tool = Tool::Block;
            b.kind = t;
            pick(b);
        }
    };
    for (int t = 1; t <= 23; ++t) {
        shapeButton(t);
        if (t != 23) NextInRow(38);
    }
    // Forced open on each frame while a cover is the brush, so the chosen button stays in sight
    // and the section cannot be folded until another is picked.
    if (brush_.tool == Tool::Block && brush_.kind > 23) ImGui::SetNextItemOpen(true, ImGuiCond_Always);
    if (ImGui::TreeNode("覆盖图形  covers 24-65")) {
        for (int t = 24; t <= 65; ++t) {
            shapeButton(t);
            if (t != 65) NextInRow(38);
        }
        ImGui::TreePop();
    }

    Section("障碍物  Obstacles");
    for (int t = 1; t <= 14; ++t) {
        const BlockShapeMapQuib* e = GameLevelConfigQuib::FindObs(t);
        const std::string id = "o" + std::to_string(t);
        const std::string tip = WithKey(ObsTypes().Label(t), Tool::Obstacle);
        if (PreviewButton(id.c_str(), brush_.tool == Tool::Obstacle && brush_.kind == t, 38, tip.c_str(),
                          [&](ImDrawList* dl, ImVec2 a, ImVec2 c) { DrawCells(dl, a, c, e, kStoneColour); })) {
            b.tool = Tool::Obstacle;
            b.kind = t;
            pick(b);
        }
        if (t != 14) NextInRow(38);
    }

    Section("通道  Gates");
    for (int t = 1; t <= 10; ++t) {
        const std::string id = "g" + std::to_string(t);
        const std::string tip = WithKey(WalkEnums().Label(t), Tool::Gate);
        if (PreviewButton(id.c_str(), brush_.tool == Tool::Gate && brush_.kind == t, 32, tip.c_str(),
                          [t](ImDrawList* dl, ImVec2 a, ImVec2 c) {
                              // The gate's kind number also serves as the colour number of its
                              // preview.
                              dl->AddRect(a, c, Swatch(t), 3, 0, 3);
                              dl->AddRectFilled({a.x + 5, a.y + 5}, {c.x - 5, c.y - 5}, Swatch(t, 120), 2);
                          })) {
            b.tool = Tool::Gate;
            b.kind = t;
            pick(b);
        }
        if (t != 10) NextInRow(32);
    }

    Section("拐角  Bends");
    if (brush_.tool == Tool::Bend) ImGui::SetNextItemOpen(true, ImGuiCond_Always);
    // Returning here is enough only because this is the last section. One added below would vanish
    // whenever the bends are folded away.
    if (!ImGui::TreeNode("bends and links 21-64, for hole borders")) return;
    for (int k = 21; k <= 64; ++k) {
        // The range has gaps without a piece, which get no button.
        if (!IsBendKind(k)) continue;
        const std::string id = "k" + std::to_string(k);
        const std::string tip = WallTypeNames().Label(k);
        if (PreviewButton(id.c_str(), brush_.tool == Tool::Bend && brush_.kind == k, 32, tip.c_str(),
                          [k](ImDrawList* dl, ImVec2 a, ImVec2 c) {
                              dl->AddRectFilled(a, c, kWallColour, 3);
                              const std::string n = std::to_string(k);
                              const ImVec2 ts = ImGui::CalcTextSize(n.c_str());
                              dl->AddText({(a.x + c.x - ts.x) / 2, (a.y + c.y - ts.y) / 2}, Rgb(40, 44, 52), n.c_str());
                          })) {
            b.tool = Tool::Bend;
            b.kind = k;
            pick(b);
        }
        if (k != 64) NextInRow(32);
    }
    ImGui::TreePop();
}

// ---- the board's view ----

void Editor::ApplyView() {
    // The framing starts anew on each call, and zoom and pan then go on top. This runs in each
    // editing frame, so without the fresh start the division would pile up. At zoom 2 the camera's
    // height halves and each cell looks twice as large.
    FrameLayoutCamera(doc_->layout());
    engine::Camera* cam = engine::Camera::MainOf(doc_->scene());
    if (!cam) return;
    cam->orthographicSize /= zoom_;
    engine::Vec3 at = cam->transform().position();
    at.x += pan_.x;
    at.y += pan_.y;
    cam->transform().setPosition(at);
}

void Editor::SetZoom(float zoom) {
    // Kept between a quarter and eight times. The camera itself follows at the next ApplyView; the
    // invalid revision makes the board be drawn again although the document did not change.
    zoom_ = std::clamp(zoom, 0.25f, 8.0f);
    drawnRevision_ = ~0u;
    Say("zoom " + std::to_string(static_cast<int>(std::lround(zoom_ * 100))) + " %");
}

void Editor::Pan(Vec2 cells) {
    // The amount is in board units, one per cell. On a board 10 wide the shift stays within
    // -10..10.
    pan_.x += cells.x;
    pan_.y += cells.y;
    // Never so far that the board leaves the view.
    pan_.x = std::clamp(pan_.x, -static_cast<float>(doc_->width()), static_cast<float>(doc_->width()));
    pan_.y = std::clamp(pan_.y, -static_cast<float>(doc_->height()), static_cast<float>(doc_->height()));
    drawnRevision_ = ~0u;
}

void Editor::FitView() {
    // Zoom 1 with no shift leaves just the framing FrameLayoutCamera gives.
    zoom_ = 1;
    pan_ = {};
    drawnRevision_ = ~0u;
    Say("the whole board in view");
}

void Editor::ZoomAround(float factor, Vec2 pixel) {
    // The board point under `pixel` stays under it.
    Vec2 before{}, after{};
    engine::Scene::Use use(doc_->scene());
    // Measured with the old camera, before the zoom changes what lies under the pixel.
    const bool known = WindowToBoard(pixel, before);
    SetZoom(zoom_ * factor);
    // The camera must take the new zoom now, or the second measurement would give the first one
    // again.
    ApplyView();
    if (known && WindowToBoard(pixel, after)) {
        // With the view centred on x = 4 and the pointer over 6, doubling the zoom puts 5 under
        // the pointer; adding 6 - 5 = 1 to the shift brings 6 back.
        pan_.x += before.x - after.x;
        pan_.y += before.y - after.y;
        // A move by nothing applies Pan's limits to the new shift. Near the limit the point may
        // therefore slip away from the pointer.
        Pan({0, 0});
        ApplyView();
    }
}

void Editor::DrawRulers(ImDrawList* dl) {
    // Column numbers along the top edge, row numbers along the left, on the cells' centres.
    constexpr float band = 18;
    const ImVec2 a{viewMin_.x, viewMin_.y}, z{viewMin_.x + viewSize_.x, viewMin_.y + viewSize_.y};
    dl->AddRectFilled(a, {z.x, a.y + band}, Rgb(20, 22, 26, 215));
    dl->AddRectFilled({a.x, a.y + band}, {a.x + band + 4, z.y}, Rgb(20, 22, 26, 215));
    char n[16];
    // Runs one past the board at both ends, because walls and doors stand on that ring. Those
    // numbers are dimmer, and the one in line with the pointer is lit.
    for (int x = -1; x <= doc_->width(); ++x) {
        Vec2 p{};
        // Skips numbers that would fall under the corner, where the two bands meet, or beyond the
        // right edge.
        if (!BoardToWindow({static_cast<float>(x), 0}, p) || p.x < a.x + band + 4 || p.x > z.x - 4) continue;
        std::snprintf(n, sizeof n, "%d", x);
        const float tw = ImGui::CalcTextSize(n).x;
        const bool inside = x >= 0 && x < doc_->width();
        dl->AddText({p.x - tw / 2, a.y + 1}, inside ? (hover_ && hover_->x == x ? Rgb(255, 214, 92) : Rgb(200, 205, 215)) : Rgb(110, 115, 125), n);
    }
    for (int y = -1; y <= doc_->height(); ++y) {
        Vec2 p{};
        if (!BoardToWindow({0, static_cast<float>(y)}, p) || p.y < a.y + band || p.y > z.y - 4) continue;
        std::snprintf(n, sizeof n, "%d", y);
        const float th = ImGui::GetTextLineHeight();
        const bool inside = y >= 0 && y < doc_->height();
        dl->AddText({a.x + 3, p.y - th / 2}, inside ? (hover_ && hover_->y == y ? Rgb(255, 214, 92) : Rgb(200, 205, 215)) : Rgb(110, 115, 125), n);
    }
}

// Works in an order its later steps need: size and camera, then zoom and pan, then the cell under
// the pointer, the overlays, and the clicks last. A running game leaves halfway, so nothing below
// that point can edit the board during play.
void Editor::Viewport() {
    const ImVec2 avail = ImGui::GetContentRegionAvail();
    const ImVec2 scale = ImGui::GetIO().DisplayFramebufferScale;
    pixelScale_ = scale.x > 0 ? scale.x : 1;
    // The texture is sized in output pixels, not points, and is never smaller than 1 so that it
    // can be created.
    viewW_ = std::max(1, static_cast<int>(avail.x * pixelScale_));
    viewH_ = std::max(1, static_cast<int>(avail.y * pixelScale_));
    const ImVec2 min = ImGui::GetCursorScreenPos();
    viewMin_ = {min.x, min.y};
    viewSize_ = {avail.x, avail.y};
    EnsureViewport();
    // The camera frames the board for the viewport's shape, zoomed and panned: the pointer's
    // mapping needs it in every frame, drawn or not.
    if (play_) {
        play_->Resize(viewW_, viewH_);
    } else {
        engine::Scene::Use use(doc_->scene());
        // The engine's screen size is shared, so the old value is read before it is set. If
        // something else had changed it, the board is drawn again for its own shape.
        const int w = engine::Screen::width(), h = engine::Screen::height();
        engine::Screen::SetSize(viewW_, viewH_);
        ApplyView();
        if (w != viewW_ || h != viewH_) drawnRevision_ = ~0u;
    }
    if (viewTex_) ImGui::Image(static_cast<ImTextureID>(viewTex_), avail);
    else ImGui::Dummy(avail);
    // Asks about the image or the blank just placed, so no other widget may come between.
    viewHovered_ = ImGui::IsItemHovered();

    const ImGuiIO& io = ImGui::GetIO();
    const ImVec2 mp = io.MousePos;
    // The wheel zooms about the pointer; the middle button, or Space with the left, pans.
    if (!play_ && wheel_ != 0 && viewHovered_) ZoomAround(std::pow(1.15f, wheel_), {mp.x, mp.y});
    // Dropped even when unused; otherwise scrolling over a panel would zoom the board once the
    // pointer reached it. Each notch multiplies by 1.15, so two give about 1.32.
    wheel_ = 0;
    const bool panStart = viewHovered_ && !play_ && (ImGui::IsMouseClicked(2) || (spaceHeld_ && ImGui::IsMouseClicked(0)));
    if (panStart) panning_ = true;
    // A pan ends when both the middle and the left button are up, since either may have started
    // it.
    if (panning_ && !ImGui::IsMouseDown(2) && !ImGui::IsMouseDown(0)) panning_ = false;
    if (panning_ && (io.MouseDelta.x != 0 || io.MouseDelta.y != 0)) {
        engine::Camera* cam = engine::Camera::MainOf(doc_->scene());
        // orthographicSize is half the visible height: a size of 6 in a view 600 points high gives
        // 12 / 600 = 0.02, so 50 points move the board by one cell.
        const float perPoint = cam && viewSize_.y > 0 ? cam->orthographicSize * 2 / viewSize_.y : 0;
        // The camera goes against the pointer so the board follows it. Only x changes sign,
        // because window y already runs opposite to board y.
        Pan({-io.MouseDelta.x * perPoint, io.MouseDelta.y * perPoint});
        engine::Scene::Use use(doc_->scene());
        ApplyView();
    }

    // Cells are centred on whole numbers, so rounding finds the cell: 3.4 is 3. The result may lie
    // outside the board, which clicks on the frame need. It stays empty during play or off the
    // view.
    hover_.reset();
    Vec2 board{};
    if (viewHovered_ && !play_ && WindowToBoard({mp.x, mp.y}, board))
        hover_ = Vec2Int{static_cast<int>(std::nearbyint(board.x)), static_cast<int>(std::nearbyint(board.y))};

    ImDrawList* dl = ImGui::GetWindowDrawList();
    dl->PushClipRect(min, {min.x + avail.x, min.y + avail.y}, true);
    auto cellRect = [&](Vec2Int c, ImU32 colour, float thickness, bool filled = false) {
        Vec2 a{}, z{};
        // The upper left corner takes y + 0.5, because board y grows upwards. A cell that cannot
        // be mapped is left undrawn.
        if (!BoardToWindow({static_cast<float>(c.x) - 0.5f, static_cast<float>(c.y) + 0.5f}, a) ||
            !BoardToWindow({static_cast<float>(c.x) + 0.5f, static_cast<float>(c.y) - 0.5f}, z))
            return;
        if (filled) dl->AddRectFilled({a.x, a.y}, {z.x, z.y}, colour, 3);
        else dl->AddRect({a.x + 1, a.y + 1}, {z.x - 1, z.y - 1}, colour, 3, 0, thickness);
    };
    // The grid: the cells' edges over the board.
    if (grid_ && !play_) {
        Vec2 a{}, z{};
        const int W = doc_->width(), H = doc_->height();
        // Edges lie halfway between centres: 6 columns need 7 lines, from -0.5 to 5.5.
        for (int x = 0; x <= W; ++x)
            if (BoardToWindow({static_cast<float>(x) - 0.5f, -0.5f}, a) && BoardToWindow({static_cast<float>(x) - 0.5f, static_cast<float>(H) - 0.5f}, z))
                dl->AddLine({a.x, a.y}, {z.x, z.y}, Rgb(255, 255, 255, 40));
        for (int y = 0; y <= H; ++y)
            if (BoardToWindow({-0.5f, static_cast<float>(y) - 0.5f}, a) && BoardToWindow({static_cast<float>(W) - 0.5f, static_cast<float>(y) - 0.5f}, z))
                dl->AddLine({a.x, a.y}, {z.x, z.y}, Rgb(255, 255, 255, 40));
    }
    // The solution's next drag, over the board being edited or played.
    if (solve_ && solve_->solved && nextStep_ < static_cast<int>(solve_->steps.size())) {
        const SolveStep& s = solve_->steps[static_cast<size_t>(nextStep_)];
        // Starts at 1 to join each point to the one before it; a path of a single point draws just
        // the pressed cell.
        for (size_t i = 1; i < s.path.size(); ++i) {
            Vec2 a{}, z{};
            BoardToWindow({static_cast<float>(s.path[i - 1].x), static_cast<float>(s.path[i - 1].y)}, a);
            BoardToWindow({static_cast<float>(s.path[i].x), static_cast<float>(s.path[i].y)}, z);
            dl->AddLine({a.x, a.y}, {z.x, z.y}, Rgb(255, 214, 92), 4);
        }
        cellRect(s.press, Rgb(255, 214, 92), 3);
    }

    if (play_) {
        // This branch returns early, so it must take its clip rectangle off itself.
        dl->PopClipRect();
        // The pointer goes to the game as the viewport's pixels, top-left origin.
        const Vec2 px{(mp.x - viewMin_.x) * pixelScale_, (mp.y - viewMin_.y) * pixelScale_};
        // A press counts only over the board, but moves and the release are passed on wherever the
        // pointer is, so a drag that leaves the view still ends.
        if (viewHovered_ && ImGui::IsMouseClicked(0)) play_->PointerDown(px);
        else if (ImGui::IsMouseDown(0)) play_->PointerMove(px);
        if (ImGui::IsMouseReleased(0)) play_->PointerUp(px);
        const std::string st = playState() + "  ·  " + std::to_string(static_cast<int>(play_->secondsLeft())) + " s  ·  " +
                               std::to_string(play_->blocksLeft()) + " blocks";
        dl->AddRectFilled({min.x + 8, min.y + 8}, {min.x + 16 + ImGui::CalcTextSize(st.c_str()).x, min.y + 32}, Rgb(0, 0, 0, 150), 4);
        dl->AddText({min.x + 12, min.y + 11}, Rgb(255, 255, 255), st.c_str());
        return;
    }

    // The brush's footprint under the pointer (the clipboard's while pasting) and the selection.
    if (hover_ && pasting_) {
        // The clipboard's cells are offsets, so the cell under the pointer serves as their origin,
        // as it does when Paste is called.
        for (Vec2Int c : doc_->clipboard().cells) {
            cellRect({hover_->x + c.x, hover_->y + c.y}, Rgb(255, 214, 92, 70), 0, true);
            cellRect({hover_->x + c.x, hover_->y + c.y}, Rgb(255, 255, 255, 200), 2);
        }
    } else if (hover_) {
        // One cell unless the catalogue knows the block or obstacle; then its offsets from the
        // pointed cell replace it.
        std::vector<Vec2Int> cells{*hover_};
        if (brush_.tool == Tool::Block || brush_.tool == Tool::Obstacle) {
            const BlockShapeMapQuib* e = brush_.tool == Tool::Block ? GameLevelConfigQuib::FindShape(brush_.kind)
                                                                      : GameLevelConfigQuib::FindObs(brush_.kind);
            if (e) {
                cells.clear();
                for (Vec2Int d : e->lisPos) cells.push_back({hover_->x + d.x, hover_->y + d.y});
            }
        }
        const ImU32 fill = brush_.tool == Tool::Block ? Swatch(brush_.colour, 110) : Rgb(255, 255, 255, 50);
        for (Vec2Int c : cells) {
            if (brush_.tool == Tool::Block || brush_.tool == Tool::Obstacle) cellRect(c, fill, 0, true);
            cellRect(c, Rgb(255, 255, 255, 200), 2);
        }
    }
    for (engine::Object* o : doc_->selectedAll()) {
        const LevelDocument::Piece sel = doc_->Describe(o);
        for (Vec2Int c : sel.cells) cellRect(c, Rgb(255, 214, 92), 3);
        // A door's cells: where a block must stand to leave through it.
        if (auto* w = sel.kind == PieceKind::Door ? sel.object->GetComponent<wall>() : nullptr)
            for (const auto& tile : w->openPoint)
                if (tile) {
                    const engine::Vec3 at = tile->transform().localPosition();
                    cellRect({static_cast<int>(std::nearbyint(at.x)), static_cast<int>(std::nearbyint(at.y))}, Rgb(255, 214, 92, 60), 0, true);
                }
        // Where a drag with the select tool would put it.
        if (dragFrom_ && hover_ && *hover_ != *dragFrom_ && ImGui::IsMouseDown(0))
            for (Vec2Int c : sel.cells)
                cellRect({c.x + hover_->x - dragFrom_->x, c.y + hover_->y - dragFrom_->y}, Rgb(255, 214, 92, 90), 0, true);
    }
    // A box being dragged out with the select tool.
    if (boxFrom_ && hover_) {
        // Half a cell is added outwards at both corners so the end cells are covered whole,
        // whichever way the drag went: (1, 1) to (3, 2) spans 0.5..3.5 by 0.5..2.5.
        Vec2 a{}, z{};
        BoardToWindow({static_cast<float>(std::min(boxFrom_->x, hover_->x)) - 0.5f, static_cast<float>(std::max(boxFrom_->y, hover_->y)) + 0.5f}, a);
        BoardToWindow({static_cast<float>(std::max(boxFrom_->x, hover_->x)) + 0.5f, static_cast<float>(std::min(boxFrom_->y, hover_->y)) - 0.5f}, z);
        dl->AddRectFilled({a.x, a.y}, {z.x, z.y}, Rgb(120, 170, 255, 40));
        dl->AddRect({a.x, a.y}, {z.x, z.y}, Rgb(120, 170, 255, 220), 0, 0, 1.5f);
    }
    DrawRulers(dl);
    dl->PopClipRect();

    // Clicks: left uses the brush (a drag keeps painting cells), right removes.
    if (panning_ || panStart) return;
    // The move is made once, on release; until then only a preview is drawn. A release off the
    // board clears the drag and leaves the pieces where they were.
    if (dragFrom_ && ImGui::IsMouseReleased(0)) {
        if (hover_ && *hover_ != *dragFrom_) MoveSelection({hover_->x - dragFrom_->x, hover_->y - dragFrom_->y});
        // A click that did not drag, on one piece of several selected, selects that one.
        else if (hover_ && doc_->selectedAll().size() > 1) SelectAt(*hover_);
        dragFrom_.reset();
    }
    if (boxFrom_ && ImGui::IsMouseReleased(0)) {
        // A click that did not drag selects the cell itself, for its fields.
        if (hover_ && *hover_ == *boxFrom_ && !io.KeyShift) Place(*hover_);
        else if (hover_) SelectBox(*boxFrom_, *hover_, io.KeyShift);
        // Cleared on each release, so a box let go outside the view selects nothing and does not
        // linger.
        boxFrom_.reset();
    }
    if (viewHovered_ && hover_) {
        if (ImGui::IsMouseClicked(0)) {
            // A pending paste takes the click before the brush does.
            if (pasting_) {
                Paste(*hover_);
                return;
            }
            if (brush_.tool == Tool::Select && io.KeyShift) {
                // Shift adds to the selection; on empty board it starts a box that adds.
                if (doc_->PieceAt(*hover_).kind == PieceKind::Tile || doc_->PieceAt(*hover_).kind == PieceKind::None) boxFrom_ = *hover_;
                else SelectAdd(*hover_);
                return;
            }
            // The piece and the selection are read before Place, which may change both the board
            // and the selection.
            const PieceKind under = doc_->PieceAt(*hover_).kind;
            const std::vector<engine::Object*> before = doc_->selectedAll();
            const LevelDocument::Piece at = doc_->PieceAt(*hover_);
            const bool inSelection = before.size() > 1 && std::find(before.begin(), before.end(), at.object) != before.end();
            // A press on a piece of a selection of several drags them all; on empty board it
            // starts a box.
            if (brush_.tool == Tool::Select && inSelection) dragFrom_ = *hover_;
            else if (brush_.tool == Tool::Select && (under == PieceKind::Tile || under == PieceKind::None)) {
                // The old selection goes at the press, so it is already empty if the box catches
                // nothing.
                doc_->SelectObject(nullptr);
                boxFrom_ = *hover_;
            } else {
                Place(*hover_);
                // The select tool's press on a piece can drag it to another cell.
                const PieceKind k = doc_->selected().kind;
                // Read after Place has selected the piece, so a drag starts only if the press
                // really caught something other than a tile.
                if (brush_.tool == Tool::Select && k != PieceKind::None && k != PieceKind::Tile) dragFrom_ = *hover_;
            }
        } else if (ImGui::IsMouseDown(0) && brush_.tool == Tool::Cell && brush_.cell >= 0 &&
                   ImGui::IsMouseDragging(0, 2.0f)) {
            const LevelDocument::Piece p = doc_->PieceAt(*hover_);
            // While the button is held, a tile is painted only if it differs from the brush, so
            // resting on a cell makes no further edits. The toggle brush is kept out of painting
            // above, as it would flip the cell on each frame.
            if (p.kind == PieceKind::Tile) {
                Tarrin* t = p.object->GetComponent<Tarrin>();
                if (t && t->可行走 != (brush_.cell == 1)) Place(*hover_);
            }
        }
        if (ImGui::IsMouseClicked(1)) RemoveAt(*hover_);
    }
}

void Editor::Inspector() {
    Section("关卡  Level");
    ImGui::Text("board %d x %d   ·   %d s", doc_->width(), doc_->height(), doc_->seconds());
    ImGui::SetNextItemWidth(100);
    // These fields and the Level menu's share the same numbers, which become the board's size only
    // through Resize.
    ImGui::InputInt("##w", &sizeW_);
    ImGui::SameLine();
    ImGui::SetNextItemWidth(100);
    ImGui::InputInt("##h", &sizeH_);
    sizeW_ = std::clamp(sizeW_, 1, kMapColumns);
    sizeH_ = std::clamp(sizeH_, 1, kMapRows);
    ImGui::SameLine();
    ImGui::BeginDisabled(sizeW_ == doc_->width() && sizeH_ == doc_->height());
    if (ImGui::Button("Resize")) Resize(sizeW_, sizeH_);
    ImGui::EndDisabled();
    ImGui::SetNextItemWidth(206);
    if (ImGui::InputInt("seconds", &seconds_, 10, 60, ImGuiInputTextFlags_EnterReturnsTrue))
        SetSeconds(std::clamp(seconds_, 1, 86400));

    if (solve_) {
        Section("解法  Solution");
        if (!solve_->solved) {
            ImGui::PushStyleColor(ImGuiCol_Text, ImVec4(1.0f, 0.62f, 0.35f, 1));
            ImGui::TextWrapped("%s: %s", solve_->decided ? "no solution" : "the search gave up", solve_->why.c_str());
            ImGui::PopStyleColor();
        } else {
            ImGui::Text("%zu drags, %.1f s of play, %zu states", solve_->steps.size(), solve_->seconds, solve_->states);
            // The steps scroll in a box of their own (a quarter of the panel at most), so the
            // selection's fields below stay in reach however long the solution is.
            const float lines = static_cast<float>(solve_->steps.size()) * ImGui::GetTextLineHeightWithSpacing() * 2;
            // Allows two text lines per step, with at least two lines and at most a quarter of the
            // window or 80 points, whichever is more. A window 900 high caps the box at 225.
            const float boxH = std::clamp(lines, ImGui::GetTextLineHeightWithSpacing() * 2, std::max(80.0f, ImGui::GetIO().DisplaySize.y * 0.25f));
            ImGui::BeginChild("steps", {0, boxH}, true);
            for (size_t i = 0; i < solve_->steps.size(); ++i) {
                const bool done = static_cast<int>(i) < nextStep_, next = static_cast<int>(i) == nextStep_;
                const ImVec4 colour = next ? ImVec4(1.0f, 0.84f, 0.36f, 1) : done ? ImVec4(0.5f, 0.52f, 0.56f, 1) : ImVec4(0.85f, 0.87f, 0.9f, 1);
                ImGui::PushStyleColor(ImGuiCol_Text, colour);
                ImGui::TextWrapped("%zu. %s", i + 1, solve_->steps[i].text.c_str());
                ImGui::PopStyleColor();
                // Scrolls once each time the next step changes; scrolling on each frame would pull
                // the list back while the user reads it.
                if (next && stepsScrolledTo_ != nextStep_) {
                    ImGui::SetScrollHereY(0.3f);
                    stepsScrolledTo_ = nextStep_;
                }
            }
            ImGui::EndChild();
            ImGui::BeginDisabled(nextStep_ >= static_cast<int>(solve_->steps.size()));
            if (ImGui::Button("Next step")) Step();
            ImGui::EndDisabled();
            ImGui::SameLine();
            if (ImGui::Button("From the start")) {
                // The game is stopped along with the reset because the first drag fits only the
                // starting layout. Without the reset, Step would refuse once the last drag had
                // been played.
                StopPlay();
                nextStep_ = 0;
            }
        }
    }

    // The map and the guide marker carry components of their own that no click on the board reaches.
    if (ImGui::Button("Map fields (mapchild)") && doc_->layout().map) doc_->SelectObject(doc_->layout().map.get());
    ImGui::SameLine();
    if (ImGui::Button("Guide (Testguide)") && doc_->layout().guide) doc_->SelectObject(&doc_->layout().guide->gameObject());

    // Read after the two buttons above, which may have just changed the selection.
    engine::Object* o = doc_->selection();
    const LevelDocument::Piece p = doc_->selected();
    Section("选中  Selection");
    if (!o) {
        ImGui::PushStyleColor(ImGuiCol_Text, ImGui::GetStyleColorVec4(ImGuiCol_TextDisabled));
        ImGui::TextWrapped("nothing selected: click a piece with the select tool, or drag a box on the board");
        ImGui::PopStyleColor();
        return;
    }
    if (const size_t n = doc_->selectedAll().size(); n > 1)
        ImGui::TextWrapped("%zu pieces selected (arrows nudge, Ctrl+C/X/D, Delete); the fields are the first one's", n);
    const engine::Vec3 at = o->transform().localPosition();
    ImGui::Text("%s  %s", PieceKindName(p.kind), o->name().c_str());
    ImGui::TextDisabled("at (%.2f, %.2f)", static_cast<double>(at.x), static_cast<double>(at.y));
    if (const Shape* s = o->GetComponent<Shape>(); s && !s->IsCover()) {
        // Groups and nested blocks are made here: the records' children, laid out again.
        if (ImGui::Button("Glue a block...")) {
            Brush n = brush_;
            n.tool = Tool::Glue;
            SetBrush(n);
        }
        if (s->Adhesion) {
            ImGui::SameLine();
            if (ImGui::Button("Unglue")) Unglue();
        }
        if (s->是否有叠加图形) {
            ImGui::SameLine();
            if (ImGui::Button("Take the nested block out")) SetInner(0, 0);
        } else if (!s->Adhesion) {
            ImGui::SameLine();
            if (ImGui::Button("Hide a block inside")) {
                // Only a plain shape, 1 to 23, can be taken from the brush as the hidden block.
                // With a cover or another tool chosen, kind 1 with colour 0 is passed instead.
                const bool plain = brush_.tool == Tool::Block && brush_.kind <= 23;
                SetInner(plain ? brush_.kind : 1, plain ? brush_.colour : 0);
            }
            if (ImGui::IsItemHovered())
                ImGui::SetTooltip("the block brush's kind and colour (else a one-cell block of this colour), released when the carrier leaves");
        }
    }

    // A change may remake the piece (a new kind) or load the records back (a refused value): the
    // table's fields then point at what is gone, so the rest waits for the next frame.
    bool changed = false;
    for (const ComponentFields& c : FieldsOf(*o)) {
        if (changed) break;
        if (!ImGui::CollapsingHeader(c.component.c_str(), ImGuiTreeNodeFlags_DefaultOpen)) continue;
        // With the component's id here and the field's id below, the widgets can all be labelled
        // "##v" without clashing.
        ImGui::PushID(c.component.c_str());
        if (ImGui::BeginTable("fields", 2, ImGuiTableFlags_SizingStretchProp | ImGuiTableFlags_RowBg)) {
            ImGui::TableSetupColumn("name", ImGuiTableColumnFlags_WidthStretch, 0.58f);
            ImGui::TableSetupColumn("value", ImGuiTableColumnFlags_WidthStretch, 0.42f);
            for (const Field& f : c.fields) {
                if (changed) break;
                ImGui::TableNextRow();
                ImGui::TableNextColumn();
                ImGui::AlignTextToFramePadding();
                ImGui::TextUnformatted(f.label().c_str());
                ImGui::TableNextColumn();
                ImGui::PushID(f.name.c_str());
                ImGui::SetNextItemWidth(-1);
                ImGui::BeginDisabled(f.readOnly);
                std::string why;
                // Each widget writes through this: the document runs the write inside ChangeField
                // and reports back a refusal. The flag lets one change through per frame and stops
                // both loops, for the reason given above.
                auto change = [&](auto&& write) {
                    if (changed) return;
                    changed = true;
                    if (!doc_->ChangeField(c, f, [&] { write(); return true; }, why)) Say(why);
                    else Say(f.name + " changed");
                };
                switch (f.kind) {
                case FieldKind::Bool: {
                    bool v = f.get() != 0;
                    if (ImGui::Checkbox("##v", &v)) change([&] { f.set(v ? 1 : 0); });
                    break;
                }
                case FieldKind::Int: {
                    int v = f.get();
                    // Nothing is written until Enter is pressed, so half-typed numbers never reach
                    // the piece. The value is then brought into the field's range.
                    if (ImGui::InputInt("##v", &v, 1, 10, ImGuiInputTextFlags_EnterReturnsTrue))
                        change([&] { f.set(std::clamp(v, f.min, f.max)); });
                    break;
                }
                case FieldKind::Enum: {
                    const int v = f.get();
                    if (ImGui::BeginCombo("##v", f.enumeration->Label(v).c_str())) {
                        // Choosing the value already set is not passed on, so it makes no edit.
                        for (const EnumMember& m : f.enumeration->members)
                            if (ImGui::Selectable(m.label().c_str(), m.value == v) && m.value != v)
                                change([&] { f.set(m.value); });
                        ImGui::EndCombo();
                    }
                    break;
                }
                case FieldKind::EnumList: {
                    // A copy: an entry is changed, removed or added here, and the whole list is
                    // then written back.
                    std::vector<int> list = f.getList();
                    for (size_t i = 0; i < list.size(); ++i) {
                        ImGui::PushID(static_cast<int>(i));
                        ImGui::SetNextItemWidth(-28);
                        if (ImGui::BeginCombo("##e", f.enumeration->Label(list[i]).c_str())) {
                            for (const EnumMember& m : f.enumeration->members)
                                if (ImGui::Selectable(m.label().c_str(), m.value == list[i]) && m.value != list[i]) {
                                    list[i] = m.value;
                                    change([&] { f.setList(list); });
                                }
                            ImGui::EndCombo();
                        }
                        ImGui::SameLine();
                        if (ImGui::SmallButton("x")) {
                            list.erase(list.begin() + static_cast<long>(i));
                            change([&] { f.setList(list); });
                            // The loop is left early, so the id pushed for this entry must be
                            // popped here. Going on would also use indexes that have shifted by
                            // one.
                            ImGui::PopID();
                            break;
                        }
                        ImGui::PopID();
                    }
                    if (ImGui::SmallButton("+ colour")) {
                        // A new entry starts as value 1 and can then be changed in its own list
                        // box.
                        list.push_back(1);
                        change([&] { f.setList(list); });
                    }
                    break;
                }
                // Text is for reading only; no write is offered.
                case FieldKind::Text:
                    ImGui::TextWrapped("%s", f.text().c_str());
                    break;
                }
                ImGui::EndDisabled();
                ImGui::PopID();
            }
            ImGui::EndTable();
        }
        ImGui::PopID();
    }
}

void Editor::StatusBar() {
    ImGui::TextUnformatted(StatusLine().c_str());
    const auto& faults = doc_->checks();
    if (faults.empty()) {
        ImGui::TextColored(ImVec4(0.45f, 0.85f, 0.45f, 1), "checks pass: the level reads back and keeps the conventions");
        return;
    }
    // Each failing check is a link to the piece it names.
    ImGui::PushStyleColor(ImGuiCol_Text, ImVec4(1.0f, 0.62f, 0.35f, 1));
    const std::string line = std::to_string(faults.size()) + (faults.size() == 1 ? " check: " : " checks: ") + faults.front();
    // Leaves 90 points at the right for the button that lists the other faults, but never asks for
    // a width below 1.
    if (ImGui::Selectable(line.c_str(), false, 0, {std::max(1.0f, ImGui::GetContentRegionAvail().x - 90), 0})) SelectCheck(0);
    if (ImGui::IsItemHovered()) ImGui::SetTooltip("click to select the piece it names");
    ImGui::PopStyleColor();
    if (faults.size() > 1) {
        ImGui::SameLine();
        const std::string more = "+" + std::to_string(faults.size() - 1) + " more";
        if (ImGui::SmallButton(more.c_str())) ImGui::OpenPopup("checks");
        if (ImGui::BeginPopup("checks")) {
            // The numbers shown start at 1, while SelectCheck takes the index from 0.
            for (size_t i = 0; i < faults.size(); ++i)
                if (ImGui::Selectable((std::to_string(i + 1) + ". " + faults[i]).c_str())) SelectCheck(i);
            ImGui::EndPopup();
        }
    }
}

void Editor::Popups() {
    FileDialogWindow();
    // An overwrite question is left out here while the file dialog is open; other questions are
    // shown from this place.
    if (ask_ != Ask::Overwrite || !dialog_.open) QuestionWindow(ask_ == Ask::Recover ? "Recover?" : "Unsaved changes");
    // The menu and Ctrl+N only set a flag. ImGui finds a popup by the id stack it was opened
    // under, so opening it inside the menu would not match the BeginPopupModal below.
    if (newPopup_) ImGui::OpenPopup("New level");
    newPopup_ = false;
    if (ImGui::BeginPopupModal("New level", nullptr, ImGuiWindowFlags_AlwaysAutoResize)) {
        ImGui::SetNextItemWidth(140);
        ImGui::SliderInt("columns", &newW_, 1, kMapColumns);
        ImGui::SetNextItemWidth(140);
        ImGui::SliderInt("rows", &newH_, 1, kMapRows);
        if (ImGui::Button("Create")) {
            // This popup closes before Confirm runs, so a question about unsaved changes does not
            // have to open over it.
            ImGui::CloseCurrentPopup();
            Confirm([this] { New(newW_, newH_); });
        }
        ImGui::SameLine();
        if (ImGui::Button("Cancel")) ImGui::CloseCurrentPopup();
        ImGui::EndPopup();
    }
}

bool Editor::Screenshot(const std::string& path) {
    int w = 0, h = 0;
    // The picture is read back from the renderer, so it shows what the last drawn frame left
    // there. An output without a size has nothing to read.
    if (SDL_GetRendererOutputSize(sdl_, &w, &h) != 0 || w <= 0 || h <= 0) return Say("no frame to save"), false;
    SDL_Surface* s = SDL_CreateRGBSurfaceWithFormat(0, w, h, 32, SDL_PIXELFORMAT_ARGB8888);
    // Each step runs only if the one before succeeded, so a surface that could not be made is
    // never touched. Both SDL calls return 0 on success.
    bool ok = s && SDL_RenderReadPixels(sdl_, nullptr, SDL_PIXELFORMAT_ARGB8888, s->pixels, s->pitch) == 0 &&
              IMG_SavePNG(s, path.c_str()) == 0;
    if (s) SDL_FreeSurface(s);
    Say(ok ? "screenshot " + path : "screenshot " + path + " failed: " + SDL_GetError());
    return ok;
}

}  // namespace authoring
