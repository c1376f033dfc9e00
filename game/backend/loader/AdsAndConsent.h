#pragma once

// The least of the ads and consent module that start-up and scene loading use: the
// consent update, the age gate's configuration and window, and the ad manager's
// start-up marks. The ads module replaces the bodies; the calls stay.

#include <string>

#include "engine/core/Behaviour.h"
#include "engine/core/Engine.h"
#include "engine/core/Event.h"
#include "engine/core/GameObject.h"
#include "engine/core/Object.h"
#include "engine/core/Prefab.h"
#include "engine/core/StaticReset.h"

// Consent: starts an update of the consent information and shows the form when one is
// required. Errors go to the engine's log.
class CMPManager {
public:
    CMPManager() = delete;
    static void Init();
};

struct AgeConfig {
    bool SystemEnabled = false;
};

class AgeTagManager {
public:
    AgeTagManager() = delete;
    // Set once the age-gate configuration has been set.
    static bool isConfigSet;
    static AgeConfig currentConfig;
    static void SetConfig(const AgeConfig& config);
    // The stored age ("UserAge"), -1 when none.
    static int GetAge();
    static void SetAge(int age);
    // The template of the age window ("AgeTagCanvas").
    static const engine::Prefab& AgeTagCanvasTemplate();
};

// The age window: shown at start when the age gate is on and no age is stored.
class AgeTagWindow : public engine::Behaviour {
public:
    bool isShown = false;
    static engine::Event<>& WindowShown();

    void Show();
    // The player entered an age: it is stored and the window closes.
    void Confirm(int age);
};

// The game's ad manager, as far as start-up and scene loading reach it.
class MyAdManager : public engine::Behaviour {
public:
    void Init();
    void MarkSceneLoaded();
    void MarkLoaderFinished();
    bool ShowInGameInterstitial(const std::string& trigger);
    void StartGameplay();

    bool initialized() const { return initialized_; }
    int sceneLoadedMarks() const { return sceneLoadedMarks_; }
    int loaderFinishedMarks() const { return loaderFinishedMarks_; }
    int gameplayCount() const { return gameplayCount_; }

private:
    bool initialized_ = false;
    int sceneLoadedMarks_ = 0;
    int loaderFinishedMarks_ = 0;
    int gameplayCount_ = 0;
};

// The ad API base: its instance is created as a persistent object on first use.
template <class T>
class AdManagerBase {
public:
    static T& Instance() {
        auto& slot = Slot();
        if (T* live = slot.Get()) return *live;
        engine::GameObject& object = engine::GameObject::Create(TypeName());
        engine::DontDestroyOnLoad(&object);
        T* created = object.AddComponent<T>();
        slot = engine::Handle<T>(created);
        return *created;
    }
    static T* instance() { return Slot().Get(); }

private:
    static const char* TypeName() { return "MyAdManager"; }
    static engine::Handle<T>& Slot() {
        static engine::Handle<T> slot;
        [[maybe_unused]] static const bool registered = engine::RegisterStaticReset([] { slot.Reset(); });
        return slot;
    }
};
