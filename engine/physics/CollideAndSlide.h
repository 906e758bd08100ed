#pragma once
// Internal to tw_physics: the collide-and-slide move behind Rigidbody2D::MovePosition.
#include <box2d/b2_math.h>

class b2World;
class b2Body;

namespace engine::physics_detail {

// Where `body` ends when moved from its position toward `target` (the body is not moved):
//  1. the motion is cleared of what runs into shapes it already touches (within kContact): the
//     longest of the whole motion or its slide along one contact that every touching shape allows;
//  2. its non-sensor fixtures are cast along that against every other non-sensor fixture, and it
//     stops kSkin short of the first hit;
//  3. the rest slides along that contact, from 1 again; at most four moves.
// A shape the motion approaches only in passing (the corner of the next piece of a wall it slides
// along) neither blocks nor stops it, as long as it stays kMinGap clear on the way and ends no
// nearer than the skin.
b2Vec2 CollideAndSlide(b2World& world, const b2Body& body, b2Vec2 target, bool lockX, bool lockY);

}  // namespace engine::physics_detail
