#pragma once

namespace QEL::Rater {

// The bridge to the maker's Android plugin that tells whether the store's review sheet
// appeared over the game while the check ran. Without the plugin every call does nothing
// (logged once) and the sheet counts as not found.
class TopViewChecker {
public:
    static constexpr const char* kPluginClass = "com.qelworks.topviewchecker.VelmoPlugin";

    // Binds the plugin's class, once a run.
    static void Init();
    static void StartTopViewCheck();
    static void StopTopViewCheck();
    static bool AppReviewFounded();
};

}  // namespace QEL::Rater
