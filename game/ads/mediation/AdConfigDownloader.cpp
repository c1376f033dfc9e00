#include "game/ads/mediation/AdConfigDownloader.h"

namespace QEL::Ads::Internal {

std::string AdConfigDownloader::GetDebugString() const {
    return "config downloader: finished, address " + (configUrl.empty() ? std::string("none") : configUrl) +
           ", source Unspecified\n";
}

}  // namespace QEL::Ads::Internal
