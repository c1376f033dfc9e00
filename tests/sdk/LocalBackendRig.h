#pragma once

#include <memory>

#include "engine/core/Engine.h"
#include "engine/core/Executor.h"
#include "sdk/backend/Functions.h"
#include "sdk/localbackend/LocalBackend.h"

namespace testing_support {

// A local backend attached to an engine, with a functions client whose worker
// completions wait on a manual executor, installed as the default client.
struct LocalBackendRig {
    explicit LocalBackendRig(engine::Engine& engine, bool installAsDefault = true)
        : backend(std::make_shared<sdk::backend::LocalBackend>()),
          workers(std::make_shared<engine::ManualExecutor>()),
          client(std::make_shared<sdk::backend::FunctionsClient>(backend, workers)) {
        backend->Attach(engine);
        if (installAsDefault) sdk::backend::Functions::SetDefaultInstance(client);
    }

    std::shared_ptr<sdk::backend::LocalBackend> backend;
    std::shared_ptr<engine::ManualExecutor> workers;
    std::shared_ptr<sdk::backend::FunctionsClient> client;
};

}  // namespace testing_support
