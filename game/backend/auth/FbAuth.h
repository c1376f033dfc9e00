#pragma once

#include <optional>
#include <string>

#include "engine/core/Routine.h"
#include "game/backend/FbManager.h"
#include "game/backend/auth/LoginType.h"
#include "sdk/auth/Auth.h"

namespace QEL::Firebase::Core {

// Signs the player in, in two steps: the provider step (play games or the social
// network; nothing for a guest) and the backend step (the backend SDK's sign-in, then
// the profile call, or the securing call when a guest secures the account).
//
// Every outcome reaches the caller on the main thread: the SDK's sign-in completes on
// a worker, and all that follows it (the failure callback, the profile call, the ranks
// refresh flag) is handed to the main thread first.
class FbAuth {
public:
    static inline const std::string kAuthenticateFailed = "Authenticate failed";
    static inline const std::string kCredentialNull = "[SignInToFirebase] Credential is null.";
    static inline const std::string kCanceled = "[SignInToFirebase] canceled";
    static inline const std::string kFaulted = "[SignInToFirebase] faulted";
    static inline const std::string kRecoverUnsupported =
        "[SignInToFirebase] account recovery has no backend call; sign in with LogIn";

    // The SDK's default authentication instance, once Init has run.
    static sdk::auth::Auth* firebaseAuth;

    // Keeps the authentication instance, sets play games up to hand out a server auth
    // code and tries a silent play-games sign-in.
    static void Init();
    static void LoginToGpg();
    // The signed-in backend user, or none.
    static std::optional<sdk::auth::User> firebaseUser();

    static void SignIn(ProfileCallback OnSuccess, FailCallback OnFail, LoginType accountType,
                       SignInReason signInReason);
    static void SignInToFirebase(ProfileCallback OnSuccess, FailCallback OnFail, LoginType accountType,
                                 SignInReason signInReason);

private:
    static void StartAvatarWait();
    static engine::Routine AvatarWait();
};

}  // namespace QEL::Firebase::Core
