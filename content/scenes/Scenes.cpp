#include "content/scenes/Scenes.h"

#include "content/prefabs/BikePrefab.h"
#include "content/scenes/BikeTestScene.h"
#include "content/scenes/Captions.h"
#include "content/scenes/DuelScreens.h"
#include "content/scenes/JumpEventScene.h"
#include "content/scenes/MainMenuScene.h"
#include "content/scenes/MatchClientObjects.h"
#include "content/scenes/MenuScenes.h"
#include "content/scenes/RideTestScene.h"
#include "content/scenes/TrackScene.h"
#include "engine/audio/Audio.h"
#include "engine/core/GameObject.h"
#include "engine/core/SceneManager.h"
#include "engine/ui/Canvas.h"
#include "engine/ui/Graphic.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/Selectable.h"
#include "engine/ui/UiFactory.h"
#include "game/backend/loader/Loader.h"
#include "game/core/util/TextIds.h"
#include "game/duel/ConnectivityManager.h"
#include "game/menus/settings/LoginPopup.h"
#include "game/services/localization/LocalizedLabels.h"
#include "game/services/notifications/NotificationsManager.h"
#include "game/services/sound/ButtonClickFx.h"
#include "game/services/sound/FxPlayerList.h"
#include "game/services/sound/SoundKeeper.h"
#include "game/services/sound/SoundsController.h"

namespace content {

namespace {

// The loading canvas sits over every scene; the login popup over the loading canvas,
// so that its buttons can be reached while the start-up is behind the canvas.
constexpr int kLoaderCanvasOrder = 100;
constexpr int kLoginPopupOrder = 200;

// The interface sounds, kept across scenes: the named sounds and the coin sound.
void InterfaceSounds() {
    engine::GameObject& object = engine::GameObject::Create("SoundsController");
    auto* coinSource = object.AddComponent<engine::AudioSource>();
    coinSource->SetPlayOnAwake(false);
    auto* coins = object.AddComponent<FxPlayerList>();
    coins->triggerType = FxPlayerList::TriggerType::Manually;
    coins->soundKeeper = SoundKeeper::Load("Sounds/Coins");
    coins->clipNameToPlay = "coin";
    coins->customAudioSource = engine::Handle<engine::AudioSource>(coinSource);
    auto* controller = object.AddComponent<SoundsController>();
    controller->fxList = SoundKeeper::Load("Sounds/InterfaceSounds");
    controller->fxCoinsSound = engine::Handle<FxPlayerList>(coins);
}

// The boot scene: the loader, its loading canvas with the progress bar, the login popup
// that a first start shows, and the menu controller and the match client that last the run.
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
    engine::Button& privacy = engine::ui::CreateButton("PrivacyButton", panel, {320.0f, 60.0f});
    // One above the other, guest first, the privacy policy at the bottom.
    static_cast<engine::RectTransform&>(guest.transform()).SetAnchoredPosition({0.0f, 120.0f});
    static_cast<engine::RectTransform&>(social.transform()).SetAnchoredPosition({0.0f, -120.0f});
    static_cast<engine::RectTransform&>(privacy.transform()).SetAnchoredPosition({0.0f, -230.0f});
    Caption(guest, TextId("login_guest"));
    Caption(gpg, TextId("login_gpg"));
    Caption(social, TextId("login_facebook"));
    Caption(privacy, TextId("privacy_policy"));
    engine::Handle<LoginPopup> self(popup);
    guest.onClick.AddPersistentListener(*popup, "OnLoginAsGuest", [self] {
        if (auto* p = self.Get()) p->OnLoginAsGuest();
    });
    gpg.onClick.AddPersistentListener(*popup, "OnLoginWithGpg", [self] {
        if (auto* p = self.Get()) p->OnLoginWithGpg();
    });
    social.onClick.AddPersistentListener(*popup, "OnLoginWithFacebook", [self] {
        if (auto* p = self.Get()) p->OnLoginWithFacebook();
    });
    privacy.onClick.AddPersistentListener(*popup, "OnShowPrivacyPolicy", [self] {
        if (auto* p = self.Get()) p->OnShowPrivacyPolicy();
    });
    popup->panel = engine::Handle<engine::GameObject>(&panel.gameObject());
    popup->loginObjects = {engine::Handle<engine::GameObject>(&gpg.gameObject()),
                           engine::Handle<engine::GameObject>(&social.gameObject())};

    auto* loader = engine::GameObject::Create("Loader").AddComponent<Loader>();
    loader->loaderCanvas = engine::Handle<engine::GameObject>(&canvas.gameObject());
    loader->LoadingImage = engine::Handle<engine::Image>(&progress);
    loader->firstSceneToLoad = "MainMenu";
    loader->loginPopup = engine::Handle<LoginPopup>(popup);
    popup->loader = engine::Handle<Loader>(loader);

    InterfaceSounds();
    CreateMenuController();
    CreateLoadingWheel();
    CreateMatchClient();
    CreateDuelScreens();
    // Watches the device's connection for the whole run; made after the duel screens, so
    // that its first report (offline at start) reaches the lost-connection pause.
    engine::GameObject::Create("ConnectivityManager").AddComponent<ConnectivityManager>();
    // The reminders left while the player is away; kept across scenes.
    engine::GameObject::Create("NotificationsManager").AddComponent<NotificationsManager>();
}

}  // namespace

void RegisterScenes() {
    engine::SceneManager::RegisterScene("Loader_Online", LoaderOnline);
    RegisterMainMenuScene();
    RegisterBikeTestScene();
    RegisterRideTestScene();
    RegisterTrackScene();
    RegisterJumpEventScene();
    RegisterPrefabs();
}

}  // namespace content
