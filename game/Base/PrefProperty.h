#pragma once
// Read/write properties over the preference store: every read and every write goes straight to
// the store, so a write is seen by the next read at once and survives a crash (a write the file
// refuses is held by the store, still read back at once, and saved when the file takes it).
//
// Stored values come from a file anyone can edit, so an int property has a range: a read gives
// the stored value put into it, a write stores it put into it, and += / -= never overflow. A
// flag reads 1 only for a stored 1 (anything else is 0).
#include <algorithm>
#include <climits>
#include <cstdint>
#include <string>

#include "engine/prefs/PreferenceStore.h"

class PrefInt {
public:
    explicit PrefInt(std::string key, int lo = INT_MIN, int hi = INT_MAX) : key_(std::move(key)), lo_(lo), hi_(hi) {}
    // A 0/1 switch whose other values read as 0.
    struct Flag {};
    PrefInt(std::string key, Flag) : key_(std::move(key)), lo_(0), hi_(1), flag_(true) {}
    operator int() const { return fit(raw()); }
    // The value as stored, outside the range too.
    int raw() const { return engine::Prefs::Current().GetInt(key_); }
    PrefInt& operator=(int v) {
        engine::Prefs::Current().SetInt(key_, fit(v));
        return *this;
    }
    PrefInt& operator=(const PrefInt& o) { return *this = static_cast<int>(o); }
    PrefInt& operator+=(int v) { return *this = fit(static_cast<int64_t>(*this) + v); }
    PrefInt& operator-=(int v) { return *this = fit(static_cast<int64_t>(*this) - v); }
    const std::string& key() const { return key_; }

private:
    int fit(int64_t v) const {
        if (flag_) return v == 1 ? 1 : 0;
        return static_cast<int>(std::clamp<int64_t>(v, lo_, hi_));
    }
    std::string key_;
    int lo_, hi_;
    bool flag_ = false;
};

class PrefText {
public:
    explicit PrefText(std::string key) : key_(std::move(key)) {}
    operator std::string() const { return engine::Prefs::Current().GetString(key_); }
    std::string get() const { return *this; }
    PrefText& operator=(const std::string& v) {
        engine::Prefs::Current().SetString(key_, v);
        return *this;
    }
    PrefText& operator=(const char* v) { return *this = std::string(v); }
    PrefText& operator=(const PrefText& o) { return *this = o.get(); }
    const std::string& key() const { return key_; }

private:
    std::string key_;
};

// One player action that changes several keys: its writes reach the file together or not at all.
class PrefBatch {
public:
    PrefBatch() : batch_(engine::Prefs::Current()) {}

private:
    engine::PreferenceStore::Batch batch_;
};
