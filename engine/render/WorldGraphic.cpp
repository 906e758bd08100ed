/*
 * Gives each graphic a serial that rises in construction order, registers it with its scene on
 * attachment, and removes it on destruction only if it is attached.
 */
#include "engine/render/WorldGraphic.h"

#include <atomic>

#include "engine/render/detail/Registry.h"

namespace engine {

namespace detail {
uint64_t NextSerial() {
    static std::atomic<uint64_t> n{0};
    return ++n;
}
}  // namespace detail

WorldGraphic::WorldGraphic() : serial_(detail::NextSerial()) {}
WorldGraphic::~WorldGraphic() {
    if (attached()) detail::Registry<WorldGraphic>::Of(gameObject().scene()).remove(this);
}
void WorldGraphic::OnAttached() { detail::Registry<WorldGraphic>::Of(gameObject().scene()).add(this); }

}  // namespace engine
