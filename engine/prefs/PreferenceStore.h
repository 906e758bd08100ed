#pragma once
// Key-value preferences (settings, progress flags) kept in one SQLite file.
//
//   engine::Prefs::Use(engine::PreferenceStore::Open(path));  // into the current scene
//   auto& prefs = engine::Prefs::Current();
//   prefs.SetInt("audio.volume", 80);          // committed to disk before it returns
//   int volume = prefs.GetInt("audio.volume"); // 0 when the key is missing
//
// A key holds one value, an int or a text: writing one kind replaces the other, and reading the
// other kind gives 0 or "". Open never fails: a damaged file (not a database, or failing the
// integrity check) is renamed to <path>.corrupt-<unix time> (its -wal and -shm alongside, so the
// set can still be opened for recovery) and a fresh store is started; if even a fresh file cannot
// be created the store lives in memory for this run.
//
// A sound file that cannot be written (read-only, disk full, locked by another process), at open
// or later, is left as it is and the store is Degraded(): writes are held in memory and read
// back at once, the failure is logged once, and the held values are written in one transaction
// at the first write after a back-off (kRetryDelay), at Flush() or when the store closes;
// retries wait for a lock only briefly, so a failing store stalls a frame for the full busy
// timeout at most once.
// Every method may be called from any thread.
#include <chrono>
#include <functional>
#include <memory>
#include <string>
#include <string_view>

namespace engine {

class PreferenceStore {
public:
    // The path that opens a store living in memory only.
    static constexpr const char* kInMemory = ":memory:";

    // Opens (creating it and its folder if needed) the store at `path`. Never throws, never
    // returns null; problems are logged.
    static std::unique_ptr<PreferenceStore> Open(const std::string& path);

    // Where the product keeps its preferences, first match wins:
    //   1. the command line flag `--prefs PATH` (or `--prefs=PATH`; the last one given counts),
    //   2. the environment variable <envPrefix>PREFS (the product's prefix) when not empty,
    //   3. SDL_GetPrefPath(displayName, name) + "prefs.sqlite" (needs no SDL_Init),
    // and kInMemory, with an error logged, when the system has no per-user data folder.
    static std::string DefaultPath(int argc, char** argv);

    ~PreferenceStore();
    PreferenceStore(const PreferenceStore&) = delete;
    PreferenceStore& operator=(const PreferenceStore&) = delete;

    // 0 when the key is missing or holds a text.
    int GetInt(std::string_view key) const;
    // "" when the key is missing or holds an int.
    std::string GetString(std::string_view key) const;
    bool HasKey(std::string_view key) const;

    // Each write is committed before it returns; false when it was not, and then the value is
    // held in memory (reads return it) until it can be written.
    bool SetInt(std::string_view key, int value);
    bool SetString(std::string_view key, std::string_view value);

    // One action that changes several keys: every write made while a batch is open (batches
    // nest; the outermost counts) reads back at once and reaches the file in one transaction
    // when it ends, so a crash keeps all of them or none. A batch that cannot be written is held
    // whole, as single writes are.
    class Batch {
    public:
        explicit Batch(PreferenceStore& store);
        ~Batch();  // commits, unless Commit() already did
        Batch(const Batch&) = delete;
        Batch& operator=(const Batch&) = delete;
        // Ends the batch now; false when its writes are held rather than committed.
        bool Commit();

    private:
        PreferenceStore* store_;
    };

    // Tries to write the held values now; true when none is left held.
    bool Flush();

    // Called (on the writing thread, outside the store's lock) after each write or flush that
    // left nothing held, so a host whose files live in memory can copy them to lasting storage
    // (the browser's). Empty: nothing is called.
    void SetCommittedHook(std::function<void()> hook);

    // The file in use: the path given to Open, or kInMemory after falling back to memory.
    const std::string& Path() const;
    bool InMemory() const;

    // True while values are held in memory because the file cannot be written; Warning() then
    // says so in a sentence fit to show the player, and is "" otherwise.
    bool Degraded() const;
    std::string Warning() const;

    // How long after a failure the held values are tried again (default kRetryDelay).
    static constexpr std::chrono::milliseconds kRetryDelay{5000};
    void SetRetryDelay(std::chrono::milliseconds delay);

    // Counters of the ways writes can cost a frame; they only grow.
    struct Stats {
        int failedWrites = 0;      // writes that could not be committed when made
        int retries = 0;           // later attempts to write held values
        int busyWaits = 0;         // statements that waited for another connection's lock
        int fullBusyTimeouts = 0;  // waits that lasted the whole busy timeout of a first attempt
    };
    Stats GetStats() const;

    // The connection and its statements; opaque outside the store's own source.
    struct Impl;

private:
    explicit PreferenceStore(std::unique_ptr<Impl> impl);
    bool afterWrite(bool committed);  // runs the committed hook when the write reached the file
    std::unique_ptr<Impl> impl_;
};

// The store the game reads and writes: the current scene's. Set it once when the scene is made;
// Use() destroys the store it replaces, so references from Current() do not outlive a Use().
namespace Prefs {
// Makes `store` the current scene's; null drops it.
void Use(std::unique_ptr<PreferenceStore> store);
// The current store; an in-memory one is opened on first use when none was set, so code run by
// tests never writes the player's real file by accident.
PreferenceStore& Current();
}  // namespace Prefs

}  // namespace engine
