#pragma once
// The editor's files beside the levels: the folders it starts its dialogs in, the recent files
// list kept under the user's config folder, and a folder's listing as the file dialog shows it.
#include <string>
#include <vector>

namespace authoring {

// "level2" before "level10": runs of digits compare by their value, the rest by character
// (case-insensitively, ties by the plain text).
bool NaturalLess(const std::string& a, const std::string& b);

// The user's home folder ($HOME), else the working folder.
std::string UserFolder();
// $XDG_CONFIG_HOME/<program>, else ~/.config/<program>.
std::string ConfigFolder(const std::string& program);

struct FolderEntry {
    std::string name;
    bool folder = false;
};
// The sub-folders, then the level files (.json), each in natural order; hidden ones left out.
std::vector<FolderEntry> ListFolder(const std::string& folder);

// The last files opened or saved, newest first, at most `kMax`, kept in `file` (one path a line).
class RecentFiles {
public:
    static constexpr size_t kMax = 10;
    void Load(const std::string& file);
    // Puts `path` first (as an absolute path) and writes the list; false when it could not be written.
    bool Add(const std::string& path);
    const std::vector<std::string>& paths() const { return paths_; }

private:
    std::string file_;
    std::vector<std::string> paths_;
};

}  // namespace authoring
