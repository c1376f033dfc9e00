/*
 * Makes the road's mesh available to the bikes: Awake reads it from the mesh filter, then sets the
 * static handle that BikePathController looks up.
 */
#include "game/ride/track/BikePath.h"

#include "engine/core/GameObject.h"
#include "engine/core/StaticReset.h"

engine::Handle<BikePath> BikePath::instance;

namespace {
const bool registered = engine::RegisterStaticReset([] { BikePath::instance.Reset(); });
}

void BikePath::Awake() {
    meshFilter = gameObject().GetComponent<engine::MeshFilter>();
    if (auto* filter = meshFilter.Get()) mesh = filter->sharedMesh();
    instance = this;
}
