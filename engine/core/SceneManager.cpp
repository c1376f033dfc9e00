/*
 * Turns registered recipes into loaded scenes and keeps each engine's record of them. A load
 * request only joins the queue in the engine's SceneBook; ProcessPendingLoads later takes out the
 * due ones, and Perform unloads old scenes, makes a record, runs the recipe and raises the events.
 * The recipe registry is shared by the process behind a mutex, while a book belongs to one engine.
 * Scenes travel as int handles: 0 means none, -1 the kept scene, and 1 upwards the ones made by
 * NewRecord.
 */
#include "engine/core/SceneManager.h"

#include <algorithm>
#include <deque>
#include <map>
#include <mutex>

#include "engine/core/Engine.h"
#include "engine/core/GameObject.h"
#include "engine/core/GuardedCall.h"
#include "engine/core/Log.h"

namespace engine {

namespace {
struct Registry {
    std::mutex mutex;
    std::map<std::string, SceneManager::Recipe> recipes;
    std::map<std::string, int> buildIndex;
};
// A function-local static is built on first use, so static initialisers in other source files can
// register scenes in any order.
Registry& GetRegistry() {
    static Registry r;
    return r;
}
// Returns a copy, so the recipe runs after the lock is released and may itself register scenes. An
// unknown name gives an empty function and leaves buildIndex untouched.
SceneManager::Recipe FindRecipe(const std::string& name, int* buildIndex = nullptr) {
    auto& r = GetRegistry();
    std::lock_guard lock(r.mutex);
    auto it = r.recipes.find(name);
    if (it == r.recipes.end()) return {};
    if (buildIndex) *buildIndex = r.buildIndex[name];
    return it->second;
}

// The scenes of one engine: made on the engine's first scene question, kept as long as it runs.
class SceneBook final : public EngineSystem {
public:
    struct Record {
        std::string name;
        int buildIndex = -1;
        // Unloading clears this flag but keeps the record, so an old handle can still tell its
        // name and build index.
        bool loaded = true;
    };
    struct PendingLoad {
        std::string name;
        LoadSceneMode mode;
        std::shared_ptr<AsyncOperation> operation;
        int framesLeft;
        // The starting value of framesLeft, kept as the divisor for progress.
        int totalFrames;
    };
    // Negative, so it cannot clash with handles counted up from 1. It sorts first in the map,
    // which is why loops over the records skip it by hand.
    static constexpr int kKeptScene = -1;

    explicit SceneBook(Engine& engine)
        : EngineSystem(engine), asyncLoadFrames(std::max(0, engine.config().asyncLoadFrames)) {
        // The scene the engine starts in, until the first single load replaces it.
        active = NewRecord("", -1);
        records[kKeptScene] = Record{"DontDestroyOnLoad", -1, true};
    }

    // Handles are never reused, so map order is creation order and a stale handle cannot come to
    // mean a newer scene.
    int NewRecord(const std::string& name, int buildIndex) {
        int handle = nextHandle++;
        records[handle] = Record{name, buildIndex, true};
        return handle;
    }
    const Record* Find(int handle) const {
        auto it = records.find(handle);
        return it == records.end() ? nullptr : &it->second;
    }

