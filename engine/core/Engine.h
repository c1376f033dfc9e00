#pragma once

#include <algorithm>
#include <cstdint>
#include <filesystem>
#include <functional>
#include <iterator>
#include <map>
#include <memory>
#include <random>
#include <string>
#include <typeindex>
#include <unordered_map>
#include <vector>

#include "engine/core/Clock.h"
#include "engine/core/Event.h"
#include "engine/core/MainThreadDispatcher.h"
#include "engine/core/Object.h"
#include "engine/core/SystemLanguage.h"

namespace engine {

class Behaviour;
class Component;
class GameObject;
class Transform;
class Engine;
class RoutineScheduler;

enum class RuntimePlatform { Android, IPhonePlayer, LinuxPlayer, WindowsPlayer, OSXPlayer, LinuxEditor };

struct EngineConfig {
    double fixedDeltaTime = 0.02;
    double maximumDeltaTime = 1.0 / 3.0;
    // Fixed steps run per frame at most; beyond that physics time falls behind real time.
    int maxFixedStepsPerFrame = 16;
    // Frames an asynchronous scene load takes before it completes.
    int asyncLoadFrames = 3;
    std::uint32_t randomSeed = 20261227;
    // Where the program keeps what it writes (preferences, files). Each program passes its own;
    // without one the engine uses a folder in the system's temporary folder.
    std::filesystem::path persistentDataPath;
    // The shipped resources' folder. Empty: a content/resources folder found from the working
    // folder or from the program's folder upwards.
    std::filesystem::path resourcesRoot;
    // The classes whose class log prints, comma-separated ("FbFunctions,Content"), or "*" for all.
    std::string classLog;
    // Whether the engine log prints its info lines (warnings and errors always print).
    bool printInfoLog = false;
    // Sent as the User-Agent of every web request; empty sends none.
    std::string userAgent;
    RuntimePlatform platform = RuntimePlatform::Android;
    std::string version = "1.0.0";
    int versionCode = 1;
    int screenWidth = 1080;
    int screenHeight = 1920;
    int targetFrameRate = -1;
    // The device's language (Application::systemLanguage()).
    SystemLanguage systemLanguage = SystemLanguage::Unknown;
    // The names of the fonts installed on the device (Font::GetOSInstalledFontNames()).
    std::vector<std::string> installedFontNames = {"Roboto",           "Roboto Condensed", "Noto Sans",
                                                   "Noto Sans CJK JP", "Noto Sans CJK KR", "Noto Sans CJK SC",
                                                   "Noto Sans CJK TC", "Noto Sans Thai",   "Droid Sans Mono"};
    // A development host (the maker's editor) rather than a device: libraries that pick
    // stand-ins for the editor read it.
    bool isEditor = false;
    // The screen's dots per inch as the device reports it; 0 when it reports none.
    float screenDpi = 420.0f;
    // The device's own culture name, language and country ("en-GB"), as the system
    // settings give it before the game switches its number formats.
    std::string deviceCulture = "en-GB";
};

// A piece of the engine that takes part in the frame (physics, animators, input...).
// Systems are created on first use with Engine::GetSystem<T>() and live as long as
// the engine. Within a phase they run by order(), then by creation.
class EngineSystem {
public:
    explicit EngineSystem(Engine& engine) : engine_(engine) {}
    virtual ~EngineSystem() = default;
    virtual int order() const { return 0; }
    // Start of the frame: apply simulated input.
    virtual void OnFrameStart() {}
    // After the FixedUpdates of one fixed step: simulate, deliver contacts.
    virtual void OnFixedStep(float /*dt*/) {}
    // After the LateUpdates: animators, IK, cameras.
    virtual void OnAfterLateUpdate() {}
    // Last thing in the frame, before deferred destroys.
    virtual void OnEndOfFrame() {}
    // A component was added to an object, or removed from a living object (not when the
    // whole object goes).
    virtual void OnComponentAdded(Component& /*component*/) {}
    virtual void OnComponentRemoved(Component& /*component*/) {}

protected:
    Engine& engine_;
};

struct TimeState {
    double time = 0.0;
    double unscaledTime = 0.0;
    double realtimeSinceStartup = 0.0;
    double fixedTime = 0.0;
    double unscaledFixedTime = 0.0;
    float deltaTime = 0.0f;
    float unscaledDeltaTime = 0.0f;
    float fixedDeltaTime = 0.02f;
    float timeScale = 1.0f;
    float maximumDeltaTime = 1.0f / 3.0f;
    int maxFixedStepsPerFrame = 16;
    std::int64_t frameCount = 0;
    std::int64_t fixedStepCount = 0;
    bool inFixedStep = false;
    double accumulator = 0.0;
    double lastClock = 0.0;
    double startClock = 0.0;
};

struct ApplicationState {
    RuntimePlatform platform = RuntimePlatform::Android;
    std::string version;
    int versionCode = 1;
    int targetFrameRate = -1;
    int sleepTimeout = -2;
    int screenWidth = 1080;
    int screenHeight = 1920;
    std::filesystem::path persistentDataPath;
    std::vector<std::string> openedUrls;
    bool paused = false;
    bool focused = true;
    bool quitRequested = false;
    bool quitting = false;
};

// The engine: owns every scene object, runs the frame, keeps time. One at a time;
// the static facades (Time, SceneManager, Application...) talk to the current one.
class Engine {
public:
    explicit Engine(EngineConfig config = {}, std::shared_ptr<Clock> clock = nullptr,
                    std::shared_ptr<UtcClock> utcClock = nullptr);
    ~Engine();
    Engine(const Engine&) = delete;
    Engine& operator=(const Engine&) = delete;

