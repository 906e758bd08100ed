#pragma once
// The wipe materials the game's entities load by path: a door sliding open, the jump mark
// switching on and off, a block leaving the board. Safe to call again (each call makes them new).
void RegisterGameMaterials();