    std::map<int, Record> records;
    int nextHandle = 1;
    int active = 0;
    // The scene whose recipe is running, or 0 outside Build.
    int building = 0;
    std::deque<PendingLoad> pending;
    int asyncLoadFrames;
    Event<Scene, LoadSceneMode> sceneLoaded;
    Event<Scene> sceneUnloaded;
    Event<Scene, Scene> activeSceneChanged;
};

SceneBook& Book(Engine& engine) { return engine.GetSystem<SceneBook>(); }
SceneBook& Book() { return Book(Engine::Current()); }

// Collects the parentless objects as handles before destroying any, because destruction can change
// the engine's object list or take another collected root with it; Get() then gives null for one
// already gone.
void UnloadObjects(Engine& engine, int sceneHandle) {
    std::vector<Handle<GameObject>> roots;
    for (GameObject* o : engine.AllObjects())
        if (o->scene().handle() == sceneHandle && !o->transform().parent()) roots.emplace_back(o);
    for (auto& h : roots)
        if (GameObject* o = h.Get()) DestroyImmediate(o);
}

// New objects join this scene while building is set. The inner block ends the construction scope
// before building is restored, so objects made by code that runs as the scope closes still belong
// here.
void Build(Engine& engine, SceneBook& book, int sceneHandle, const SceneManager::Recipe& recipe) {
    int previous = book.building;
    book.building = sceneHandle;
    {
        Engine::ConstructionScope scope(engine);
        Scene scene(sceneHandle);
        CallGuarded([&] { return "scene recipe '" + book.records[sceneHandle].name + "'"; },
                    [&] { recipe(scene); });
    }
    book.building = previous;
}

// True means the load must be dropped; the error is already logged.
bool Refuse(const std::string& name) {
    if (SceneManager::IsRegistered(name)) return false;
    Debug::LogError("Scene '" + name + "' couldn't be loaded because it is not registered");
    return true;
}
}  // namespace

void SceneManager::RegisterScene(const std::string& name, Recipe recipe) {
    auto& r = GetRegistry();
    std::lock_guard lock(r.mutex);
    // The first name gets 0, the next 1. The size is read before operator[] inserts the key, and a
    // name registered again keeps its number while its recipe is replaced.
    if (!r.buildIndex.count(name)) r.buildIndex[name] = static_cast<int>(r.buildIndex.size());
    r.recipes[name] = std::move(recipe);
}

bool SceneManager::IsRegistered(const std::string& name) {
    auto& r = GetRegistry();
    std::lock_guard lock(r.mutex);
    return r.recipes.count(name) != 0;
}

// Names come out in the map's sorted order, not in order of registration.
std::vector<std::string> SceneManager::RegisteredScenes() {
    auto& r = GetRegistry();
    std::lock_guard lock(r.mutex);
    std::vector<std::string> out;
    for (auto& [name, recipe] : r.recipes) out.push_back(name);
    return out;
}

void SceneManager::LoadScene(const std::string& name, LoadSceneMode mode) {
    if (Refuse(name)) return;
    auto op = std::make_shared<AsyncOperation>();
    op->sceneName_ = name;
    // With no frames to wait, it is due at the next ProcessPendingLoads; until then the current
    // scenes stay as they are.
    Book().pending.push_back({name, mode, op, 0, 0});
}

std::shared_ptr<AsyncOperation> SceneManager::LoadSceneAsync(const std::string& name, LoadSceneMode mode) {
    if (Refuse(name)) return nullptr;
    SceneBook& book = Book();
    auto op = std::make_shared<AsyncOperation>();
    op->sceneName_ = name;
    int frames = book.asyncLoadFrames;
    book.pending.push_back({name, mode, op, frames, frames});
    return op;
}

void SceneManager::ProcessPendingLoads(Engine& engine) {
    // Queuing a load creates the book, so no book means nothing is waiting.
    auto* book = engine.FindSystem<SceneBook>();
    if (!book || book->pending.empty()) return;
    auto& queue = book->pending;
    // Due loads leave the queue before any is performed: recipes and event handlers may queue more
    // loads, which would invalidate the deque's iterators. Those new loads wait for the next call.
    std::vector<SceneBook::PendingLoad> ready;
    for (auto it = queue.begin(); it != queue.end();) {
        if (it->framesLeft > 0) {
            --it->framesLeft;
            // With 3 frames, successive calls give about 0.3, 0.6 and 0.9, and the third call goes
            // on to load the scene.
            float fraction = static_cast<float>(it->totalFrames - it->framesLeft) / static_cast<float>(it->totalFrames);
            it->operation->progress_ = 0.9f * fraction;
        }
        if (it->framesLeft <= 0 && it->operation->allowSceneActivation_) {
            ready.push_back(std::move(*it));
            it = queue.erase(it);
        } else {
            // A load held back by allowSceneActivation waits at 0.9 and is tested again on each
            // call, while later ones may pass it.
            if (it->framesLeft <= 0) it->operation->progress_ = 0.9f;
            ++it;
        }
    }
    for (auto& load : ready) {
        Perform(engine, load.name, load.mode);
        // Progress and isDone are set before completed is raised, so its handlers see a finished
        // operation, after sceneLoaded has been raised.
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
    SceneBook& book = Book(engine);
    auto& scenes = book.records;
    if (mode == LoadSceneMode::Single) {
        // The handles are listed first so that callbacks run during unloading cannot alter which
        // scenes go. Each scene still counts as loaded while its objects are destroyed, but no
        // longer when sceneUnloaded is raised.
        std::vector<int> toUnload;
        for (auto& [handle, record] : scenes)
            if (handle != SceneBook::kKeptScene && record.loaded) toUnload.push_back(handle);
        for (int handle : toUnload) {
            UnloadObjects(engine, handle);
            scenes[handle].loaded = false;
            book.sceneUnloaded.Raise(Scene(handle));
        }
    }
    int handle = book.NewRecord(name, buildIndex);
    Scene previousActive(book.active);
    bool activeGone = !previousActive.isLoaded();
    // Set before Build so that the recipe already sees the new active scene. From the starting
    // scene 1, a single load makes scene 2 active and raises activeSceneChanged(1, 2); an additive
    // load leaves 1 active.
    if (mode == LoadSceneMode::Single || activeGone) book.active = handle;
    Build(engine, book, handle, recipe);
    if (book.active != previousActive.handle())
        book.activeSceneChanged.Raise(previousActive, Scene(book.active));
    book.sceneLoaded.Raise(Scene(handle), mode);
}

int SceneManager::SceneForNewObjects(Engine& engine) {
    SceneBook& book = Book(engine);
    return book.building ? book.building : book.active;
}

std::vector<int> SceneManager::SceneOrder(Engine& engine) {
    std::vector<int> order;
    for (const auto& [handle, record] : Book(engine).records)
        if (handle != SceneBook::kKeptScene && record.loaded) order.push_back(handle);
    // The kept scene sorts first in the map but must come last here.
    order.push_back(SceneBook::kKeptScene);
    return order;
}

Scene SceneManager::GetActiveScene() { return Scene(Book().active); }

Scene SceneManager::DontDestroyOnLoadScene() { return Scene(SceneBook::kKeptScene); }

// Refuses an unloaded scene and the kept one. Choosing the scene that is already active succeeds
// without raising the event.
bool SceneManager::SetActiveScene(Scene scene) {
    SceneBook& book = Book();
    if (!scene.isLoaded() || scene.handle() == SceneBook::kKeptScene) return false;
    Scene previous(book.active);
    book.active = scene.handle();
    if (!(previous == scene)) book.activeSceneChanged.Raise(previous, scene);
    return true;
}

Scene SceneManager::GetSceneByName(const std::string& name) {
    auto& scenes = Book().records;
    // Walks from the highest handle down: if handles 2 and 3 share the name and are loaded, 3 is
    // returned.
    for (auto it = scenes.rbegin(); it != scenes.rend(); ++it)
        if (it->second.loaded && it->second.name == name) return Scene(it->first);
    return Scene();
}

bool SceneManager::IsLoaded(const std::string& name) { return GetSceneByName(name).IsValid(); }

int SceneManager::sceneCount() {
    int n = 0;
    for (auto& [handle, record] : Book().records)
        if (record.loaded && handle != SceneBook::kKeptScene) ++n;
    return n;
}

// Counts loaded scenes in handle order: with 1 unloaded and 2 and 3 loaded, index 1 gives 3. A
// negative or too large index gives an invalid scene.
Scene SceneManager::GetSceneAt(int index) {
    int n = 0;
    for (auto& [handle, record] : Book().records) {
        if (!record.loaded || handle == SceneBook::kKeptScene) continue;
        if (n++ == index) return Scene(handle);
    }
    return Scene();
}

Event<Scene, LoadSceneMode>& SceneManager::sceneLoaded() { return Book().sceneLoaded; }
Event<Scene>& SceneManager::sceneUnloaded() { return Book().sceneUnloaded; }
Event<Scene, Scene>& SceneManager::activeSceneChanged() { return Book().activeSceneChanged; }
// Loads already queued keep the frame count they started with.
void SceneManager::SetAsyncLoadFrames(int frames) { Book().asyncLoadFrames = std::max(0, frames); }

// --- Scene ---

namespace {
// Null when no engine is current, so a Scene can be queried outside an engine's life. Handle 0
// returns before Book() could create a book.
const SceneBook::Record* Record(int handle) {
    Engine* e = Engine::TryCurrent();
    if (!e || handle == 0) return nullptr;
    return Book(*e).Find(handle);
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
