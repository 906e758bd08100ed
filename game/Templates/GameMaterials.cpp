/*
 * Registers a wipe material under each path, handing MakeWipe that same path.
 */
#include "game/Templates/GameMaterials.h"

#include "engine/render/Material.h"

void RegisterGameMaterials() {
    for (const char* path : {"Materi/DoorSprite", "Materi/DisJumpOn", "Materi/DisJump", "Materi/DisSprite"})
        engine::Material::Register(path, engine::Material::MakeWipe(path));
}
