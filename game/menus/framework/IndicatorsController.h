#pragma once

#include "engine/core/Behaviour.h"
#include "engine/core/Event.h"
#include "engine/core/Object.h"
#include "engine/format/DateTime.h"
#include "game/backend/auth/LoginType.h"

class Indicator;
struct PrefsData;

// Decides when the main menu's indicators show: parts ready to upgrade (their count), a
// daily reward to claim ("!"), new special packs (their count) and, for a guest, a settings
// reminder once per UTC day ("!"). Without a profile the parts and daily indicators are
// hidden (their texts kept), with one warning.
class IndicatorsController : public engine::Behaviour {
public:
    // ---- set in the scene recipe; each may be left empty
    engine::Handle<Indicator> specialPackIndicator;
    engine::Handle<Indicator> partsIndicator;
    engine::Handle<Indicator> dailyIndicator;
    engine::Handle<Indicator> settingsIndicator;

    // The day the settings reminder last showed: "settingsIndicatorDate", UTC ticks in decimal
    // (default "0"). A text that is no whole number, or a number outside the calendar's
    // ticks, reads as 0.
    engine::DateTime settingsLastDayIndicator() const;
    void SetSettingsLastDayIndicator(engine::DateTime date);

    // Counts from the current profile, from the given one, or shows the given count (the
    // indicator is cleared when the count is not above 0).
    void RefreshPartsIndicator();
    void RefreshPartsIndicator(const PrefsData& data);
    void RefreshPartsIndicator(int partsReadyToUpgrade);
    // "!" while the profile's last daily claim lies before the current UTC time.
    void RefreshDailyIndicator();
    // For a guest, "!" at the first call of each UTC day (nothing with a provider login).
    void RefreshSettingsIndicator();
    void ShowSpecialPackIndicators(int newPacksCount);
    // A provider login (Google Play Games or Facebook) clears the settings reminder.
    void UserLoginTypeChanged(LoginType loginType);

    // Refreshes the parts, daily and settings indicators, then follows the profile's changes.
    void Start() override;
    void OnDestroy() override;

private:
    void HideForMissingProfile();
    engine::SubscriptionBag subscriptions_;
    bool missingProfileWarned_ = false;
};
