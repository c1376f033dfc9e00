#pragma once

#include <functional>
#include <memory>
#include <string>

#include "engine/core/Event.h"
#include "engine/core/Object.h"
#include "engine/core/Routine.h"
#include "engine/core/Scene.h"
#include "engine/core/SceneManager.h"
#include "game/backend/auth/LoginType.h"
#include "game/core/base/Singleton.h"

struct PrefsData;
class LoginPopup;

namespace engine {
class Image;
}

// The boot scene's driver: it starts the services one after the other, brings the
// backend up, signs the player in (with the stored login type, or through the login
// popup) and loads the first scene. Backend failures at start are retried every 5 s of
// real time, without limit and without a message.
//
// It stays for the whole run and is the only path for scene changes (LoadLevel): it
// shows its loading canvas with a progress bar, loads the scene asynchronously, runs
// the caller's completion action for every scene that loads afterwards, and closes the
// canvas once a scene other than the boot scene is there and the age gate is done.
class Loader : public Singleton<Loader> {
public:
    static inline const std::string kBootScene = "Loader_Online";

    // ---- set in the scene recipe
    engine::Handle<engine::GameObject> loaderCanvas;
    engine::Handle<engine::Image> LoadingImage;
    std::string firstSceneToLoad;
    engine::Handle<LoginPopup> loginPopup;

    // ---- scene loading
    bool closeLoaderOnLoaded = false;
    float closeLoaderDelay = 0.0f;
    // The load last started.
    static std::shared_ptr<engine::AsyncOperation> async;
    // The completion action of the last LoadLevel or SetOnSceneLoaded; none when it was given none.
    static std::function<void()> OnSceneLoaded;

    // Loads `levelName` behind the loading canvas. `OnLevelLoaded` (may be empty) runs
    // for this scene and for every later loaded scene until the next LoadLevel or
    // SetOnSceneLoaded replaces it. A name that names no scene is logged and raises no canvas.
    static void LoadLevel(const std::string& levelName, std::function<void()> OnLevelLoaded,
                          engine::LoadSceneMode mode, bool closeLoaderOnLoaded, float closeLoaderDelay);
    static bool IsLoadingLevel();
    static void SetOnSceneLoaded(std::function<void()> OnLevelLoaded);
    // Closes the canvas at the end of the frame.
    void CloseLoader();

    // ---- sign-in
    static LoginType LoginTypeTemp;
    static std::function<void()> OnLoginSuccess;
    static std::function<void()> OnLoginFail;

    // The automatic login: with the stored login type, retried 5 s after each failure;
    // without one, the login popup.
    void TryToLogIn();
    // The login chosen in the login popup: one attempt, its outcome to the popup.
    static void TryToLogIn(LoginType loginType, std::function<void()> OnSuccess,
                           std::function<void()> OnFail);
    void OnUserLoginSuccess(const std::shared_ptr<PrefsData>& data);
    void OnUserLoginFail(const std::string& message);
    void LoginOnStartFailedRetry();

    void OnFirebaseLoaded();
    void OnFirebaseFailedToLoad(const std::string& message);

    void Awake() override;
    void Start() override;

    // What the runner and tests watch: a step of the start-up a player would notice.
    static engine::Event<const std::string&>& Progress();
    // Raised once a run, with the scene's name, when the scene loaded after sign-in
    // (firstSceneToLoad) has loaded; firstSceneLoaded() tells it afterwards.
    static engine::Event<const std::string&>& FirstSceneLoaded();
    static bool firstSceneLoaded();

private:
    engine::Routine LoadRoutine();
    engine::Routine ProgressRoutine(std::shared_ptr<engine::AsyncOperation> operation);
    engine::Routine DelayedClose(float delay);
    engine::Routine CloseAtEndOfFrame();
    engine::Routine RetryLogin();
    engine::Routine RetryFirebaseLoad();
    void OnLevelWasLoaded(engine::Scene scene, engine::LoadSceneMode mode);
    void ShowCanvas();

    engine::Subscription sceneLoadedSubscription_;
    // The first scene's load has been started after sign-in and has not loaded yet.
    bool firstSceneLoadPending_ = false;
};
