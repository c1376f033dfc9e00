/*
 * Sends the browser to the configured policy page only after the address has passed a strict text
 * check; each refusal is logged and returns false.
 */
#include "game/core/util/PrivacyPolicy.h"

#include "engine/core/Application.h"
#include "engine/core/Log.h"
#include "game/core/base/ParameterManager.h"

bool IsSecureAddress(const std::string& url) {
    constexpr std::string_view scheme = "https://";
    if (url.size() <= scheme.size() || url.compare(0, scheme.size(), scheme) != 0) return false;
    if (url[scheme.size()] == '/') return false;
    // Only visible ASCII passes, so an address with other letters must be given percent-encoded or
    // in its ASCII host form.
    for (unsigned char c : url)
        if (c <= ' ' || c >= 0x7F || c == '"' || c == '<' || c == '>' || c == '\\') return false;
    return true;
}

bool OpenPrivacyPolicy(std::string_view tag) {
    const auto& parameters = QEL::ProjectPluginParameters::ParameterManager::Instance();
    if (!parameters.Has(kPrivacyPolicyParameter)) {
        engine::Debug::LogError(std::string(tag) + "no privacy policy address (parameter \"" +
                                kPrivacyPolicyParameter + "\"): nothing opened");
        return false;
    }
    const std::string url = parameters.Get(kPrivacyPolicyParameter);
    if (!IsSecureAddress(url)) {
        engine::Debug::LogError(std::string(tag) +
                                "the privacy policy address is not an https address: nothing opened");
        return false;
    }
    engine::Application::OpenURL(url);
    return true;
}
