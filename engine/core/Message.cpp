/*
 * Finds an object by name and offers the message to its receivers, logging a warning if it goes
 * unhandled.
 */
#include "engine/core/Message.h"

#include "engine/core/Log.h"
#include "engine/core/Scene.h"

namespace engine {

bool SendMessage(std::string_view objectName, std::string_view method, std::string_view text) {
    Object* o = FindObject(objectName);
    if (!o) {
        Log::Warning("SendMessage: no object named \"{}\" for {}", objectName, method);
        return false;
    }
    bool taken = false;
    // The call stands before the ||, so later receivers still run after one accepts.
    for (auto* r : o->GetComponents<MessageReceiver>()) taken = r->ReceiveMessage(method, text) || taken;
    if (!taken) Log::Warning("SendMessage: \"{}\" has no receiver for {}", objectName, method);
    return taken;
}

}  // namespace engine
