/*
 * Runs the four template registrars; the wipe materials come in through RegisterShapeTemplates,
 * which calls RegisterGameMaterials first.
 */
#include "game/Templates/GameTemplates.h"

#include "game/Templates/BoardTemplates.h"
#include "game/Templates/BoosterTemplates.h"
#include "game/Templates/ShapeTemplates.h"
#include "game/Templates/WallTemplates.h"

void RegisterGameTemplates() {
    RegisterBoardTemplates();
    RegisterBoosterTemplates();
    RegisterShapeTemplates();
    RegisterWallTemplates();
}
