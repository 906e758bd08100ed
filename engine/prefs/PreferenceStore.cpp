#include "engine/prefs/PreferenceStore.h"

#include "engine/core/Log.h"
#include "engine/core/Settings.h"

#include <SDL_error.h>
#include <SDL_filesystem.h>
#include <SDL_stdinc.h>
#include <sqlite3.h>

#include <cstdlib>
#include <ctime>
#include <filesystem>
#include <limits>
#include <mutex>
#include <optional>

namespace engine {
namespace {

namespace fs = std::filesystem;

// Bumped whenever the table layout changes; older files are migrated at open.
constexpr int kSchemaVersion = 1;
constexpr int kBusyTimeoutMs = 2000;

// `value` has no declared type on purpose: a column without affinity keeps what was bound, so an
// int stays an int and a text such as "123" stays a text, and the value's type is the key's kind.
constexpr const char* kCreateSchema =
    "CREATE TABLE IF NOT EXISTS prefs("
    " key TEXT PRIMARY KEY NOT NULL,"
    " value NOT NULL CHECK (typeof(value) IN ('integer', 'text'))"
    ") WITHOUT ROWID";
constexpr const char* kSelect = "SELECT value FROM prefs WHERE key = ?1";
constexpr const char* kReplace = "REPLACE INTO prefs(key, value) VALUES(?1, ?2)";

struct DbCloser {
    void operator()(sqlite3* db) const { sqlite3_close_v2(db); }
};
struct StmtFinalizer {
    void operator()(sqlite3_stmt* s) const { sqlite3_finalize(s); }
};
using Db = std::unique_ptr<sqlite3, DbCloser>;
using Stmt = std::unique_ptr<sqlite3_stmt, StmtFinalizer>;

// Statements bind the caller's string_views without copying, so they are reset before the
// views can go away; a reset also ends the implicit read transaction of a SELECT.
class StmtUse {
public:
    explicit StmtUse(sqlite3_stmt* s) : s_(s) {}
    ~StmtUse() {
        sqlite3_reset(s_);
        sqlite3_clear_bindings(s_);
    }
    StmtUse(const StmtUse&) = delete;
    StmtUse& operator=(const StmtUse&) = delete;

private:
    sqlite3_stmt* s_;
};

// A view's data() may be null when it is empty, which sqlite would bind as NULL.
int bindText(sqlite3_stmt* s, int index, std::string_view text) {
    return sqlite3_bind_text64(s, index, text.empty() ? "" : text.data(), text.size(), SQLITE_STATIC,
                               SQLITE_UTF8);
}

std::string errorText(sqlite3* db) { return db ? sqlite3_errmsg(db) : "out of memory"; }

}  // namespace

struct PreferenceStore::Impl {
    std::string path;
    // Declared before the statements so that they are finalized first.
    Db db;
    Stmt select;
    Stmt replace;
    std::mutex mutex;
};

namespace {

struct Attempt {
    std::unique_ptr<PreferenceStore::Impl> impl;  // null on failure
    std::string error;
    // False when the failure says nothing about the file (locked by another process, no memory),
    // so moving the file aside would not help and would hide the player's data.
    bool fileAtFault = true;
};

Attempt fail(int code, std::string error) {
    Attempt a;
    code &= 0xff;
    a.fileAtFault = code != SQLITE_BUSY && code != SQLITE_LOCKED && code != SQLITE_NOMEM;
    a.error = std::move(error);
    return a;
}

Attempt fail(sqlite3* db, const std::string& what) {
    return fail(db ? sqlite3_errcode(db) : SQLITE_NOMEM, what + ": " + errorText(db));
}

bool exec(sqlite3* db, const char* sql) { return sqlite3_exec(db, sql, nullptr, nullptr, nullptr) == SQLITE_OK; }

// First column of the first row of a one-row statement such as a pragma; false on error.
bool queryText(sqlite3* db, const char* sql, std::string& out) {
    sqlite3_stmt* raw = nullptr;
    if (sqlite3_prepare_v2(db, sql, -1, &raw, nullptr) != SQLITE_OK) return false;
    Stmt s(raw);
    if (sqlite3_step(s.get()) != SQLITE_ROW) return false;
    const auto* text = reinterpret_cast<const char*>(sqlite3_column_text(s.get(), 0));
    out = text ? text : "";
    return true;
}

bool prepare(sqlite3* db, const char* sql, Stmt& out) {
    sqlite3_stmt* raw = nullptr;
    const int rc = sqlite3_prepare_v3(db, sql, -1, SQLITE_PREPARE_PERSISTENT, &raw, nullptr);
    out.reset(raw);
    return rc == SQLITE_OK;
}

// Creates the table when the file is new and prepares the statements; returns the failure, if
// any. The statements are prepared inside the creating transaction so that a file holding some
// other "prefs" table is left exactly as it was when it is rejected.
std::optional<Attempt> setUpSchema(sqlite3* db, PreferenceStore::Impl& impl) {
    std::string versionText;
    if (!queryText(db, "PRAGMA user_version", versionText)) return fail(db, "reading user_version");
    const int version = std::atoi(versionText.c_str());
    if (version > kSchemaVersion)
        Log::Warning("preferences: {} was written by a newer version (format {}, this build knows {})",
                     impl.path, version, kSchemaVersion);
    if (version >= kSchemaVersion) {
        if (prepare(db, kSelect, impl.select) && prepare(db, kReplace, impl.replace)) return std::nullopt;
        return fail(db, "preparing statements");
    }
    if (!exec(db, "BEGIN IMMEDIATE")) return fail(db, "creating the schema");
    if (exec(db, kCreateSchema) && prepare(db, kSelect, impl.select) && prepare(db, kReplace, impl.replace) &&
        exec(db, ("PRAGMA user_version = " + std::to_string(kSchemaVersion)).c_str()) && exec(db, "COMMIT"))
        return std::nullopt;
    // Keep the error of the failed step, not that of the rollback.
    Attempt a = fail(db, "creating the schema");
    impl.select.reset();
    impl.replace.reset();
    exec(db, "ROLLBACK");
    return a;
}

Attempt openAt(const std::string& path) {
    const bool memory = path == PreferenceStore::kInMemory;
    auto impl = std::make_unique<PreferenceStore::Impl>();
    impl->path = path;
    sqlite3* raw = nullptr;
    const int rc = sqlite3_open_v2(path.c_str(), &raw, SQLITE_OPEN_READWRITE | SQLITE_OPEN_CREATE, nullptr);
    impl->db.reset(raw);
    sqlite3* db = raw;
    if (rc != SQLITE_OK) return fail(db, "opening");
    sqlite3_busy_timeout(db, kBusyTimeoutMs);
    if (!memory) {
        // Until the file is known to be sound, closing must not checkpoint nor delete its -wal
        // and -shm: a rejected file is moved aside with them as one set.
        sqlite3_db_config(db, SQLITE_DBCONFIG_NO_CKPT_ON_CLOSE, 1, nullptr);
        if (sqlite3_db_readonly(db, "main") == 1) return fail(SQLITE_READONLY, "the file is read-only");
        std::string check;
        if (!queryText(db, "PRAGMA quick_check", check)) return fail(db, "checking integrity");
        if (check != "ok") return fail(SQLITE_CORRUPT, "quick_check: " + check);
    }
    if (auto failed = setUpSchema(db, *impl)) return std::move(*failed);
    if (!memory) {
        std::string mode;
        if (!queryText(db, "PRAGMA journal_mode = WAL", mode)) return fail(db, "setting journal_mode");
        if (mode != "wal") return fail(SQLITE_CANTOPEN, "journal_mode stays " + mode);
        if (!exec(db, "PRAGMA synchronous = FULL")) return fail(db, "setting synchronous");
        sqlite3_db_config(db, SQLITE_DBCONFIG_NO_CKPT_ON_CLOSE, 0, nullptr);
    }
    Attempt a;
    a.impl = std::move(impl);
    return a;
}

// Renames a rejected store and its companions to <path>.corrupt-<unix time>[.n] plus the same
// suffixes. True when something was moved, so that a fresh start at `path` is worth trying.
bool moveAside(const std::string& path) {
    std::error_code ec;
    if (!fs::is_regular_file(path, ec)) return false;
    const std::string stamp = path + ".corrupt-" + std::to_string(static_cast<long long>(std::time(nullptr)));
    constexpr const char* kCompanions[] = {"-wal", "-shm", "-journal"};
    auto taken = [&](const std::string& target) {
        if (fs::exists(target, ec)) return true;
        for (const char* suffix : kCompanions)
            if (fs::exists(target + suffix, ec)) return true;
        return false;
    };
    std::string target = stamp;
    for (int n = 1; taken(target); ++n) target = stamp + "." + std::to_string(n);

    fs::rename(path, target, ec);
    if (ec) {
        Log::Error("preferences: cannot move damaged store {} aside to {}: {}", path, target, ec.message());
        return false;
    }
    Log::Error("preferences: moved damaged store {} aside to {}", path, target);
    for (const char* suffix : kCompanions) {
        const std::string from = path + suffix;
        const std::string to = target + suffix;
        if (!fs::exists(from, ec)) continue;
        fs::rename(from, to, ec);
        if (ec)
            Log::Error("preferences: cannot move {} aside to {}: {}", from, to, ec.message());
        else
            Log::Error("preferences: moved {} aside to {}", from, to);
    }
    return true;
}

}  // namespace

PreferenceStore::PreferenceStore(std::unique_ptr<Impl> impl) : impl_(std::move(impl)) {}
PreferenceStore::~PreferenceStore() = default;

std::unique_ptr<PreferenceStore> PreferenceStore::Open(const std::string& path) {
    if (path != kInMemory) {
        std::error_code ec;
        const fs::path parent = fs::path(path).parent_path();
        if (!parent.empty()) fs::create_directories(parent, ec);
        if (ec) Log::Error("preferences: cannot create folder {}: {}", parent.string(), ec.message());

        Attempt a = openAt(path);
        if (!a.impl) {
            Log::Error("preferences: cannot use {}: {}", path, a.error);
            if (a.fileAtFault && moveAside(path)) {
                a = openAt(path);
                if (!a.impl) Log::Error("preferences: cannot start a fresh store at {}: {}", path, a.error);
            }
        }
        if (a.impl) {
            Log::Info("preferences: using {}", path);
            return std::unique_ptr<PreferenceStore>(new PreferenceStore(std::move(a.impl)));
        }
        Log::Error("preferences: kept in memory for this run, changes will not be saved");
    }
    Attempt a = openAt(kInMemory);
    if (!a.impl) {
        // Only without memory; the store still answers, with defaults, and refuses writes.
        Log::Error("preferences: cannot open an in-memory store: {}", a.error);
        a.impl = std::make_unique<Impl>();
        a.impl->path = kInMemory;
    }
    return std::unique_ptr<PreferenceStore>(new PreferenceStore(std::move(a.impl)));
}

std::string PreferenceStore::DefaultPath(int argc, char** argv) {
    std::string fromFlag;
    for (int i = 1; i < argc && argv[i]; ++i) {
        const std::string_view arg = argv[i];
        if (arg == "--prefs") {
            if (i + 1 < argc && argv[i + 1] && *argv[i + 1])
                fromFlag = argv[++i];
            else
                Log::Warning("preferences: --prefs needs a path; ignored");
        } else if (arg.starts_with("--prefs=")) {
            if (arg.size() > 8)
                fromFlag = arg.substr(8);
            else
                Log::Warning("preferences: --prefs needs a path; ignored");
        }
    }
    if (!fromFlag.empty()) return fromFlag;
    if (const char* env = ProductEnv("PREFS")) return env;
    char* dir = SDL_GetPrefPath(CurrentProduct().displayName.c_str(), CurrentProduct().name.c_str());
    if (!dir) {
        Log::Error("preferences: no per-user data folder ({}); preferences will not be saved", SDL_GetError());
        return kInMemory;
    }
    std::string path = std::string(dir) + "prefs.sqlite";
    SDL_free(dir);
    return path;
}

int PreferenceStore::GetInt(std::string_view key) const {
    std::lock_guard lock(impl_->mutex);
    sqlite3_stmt* s = impl_->select.get();
    if (!s) return 0;
    StmtUse use(s);
    bindText(s, 1, key);
    const int rc = sqlite3_step(s);
    if (rc == SQLITE_ROW) {
        if (sqlite3_column_type(s, 0) != SQLITE_INTEGER) return 0;
        const sqlite3_int64 v = sqlite3_column_int64(s, 0);
        // Only another program could have stored a wider number; it is not ours to narrow.
        if (v < std::numeric_limits<int>::min() || v > std::numeric_limits<int>::max()) return 0;
        return static_cast<int>(v);
    }
    if (rc != SQLITE_DONE) Log::Error("preferences: cannot read {}: {}", key, errorText(impl_->db.get()));
    return 0;
}

std::string PreferenceStore::GetString(std::string_view key) const {
    std::lock_guard lock(impl_->mutex);
    sqlite3_stmt* s = impl_->select.get();
    if (!s) return {};
    StmtUse use(s);
    bindText(s, 1, key);
    const int rc = sqlite3_step(s);
    if (rc == SQLITE_ROW) {
        if (sqlite3_column_type(s, 0) != SQLITE_TEXT) return {};
        const auto* text = reinterpret_cast<const char*>(sqlite3_column_text(s, 0));
        return text ? std::string(text, static_cast<size_t>(sqlite3_column_bytes(s, 0))) : std::string();
    }
    if (rc != SQLITE_DONE) Log::Error("preferences: cannot read {}: {}", key, errorText(impl_->db.get()));
    return {};
}

bool PreferenceStore::HasKey(std::string_view key) const {
    std::lock_guard lock(impl_->mutex);
    sqlite3_stmt* s = impl_->select.get();
    if (!s) return false;
    StmtUse use(s);
    bindText(s, 1, key);
    const int rc = sqlite3_step(s);
    if (rc != SQLITE_ROW && rc != SQLITE_DONE)
        Log::Error("preferences: cannot read {}: {}", key, errorText(impl_->db.get()));
    return rc == SQLITE_ROW;
}

namespace {
// One committed write of `key`; `bindValue` binds parameter 2 of the replace statement.
template <typename Bind>
bool writeKey(PreferenceStore::Impl& impl, std::string_view key, Bind bindValue) {
    std::lock_guard lock(impl.mutex);
    sqlite3_stmt* s = impl.replace.get();
    if (!s) {
        Log::Error("preferences: cannot write {}: no store", key);
        return false;
    }
    StmtUse use(s);
    bindText(s, 1, key);
    bindValue(s);
    if (sqlite3_step(s) == SQLITE_DONE) return true;
    Log::Error("preferences: cannot write {} to {}: {}", key, impl.path, errorText(impl.db.get()));
    return false;
}
}  // namespace

bool PreferenceStore::SetInt(std::string_view key, int value) {
    return writeKey(*impl_, key, [value](sqlite3_stmt* s) { sqlite3_bind_int(s, 2, value); });
}

bool PreferenceStore::SetString(std::string_view key, std::string_view value) {
    return writeKey(*impl_, key, [value](sqlite3_stmt* s) { bindText(s, 2, value); });
}

const std::string& PreferenceStore::Path() const { return impl_->path; }

bool PreferenceStore::InMemory() const { return impl_->path == kInMemory; }

namespace Prefs {
namespace {
struct Global {
    std::mutex mutex;
    std::unique_ptr<PreferenceStore> store;
};
Global& global() {
    static Global g;
    return g;
}
}  // namespace

void Use(std::unique_ptr<PreferenceStore> store) {
    auto& g = global();
    std::lock_guard lock(g.mutex);
    g.store = std::move(store);
}

PreferenceStore& Current() {
    auto& g = global();
    std::lock_guard lock(g.mutex);
    if (!g.store) g.store = PreferenceStore::Open(PreferenceStore::kInMemory);
    return *g.store;
}

}  // namespace Prefs
}  // namespace engine
