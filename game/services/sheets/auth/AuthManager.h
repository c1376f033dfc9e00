#pragma once

#include <cstdint>
#include <filesystem>
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "engine/core/Event.h"
#include "engine/core/Routine.h"
#include "engine/format/DateTime.h"
#include "game/services/sheets/auth/AccessTokenInfo.h"
#include "game/services/sheets/auth/AuthStatus.h"
#include "game/services/sheets/auth/JWTParams.h"
#include "game/services/sheets/base/MonoSingleton.h"
#include "game/services/sheets/base/UniversalCoroutine.h"

namespace QEL::GoogleDriveAccess {

// The service account's sign-in: builds the signed token, exchanges it at the token
// endpoint, holds the access token with its local expiry and keeps it across runs.
// Secrets (the key's password, the signed token, the access token) never reach the log,
// the failure reason or the preferences.
class AuthManager : public MonoSingleton<AuthManager> {
public:
    static constexpr const char* JWTParamsPath = "AuthParams/jwtParams";
    static constexpr const char* GrantType = "urn:ietf:params:oauth:grant-type:jwt-bearer";
    static constexpr std::int64_t TokenLifetimeSeconds = 3600;
    static constexpr std::size_t MaxReasonCharacters = 1000;
    static constexpr std::size_t MaxKeyFileBytes = 1u << 20;

    // Raised after every newly obtained token.
    static engine::Event<>& AccessTokenRefreshedEvent();

    AuthStatus Status = AuthStatus::NotAuthd;
    std::optional<AccessTokenInfo> AccessToken;
    // Why the last sign-in failed (at most 1,000 characters); empty after a success.
    std::string AuthFailureReason;
    engine::DateTime requestDate;
    std::shared_ptr<UniversalCoroutine> authCoroutine;
    std::shared_ptr<UniversalCoroutine> invalidatorCoroutine;
    std::optional<JWTParams> jwtParams;

    void Init() override;
    void Load();
    void Save();
    void RequestAuth();
    bool IsReadyToRequest() const;
    bool IsTokenValid() const;
    void ClearToken();
    static std::int64_t GetIssueTime();
    // The key container's bytes from `jwtParams.keyPath`, or none.
    std::optional<std::vector<std::uint8_t>> GetCertData() const;
    void StartAuth(std::string packedJWT);
    void StopAuth();
    void StartTokenInvalidation();
    void StopTokenInvalidation();
    static engine::Routine WaitForRealSeconds(double seconds);

    // Where the parameters and the key live on this machine: the settings folder.
    static std::filesystem::path EditorAuthParamsPath();
    static std::filesystem::path EditorJWTParamsPath();
    static std::filesystem::path EditorKeyPath();

private:
    engine::Routine TokenRequest(std::string packedJWT);
    engine::Routine ExpiryWatch(double seconds);
    std::optional<JWTParams> LoadParams() const;
    void Fail(std::string reason);

    // The signed token of the running request, so that a reply echoing it is hidden.
    std::string pendingAssertion_;
};

}  // namespace QEL::GoogleDriveAccess
