#pragma once
// The platform side of the app (advert and account SDK, vibrator) behind one interface.
// Calls go out by method name without arguments; results come back later as messages by name
// (engine::SendMessage) to the object that asked, as a phone's platform layer delivers them.
//
// The method, object and result names are the game's (BridgeNames, handed over at start).
// DesktopPlatform simulates the SDK: sign-in succeeds after a short delay, or fails when the
// setting BridgeNames::signInSetting is "fail"; a rewarded advert shows for a few seconds (a dark
// overlay over the whole screen that takes every touch) and then succeeds, or fails when the
// setting BridgeNames::rewardSetting is "fail".
// Vibration uses SDL haptics when a device exists. ScriptedPlatform records calls for tests and
// replies only when told to.
#include <functional>
#include <memory>
#include <string>
#include <string_view>
#include <vector>

#include "engine/core/Scene.h"

namespace engine {

// The names the game and its platform side agree on: the calls it makes and the replies that
// come back, all to one object, with a result text.
struct BridgeNames {
    std::string object = "Platform";           // receives every reply
    std::string signInCall = "SignIn";         // call: sign the player in
    std::string signInReply = "SignInResult";  // its reply's method
    std::string rewardCall = "ShowReward";     // call: show a rewarded advert
    std::string rewardReply = "RewardResult";  // its reply's method
    std::string success = "ok";                // reply texts
    std::string failure = "failed";
    std::vector<std::string> otherCalls;       // known calls that have no reply
    // The desktop simulation: the settings that make its sign-in and its adverts fail, and the
    // advert overlay's text (asked for each time the overlay shows: it may follow a language).
    std::string signInSetting = "platform.signin";
    std::string rewardSetting = "platform.reward";
    std::function<std::string()> advertText = [] { return std::string("(simulated advert)"); };
};

namespace Platform {
// The names backends made from now on use (the desktop one is made on first use); set at start.
void SetNames(BridgeNames names);
const BridgeNames& Names();
}  // namespace Platform

class PlatformBackend : public SceneSystem {
public:
    // Invoke a method of the platform side by name, without arguments.
    virtual void Call(std::string_view method) = 0;
    virtual void Vibrate(int milliseconds) = 0;
    virtual bool HasPermission(std::string_view permission) const = 0;
    virtual void RequestPermission(std::string_view permission) = 0;
};

namespace Platform {
// Installs the backend (and hooks it into the current scene's frame for delayed replies).
void Use(std::unique_ptr<PlatformBackend> backend);
// The installed backend; a DesktopPlatform is made on first use when none was installed.
PlatformBackend& Current();
}  // namespace Platform

class DesktopPlatform : public PlatformBackend {
public:
    // Seconds of game time before a reply arrives.
    float signInDelay = 0.5f;
    float advertSeconds = 3.0f;
    // Called with true when the simulated advert appears and false when it goes (for an overlay).
    std::function<void(bool)> onAdvertShowing;

    explicit DesktopPlatform(BridgeNames names = Platform::Names());
    ~DesktopPlatform() override;
    void Call(std::string_view method) override;
    void Vibrate(int milliseconds) override;
    bool HasPermission(std::string_view) const override { return true; }
    void RequestPermission(std::string_view) override {}
    void EndOfFrame() override;
    bool advertShowing() const { return advertShowing_; }

private:
    struct Reply {
        double due;
        std::string object, method, text;
        bool endsAdvert;
    };
    void showOverlay(bool on);
    BridgeNames names_;
    std::vector<Reply> pending_;
    bool advertShowing_ = false;
    Ref<Object> overlay_;
    void* haptic_ = nullptr;
    bool hapticTried_ = false;
};

class ScriptedPlatform : public PlatformBackend {
public:
    std::vector<std::string> calls;
    std::vector<int> vibrations;
    std::vector<std::string> permissionRequests;
    bool permissionGranted = false;

    void Call(std::string_view method) override { calls.emplace_back(method); }
    void Vibrate(int milliseconds) override { vibrations.push_back(milliseconds); }
    bool HasPermission(std::string_view) const override { return permissionGranted; }
    void RequestPermission(std::string_view p) override { permissionRequests.emplace_back(p); }
    // Sends a result now, as the platform would.
    bool Deliver(std::string_view object, std::string_view method, std::string_view text);
    size_t count(std::string_view method) const;
};

}  // namespace engine
