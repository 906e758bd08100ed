#pragma once
// A colour gate tile: solid for every block except while it is a trigger (its colour is dragged).
#include "engine/core/Object.h"
#include "engine/physics/BoxCollider2D.h"

class WalkEntity : public engine::Component {
public:
    engine::Ref<engine::BoxCollider2D> collider2D;
    int colorID = 0;

    void InitWalk(int walkID);
    void SetBoxTrigger(bool en);
};
