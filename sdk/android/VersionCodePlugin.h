#pragma once

#include <optional>

#include "sdk/android/AndroidInterop.h"

namespace sdk::android {

// Stand-in for the maker's version-code plugin: its static "getVersionCode" answers
// the installed package's version code, which here is the running application's.
class VersionCodePlugin {
public:
    static constexpr const char* kPluginClass = "com.qelworks.versioncodechecker.VelmoPlugin";

    static JavaClassDefinition Definition();

    // For tests: answer this code instead of the application's (none restores it).
    static void SetVersionCode(std::optional<int> code);
    static int getVersionCodeCalls();
};

}  // namespace sdk::android
