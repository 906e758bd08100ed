#pragma once
// EventSystem: gives the pointer to the UI. Put one on an object of the scene (and latch the input
// with engine::Input::Attach). Each frame it reads engine::Input: a press goes to the top-most
// raycast target (UI::RaycastAll) and to the first Button on it or above it; releasing over a
// target of that same button clicks it (when interactable).
#include "engine/core/Object.h"

namespace engine {

class Button;

class EventSystem : public Component {
public:
    // The current scene's most recently enabled event system; nullptr when none is active.
    static EventSystem* current();
    // Whether a raycast target is under the pointer now.
    bool IsPointerOverGameObject() const;
    // The button held down by the pointer, if any.
    Button* pressedButton() const;

protected:
    void OnEnable() override;
    void OnDisable() override;
    void Update() override;

private:
    Ref<Button> pressed_;
};

}  // namespace engine
