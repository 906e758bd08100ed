#pragma once
#include "engine/core/Object.h"

// A picture that exists in two languages: shows the version of the language in force each time
// it appears.
class GameObjectActiveAndHide : public engine::Component {
public:
    engine::Ref<engine::Object> uiZw;
    engine::Ref<engine::Object> uiEn;

    void Refresh();

protected:
    void OnEnable() override { Refresh(); }
    bool wantsUpdate() const override { return false; }
};
