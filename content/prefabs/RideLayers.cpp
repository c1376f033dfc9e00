/*
 * Enters the four ride layers in the engine's table of layer names, under the header's numbers.
 */
#include "content/prefabs/RideLayers.h"

namespace content {

void NameRideLayers() {
    engine::LayerMask::SetLayerName(layers::Ground, "Ground");
    engine::LayerMask::SetLayerName(layers::Road, "Road");
    engine::LayerMask::SetLayerName(layers::Bike, "Bike");
    engine::LayerMask::SetLayerName(layers::Gravel, "Gravel");
}

}  // namespace content
