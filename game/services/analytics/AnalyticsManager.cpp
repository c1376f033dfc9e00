/*
 * Keeps running counters in the preferences and sends them along with events. A booking passes a
 * new currency total to Delta, which compares it with the total in Prefs::data, and Add then
 * raises the gained or spent counter. LogEvent and LogIapEvent build their parameters from the
 * same counters, joined by the profile's balances, league and card counts. An event sent between a
 * booking and the profile's update therefore shows the new counter beside the old balance.
 */
#include "game/services/analytics/AnalyticsManager.h"

#include <cmath>

#include "engine/core/Log.h"
#include "game/core/data/Prefs.h"
#include "game/core/data/content/Content.h"
#include "game/services/analytics/CardCounts.h"

using QEL::Firebase::Prefs;

namespace {

constexpr const char* kLogTag = "[AnalyticsManager] ";

int Read(const PrefKeys::IntKey& key) { return Prefs::Get(key); }

float Read(const PrefKeys::FloatKey& key) {
    const float value = Prefs::Get(key);
    // A counter that is no number would spoil every sum after it.
    return std::isfinite(value) ? value : key.defaultValue;
}

void Write(const PrefKeys::IntKey& key, int value) { Prefs::Set(key.name, value); }
void Write(const PrefKeys::FloatKey& key, float value) { Prefs::Set(key.name, value); }

enum class Balance { Hard, Soft };

// The new total's difference from the profile's, or none when there is nothing sound to
// book: no profile, or a total (new or held) or a difference that is not a finite number.
std::optional<float> Delta(float newValue, Balance currency, const char* operation) {
    // Checked apart from the difference below, so that a bad new total leaves a warning naming the
    // operation.
    if (!std::isfinite(newValue)) {
        engine::Debug::LogWarning(std::string(kLogTag) + operation + " was given a value that is no number");
        return std::nullopt;
    }
    const auto& profile = Prefs::data;
    if (!profile) {
        engine::Debug::LogWarning(std::string(kLogTag) + operation + " before a profile was installed");
        return std::nullopt;
    }
    // The sign carries the direction: a total above the held one is a gain, one below it a spend.
    const float delta = newValue - (currency == Balance::Hard ? profile->hard : profile->soft);
    // Also catches a held total that is not finite, since the difference is then not finite
    // either, and two huge totals of opposite sign whose difference overflows.
    if (!std::isfinite(delta)) return std::nullopt;
    return delta;
}

void Add(const PrefKeys::FloatKey& key, float amount) {
    // A sum that overflows to infinity is not written, so the counter keeps its last value.
    const float sum = Read(key) + amount;
    if (std::isfinite(sum)) Write(key, sum);
}

// Splits one difference over two counters, both raised by positive amounts: with 100 held, a total
// of 130 adds 30 to gained and one of 80 adds 20 to spent. An unchanged total writes nothing.
void BookChange(float newValue, Balance currency, const PrefKeys::FloatKey& gained,
                const PrefKeys::FloatKey& spent, const char* operation) {
    const auto delta = Delta(newValue, currency, operation);
    if (!delta) return;
    if (*delta > 0.0f) Add(gained, *delta);
    if (*delta < 0.0f) Add(spent, -*delta);
}

// For counters that follow one source of income: a lower or equal total is ignored and is not
// booked as spent.
void BookGain(float newValue, Balance currency, const PrefKeys::FloatKey& gained, const char* operation) {
    const auto delta = Delta(newValue, currency, operation);
    if (delta && *delta > 0.0f) Add(gained, *delta);
}

// These two fix the form a value is sent in: currencies as doubles, counts as 64-bit integers,
// whatever type they are stored in.
double D(float value) { return static_cast<double>(value); }
std::int64_t L(int value) { return value; }

}  // namespace

void AnalyticsManager::LogEvent(const std::string& eventName, LogTo logTo) {
    Events::Log(eventName, logTo, GetEventParameters());
}

