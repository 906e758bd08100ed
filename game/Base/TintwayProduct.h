#pragma once
// The names the engine takes from the game: the product (window title, program name, data and
// log folders, the TINTWAY_ environment prefix) and the platform bridge's. Every main calls
// UseTintwayProduct() first, before the App or the preference store is made.
#include "engine/core/Settings.h"

engine::Product TintwayProduct();
void UseTintwayProduct();
