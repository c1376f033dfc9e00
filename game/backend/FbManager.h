#pragma once

#include <functional>
#include <memory>
#include <optional>
#include <string>

#include "engine/core/Behaviour.h"
#include "engine/core/Event.h"
#include "game/backend/auth/LoginType.h"
#include "game/core/data/Records.h"

struct PrefsData;

namespace sdk::auth {
class App;
}

namespace QEL::Firebase {

using ProfileCallback = std::function<void(const std::shared_ptr<PrefsData>&)>;
using FailCallback = std::function<void(const std::string&)>;

// The backend client object: one persistent scene object, created on first use, that
// carries the local mirror of backend results for the life of the run.
class FbManager : public engine::Behaviour {
public:
    // The client object; the first use creates the object "FbManager", kept across
    // scene loads, and with it subscribes the mirror ahead of every screen.
    static FbManager& Instance();

    // The last successful championship entry request; none until the first one.
    static std::optional<EnterChampionshipResult> enterChampionshipResult;

    // ---- the backend bootstrap and sign-in
    static inline const std::string kNotInitialized = "[SignInAsGuest] failed, Firebase not initialized";

    // The dependency check passed and the clients were started. Written once on the
    // check's worker, read on the main thread after the queued success.
    static bool isInitialized();
    static sdk::auth::App* firebaseApp();

    // The stored login type ("userLoginType"); writing it raises UserLoginTypeChanged.
    static LoginType UserLoginType();
    static void SetUserLoginType(LoginType type);
    static engine::Event<LoginType>& UserLoginTypeChanged();

    // Checks the backend SDK's dependencies once; later calls only report success again.
    // Every outcome arrives on the main thread.
    void Init(std::function<void()> OnSuccess, FailCallback OnFail);
    // Signs in when the backend is up; otherwise fails at once with kNotInitialized.
    void SignIn(ProfileCallback OnSuccess, FailCallback OnFail, LoginType accountType,
                SignInReason signInReason);
    // Sets the display name that belongs to the stored login type.
    static void SetPlayerName();

    void Awake() override;
    void OnDestroy() override;

private:
    engine::SubscriptionBag mirror_;
};

}  // namespace QEL::Firebase
