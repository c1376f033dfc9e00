/*
 * Opens the leaderboard window and switches between its two tabs. Raising the shared static event
 * runs ShowMenu, which asks for the division data; the menu opens on the divisions tab once the
 * reply is in. Each switch hides one tab's panel before it activates the other, and activating a
 * tab also runs its refresh. The player's avatar is looked up once at Awake and kept here for the
 * other views.
 */
#include "game/menus/divisions/LeaderboardsMenuController.h"

#include "engine/core/StaticReset.h"
#include "game/core/data/Prefs.h"
#include "game/menus/divisions/DivisionDataDownloader.h"
#include "game/menus/divisions/DivisionsMenuController.h"
#include "game/menus/divisions/GlobalRanksMenuController.h"
#include "game/menus/framework/MenuBase.h"
#include "game/services/social/FacebookManager.h"

namespace {
engine::Event<>& ShowEvent() {
    // Built on first use, so the event exists whichever static object of the program asks for it
    // first.
    static engine::Event<> event;
    return event;
}
// A static reset drops the subscribers, which would otherwise outlive the windows that made them.
[[maybe_unused]] const bool resetRegistered = engine::RegisterStaticReset([] { ShowEvent().Clear(); });
}  // namespace

engine::Event<>& LeaderboardsMenuController::ShowDivisionsMenu() { return ShowEvent(); }

void LeaderboardsMenuController::Awake() {
    engine::Handle<LeaderboardsMenuController> self(this);
    showSubscription_ = ShowDivisionsMenu().Subscribe([self] {
        if (auto* window = self.Get()) window->ShowMenu();
    });
    SetPlayerAvatar();
}

void LeaderboardsMenuController::OnDestroy() { showSubscription_.Reset(); }

void LeaderboardsMenuController::ShowMenu() {
    DivisionDataDownloader* downloader = divisionDataDownloader.Get();
    if (!downloader) return;
    engine::Handle<LeaderboardsMenuController> self(this);
    downloader->GetData(
        [self](const DivisionReturnData& data) {
            if (auto* window = self.Get()) window->OnGetDivisionData(data);
        },
        true);
}

// The reply's content is not used here: ShowDivisions refreshes the tab, which asks the downloader
// again and handles errors and resets itself.
void LeaderboardsMenuController::OnGetDivisionData(const DivisionReturnData&) {
    if (MenuBase* menu = baseMenu.Get()) menu->Show();
    ShowDivisions();
}

void LeaderboardsMenuController::ShowDivisions() {
    // SetPanelShown only hides the panel, while SetActive(true) below also loads the data.
    if (GlobalRanksMenuController* ranks = globalRanksMenu.Get()) ranks->SetPanelShown(false);
    if (DivisionsMenuController* tab = divisionsMenu.Get()) tab->SetActive(true);
}

void LeaderboardsMenuController::ShowGlobalRanks() {
    if (DivisionsMenuController* tab = divisionsMenu.Get()) tab->SetPanelShown(false);
    if (GlobalRanksMenuController* ranks = globalRanksMenu.Get()) ranks->SetActive(true);
}

void LeaderboardsMenuController::Hide() {
    if (MenuBase* menu = baseMenu.Get()) menu->Hide(true);
}

void LeaderboardsMenuController::LockBackButton(bool value) {
    if (MenuBase* menu = baseMenu.Get()) menu->lockBackButton = value;
}

// A window without a menu counts as closed. The divisions countdown relies on this to decide
// whether to write its text.
bool LeaderboardsMenuController::IsActive() const {
    const MenuBase* menu = baseMenu.Get();
    return menu && menu->isActive();
}

MenuBase* LeaderboardsMenuController::GetMenuBase() const { return baseMenu.Get(); }

void LeaderboardsMenuController::SetPlayerAvatar() {
    // An avatar that is already there is kept, so calling this again starts no second lookup.
    if (playerAvatar) return;
    const auto& profile = QEL::Firebase::Prefs::data;
    if (profile && !profile->fbId.empty() && FacebookManager::IsValidUserId(profile->fbId)) {
        auto data = std::make_shared<FacebookData>();
        data->id = profile->fbId;
        engine::Handle<LeaderboardsMenuController> self(this);
        FacebookManager::GetAvatar(
            data,
            [self](const std::string& name, std::shared_ptr<engine::Sprite> avatar) {
                if (auto* window = self.Get()) window->OnGetAvatarSuccess(name, std::move(avatar));
            },
            [] {});
        // The picture arrives later through OnGetAvatarSuccess. Until then playerAvatar is null,
        // and code that reads it must allow for that.
        return;
    }
    // Players without a usable social id get the placeholder picture at once.
    if (namedAvatarsSO) playerAvatar = engine::Sprite::Named(namedAvatarsSO->emptyAvatar.sprite);
}

void LeaderboardsMenuController::OnGetAvatarSuccess(const std::string&,
                                                    std::shared_ptr<engine::Sprite> avatar) {
    playerAvatar = std::move(avatar);
}
