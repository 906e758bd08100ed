#pragma once
// Base of the level-layout components. The editor calls OnValidate after it changes one of a
// component's values (the inspector, a brush, undo), exactly as an engine's editor sends its
// change notice; the running game never creates these components.
#include <string>

#include "engine/core/Object.h"

namespace authoring {

class LayoutComponent : public engine::Component {
public:
    // A value of this component was changed by the author: show it on the piece.
    virtual void OnValidate() = 0;
    // Layout pieces never tick: they react only to changes.
    bool wantsUpdate() const override { return false; }
};

// Removes every space, then cuts the name before the first "(": a copy named "Shape3 (1)" or
// "Shape3(Clone)" becomes "Shape3".
std::string CleanName(std::string name);
void CleanName(engine::Object& object);

}  // namespace authoring
