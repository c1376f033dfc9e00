#pragma once

#include <concepts>
#include <cstdint>
#include <string>
#include <vector>

#include "engine/core/Application.h"
#include "engine/core/GameObject.h"
#include "game/services/sheets/base/MonoSingleton.h"
#include "game/services/sheets/net/AuthorizedRequest.h"
#include "game/services/sheets/net/Request.h"

namespace QEL::GoogleDriveAccess {

// Makes the requests, one object each under its own, and forgets each once it has ended.
class Requester : public MonoSingleton<Requester> {
public:
    using TextCallback = Request::TextCallback;
    using ProgressCallback = Request::ProgressCallback;

    std::vector<engine::Handle<Request>> activeRequests;
    std::uint32_t lastId = 0;

    Request* StartRequest(std::string url, TextCallback OnComplete, TextCallback OnFailure,
                          ProgressCallback OnProgressChange = {}) {
        return StartRequest<Request>(std::move(url), std::move(OnComplete), std::move(OnFailure),
                                     std::move(OnProgressChange));
    }

    // Without internet reachability: OnFailure("No net") and nothing is made. Otherwise an
    // object named T's full type name and the next id ("...AuthorizedRequest0") under this
    // one, with a T on it that starts at once.
    template <class T>
    requires std::derived_from<T, Request> T* StartRequest(std::string url, TextCallback OnComplete,
                                                           TextCallback OnFailure,
                                                           ProgressCallback OnProgressChange = {}) {
        if (engine::Application::internetReachability() == engine::NetworkReachability::NotReachable) {
            if (OnFailure) OnFailure("No net");
            return nullptr;
        }
        engine::GameObject& object =
            engine::GameObject::Create(std::string(T::FullTypeName) + std::to_string(lastId));
        ++lastId;
        object.transform().SetParent(&transform(), false);
        T* request = object.AddComponent<T>();
        const engine::Handle<Request> handle(request);
        activeRequests.push_back(handle);
        request->Get(
            std::move(url),
            [this, handle, OnComplete](const std::string& result) {
                OnRequestCompleted(handle, OnComplete, result);
            },
            [this, handle, OnFailure](const std::string& error) {
                OnRequestFailed(handle, OnFailure, error);
            },
            std::move(OnProgressChange));
        return request;
    }

    void OnRequestCompleted(engine::Handle<Request> request, const TextCallback& OnComplete,
                            const std::string& result);
    void OnRequestFailed(engine::Handle<Request> request, const TextCallback& OnFailure,
                         const std::string& error);
    void RemoveRequest(engine::Handle<Request> request);
    int ActiveRequestCount() const;
};

}  // namespace QEL::GoogleDriveAccess
