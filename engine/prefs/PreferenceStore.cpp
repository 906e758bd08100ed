#include "engine/prefs/PreferenceStore.h"

#include "engine/core/Context.h"
#include "engine/core/Log.h"
#include "engine/core/Settings.h"

#include <SDL_error.h>
#include <SDL_filesystem.h>
#include <SDL_stdinc.h>
#include <sqlite3.h>
#include <sys/stat.h>
#include <unistd.h>

#include <algorithm>
#include <cstdlib>
#include <ctime>
#include <filesystem>
#include <limits>
#include <map>
#include <mutex>
#include <optional>
#include <thread>
#include <variant>

namespace engine {
namespace {

namespace fs = std::filesystem;

// Bumped whenever the table layout changes; older files are migrated at open.
constexpr int kSchemaVersion = 1;
// A first attempt may wait this long for another connection's lock; retries of held values only
// the short one, so a lock that stays taken costs a frame at most once.
constexpr int kBusyTimeoutMs = 2000;
constexpr int kRetryBusyTimeoutMs = 5;  // well inside a frame

// `value` has no declared type on purpose: a column without affinity keeps what was bound, so an
// int stays an int and a text such as "123" stays a text, and the value's type is the key's kind.
constexpr const char* kCreateSchema =
    "CREATE TABLE IF NOT EXISTS prefs("
    " key TEXT PRIMARY KEY NOT NULL,"
    " value NOT NULL CHECK (typeof(value) IN ('integer', 'text'))"
    ") WITHOUT ROWID";
constexpr const char* kSelect = "SELECT value FROM prefs WHERE key = ?1";
constexpr const char* kReplace = "REPLACE INTO prefs(key, value) VALUES(?1, ?2)";
constexpr const char* kInsertNew = "INSERT OR IGNORE INTO prefs(key, value) VALUES(?1, ?2)";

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

using SteadyClock = std::chrono::steady_clock;
using Value = std::variant<int, std::string>;
using Values = std::map<std::string, Value, std::less<>>;

// sqlite's own busy timeout, with the waits counted and the limit changeable per attempt.
struct Busy {
    int timeoutMs = kBusyTimeoutMs;
    SteadyClock::time_point since;
    PreferenceStore::Stats* stats = nullptr;
};

int onBusy(void* arg, int tries) {
    auto& b = *static_cast<Busy*>(arg);
    const auto now = SteadyClock::now();
    if (tries == 0) {
        b.since = now;
        if (b.timeoutMs > 0) ++b.stats->busyWaits;
    }
    const auto limit = std::chrono::milliseconds(b.timeoutMs);
    const auto waited = now - b.since;
    if (waited >= limit) {
        if (b.timeoutMs >= kBusyTimeoutMs) ++b.stats->fullBusyTimeouts;
        return 0;
    }
    static constexpr int kDelaysMs[] = {1, 2, 5, 10, 15, 20, 25, 25, 25, 50, 50, 100};
    const auto delay = std::chrono::milliseconds(kDelaysMs[std::min<size_t>(tries, std::size(kDelaysMs) - 1)]);
    std::this_thread::sleep_for(std::min<SteadyClock::duration>(delay, limit - waited));
    return 1;
}

// A connection and its statements.
struct Conn {
    // Declared before the statements so that they are finalized first.
    Db db;
    Stmt select;
    Stmt replace;
    Stmt insertNew;
};

}  // namespace

struct PreferenceStore::Impl {
    std::string path;
    Conn conn;  // no statements when even memory failed, or while the file waits to be reopened
    // Accepted writes that are not in the file yet; reads look here first.
    Values held;
    // Writes of the open batch (depth above 0), read back before `held`.
    int batchDepth = 0;
    Values batch;
    // The file could not be opened for writing at start: it is opened again at the next retry,
    // and until then reads fall back to `copy`, its values as read at start.
    bool reopen = false;
    Values copy;
    // The copy could not be read, so the values held were made without seeing the file's: the
    // file's own then win at the first write back, so a session started from nothing does not
    // overwrite a real profile.
    bool fileWins = false;
    std::string warning;
    SteadyClock::duration retryDelay = PreferenceStore::kRetryDelay;
    SteadyClock::time_point nextRetry;
    Stats stats;
    Busy busy;
    std::mutex mutex;
    std::function<void()> committed;

