/*
 * Picks the camera a scene is drawn with and maps between world units and output pixels. The
 * search prefers a camera on the object named "Main Camera", then walks the roots depth first.
 * Both point conversions take their scale from pixelsPerUnit() and their size from Screen, while
 * CameraProjection gets the size as arguments and builds the same mapping as one transform.
 */
#include "engine/render/Camera.h"

#include "engine/core/Scene.h"
#include "engine/render/Screen.h"
#include "engine/render/detail/Passes.h"

namespace engine {
namespace {

// An inactive object returns before its children are looked at, so it hides its whole subtree.
Camera* firstCamera(const Object& o) {
    if (!o.activeSelf()) return nullptr;
    for (auto& c : o.components())
        if (auto* cam = dynamic_cast<Camera*>(c.get()); cam && cam->isAlive() && cam->enabled()) return cam;
    for (auto& ch : o.children())
        if (auto* cam = firstCamera(*ch)) return cam;
    return nullptr;
}

}  // namespace

Camera* Camera::MainOf(const Scene& scene) {
    if (Object* o = scene.Find("Main Camera"))
        for (auto& c : o->components())  // no list made: this runs several times a frame
            if (auto* cam = dynamic_cast<Camera*>(c.get()); cam && cam->isAlive() && cam->enabled()) return cam;
    for (auto& r : scene.roots())
        if (auto* cam = firstCamera(*r)) return cam;
    return nullptr;
}

Camera* Camera::main() { return Scene::Current() ? MainOf(*Scene::Current()) : nullptr; }

int Camera::pixelWidth() const { return Screen::width(); }
int Camera::pixelHeight() const { return Screen::height(); }
float Camera::aspect() const { return static_cast<float>(pixelWidth()) / static_cast<float>(pixelHeight()); }

float Camera::pixelsPerUnit() const {
    // With a height of 1080 and orthographicSize 5 this gives 1080 / 10 = 108. A size of zero or
    // less gives 0, which ScreenToWorldPoint tests before dividing.
    return orthographicSize > 0 ? static_cast<float>(pixelHeight()) / (2 * orthographicSize) : 0.0f;
}

Vec3 Camera::ScreenToWorldPoint(Vec3 s) const {
    const float ppu = pixelsPerUnit();
    const Vec3 c = transform().position();
    if (ppu <= 0) return {c.x, c.y, c.z + s.z};
    // At 1920 x 1080 and 108 pixels per unit, screen x 1068 lies (1068 - 960) / 108 = 1 unit right
    // of the camera.
    return {c.x + (s.x - static_cast<float>(pixelWidth()) * 0.5f) / ppu,
            c.y + (s.y - static_cast<float>(pixelHeight()) * 0.5f) / ppu, c.z + s.z};
}

Vec3 Camera::WorldToScreenPoint(Vec3 w) const {
    const float ppu = pixelsPerUnit();
    const Vec3 c = transform().position();
    return {(w.x - c.x) * ppu + static_cast<float>(pixelWidth()) * 0.5f,
            (w.y - c.y) * ppu + static_cast<float>(pixelHeight()) * 0.5f, w.z - c.z};
}

namespace detail {
Affine CameraProjection(const Camera& cam, int w, int h) {
    const float ppu = cam.orthographicSize > 0 ? static_cast<float>(h) / (2 * cam.orthographicSize) : 0.0f;
    const Vec3 c = cam.transform().position();
    return Affine::Translate(static_cast<float>(w) * 0.5f - c.x * ppu, static_cast<float>(h) * 0.5f - c.y * ppu) *
           Affine::Scale(ppu, ppu);
}
}  // namespace detail

}  // namespace engine
