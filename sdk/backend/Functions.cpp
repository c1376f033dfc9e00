/*
 * Passes named calls from a reference through its client to a transport, and returns at once with
 * a task that the transport ends later. References share ownership of the client, so one can
 * outlive the default client being replaced. The default client sits behind a mutex and is built
 * on first use.
 */
#include "sdk/backend/Functions.h"

#include <mutex>
#include <stdexcept>

#include "engine/core/Engine.h"
#include "engine/core/StaticReset.h"
#include "sdk/localbackend/LocalBackend.h"

namespace sdk::backend {

CallableTask CallableReference::CallAsync(std::optional<std::string> data) const {
    CallableTask task;
    client_->transport_->Call(name_, std::move(data), task, client_->workers_);
    return task;
}

FunctionsClient::FunctionsClient(std::shared_ptr<CallableTransport> transport,
                                 std::shared_ptr<engine::Executor> workers)
    : transport_(std::move(transport)), workers_(std::move(workers)) {
    if (!transport_ || !workers_)
        throw std::invalid_argument("FunctionsClient needs a transport and an executor");
}

CallableReference FunctionsClient::GetHttpsCallable(std::string name) const {
    // shared_from_this needs a client already owned by a shared_ptr; one on the stack throws
    // std::bad_weak_ptr here.
    return CallableReference(shared_from_this(), std::move(name));
}

namespace {
std::mutex defaultMutex;
std::shared_ptr<FunctionsClient> defaultClient;

[[maybe_unused]] const bool resetRegistered = engine::RegisterStaticReset([] {
    std::shared_ptr<FunctionsClient> old;
    {
        std::lock_guard lock(defaultMutex);
        old.swap(defaultClient);
    }
    // Dropped outside the lock: a thread pool joins its workers here.
});
}  // namespace

std::shared_ptr<FunctionsClient> Functions::DefaultInstance() {
    std::lock_guard lock(defaultMutex);
    if (!defaultClient) {
        auto backend = std::make_shared<LocalBackend>();
        // With no engine running the backend stays unattached, and its calls wait until something
        // pumps it.
        if (engine::Engine* current = engine::Engine::TryCurrent()) backend->Attach(*current);
        defaultClient =
            std::make_shared<FunctionsClient>(backend, std::make_shared<engine::ThreadPoolExecutor>(2));
    }
    return defaultClient;
}

void Functions::SetDefaultInstance(std::shared_ptr<FunctionsClient> client) {
    // Declared outside the locked block so that the replaced client is destroyed after the mutex
    // is released.
    std::shared_ptr<FunctionsClient> old;
    {
        std::lock_guard lock(defaultMutex);
        old = std::exchange(defaultClient, std::move(client));
    }
}

}  // namespace sdk::backend
