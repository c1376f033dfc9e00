#include "game/ads/mediation/AdConfigHandler.h"

namespace QEL::Ads::Internal {

AdConfigHandler* AdConfigHandler::Create(engine::GameObject& parent) {
    engine::GameObject& object = engine::GameObject::Create("AdConfigHandler");
    object.transform().SetParent(&parent.transform());
    auto* handler = object.AddComponent<AdConfigHandler>();
    engine::GameObject& downloaderObject = engine::GameObject::Create("AdConfigDownloader");
    downloaderObject.transform().SetParent(&object.transform());
    handler->downloader_ =
        engine::Handle<AdConfigDownloader>(downloaderObject.AddComponent<AdConfigDownloader>());
    handler->config = handler->downloader().currentConfig;
    return handler;
}

void AdConfigHandler::RefreshConfig() { config = downloader().currentConfig; }

void AdConfigHandler::SetCustomPrefsMethods(SaveFunction save, LoadFunction load) {
    customSave_ = std::move(save);
    customLoad_ = std::move(load);
    prefsReady = false;
}

std::string AdConfigHandler::GetDebugString() const {
    return "config handler: locale " + currentLocale + ", no sub-configuration, counter storage " +
           (prefsReady ? "ready" : "not ready") + "\n";
}

}  // namespace QEL::Ads::Internal
