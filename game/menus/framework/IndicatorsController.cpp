/*
 * Turns profile data, the login type and backend events into show and clear calls on four
 * indicators. Start refreshes three of them from the current state and then subscribes, so that
 * later replies recount the parts and a login change can clear the settings mark; the special pack
 * count comes in through ShowSpecialPackIndicators. The RefreshPartsIndicator overloads lead from
 * the profile in memory to a given profile to a plain count, where showing or clearing is decided.
 */
#include "game/menus/framework/IndicatorsController.h"

#include <charconv>
#include <cstdint>
#include <memory>
#include <string>

#include "engine/core/Log.h"
#include "engine/format/NumberFormat.h"
#include "game/backend/FbManager.h"
#include "game/core/data/FbClientActions.h"
#include "game/core/data/Prefs.h"
#include "game/menus/framework/Indicator.h"
#include "game/menus/framework/PartsReadyToUpgrade.h"

using QEL::Firebase::FbManager;
using QEL::Firebase::Prefs;

namespace {

void Clear(const engine::Handle<Indicator>& indicator) {
    if (Indicator* i = indicator.Get()) i->DisableIndicator();
}

void Show(const engine::Handle<Indicator>& indicator, int count) {
    if (Indicator* i = indicator.Get()) i->Show(count);
}

std::int64_t ParseTicks(const std::string& text) {
    std::int64_t ticks = 0;
    const char* end = text.data() + text.size();
    auto [at, error] = std::from_chars(text.data(), end, ticks);
    // The whole text has to be one number: "12a" stops before the end and gives 0, as does a value
    // too large for 64 bits. The upper bound keeps the DateTime built from the result within its
    // range.
    if (error != std::errc() || at != end || ticks < 0 || ticks > engine::DateTime::MaxTicks) return 0;
    return ticks;
}

}  // namespace

engine::DateTime IndicatorsController::settingsLastDayIndicator() const {
    return engine::DateTime(ParseTicks(Prefs::Get(PrefKeys::SettingsIndicatorDate)),
                            engine::DateTimeKind::Utc);
}

void IndicatorsController::SetSettingsLastDayIndicator(engine::DateTime date) {
    Prefs::Set(PrefKeys::SettingsIndicatorDate.name, engine::NumberFormat::ToString(date.ticks()));
}

void IndicatorsController::HideForMissingProfile() {
    Clear(partsIndicator);
    Clear(dailyIndicator);
    // Only the warning is limited to once; the clearing above runs on every call, because the
    // parts and the daily refresh both end up here.
    if (missingProfileWarned_) return;
    missingProfileWarned_ = true;
    engine::Debug::LogWarning(
        "[IndicatorsController] no profile: the parts and daily indicators stay hidden");
}

void IndicatorsController::RefreshPartsIndicator() {
    if (const auto& data = Prefs::data) {
        RefreshPartsIndicator(*data);
    } else {
        HideForMissingProfile();
    }
}

void IndicatorsController::RefreshPartsIndicator(const PrefsData& data) {
    RefreshPartsIndicator(CountPartTypesReadyToUpgrade(data));
}

void IndicatorsController::RefreshPartsIndicator(int partsReadyToUpgrade) {
    // Passing 0 on to Show would put up a "!" mark, so a count of 0 has to clear instead.
    if (partsReadyToUpgrade > 0) {
        Show(partsIndicator, partsReadyToUpgrade);
    } else {
        Clear(partsIndicator);
    }
}

void IndicatorsController::RefreshDailyIndicator() {
    const auto& data = Prefs::data;
    if (!data) {
        HideForMissingProfile();
        return;
    }
    // A stored time still ahead of now keeps the mark off, and it appears only when a later
    // refresh finds that time passed.
    if (data->lastDailyDate < engine::DateTime::UtcNow().ticks()) {
        Show(dailyIndicator, 0);
    } else {
        Clear(dailyIndicator);
    }
}

void IndicatorsController::RefreshSettingsIndicator() {
    const LoginType login = FbManager::UserLoginType();
    // Returning here also leaves the stored day alone, so someone who is a guest later the same
    // day can still get the reminder.
    if (login == LoginType::Facebook || login == LoginType::Gpg) return;
    const engine::DateTime last = settingsLastDayIndicator();
    const engine::DateTime now = engine::DateTime::UtcNow();
    // The year is tested as well as the day: if the reminder last showed on day 365 of 2023 and
    // today is day 1 of 2024, 365 >= 1 holds but 2023 >= 2024 does not, so it shows again. A
    // stored 0 falls in year 1 and counts as not shown yet.
    if (last.dayOfYear() >= now.dayOfYear() && last.year() >= now.year()) return;
    // Marks today as used, so the next call on the same day returns at the check above.
    SetSettingsLastDayIndicator(now);
    Show(settingsIndicator, 0);
}

void IndicatorsController::ShowSpecialPackIndicators(int newPacksCount) {
    Show(specialPackIndicator, newPacksCount);
}

void IndicatorsController::UserLoginTypeChanged(LoginType loginType) {
    // Other login types change nothing here; a guest's reminder is put up only by
    // RefreshSettingsIndicator.
    if (loginType == LoginType::Gpg || loginType == LoginType::Facebook) Clear(settingsIndicator);
}

void IndicatorsController::Start() {
    RefreshPartsIndicator();
    RefreshDailyIndicator();
    RefreshSettingsIndicator();

    // A reply without its profile counts from the profile in memory, which the mirror keeps.
    auto fromReply = [this](const std::shared_ptr<PrefsData>& userData) {
        if (userData) {
            RefreshPartsIndicator(*userData);
        } else {
            RefreshPartsIndicator();
        }
    };
    // The reply itself is not read; the parts are recounted from the profile in memory.
    subscriptions_ += FbClientActions::OnUpgradeBikePartSuccess.Subscribe(
        *this, [this](const BikePartsSoft&) { RefreshPartsIndicator(); });
    subscriptions_ += FbClientActions::OnOpenLootboxWithHardSuccess.Subscribe(
        *this, [fromReply](const OpenLootboxReturnData& reply) { fromReply(reply.userData); });
    subscriptions_ += FbClientActions::OnOpenLootboxSuccess.Subscribe(
        *this, [fromReply](const OpenLootboxReturnData& reply) { fromReply(reply.userData); });
    subscriptions_ += FbClientActions::OnDownloadUserData.Subscribe(
        *this, [fromReply](std::shared_ptr<PrefsData> data) { fromReply(data); });
    subscriptions_ += FbManager::UserLoginTypeChanged().Subscribe(
        *this, [this](LoginType loginType) { UserLoginTypeChanged(loginType); });
}

// The handlers capture this, so they have to be dropped before the object is gone.
void IndicatorsController::OnDestroy() { subscriptions_.Clear(); }
