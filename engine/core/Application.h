#pragma once
// Process-wide settings the game asks of its host (frame rate, background running, audio pause).
namespace engine::Application {
inline int targetFrameRate = 60;
inline bool runInBackground = true;
inline bool audioPaused = false;
// Set by the game to end the run after the current frame (the app clears it when a run starts).
inline bool quitRequested = false;
}  // namespace engine::Application
