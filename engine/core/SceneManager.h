#pragma once

#include <functional>
#include <memory>
#include <string>
#include <vector>

#include "engine/core/Event.h"
#include "engine/core/Scene.h"

namespace engine {

class Engine;

// A load in progress. Its progress stays below 1 until the frame the scene is loaded.
class AsyncOperation {
public:
    float progress() const { return progress_; }
    bool isDone() const { return isDone_; }
    bool allowSceneActivation() const { return allowSceneActivation_; }
    void SetAllowSceneActivation(bool allow) { allowSceneActivation_ = allow; }
    const std::string& sceneName() const { return sceneName_; }
    Event<AsyncOperation&>& completed() { return completed_; }

private:
    friend class SceneManager;
    float progress_ = 0.0f;
    bool isDone_ = false;
    bool allowSceneActivation_ = true;
    std::string sceneName_;
    Event<AsyncOperation&> completed_;
};

// Scenes are recipes: named functions that build a scene's objects. Loading one runs
// its recipe with Awake/OnEnable held until the recipe is done, then raises sceneLoaded.
class SceneManager {
public:
    using Recipe = std::function<void(Scene&)>;

    // The registry is shared by every engine of the process; registering a name again replaces it.
    static void RegisterScene(const std::string& name, Recipe recipe);
    static bool IsRegistered(const std::string& name);
    static std::vector<std::string> RegisteredScenes();

    // Completes in this frame's scene-load phase. A single load first destroys every
    // object not kept with DontDestroyOnLoad.
    static void LoadScene(const std::string& name, LoadSceneMode mode = LoadSceneMode::Single);
    // Completes after the engine's configured number of frames; null for an unknown scene.
    static std::shared_ptr<AsyncOperation> LoadSceneAsync(const std::string& name,
                                                          LoadSceneMode mode = LoadSceneMode::Single);

    static Scene GetActiveScene();
    // The scene that objects kept with DontDestroyOnLoad belong to.
    static Scene DontDestroyOnLoadScene();
    static bool SetActiveScene(Scene scene);
    // The most recently loaded scene of that name, or an invalid scene.
    static Scene GetSceneByName(const std::string& name);
    static bool IsLoaded(const std::string& name);
    // Loaded scenes, not counting the kept-across-loads one.
    static int sceneCount();
    static Scene GetSceneAt(int index);

    static Event<Scene, LoadSceneMode>& sceneLoaded();
    static Event<Scene>& sceneUnloaded();
    static Event<Scene, Scene>& activeSceneChanged();

    // Frames an asynchronous load takes (tests set this).
    static void SetAsyncLoadFrames(int frames);

    // Engine use: complete the loads that are due (the frame's scene-load phase).
    static void ProcessPendingLoads(Engine& engine);
    // Engine use: the scene a new object belongs to (the one being built, else the active one).
    static int SceneForNewObjects(Engine& engine);
    // Engine use: the loaded scenes in load order, the kept-across-loads one last.
    static std::vector<int> SceneOrder(Engine& engine);

private:
    static void Perform(Engine& engine, const std::string& name, LoadSceneMode mode);
};

}  // namespace engine
