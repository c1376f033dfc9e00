/*
 * Runs each download as a coroutine on a temporary object of its own, which sends the request,
 * polls it against a real-time budget, calls one of the two callbacks and then destroys the
 * object.
 */
#include "game/services/rater/DownloadManager.h"

#include <utility>

#include "engine/core/Application.h"
#include "engine/core/Engine.h"
#include "engine/core/GameObject.h"
#include "engine/core/Time.h"

namespace QEL::Rater {

void DownloadManager::GetText(engine::WebRequest request, std::function<void(const std::string&)> onSuccess,
                              std::function<void(const std::string&)> onFailure) {
    if (engine::Application::internetReachability() == engine::NetworkReachability::NotReachable) {
        // This answer comes before GetText returns, whereas the others come from the coroutine in
        // a later frame.
        if (onFailure) onFailure("No internet");
        return;
    }
    engine::GameObject& object = engine::GameObject::Create("DownloadManagerInstance");
    // Keeps the download alive when the scene changes while it is running.
    engine::DontDestroyOnLoad(&object);
    DownloadManager* manager = object.AddComponent<DownloadManager>();
    manager->request_.emplace(std::move(request));
    manager->StartCoroutine(manager->Download(std::move(onSuccess), std::move(onFailure)));
}

engine::Routine DownloadManager::Download(std::function<void(const std::string&)> onSuccess,
                                          std::function<void(const std::string&)> onFailure) {
    co_await engine::NextFrame{};
    double budget = kTimeLimitSeconds;
    double noted = engine::Time::realtimeSinceStartup();
    request_->Send();
    while (!request_->isDone() && budget >= 0.0) {
        const double now = engine::Time::realtimeSinceStartup();
        // Subtracts the real time since the last look: after a 0.1 s wait, a budget of 5.0 falls
        // to about 4.9.
        budget -= now - noted;
        noted = now;
        co_await engine::WaitForSecondsRealtime{kPollSeconds};
    }
    // Tested before the result, so a reply that completes during the wait after the budget ran out
    // still counts as timed out.
    if (budget < 0.0) {
        if (onFailure) onFailure("Timed out");
    } else if (request_->result() != engine::WebRequestResult::Success) {
        if (onFailure) onFailure(request_->error());
    } else if (onSuccess) {
        onSuccess(request_->text());
    }
    // Releasing the request aborts one still running.
    request_.reset();
    engine::Destroy(&gameObject());
}

}  // namespace QEL::Rater
