#pragma once

namespace QEL::Ads::Internal {

// The device tests the core runs at Init.
class AdUtils {
public:
    AdUtils() = delete;
    // Notes (in the library's log) a platform that is neither Android nor iOS.
    static void CheckPlatform();
    // On Android, test mode follows the parameters' debug flag.
    static void SetDebugAdsSettings();
    // The networks' own debug logs; none of this system's networks has a switch.
    static void SetLogSettings() {}
    static bool IsTablet();
    static float GetScreenInchSize();
    static bool CanFitTabletBanner();
};

}  // namespace QEL::Ads::Internal
