#pragma once

// The global ranks screen; for now only its refresh flag, which a finished duel sets.
class GlobalRanksMenuController {
public:
    GlobalRanksMenuController() = delete;
    // Lets the global-ranks screen refresh on its next show. Main thread.
    static void ResetRefreshTrigger();
    static bool refreshAllowed();
    static void ConsumeRefresh();
};
