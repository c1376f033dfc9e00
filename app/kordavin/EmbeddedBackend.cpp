/*
 * Joins the local backend, the game server and the callable-function client. Open attaches the
 * backend to the engine, installs the server's rules, then the faults, and only then makes the
 * client the default, so a store that fails to open leaves the default client untouched.
 */
#include "app/kordavin/EmbeddedBackend.h"

#include "engine/core/Engine.h"
#include "sdk/auth/Scripted.h"
#include "sdk/backend/Functions.h"
#include "sdk/localbackend/LocalBackend.h"
#include "server/GameServer.h"

std::unique_ptr<EmbeddedBackend> EmbeddedBackend::Open(engine::Engine& game,
                                                       const std::filesystem::path& dataFolder,
                                                       std::optional<std::uint32_t> seed,
                                                       const std::vector<std::string>& faults,
                                                       std::string& error) {
    // The constructor is private, which std::make_unique cannot reach, hence the plain new.
    std::unique_ptr<EmbeddedBackend> embedded(new EmbeddedBackend());
    embedded->backend_ = std::make_shared<sdk::backend::LocalBackend>();
    embedded->backend_->Attach(game);
    embedded->server_ = server::GameServer::Open(dataFolder, seed, error);
    if (!embedded->server_) return nullptr;
    embedded->server_->Install(*embedded->backend_);
    // Set after the server's rules, so that a fault wins over them.
    for (const auto& name : faults) embedded->backend_->On(name).Fault();
    sdk::backend::Functions::SetDefaultInstance(std::make_shared<sdk::backend::FunctionsClient>(
        embedded->backend_, std::make_shared<sdk::WorkerThread>()));
    return embedded;
}

void EmbeddedBackend::Drain(engine::Engine& game) {
    backend_->ClearRules();
    backend_->ReleaseAll();
    // Stops as soon as nothing is pending, so an idle backend costs no frame; after ten frames it
    // gives up on whatever is left.
    for (int i = 0; i < 10 && backend_->PendingCount() > 0; ++i) game.Step();
}

EmbeddedBackend::~EmbeddedBackend() = default;
