#pragma once
// Frame pieces (side walls, corners, wall tiles), doors, the door ice burst and the door exit
// effects, registered as object templates under "wall/", "door/" and "effect/".

void RegisterWallTemplates();
