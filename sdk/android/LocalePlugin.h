#pragma once

#include "sdk/android/AndroidInterop.h"

namespace sdk::android {

// Stand-in for the maker's locale plugin: its static "getCurrentLocaleString" answers the
// device's culture name ("en-GB") as the engine's settings give it.
class LocalePlugin {
public:
    static constexpr const char* kPluginClass = "com.qelworks.localegetter.VelmoPlugin";

    static JavaClassDefinition Definition();
};

}  // namespace sdk::android