std::vector<EventParameter> AnalyticsManager::GetEventParameters(std::optional<EventParameter> otherParam) {
    const auto& profile = Prefs::data;
    if (!profile) engine::Debug::LogWarning(std::string(kLogTag) + "an event before a profile was installed");
    const float hard = profile ? profile->hard : 0.0f;
    const float soft = profile ? profile->soft : 0.0f;
    // Widened before the addition, so that the largest index cannot overflow; index 2 is reported
    // as league 3, and 0 stands for a missing profile.
    const std::int64_t league = profile ? std::int64_t{profile->maxChampionship} + 1 : 0;
    const auto& content = Content::data;
    // Content may be absent while a profile is present; the null rarity table then makes every
    // card count 0.
    const CardCounts cards =
        profile ? CountCardsByRarity(*profile, content ? content->rarity.get() : nullptr) : CardCounts{};

    std::vector<EventParameter> parameters;
    // Room for the 24 common parameters and the optional one.
    parameters.reserve(25);
    parameters.emplace_back("hard_state", D(hard));
    parameters.emplace_back("hard_spent", D(hard_spent()));
    parameters.emplace_back("hard_game", D(hard_game()));
    parameters.emplace_back("soft_state", D(soft));
    parameters.emplace_back("soft_spent", D(soft_spent()));
    parameters.emplace_back("soft_game", D(soft_game()));
    parameters.emplace_back("iap_count", L(iap_count()));
    parameters.emplace_back("ad_count_streak", L(ad_count_streak()));
    parameters.emplace_back("ad_count_crate", L(ad_count_crate()));
    parameters.emplace_back("ad_count_daily_rewards", L(ad_count_daily_rewards()));
    parameters.emplace_back("player_realtime", L(player_realtime()));
    parameters.emplace_back("player_lifetime", L(player_lifetime()));
    parameters.emplace_back("max_unlocked_league", league);
    parameters.emplace_back("ad_hard", D(ad_hard()));
    parameters.emplace_back("ad_soft", D(ad_soft()));
    parameters.emplace_back("iap_hard", D(iap_hard()));
    parameters.emplace_back("iap_soft", D(iap_soft()));
    parameters.emplace_back("duel_win_count", L(duel_win_count()));
    parameters.emplace_back("duel_lose_count", L(duel_lose_count()));
    parameters.emplace_back("common_cards_count", cards.common);
    parameters.emplace_back("rare_cards_count", cards.rare);
    parameters.emplace_back("epic_cards_count", cards.epic);
    parameters.emplace_back("lose_in_row", L(lose_in_row()));
    parameters.emplace_back("win_in_row", L(win_in_row()));
    // Added last, so the common parameters keep their positions with or without it.
    if (otherParam) parameters.push_back(std::move(*otherParam));
    return parameters;
}

void AnalyticsManager::LogIapEvent(const std::string& eventName, const std::string& iapId, LogTo logTo) {
    const auto parameters = GetEventParameters(EventParameter("iap_name", iapId));
    Events::Log(eventName, logTo, parameters);
    // One flag serves all products: after a first purchase of "a", buying "b" sends no
    // "first_iap_b".
    if (first_iap()) return;
    Events::Log("first_iap_" + iapId, logTo, parameters);
    // Set after the event is handed over: a run that ends in between sends a first-purchase event
    // again at the next purchase rather than losing it.
    set_first_iap(true);
}

void AnalyticsManager::UpdateHardValue(float hardNewValue) {
    BookChange(hardNewValue, Balance::Hard, PrefKeys::HardGame, PrefKeys::HardSpent, "UpdateHardValue");
}
void AnalyticsManager::UpdateSoftValue(float softNewValue) {
    BookChange(softNewValue, Balance::Soft, PrefKeys::SoftGame, PrefKeys::SoftSpent, "UpdateSoftValue");
}
// Writes only the ad counter; hard_game needs UpdateHardValue as well. Both can be called for one
// reply, in either order, since a booking leaves the profile's total untouched and each sees the
// same difference.
void AnalyticsManager::UpdateAdHardValue(float hardNewValue) {
    BookGain(hardNewValue, Balance::Hard, PrefKeys::AdHard, "UpdateAdHardValue");
}
void AnalyticsManager::UpdateAdSoftValue(float softNewValue) {
    BookGain(softNewValue, Balance::Soft, PrefKeys::AdSoft, "UpdateAdSoftValue");
}
void AnalyticsManager::UpdateIapHardValue(float hardNewValue) {
    BookGain(hardNewValue, Balance::Hard, PrefKeys::IapHard, "UpdateIapHardValue");
}
void AnalyticsManager::UpdateIapSoftValue(float softNewValue) {
    BookGain(softNewValue, Balance::Soft, PrefKeys::IapSoft, "UpdateIapSoftValue");
}

