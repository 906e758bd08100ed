#pragma once
// Registers every object template and material the game loads by resource path. Safe to call
// again.
void RegisterGameTemplates();
