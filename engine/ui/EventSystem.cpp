#include "engine/ui/EventSystem.h"

#include "engine/input/Input.h"
#include "engine/ui/Button.h"
#include "engine/ui/UI.h"

namespace engine {
namespace {

Ref<EventSystem> g_current;

// The button that handles a press on `o`: the first active, enabled one on it or above it.
Button* handlerOf(Object* o) {
    for (Transform* t = o ? &o->transform() : nullptr; t; t = t->parent())
        for (auto* b : t->gameObject().GetComponents<Button>())
            if (b->isAlive() && b->isActiveAndEnabled()) return b;
    return nullptr;
}

Button* topHandler(Vec2 p) {
    auto hits = UI::RaycastAll(p);
    return hits.empty() ? nullptr : handlerOf(hits.front());
}

}  // namespace

EventSystem* EventSystem::current() { return g_current.get(); }

void EventSystem::OnEnable() { g_current = this; }

void EventSystem::OnDisable() {
    if (g_current.get() == this) g_current.reset();
    if (Button* b = pressed_.get()) b->pressed_ = false;
    pressed_.reset();
}

bool EventSystem::IsPointerOverGameObject() const { return !UI::RaycastAll(Input::mousePosition()).empty(); }

Button* EventSystem::pressedButton() const { return pressed_.get(); }

void EventSystem::Update() {
    if (Input::GetMouseButtonDown()) {
        if (Button* old = pressed_.get()) old->pressed_ = false;
        pressed_ = topHandler(Input::mousePosition());
        if (Button* b = pressed_.get()) b->pressed_ = true;
    }
    if (Input::GetMouseButtonUp()) {
        Button* b = pressed_.get();
        pressed_.reset();
        if (!b) return;
        b->pressed_ = false;
        if (topHandler(Input::mousePosition()) == b) b->Click();
    }
}

}  // namespace engine
