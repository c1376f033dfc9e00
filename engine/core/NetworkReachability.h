#pragma once

namespace engine {

// How the device reaches the internet, as its operating system reports it.
enum class NetworkReachability {
    NotReachable = 0,
    ReachableViaCarrierDataNetwork = 1,
    ReachableViaLocalAreaNetwork = 2
};

}  // namespace engine
