#pragma once
// Messages by name: the platform side reports results as (object name, method name, one text),
// and the components of that object that accept messages handle them.
#include <string_view>

namespace engine {

class MessageReceiver {
public:
    virtual ~MessageReceiver() = default;
    // True when the method name was known.
    virtual bool ReceiveMessage(std::string_view method, std::string_view text) = 0;
};

// Delivers to the first active object of that name; false (and a warning) when nobody took it.
bool SendMessage(std::string_view objectName, std::string_view method, std::string_view text);

}  // namespace engine
