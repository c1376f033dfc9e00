/*
 * Drives the badge rotation from a countdown: Update lowers timeLeft each frame and, once it falls
 * below zero, starts the NextBadge coroutine, which refills the countdown, waits out the current
 * badge's hide and shows the next one. RefreshBadgesActive rebuilds the list that currentBadgeId
 * indexes, and ShowBadge turns such an index into the current badge. Awake has to run before the
 * first Update, since it loads the first wait.
 */
#include "game/menus/framework/BadgeRotationController.h"

#include <cmath>
#include <memory>
#include <string>

#include "engine/core/Time.h"
#include "engine/format/NumberFormat.h"
#include "engine/render/Assets.h"
#include "game/core/data/content/Content.h"
#include "game/core/data/tables/GlobalVariables.h"
#include "game/menus/framework/MainMenuBadge.h"

namespace {

enum class BadgeTime { FirstShow, Turn };

// A time the rotation can wait: a negative or non-finite one reads 0, warned once.
float ReadBadgeTime(BadgeTime which) {
    const auto globals = Content::globalVariables();
    const char* key = which == BadgeTime::FirstShow ? "time_to_show_special_offer_banner"
                                                    : "special_offer_main_menu_button_duration";
    if (!globals) {
        engine::Assets::WarnOnce(
            std::string("badge time:") + key,
            std::string("[BadgeRotationController] no game constants for ") + key + "; 0 s");
        return 0.0f;
    }
    const float seconds = which == BadgeTime::FirstShow ? globals->timeToShowSpecialOfferBanner
                                                        : globals->specialOfferMainMenuDuration;
    // A NaN or a positive infinity in timeLeft would never fall below zero, so the rotation would
    // never turn.
    if (std::isfinite(seconds) && seconds >= 0.0f) return seconds;
    engine::Assets::WarnOnce(std::string("badge time:") + key,
                             std::string("[BadgeRotationController] ") + key + " " +
                                 engine::NumberFormat::ToString(seconds) + " is no time to wait; 0 s");
    return 0.0f;
}

}  // namespace

void BadgeRotationController::RefreshBadgesActive() {
    // currentBadge and currentBadgeId stay untouched, so the index can lie past the end of the new
    // list until NextBadge checks it.
    activeBadges.clear();
    for (const auto& badge : badges) {
        // A badge destroyed with its object counts as gone.
        if (const MainMenuBadge* live = badge.Get(); live && live->isActive()) activeBadges.push_back(badge);
    }
}

void BadgeRotationController::ShowBadge(int id) {
    if (id < 0 || static_cast<std::size_t>(id) >= activeBadges.size()) return;
    MainMenuBadge* badge = activeBadges[static_cast<std::size_t>(id)].Get();
    if (!badge) return;
    currentBadge = engine::Handle<MainMenuBadge>(badge);
    badge->SetAnim(true);
}

void BadgeRotationController::Awake() {
    timeLeft = ReadBadgeTime(BadgeTime::FirstShow);
    for (const auto& badge : badges)
        if (MainMenuBadge* live = badge.Get()) live->Init(*this);
}

void BadgeRotationController::Update() {
    // With no active badge the countdown stands still, so a badge that comes back waits out only
    // what was left.
    if (activeBadges.empty()) return;
    timeLeft -= engine::Time::deltaTime();
    // timeLeft keeps falling during a long hide; the running check holds the next turn back until
    // this one has ended.
    if (timeLeft < 0.0f && !turn_.IsRunning()) turn_ = StartCoroutine(NextBadge());
}

engine::Routine BadgeRotationController::NextBadge() {
    // Refilled before the hide, so with a turn of 5 s and a hide of 1 s the next badge stays up
    // for about 4 s.
    timeLeft = ReadBadgeTime(BadgeTime::Turn);
    if (MainMenuBadge* shown = currentBadge.Get()) {
        shown->SetAnim(false);
        co_await engine::WaitForSeconds{shown->GetHideTime()};
    }
    // The starting -1 becomes 0 on the first turn; with three active badges, 2 becomes 3, which is
    // out of range and wraps to 0.
    ++currentBadgeId;
    // The list may have shrunk during the hide.
    if (currentBadgeId < 0 || static_cast<std::size_t>(currentBadgeId) >= activeBadges.size())
        currentBadgeId = 0;
    // With no badge left, none is presented until one comes back.
    currentBadge.Reset();
    ShowBadge(currentBadgeId);
}
