#pragma once

namespace engine {
class GameObject;
}  // namespace engine

class PlayerController;

namespace content {

// The bike template's look: a renderer per group of parts with the part type of each
// material slot, the bike's material setter (its parts collected), and the rider's skinned
// renderer with its texture setter. Wires the hub's material setter; needs the rider built.
void AddBikeLook(engine::GameObject& root, PlayerController& hub);

}  // namespace content
