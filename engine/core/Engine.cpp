/*
 * Runs the frame and owns the scene objects and systems. Step advances time, takes systems and
 * behaviours through the phases in a fixed order, then carries out deferred destroys and frees
 * memory. Behaviours sit in a list as raw pointers; a removed one leaves a null until the end of
 * the frame, so the phases can walk by index while hooks add or destroy. Objects built inside a
 * construction scope hold their hooks until the outermost scope closes. One engine exists at a
 * time, and the free destroy functions reach it through a file-level pointer.
 */
#include "engine/core/Engine.h"

#include <algorithm>
#include <stdexcept>

#include "engine/core/Behaviour.h"
#include "engine/core/GameObject.h"
#include "engine/core/GuardedCall.h"
#include "engine/core/Gui.h"
#include "engine/core/Lifecycle.h"
#include "engine/core/Log.h"
#include "engine/core/RoutineScheduler.h"
#include "engine/core/SceneManager.h"
#include "engine/core/StaticReset.h"
#include "engine/log/ClassLog.h"

namespace engine {

namespace {
Engine* currentEngine = nullptr;

std::filesystem::path DefaultPersistentDataPath() {
    return std::filesystem::temp_directory_path() / "engine-data";
}

template <class F>
void SafeCall(const char* hook, Behaviour& b, F&& f) {
    // The description is a callable, so the string is built only if CallGuarded asks for it.
    CallGuarded([&] { return std::string(hook) + " of '" + b.gameObject().name() + "'"; }, f);
}
}  // namespace

Engine::Engine(EngineConfig config, std::shared_ptr<Clock> clock, std::shared_ptr<UtcClock> utcClock)
    : config_(std::move(config)), random_(config_.randomSeed) {
    if (currentEngine) throw std::logic_error("Only one Engine may run at a time");
    currentEngine = this;
    RunStaticResets();
    Debug::SetInfoEnabled(config_.printInfoLog);
    ClassLog::Select(config_.classLog);

    clock_ = clock ? std::move(clock) : std::make_shared<TestClock>();
    // The calendar has to match the clock: a TestClock, which is also the default, gets a
    // TestUtcClock that follows it, so both advance together. Any other clock gets the system
    // calendar unless the caller passes one.
    if (utcClock) {
        utcClock_ = std::move(utcClock);
    } else if (dynamic_cast<TestClock*>(clock_.get())) {
        utcClock_ = std::make_shared<TestUtcClock>(clock_.get());
    } else {
        utcClock_ = std::make_shared<SystemUtcClock>();
    }

    time_.fixedDeltaTime = static_cast<float>(config_.fixedDeltaTime);
    time_.maximumDeltaTime = static_cast<float>(config_.maximumDeltaTime);
    // With a cap of zero RunFixedSteps would never run a step, so one is the least allowed.
    time_.maxFixedStepsPerFrame = std::max(1, config_.maxFixedStepsPerFrame);
    // Both start from the clock's present reading, so the first frame's delta doesn't include
    // whatever the clock showed before the engine existed.
    time_.startClock = time_.lastClock = clock_->Now();

    app_.platform = config_.platform;
    app_.version = config_.version;
    app_.versionCode = config_.versionCode;
    app_.targetFrameRate = config_.targetFrameRate;
    app_.screenWidth = config_.screenWidth;
    app_.screenHeight = config_.screenHeight;
    app_.persistentDataPath =
        config_.persistentDataPath.empty() ? DefaultPersistentDataPath() : config_.persistentDataPath;

    dispatcherQueue_ = std::make_shared<MainThreadDispatcher::Queue>();
    MainThreadDispatcher::Install(dispatcherQueue_);
    routines_ = std::make_unique<RoutineScheduler>(*this);
}

Engine::~Engine() {
    app_.quitting = true;
    // Destroying an object runs hooks that can change objects_, so the walk uses a copy of the ids
    // and looks each one up again. Only roots are destroyed here, because their children go with
    // them.
    std::vector<InstanceId> ids;
    for (auto& [id, o] : objects_) ids.push_back(id);
    for (InstanceId id : ids) {
        auto it = objects_.find(id);
        if (it == objects_.end()) continue;
        GameObject& o = *it->second;
        if (o.alive() && !o.transform().parent()) Lifecycle::DestroyObjectNow(o);
    }
    // Objects go before the scheduler and the systems, so code that runs while they are torn down
    // can still reach both.
    objects_.clear();
    graveyard_.clear();
    routines_.reset();
    while (!systemsInOrder_.empty()) {
        // Systems go in the reverse of their running order. Each leaves the ordered list before it
        // is deleted, so that list doesn't hold a dangling pointer.
        EngineSystem* last = systemsInOrder_.back();
        systemsInOrder_.pop_back();
        for (auto it = systemsByType_.begin(); it != systemsByType_.end(); ++it) {
            if (it->second.get() == last) {
                systemsByType_.erase(it);
                break;
            }
        }
    }
    MainThreadDispatcher::Install(nullptr);
    RunStaticResets();
    // Cleared last, because hooks, system destructors and static resets above may still call
    // Current().
    currentEngine = nullptr;
}

Engine& Engine::Current() {
    if (!currentEngine) throw std::logic_error("No Engine is running");
    return *currentEngine;
}

Engine* Engine::TryCurrent() { return currentEngine; }

// The key must not be registered yet; GetSystem checks that first. The stable sort keeps creation
// order among equals: adding a system of order 0 to a list of orders 0 and 10 puts it between
// them.
void Engine::AddSystem(std::type_index key, std::unique_ptr<EngineSystem> system) {
    EngineSystem* raw = system.get();
    systemsByType_.emplace(key, std::move(system));
    systemsInOrder_.push_back(raw);
    std::stable_sort(systemsInOrder_.begin(), systemsInOrder_.end(),
                     [](EngineSystem* a, EngineSystem* b) { return a->order() < b->order(); });
}

void Engine::NotifyComponentAdded(Component& component) {
    ForEachSystem([&](EngineSystem& s) { s.OnComponentAdded(component); });
}

void Engine::NotifyComponentRemoved(Component& component) {
    ForEachSystem([&](EngineSystem& s) { s.OnComponentRemoved(component); });
}

// --- objects ---

GameObject& Engine::CreateObject(std::string name, std::unique_ptr<Transform> transform) {
    int scene = SceneManager::SceneForNewObjects(*this);
    std::unique_ptr<GameObject> object(new GameObject(std::move(name), scene, std::move(transform)));
    GameObject& ref = *object;
    objects_.emplace(ref.GetInstanceID(), std::move(object));
    // Moves the tree version on, so ObjectsInSceneOrder doesn't answer from a list that lacks this
    // object.
    GameObject::TreeChanged();
    if (constructionDepth_ > 0) {
        // While this flag is set, RefreshEnabledState keeps the object's components disabled;
        // FlushConstruction clears it.
        ref.underConstruction_ = true;
        constructingObjects_.emplace_back(&ref);
    }
    return ref;
}

std::vector<GameObject*> Engine::AllObjects() const {
    std::vector<GameObject*> out;
    out.reserve(objects_.size());
    for (const auto& [id, o] : objects_)
        if (o->alive()) out.push_back(o.get());
    return out;
}

std::vector<GameObject*> Engine::ObjectsInSceneOrder() const {
    // The scene bookkeeping is made on first use, so reading it may make it; nothing else changes.
    std::vector<int> scenes = SceneManager::SceneOrder(const_cast<Engine&>(*this));
    // Searches ask for it many times a frame, and the tree seldom changes between them.
    if (sceneOrder_.version == GameObject::treeVersion() && sceneOrder_.scenes == scenes)
        return sceneOrder_.objects;
    std::vector<GameObject*> out;
    out.reserve(objects_.size());
    // Roots are grouped by scene in one pass, then read out in scene order. With scenes 2, 1 and
    // roots A in scene 1 and B in scene 2, B's tree comes before A's. A root whose scene is not in
    // the list is left out.
    std::map<int, std::vector<GameObject*>> roots;
    for (const auto& [id, o] : objects_)
        if (o->alive() && !o->transform().parent()) roots[o->sceneHandle_].push_back(o.get());
    for (int handle : scenes) {
        auto it = roots.find(handle);
        if (it == roots.end()) continue;
        for (GameObject* root : it->second)
            root->VisitTree(true, [&](const GameObject& g) {
                out.push_back(const_cast<GameObject*>(&g));
                return true;
            });
    }
    sceneOrder_ = {GameObject::treeVersion(), std::move(scenes), out};
    return out;
}

void Engine::RegisterBehaviour(Behaviour& b) {
    b.updateSlot_ = behaviours_.size();
    behaviours_.push_back(&b);
}

void Engine::UnregisterBehaviour(Behaviour& b) {
    // The slot is emptied, not erased: erasing would shift the entries under a running phase and
    // make the other behaviours' slots wrong. The slot number set below is out of range, which
    // RunStarts and CompactLists read as gone.
    if (b.updateSlot_ < behaviours_.size() && behaviours_[b.updateSlot_] == &b)
        behaviours_[b.updateSlot_] = nullptr;
    b.updateSlot_ = static_cast<std::size_t>(-1);
}

void Engine::QueueStart(Behaviour& b) { pendingStarts_.push_back(&b); }

Engine::ConstructionScope::ConstructionScope(Engine& engine) : engine_(engine) {
    ++engine_.constructionDepth_;
}

Engine::ConstructionScope::~ConstructionScope() {
    // Nested scopes only count down; with two open, closing the inner one leaves the depth at 1
    // and nothing awakens yet.
    if (--engine_.constructionDepth_ == 0) engine_.FlushConstruction();
}

void Engine::FlushConstruction() {
    // Both lists are moved out before any hook runs, so an Awake that builds more objects fills
    // fresh lists. Every object is released before the first component awakens, so an Awake that
    // reaches another object of the same build doesn't find it held back. Handles skip whatever
    // was destroyed meanwhile.
    auto objects = std::move(constructingObjects_);
    constructingObjects_.clear();
    for (auto& h : objects)
        if (GameObject* o = h.Get()) o->underConstruction_ = false;
    auto components = std::move(pendingConstruction_);
    pendingConstruction_.clear();
    for (auto& h : components)
        if (Component* c = h.Get()) Lifecycle::Awaken(*c);
}

void Engine::RequestDestroy(Object& object, float delaySeconds) {
    if (!object.alive()) return;
    // The due time is in scaled game time: a delay of 2 requested at time 10 falls due at 12, and
    // waits as long as the time scale is zero. A negative delay counts as none. Requesting twice
    // is harmless, since the second entry's handle reads null by then.
    deferredDestroys_.push_back({Handle<Object>(&object), time_.time + std::max(0.0f, delaySeconds)});
}

void Engine::DestroyNow(Object& object) {
    if (!object.alive()) return;
    if (auto* o = dynamic_cast<GameObject*>(&object)) {
        Lifecycle::DestroyObjectNow(*o);
    } else if (auto* c = dynamic_cast<Component*>(&object)) {
        Lifecycle::DestroyComponentNow(*c);
    }
}

void Destroy(Object* object, float delaySeconds) {
    if (!IsAlive(object)) return;
    if (auto* t = dynamic_cast<Transform*>(object)) {
        Debug::LogError("Can't destroy the Transform of '" + t->gameObject().name() +
                        "'; destroy the object instead");
        return;
    }
    Engine::Current().RequestDestroy(*object, delaySeconds);
}

void DestroyImmediate(Object* object) {
    if (!IsAlive(object)) return;
    Engine::Current().DestroyNow(*object);
}

void DontDestroyOnLoad(GameObject* object) {
    if (!IsAlive(object)) return;
    Transform& root = object->transform().root();
    if (&root != &object->transform())
        Debug::LogWarning("DontDestroyOnLoad only works for root objects; keeping the root of '" +
                          object->name() + "'");
    root.gameObject().SetSceneRecursive(SceneManager::DontDestroyOnLoadScene().handle());
}

// --- the frame ---

void Engine::Step() {
    // A hook that calls Step, RunFrames or RunUntil would otherwise start a frame in the middle of
    // this one.
    if (stepping_) {
        Debug::LogError("Engine::Step called from inside a frame");
        return;
    }
    stepping_ = true;
    // Must come before AdvanceTime: a TestClock adds its frame delta here, and read earlier it
    // would give a first frame of zero length.
    clock_->BeforeFrame();
    AdvanceTime();
    ForEachSystem([](EngineSystem& s) { s.OnFrameStart(); });
    RunFixedSteps();
    MainThreadDispatcher::Drain(*dispatcherQueue_);
    // Starts come before updates, so a behaviour waiting here gets Start and its first Update in
    // the same frame. One queued during the updates starts next frame, after that frame's fixed
    // steps.
    RunStarts();
    RunUpdates();
    routines_->ResumeFrame();
    routines_->RunDueInvokes();
    RunLateUpdates();
    RunGuiPass();
    ForEachSystem([](EngineSystem& s) { s.OnAfterLateUpdate(); });
    RunSceneLoads();
    RunEndOfFrame();
    stepping_ = false;
}

void Engine::RunFrames(int frames) {
    for (int i = 0; i < frames; ++i) Step();
}

bool Engine::RunUntil(const std::function<bool()>& done, int maxFrames) {
    for (int i = 0; i < maxFrames; ++i) {
        if (done()) return true;
        Step();
    }
    // The condition is checked once more after the last frame, so a maximum of 3 means up to four
    // checks around three frames.
    return done();
}

void Engine::AdvanceTime() {
    double now = clock_->Now();
    // A clock that goes backwards gives a zero delta, so unscaled time never shrinks.
    double realDt = std::max(0.0, now - time_.lastClock);
    time_.lastClock = now;
    ++time_.frameCount;
    time_.realtimeSinceStartup = now - time_.startClock;
    time_.unscaledDeltaTime = static_cast<float>(realDt);
    time_.unscaledTime += realDt;
    // The cap applies before the time scale. A real delta of 0.5 s under a cap of 1/3 s at time
    // scale 2 gives a deltaTime of about 0.667, while the unscaled delta stays 0.5.
    double capped = std::min(realDt, static_cast<double>(time_.maximumDeltaTime));
    double scaled = capped * time_.timeScale;
    time_.deltaTime = static_cast<float>(scaled);
    time_.time += scaled;
    time_.accumulator += scaled;
}

void Engine::RunFixedSteps() {
    const double step = time_.fixedDeltaTime;
    if (step <= 0.0) return;
    int steps = 0;
    // The small tolerance lets a step run when rounding leaves the accumulator a hair short. With
    // a step of 0.02, 0.05 accumulated runs two steps and carries about 0.01 into the next frame.
    while (time_.accumulator + 1e-9 >= step && steps < time_.maxFixedStepsPerFrame) {
        time_.accumulator -= step;
        ++steps;
        ++time_.fixedStepCount;
        time_.fixedTime += step;
        time_.inFixedStep = true;
        // The count is fixed before any hook runs, so behaviours added during the walk join at the
        // next step. Access is by index because adding can reallocate the list.
        const std::size_t n = behaviours_.size();
        for (std::size_t i = 0; i < n; ++i) {
            Behaviour* b = behaviours_[i];
            if (b && b->startCalled_ && b->enabledNow_)
                SafeCall("FixedUpdate", *b, [b] { b->FixedUpdate(); });
        }
        ForEachSystem([step](EngineSystem& s) { s.OnFixedStep(static_cast<float>(step)); });
        time_.inFixedStep = false;
        routines_->ResumeAfterFixedStep();
    }
    // A frame too long for the step cap drops the rest: physics time falls behind.
    if (steps == time_.maxFixedStepsPerFrame && time_.accumulator >= step) time_.accumulator = 0.0;
}

void Engine::RunStarts() {
    // Repeats until nothing is pending, so behaviours queued by a Start are started in this same
    // frame.
    while (!pendingStarts_.empty()) {
        auto batch = std::move(pendingStarts_);
        pendingStarts_.clear();
        for (Behaviour* b : batch) {
            // Entries are raw: a destroyed behaviour's slot is cleared, so check registration.
            if (b->updateSlot_ >= behaviours_.size() || behaviours_[b->updateSlot_] != b) continue;
            // Cleared before the checks below, so a behaviour skipped for being disabled is not
            // left marked as queued.
            b->startQueued_ = false;
            if (!b->alive() || b->startCalled_ || !b->enabledNow_) continue;
            // Set before the call, so Start isn't run again if it fails partway.
            b->startCalled_ = true;
            SafeCall("Start", *b, [b] { b->Start(); });
        }
    }
}

void Engine::RunUpdates() {
    const std::size_t n = behaviours_.size();
    for (std::size_t i = 0; i < n; ++i) {
        Behaviour* b = behaviours_[i];
        // State is read just before each call, so a behaviour disabled or destroyed by an earlier
        // Update is skipped at once.
        if (b && b->startCalled_ && b->enabledNow_) SafeCall("Update", *b, [b] { b->Update(); });
    }
}

void Engine::RunLateUpdates() {
    const std::size_t n = behaviours_.size();
    for (std::size_t i = 0; i < n; ++i) {
        Behaviour* b = behaviours_[i];
        if (b && b->startCalled_ && b->enabledNow_) SafeCall("LateUpdate", *b, [b] { b->LateUpdate(); });
    }
}

void Engine::RunGuiPass() {
    GUI::BeginPass();
    const std::size_t n = behaviours_.size();
    for (std::size_t i = 0; i < n; ++i) {
        Behaviour* b = behaviours_[i];
        if (b && b->startCalled_ && b->enabledNow_) SafeCall("OnGUI", *b, [b] { b->OnGUI(); });
    }
    GUI::EndPass();
}

void Engine::RunEndOfFrame() {
    routines_->ResumeEndOfFrame();
    ForEachSystem([](EngineSystem& s) { s.OnEndOfFrame(); });
    // The order matters from here on: destroys empty slots, CompactLists then reads the pending
    // behaviours through raw pointers, and only after that may the graveyard free its objects.
    ProcessDeferredDestroys();
    CompactLists();
    graveyard_.clear();
}

void Engine::ProcessDeferredDestroys() {
    for (std::size_t i = 0; i < deferredDestroys_.size();) {
        if (deferredDestroys_[i].dueTime <= time_.time) {
            Handle<Object> target = deferredDestroys_[i].target;
            // Removed before the destroy, whose hooks can append to this list and reallocate it.
            // The index stays put because the next entry slides into its place. Undelayed destroys
            // requested by those hooks are reached by this same loop.
            deferredDestroys_.erase(deferredDestroys_.begin() + static_cast<std::ptrdiff_t>(i));
            if (Object* o = target.Get()) DestroyNow(*o);
        } else {
            ++i;
        }
    }
}

void Engine::CompactLists() {
    if (std::find(behaviours_.begin(), behaviours_.end(), nullptr) != behaviours_.end()) {
        std::erase(behaviours_, nullptr);
        // A slot must equal its index, or UnregisterBehaviour and the pending-start checks would
        // take a live behaviour for a removed one.
        for (std::size_t i = 0; i < behaviours_.size(); ++i) behaviours_[i]->updateSlot_ = i;
    }
    // Pending starts hold raw pointers: drop any whose behaviour is gone before memory is freed.
    std::erase_if(pendingStarts_, [this](Behaviour* b) {
        return b->updateSlot_ >= behaviours_.size() || behaviours_[b->updateSlot_] != b;
    });
    routines_->Compact();
}

// --- application ---

void Engine::ForEachLiveBehaviour(const std::function<void(Behaviour&)>& fn) {
    const std::size_t n = behaviours_.size();
    for (std::size_t i = 0; i < n; ++i) {
        Behaviour* b = behaviours_[i];
        // Unlike the frame phases this doesn't ask for startCalled_, so an enabled behaviour still
        // waiting for Start is told too.
        if (b && b->enabledNow_) fn(*b);
    }
}

void Engine::SendApplicationPause(bool paused) {
    // Stored first, so listeners and behaviours that read the application state already see the
    // new value.
    app_.paused = paused;
    applicationPaused_.Raise(paused);
    ForEachLiveBehaviour(
        [paused](Behaviour& b) { SafeCall("OnApplicationPause", b, [&] { b.OnApplicationPause(paused); }); });
}

void Engine::SendApplicationFocus(bool focused) {
    app_.focused = focused;
    applicationFocused_.Raise(focused);
    ForEachLiveBehaviour([focused](Behaviour& b) {
        SafeCall("OnApplicationFocus", b, [&] { b.OnApplicationFocus(focused); });
    });
}

void Engine::Quit() {
    if (app_.quitRequested) return;
    // Set before anything is notified, so a handler that calls Quit again returns at once. This
    // only marks the run; Step doesn't look at the flag.
    app_.quitRequested = true;
    applicationQuitting_.Raise();
    ForEachLiveBehaviour(
        [](Behaviour& b) { SafeCall("OnApplicationQuit", b, [&] { b.OnApplicationQuit(); }); });
}

void Engine::RunSceneLoads() { SceneManager::ProcessPendingLoads(*this); }

}  // namespace engine
