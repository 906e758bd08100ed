#pragma once
// Base of what the camera pass draws: lower sortingOrder first; equal order, farther first (larger
// world z); then creation order.
#include <cstdint>

#include "engine/core/Object.h"
#include "engine/render/detail/Affine.h"

namespace engine {

namespace detail {
class Painter;
}

class WorldGraphic : public Component {
public:
    WorldGraphic();
    ~WorldGraphic() override;

    int sortingOrder = 0;

    uint64_t serial() const { return serial_; }
    // Called by the renderer with the camera's map from world units to output pixels.
    virtual void Paint(detail::Painter& p, const detail::Affine& worldToScreen) = 0;

protected:
    bool wantsUpdate() const override { return false; }
    void OnAttached() override;

private:
    uint64_t serial_;
};

}  // namespace engine
