/*
 * Sends each line to an spdlog logger and keeps a copy in a bounded in-memory queue. One mutex
 * guards both the logger and the queue, so the public functions can be called from several
 * threads. Write builds a console-only logger if Init has not run, so logging works from the first
 * call.
 */
#include "engine/core/Log.h"

#include <spdlog/sinks/basic_file_sink.h>
#include <spdlog/sinks/stdout_color_sinks.h>
#include <spdlog/spdlog.h>

#include <deque>
#include <mutex>

#include "engine/core/Settings.h"

namespace engine::Log {
namespace {

constexpr size_t kRecentMax = 4000;

struct State {
    std::mutex mutex;
    std::deque<Line> recent;
    std::shared_ptr<spdlog::logger> logger;
};

// Built on first use, so code running before main can log too.
State& state() {
    static State s;
    return s;
}

spdlog::level::level_enum toSpd(Level l) {
    switch (l) {
        case Level::Debug: return spdlog::level::debug;
        case Level::Info: return spdlog::level::info;
        case Level::Warning: return spdlog::level::warn;
        case Level::Error: return spdlog::level::err;
        case Level::Off: return spdlog::level::off;
    }
    return spdlog::level::info;
}

std::shared_ptr<spdlog::logger> makeLogger(const std::string& file, Level consoleLevel) {
    // Log lines go to standard error so that tools can keep standard output for their results.
    const std::string& name = CurrentProduct().name;
    auto console = std::make_shared<spdlog::sinks::stderr_color_sink_mt>();
    console->set_level(toSpd(consoleLevel));
    std::vector<spdlog::sink_ptr> sinks{console};
    if (!file.empty()) {
        try {
            auto f = std::make_shared<spdlog::sinks::basic_file_sink_mt>(file, false);
            f->set_level(spdlog::level::debug);
            sinks.push_back(f);
        } catch (const spdlog::spdlog_ex& e) {
            // Reported straight to the console sink: the logger does not exist yet, and Write
            // would lock the mutex the caller already holds. Logging then goes on without the
            // file.
            console->log(spdlog::details::log_msg(name, spdlog::level::err,
                                                  fmt::format("cannot open log file {}: {}", file, e.what())));
        }
    }
    auto logger = std::make_shared<spdlog::logger>(name, sinks.begin(), sinks.end());
    // The logger passes everything and each sink applies its own level, so the file can hold debug
    // lines that the console hides.
    logger->set_level(spdlog::level::debug);
    logger->set_pattern("[%H:%M:%S.%e] [%^%l%$] %v");
    // Lines below a warning may wait in the file buffer for a later flush.
    logger->flush_on(spdlog::level::warn);
    return logger;
}

}  // namespace

void Init(const std::string& file, Level consoleLevel) {
    auto& s = state();
    std::lock_guard lock(s.mutex);
    s.logger = makeLogger(file, consoleLevel);
}

void Write(Level level, std::string_view message) {
    auto& s = state();
    std::lock_guard lock(s.mutex);
    if (!s.logger) s.logger = makeLogger({}, Level::Info);
    // The message goes in as an argument, so braces in its text are not read as format fields.
    s.logger->log(toSpd(level), "{}", message);
    s.recent.push_back(Line{level, std::string(message)});
    if (s.recent.size() > kRecentMax) s.recent.pop_front();
}

std::vector<Line> Recent() {
    auto& s = state();
    std::lock_guard lock(s.mutex);
    return {s.recent.begin(), s.recent.end()};
}

void ClearRecent() {
    auto& s = state();
    std::lock_guard lock(s.mutex);
    s.recent.clear();
}

bool Contains(std::string_view needle, Level level) {
    auto& s = state();
    std::lock_guard lock(s.mutex);
    // The level test relies on Level being declared from least to most severe.
    for (const auto& l : s.recent)
        if (l.level >= level && l.text.find(needle) != std::string::npos) return true;
    return false;
}

}  // namespace engine::Log
