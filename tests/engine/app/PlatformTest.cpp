// The desktop platform simulation speaks only the names it is handed.
#include <gtest/gtest.h>

#include "engine/core/Log.h"
#include "engine/core/Message.h"
#include "engine/core/Scene.h"
#include "engine/core/Settings.h"
#include "engine/platform/Platform.h"
#include "engine/ui/Text.h"

namespace {

using namespace engine;

// Records each message its object receives as "name:text", so the test can see which replies the
// desktop platform sends and to which object. One recorder sits on the object the test's names
// choose and another on the object of the default names; the calls are then made and the scene
// ticked until the delayed replies arrive. The platform's names and the setting overrides are
// process-wide, so the test resets them at its end.
struct Sink : Component, MessageReceiver {
    std::vector<std::string> got;
    bool ReceiveMessage(std::string_view m, std::string_view t) override {
        got.push_back(std::string(m) + ":" + std::string(t));
        return true;
    }
};

TEST(DesktopPlatform, RepliesLaterByTheNamesItWasGiven) {
    BridgeNames names;
    names.object = "Bridge";
    names.signInCall = "Hello";
    names.signInReply = "HelloDone";
    names.rewardCall = "Reward";
    names.rewardReply = "RewardDone";
    names.success = "yes";
    names.failure = "no";
    names.otherCalls = {"Quiet"};
    names.rewardSetting = "bridge.reward";
    names.advertText = [] { return std::string("an advert"); };
    Platform::SetNames(names);  // the desktop backend made on first use takes them

    Scene scene;
    Log::ClearRecent();
    auto* sink = scene.CreateObject("Bridge")->AddComponent<Sink>();
    auto* stranger = scene.CreateObject(BridgeNames{}.object)->AddComponent<Sink>();
    // Dropping the backend comes after SetNames, because the one Current() then makes takes the
    // names set by that time.
    Platform::Use(nullptr);
    auto* desk = dynamic_cast<DesktopPlatform*>(&Platform::Current());
    ASSERT_NE(desk, nullptr);

    desk->Call("Hello");
    desk->Call("Quiet");
    desk->Call("InitSDK");  // not one of the given names
    // Forty ticks are about 0.67 s, time enough for the sign-in reply; "Quiet" is a known call
    // that gets no reply.
    for (int i = 0; i < 40; ++i) scene.Tick(1 / 60.0f);
    EXPECT_EQ(sink->got, std::vector<std::string>{"HelloDone:yes"});
    EXPECT_TRUE(Log::Contains("unknown method InitSDK", Log::Level::Warning));
    EXPECT_FALSE(Log::Contains("unknown method Quiet", Log::Level::Warning));

    for (const char* outcome : {"success", "fail"}) {
        SCOPED_TRACE(outcome);
        Settings::Set("bridge.reward", outcome);
        desk->Call("Reward");
        EXPECT_TRUE(desk->advertShowing());
        Object* text = scene.Find("AdvertText");
        ASSERT_NE(text, nullptr) << "the advert covers the screen";
        EXPECT_EQ(text->GetComponent<Text>()->text, "an advert");
        // 200 ticks are about 3.3 s, in which the advert must end, reply and remove its overlay.
        for (int i = 0; i < 200; ++i) scene.Tick(1 / 60.0f);
        EXPECT_EQ(sink->got.back(), std::string("RewardDone:") + (outcome == std::string("fail") ? "no" : "yes"));
        EXPECT_FALSE(desk->advertShowing());
        EXPECT_EQ(scene.Find("AdvertOverlay"), nullptr);
    }
    EXPECT_TRUE(stranger->got.empty());

    Platform::Use(nullptr);
    Platform::SetNames({});
    Settings::ClearOverrides();
}

}  // namespace
