#include "game/Templates/GameTemplates.h"

#include "game/Templates/BoardTemplates.h"

void RegisterGameTemplates() {
    RegisterBoardTemplates();
}
