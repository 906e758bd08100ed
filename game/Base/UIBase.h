#pragma once
// Base of every screen panel: fills its widgets when the screen opens, cleans up when it closes.
#include "engine/core/Object.h"

class UIBase : public engine::Component {
public:
    virtual void InitUI() = 0;
    virtual void OnReflushView(int /*param*/) {}
    virtual void HideView() = 0;
};
