#pragma once
// Internal to tw_physics: the collide-and-slide move behind Rigidbody2D::MovePosition.
#include <box2d/b2_math.h>

class b2World;
class b2Body;

namespace engine::physics_detail {

// Where `body` ends when moved from its position toward `target`: the motion is first cleared
// of what runs into shapes it already touches, then its non-sensor fixtures are cast along the
// rest against every other non-sensor fixture, stopping PhysicsWorld::kSkin short of the first
// hit; the remainder slides along that contact. At most four such moves. The body is not moved.
b2Vec2 CollideAndSlide(b2World& world, const b2Body& body, b2Vec2 target, bool lockX, bool lockY);

}  // namespace engine::physics_detail
