/*
 * Brings the backend up and lets the player sign in on it. Init starts the SDK's dependency check;
 * its continuation, on a worker thread, stores the app and the flag and queues the client set-up
 * and the caller's callback to the main thread. SignIn goes on to FbAuth only once that flag is
 * set. The login type kept in Prefs decides where SetPlayerName takes the name from. One
 * registered static reset clears the file-level state.
 */
#include "game/backend/FbManager.h"

#include <atomic>

#include "engine/core/Engine.h"
#include "engine/core/GameObject.h"
#include "engine/core/Log.h"
#include "engine/core/MainThreadDispatcher.h"
#include "engine/core/StaticReset.h"
#include "engine/core/Task.h"
#include "game/backend/FbFunctions.h"
#include "game/backend/LocalMirror.h"
#include "game/backend/auth/FbAuth.h"
#include "game/core/data/Prefs.h"
#include "game/duel/match/NetworkClient.h"
#include "game/duel/match/NetworkClientActions.h"
#include "game/services/social/FacebookManager.h"
#include "sdk/auth/App.h"
#include "sdk/playgames/PlayGames.h"

namespace QEL::Firebase {

std::optional<EnterChampionshipResult> FbManager::enterChampionshipResult;

namespace {
engine::Handle<FbManager> instance;
// Atomic, like the app pointer below, because the check's worker writes them while other threads
// may read them.
std::atomic<bool> initialized{false};
std::atomic<sdk::auth::App*> app{nullptr};

// The event is a local static, built on first use, so code that runs during static initialisation
// elsewhere can reach it without depending on the order of the files.
engine::Event<LoginType>& LoginTypeChangedEvent() {
    static engine::Event<LoginType> event;
    return event;
}

[[maybe_unused]] const bool registered = engine::RegisterStaticReset([] {
    instance.Reset();
    FbManager::enterChampionshipResult.reset();
    initialized = false;
    app = nullptr;
    LoginTypeChangedEvent().Clear();
});

// The check's own continuation runs where the task ends: on the SDK's worker.
engine::InlineExecutor onCompletingThread;
}  // namespace

FbManager& FbManager::Instance() {
    // An empty handle, as after the static reset, leads to a new object, so callers should ask
    // again instead of keeping the reference.
    if (FbManager* existing = instance.Get()) return *existing;
    auto& object = engine::GameObject::Create("FbManager");
    engine::DontDestroyOnLoad(&object);
    FbManager* created = object.AddComponent<FbManager>();
    instance = created;
    return *created;
}

void FbManager::Awake() {
    // First thing the client object does: the mirror listens before anything else can.
    mirror_ = LocalMirror::Subscribe();
}

void FbManager::OnDestroy() { mirror_.Clear(); }

bool FbManager::isInitialized() { return initialized.load(); }

sdk::auth::App* FbManager::firebaseApp() { return app.load(); }

LoginType FbManager::UserLoginType() {
    const int stored = Prefs::Get("userLoginType", 0);
    // Facebook serves as the upper bound: -1 or a number above it reads as None. A login type
    // added with a higher value would also read as None until this bound moves.
    if (stored < 0 || stored > static_cast<int>(LoginType::Facebook)) return LoginType::None;
    return static_cast<LoginType>(stored);
}

void FbManager::SetUserLoginType(LoginType type) {
    // Stored before the event is raised, so a listener that calls UserLoginType gets the new type.
    // The event is raised even when the type is unchanged.
    Prefs::Set("userLoginType", static_cast<int>(type));
    LoginTypeChangedEvent().Raise(type);
}

engine::Event<LoginType>& FbManager::UserLoginTypeChanged() { return LoginTypeChangedEvent(); }

void FbManager::Init(std::function<void()> OnSuccess, FailCallback OnFail) {
    if (initialized.load()) {
        // Queued rather than called here, so the caller gets its answer the same way as after a
        // first check.
        engine::MainThreadDispatcher::Enqueue(std::move(OnSuccess));
        return;
    }
    auto check = sdk::auth::App::CheckAndFixDependenciesAsync();
    check.ContinueWith(
        [OnSuccess = std::move(OnSuccess), OnFail = std::move(OnFail)](const auto& task) {
            // Worker thread: only the app and the flag are written here; everything
            // else is queued to the main thread, in this order.
            const auto status = task.IsCompletedSuccessfully()
                                    ? task.Result()
                                    : sdk::auth::DependencyStatus::UnavailableOther;
            // A check that faulted or was canceled arrives here as UnavailableOther, since its
            // result is read only on success. The flag stays false on this path, so a later Init
            // runs the check again.
            if (status != sdk::auth::DependencyStatus::Available) {
                std::string text = "Could not resolve all Firebase dependencies: " +
                                   std::string(sdk::auth::DependencyStatusName(status));
                engine::MainThreadDispatcher::Enqueue([OnFail, text] {
                    engine::Debug::LogError(text);
                    if (OnFail) OnFail(text);
                });
                return;
            }
            app = &sdk::auth::App::DefaultInstance();
            // Both client set-ups are queued ahead of OnSuccess, so the callback can already start
            // backend calls.
            engine::MainThreadDispatcher::Enqueue([] { Core::FbFunctions::Init(); });
            engine::MainThreadDispatcher::Enqueue([] { Core::FbAuth::Init(); });
            // Set after the app pointer, so a thread that reads true also finds the app.
            initialized = true;
            engine::MainThreadDispatcher::Enqueue(OnSuccess);
        },
        onCompletingThread);
}

void FbManager::SignIn(ProfileCallback OnSuccess, FailCallback OnFail, LoginType accountType,
                       SignInReason signInReason) {
    if (!initialized.load()) {
        // Runs inside this call, before SignIn returns, unlike the failures of Init, which are
        // queued.
        if (OnFail) OnFail(kNotInitialized);
        return;
    }
    Core::FbAuth::SignIn(std::move(OnSuccess), std::move(OnFail), accountType, signInReason);
}

void FbManager::SetPlayerName() {
    switch (UserLoginType()) {
        case LoginType::Guest:
            NetworkClientActions::SetPlayerName(NetworkClient::GeneratePlayerName());
            break;
        case LoginType::Gpg:
            NetworkClientActions::SetPlayerName(sdk::playgames::PlayGames::Instance().userName());
            break;
        case LoginType::Facebook:
            // This name comes through a callback; an error or a result without a "name" entry
            // sends nothing.
            FacebookManager::GetUserName([](const sdk::social::GraphResult& result) {
                auto it = result.resultDictionary.find("name");
                if (!result.error.empty() || it == result.resultDictionary.end()) return;
                NetworkClientActions::SetPlayerName(it->second);
            });
            break;
        case LoginType::None:
            break;
    }
}

}  // namespace QEL::Firebase
