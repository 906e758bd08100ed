// The editor's files: saving and opening through the file dialog, the questions that guard
// unsaved work and existing files, recent files, and the recovery file that outlives a crash.
#include <signal.h>
#include <unistd.h>

#include <imgui.h>

#include <cerrno>
#include <cstring>
#include <filesystem>
#include <fstream>

#include "authoring/editor/Editor.h"
#include "authoring/editor/SafeFile.h"
#include "engine/core/Log.h"

namespace authoring {

namespace fs = std::filesystem;

namespace {

constexpr double kAutosaveSeconds = 60;  // while the board keeps changing
constexpr double kBurstSeconds = 2;      // quiet after edits: a burst of them has ended

// An empty path matches nothing, so an untitled board is the same file as no other. fs::equivalent
// needs files on disk; when one is gone, the comparison falls back to the spelling, where
// "a/../b.json" and "b.json" are equal.
bool SameFile(const std::string& a, const std::string& b) {
    if (a.empty() || b.empty()) return false;
    std::error_code ec;
    if (fs::equivalent(a, b, ec)) return true;
    return fs::absolute(a, ec).lexically_normal() == fs::absolute(b, ec).lexically_normal();
}

// Gives the first line without its newline, or an empty string when the file can't be read, which
// the Recover question shows as "(untitled)".
std::string ReadSmall(const std::string& file) {
    std::ifstream in(file);
    std::string line;
    std::getline(in, line);
    return line;
}


// Opens the modal `title` (an ImGui "###id" name) centred while `want`, and closes it once the
// question is gone: true while its content is to be drawn (the caller then ends it).
bool CentredModal(const char* title, const char* id, bool want) {
    // ImGui takes the part from "###" on as the identity, so the visible heading may change
    // between frames while the popup stays the same one.
    if (want && !ImGui::IsPopupOpen(id)) ImGui::OpenPopup(title);
    const ImVec2 size = ImGui::GetIO().DisplaySize;
    ImGui::SetNextWindowPos({size.x / 2, size.y / 2}, ImGuiCond_Appearing, {0.5f, 0.5f});
    if (!ImGui::BeginPopupModal(title, nullptr, ImGuiWindowFlags_AlwaysAutoResize)) return false;
    if (want) return true;
    // The question was answered since the last frame. A popup can be closed only from inside its
    // own Begin/End pair, so this path ends it here, and the caller must not call EndPopup after
    // false.
    ImGui::CloseCurrentPopup();
    ImGui::EndPopup();
    return false;
}

}  // namespace

// ---- saving ----

bool Editor::Save() {
    // False here means "not yet": the write happens when the dialog is accepted.
    if (doc_->path().empty()) {
        ShowSaveDialog();
        Say("the board is untitled: name its file");
        return false;
    }
    return WriteTo(doc_->path());
}

bool Editor::SaveAs(const std::string& path) {
    if (path.empty()) return Say("no file name"), false;
    std::error_code ec;
    // symlink_status doesn't follow links, so a link whose target is missing still counts as
    // existing and brings up the question. The board's own file is replaced without asking.
    if (fs::exists(fs::symlink_status(path, ec)) && !SameFile(path, doc_->path())) {
        ask_ = Ask::Overwrite;
        askPath_ = path;
        Say(path + " exists: replace it?");
        return false;
    }
    return WriteTo(path);
}

// Save, SaveAs and the "replace" answer all end here, with any question already settled. On
// failure the dialog stays as it was and shows the note, and afterSave_ is kept, so a second try
// under another name still runs the action that waits for the save.
bool Editor::WriteTo(const std::string& path) {
    std::string why;
    if (!doc_->Save(path, why)) {
        dialog_.note = why;
        return Say(why), false;
    }
    Say("saved " + path);
    Opened(path);
    RemoveRecovery();
    dialog_.open = false;
    // The slot is emptied before the call because the action may itself lead to a new question and
    // a new afterSave_. It is cleared by hand since a moved-from std::function has no guaranteed
    // state.
    if (auto then = std::move(afterSave_)) {
        afterSave_ = nullptr;
        then();
    }
    return true;
}

bool Editor::Revert() {
    std::string why;
    StopPlay();
    if (!doc_->Revert(why)) return Say(why), false;
    Edited(true);
    Say("reverted to " + doc_->path() + " (Undo brings the changes back)");
    return true;
}

void Editor::RequestQuit() {
    // The window's close button wins over an open file dialog: the question about the unsaved
    // board takes its place.
    if (dialog_.open) DialogCancel();
    Confirm([this] { quit_ = true; });
}

// Runs the action during the call when the board has no changes, otherwise on a later Answer().
// The action must therefore own what it uses, and there is one slot: a second Confirm replaces the
// action held back by the first.
void Editor::Confirm(std::function<void()> action) {
    if (!doc_->dirty()) {
        action();
        return;
    }
    pending_ = std::move(action);
    ask_ = Ask::Unsaved;
    Say("unsaved changes: save, discard or cancel");
}

void Editor::Opened(const std::string& path) {
    if (!options_.configFolder.empty()) recent_.Add(path);
}

// ---- the file dialog ----

void Editor::ShowOpenDialog() {
    dialog_.open = true;
    dialog_.note.clear();
    dialog_.saving = false;
    // The board's own folder comes first, then that of the most recent file, then the user folder.
    dialog_.folder = doc_->path().empty() ? (recent_.paths().empty() ? options_.userFolder : fs::path(recent_.paths().front()).parent_path().string())
                                          : fs::path(doc_->path()).parent_path().string();
    dialog_.name.clear();
    nameFocus_ = true;
}

void Editor::ShowSaveDialog() {
    dialog_.open = true;
    dialog_.note.clear();
    dialog_.saving = true;
    // An untitled board starts with no name in the user's own folder: never over a file it did
    // not come from.
    if (doc_->path().empty()) {
        dialog_.folder = options_.userFolder;
        dialog_.name.clear();
    } else {
        dialog_.folder = fs::path(doc_->path()).parent_path().string();
        dialog_.name = fs::path(doc_->path()).filename().string();
    }
    nameFocus_ = true;
}

// True means the input was taken, not that a board was opened: entering a folder returns true, and
// so does an Open that still waits on the Unsaved question. When saving, the result is that of
// SaveAs.
bool Editor::DialogAccept(const std::string& typed) {
    if (!dialog_.open) return Say("no file dialog is open"), false;
    if (typed.empty()) return Say("type a file name"), false;
    fs::path p(typed);
    if (p.is_relative()) p = fs::path(dialog_.folder.empty() ? "." : dialog_.folder) / p;
    // Resolves the dots first: "../b.json" typed in "/x/levels" becomes "/x/b.json", and the
    // folder shown later carries no ".." parts.
    p = p.lexically_normal();
    std::error_code ec;
    // Checked before the extension is added, so that typing the name of an existing folder "set"
    // enters it instead of saving "set.json".
    if (fs::is_directory(p, ec)) {
        dialog_.folder = p.string();
        dialog_.name.clear();
        return true;
    }
    dialog_.name = p.filename().string();
    if (dialog_.saving) {
        // A name without an extension is a level file's.
        if (!p.has_extension()) p += ".json";
        return SaveAs(p.string());
    }
    // Closed before Confirm, since the dialog's window draws the Overwrite question but not the
    // Unsaved one. The path is copied into the action, which may run after this call has returned.
    dialog_.open = false;
    const std::string path = p.string();
    Confirm([this, path] { Open(path); });
    return true;
}

// Cancelling Save As also gives up the quit or open that waited for the save; left in place, it
// would run after some later save. An Overwrite question belongs to the dialog and goes with it,
// while other questions stay.
void Editor::DialogCancel() {
    dialog_.open = false;
    afterSave_ = nullptr;
    if (ask_ == Ask::Overwrite) ask_ = Ask::None;
}

// An unknown button leaves the question standing. A valid one clears ask_ before anything else
// runs, because the action may ask a new question that must not be wiped afterwards.
bool Editor::Answer(const std::string& button) {
    const Ask was = ask_;
    auto fail = [&] {
        Say("no question to answer \"" + button + "\"");
        return false;
    };
    switch (was) {
    case Ask::None: return fail();
    case Ask::Unsaved: {
        if (button != "save" && button != "discard" && button != "cancel") return fail();
        ask_ = Ask::None;
        auto action = std::move(pending_);
        pending_ = nullptr;
        if (button == "cancel" || !action) return true;
        if (button == "discard") {
            action();
            return true;
        }
        // The held-back action runs once the board is saved, also by way of the Save As dialog.
        afterSave_ = std::move(action);
        // Opens the dialog directly instead of through Save(), whose false for an untitled board
        // would be taken for a failure below and drop the action. It now waits in afterSave_ until
        // WriteTo succeeds or DialogCancel clears it.
        if (doc_->path().empty()) {
            ShowSaveDialog();
            return true;
        }
        const bool saved = Save();
        // The write to the board's own file failed, so the action is dropped; otherwise the next
        // successful save, however much later, would quit or open another board.
        if (!saved) afterSave_ = nullptr;
        return saved;
    }
    case Ask::Overwrite:
        if (button != "replace" && button != "cancel") return fail();
        ask_ = Ask::None;
        if (button == "cancel") return true;
        // Goes past SaveAs, which would find the file existing and ask again.
        return WriteTo(askPath_);
    case Ask::Recover: {
        if (button != "recover" && button != "discard") return fail();
        ask_ = Ask::None;
        const std::string file = askPath_;
        bool ok = true;
        if (button == "recover") {
            std::string why;
            StopPlay();
            ok = doc_->OpenRecovered(file, recoverOriginal_, why);
            if (ok) {
                Edited(true);
                recoveryStale_ = true;  // kept again, under this run's name
                Say("recovered the unsaved board" + (recoverOriginal_.empty() ? std::string() : " of " + recoverOriginal_));
            } else {
                Say(why);
            }
        }
        std::error_code ec;
        fs::remove(file, ec);
        fs::remove(fs::path(file).replace_extension(".path"), ec);
        return ok;
    }
    }
    return fail();
}

// A button may change ask_ while its row is being drawn. The switch has already chosen its case,
// so the row is finished as it was, and the popup closes or changes heading on the next frame.
void Editor::QuestionWindow(const char* heading) {
    // One popup whatever the question, so that one question never leaves another's behind.
    const std::string title = std::string(heading) + "###question";
    if (!CentredModal(title.c_str(), "###question", ask_ != Ask::None)) return;
    auto button = [&](const char* label, const char* answer) {
        if (ImGui::Button(label)) Answer(answer);
        ImGui::SameLine();
    };
    switch (ask_) {
    case Ask::Unsaved:
        ImGui::TextUnformatted(("The level " + (doc_->path().empty() ? std::string("(untitled)") : doc_->path()) +
                                " has changes that are not saved.")
                                   .c_str());
        button("Save first", "save");
        button("Discard changes", "discard");
        button("Cancel", "cancel");
        break;
    case Ask::Overwrite:
        ImGui::TextUnformatted((askPath_ + " exists.").c_str());
        ImGui::TextUnformatted("Replace it with this board?");
        button("Replace", "replace");
        button("Cancel", "cancel");
        break;
    case Ask::Recover:
        ImGui::TextUnformatted("The editor stopped with changes that were not saved.");
        ImGui::TextUnformatted(("Board: " + (recoverOriginal_.empty() ? std::string("(untitled)") : recoverOriginal_)).c_str());
        button("Recover it", "recover");
        button("Discard it", "discard");
        break;
    case Ask::None: break;
    }
    // Each button ends with SameLine, so this closes the row.
    ImGui::NewLine();
    ImGui::EndPopup();
}

void Editor::FileDialogWindow() {
    const char* title = dialog_.saving ? "Save level as###filedialog" : "Open level###filedialog";
    if (!CentredModal(title, "###filedialog", dialog_.open)) return;
    const float width = std::min(520.0f, ImGui::GetIO().DisplaySize.x - 60);
    // The folder as a path of buttons: each one goes up to it.
    ImGui::TextDisabled("folder");
    ImGui::SameLine();
    ImGui::PushTextWrapPos(width + 20);
    ImGui::TextUnformatted(dialog_.folder.c_str());
    ImGui::PopTextWrapPos();
    if (ImGui::SmallButton("up")) {
        // A relative folder of one part, such as "levels", has an empty parent; the button then
        // leaves the folder as it is.
        const fs::path parent = fs::path(dialog_.folder).parent_path();
        if (!parent.empty()) dialog_.folder = parent.string();
    }
    ImGui::SameLine();
    if (ImGui::SmallButton("home")) dialog_.folder = options_.userFolder;
    if (!recent_.paths().empty()) {
        ImGui::SameLine();
        if (ImGui::SmallButton("last folder")) dialog_.folder = fs::path(recent_.paths().front()).parent_path().string();
    }
    // Double-click, Enter and the button all put the name here, and it is acted on once the
    // widgets are laid out.
    std::string accept;
    // The rest of the dialog gets 260 points: a window 400 high leaves 140 for the list, one 300
    // high gets the minimum of 80.
    const float listH = std::clamp(ImGui::GetIO().DisplaySize.y - 260, 80.0f, 260.0f);
    if (ImGui::BeginListBox("##files", {width, listH})) {
        // The list is read once per pass, so a folder entered in the loop is listed on the next
        // frame.
        for (const FolderEntry& e : ListFolder(dialog_.folder)) {
            const std::string label = e.folder ? e.name + "/" : e.name;
            if (ImGui::Selectable(label.c_str(), !e.folder && e.name == dialog_.name, ImGuiSelectableFlags_AllowDoubleClick)) {
                if (e.folder) dialog_.folder = (fs::path(dialog_.folder) / e.name).string();
                else {
                    dialog_.name = e.name;
                    if (ImGui::IsMouseDoubleClicked(0)) accept = e.name;
                }
            }
        }
        ImGui::EndListBox();
    }
    // The text buffer and dialog_.name mirror each other: a name picked in the list or set by an
    // action goes in here, and typed text comes back after the input field. Names are cut at 511
    // bytes.
    if (std::strncmp(nameInput_, dialog_.name.c_str(), sizeof nameInput_) != 0)
        std::snprintf(nameInput_, sizeof nameInput_, "%s", dialog_.name.c_str());
    ImGui::SetNextItemWidth(width - 60);
    // Asked for once per opening; repeated each frame, it would keep pulling the focus back from
    // the list and the buttons.
    if (nameFocus_) {
        ImGui::SetKeyboardFocusHere();
        nameFocus_ = false;
    }
    if (ImGui::InputText("name", nameInput_, sizeof nameInput_, ImGuiInputTextFlags_EnterReturnsTrue)) accept = nameInput_;
    dialog_.name = nameInput_;
    if (ImGui::Button(dialog_.saving ? "Save" : "Open")) accept = dialog_.name;
    ImGui::SameLine();
    if (ImGui::Button("Cancel")) DialogCancel();
    // Why the last try did not save, where the designer is looking.
    if (!dialog_.note.empty()) {
        ImGui::PushTextWrapPos(ImGui::GetCursorPosX() + width);
        // The note goes through "%s" because a path in it may contain percent signs.
        ImGui::TextColored(ImVec4(1.0f, 0.62f, 0.35f, 1), "%s", dialog_.note.c_str());
        ImGui::PopTextWrapPos();
    }
    // DialogAccept can change the folder, close the dialog or raise a question, so it waits until
    // the widgets above are done. An empty name does nothing here.
    if (!accept.empty()) DialogAccept(accept);
    // The question about an existing file stands over the dialog, which stays for another name.
    if (ask_ == Ask::Overwrite) QuestionWindow("Replace the file?");
    if (!dialog_.open) ImGui::CloseCurrentPopup();
    ImGui::EndPopup();
}

// ---- recovery ----

std::string Editor::RecoveryFile() const {
    // The process id keeps editors running side by side from writing to the same file, and
    // FindRecovery reads it back to tell whether the owner still runs.
    if (options_.configFolder.empty()) return {};
    return (fs::path(options_.configFolder) / "recovery" / ("board-" + std::to_string(::getpid()) + ".json")).string();
}

void Editor::Autosave() {
    const std::string file = RecoveryFile();
    if (file.empty()) return;
    std::error_code ec;
    fs::create_directories(fs::path(file).parent_path(), ec);
    std::string why;
    // The board's records as they are, valid or not: the designer gets back what was there.
    const std::string json = WriteLevelJson(doc_->Export());
    // The companion ".path" file holds where the board belongs, as one line that is empty for an
    // untitled board. The flags below change only when both files are written.
    if (!WriteFileSafely(file, json, why) ||
        !WriteFileSafely(fs::path(file).replace_extension(".path").string(), doc_->path() + "\n", why)) {
        engine::Log::Warning("editor: recovery file {} not written: {}", file, why);
        return;
    }
    recoveryWritten_ = true;
    recoveryStale_ = false;
    sinceAutosave_ = 0;
}

void Editor::RemoveRecovery() {
    recoveryStale_ = false;
    // UpdateAutosave comes here on every call while the board is clean; the flag spares the file
    // system and limits the removal to files this run wrote.
    if (!recoveryWritten_) return;
    const std::string file = RecoveryFile();
    std::error_code ec;
    fs::remove(file, ec);
    fs::remove(fs::path(file).replace_extension(".path"), ec);
    recoveryWritten_ = false;
}

void Editor::UpdateAutosave(float dt) {
    if (options_.configFolder.empty()) return;
    if (doc_->revision() != seenRevision_) {
        seenRevision_ = doc_->revision();
        quietFor_ = 0;
        if (doc_->dirty()) recoveryStale_ = true;
    } else {
        quietFor_ += dt;
    }
    // Also counts while nothing waits to be written, so the first edit after five idle minutes is
    // saved at once. Edits after that wait for 2 quiet seconds, or for 60 seconds if they never
    // pause.
    sinceAutosave_ += dt;
    if (!doc_->dirty()) {
        RemoveRecovery();
        return;
    }
    if (recoveryStale_ && (quietFor_ >= kBurstSeconds || sinceAutosave_ >= kAutosaveSeconds)) Autosave();
}

// With 0.5 seconds quiet and 59 since the last write, the two limits leave 1.5 and 1, so the
// answer is 1. Overdue gives 0, and with nothing to write an hour stands for "no hurry".
double Editor::SecondsUntilDue() const {
    if (options_.configFolder.empty() || !recoveryStale_) return 3600;
    return std::max(0.0, std::min(kBurstSeconds - quietFor_, kAutosaveSeconds - sinceAutosave_));
}

// Expects askPath_ to be empty on entry, as it doubles as the mark that a candidate was found.
// Offers the newest file left by an editor that no longer runs; older ones stay in the folder. A
// missing folder ends the loop through ec without throwing.
void Editor::FindRecovery() {
    if (options_.configFolder.empty()) return;
    const fs::path folder = fs::path(options_.configFolder) / "recovery";
    std::error_code ec;
    fs::file_time_type newest{};
    for (auto it = fs::directory_iterator(folder, ec); !ec && it != fs::directory_iterator(); it.increment(ec)) {
        const std::string name = it->path().filename().string();
        if (name.rfind("board-", 0) != 0 || it->path().extension() != ".json") continue;
        // Skips the six characters of "board-" and stops at the dot: "board-4242.json" gives 4242.
        // Without a number the result is 0 and the file counts as left over. In the test below,
        // signal 0 delivers nothing and just probes the process; any error but ESRCH, such as a
        // lack of permission, means it may still exist.
        const long pid = std::strtol(name.c_str() + 6, nullptr, 10);
        // A file of an editor that still runs is that editor's own.
        if (pid > 0 && (pid == ::getpid() || ::kill(static_cast<pid_t>(pid), 0) == 0 || errno != ESRCH)) continue;
        // A separate error code, so that one unreadable time doesn't end the loop, which stops on
        // ec.
        std::error_code e2;
        const auto t = fs::last_write_time(it->path(), e2);
        if (!askPath_.empty() && t <= newest) continue;
        newest = t;
        askPath_ = it->path().string();
        recoverOriginal_ = ReadSmall(fs::path(askPath_).replace_extension(".path").string());
    }
    if (!askPath_.empty()) {
        ask_ = Ask::Recover;
        Say("a board that was not saved can be recovered");
    }
}

}  // namespace authoring
