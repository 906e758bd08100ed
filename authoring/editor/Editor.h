#pragma once
// tintway-editor: the level document shown and edited through Dear ImGui on an SDL window. The
// menu bar, the palette of brushes on the left, the board in the middle (the layout scene drawn
// by the engine's renderer into a texture), the inspector on the right, the status bar with the
// board's checks at the bottom; play in place and the solver's steps.
//
// Every action the widgets and keys take is a public function here, and the script runner calls
// the same ones, so a scripted run exercises what a designer's clicks do.
#include <functional>
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "authoring/editor/Brush.h"
#include "authoring/editor/LevelDocument.h"
#include "authoring/editor/SolveView.h"
#include "engine/core/Math.h"

struct SDL_Window;
struct SDL_Renderer;
struct SDL_Texture;
union SDL_Event;
struct ImGuiContext;

namespace engine {
class Renderer;
}

namespace authoring {

class ImGuiSDLRenderer;
class PlaySession;

class Editor {
public:
    // Draws on the window's renderer; the pointer comes from the window's events (a script's
    // pointer lines are such events too).
    Editor(SDL_Window* window, SDL_Renderer* renderer);
    ~Editor();
    Editor(const Editor&) = delete;
    Editor& operator=(const Editor&) = delete;

    LevelDocument& doc() { return *doc_; }

    // One frame: reads the pending events, lays out the UI, draws it (not presented). A scripted
    // run leaves out the drawing of frames nobody looks at (`draw` false): what happens is the same.
    void Frame(float dt, bool draw = true);
    bool quitRequested() const { return quit_; }
    // The window's pixels of the last frame as a PNG.
    bool Screenshot(const std::string& path);

    // ---- actions ----
    bool New(int w, int h);
    bool Open(const std::string& path);
    bool Save(const std::string& path = {});  // "" saves where it came from
    bool Undo();
    bool Redo();
    void SetBrush(const Brush& b);
    const Brush& brush() const { return brush_; }
    bool Place(engine::Vec2Int at);  // the brush at a cell or ring position
    bool SelectAt(engine::Vec2Int at);
    bool RemoveAt(engine::Vec2Int at);
    bool MoveSelection(engine::Vec2Int delta);
    bool RemoveSelection();
    bool Rotate();                   // R: the selection with the select tool, else the brush
    bool Unglue();                   // the selected group's glued blocks stand alone again
    bool SetInner(int kind, int colour);  // a block hidden inside the selection; kind 0 takes it out
    bool SetField(const std::string& name, const std::string& value);
    bool Resize(int w, int h);
    bool SetSeconds(int s);
    bool Play();
    void StopPlay();
    bool Solve();
    bool Step();  // plays the next step of the solution
    bool playing() const { return play_ != nullptr; }
    std::string playState() const;
    void Quit() { quit_ = true; }

    // The status bar: the cell under the pointer, the last message, the board's checks.
    std::string StatusLine() const;
    const std::vector<std::string>& checks() const { return doc_->checks(); }
    const std::string& message() const { return message_; }
    const SolveView* solution() const { return solve_ ? &*solve_ : nullptr; }

    // A board position as a window pixel (points from the top-left), once a frame has laid out
    // the viewport; false before.
    bool BoardToWindow(engine::Vec2 board, engine::Vec2& pixel) const;
    // Real SDL events into the queue, read by the next Frame as a user's: kind 0 press, 1 motion,
    // 2 release (button 0 left, 1 right); a key's press and release with SDL key modifiers.
    void InjectMouse(int kind, engine::Vec2 pixel, int button = 0);
    void InjectKey(int sym, unsigned mods);

private:
    void HandleEvent(const SDL_Event& e);
    void Key(int sym, unsigned mods);
    void Layout();
    void MenuBar();
    void Palette();
    void Viewport();
    void Inspector();
    void StatusBar();
    void Popups();
    void DrawBoard();
    void EnsureViewport();
    bool WindowToBoard(engine::Vec2 pixel, engine::Vec2& board) const;
    void Say(std::string text);
    void LoadFonts();
    // Runs `action` at once, or after the designer chose to save or discard unsaved changes.
    void Confirm(std::function<void()> action);

    SDL_Window* window_;
    SDL_Renderer* sdl_;
    ImGuiContext* imgui_ = nullptr;
    std::unique_ptr<ImGuiSDLRenderer> backend_;
    std::unique_ptr<engine::Renderer> renderer_;
    std::unique_ptr<LevelDocument> doc_;
    std::vector<unsigned short> glyphRanges_;

    Brush brush_;
    std::string message_;
    bool quit_ = false;

    // The viewport: its texture and where the last frame showed it (window points).
    SDL_Texture* viewTex_ = nullptr;
    int viewW_ = 0, viewH_ = 0;
    unsigned drawnRevision_ = ~0u;  // the document's revision the viewport texture shows
    engine::Vec2 viewMin_{}, viewSize_{};
    float pixelScale_ = 1;
    bool viewHovered_ = false;
    std::optional<engine::Vec2Int> hover_;
    std::optional<engine::Vec2Int> dragFrom_;  // the select tool's press on a piece

    // The pointer as the events gave it (ImGui is fed from it).
    engine::Vec2 mouse_{-1, -1};
    bool mouseSeen_ = false;   // a pointer event has arrived: its position is the one to use
    bool mouseOut_ = false;    // the pointer left the window
    bool mouseDown_[3] = {false, false, false};
    bool mousePressed_[3] = {false, false, false};

    std::unique_ptr<PlaySession> play_;
    std::optional<SolveView> solve_;
    int nextStep_ = 0;

    // Popups and their inputs.
    bool openPopup_ = false, savePopup_ = false, newPopup_ = false, confirmPopup_ = false;
    std::function<void()> pending_;
    std::string windowTitle_;
    char pathInput_[512] = {};
    int newW_ = 5, newH_ = 6;
    int sizeW_ = 5, sizeH_ = 6, seconds_ = kNewLevelSeconds;
};

}  // namespace authoring
