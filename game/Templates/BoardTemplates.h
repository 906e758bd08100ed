#pragma once
// Templates of the board's own pieces: cells, colour gates, obstacles, hairdryer and guide hands.
void RegisterBoardTemplates();
