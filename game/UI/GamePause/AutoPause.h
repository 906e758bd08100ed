#pragma once
// Opens the pause screen over a level under way when the player turns away from the window:
// minimised or hidden (the background notice), or a focus it had lost (Scene::SendApplicationFocus),
// so the countdown does not run out unseen. Only over the level itself: with another screen open
// over it, that screen stays the one on top.
#include "engine/core/Object.h"

class AutoPause : public engine::Component {
protected:
    void OnApplicationPause(bool paused) override;
    void OnApplicationFocus(bool focused) override;
    bool wantsUpdate() const override { return false; }

private:
    static void PauseLevel();
};
