#pragma once
// The engine's log: console plus an optional log file, on spdlog.
// Tests read back recent lines through Log::Recent() to check what was reported.
#include <fmt/format.h>
#include <string>
#include <string_view>
#include <vector>

namespace engine::Log {

// Off is only a console threshold (silences the console, the file and Recent() still get lines).
enum class Level { Debug, Info, Warning, Error, Off };

// Console sink always; a file sink when `file` is not empty. Safe to call again (replaces the sinks).
void Init(const std::string& file = {}, Level consoleLevel = Level::Info);

void Write(Level level, std::string_view message);

template <typename... A> void Debug(fmt::format_string<A...> f, A&&... a) { Write(Level::Debug, fmt::format(f, std::forward<A>(a)...)); }
template <typename... A> void Info(fmt::format_string<A...> f, A&&... a) { Write(Level::Info, fmt::format(f, std::forward<A>(a)...)); }
template <typename... A> void Warning(fmt::format_string<A...> f, A&&... a) { Write(Level::Warning, fmt::format(f, std::forward<A>(a)...)); }
template <typename... A> void Error(fmt::format_string<A...> f, A&&... a) { Write(Level::Error, fmt::format(f, std::forward<A>(a)...)); }

struct Line {
    Level level;
    std::string text;
};
// The last lines written (at most a few thousand), oldest first.
std::vector<Line> Recent();
void ClearRecent();
// True when a line of at least `level` written since the last ClearRecent contains `needle`.
bool Contains(std::string_view needle, Level level = Level::Debug);

}  // namespace engine::Log
