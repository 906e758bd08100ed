/*
 * Keeps one platform backend per scene, in the scene's context, and runs it from that scene's
 * frame loop. On the desktop a call by name only queues a reply with a due time; the end-of-frame
 * pass later sends it as a message, so an asker never gets its answer inside its own call. A
 * rewarded advert also raises a flag and a full-screen overlay, both cleared just before its reply
 * goes out. The scripted backend skips the queue and sends when told to.
 */
#include "engine/platform/Platform.h"

#include <SDL.h>
#include <SDL_haptic.h>

#include <algorithm>

#include "engine/core/Log.h"
#include "engine/core/Message.h"
#include "engine/core/Settings.h"
#include "engine/ui/Canvas.h"
#include "engine/ui/Image.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/Text.h"

namespace engine {

namespace Platform {
namespace {
// The current scene's backend; it joins that scene's frame loop.
struct Installed {
    std::unique_ptr<PlatformBackend> backend;
};
}  // namespace

void Use(std::unique_ptr<PlatformBackend> backend) {
    Scene& scene = Scene::Require("Platform::Use");
    auto& slot = scene.context().Get<Installed>().backend;
    // The frame loop was given a raw pointer, so the old backend leaves it before the assignment
    // below destroys it. A null argument just uninstalls.
    if (slot) scene.RemoveSystem(slot.get());
    slot = std::move(backend);
    if (slot) scene.AddSystem(slot.get());
}

PlatformBackend& Current() {
    Scene& scene = Scene::Require("Platform::Current");
    auto& slot = scene.context().Get<Installed>().backend;
    // Use fills the same context slot that this reference names, so the return below finds the new
    // backend.
    if (!slot) Use(std::make_unique<DesktopPlatform>());
    return *slot;
}
}  // namespace Platform

// ---- desktop ----

DesktopPlatform::~DesktopPlatform() {
    if (haptic_) SDL_HapticClose(static_cast<SDL_Haptic*>(haptic_));
}

DesktopPlatform::DesktopPlatform(BridgeNames names) : names_(std::move(names)) {}

void DesktopPlatform::Call(std::string_view method) {
    const double now = Scene::Current() ? Scene::Current()->time() : 0.0;
    const BridgeNames& n = names_;
    if (method == n.signInCall) {
        // The setting is read at the call, so changing it while a reply waits does not alter that
        // reply.
        const bool fail = Settings::Get(n.signInSetting, "success") == "fail";
        Log::Info("platform: signing in ({})", fail ? "will fail" : "will succeed");
        // Called at time 10.0 with the default delay of 0.5, the reply falls due at 10.5.
        pending_.push_back({now + signInDelay, n.object, n.signInReply, fail ? n.failure : n.success, false});
    } else if (method == n.rewardCall) {
        // A second request during an advert is dropped and gets no reply of its own.
        if (advertShowing_) {
            Log::Info("platform: an advert is already showing");
            return;
        }
        const bool fail = Settings::Get(n.rewardSetting, "success") == "fail";
        Log::Info("platform: showing a rewarded advert ({})", fail ? "will fail" : "will succeed");
        advertShowing_ = true;
        showOverlay(true);
        if (onAdvertShowing) onAdvertShowing(true);
        pending_.push_back({now + advertSeconds, n.object, n.rewardReply, fail ? n.failure : n.success, true});
    } else if (std::find(n.otherCalls.begin(), n.otherCalls.end(), method) != n.otherCalls.end()) {
        Log::Info("platform: {}", method);
    } else {
        Log::Warning("platform: unknown method {}", method);
    }
}

void DesktopPlatform::EndOfFrame() {
    const double now = Scene::Current() ? Scene::Current()->time() : 0.0;
    std::vector<Reply> due;
    // Replies still waiting move to the front and due ones to the back, both in call order. With
    // now at 10.6, dues of 10.5 and 13.0 leave 13.0 pending.
    auto split = std::stable_partition(pending_.begin(), pending_.end(), [&](const Reply& r) { return r.due > now; });
    due.assign(split, pending_.end());
    // Due replies leave the queue before any is sent, because a receiver may call the platform
    // again and grow pending_.
    pending_.erase(split, pending_.end());
    for (auto& r : due) {
        if (r.endsAdvert) {
            // Cleared before the message, so the receiver can request another advert at once.
            advertShowing_ = false;
            showOverlay(false);
            if (onAdvertShowing) onAdvertShowing(false);
        }
        SendMessage(r.object, r.method, r.text);
    }
}

void DesktopPlatform::showOverlay(bool on) {
    if (!on) {
        if (overlay_) Destroy(overlay_.get());
        overlay_ = nullptr;
        return;
    }
    Scene* scene = Scene::Current();
    if (!scene || overlay_) return;
    Object* root = scene->CreateObject("AdvertOverlay");
    root->AddComponent<Canvas>()->sortingOrder = 1000;
    root->AddComponent<RectTransform>()->Stretch();
    Object* shade = scene->CreateObject("AdvertShade", &root->transform());
    shade->AddComponent<RectTransform>()->Stretch();
    shade->AddComponent<Image>()->color = Color{0.05f, 0.06f, 0.1f, 0.92f};
    Object* label = scene->CreateObject("AdvertText", &root->transform());
    label->AddComponent<RectTransform>()->Stretch();
    auto* text = label->AddComponent<Text>();
    text->text = names_.advertText ? names_.advertText() : std::string();
    text->fontSize = 64;
    text->alignment = TextAnchor::MiddleCenter;
    text->raycastTarget = false;
    overlay_ = root;
}

void DesktopPlatform::Vibrate(int milliseconds) {
    // The device is looked for once; a failure is remembered and later calls do nothing. haptic_
    // is set only after rumble has initialised.
    if (!hapticTried_) {
        hapticTried_ = true;
        if (SDL_InitSubSystem(SDL_INIT_HAPTIC) == 0 && SDL_NumHaptics() > 0) {
            SDL_Haptic* h = SDL_HapticOpen(0);
            if (h && SDL_HapticRumbleInit(h) == 0) haptic_ = h;
            else if (h) SDL_HapticClose(h);
        }
    }
    if (haptic_) SDL_HapticRumblePlay(static_cast<SDL_Haptic*>(haptic_), 0.5f, static_cast<Uint32>(milliseconds));
}

// ---- names ----

namespace Platform {
namespace {
BridgeNames& names() {
    // Built on first use. Each desktop backend keeps its own copy, so names set later do not reach
    // it.
    static BridgeNames n;
    return n;
}
}  // namespace

void SetNames(BridgeNames n) { names() = std::move(n); }
const BridgeNames& Names() { return names(); }
}  // namespace Platform

// ---- scripted ----

bool ScriptedPlatform::Deliver(std::string_view object, std::string_view method, std::string_view text) {
    return SendMessage(object, method, text);
}

size_t ScriptedPlatform::count(std::string_view method) const {
    return static_cast<size_t>(std::count(calls.begin(), calls.end(), method));
}

}  // namespace engine
