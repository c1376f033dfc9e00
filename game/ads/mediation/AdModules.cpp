#include <memory>

#include "game/ads/mediation/AdManagerCore.h"
#include "game/ads/mediation/AdMobAdsListener.h"
#include "game/ads/mediation/AdMobManager.h"
#include "game/ads/mediation/IronSourceAdsListener.h"
#include "game/ads/mediation/IronSourceManager.h"
#include "game/ads/mediation/MockAdSetter.h"
#include "game/ads/mediation/ModuleManager.h"

namespace QEL::Ads::Internal {

// The build's mediation modules and their listeners, by full class name.
void RegisterAdModules() {
    // The first network.
    ModuleManager::RegisterModule(AdMobManager::ClassName, [] { return std::make_shared<AdMobManager>(); });
    AdMobAdsListener::RegisterEvents();
    // The second network, chosen by the ad configuration's mediation switch.
    ModuleManager::RegisterModule(IronSourceManager::ClassName,
                                  [] { return std::make_shared<IronSourceManager>(); });
    IronSourceAdsListener::RegisterEvents();
    // The development host's module: simulated loads, mock ads on screen.
    ModuleManager::RegisterModule(AdManagerCore::kMockModuleClassName,
                                  [] { return std::make_shared<MockAdSetter>(); });
}

}  // namespace QEL::Ads::Internal
