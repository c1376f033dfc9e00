/*
 * Blocks a build whose version the remote configuration does not list, and leads the player to an
 * update page. CheckVersion sets a static flag that Update reads every frame, so the check needs
 * no instance and may run before the scene's controller exists. UpdateGameButton tries the remote
 * link first and the build's own store page second, both through IsAllowedUpdateUrl.
 */
#include "game/core/util/SnuaController.h"

#include <algorithm>

#include "engine/core/Application.h"
#include "engine/core/Log.h"
#include "engine/core/StaticReset.h"
#include "engine/core/Time.h"
#include "engine/format/AsciiText.h"
#include "game/core/base/ParameterManager.h"
#include "game/core/remote/FbRemoteConfig.h"

bool SnuaController::isVersionValid = true;

namespace {
// The flag is static and would otherwise carry a failed check into the next engine run.
const bool kReset = engine::RegisterStaticReset([] { SnuaController::isVersionValid = true; });
}  // namespace

bool SnuaController::CheckVersion() {
    const auto& versions = FbRemoteConfig::snuaConfig.snua.platforms.android.validApplicationVersions;
    if (versions.empty()) {
        isVersionValid = true;
        return isVersionValid;
    }
    isVersionValid = false;
    const std::string& version = engine::Application::version();
    // Whole strings are compared: with only "1.2.0" listed, "1.2" is refused.
    isVersionValid = std::find(versions.begin(), versions.end(), version) != versions.end();
    return isVersionValid;
}

bool SnuaController::IsAllowedUpdateUrl(const std::string& url) {
    // The link comes from remote configuration: only a secure page or the store app.
    static constexpr std::string_view kAllowed[] = {"https://", "market://"};
    bool schemeOk = std::any_of(std::begin(kAllowed), std::end(kAllowed),
                                [&](std::string_view p) { return engine::ascii::StartsWithIgnoreCase(url, p); });
    if (!schemeOk) return false;
    auto rest = url.find("://") + 3;
    if (rest >= url.size()) return false;
    // The unsigned type matters: as signed values, bytes from 0x80 up would be negative and be
    // refused like control characters.
    return std::none_of(url.begin(), url.end(), [](unsigned char c) { return c <= 0x20 || c == 0x7f; });
}

void SnuaController::UpdateGameButton() {
    const std::string& url = FbRemoteConfig::snuaConfig.snua.platforms.android.url;
    if (IsAllowedUpdateUrl(url)) {
        engine::Application::OpenURL(url);
        return;
    }
    // The player is locked behind this popup: a bad remote link must not leave the button
    // dead, so the build's own store page is opened instead.
    const auto& parameters = QEL::ProjectPluginParameters::ParameterManager::Instance();
    if (parameters.Has(kStorePageParameter)) {
        const std::string& storePage = parameters.Get(kStorePageParameter);
        if (IsAllowedUpdateUrl(storePage)) {
            engine::Debug::LogWarning(
                "SnuaController: the update link is not an https or store link; the build's store page is "
                "opened instead");
            engine::Application::OpenURL(storePage);
            return;
        }
    }
    engine::Debug::LogError(
        "SnuaController: the update link is not an https or store link and the build names no store page "
        "that is; not opened");
}

void SnuaController::Awake() {
    if (auto* p = popup.Get()) p->SetActive(false);
}

void SnuaController::Update() {
    if (isVersionValid) return;
    // Set again every frame, so other code that restores the time scale does not keep the game
    // running.
    engine::Time::SetTimeScale(0.0f);
    if (auto* p = popup.Get()) p->SetActive(true);
}
