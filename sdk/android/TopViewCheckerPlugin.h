#pragma once

#include "sdk/android/AndroidInterop.h"

namespace sdk::android {

// Stand-in for the maker's top-view checker plugin: between "startTopViewCheck" and
// "stopTopViewCheck" it watches whether the store's review sheet appears over the game;
// "appReviewFounded" answers whether it did (while the check runs: so far).
class TopViewCheckerPlugin {
public:
    static constexpr const char* kPluginClass = "com.qelworks.topviewchecker.VelmoPlugin";

    static JavaClassDefinition Definition();

    static bool checking();
    static int startCalls();
    static int stopCalls();
};

}  // namespace sdk::android
