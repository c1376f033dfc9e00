/*
 * Drives one GET from start to callback. Get() stops the previous run and launches GetCoro, which
 * here is simply Download. Download asks the virtual GetWWW for the web request, polls it once a
 * frame, reports the outcome and calls Finish(). The handle in `getCoro` links these steps, and
 * Launch, Finish and Stop keep it current.
 */
#include "game/services/sheets/net/Request.h"

#include "game/services/sheets/base/SheetSettings.h"

namespace QEL::GoogleDriveAccess {

void Request::Get(std::string url, TextCallback OnComplete, TextCallback OnFailure,
                  ProgressCallback OnProgressChange) {
    Stop();
    Launch(GetCoro(std::move(url), std::move(OnComplete), std::move(OnFailure), std::move(OnProgressChange)));
}

std::optional<engine::WebRequest> Request::GetWWW(const std::string& url, std::string& /*refusal*/) {
    return engine::WebRequest::Get(url);
}

engine::Routine Request::GetCoro(std::string url, TextCallback OnComplete, TextCallback OnFailure,
                                 ProgressCallback OnProgressChange) {
    return Download(std::move(url), std::move(OnComplete), std::move(OnFailure), std::move(OnProgressChange));
}

engine::Routine Request::Download(std::string url, TextCallback OnComplete, TextCallback OnFailure,
                                  ProgressCallback OnProgressChange) {
    std::string refusal;
    auto made = GetWWW(url, refusal);
    // A refusal goes out through OnFailure like a network error, and nothing is sent.
    if (!made) {
        if (OnFailure) OnFailure(refusal);
        Finish();
        co_return;
    }
    engine::WebRequest request = std::move(*made);
    request.SetTimeout(SheetSettings::Current().service.requestTimeoutSeconds);
    request.SetMaxResponseBytes(MaxResponseBytes);
    request.Send();
    while (!request.isDone()) {
        if (OnProgressChange) OnProgressChange(static_cast<float>(request.downloadedBytes()));
        co_await engine::NextFrame{};
    }
    if (OnProgressChange) OnProgressChange(1.0f);
    if (request.result() == engine::WebRequestResult::Success) {
        if (OnComplete) OnComplete(request.text());
    } else if (OnFailure) {
        OnFailure(request.error());
    }
    Finish();
}

void Request::Launch(engine::Routine routine, std::function<void()> finishAction) {
    // Start() runs the routine up to its first wait, and that part may itself call Launch. If this
    // call took 1 and the nested one 2, the count no longer matches on return, and the newer
    // handle stays in place.
    const std::uint64_t mine = ++launches_;
    auto handle = UniversalCoroutine::Start(*this, std::move(routine), std::move(finishAction));
    if (launches_ == mine) getCoro = std::move(handle);
}

void Request::Finish() {
    // The member is emptied before the handle finishes, so a handle that the finish action stores
    // there is not wiped afterwards.
    auto coro = std::move(getCoro);
    getCoro.reset();
    if (coro) coro->Finish();
}

void Request::Stop() {
    auto coro = std::move(getCoro);
    getCoro.reset();
    if (coro) coro->Stop();
}

}  // namespace QEL::GoogleDriveAccess