    static Engine& Current();
    static Engine* TryCurrent();

    // One frame:
    //   input -> fixed steps (FixedUpdate, physics, contacts, fixed-step waits)
    //   -> main-thread dispatcher -> Start -> Update -> routines and delayed calls
    //   -> LateUpdate, the immediate-mode pass (OnGUI), animators, cameras
    //   -> scene-load completion (SceneManager)
    //   -> end of frame (end-of-frame waits, deferred destroys, frame count).
    void Step();
    void RunFrames(int frames);
    // Steps until `done` holds (checked before each frame); false if it never did.
    bool RunUntil(const std::function<bool()>& done, int maxFrames);

    // Application notifications, delivered to every live behaviour.
    void SendApplicationPause(bool paused);
    void SendApplicationFocus(bool focused);
    // Delivers OnApplicationQuit and marks the run as finished.
    void Quit();

    Clock& clock() { return *clock_; }
    UtcClock& utcClock() { return *utcClock_; }
    TestClock* testClock() { return dynamic_cast<TestClock*>(clock_.get()); }
    TimeState& time() { return time_; }
    ApplicationState& application() { return app_; }
    const EngineConfig& config() const { return config_; }
    std::mt19937& random() { return random_; }

    template <class T>
    T& GetSystem() {
        auto key = std::type_index(typeid(T));
        auto it = systemsByType_.find(key);
        if (it != systemsByType_.end()) return static_cast<T&>(*it->second);
        auto system = std::make_unique<T>(*this);
        T& ref = *system;
        AddSystem(key, std::move(system));
        return ref;
    }
    template <class T>
    T* FindSystem() {
        auto it = systemsByType_.find(std::type_index(typeid(T)));
        return it == systemsByType_.end() ? nullptr : static_cast<T*>(it->second.get());
    }

    // Live objects in creation order.
    std::vector<GameObject*> AllObjects() const;
    // Live objects by scene (in load order, the kept-across-loads scene last), each
    // scene's roots in creation order and their descendants depth first.
    std::vector<GameObject*> ObjectsInSceneOrder() const;
    std::size_t objectCount() const { return objects_.size(); }

    // Raised before behaviours hear of it; engine services (the preferences store) use these.
    Event<bool>& applicationPaused() { return applicationPaused_; }
    Event<bool>& applicationFocused() { return applicationFocused_; }
    Event<>& applicationQuitting() { return applicationQuitting_; }

    // Builds objects with their hooks held back until the outermost build ends, so a
    // builder can set fields before Awake runs (scene recipes and prefabs use this).
    class ConstructionScope {
    public:
        explicit ConstructionScope(Engine& engine);
        ~ConstructionScope();
        ConstructionScope(const ConstructionScope&) = delete;
        ConstructionScope& operator=(const ConstructionScope&) = delete;

