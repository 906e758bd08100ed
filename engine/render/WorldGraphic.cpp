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

WorldGraphic::WorldGraphic() : serial_(detail::NextSerial()) { detail::Registry<WorldGraphic>::get().add(this); }
WorldGraphic::~WorldGraphic() { detail::Registry<WorldGraphic>::get().remove(this); }

}  // namespace engine
