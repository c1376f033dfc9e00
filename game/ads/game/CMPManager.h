#pragma once

// Consent: starts an update of the consent information and shows the form when one is
// required. Errors go to the engine's log.
class CMPManager {
public:
    CMPManager() = delete;
    static void Init();
};
