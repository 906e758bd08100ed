#pragma once
// Wall-clock time for things that outlast a run (life timers, daily resets): "now" in whole Unix
// seconds (UTC) and today's local date. One injectable source so tests can move time.
#include <cstdint>
#include <optional>
#include <string>

namespace engine::Clock {
int64_t NowUnixSeconds();
// Local calendar date of NowUnixSeconds() as "yyyyMMdd".
std::string TodayLocal();
// Fix the current scene's "now" to a value (tests); nullopt returns to the system clock.
void SetOverride(std::optional<int64_t> unixSeconds);
void Advance(int64_t seconds);  // moves an override forward (sets one from the system clock first)
}  // namespace engine::Clock
