/*
 * Stores a tile's colour and switches its collider between solid and trigger.
 */
#include "game/Entity/WalkEntity.h"

void WalkEntity::InitWalk(int walkID) {
    colorID = walkID;
    if (!collider2D) collider2D = GetComponent<engine::BoxCollider2D>();
}

void WalkEntity::SetBoxTrigger(bool en) {
    if (collider2D) collider2D->setIsTrigger(en);
}
