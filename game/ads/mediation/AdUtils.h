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
    // On Android with library logs on and the heyzap source stored, asks that network's module
    // (by name) to switch its debug logs on; no such module is part of this build.
    static void SetLogSettings();
    static bool IsTablet();
    static float GetScreenInchSize();
    static bool CanFitTabletBanner();
};

}  // namespace QEL::Ads::Internal