// Each read goes to the preferences again and no copy is kept here, so a value written elsewhere
// under the same key is picked up. The setters replace the stored total rather than adding to it.
float AnalyticsManager::hard_spent() { return Read(PrefKeys::HardSpent); }
void AnalyticsManager::set_hard_spent(float value) { Write(PrefKeys::HardSpent, value); }
float AnalyticsManager::hard_game() { return Read(PrefKeys::HardGame); }
void AnalyticsManager::set_hard_game(float value) { Write(PrefKeys::HardGame, value); }
float AnalyticsManager::soft_spent() { return Read(PrefKeys::SoftSpent); }
void AnalyticsManager::set_soft_spent(float value) { Write(PrefKeys::SoftSpent, value); }
float AnalyticsManager::soft_game() { return Read(PrefKeys::SoftGame); }
void AnalyticsManager::set_soft_game(float value) { Write(PrefKeys::SoftGame, value); }
int AnalyticsManager::iap_count() { return Read(PrefKeys::IapCount); }
void AnalyticsManager::set_iap_count(int value) { Write(PrefKeys::IapCount, value); }
int AnalyticsManager::ad_count_streak() { return Read(PrefKeys::AdCountStreak); }
void AnalyticsManager::set_ad_count_streak(int value) { Write(PrefKeys::AdCountStreak, value); }
int AnalyticsManager::ad_count_crate() { return Read(PrefKeys::AdCountCrate); }
void AnalyticsManager::set_ad_count_crate(int value) { Write(PrefKeys::AdCountCrate, value); }
int AnalyticsManager::ad_count_daily_rewards() { return Read(PrefKeys::AdCountDailyRewards); }
void AnalyticsManager::set_ad_count_daily_rewards(int value) { Write(PrefKeys::AdCountDailyRewards, value); }
int AnalyticsManager::player_realtime() { return Read(PrefKeys::PlayerRealtime); }
void AnalyticsManager::set_player_realtime(int value) { Write(PrefKeys::PlayerRealtime, value); }
int AnalyticsManager::player_lifetime() { return Read(PrefKeys::PlayerLifetime); }
void AnalyticsManager::set_player_lifetime(int value) { Write(PrefKeys::PlayerLifetime, value); }
float AnalyticsManager::ad_hard() { return Read(PrefKeys::AdHard); }
void AnalyticsManager::set_ad_hard(float value) { Write(PrefKeys::AdHard, value); }
float AnalyticsManager::ad_soft() { return Read(PrefKeys::AdSoft); }
void AnalyticsManager::set_ad_soft(float value) { Write(PrefKeys::AdSoft, value); }
float AnalyticsManager::iap_hard() { return Read(PrefKeys::IapHard); }
void AnalyticsManager::set_iap_hard(float value) { Write(PrefKeys::IapHard, value); }
float AnalyticsManager::iap_soft() { return Read(PrefKeys::IapSoft); }
void AnalyticsManager::set_iap_soft(float value) { Write(PrefKeys::IapSoft, value); }
int AnalyticsManager::duel_win_count() { return Read(PrefKeys::DuelWinCount); }
void AnalyticsManager::set_duel_win_count(int value) { Write(PrefKeys::DuelWinCount, value); }
int AnalyticsManager::duel_lose_count() { return Read(PrefKeys::DuelLoseCount); }
void AnalyticsManager::set_duel_lose_count(int value) { Write(PrefKeys::DuelLoseCount, value); }
// The two streaks are separate keys: writing one leaves the other as it stands, so ending a streak
// takes a write of its own.
int AnalyticsManager::lose_in_row() { return Read(PrefKeys::LoseInRow); }
void AnalyticsManager::set_lose_in_row(int value) { Write(PrefKeys::LoseInRow, value); }
int AnalyticsManager::win_in_row() { return Read(PrefKeys::WinInRow); }
void AnalyticsManager::set_win_in_row(int value) { Write(PrefKeys::WinInRow, value); }
// The flag goes straight to Prefs, as Read and Write cover only whole numbers and floats.
bool AnalyticsManager::first_iap() { return Prefs::Get(PrefKeys::FirstIap); }
void AnalyticsManager::set_first_iap(bool value) { Prefs::Set(PrefKeys::FirstIap.name, value); }
