#pragma once
// Tells the player, with the notice toast, when progress cannot be saved: once each time the
// preference store starts holding values it cannot write (at start or later), after the splash.
#include "engine/core/Object.h"

class ProgressNotice : public engine::Component {
protected:
    void Update() override;

private:
    bool told = false;
};
