/*
 * Builds the settings screen, the two account popups and the button that opens the settings,
 * entirely in code. MenuCanvas makes each menu with its canvas and panel, and the small helpers
 * then fill that panel through PanelOf, so the panel handle has to be set first. Clicks and slider
 * changes reach a menu through a handle that is tested at the time of the call.
 * BuildSettingsScreens makes the three menus before linking them, because the settings refer to
 * the popups and the popups refer back to the settings.
 */
#include "content/scenes/SettingsScreens.h"

#include <cstdint>
#include <memory>
#include <string>
#include <vector>

#include "content/scenes/Captions.h"
#include "engine/core/Engine.h"
#include "engine/core/GameObject.h"
#include "engine/render/Assets.h"
#include "engine/render/Texture.h"
#include "engine/ui/Canvas.h"
#include "engine/ui/Graphic.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/Selectable.h"
#include "engine/ui/UiFactory.h"
#include "game/core/config/PresentationAssets.h"
#include "game/core/util/TextIds.h"
#include "game/menus/settings/AccountPopups.h"
#include "game/menus/settings/SettingsController.h"

namespace content {

namespace {

// Over the main screen and under the tooltip; the account popups over the settings.
constexpr int kDoorOrder = 10;
constexpr int kSettingsOrder = 30;
constexpr int kAccountPopupOrder = 40;
constexpr float kTextSize = 32.0f;
// Edge of a square sprite. Every pixel has the same colour, so a small texture is enough: 8 * 8
// pixels at 4 bytes is 256 bytes.
constexpr int kSpritePixels = 8;

const engine::Color kPanelColour(0.10f, 0.12f, 0.16f, 0.97f);

// A sprite's name and its opaque colour. Alpha has no field because RegisterFlatSprite writes 255
// for every pixel.
struct FlatSprite {
    const char* name;
    std::uint8_t r, g, b;
};
// The provider buttons' three looks.
constexpr FlatSprite kButtonSprites[] = {
    {AccountSignInPopup::kGreen, 58, 170, 72},
    {AccountSignInPopup::kBlue, 44, 110, 200},
    {AccountSignInPopup::kGray, 128, 128, 128},
};

// A sprite of one colour, registered under its name.
void RegisterFlatSprite(const FlatSprite& flat) {
    // Makes a repeated call harmless: a name already registered keeps its sprite, even if the
    // colour asked for now differs.
    if (engine::Assets::Find<engine::Sprite>(flat.name)) return;
    auto texture = engine::Texture2D::Create(kSpritePixels, kSpritePixels, flat.name);
    std::vector<std::uint8_t> rgba;
    rgba.reserve(kSpritePixels * kSpritePixels * 4);
    // One RGBA group per pixel, 64 rounds of 4 bytes, which fills exactly the 256 bytes reserved
    // above.
    for (int i = 0; i < kSpritePixels * kSpritePixels; ++i)
        rgba.insert(rgba.end(), {flat.r, flat.g, flat.b, 255});
    texture->SetPixels(std::move(rgba));
    auto sprite =
        engine::Sprite::Create(texture, engine::Rect(0.0f, 0.0f, kSpritePixels, kSpritePixels), {0.5f, 0.5f});
    engine::Assets::Register(flat.name, sprite);
}

// Makes the list that both account popups share. Each sprite is registered before it is listed,
// and both fields of its entry get the same string, the name it is registered under.
std::shared_ptr<NamedSpritesSO> ButtonSprites() {
    auto sprites = std::make_shared<NamedSpritesSO>();
    for (const FlatSprite& flat : kButtonSprites) {
        RegisterFlatSprite(flat);
        sprites->sprites.push_back({flat.name, flat.name});
    }
    return sprites;
}

// Moves a component's rectangle and returns it. The cast is unchecked, so the component must sit
// on an object whose transform is a RectTransform, as the interface objects made here do.
engine::RectTransform& At(engine::Component& c, engine::Vector2 position) {
    auto& rect = static_cast<engine::RectTransform&>(c.transform());
    rect.SetAnchoredPosition(position);
    return rect;
}

// A menu on its own canvas with the canvas group that shows and hides it, and its panel.
template <class T>
T& MenuCanvas(const std::string& name, int sortingOrder) {
    engine::Canvas& canvas = engine::ui::CreateCanvas(name, sortingOrder);
    canvas.gameObject().AddComponent<engine::CanvasGroup>();
    // The menu component sits on the canvas object while the panel is a child of it, so the panel
    // object can be switched off without switching off the menu's own object.
    T& menu = *canvas.gameObject().AddComponent<T>();
    engine::RectTransform& panel = engine::ui::CreateStretched("Panel", canvas.transform());
    panel.gameObject().AddComponent<engine::Image>()->SetColor(kPanelColour);
    // PanelOf reads this handle, so nothing can be added to the menu's panel before this line has
    // run.
    menu.panel = engine::Handle<engine::GameObject>(&panel.gameObject());
    return menu;
}

// Dereferences the panel handle without a test; call it only for a menu that came from MenuCanvas
// and whose panel still exists.
engine::Transform& PanelOf(MenuBase& menu) { return menu.panel->transform(); }

// Adds a localized line of text at a position in the panel. The text is chosen by its id, and the
// label is returned so that the caller can keep a handle to it.
QEL::Localization::TMProLocalizedLabel& Text(engine::Transform& parent, const char* name, std::string_view id,
                                             engine::Vector2 at, engine::Vector2 size = {700.0f, 50.0f}) {
    auto& label = LocalizedText(parent, name, id, size, kTextSize);
    At(label, at);
    return label;
}

template <class Menu, class Handler>
engine::Button& Button(engine::Transform& parent, const char* name, std::string_view id, engine::Vector2 at,
                       Menu& menu, const char* method, Handler handler,
                       engine::Vector2 size = {360.0f, 70.0f}) {
    // The listener gets the method's name as a string and the call itself as `handler`. Nothing
    // here checks that the two agree, so renaming a menu method means changing both at the call
    // site.
    engine::Button& button = engine::ui::CreateButton(name, parent, size);
    Caption(button, id);
    At(button, at);
    // The closure holds a handle and not the reference `menu`: if Get() gives null, the click does
    // nothing instead of touching a dead object.
    engine::Handle<Menu> self(&menu);
    button.onClick.AddPersistentListener(menu, method, [self, handler] {
        if (auto* m = self.Get()) handler(*m);
    });
    return button;
}

// A slider of 0 to 1 with its caption on the left.
template <class Handler>
engine::Slider& VolumeSlider(SettingsController& settings, const char* name, std::string_view id, float y,
                             const char* method, Handler handler) {
    engine::Transform& panel = PanelOf(settings);
    // "MusicSlider" gets a label named "MusicSliderLabel". The joined string is a temporary that
    // lives until the end of this statement, which covers the whole call that reads its pointer.
    Text(panel, (std::string(name) + "Label").c_str(), id, {-260.0f, y}, {360.0f, 50.0f});
    engine::Image& track = engine::ui::CreateImage(name, panel, {420.0f, 40.0f});
    // With both rectangles centred on their positions, the label spans x -440 to -80 and the track
    // 10 to 430, which leaves 90 units between them.
    At(track, {220.0f, y});
    auto* slider = track.gameObject().AddComponent<engine::Slider>();
    slider->SetTargetGraphic(&track);
    engine::Handle<SettingsController> self(&settings);
    // Unlike a button's handler, this one also receives the new value `v` and passes it on to the
    // controller's method.
    slider->onValueChanged.AddPersistentListener(settings, method, [self, handler](float v) {
        if (auto* s = self.Get()) handler(*s, v);
    });
    return *slider;
}

// A captioned dropdown in the same two columns as VolumeSlider. It gets no options or listener
// here; Settings stores the returned list in a handle of the controller.
engine::Dropdown& Choice(SettingsController& settings, const char* name, std::string_view id, float y) {
    engine::Transform& panel = PanelOf(settings);
    Text(panel, (std::string(name) + "Label").c_str(), id, {-260.0f, y}, {360.0f, 50.0f});
    engine::Image& frame = engine::ui::CreateImage(name, panel, {420.0f, 60.0f});
    At(frame, {220.0f, y});
    auto* list = frame.gameObject().AddComponent<engine::Dropdown>();
    list->SetTargetGraphic(&frame);
    // The caption starts empty and is 20 units narrower and 4 lower than its frame, so centred
    // text keeps clear of the frame's edges.
    engine::Text& caption = engine::ui::CreateText("Label", frame.transform(), {}, {400.0f, 56.0f});
    caption.SetFontSize(kTextSize);
    caption.SetAlignment(engine::TextAnchor::MiddleCenter);
    list->SetCaptionText(&caption);
    return *list;
}

// Returns a handle to the label's whole object instead of the label, so that its holder can switch
// the line on or off as one.
engine::Handle<engine::GameObject> Section(engine::Transform& parent, const char* name, std::string_view id,
                                           engine::Vector2 at) {
    return engine::Handle<engine::GameObject>(&Text(parent, name, id, at).gameObject());
}

template <class Popup>
void CloseButton(Popup& popup) {
    // At y -420 and 60 high, the button's top edge is at -390. The lowest button of the settings
    // screen, at -350 and 70 high, ends at -385, so only 5 units separate them; moving either one
    // can make them overlap.
    Button(PanelOf(popup), "CloseButton", TextId("close"), {0.0f, -420.0f}, popup, "Hide",
           [](Popup& p) { p.Hide(); }, {240.0f, 60.0f});
}

// The two provider buttons of an account popup: the image is the button's own.
template <class Popup>
void ProviderButtons(Popup& popup, void (Popup::*facebook)(), const char* facebookMethod,
                     void (Popup::*gpg)(), const char* gpgMethod) {
    engine::Transform& panel = PanelOf(popup);
    // The member pointers let one layout serve both popups. They are captured by value, as the
    // click comes long after this function has returned.
    engine::Button& social =
        Button(panel, "FacebookButton", TextId("login_facebook"), {0.0f, 40.0f}, popup, facebookMethod,
               [facebook](Popup& p) { (p.*facebook)(); }, {460.0f, 80.0f});
    engine::Button& games = Button(panel, "GpgButton", TextId("login_gpg"), {0.0f, -80.0f}, popup, gpgMethod,
                                   [gpg](Popup& p) { (p.*gpg)(); }, {460.0f, 80.0f});
    // The popup gets the images that lie on the buttons' own objects, so a sprite set through
    // these handles changes the look of the button itself. This relies on CreateButton putting an
    // Image there.
    popup.buttonFacebook = engine::Handle<engine::Image>(social.gameObject().GetComponent<engine::Image>());
    popup.buttonGpg = engine::Handle<engine::Image>(games.gameObject().GetComponent<engine::Image>());
}

SecureAccountPopup& SecurePopup(const std::shared_ptr<NamedSpritesSO>& sprites) {
    auto& popup = MenuCanvas<SecureAccountPopup>("SecureAccountPopup", kAccountPopupOrder);
    popup.sprites = sprites;
    engine::Transform& panel = PanelOf(popup);
    Text(panel, "Title", TextId("secure_account"), {0.0f, 300.0f});
    // Both state labels stand on the same spot, so they are legible only while no more than one of
    // them is active.
    popup.securedAccount = Section(panel, "SecuredAccount", TextId("account_secured"), {0.0f, 180.0f});
    popup.notSecuredAccount =
        Section(panel, "NotSecuredAccount", TextId("account_not_secured"), {0.0f, 180.0f});
    ProviderButtons(popup, &SecureAccountPopup::OnSecureWithFacebook, "OnSecureWithFacebook",
                    &SecureAccountPopup::OnSecureWithGpg, "OnSecureWithGpg");
    CloseButton(popup);
    return popup;
}

// A spinner image that starts inactive and stays hidden until something activates it through the
// returned handle.
engine::Handle<engine::GameObject> Busy(engine::Transform& parent, const char* name, engine::Vector2 at) {
    engine::Image& spinner = engine::ui::CreateImage(name, parent, {60.0f, 60.0f});
    At(spinner, at);
    spinner.gameObject().SetActive(false);
    return engine::Handle<engine::GameObject>(&spinner.gameObject());
}

RecoverAccountPopup& RecoverPopup(const std::shared_ptr<NamedSpritesSO>& sprites) {
    auto& popup = MenuCanvas<RecoverAccountPopup>("RecoverAccountPopup", kAccountPopupOrder);
    popup.sprites = sprites;
    engine::Transform& panel = PanelOf(popup);
    Text(panel, "Title", TextId("recover_account"), {0.0f, 300.0f});
    ProviderButtons(popup, &RecoverAccountPopup::OnRecoverWithFacebook, "OnRecoverWithFacebook",
                    &RecoverAccountPopup::OnRecoverWithGpg, "OnRecoverWithGpg");
    // Each spinner shares the height of its provider button. The button is 460 wide and ends at x
    // 230; the spinner, 60 wide around 280, starts at 250.
    popup.facebookLoadingPopup = Busy(panel, "FacebookLoading", {280.0f, 40.0f});
    popup.gpgLoadingPopup = Busy(panel, "GpgLoading", {280.0f, -80.0f});
    CloseButton(popup);
    return popup;
}

// Fills the panel from top to bottom, y falling from 470 for the title to -420 for the close
// button, and stores handles to the widgets in the controller's fields on the way. A new row needs
// room between its neighbours, as positions are fixed numbers and no layout moves them.
SettingsController& Settings() {
    auto& settings = MenuCanvas<SettingsController>("SettingsScreen", kSettingsOrder);
    engine::Transform& panel = PanelOf(settings);
    Text(panel, "Title", TextId("settings_title"), {0.0f, 470.0f});
    settings.musicSlider = engine::Handle<engine::Slider>(
        &VolumeSlider(settings, "MusicSlider", TextId("settings_music"), 380.0f, "OnMusicSliderChanged",
                      [](SettingsController& s, float v) { s.OnMusicSliderChanged(v); }));
    settings.inGameMusicSlider = engine::Handle<engine::Slider>(&VolumeSlider(
        settings, "InGameMusicSlider", TextId("settings_ingame_music"), 300.0f, "OnInGameMusicSliderChanged",
        [](SettingsController& s, float v) { s.OnInGameMusicSliderChanged(v); }));
    settings.sfxSlider = engine::Handle<engine::Slider>(
        &VolumeSlider(settings, "SfxSlider", TextId("settings_effects"), 220.0f, "OnSfxSliderChanged",
                      [](SettingsController& s, float v) { s.OnSfxSliderChanged(v); }));
    settings.qualityDropdown = engine::Handle<engine::Dropdown>(
        &Choice(settings, "QualityDropdown", TextId("settings_quality"), 130.0f));
    settings.aaDropdown = engine::Handle<engine::Dropdown>(
        &Choice(settings, "AaDropdown", TextId("settings_antialiasing"), 50.0f));

    // The controller keeps the label itself here, not just its object, so it can reach the text.
    // The box is 900 wide instead of the usual 700.
    settings.userId = engine::Handle<QEL::Localization::TMProLocalizedLabel>(
        &Text(panel, "UserId", TextId("settings_user_id"), {0.0f, -40.0f}, {900.0f, 50.0f}));
    settings.securedAccount = Section(panel, "SecuredAccount", TextId("account_secured"), {0.0f, -100.0f});
    settings.notSecuredAccount =
        Section(panel, "NotSecuredAccount", TextId("account_not_secured"), {0.0f, -100.0f});
    // Handles to the button objects, so that the controller can switch a whole button on or off
    // with its caption.
    settings.buttonSecureAccount = engine::Handle<engine::GameObject>(
        &Button(panel, "SecureAccountButton", TextId("secure_account"), {-200.0f, -180.0f}, settings,
                "OnSecureAccountClick", [](SettingsController& s) { s.OnSecureAccountClick(); })
             .gameObject());
    settings.buttonRecoverAccount = engine::Handle<engine::GameObject>(
        &Button(panel, "RecoverAccountButton", TextId("recover_account"), {200.0f, -180.0f}, settings,
                "OnRecoverAccountClick", [](SettingsController& s) { s.OnRecoverAccountClick(); })
             .gameObject());
    // The references to this and the next two buttons are dropped: no controller field refers to
    // them, and their listeners already hold the way back to the controller.
    Button(panel, "PrivacyButton", TextId("privacy_policy"), {-200.0f, -270.0f}, settings,
           "OnPrivacyPolicyClick", [](SettingsController& s) { s.OnPrivacyPolicyClick(); });
    Button(panel, "TermsButton", TextId("terms_of_service"), {200.0f, -270.0f}, settings,
           "OnTermsOfServiceClick", [](SettingsController& s) { s.OnTermsOfServiceClick(); });
    Button(panel, "AchievementsButton", TextId("achievements"), {0.0f, -350.0f}, settings,
           "OnShowGpgAchievements", [](SettingsController& s) { s.OnShowGpgAchievements(); });
    CloseButton(settings);
    return settings;
}

// Opens the settings screen from the main menu.
void Door(SettingsController& settings) {
    // Its order of 10 lies below the settings canvas at 30, so the open screen is drawn over the
    // button that opened it.
    engine::Canvas& canvas = engine::ui::CreateCanvas("SettingsDoor", kDoorOrder);
    Button(canvas.transform(), "SettingsButton", TextId("settings_title"), {380.0f, 820.0f}, settings, "Show",
           [](SettingsController& s) { s.Show(); }, {220.0f, 70.0f});
}

}  // namespace

void BuildSettingsScreens() {
    // Lives until the function returns, so all the menus and the links between them are made while
    // the scope is open. Needs a current engine.
    engine::Engine::ConstructionScope scope(engine::Engine::Current());
    const auto sprites = ButtonSprites();
    SecureAccountPopup& secure = SecurePopup(sprites);
    RecoverAccountPopup& recover = RecoverPopup(sprites);
    SettingsController& settings = Settings();
    // The links come only now because they run in both directions: each side needs the other to
    // exist first.
    settings.secureAccountPopup = engine::Handle<MenuBase>(&secure);
    settings.recoverAccountPopup = engine::Handle<MenuBase>(&recover);
    secure.settingsController = engine::Handle<SettingsController>(&settings);
    recover.settingsController = engine::Handle<SettingsController>(&settings);
    Door(settings);
}

}  // namespace content
