/*
 * Answers time queries from the scene's override if it has one, else from the system clock.
 * Reading uses Find, so it makes no slot, while SetOverride makes one on demand.
 */
#include "engine/core/Clock.h"

#include <chrono>
#include <ctime>

#include <fmt/format.h>

#include "engine/core/Scene.h"

namespace engine::Clock {
namespace {
// A scene (a test's) may fix its own "now".
struct Override {
    std::optional<int64_t> at;
};
std::optional<int64_t> override_() {
    const Scene* s = Scene::Current();
    const Override* o = s ? s->context().Find<Override>() : nullptr;
    return o ? o->at : std::nullopt;
}
}  // namespace

int64_t NowUnixSeconds() {
    if (auto o = override_()) return *o;
    using namespace std::chrono;
    return duration_cast<seconds>(system_clock::now().time_since_epoch()).count();
}

std::string TodayLocal() {
    std::time_t t = static_cast<std::time_t>(NowUnixSeconds());
    std::tm tm{};
    localtime_r(&t, &tm);
    return fmt::format("{:04}{:02}{:02}", tm.tm_year + 1900, tm.tm_mon + 1, tm.tm_mday);
}

void SetOverride(std::optional<int64_t> unixSeconds) { Context::Current().Get<Override>().at = unixSeconds; }

// The clock then stands still at the new value: from an override of 1000, Advance(60) gives 1060
// until the next change.
void Advance(int64_t seconds) { SetOverride(NowUnixSeconds() + seconds); }
}  // namespace engine::Clock
