/*
 * Reports the booster side of a duel, partly from events and partly by looking at the menu after
 * each frame, and queues the presses that choose a booster. The two halves share flags: the
 * polling sets menuSeen_, which the game-start handler reads, and the reply handler sets
 * useAnswered_, by which WatchTheUse tells an answered call from a failed one. BeginDuel clears
 * them and has to run before each duel. The handlers capture this, so the object must stay where
 * it was built while they are subscribed.
 */
#include "app/kordavin/DuelBoosters.h"

#include <utility>

#include "app/kordavin/CallOperations.h"
#include "engine/format/NumberFormat.h"
#include "engine/ui/UiFind.h"
#include "game/core/data/FbClientActions.h"
#include "game/core/data/Prefs.h"
#include "game/core/data/Records.h"
#include "game/core/remote/RemoteConfigRecords.h"
#include "game/duel/boosters/BoosterShopItem.h"
#include "game/duel/boosters/BoosterStock.h"
#include "game/duel/boosters/ChooseBoosterMenu.h"
#include "game/duel/match/NetworkClientActions.h"
#include "game/menus/framework/MenuBase.h"

namespace {

std::string N(int v) { return engine::NumberFormat::ToString(v); }

std::string Named(const Booster& booster) { return booster.name + " (" + N(booster.id) + ")"; }

// The instance may exist while its screen is hidden, so the menu counts as shown only when that
// screen is active.
ChooseBoosterMenu* ShownMenu() {
    ChooseBoosterMenu* menu = ChooseBoosterMenu::Instance();
    const MenuBase* screen = menu ? menu->menuBase.Get() : nullptr;
    return screen && screen->isActive() ? menu : nullptr;
}

std::string OwnedNow() {
    const auto& profile = QEL::Firebase::Prefs::data;
    return profile ? CountsText(profile->boostersCount) : std::string("none");
}

}  // namespace

DuelBoosters::DuelBoosters(std::optional<int> choice, Say say) : choice_(choice), say_(std::move(say)) {
    subscriptions_ += FbClientActions::OnBotUseBooster.Subscribe([this](const Booster* booster) {
        say_("bot's booster: " + (booster ? Named(*booster) : std::string("none")));
    });
    subscriptions_ += NetworkClientActions::OnUpdateGameStartTimer().Subscribe([this](int tick) {
        // The count goes down one a tick; any other step is the countdown starting again.
        if (lastTick_ && tick != *lastTick_ - 1) say_("the countdown restarted at " + N(tick));
        // Kept after a restart too, so counting goes on from the new value: 5, 4, 4, 3 says one
        // restart, at the second 4. The first tick of a duel has nothing to be compared with.
        lastTick_ = tick;
    });
    subscriptions_ += NetworkClientActions::OnGameStateChanged().Subscribe([this](GameState state) {
        if (state == GameState::GameStarted && choice_ && !menuSeen_)
            say_("--booster " + N(*choice_) + ": the booster menu did not show in this duel");
    });
    subscriptions_ += FbClientActions::OnUpdateBoosters.Subscribe([this](const BoostersReturnData& reply) {
        // Only the menu's own use; the reply may come in the frame of its call.
        const ChooseBoosterMenu* menu = ChooseBoosterMenu::Instance();
        // useWaiting_ covers a reply to a call that an earlier frame saw pending; the menu's own
        // flag covers one that comes before WatchTheUse has looked.
        if (!useWaiting_ && !(menu && menu->useCallPending)) return;
        useAnswered_ = true;
        say_(std::string("booster use: ") + (reply.boosterUsed ? "used" : "none used") + ", boosters " +
             CountsText(reply.boosters));
    });
}

std::string DuelBoosters::ItemPath(int position) {
    return "ChooseBoosterMenu/Panel/Items/Booster" + N(position);
}

void DuelBoosters::BeginDuel() {
    menuSeen_ = useWaiting_ = useAnswered_ = false;
    lastTick_.reset();
}

void DuelBoosters::AfterFrame(engine::ScriptedPresses& presses) {
    // menuSeen_ limits this to once a duel, so the presses are not queued again while the menu
    // stays open.
    if (!menuSeen_ && ShownMenu()) {
        menuSeen_ = true;
        MenuShown(presses);
    }
    WatchTheUse();
}

void DuelBoosters::MenuShown(engine::ScriptedPresses& presses) {
    say_("booster menu shown: boosters " + OwnedNow());
    if (!choice_) return;
    // Not null here: AfterFrame calls this only when ShownMenu has found the menu.
    const ChooseBoosterMenu& menu = *ChooseBoosterMenu::Instance();
    const int position = *choice_;
    const auto count = static_cast<int>(menu.boosterShopItems.size());
    const BoosterShopItem* item =
        position < count ? menu.boosterShopItems[static_cast<std::size_t>(position)].Get() : nullptr;
    // Reached by a position past the list and by an entry whose handle is empty.
    if (!item) {
        say_("--booster " + N(position) + ": the menu lists " + N(count) + " boosters; none is chosen");
        return;
    }
    if (booster_stock::Owned(item->booster.id) <= 0) {
        say_("--booster " + N(position) + ": the player owns no " + item->booster.name + "; none is chosen");
        return;
    }
    say_("the player chooses booster " + Named(item->booster));
    // The order matters: the item is selected first, then equipped, and ready comes last.
    presses.Add(ItemPath(position));
    presses.Add(kEquipButton);
    presses.Add(kReadyButton);
}

void DuelBoosters::WatchTheUse() {
    const ChooseBoosterMenu* menu = ChooseBoosterMenu::Instance();
    const bool pending = menu && menu->useCallPending;
    if (pending) {
        useWaiting_ = true;
        return;
    }
    // The use is over: answered, or it failed (the menu tries again at its next tick).
    if (useWaiting_ && !useAnswered_) say_("booster use: failed, boosters " + OwnedNow());
    // Cleared once no call is pending, so a retry is judged as a new use. This also drops an
    // answer that came in the frame of its call.
    useWaiting_ = useAnswered_ = false;
}
