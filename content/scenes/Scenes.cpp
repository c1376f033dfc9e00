#include "content/scenes/Scenes.h"

#include "engine/core/GameObject.h"
#include "engine/core/SceneManager.h"
#include "game/backend/loader/Loader.h"
#include "game/backend/loader/LoaderCanvas.h"
#include "game/backend/loader/LoginPopup.h"

namespace content {

namespace {

engine::GameObject& Child(engine::GameObject& parent, const char* name) {
    engine::GameObject& child = engine::GameObject::Create(name);
    child.transform().SetParent(&parent.transform(), false);
    return child;
}

// The boot scene: the loader, its loading canvas with the progress bar, and the login
// popup that a first start shows.
void LoaderOnline(engine::Scene&) {
    engine::GameObject& canvas = engine::GameObject::Create("LoaderCanvas");
    auto* progress = Child(canvas, "ProgressBar").AddComponent<LoaderProgressImage>();

    engine::GameObject& popupRoot = engine::GameObject::Create("LoginPopup");
    engine::GameObject& panel = Child(popupRoot, "Panel");
    Child(panel, "GuestButton");
    engine::GameObject& gpg = Child(panel, "GpgButton");
    engine::GameObject& social = Child(panel, "FacebookButton");
    auto* popup = popupRoot.AddComponent<LoginPopup>();
    popup->panel = engine::Handle<engine::GameObject>(&panel);
    popup->loginObjects = {engine::Handle<engine::GameObject>(&gpg),
                           engine::Handle<engine::GameObject>(&social)};

    auto* loader = engine::GameObject::Create("Loader").AddComponent<Loader>();
    loader->loaderCanvas = engine::Handle<engine::GameObject>(&canvas);
    loader->LoadingImage = engine::Handle<LoaderProgressImage>(progress);
    loader->firstSceneToLoad = "MainMenu";
    loader->loginPopup = engine::Handle<LoginPopup>(popup);
}

// The first scene after sign-in. It holds only its root until the menus fill it.
void MainMenu(engine::Scene&) { engine::GameObject::Create("MainMenu"); }

}  // namespace

void RegisterScenes() {
    engine::SceneManager::RegisterScene("Loader_Online", LoaderOnline);
    engine::SceneManager::RegisterScene("MainMenu", MainMenu);
}

}  // namespace content
