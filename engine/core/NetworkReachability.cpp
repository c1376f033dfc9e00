/*
 * Keeps one reachability value for the whole process, which reads as local area network until it
 * is set.
 */
#include "engine/core/Application.h"
#include "engine/core/StaticReset.h"

namespace engine {

namespace {

NetworkReachability& Reachability() {
    static NetworkReachability value = NetworkReachability::ReachableViaLocalAreaNetwork;
    // Being static, this registers the reset once, on the first call.
    [[maybe_unused]] static const bool registered =
        RegisterStaticReset([] { value = NetworkReachability::ReachableViaLocalAreaNetwork; });
    return value;
}

}  // namespace

NetworkReachability Application::internetReachability() { return Reachability(); }
void Application::SetInternetReachability(NetworkReachability value) { Reachability() = value; }

}  // namespace engine
