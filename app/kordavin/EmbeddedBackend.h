#pragma once

#include <cstdint>
#include <filesystem>
#include <memory>
#include <optional>
#include <string>
#include <vector>

namespace engine {
class Engine;
}
namespace sdk::backend {
class LocalBackend;
}
namespace server {
class GameServer;
}

// The embedded default the runner plays on: the local backend, answered by the local game
// server where it has rules and by the shipped fixtures elsewhere, installed as the game's
// callable-function client. Replies are completed on a worker thread that the frame waits
// for, so that a run plays out the same way every time, whatever the machine's thread timing.
class EmbeddedBackend {
public:
    // None (with the reason in `error`) when the server's store in `dataFolder` cannot be
    // used. The server's generator takes `seed` when given. Every call of a function named
    // in `faults` fails, whatever the server's rules say.
    static std::unique_ptr<EmbeddedBackend> Open(engine::Engine& game,
                                                 const std::filesystem::path& dataFolder,
                                                 std::optional<std::uint32_t> seed,
                                                 const std::vector<std::string>& faults, std::string& error);
    ~EmbeddedBackend();

    sdk::backend::LocalBackend& backend() { return *backend_; }
    // The game server behind the backend's rules.
    server::GameServer& server() { return *server_; }
    // At the end of a run: the calls still in flight are answered, with a few frames for
    // their replies, so that nothing waits on them.
    void Drain(engine::Engine& game);

private:
    EmbeddedBackend() = default;
    std::shared_ptr<sdk::backend::LocalBackend> backend_;
    std::shared_ptr<server::GameServer> server_;
};
