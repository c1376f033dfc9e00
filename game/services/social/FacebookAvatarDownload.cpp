// Other players' pictures and names for the wrapper of the social SDK.
#include <optional>

#include "engine/core/Log.h"
#include "engine/core/Routine.h"
#include "engine/core/StaticReset.h"
#include "engine/net/UrlEscape.h"
#include "engine/net/WebRequest.h"
#include "game/core/base/ParameterManager.h"
#include "game/core/util/CoroutineManager.h"
#include "game/services/social/FacebookManager.h"

namespace {

std::optional<std::string> baseUrlOverride;

[[maybe_unused]] const bool resetRegistered = engine::RegisterStaticReset([] { baseUrlOverride.reset(); });

constexpr float kPollSeconds = 0.5f;

// An http(s) address with a host and nothing that would end or escape its path.
bool IsBaseUrl(std::string_view url) {
    const bool http = url.rfind("http://", 0) == 0;
    const bool https = url.rfind("https://", 0) == 0;
    if (!http && !https) return false;
    const std::string_view rest = url.substr(http ? 7 : 8);
    if (rest.empty() || rest.front() == '/') return false;
    for (unsigned char c : url)
        if (c <= ' ' || c >= 0x7F || c == '?' || c == '#' || c == '\\') return false;
    return true;
}

engine::Routine DownloadAvatar(std::shared_ptr<FacebookData> fbData,
                               FacebookManager::OnGetNameSuccess onSuccess,
                               FacebookManager::OnGetNameFail onFail) {
    auto fail = [&onFail] {
        if (onFail) onFail();
    };
    std::string base = FacebookManager::pictureBaseUrl();
    while (!base.empty() && base.back() == '/') base.pop_back();
    // Other players' ids come from recorded rides and rank rows: only a social id may
    // reach the picture address and the Graph path sent with the player's own token.
    if (!fbData || !FacebookManager::IsValidUserId(fbData->id) || !IsBaseUrl(base)) {
        if (fbData && FacebookManager::IsValidUserId(fbData->id))
            engine::Debug::LogWarning(FacebookManager::LogTag + "no usable picture address is set");
        // Answered on a later frame, as a download would be.
        co_await engine::NextFrame{};
        fail();
        co_return;
    }
    const std::string id = engine::UrlEscape(fbData->id);
    auto request = engine::WebRequest::Get(base + "/" + id + "/picture?width=100&height=100");
    request.SetMaxResponseBytes(FacebookManager::kMaxPictureBytes);
    request.Send();
    float waited = 0.0f;
    while (!request.isDone() && waited < FacebookManager::avatarDownloadTimeout) {
        co_await engine::WaitForSecondsRealtime{kPollSeconds};
        waited += kPollSeconds;
    }
    if (waited >= FacebookManager::avatarDownloadTimeout || !request.isDone() ||
        request.result() != engine::WebRequestResult::Success) {
        // A late answer is dropped with the request.
        request.Abort();
        fail();
        co_return;
    }
    auto texture = engine::Texture2D::Create(0, 0);
    if (!texture->LoadImage(std::as_bytes(request.data()))) {
        fail();
        co_return;
    }
    auto sprite = engine::Sprite::Create(
        texture,
        engine::Rect(0, 0, static_cast<float>(texture->width()), static_cast<float>(texture->height())),
        engine::Vector2(0.5f, 0.5f));
    sdk::social::Social::Instance().API(
        id + "?fields=name",
        [fbData, sprite, onSuccess = std::move(onSuccess)](const sdk::social::GraphResult& r) {
            // An answer without a name keeps the name the record had.
            if (auto it = r.resultDictionary.find("name"); r.error.empty() && it != r.resultDictionary.end())
                fbData->name = it->second;
            if (onSuccess) onSuccess(fbData->nameDecoded(), sprite);
        });
}

}  // namespace

void FacebookManager::SetPictureBaseUrl(std::string baseUrl) { baseUrlOverride = std::move(baseUrl); }

std::string FacebookManager::pictureBaseUrl() {
    if (baseUrlOverride) return *baseUrlOverride;
    auto& parameters = QEL::ProjectPluginParameters::ParameterManager::Instance();
    return parameters.Has(kPictureBaseUrlParameter) ? parameters.Get(kPictureBaseUrlParameter)
                                                    : std::string();
}

void FacebookManager::GetAvatar(std::shared_ptr<FacebookData> fbData, OnGetNameSuccess onGetNameSuccess,
                                OnGetNameFail onGetNameFail) {
    CoroutineManager::Instance().StartCoroutine(
        DownloadAvatar(std::move(fbData), std::move(onGetNameSuccess), std::move(onGetNameFail)));
}
