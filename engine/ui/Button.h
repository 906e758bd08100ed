#pragma once
// Button: runs its onClick listeners when the pointer is pressed and released over it (see
// EventSystem). A button that is not interactable ignores clicks and looks greyed: its target
// graphic (by default the Graphic on its own object) is tinted by disabledColor.
// Sprite swap (optional): when the target graphic is an Image, it shows pressedSprite while
// pressed and disabledSprite while not interactable, in place of its own sprite, when they are set.
#include <functional>
#include <vector>

#include "engine/core/Object.h"
#include "engine/render/Sprite.h"
#include "engine/ui/Graphic.h"

namespace engine {

class ClickEvent {
public:
    void AddListener(std::function<void()> f) { listeners_.push_back(std::move(f)); }
    void RemoveAllListeners() { listeners_.clear(); }
    size_t listenerCount() const { return listeners_.size(); }
    // Listeners may add or remove listeners, or destroy the button, while running.
    void Invoke() {
        auto copy = listeners_;
        for (auto& f : copy)
            if (f) f();
    }

private:
    std::vector<std::function<void()>> listeners_;
};

class Button : public Component {
public:
    ClickEvent onClick;
    bool interactable = true;
    Color normalColor = Color::white();
    Color pressedColor{0.78f, 0.78f, 0.78f, 1};
    Color disabledColor{0.55f, 0.55f, 0.55f, 1};
    SpritePtr pressedSprite;
    SpritePtr disabledSprite;

    Graphic* targetGraphic() const;
    void setTargetGraphic(Graphic* g);
    bool isPressed() const { return pressed_; }
    // The tint its target graphic shows now.
    Color currentTint() const;
    // The sprite its target graphic shows now, given that graphic's own sprite.
    const SpritePtr& currentSprite(const SpritePtr& own) const;
    // A click: runs the listeners when interactable (and active and enabled); returns whether it did.
    bool Click();
    // Run before the listeners of every click in the current scene (a click sound, say); one hook
    // per scene, an empty function removes it.
    static void SetClickHook(std::function<void(Button&)> hook);

protected:
    bool wantsUpdate() const override { return false; }
    void OnDisable() override { pressed_ = false; }

private:
    friend class EventSystem;
    Ref<Graphic> target_;
    bool pressed_ = false;
};

}  // namespace engine
