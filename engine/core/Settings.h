#pragma once
// Deployment settings: values a build or a player may change without touching code or saved
// progress (advert slot, simulated advert outcome). A value set in code (command-line flags)
// wins over the environment variable TINTWAY_<NAME> (name upper-cased, '.' as '_'), which wins
// over the default given by the caller.
#include <string>
#include <string_view>

namespace engine::Settings {
std::string Get(std::string_view name, std::string_view fallback = {});
void Set(std::string_view name, std::string_view value);
void ClearOverrides();
}  // namespace engine::Settings
