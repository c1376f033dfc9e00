#include "engine/core/SceneManager.h"

#include <map>
#include <mutex>

#include "engine/core/Engine.h"
#include "engine/core/GameObject.h"
#include "engine/core/Log.h"

namespace engine {

namespace {
struct Registry {
    std::mutex mutex;
    std::map<std::string, SceneManager::Recipe> recipes;
    std::map<std::string, int> buildIndex;
};
Registry& GetRegistry() {
    static Registry r;
    return r;
}
SceneManager::Recipe FindRecipe(const std::string& name, int* buildIndex = nullptr) {
    auto& r = GetRegistry();
    std::lock_guard lock(r.mutex);
    auto it = r.recipes.find(name);
    if (it == r.recipes.end()) return {};
    if (buildIndex) *buildIndex = r.buildIndex[name];
    return it->second;
}
bool Refuse(const std::string& name) {
    if (SceneManager::IsRegistered(name)) return false;
    Debug::LogError("Scene '" + name + "' couldn't be loaded because it is not registered");
    return true;
}
}  // namespace

void SceneManager::RegisterScene(const std::string& name, Recipe recipe) {
    auto& r = GetRegistry();
    std::lock_guard lock(r.mutex);
    if (!r.buildIndex.count(name)) r.buildIndex[name] = static_cast<int>(r.buildIndex.size());
    r.recipes[name] = std::move(recipe);
}

bool SceneManager::IsRegistered(const std::string& name) {
    auto& r = GetRegistry();
    std::lock_guard lock(r.mutex);
    return r.recipes.count(name) != 0;
}

std::vector<std::string> SceneManager::RegisteredScenes() {
    auto& r = GetRegistry();
    std::lock_guard lock(r.mutex);
    std::vector<std::string> out;
    for (auto& [name, recipe] : r.recipes) out.push_back(name);
    return out;
}

void SceneManager::LoadScene(const std::string& name, LoadSceneMode mode) {
    if (Refuse(name)) return;
    Engine& e = Engine::Current();
    auto op = std::make_shared<AsyncOperation>();
    op->sceneName_ = name;
    e.pendingLoads().push_back({name, mode, op, 0, 0});
}

std::shared_ptr<AsyncOperation> SceneManager::LoadSceneAsync(const std::string& name, LoadSceneMode mode) {
    if (Refuse(name)) return nullptr;
    Engine& e = Engine::Current();
    auto op = std::make_shared<AsyncOperation>();
    op->sceneName_ = name;
    int frames = e.asyncLoadFrames();
    e.pendingLoads().push_back({name, mode, op, frames, frames});
    return op;
}

void SceneManager::ProcessPendingLoads(Engine& engine) {
    auto& queue = engine.pendingLoads();
    if (queue.empty()) return;
    std::vector<Engine::PendingLoad> ready;
    for (auto it = queue.begin(); it != queue.end();) {
        if (it->framesLeft > 0) {
            --it->framesLeft;
            float fraction = static_cast<float>(it->totalFrames - it->framesLeft) / static_cast<float>(it->totalFrames);
            it->operation->progress_ = 0.9f * fraction;
        }
        if (it->framesLeft <= 0 && it->operation->allowSceneActivation_) {
            ready.push_back(std::move(*it));
            it = queue.erase(it);
        } else {
            if (it->framesLeft <= 0) it->operation->progress_ = 0.9f;
            ++it;
        }
    }
    for (auto& load : ready) {
        Perform(engine, load.name, load.mode);
        load.operation->progress_ = 1.0f;
        load.operation->isDone_ = true;
        load.operation->completed_.Raise(*load.operation);
    }
}

void SceneManager::Perform(Engine& engine, const std::string& name, LoadSceneMode mode) {
    int buildIndex = -1;
    Recipe recipe = FindRecipe(name, &buildIndex);
    if (!recipe) {
        Debug::LogError("Scene '" + name + "' is no longer registered");
        return;
    }
    auto& scenes = engine.scenes();
    if (mode == LoadSceneMode::Single) {
        std::vector<int> toUnload;
        for (auto& [handle, record] : scenes)
            if (handle != engine.dontDestroyOnLoadScene() && record.loaded) toUnload.push_back(handle);
        for (int handle : toUnload) {
            engine.UnloadSceneObjects(handle);
            scenes[handle].loaded = false;
            engine.sceneUnloaded().Raise(Scene(handle));
        }
    }
    int handle = engine.NewSceneRecord(name, buildIndex);
    Scene previousActive(engine.activeScene());
    bool activeGone = !previousActive.isLoaded();
    if (mode == LoadSceneMode::Single || activeGone) engine.SetActiveSceneHandle(handle);
    engine.BuildScene(handle, recipe);
    if (engine.activeScene() != previousActive.handle())
        engine.activeSceneChanged().Raise(previousActive, Scene(engine.activeScene()));
    engine.sceneLoaded().Raise(Scene(handle), mode);
}

Scene SceneManager::GetActiveScene() { return Scene(Engine::Current().activeScene()); }

bool SceneManager::SetActiveScene(Scene scene) {
    Engine& e = Engine::Current();
    if (!scene.isLoaded() || scene.handle() == e.dontDestroyOnLoadScene()) return false;
    Scene previous(e.activeScene());
    e.SetActiveSceneHandle(scene.handle());
    if (!(previous == scene)) e.activeSceneChanged().Raise(previous, scene);
    return true;
}

Scene SceneManager::GetSceneByName(const std::string& name) {
    auto& scenes = Engine::Current().scenes();
    for (auto it = scenes.rbegin(); it != scenes.rend(); ++it)
        if (it->second.loaded && it->second.name == name) return Scene(it->first);
    return Scene();
}

bool SceneManager::IsLoaded(const std::string& name) { return GetSceneByName(name).IsValid(); }

int SceneManager::sceneCount() {
    Engine& e = Engine::Current();
    int n = 0;
    for (auto& [handle, record] : e.scenes())
        if (record.loaded && handle != e.dontDestroyOnLoadScene()) ++n;
    return n;
}

Scene SceneManager::GetSceneAt(int index) {
    Engine& e = Engine::Current();
    int n = 0;
    for (auto& [handle, record] : e.scenes()) {
        if (!record.loaded || handle == e.dontDestroyOnLoadScene()) continue;
        if (n++ == index) return Scene(handle);
    }
    return Scene();
}

Event<Scene, LoadSceneMode>& SceneManager::sceneLoaded() { return Engine::Current().sceneLoaded(); }
Event<Scene>& SceneManager::sceneUnloaded() { return Engine::Current().sceneUnloaded(); }
Event<Scene, Scene>& SceneManager::activeSceneChanged() { return Engine::Current().activeSceneChanged(); }
void SceneManager::SetAsyncLoadFrames(int frames) { Engine::Current().SetAsyncLoadFrames(frames); }

// --- Scene ---

namespace {
const Engine::SceneRecord* Record(int handle) {
    Engine* e = Engine::TryCurrent();
    if (!e || handle == 0) return nullptr;
    auto& scenes = e->scenes();
    auto it = scenes.find(handle);
    return it == scenes.end() ? nullptr : &it->second;
}
}  // namespace

bool Scene::IsValid() const {
    auto* r = Record(handle_);
    return r && r->loaded;
}
bool Scene::isLoaded() const { return IsValid(); }
std::string Scene::name() const {
    auto* r = Record(handle_);
    return r ? r->name : std::string();
}
int Scene::buildIndex() const {
    auto* r = Record(handle_);
    return r ? r->buildIndex : -1;
}
std::vector<GameObject*> Scene::GetRootGameObjects() const {
    std::vector<GameObject*> out;
    if (!IsValid()) return out;
    for (GameObject* o : Engine::Current().AllObjects())
        if (o->scene() == *this && !o->transform().parent()) out.push_back(o);
    return out;
}

}  // namespace engine
