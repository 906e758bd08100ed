#pragma once
// The product the engine runs (names it shows and the folders and environment variables it
// uses), and deployment settings: values a build or a player may change without touching code
// or saved progress. A setting's value set in code (command-line flags) wins over the
// environment variable <envPrefix><NAME> (name upper-cased, '.' as '_'), which wins over the
// default given by the caller.
#include <string>
#include <string_view>

namespace engine {

// Every name the engine would otherwise have to know of the game. Set once at start, before
// the App, the preference store, the log or the assets folder are first used.
struct Product {
    std::string displayName = "App";  // window title, the per-user data folder's organisation
    std::string name = "app";         // program name, log and data folder names, logger name
    std::string summary;              // the help's first line
    std::string envPrefix = "APP_";   // environment variables: <envPrefix>PREFS, <envPrefix>FONT, ...
};

void SetProduct(Product product);
const Product& CurrentProduct();
// <envPrefix><suffix>, e.g. ProductEnvName("FONT").
std::string ProductEnvName(std::string_view suffix);
// The value of ProductEnvName(suffix), or nullptr when unset or empty.
const char* ProductEnv(std::string_view suffix);

}  // namespace engine

namespace engine::Settings {
std::string Get(std::string_view name, std::string_view fallback = {});
void Set(std::string_view name, std::string_view value);
void ClearOverrides();
}  // namespace engine::Settings
