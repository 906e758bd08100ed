/*
 * Orders names naturally, finds the user's folders, lists a folder for the file dialog and keeps
 * the recent files list on disk. ListFolder sorts by NaturalLess, and ConfigFolder falls back on
 * UserFolder. RecentFiles works on its list in memory: Load names the file and reads it, then Add
 * reorders the list and writes the whole of it back.
 */
#include "authoring/editor/Files.h"

#include <algorithm>
#include <cctype>
#include <cstdlib>
#include <filesystem>
#include <fstream>

#include "authoring/editor/SafeFile.h"
#include "engine/core/Log.h"

namespace authoring {

namespace fs = std::filesystem;

bool NaturalLess(const std::string& a, const std::string& b) {
    size_t i = 0, j = 0;
    while (i < a.size() && j < b.size()) {
        const auto ca = static_cast<unsigned char>(a[i]), cb = static_cast<unsigned char>(b[j]);
        if (std::isdigit(ca) && std::isdigit(cb)) {
            size_t ei = i, ej = j;
            while (ei < a.size() && std::isdigit(static_cast<unsigned char>(a[ei]))) ++ei;
            while (ej < b.size() && std::isdigit(static_cast<unsigned char>(b[ej]))) ++ej;
            // Leading zeros do not count: compare the significant digits by length, then by text.
            size_t si = i, sj = j;
            while (si + 1 < ei && a[si] == '0') ++si;
            while (sj + 1 < ej && b[sj] == '0') ++sj;
            // With leading zeros gone, the longer run is the larger number, so no run is converted
            // and a long one cannot overflow: "10" against "9" is length 2 against 1.
            if (ei - si != ej - sj) return ei - si < ej - sj;
            const int c = a.compare(si, ei - si, b, sj, ej - sj);
            if (c != 0) return c < 0;
            i = ei;
            j = ej;
            continue;
        }
        const int la = std::tolower(ca), lb = std::tolower(cb);
        if (la != lb) return la < lb;
        ++i;
        ++j;
    }
    if ((i < a.size()) != (j < b.size())) return j < b.size();
    // "a01" and "a1" compare equal up to here; the plain text still gives them a fixed order.
    return a < b;
}

std::string UserFolder() {
    std::error_code ec;
    if (const char* home = std::getenv("HOME"); home && *home && fs::is_directory(home, ec)) return home;
    return fs::current_path(ec).string();
}

std::string ConfigFolder(const std::string& program) {
    if (const char* x = std::getenv("XDG_CONFIG_HOME"); x && *x && fs::path(x).is_absolute()) return (fs::path(x) / program).string();
    return (fs::path(UserFolder()) / ".config" / program).string();
}

std::vector<FolderEntry> ListFolder(const std::string& folder) {
    std::vector<FolderEntry> out;
    std::error_code ec;
    // The error_code forms do not throw: a folder that cannot be opened gives an empty list.
    for (auto it = fs::directory_iterator(folder, fs::directory_options::skip_permission_denied, ec);
         !ec && it != fs::directory_iterator(); it.increment(ec)) {
        const std::string name = it->path().filename().string();
        if (name.empty() || name[0] == '.') continue;
        std::error_code e2;
        if (it->is_directory(e2)) out.push_back({name, true});
        else if (it->path().extension() == ".json") out.push_back({name, false});
    }
    std::sort(out.begin(), out.end(), [](const FolderEntry& a, const FolderEntry& b) {
        if (a.folder != b.folder) return a.folder;
        return NaturalLess(a.name, b.name);
    });
    return out;
}

void RecentFiles::Load(const std::string& file) {
    file_ = file;
    paths_.clear();
    std::ifstream in(file);
    for (std::string line; std::getline(in, line) && paths_.size() < kMax;)
        if (!line.empty() && std::find(paths_.begin(), paths_.end(), line) == paths_.end()) paths_.push_back(line);
}

bool RecentFiles::Add(const std::string& path) {
    std::error_code ec;
    const std::string abs = fs::absolute(path, ec).lexically_normal().string();
    // The file holds one path a line, so a path with a line break would come back as two.
    if (ec || abs.empty() || abs.find('\n') != std::string::npos) return false;
    // Erased before it is inserted, so a path already listed moves to the front instead of
    // appearing twice.
    std::erase(paths_, abs);
    paths_.insert(paths_.begin(), abs);
    if (paths_.size() > kMax) paths_.resize(kMax);
    // Before Load has named a file, the list lives in memory and that counts as success.
    if (file_.empty()) return true;
    fs::create_directories(fs::path(file_).parent_path(), ec);
    std::string text;
    for (const std::string& p : paths_) text += p + "\n";
    std::string why;
    if (!WriteFileSafely(file_, text, why)) {
        engine::Log::Warning("editor: recent files not kept in {}: {}", file_, why);
        return false;
    }
    return true;
}

}  // namespace authoring
