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
#include "authoring/editor/Files.h"
#include "authoring/editor/LevelDocument.h"
#include "authoring/editor/SolveView.h"
#include "engine/core/Math.h"

struct SDL_Window;
struct SDL_Renderer;
struct SDL_Texture;
union SDL_Event;
struct ImGuiContext;
struct ImDrawList;

namespace engine {
class Renderer;
}

namespace authoring {

class ImGuiSDLRenderer;
class PlaySession;

// Where the editor keeps what outlives a run. Empty folders keep nothing (a scripted run).
struct EditorOptions {
    std::string configFolder;  // recent files, recovery files
    std::string userFolder;    // where an untitled board's Save As starts
};

// The file dialog: a folder and a name in it.
struct FileDialog {
    bool open = false;
    bool saving = false;
    std::string folder;
    std::string name;
    std::string note;  // why the last try did not save
};

// A question the editor waits on; its buttons are the answers Answer() takes.
enum class Ask {
    None,
    Unsaved,    // save | discard | cancel
    Overwrite,  // replace | cancel
    Recover,    // recover | discard
};

class Editor {
public:
    // Draws on the window's renderer; the pointer comes from the window's events (a script's
    // pointer lines are such events too).
    Editor(SDL_Window* window, SDL_Renderer* renderer, EditorOptions options = {});
    ~Editor();
    Editor(const Editor&) = delete;
    Editor& operator=(const Editor&) = delete;

    LevelDocument& doc() { return *doc_; }

    // One frame: reads the pending events, lays out the UI and draws it (not presented) when
    // something changed: input (and a few frames after it, for ImGui to settle), an edit, a game
    // in play. A scripted run leaves out the drawing of frames nobody looks at (Never); a
    // screenshot draws whatever happened (Always). True when it drew. `dt` is the time since the
    // last frame (seconds).
    enum class Draw { Never, IfChanged, Always };
    bool Frame(float dt, Draw draw = Draw::IfChanged);
    // Whether the next frame would draw; when not, the window's loop sleeps until an event or
    // until `SecondsUntilDue()` (the next autosave) have passed.
    bool NeedsFrame() const;
    double SecondsUntilDue() const;
    bool quitRequested() const { return quit_; }
    // The window's pixels of the last frame as a PNG.
    bool Screenshot(const std::string& path);

    // ---- actions ----
    bool New(int w, int h);
    bool Open(const std::string& path);
    // Where the board came from; an untitled board opens the Save As dialog (false then).
    bool Save();
    // To `path`; another file that exists there is replaced only once the Overwrite question is
    // answered "replace" (false until then).
    bool SaveAs(const std::string& path);
    bool Revert();  // the saved file again, as one undoable edit
    void RequestQuit();  // the window's close: asks first when there are unsaved changes

    // The file dialog (Open... and Save As...) and the questions, for the UI and the scripts.
    void ShowOpenDialog();
    void ShowSaveDialog();
    const FileDialog& fileDialog() const { return dialog_; }
    // The dialog's button with `typed` in its name field (relative to its folder, or absolute; a
    // folder is entered).
    bool DialogAccept(const std::string& typed);
    void DialogCancel();
    Ask question() const { return ask_; }
    bool Answer(const std::string& button);
    const std::vector<std::string>& recentFiles() const { return recent_.paths(); }
    // The recovery file this run writes (empty when nothing is kept).
    std::string RecoveryFile() const;
    void Autosave();  // writes the recovery file now
    bool Undo();
    bool Redo();
    void SetBrush(const Brush& b);
    const Brush& brush() const { return brush_; }
    bool Place(engine::Vec2Int at);  // the brush at a cell or ring position
    bool SelectAt(engine::Vec2Int at);
    bool RemoveAt(engine::Vec2Int at);
    bool MoveSelection(engine::Vec2Int delta);  // also the arrow keys' nudge
    bool RemoveSelection();
    // Several pieces at once (blocks, obstacles, gates, bends): a box of cells, Shift-click.
    bool SelectBox(engine::Vec2Int a, engine::Vec2Int b, bool add = false);
    bool SelectAdd(engine::Vec2Int at);
    bool Copy();
    bool Cut();
    bool Paste(engine::Vec2Int at);  // the clipboard's bottom-left cell at `at`
    // Ctrl+V: the clipboard follows the pointer and the next click on the board places it.
    void BeginPaste();
    bool pasting() const { return pasting_; }
    bool Duplicate();
    // Selects the piece a failing check names (its 0-based index in checks()).
    bool SelectCheck(size_t index);
    // The board's view: zoom 1 frames the whole board; pan in board cells.
    void SetZoom(float zoom);
    float zoom() const { return zoom_; }
    void Pan(engine::Vec2 cells);
    void FitView();
    void SetGrid(bool on) { grid_ = on; }
    bool grid() const { return grid_; }
    void SetTool(Tool t);  // the palette's tool, the brush's other values kept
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
    void InjectWheel(float y);
    void InjectDrop(const std::string& path);  // a file dropped on the window

    // The panels' widths as the last frame laid them out (window points).
    float paletteWidth() const { return paletteW_; }
    float inspectorWidth() const { return inspectorW_; }
    engine::Vec2 boardViewSize() const { return viewSize_; }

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
    bool WriteTo(const std::string& path);
    void Opened(const std::string& path);  // recent files
    void FileDialogWindow();
    void QuestionWindow(const char* heading);
    void ApplyView();  // the layout camera framed, then zoomed and panned
    void ZoomAround(float factor, engine::Vec2 pixel);
    void DrawRulers(ImDrawList* dl);
    void UpdateAutosave(float dt);
    void RemoveRecovery();
    void FindRecovery();
    void Splitter(const char* id, float& width, float sign, float x);
    void Edited(bool changed);  // an action's result: the solution is stale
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
    int stepsScrolledTo_ = -1;

    // Popups and their inputs.
    bool newPopup_ = false;
    EditorOptions options_;
    FileDialog dialog_;
    char nameInput_[512] = {};
    bool nameFocus_ = false;
    Ask ask_ = Ask::None;
    std::string askPath_;                 // Overwrite: the file; Recover: the recovery file
    std::string recoverOriginal_;         // Recover: where the board belongs
    std::function<void()> pending_;       // what the Unsaved question holds back
    std::function<void()> afterSave_;     // what runs once the Save As dialog has saved
    std::string windowTitle_;
    RecentFiles recent_;

    // The view: zoom, pan (board cells), grid; panning with the middle button or Space.
    float zoom_ = 1;
    engine::Vec2 pan_{};
    bool grid_ = true;
    bool panning_ = false;
    bool spaceHeld_ = false;
    float paletteW_ = 300, inspectorW_ = 380;
    std::optional<engine::Vec2Int> boxFrom_;  // a box selection's first corner
    bool pasting_ = false;
    float wheel_ = 0;

    // Drawing on change: frames still to draw after input, and what the last drawing showed.
    int settle_ = 0;
    unsigned drawnFor_ = ~0u;
    std::string drawnMessage_;

    // Autosave: time since the last edit and since the last recovery write (seconds), and
    // whether the recovery file lags the board.
    unsigned seenRevision_ = ~0u;
    double quietFor_ = 0, sinceAutosave_ = 0;
    bool recoveryStale_ = false, recoveryWritten_ = false;
    int newW_ = 5, newH_ = 6;
    int sizeW_ = 5, sizeH_ = 6, seconds_ = kNewLevelSeconds;
};

}  // namespace authoring
