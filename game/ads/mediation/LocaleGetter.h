#pragma once

#include <memory>
#include <string>

#include "game/ads/mediation/AndroidJavaClassCustom.h"

namespace QEL::Ads::Internal {

// The device's current locale from the maker's locale plugin. The library core takes the
// locale from the device culture instead; this stays for other games of the library.
class LocaleGetter {
public:
    static constexpr const char* kPluginClass = "com.qelworks.localegetter.VelmoPlugin";

    LocaleGetter() = delete;
    static void Init();
    // Empty where the platform has no interop.
    static std::string GetLocale();
    static bool initialized();
};

}  // namespace QEL::Ads::Internal
