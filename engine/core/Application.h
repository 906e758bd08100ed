#pragma once
// Process-wide settings the game asks of its host (frame rate, background running, audio pause).
namespace engine::Application {
inline int targetFrameRate = 60;
inline bool runInBackground = true;
inline bool audioPaused = false;
}  // namespace engine::Application
