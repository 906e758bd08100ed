#pragma once
// Registers every object template the game loads by resource path. Safe to call again.
void RegisterGameTemplates();
