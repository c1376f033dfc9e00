#include "game/backend/FbFunctions.h"

#include <mutex>

#include "engine/core/GuardedCall.h"
#include "engine/core/StaticReset.h"
#include "game/core/data/tables/IapData.h"

namespace QEL::Firebase::Core {

namespace {
// `functions`: the callable-functions client, none until Init. The sign-in starts its
// profile call from a worker thread, hence the lock.
std::mutex functionsMutex;
std::shared_ptr<sdk::backend::FunctionsClient> functions;

std::mutex logMutex;
std::function<void(const std::string&)> logSink;

[[maybe_unused]] const bool resetRegistered = engine::RegisterStaticReset([] {
    {
        std::lock_guard lock(functionsMutex);
        functions.reset();
    }
    std::lock_guard lock(logMutex);
    logSink = nullptr;
});
}  // namespace

void FbFunctions::Init() {
    auto client = sdk::backend::Functions::DefaultInstance();
    {
        std::lock_guard lock(functionsMutex);
        functions = std::move(client);
    }
    // The shop's exchange of hard currency waits below this layer for the backend client.
    IapPurchaseServices::purchaseWithHard = [](const std::string& iapId,
                                               IapPurchaseServices::OnSuccess onSuccess,
                                               IapPurchaseServices::OnFail onFail) {
        PurchaseWithHard(iapId, std::move(onSuccess), std::move(onFail));
    };
}

bool FbFunctions::IsBound() {
    std::lock_guard lock(functionsMutex);
    return functions != nullptr;
}

std::shared_ptr<sdk::backend::FunctionsClient> FbFunctions::Client() {
    std::lock_guard lock(functionsMutex);
    return functions;
}

void FbFunctions::Log(std::string_view message) {
    std::lock_guard lock(logMutex);
    if (logSink) logSink(std::string(message));
}

void FbFunctions::SetLogSink(std::function<void(const std::string&)> sink) {
    std::lock_guard lock(logMutex);
    logSink = std::move(sink);
}

void FbFunctions::RunGuarded(const char* what, const std::function<void()>& step) {
    // A throwing listener must not cost the call its remaining steps.
    engine::CallGuarded([what] { return std::string("FbFunctions ") + what; }, step);
}

}  // namespace QEL::Firebase::Core
