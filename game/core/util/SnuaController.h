#pragma once

#include <string>

#include "engine/core/Behaviour.h"
#include "engine/core/GameObject.h"
#include "engine/core/Object.h"

// The forced-update gate. Once a check has found this build's version missing from the
// remote list of valid versions, the game stands still behind the update popup, whose
// button opens the store page the remote configuration names.
class SnuaController : public engine::Behaviour {
public:
    // The update popup (set by the scene).
    engine::Handle<engine::GameObject> popup;

    // True until a check finds the version missing. Kept for the whole run.
    static bool isVersionValid;

    // Looks for the application's version text, exactly, in the remote list. An absent
    // or empty list names no version to refuse, so it never locks the game.
    static bool CheckVersion();

    // Opens the remote update link: only https pages and store links are opened. Any
    // other link opens the store page the build's parameters name (kStorePageParameter).
    void UpdateGameButton();
    static constexpr const char* kStorePageParameter = "store_page_url";
    static bool IsAllowedUpdateUrl(const std::string& url);

    void Awake() override;
    void Update() override;
};
