#pragma once

#include <memory>

#include "engine/core/Behaviour.h"
#include "engine/core/Object.h"
#include "engine/physics/Mesh.h"

// The drivable road as a mesh (its object's mesh filter), which the bikes measure their
// distance from. The latest one created is the road.
class BikePath : public engine::Behaviour {
public:
    static engine::Handle<BikePath> instance;

    engine::Handle<engine::MeshFilter> meshFilter;
    std::shared_ptr<const engine::Mesh> mesh;

    void Awake() override;
};
