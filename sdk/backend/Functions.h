#pragma once

#include <memory>
#include <optional>
#include <string>

#include "engine/core/Executor.h"
#include "engine/core/Task.h"

namespace sdk::backend {

// What a finished callable call carries: its data value, which for every function of
// this game is the reply text. A reply can also carry no data value at all.
struct CallableResult {
    std::optional<std::string> data;
};

using CallableTask = engine::Task<CallableResult>;

// Where callable calls go. An implementation takes the call and ends `task` later:
// never inside Call itself, and on one of the `workers` threads.
class CallableTransport {
public:
    virtual ~CallableTransport() = default;
    // `payload` none means the call carries no data, which is not the same as "".
    // Safe from any thread.
    virtual void Call(const std::string& name, std::optional<std::string> payload, CallableTask task,
                      std::shared_ptr<engine::Executor> workers) = 0;
};

class FunctionsClient;

// One cloud function, looked up by name. Cheap to copy.
class CallableReference {
public:
    const std::string& name() const { return name_; }

    // A call with no data.
    CallableTask CallAsync() const { return CallAsync(std::nullopt); }
    // A call with one text value.
    CallableTask CallAsync(std::string data) const {
        return CallAsync(std::optional<std::string>(std::move(data)));
    }
    CallableTask CallAsync(std::optional<std::string> data) const;

private:
    friend class FunctionsClient;
    CallableReference(std::shared_ptr<const FunctionsClient> client, std::string name)
        : client_(std::move(client)), name_(std::move(name)) {}

    std::shared_ptr<const FunctionsClient> client_;
    std::string name_;
};

// The callable-functions client: looks functions up by name and calls them through a
// transport. Completions of its calls run on its worker executor (a thread pool in
// the game, a manual executor in tests); attach continuations with `workers()` so that
// they run there too, never on the main thread.
class FunctionsClient : public std::enable_shared_from_this<FunctionsClient> {
public:
    FunctionsClient(std::shared_ptr<CallableTransport> transport, std::shared_ptr<engine::Executor> workers);

    CallableReference GetHttpsCallable(std::string name) const;
    engine::Executor& workers() const { return *workers_; }
    const std::shared_ptr<CallableTransport>& transport() const { return transport_; }

private:
    friend class CallableReference;
    std::shared_ptr<CallableTransport> transport_;
    std::shared_ptr<engine::Executor> workers_;
};

// The process-wide default client. Unless one was set, the first use (on the main
// thread, with an engine running) creates the embedded default: the local backend
// with its shipped fixtures, pumped by the current engine, completing on a small
// thread pool. Reset with every engine.
class Functions {
public:
    static std::shared_ptr<FunctionsClient> DefaultInstance();
    static void SetDefaultInstance(std::shared_ptr<FunctionsClient> client);
};

}  // namespace sdk::backend
