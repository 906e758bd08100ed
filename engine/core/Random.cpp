#include "engine/core/Random.h"

#include "engine/core/Context.h"

namespace engine::Random {
namespace {
// mt19937 is specified bit-exactly by the standard; the distributions are not, so the
// mapping to ranges is done here to stay identical on every platform.
struct State {
    std::mt19937 g{20261223u};
};
std::mt19937& gen() { return Context::Current().Get<State>().g; }
}  // namespace

void InitState(uint32_t seed) { gen().seed(seed); }

int Range(int lo, int hi) {
    if (hi <= lo) return lo;
    const uint64_t span = static_cast<uint64_t>(static_cast<int64_t>(hi) - lo);
    const uint64_t r = (static_cast<uint64_t>(gen()()) * span) >> 32;
    return static_cast<int>(lo + static_cast<int64_t>(r));
}

float value() { return static_cast<float>(static_cast<double>(gen()()) / 4294967295.0); }

float Range(float lo, float hi) { return lo + (hi - lo) * value(); }

}  // namespace engine::Random
