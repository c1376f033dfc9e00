#include "content/scenes/Scenes.h"

#include "content/prefabs/BikePrefab.h"
#include "content/scenes/BikeTestScene.h"
#include "content/scenes/MenuScenes.h"
#include "engine/core/GameObject.h"
#include "engine/core/SceneManager.h"
#include "engine/ui/Canvas.h"
#include "engine/ui/Graphic.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/Selectable.h"
#include "engine/ui/UiFactory.h"
#include "game/backend/loader/Loader.h"
#include "game/backend/loader/LoginPopup.h"

namespace content {

namespace {

// The loading canvas sits over every scene; the login popup over the loading canvas,
// so that its buttons can be reached while the start-up is behind the canvas.
constexpr int kLoaderCanvasOrder = 100;
constexpr int kLoginPopupOrder = 200;

// The boot scene: the loader, its loading canvas with the progress bar, the login popup
// that a first start shows, and the menu controller that lasts the run.
void LoaderOnline(engine::Scene&) {
    engine::Canvas& canvas = engine::ui::CreateCanvas("LoaderCanvas", kLoaderCanvasOrder);
    engine::ui::CreateStretched("Background", canvas.transform());
    engine::Image& progress = engine::ui::CreateImage("ProgressBar", canvas.transform(), {600.0f, 24.0f});
    progress.SetType(engine::Image::Type::Filled);
    progress.SetFillMethod(engine::Image::FillMethod::Horizontal);
    progress.SetFillAmount(0.0f);

    engine::Canvas& popupCanvas = engine::ui::CreateCanvas("LoginPopup", kLoginPopupOrder);
    auto* popup = popupCanvas.gameObject().AddComponent<LoginPopup>();
    engine::RectTransform& panel = engine::ui::CreateStretched("Panel", popupCanvas.transform());
    engine::Button& guest = engine::ui::CreateButton("GuestButton", panel, {320.0f, 80.0f});
    engine::Button& gpg = engine::ui::CreateButton("GpgButton", panel, {320.0f, 80.0f});
    engine::Button& social = engine::ui::CreateButton("FacebookButton", panel, {320.0f, 80.0f});
    // One above the other, guest first.
    static_cast<engine::RectTransform&>(guest.transform()).SetAnchoredPosition({0.0f, 120.0f});
    static_cast<engine::RectTransform&>(social.transform()).SetAnchoredPosition({0.0f, -120.0f});
    engine::Handle<LoginPopup> self(popup);
    guest.onClick.AddPersistentListener(*popup, "ButtonGuest", [self] {
        if (auto* p = self.Get()) p->ButtonGuest();
    });
    gpg.onClick.AddPersistentListener(*popup, "ButtonGpg", [self] {
        if (auto* p = self.Get()) p->ButtonGpg();
    });
    social.onClick.AddPersistentListener(*popup, "ButtonFacebook", [self] {
        if (auto* p = self.Get()) p->ButtonFacebook();
    });
    popup->panel = engine::Handle<engine::GameObject>(&panel.gameObject());
    popup->loginObjects = {engine::Handle<engine::GameObject>(&gpg.gameObject()),
                           engine::Handle<engine::GameObject>(&social.gameObject())};

    auto* loader = engine::GameObject::Create("Loader").AddComponent<Loader>();
    loader->loaderCanvas = engine::Handle<engine::GameObject>(&canvas.gameObject());
    loader->LoadingImage = engine::Handle<engine::Image>(&progress);
    loader->firstSceneToLoad = "MainMenu";
    loader->loginPopup = engine::Handle<LoginPopup>(popup);

    CreateMenuController();
}

// The first scene after sign-in: its root and the menus' shared pieces.
void MainMenu(engine::Scene&) {
    engine::GameObject::Create("MainMenu");
    BuildMainMenuFramework();
}

}  // namespace

void RegisterScenes() {
    engine::SceneManager::RegisterScene("Loader_Online", LoaderOnline);
    engine::SceneManager::RegisterScene("MainMenu", MainMenu);
    RegisterBikeTestScene();
    RegisterPrefabs();
}

}  // namespace content
