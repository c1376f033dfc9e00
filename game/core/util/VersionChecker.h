#pragma once

#include <memory>

#include "sdk/android/AndroidInterop.h"

// The installed package's Android version code, read from the maker's plugin.
class VersionChecker {
public:
    static constexpr const char* kPluginClass = "com.qelworks.versioncodechecker.VelmoPlugin";

    // Binds the plugin class.
    static void Init();
    // Binds on first use, then asks the plugin each time.
    static int GetBundleVersionCode();

    static bool initialized();

private:
    static std::unique_ptr<sdk::android::AndroidJavaClass>& javaClass();
};
