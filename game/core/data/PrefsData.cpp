/*
 * Answers questions about the loaded profile: which part is equipped per preset, how balances read
 * as text, and where the player stands in a division. The overloads without a preset take it from
 * the global profile, not from an owner of these parts.
 */
#include "game/core/data/PrefsData.h"

#include "game/core/data/CurrencyText.h"
#include "game/core/data/Prefs.h"

std::int32_t BikeParts::CurrentEquipped(int preset) const {
    // An absent list, a negative preset or one past the end falls back to the single
    // currentEquipped value.
    if (equippedParts && preset >= 0 && static_cast<std::size_t>(preset) < equippedParts->size())
        return (*equippedParts)[static_cast<std::size_t>(preset)];
    return currentEquipped;
}

void BikeParts::SetCurrentEquipped(int preset, std::int32_t partId) {
    if (preset < 0 || preset >= kPresetCount) return;
    if (!equippedParts) equippedParts.emplace(kPresetCount, 0);
    auto& parts = *equippedParts;
    // An existing list may be shorter than the preset needs; it grows just enough, with 0 in the
    // new slots.
    if (parts.size() <= static_cast<std::size_t>(preset))
        parts.resize(static_cast<std::size_t>(preset) + 1, 0);
    parts[static_cast<std::size_t>(preset)] = partId;
}

std::int32_t BikeParts::CurrentEquipped() const {
    const auto& profile = QEL::Firebase::Prefs::data;
    return profile ? CurrentEquipped(profile->currentPartsPreset) : currentEquipped;
}

void BikeParts::SetCurrentEquipped(std::int32_t partId) {
    // Without a profile there is no current preset, so nothing is written.
    if (const auto& profile = QEL::Firebase::Prefs::data)
        SetCurrentEquipped(profile->currentPartsPreset, partId);
}

std::string PrefsData::GetSoftString() const { return kordavin::CurrencyText(soft); }
std::string PrefsData::GetHardString() const { return kordavin::CurrencyText(hard); }

// Room 0 is a valid room; absent or negative means none.
bool PrefsData::IsInDivision() const { return divisionRoom.has_value() && *divisionRoom >= 0; }

bool PrefsData::IsDivisionRewardReady() const {
    return divisionReward.has_value() && !divisionReward->empty();
}

// Position 0 counts as finished, and the player list need only be present, even if empty.
bool PrefsData::IsDivisionFinished() const { return divisionPosition >= 0 && divisionPlayers.has_value(); }