    Impl() { busy.stats = &stats; }
    bool degraded() const { return !held.empty() || reopen; }
    const Value* find(std::string_view key) const {
        if (auto it = batch.find(key); it != batch.end()) return &it->second;
        if (auto it = held.find(key); it != held.end()) return &it->second;
        if (reopen)
            if (auto it = copy.find(key); it != copy.end()) return &it->second;
        return nullptr;
    }
};

namespace {

struct Attempt {
    std::optional<Conn> conn;  // empty on failure
    std::string error;
    // Only a file that is not a database or fails the integrity check is damaged; any other
    // failure (read-only, full disk, locked, no memory) says nothing about the player's data.
    bool damaged = false;
};

Attempt fail(int code, std::string error, bool damaged = false) {
    Attempt a;
    code &= 0xff;
    a.damaged = damaged || code == SQLITE_NOTADB || code == SQLITE_CORRUPT;
    a.error = std::move(error);
    return a;
}

Attempt fail(sqlite3* db, const std::string& what, bool damaged = false) {
    return fail(db ? sqlite3_errcode(db) : SQLITE_NOMEM, what + ": " + errorText(db), damaged);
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

bool prepareAll(sqlite3* db, Conn& c) {
    return prepare(db, kSelect, c.select) && prepare(db, kReplace, c.replace) && prepare(db, kInsertNew, c.insertNew);
}

// A statement that fails to prepare with a plain error meets some other program's "prefs" table.
bool foreignSchema(sqlite3* db) { return (sqlite3_errcode(db) & 0xff) == SQLITE_ERROR; }

// Creates the table when the file is new and prepares the statements; returns the failure, if
// any. The statements are prepared inside the creating transaction so that a file holding some
// other "prefs" table is left exactly as it was when it is rejected.
std::optional<Attempt> setUpSchema(sqlite3* db, Conn& c, const std::string& path) {
    std::string versionText;
    if (!queryText(db, "PRAGMA user_version", versionText)) return fail(db, "reading user_version");
    const int version = std::atoi(versionText.c_str());
    if (version > kSchemaVersion)
        Log::Warning("preferences: {} was written by a newer version (format {}, this build knows {})", path,
                     version, kSchemaVersion);
    if (version >= kSchemaVersion) {
        if (prepareAll(db, c)) return std::nullopt;
        return fail(db, "preparing statements", foreignSchema(db));
    }
    if (!exec(db, "BEGIN IMMEDIATE")) return fail(db, "creating the schema");
    bool prepared = false;
    if (exec(db, kCreateSchema) && (prepared = prepareAll(db, c)) &&
        exec(db, ("PRAGMA user_version = " + std::to_string(kSchemaVersion)).c_str()) && exec(db, "COMMIT"))
        return std::nullopt;
    // Keep the error of the failed step, not that of the rollback.
    Attempt a = fail(db, "creating the schema", !prepared && foreignSchema(db));
    c.select.reset();
    c.replace.reset();
    c.insertNew.reset();
    exec(db, "ROLLBACK");
    return a;
}

Attempt openAt(const std::string& path, Busy& busy) {
    const bool memory = path == PreferenceStore::kInMemory;
    Conn c;
    sqlite3* raw = nullptr;
    const int rc = sqlite3_open_v2(path.c_str(), &raw, SQLITE_OPEN_READWRITE | SQLITE_OPEN_CREATE, nullptr);
    c.db.reset(raw);
    sqlite3* db = raw;
    if (rc != SQLITE_OK) return fail(db, "opening");
    sqlite3_busy_handler(db, onBusy, &busy);
    if (!memory) {
        // Until the file is known to be sound, closing must not checkpoint nor delete its -wal
        // and -shm: a rejected file is moved aside with them as one set.
        sqlite3_db_config(db, SQLITE_DBCONFIG_NO_CKPT_ON_CLOSE, 1, nullptr);
        std::string check;
        if (!queryText(db, "PRAGMA quick_check", check)) return fail(db, "checking integrity");
        if (check != "ok") return fail(SQLITE_CORRUPT, "quick_check: " + check);
    }
    if (auto failed = setUpSchema(db, c, path)) return std::move(*failed);
    if (!memory) {
        if (sqlite3_db_readonly(db, "main") == 1) return fail(SQLITE_READONLY, "the file is read-only");
        std::string mode;
        if (!queryText(db, "PRAGMA journal_mode = WAL", mode)) return fail(db, "setting journal_mode");
        if (mode != "wal") return fail(SQLITE_CANTOPEN, "journal_mode stays " + mode);
        if (!exec(db, "PRAGMA synchronous = FULL")) return fail(db, "setting synchronous");
        sqlite3_db_config(db, SQLITE_DBCONFIG_NO_CKPT_ON_CLOSE, 0, nullptr);
    }
    Attempt a;
    a.conn = std::move(c);
    return a;
}

// The values of the file at `path`, read through a read-only connection of its own; nullopt
// when they cannot be read so.
std::optional<Values> readValuesIn(const std::string& path) {
    sqlite3* raw = nullptr;
    const int rc = sqlite3_open_v2(path.c_str(), &raw, SQLITE_OPEN_READONLY, nullptr);
    Db db(raw);
    if (rc != SQLITE_OK) return std::nullopt;
    sqlite3_busy_timeout(raw, kRetryBusyTimeoutMs);
    std::string tables;
    if (!queryText(raw, "SELECT count(*) FROM sqlite_master WHERE name = 'prefs'", tables)) return std::nullopt;
    Values out;
    if (tables == "0") return out;
    sqlite3_stmt* s = nullptr;
    if (sqlite3_prepare_v2(raw, "SELECT key, value FROM prefs", -1, &s, nullptr) != SQLITE_OK) return std::nullopt;
    Stmt stmt(s);
    int step;
    while ((step = sqlite3_step(s)) == SQLITE_ROW) {
        const auto* k = reinterpret_cast<const char*>(sqlite3_column_text(s, 0));
        std::string key = k ? std::string(k, static_cast<size_t>(sqlite3_column_bytes(s, 0))) : std::string();
        if (sqlite3_column_type(s, 1) == SQLITE_INTEGER) {
            const sqlite3_int64 v = sqlite3_column_int64(s, 1);
            if (v >= std::numeric_limits<int>::min() && v <= std::numeric_limits<int>::max())
                out[std::move(key)] = static_cast<int>(v);
        } else {
            const auto* t = reinterpret_cast<const char*>(sqlite3_column_text(s, 1));
            out[std::move(key)] = t ? std::string(t, static_cast<size_t>(sqlite3_column_bytes(s, 1))) : std::string();
        }
    }
    if (step != SQLITE_DONE) return std::nullopt;
    return out;
}

// The values of a sound file that cannot be opened for writing. Read in place when that works;
// else from a copy of the file and its -wal in a private folder, since a folder we may not
// write (no -shm can be made beside the file) or another process's lock stops a read in place
// but not a read of the copy, which sees the -wal's writes too. nullopt when neither works.
std::optional<Values> readValues(const std::string& path) {
    if (auto values = readValuesIn(path)) return values;
    std::error_code ec;
    std::string dir = (fs::temp_directory_path(ec) / "prefs-read-XXXXXX").string();
    if (ec || !::mkdtemp(dir.data())) return std::nullopt;
    struct Remove {
        std::string dir;
        ~Remove() {
            std::error_code e;
            fs::remove_all(dir, e);
        }
    } remove{dir};
    const std::string copy = (fs::path(dir) / "prefs.sqlite").string();
    if (!fs::copy_file(path, copy, ec)) return std::nullopt;
    if (fs::is_regular_file(path + "-wal", ec) && !fs::copy_file(path + "-wal", copy + "-wal", ec)) return std::nullopt;
    auto values = readValuesIn(copy);
    if (values) Log::Info("preferences: {} read from a copy", path);
    return values;
}

std::string unsavedWarning(const std::string& path, const std::string& error) {
    return "Progress cannot be saved to " + path + " right now (" + error +
           "); it is kept while the game runs and saved as soon as the file can be written.";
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

// A store opened once while its file was read-only leaves -wal and -shm made with that file's
// mode, without write permission; a later run opens the file, now writable, but no write ever
// commits. Such companions take the file's mode again, or, not being ours to change, are
// replaced by copies of our own with their content.
void repairCompanions(const std::string& path) {
    struct stat db {};
    if (::stat(path.c_str(), &db) != 0 || !S_ISREG(db.st_mode)) return;
    if (!(db.st_mode & S_IWUSR) || ::access(path.c_str(), W_OK) != 0) return;  // the file itself is read-only
    const auto mode = static_cast<fs::perms>(db.st_mode & 07777);
    for (const char* suffix : {"-wal", "-shm"}) {
        const std::string companion = path + suffix;
        struct stat st {};
        if (::lstat(companion.c_str(), &st) != 0 || !S_ISREG(st.st_mode)) continue;
        if ((st.st_mode & S_IWUSR) && ::access(companion.c_str(), W_OK) == 0) continue;
        std::error_code ec;
        fs::permissions(companion, mode, ec);
        if (!ec && ::access(companion.c_str(), W_OK) == 0) {
            Log::Warning("preferences: {} could not be written; it takes the store's mode again", companion);
            continue;
        }
        const std::string copy = companion + ".new";
        fs::remove(copy, ec);
        if (fs::copy_file(companion, copy, ec) && (fs::permissions(copy, mode, ec), !ec) && (fs::rename(copy, companion, ec), !ec)) {
            Log::Warning("preferences: {} could not be written; replaced by a writable copy", companion);
            continue;
        }
        fs::remove(copy, ec);
        Log::Error("preferences: {} cannot be written nor replaced: {}", companion, ec.message());
    }
}

}  // namespace

PreferenceStore::PreferenceStore(std::unique_ptr<Impl> impl) : impl_(std::move(impl)) {}

PreferenceStore::~PreferenceStore() {
    if (!impl_->degraded() || impl_->held.empty()) return;
    if (!Flush())
        Log::Error("preferences: {} value(s) could not be saved to {} and are lost", impl_->held.size(), impl_->path);
}

std::unique_ptr<PreferenceStore> PreferenceStore::Open(const std::string& path) {
    auto impl = std::make_unique<Impl>();
    impl->path = path;
    if (path != kInMemory) {
        std::error_code ec;
        const fs::path parent = fs::path(path).parent_path();
        if (!parent.empty()) fs::create_directories(parent, ec);
        if (ec) Log::Error("preferences: cannot create folder {}: {}", parent.string(), ec.message());

        repairCompanions(path);
        Attempt a = openAt(path, impl->busy);
        if (!a.conn && a.damaged) {
            Log::Error("preferences: cannot use {}: {}", path, a.error);
            if (moveAside(path)) {
                a = openAt(path, impl->busy);
                if (!a.conn) Log::Error("preferences: cannot start a fresh store at {}: {}", path, a.error);
            }
        }
        if (a.conn) {
            Log::Info("preferences: using {}", path);
            impl->conn = std::move(*a.conn);
            return std::unique_ptr<PreferenceStore>(new PreferenceStore(std::move(impl)));
        }
        if (!a.damaged && fs::is_regular_file(path, ec)) {
            // A sound file that cannot be written now: it stays as it is and is tried again.
            std::optional<Values> values = readValues(path);
            impl->reopen = true;
            impl->fileWins = !values;
            if (values) impl->copy = std::move(*values);
            impl->warning = unsavedWarning(path, a.error);
            impl->nextRetry = SteadyClock::now() + impl->retryDelay;
            Log::Warning("preferences: {}{}", impl->warning,
                         values ? "" : " Its values cannot be read either; they are kept when it is written.");
            return std::unique_ptr<PreferenceStore>(new PreferenceStore(std::move(impl)));
        }
        if (!a.damaged) Log::Error("preferences: cannot use {}: {}", path, a.error);
        Log::Error("preferences: kept in memory for this run, changes will not be saved");
        impl->path = kInMemory;
    }
    Attempt a = openAt(kInMemory, impl->busy);
    if (a.conn)
        impl->conn = std::move(*a.conn);
    else  // only without memory; the store still answers, holding what is written
        Log::Error("preferences: cannot open an in-memory store: {}", a.error);
    return std::unique_ptr<PreferenceStore>(new PreferenceStore(std::move(impl)));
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

namespace {

// `read` of the file's row for `key`; the default value when the key is missing.
template <typename Read>
auto readKey(const PreferenceStore::Impl& impl, std::string_view key, Read read) -> decltype(read(nullptr)) {
    sqlite3_stmt* s = impl.conn.select.get();
    if (!s || impl.reopen) return {};
    StmtUse use(s);
    bindText(s, 1, key);
    const int rc = sqlite3_step(s);
    if (rc == SQLITE_ROW) return read(s);
    if (rc != SQLITE_DONE) Log::Error("preferences: cannot read {}: {}", key, errorText(impl.conn.db.get()));
    return {};
}

}  // namespace

int PreferenceStore::GetInt(std::string_view key) const {
    std::lock_guard lock(impl_->mutex);
    if (const Value* v = impl_->find(key)) return std::holds_alternative<int>(*v) ? std::get<int>(*v) : 0;
    return readKey(*impl_, key, [](sqlite3_stmt* s) -> int {
        if (sqlite3_column_type(s, 0) != SQLITE_INTEGER) return 0;
        const sqlite3_int64 v = sqlite3_column_int64(s, 0);
        // Only another program could have stored a wider number; it is not ours to narrow.
        if (v < std::numeric_limits<int>::min() || v > std::numeric_limits<int>::max()) return 0;
        return static_cast<int>(v);
    });
}

std::string PreferenceStore::GetString(std::string_view key) const {
    std::lock_guard lock(impl_->mutex);
    if (const Value* v = impl_->find(key))
        return std::holds_alternative<std::string>(*v) ? std::get<std::string>(*v) : std::string();
    return readKey(*impl_, key, [](sqlite3_stmt* s) -> std::string {
        if (sqlite3_column_type(s, 0) != SQLITE_TEXT) return {};
        const auto* text = reinterpret_cast<const char*>(sqlite3_column_text(s, 0));
        return text ? std::string(text, static_cast<size_t>(sqlite3_column_bytes(s, 0))) : std::string();
    });
}

bool PreferenceStore::HasKey(std::string_view key) const {
    std::lock_guard lock(impl_->mutex);
    if (impl_->find(key)) return true;
    return readKey(*impl_, key, [](sqlite3_stmt*) { return true; });
}

namespace {

void bindValue(sqlite3_stmt* s, const Value& v) {
    if (const int* i = std::get_if<int>(&v))
        sqlite3_bind_int(s, 2, *i);
    else
        bindText(s, 2, std::get<std::string>(v));
}

bool step(sqlite3_stmt* s, std::string_view key, const Value& v) {
    StmtUse use(s);
    bindText(s, 1, key);
    bindValue(s, v);
    return sqlite3_step(s) == SQLITE_DONE;
}

// Writes `values` with `s` (a replace or an insert) in one transaction; false, with nothing
// written, on any failure.
bool commitAll(sqlite3* db, sqlite3_stmt* s, const Values& values, std::string& error) {
    if (!s) return error = "no store", false;
    bool ok = exec(db, "BEGIN IMMEDIATE");
    for (auto it = values.begin(); ok && it != values.end(); ++it) ok = step(s, it->first, it->second);
    ok = ok && exec(db, "COMMIT");
    if (ok) return true;
    error = errorText(db);
    if (!sqlite3_get_autocommit(db)) exec(db, "ROLLBACK");
    return false;
}

// Writes every held value in one transaction, reopening the file first if it could not be
// opened at start. Called with the mutex held.
bool flushHeld(PreferenceStore::Impl& impl) {
    if (!impl.degraded()) return true;
    ++impl.stats.retries;
    impl.nextRetry = SteadyClock::now() + impl.retryDelay;
    impl.busy.timeoutMs = kRetryBusyTimeoutMs;
    struct Restore {
        Busy& b;
        ~Restore() { b.timeoutMs = kBusyTimeoutMs; }
    } restore{impl.busy};

    if (impl.reopen) {
        repairCompanions(impl.path);
        Attempt a = openAt(impl.path, impl.busy);
        if (!a.conn) {
            Log::Debug("preferences: {} still cannot be used: {}", impl.path, a.error);
            return false;
        }
        impl.conn = std::move(*a.conn);
        impl.reopen = false;
        impl.copy.clear();
        if (impl.held.empty()) {
            Log::Info("preferences: using {} again", impl.path);
            impl.warning.clear();
            return true;
        }
    }
    std::string error;
    if (!commitAll(impl.conn.db.get(), impl.fileWins ? impl.conn.insertNew.get() : impl.conn.replace.get(), impl.held,
                   error)) {
        Log::Debug("preferences: {} still cannot be written: {}", impl.path, error);
        return false;
    }
    Log::Info("preferences: {} held value(s) written to {}{}", impl.held.size(), impl.path,
              impl.fileWins ? " (where the file had its own, the file's were kept)" : "");
    impl.held.clear();
    impl.fileWins = false;
    impl.warning.clear();
    return true;
}

// One committed write of `key`, or, when it cannot be made, a held one.
bool writeKey(PreferenceStore::Impl& impl, std::string_view key, Value v) {
    std::lock_guard lock(impl.mutex);
    if (impl.batchDepth > 0) {
        impl.batch.insert_or_assign(std::string(key), std::move(v));
        return true;
    }
    if (!impl.degraded()) {
        sqlite3_stmt* s = impl.conn.replace.get();
        if (s && step(s, key, v)) return true;
        const std::string error = s ? errorText(impl.conn.db.get()) : "no store";
        ++impl.stats.failedWrites;
        impl.held.insert_or_assign(std::string(key), std::move(v));
        impl.nextRetry = SteadyClock::now() + impl.retryDelay;
        impl.warning = unsavedWarning(impl.path, error);
        Log::Error("preferences: cannot write {} to {}: {}; holding changes in memory and trying again later", key,
                   impl.path, error);
        return false;
    }
    impl.held.insert_or_assign(std::string(key), std::move(v));
    if (SteadyClock::now() >= impl.nextRetry && flushHeld(impl)) return true;
    ++impl.stats.failedWrites;
    return false;
}

// The end of the outermost batch: its writes in one transaction, or all of them held.
bool commitBatch(PreferenceStore::Impl& impl) {
    Values values = std::move(impl.batch);
    impl.batch.clear();
    if (values.empty()) return true;
    if (!impl.degraded()) {
        std::string error;
        if (commitAll(impl.conn.db.get(), impl.conn.replace.get(), values, error)) return true;
        impl.stats.failedWrites += static_cast<int>(values.size());
        impl.held = std::move(values);
        impl.nextRetry = SteadyClock::now() + impl.retryDelay;
        impl.warning = unsavedWarning(impl.path, error);
        Log::Error("preferences: cannot write {} key(s) to {}: {}; holding changes in memory and trying again later",
                   impl.held.size(), impl.path, error);
        return false;
    }
    for (auto& [key, value] : values) impl.held.insert_or_assign(key, std::move(value));
    if (SteadyClock::now() >= impl.nextRetry && flushHeld(impl)) return true;
    impl.stats.failedWrites += static_cast<int>(values.size());
    return false;
}

}  // namespace

PreferenceStore::Batch::Batch(PreferenceStore& store) : store_(&store) {
    std::lock_guard lock(store.impl_->mutex);
    ++store.impl_->batchDepth;
}

PreferenceStore::Batch::~Batch() { Commit(); }

bool PreferenceStore::Batch::Commit() {
    if (!store_) return true;
    PreferenceStore& store = *store_;
    store_ = nullptr;
    bool committed = false;
    {
        std::lock_guard lock(store.impl_->mutex);
        if (--store.impl_->batchDepth > 0) return true;
        committed = commitBatch(*store.impl_);
    }
    return store.afterWrite(committed);
}

bool PreferenceStore::SetInt(std::string_view key, int value) { return afterWrite(writeKey(*impl_, key, value)); }

bool PreferenceStore::SetString(std::string_view key, std::string_view value) {
    return afterWrite(writeKey(*impl_, key, std::string(value)));
}

bool PreferenceStore::Flush() {
    bool ok = false;
    {
        std::lock_guard lock(impl_->mutex);
        ok = flushHeld(*impl_);
    }
    return afterWrite(ok);
}

void PreferenceStore::SetCommittedHook(std::function<void()> hook) {
    std::lock_guard lock(impl_->mutex);
    impl_->committed = std::move(hook);
}

bool PreferenceStore::afterWrite(bool committed) {
    std::function<void()> hook;
    if (committed) {
        std::lock_guard lock(impl_->mutex);
        // A write inside a batch reaches the file only when the batch ends.
        if (impl_->batchDepth == 0) hook = impl_->committed;
    }
    if (hook) hook();
    return committed;
}

const std::string& PreferenceStore::Path() const { return impl_->path; }

bool PreferenceStore::InMemory() const { return impl_->path == kInMemory; }

bool PreferenceStore::Degraded() const {
    std::lock_guard lock(impl_->mutex);
    return impl_->degraded();
}

std::string PreferenceStore::Warning() const {
    std::lock_guard lock(impl_->mutex);
    return impl_->degraded() ? impl_->warning : std::string();
}

void PreferenceStore::SetRetryDelay(std::chrono::milliseconds delay) {
    std::lock_guard lock(impl_->mutex);
    impl_->retryDelay = delay;
    impl_->nextRetry = SteadyClock::now() + delay;
}

PreferenceStore::Stats PreferenceStore::GetStats() const {
    std::lock_guard lock(impl_->mutex);
    return impl_->stats;
}

namespace Prefs {
namespace {
// The current scene's store; it closes (writing what it still holds) with the scene.
struct Installed {
    std::unique_ptr<PreferenceStore> store;
};
}  // namespace

void Use(std::unique_ptr<PreferenceStore> store) { Context::Current().Get<Installed>().store = std::move(store); }

PreferenceStore& Current() {
    auto& slot = Context::Current().Get<Installed>().store;
    if (!slot) slot = PreferenceStore::Open(PreferenceStore::kInMemory);
    return *slot;
}

}  // namespace Prefs
}  // namespace engine
