#pragma once

#include <filesystem>
#include <functional>
#include <memory>
#include <mutex>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "engine/core/Executor.h"
#include "engine/core/Task.h"
#include "sdk/auth/Scripted.h"

namespace sdk::auth {

// A user of the backend's authentication.
struct User {
    std::string userId;
    bool isAnonymous = false;
    // "anonymous", "playgames" or "social".
    std::string providerId;

    bool operator==(const User&) const = default;
};

// Proof of a provider sign-in. The secret (an auth code or an access token) is never
// logged or stored by the stand-in.
struct Credential {
    std::string providerId;
    std::string secret;
};

class PlayGamesAuthProvider {
public:
    static constexpr std::string_view kProviderId = "playgames";
    // None for an empty server auth code.
    static std::optional<Credential> GetCredential(std::string_view serverAuthCode);
};

class SocialAuthProvider {
public:
    static constexpr std::string_view kProviderId = "social";
    // None for an empty access token.
    static std::optional<Credential> GetCredential(std::string_view accessToken);
};

// The backend SDK's authentication. Every sign-in completes on a worker thread as
// faulted, canceled or with the signed-in user. Like the real service it keeps the
// signed-in user on the device between runs (a small file under the persistent data
// folder) and:
//   - an anonymous sign-in while an anonymous user is current returns that same user;
//     otherwise it makes a new anonymous user;
//   - a credential gives the same user every time for the same provider account;
//   - a successful sign-in replaces the current user; a failed one leaves it.
class Auth {
public:
    // The default instance of this run (reset with every engine).
    static Auth& DefaultInstance();

    engine::Task<User> SignInAnonymouslyAsync();
    engine::Task<User> SignInWithCredentialAsync(const Credential& credential);
    // Makes a user that was signed in earlier on this device current again.
    engine::Task<User> UpdateCurrentUserAsync(const User& user);
    std::optional<User> CurrentUser() const;
    void SignOut();

    // ---- scripting
    ScriptedOperation& anonymousSignIn() { return anonymous_; }
    ScriptedOperation& credentialSignIn() { return credential_; }
    ScriptedOperation& updateCurrentUser() { return update_; }
    // Test set-up: who is signed in now (also written to the device).
    void SetCurrentUser(std::optional<User> user);
    void SetWorkers(std::shared_ptr<engine::Executor> workers);
    // What was asked, in order ("SignInAnonymously", "SignInWithCredential playgames", ...).
    std::vector<std::string> calls() const;

private:
    std::shared_ptr<engine::Executor> Workers();
    engine::Task<User> Start(const std::string& logLine, ScriptStep step, std::function<User()> onSuccess);
    void Load();
    void Save() const;

    mutable std::mutex mutex_;
    std::optional<User> current_;
    std::vector<User> known_;
    std::vector<std::string> calls_;
    int nextAnonymous_ = 1;
    std::filesystem::path path_;
    ScriptedOperation anonymous_;
    ScriptedOperation credential_;
    ScriptedOperation update_;
    std::shared_ptr<engine::Executor> workers_;
};

}  // namespace sdk::auth
