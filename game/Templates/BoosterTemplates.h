#pragma once
// Templates of the boosters' effects on a block: the hammer that swings down onto it
// ("guide/Hammer") and the fragments its blow knocks off ("guide/suikuai2").
void RegisterBoosterTemplates();
