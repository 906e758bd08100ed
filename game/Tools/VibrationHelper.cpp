/*
 * Passes a fixed 40 to the platform's vibrator, and asks for the vibrate permission at start
 * unless it is already held.
 */
#include "game/Tools/VibrationHelper.h"

#include "engine/platform/Platform.h"

namespace {
constexpr const char* kVibratePermission = "android.permission.VIBRATE";
}

void VibrationHelper::VibrateShort() { engine::Platform::Current().Vibrate(40); }

void VibrationHelper::Start() {
    auto& p = engine::Platform::Current();
    if (!p.HasPermission(kVibratePermission)) p.RequestPermission(kVibratePermission);
}
