#pragma once
// Internal to tw_physics: the collide-and-slide move behind Rigidbody2D::MovePosition.
#include <box2d/b2_math.h>

#include <vector>

class b2World;
class b2Body;

namespace engine::physics_detail {

// Removes from `d` what would move into any of the contact `normals` (unit, pointing at the mover),
// keeping as much of the rest as the contacts allow. A locked axis gets no motion at all, and
// with a locked axis the mover cannot slide along a slanted contact either.
b2Vec2 ClipMotion(b2Vec2 d, const std::vector<b2Vec2>& normals, bool lockX, bool lockY);

// Where `body` ends when moved from its position toward `target`: the motion is first cleared
// of what runs into shapes it already touches, then its non-sensor fixtures are cast along the
// rest against every other non-sensor fixture, stopping PhysicsWorld::kSkin short of the first
// hit; the remainder slides along that contact. At most four such moves. The body is not moved.
b2Vec2 CollideAndSlide(b2World& world, const b2Body& body, b2Vec2 target, bool lockX, bool lockY);

}  // namespace engine::physics_detail
