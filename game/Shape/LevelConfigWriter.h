#pragma once
// Writes a LevelConfig record tree as the JSON text of a level file: members in the records'
// order, one space of indent, points as objects of the components they hold (an empty point is
// {}), LiftExits only when it is a list. ParseLevelConfig reads the text back to equal records.
#include <string>

#include "game/Shape/LevelConfig.h"

std::string WriteLevelConfig(const LevelConfig& config);

// A point component's text: rounded to hundredths, without trailing zeros ("3", "-0.82", "2.5").
std::string DecimalText(double v);
// A point of three such texts.
PointVer3 MakePoint(double x, double y, double z = 0);
