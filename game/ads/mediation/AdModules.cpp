#include "game/ads/mediation/ModuleManager.h"

namespace QEL::Ads::Internal {

// The build's mediation modules and their listeners, by full class name. None is part of
// this build yet: every module asked for "cannot be loaded".
void RegisterAdModules() {}

}  // namespace QEL::Ads::Internal
