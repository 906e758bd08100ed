#include "engine/core/Clock.h"

#include <chrono>
#include <ctime>

#include <fmt/format.h>

namespace engine::Clock {
namespace {
std::optional<int64_t>& override_() {
    static std::optional<int64_t> o;
    return o;
}
}  // namespace

int64_t NowUnixSeconds() {
    if (override_()) return *override_();
    using namespace std::chrono;
    return duration_cast<seconds>(system_clock::now().time_since_epoch()).count();
}

std::string TodayLocal() {
    std::time_t t = static_cast<std::time_t>(NowUnixSeconds());
    std::tm tm{};
    localtime_r(&t, &tm);
    return fmt::format("{:04}{:02}{:02}", tm.tm_year + 1900, tm.tm_mon + 1, tm.tm_mday);
}

void SetOverride(std::optional<int64_t> unixSeconds) { override_() = unixSeconds; }

void Advance(int64_t seconds) { override_() = NowUnixSeconds() + seconds; }
}  // namespace engine::Clock
