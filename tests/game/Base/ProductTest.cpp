// The engine takes every name from the product it is given: with Tintway's, the documented
// TINTWAY_ variables work; with another, that product's variables count and TINTWAY_ ones do not.
#include <gtest/gtest.h>
#include <stdlib.h>

#include <filesystem>
#include <fstream>
#include <functional>
#include <string>

#include "engine/app/App.h"
#include "engine/core/Settings.h"
#include "engine/prefs/PreferenceStore.h"
#include "engine/render/Font.h"
#include "engine/resources/Resources.h"
#include "game/Base/TintwayProduct.h"

namespace {

namespace fs = std::filesystem;

TEST(Product, EnvironmentVariablesAndFoldersFollowTheProduct) {
    const fs::path dir = fs::path(::testing::TempDir()) / "tw-product";
    fs::remove_all(dir);
    fs::create_directories(dir);
    // A second product with its own prefix shows that no name is fixed in the engine.
    const engine::Product other{"Other", "other", "Another game.", "OTHER_"};

    struct Var {
        const char* suffix;
        std::function<std::string()> read;
    };
    // Each entry pairs a variable's suffix with the engine call that should return its value, so
    // one loop covers paths and settings alike.
    const Var vars[] = {
        {"PREFS", [] { return engine::PreferenceStore::DefaultPath(0, nullptr); }},
        {"ASSETS", [] { return engine::Resources::DefaultRoot(); }},
        {"FONT",
         [] {
             // Resetting first makes Regular() look the font up again under the variables set at
             // that moment.
             engine::Font::Reset();
             return engine::Font::Regular().path;
         }},
        {"ADS_REWARD", [] { return engine::Settings::Get("ads.reward"); }},
        {"ADS_REWARD_ID", [] { return engine::Settings::Get("ads.reward_id"); }},
    };
    struct Case {
        engine::Product product;
        std::string prefix, foreignPrefix;  // the variables that count, and some that must not
    };
    const char* oldState = getenv("XDG_STATE_HOME");
    // Copied at once, because the setenv calls below may invalidate the pointer that getenv
    // returned.
    const std::string state = oldState ? oldState : "";
    for (const Case& c : {Case{TintwayProduct(), "TINTWAY_", "OTHER_"}, Case{other, "OTHER_", "TINTWAY_"}}) {
        const engine::Product& product = c.product;
        SCOPED_TRACE(c.prefix);
        engine::SetProduct(product);
        for (const Var& v : vars) {
            SCOPED_TRACE(v.suffix);
            // Regular files, so that the font lookup takes them as given.
            const std::string mine = (dir / (product.name + "-" + v.suffix)).string();
            const std::string theirs = (dir / (std::string("x-") + v.suffix)).string();
            std::ofstream(mine) << "";
            std::ofstream(theirs) << "";
            const std::string own = c.prefix + v.suffix, foreign = c.foreignPrefix + v.suffix;
            setenv(own.c_str(), mine.c_str(), 1);
            setenv(foreign.c_str(), theirs.c_str(), 1);
            // Both variables are set here, so the product's own one has to win.
            EXPECT_EQ(v.read(), mine) << own;
            unsetenv(own.c_str());
            // Now only the foreign variable is left. Whatever default the call falls back to, it
            // must not be the foreign path.
            EXPECT_NE(v.read(), theirs) << foreign << " is another product's";
            unsetenv(foreign.c_str());
        }

        setenv("XDG_STATE_HOME", "/state", 1);
        // The product's name serves both as the folder under the state directory and as the log's
        // file name.
        EXPECT_EQ(engine::App::DefaultLogPath(), "/state/" + product.name + "/" + product.name + ".log");
        unsetenv("XDG_STATE_HOME");
        engine::App app;
        EXPECT_EQ(app.options().title, product.displayName);
    }
    // The loop leaves the variable unset, which is already right if it was unset at the start.
    if (oldState) setenv("XDG_STATE_HOME", state.c_str(), 1);

    // The product and the chosen font outlive this test, and the font may point into the folder
    // removed next.
    engine::SetProduct({});
    engine::Font::Reset();
    fs::remove_all(dir);
}

}  // namespace