    private:
        Engine& engine_;
    };
    bool constructing() const { return constructionDepth_ > 0; }

    RoutineScheduler& routineScheduler() { return *routines_; }

    // Deferred and immediate destruction (see engine::Destroy).
    void RequestDestroy(Object& object, float delaySeconds);
    void DestroyNow(Object& object);

private:
    friend class GameObject;
    friend class Behaviour;
    friend class Component;
    friend class Transform;
    friend class Lifecycle;
    friend class RoutineScheduler;
    friend class Routine;

    void AddSystem(std::type_index key, std::unique_ptr<EngineSystem> system);
    void NotifyComponentAdded(Component& component);
    void NotifyComponentRemoved(Component& component);
    GameObject& CreateObject(std::string name, std::unique_ptr<Transform> transform);
    void RegisterBehaviour(Behaviour& b);
    void UnregisterBehaviour(Behaviour& b);
    void QueueStart(Behaviour& b);
    void FlushConstruction();

    void AdvanceTime();
    void RunFixedSteps();
    void RunStarts();
    void RunUpdates();
    void RunLateUpdates();
    void RunGuiPass();
    void RunSceneLoads();
    void RunEndOfFrame();
    void ProcessDeferredDestroys();
    void CompactLists();
    void ForEachLiveBehaviour(const std::function<void(Behaviour&)>& fn);

    EngineConfig config_;
    std::shared_ptr<Clock> clock_;
    std::shared_ptr<UtcClock> utcClock_;
    TimeState time_;
    ApplicationState app_;
    std::mt19937 random_;

    std::map<InstanceId, std::unique_ptr<GameObject>> objects_;
    // The last answer of ObjectsInSceneOrder, for the tree version and scenes it was made of.
    struct SceneOrderCache {
        std::uint64_t version = ~std::uint64_t{0};
        std::vector<int> scenes;
        std::vector<GameObject*> objects;
    };
    mutable SceneOrderCache sceneOrder_;
    std::vector<Behaviour*> behaviours_;
    std::vector<Behaviour*> pendingStarts_;
    std::vector<Handle<Component>> pendingConstruction_;
    std::vector<Handle<GameObject>> constructingObjects_;
    int constructionDepth_ = 0;

    struct DeferredDestroy {
        Handle<Object> target;
        double dueTime;
    };
    std::vector<DeferredDestroy> deferredDestroys_;
    std::vector<std::unique_ptr<Object>> graveyard_;

    std::shared_ptr<MainThreadDispatcher::Queue> dispatcherQueue_;
    Event<bool> applicationPaused_;
    Event<bool> applicationFocused_;
    Event<> applicationQuitting_;

    std::unordered_map<std::type_index, std::unique_ptr<EngineSystem>> systemsByType_;
    std::vector<EngineSystem*> systemsInOrder_;
    // Runs `phase` on each system in order. A system created during the walk (a first
    // GetSystem from a hook or a click) joins from the next phase on; the walk never
    // reads the list while it grows.
    template <class F>
    void ForEachSystem(F&& phase) {
        const std::size_t count = systemsInOrder_.size();
        if (count == 0) return;
        EngineSystem* snapshot[16];
        std::vector<EngineSystem*> more;
        EngineSystem** walk = snapshot;
        if (count > std::size(snapshot)) {
            more = systemsInOrder_;
            walk = more.data();
        } else {
            std::copy(systemsInOrder_.begin(), systemsInOrder_.end(), snapshot);
        }
        for (std::size_t i = 0; i < count; ++i) phase(*walk[i]);
    }

    std::unique_ptr<RoutineScheduler> routines_;
    bool stepping_ = false;
};

// Destroys a scene object (with its children) or a component at the end of the frame,
// or `delaySeconds` of game time later. Safe on null or already destroyed objects.
void Destroy(Object* object, float delaySeconds = 0.0f);
// Destroys at once: hooks run inside this call and handles read null on return.
void DestroyImmediate(Object* object);
// Keeps a root object (and its children) across single scene loads.
void DontDestroyOnLoad(GameObject* object);

}  // namespace engine
