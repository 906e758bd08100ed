/*
 * Turns pointer presses and releases into button clicks. Update remembers the button found at
 * press time and clicks it only if the release resolves to the same one. The current system is
 * kept in a slot in its scene's context, which OnEnable overwrites and OnDisable empties only if
 * it still holds this system.
 */
#include "engine/ui/EventSystem.h"

#include "engine/core/Scene.h"
#include "engine/input/Input.h"
#include "engine/ui/Button.h"
#include "engine/ui/UI.h"

namespace engine {
namespace {

// The scene's most recently enabled event system.
struct CurrentEventSystem {
    Ref<EventSystem> system;
};

// The button that handles a press on `o`: the first active, enabled one on it or above it.
Button* handlerOf(Object* o) {
    for (Transform* t = o ? &o->transform() : nullptr; t; t = t->parent())
        for (auto* b : t->gameObject().GetComponents<Button>())
            if (b->isAlive() && b->isActiveAndEnabled()) return b;
    return nullptr;
}

Button* topHandler(Vec2 p) {
    auto hits = UI::RaycastAll(p);
    // Only the topmost hit counts, so a raycast graphic with no button on or above it blocks a
    // button drawn beneath it.
    return hits.empty() ? nullptr : handlerOf(hits.front());
}

}  // namespace

EventSystem* EventSystem::current() {
    Scene* scene = Scene::Current();
    auto* slot = scene ? scene->context().Find<CurrentEventSystem>() : nullptr;
    return slot ? slot->system.get() : nullptr;
}

void EventSystem::OnEnable() { gameObject().scene().context().Get<CurrentEventSystem>().system = this; }

void EventSystem::OnDisable() {
    auto& slot = gameObject().scene().context().Get<CurrentEventSystem>();
    if (slot.system.get() == this) slot.system.reset();
    if (Button* b = pressed_.get()) b->pressed_ = false;
    pressed_.reset();
}

bool EventSystem::IsPointerOverGameObject() const { return !UI::RaycastAll(Input::mousePosition()).empty(); }

Button* EventSystem::pressedButton() const { return pressed_.get(); }

void EventSystem::Update() {
    // The press is handled before the release, so both arriving in one frame still make a click.
    if (Input::GetMouseButtonDown()) {
        if (Button* old = pressed_.get()) old->pressed_ = false;
        pressed_ = topHandler(Input::mousePosition());
        if (Button* b = pressed_.get()) b->pressed_ = true;
    }
    if (Input::GetMouseButtonUp()) {
        Button* b = pressed_.get();
        // The press is cleared before Click runs, so listeners see it as over, and the button
        // isn't touched after them in case they destroy it.
        pressed_.reset();
        if (!b) return;
        b->pressed_ = false;
        if (topHandler(Input::mousePosition()) == b) b->Click();
    }
}

}  // namespace engine
