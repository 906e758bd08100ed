#pragma once
// Read/write properties over the preference store: every read and every write goes straight to
// the store, so a write is seen by the next read at once and survives a crash (a write the file
// refuses is held by the store, still read back at once, and saved when the file takes it).
#include <string>

#include "engine/prefs/PreferenceStore.h"

class PrefInt {
public:
    explicit PrefInt(std::string key) : key_(std::move(key)) {}
    operator int() const { return engine::Prefs::Current().GetInt(key_); }
    PrefInt& operator=(int v) {
        engine::Prefs::Current().SetInt(key_, v);
        return *this;
    }
    PrefInt& operator=(const PrefInt& o) { return *this = static_cast<int>(o); }
    PrefInt& operator+=(int v) { return *this = static_cast<int>(*this) + v; }
    PrefInt& operator-=(int v) { return *this = static_cast<int>(*this) - v; }
    const std::string& key() const { return key_; }

private:
    std::string key_;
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
