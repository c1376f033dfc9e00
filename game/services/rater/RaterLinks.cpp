/*
 * Filters the links and mail addresses a configuration supplies before anything opens them. Both
 * tests judge the form of the text alone and contact nothing. ReviewLinkToOpen puts the store test
 * to the configured link first and then to the build's parameter, and logs when it has to leave
 * the first choice.
 */
#include "game/services/rater/RaterLinks.h"

#include <algorithm>

#include "engine/core/Log.h"
#include "game/core/base/ParameterManager.h"

namespace QEL::Rater {

namespace {

bool HasBlankOrControl(std::string_view text) {
    return std::any_of(text.begin(), text.end(), [](char c) {
        // Where char is signed, bytes from 0x80 up are negative and would pass as blanks; the cast
        // keeps them above 0x20.
        const auto u = static_cast<unsigned char>(c);
        return u <= 0x20 || u == 0x7f;
    });
}

}  // namespace

bool IsStoreLink(std::string_view url) {
    const bool scheme = url.starts_with("https://") || url.starts_with("market://");
    return scheme && url.size() > 10 && !HasBlankOrControl(url);
}

bool IsPlainMailAddress(std::string_view address) {
    const auto at = address.find('@');
    if (at == std::string_view::npos || at == 0 || at + 1 == address.size()) return false;
    if (address.find('@', at + 1) != std::string_view::npos) return false;
    if (address.find_first_of("?&#%") != std::string_view::npos) return false;
    return !HasBlankOrControl(address);
}

std::string ReviewLinkToOpen(const std::string& configured) {
    if (IsStoreLink(configured)) return configured;
    using QEL::ProjectPluginParameters::ParameterManager;
    const ParameterManager& parameters = ParameterManager::Instance();
    // The parameter is asked for only when it exists; otherwise the empty text fails the test
    // below.
    const std::string fallback = parameters.Has("apprater_link") ? parameters.Get("apprater_link") : "";
    if (IsStoreLink(fallback)) {
        engine::Debug::LogWarning(
            "[Rater] the configured review link is not a store page: the build's opens");
        return fallback;
    }
    engine::Debug::LogError("[Rater] no store page to open");
    return {};
}

}  // namespace QEL::Rater
