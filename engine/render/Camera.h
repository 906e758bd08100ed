#pragma once
// Orthographic camera looking along +z, y up: the object's position is the centre of the view;
// orthographicSize is half the visible height in world units. The renderer draws the view of
// Camera::main() over the whole output.
#include "engine/core/Math.h"
#include "engine/core/Object.h"

namespace engine {

class Camera : public Component {
public:
    float orthographicSize = 5;                                 // world units, half the height seen
    Color backgroundColor = Color::FromBytes(49, 77, 121);     // the frame is cleared with it

    // The camera on the active object named "Main Camera" of the current scene, else the first
    // active, enabled camera in hierarchy order; nullptr when there is none.
    static Camera* main();
    static Camera* MainOf(const Scene& scene);

    // The output the renderer last drew at (Screen::SetSize sets it for tests).
    int pixelWidth() const;
    int pixelHeight() const;
    float aspect() const;
    // Output pixels per world unit.
    float pixelsPerUnit() const;

    // Screen: pixels, origin bottom-left, y up; z is the distance in front of the camera.
    Vec3 ScreenToWorldPoint(Vec3 screen) const;
    Vec3 WorldToScreenPoint(Vec3 world) const;

protected:
    bool wantsUpdate() const override { return false; }
};

}  // namespace engine
