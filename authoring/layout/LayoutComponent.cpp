/*
 * Reduces object names to their base; the Object overload renames in place through the string
 * version, so repeating it changes nothing.
 */
#include "authoring/layout/LayoutComponent.h"

#include <algorithm>

namespace authoring {

std::string CleanName(std::string name) {
    name.erase(std::remove(name.begin(), name.end(), ' '), name.end());
    if (const auto cut = name.find('('); cut != std::string::npos) name.erase(cut);
    return name;
}

void CleanName(engine::Object& object) { object.setName(CleanName(object.name())); }

}  // namespace authoring
