#pragma once
// Short vibrations through the platform's vibrator.
#include "engine/core/Object.h"

class VibrationHelper : public engine::Component {
public:
    static void VibrateShort();

protected:
    void Start() override;
};
