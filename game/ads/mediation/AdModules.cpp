#include <memory>

#include "game/ads/mediation/AdMobAdsListener.h"
#include "game/ads/mediation/AdMobManager.h"
#include "game/ads/mediation/ModuleManager.h"

namespace QEL::Ads::Internal {

// The build's mediation modules and their listeners, by full class name.
void RegisterAdModules() {
    // The first network.
    ModuleManager::RegisterModule(AdMobManager::ClassName, [] { return std::make_shared<AdMobManager>(); });
    AdMobAdsListener::RegisterEvents();
}

}  // namespace QEL::Ads::Internal
