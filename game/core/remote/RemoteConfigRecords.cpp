/*
 * Turns the raw texts and numbers of parsed remote records into values the game can use. Effect
 * names and the event start date are converted on first read and cached inside the record, so
 * const getters write to it. Special packs take another path: Init splits each pack's trigger
 * text, then hands the pack to the table held in a static slot. SetTable has to run before Init
 * for that handover to happen, since packs are not replayed to a table set later.
 */
#include "game/core/remote/RemoteConfigRecords.h"

#include <array>
#include <charconv>

#include "engine/core/StaticReset.h"
#include "engine/format/AsciiText.h"

namespace {

using engine::ascii::EqualsIgnoreCase;
using engine::ascii::Trim;

BoosterEffectType ParseEffect(const std::string& text) {
    static constexpr std::array<std::pair<std::string_view, BoosterEffectType>, 5> kNames{{
        {"Acceleration", BoosterEffectType::Acceleration},
        {"MaxSpeed", BoosterEffectType::MaxSpeed},
        {"Turning", BoosterEffectType::Turning},
        {"Braking", BoosterEffectType::Braking},
        {"SoftForWin", BoosterEffectType::SoftForWin},
    }};
    auto t = Trim(text);
    for (const auto& [name, value] : kNames) {
        if (EqualsIgnoreCase(t, name)) return value;
    }
    // The effect's number is accepted as well.
    int n = 0;
    auto [end, ec] = std::from_chars(t.data(), t.data() + t.size(), n);
    // from_chars stops at the first character it can't use, so comparing `end` with the text's end
    // is what refuses "3x", while "3" gives Braking.
    if (ec == std::errc() && end == t.data() + t.size() && !t.empty() && n >= 0 && n <= 4) {
        return static_cast<BoosterEffectType>(n);
    }
    return BoosterEffectType::Acceleration;
}

std::shared_ptr<SpecialPackTable>& TableSlot() {
    static std::shared_ptr<SpecialPackTable> table;
    return table;
}

// The variable exists only so that its initializer registers the reset, which drops the slot's
// share of the table.
const bool kTableReset = engine::RegisterStaticReset([] { TableSlot().reset(); });

}  // namespace

std::int32_t LootboxOpenTime::GetTime(std::int32_t lootboxId) const {
    // Id 5 reads time[2]; with a list of two entries it gives 0.
    std::int32_t i = lootboxId % 3;
    // A negative crate id leaves a negative remainder, which indexes nothing.
    if (i < 0 || static_cast<std::size_t>(i) >= time.size()) return 0;
    return time[static_cast<std::size_t>(i)];
}

ControlsType ControlsConfig::controlsType() const {
    if (controls_id < 0 || controls_id > 7) return ControlsType::AutoRideButtonsOnSide;
    return static_cast<ControlsType>(controls_id);
}

engine::DateTime LongestJumpDataConfig::startDateTime() const {
    if (!startDateTime_) startDateTime_ = engine::DateTime::Parse(start_date);
    return startDateTime_.value_or(engine::DateTime::MinValue());
}

// The fallback for an unknown text is cached like a real match, so a later change to `effect` is
// not seen after the first read.
BoosterEffectType BoosterEffectData::effectEnum() const {
    if (!effectEnum_) effectEnum_ = ParseEffect(effect);
    return *effectEnum_;
}

BoosterEffectType BoosterEffectLevel::effectEnum() const {
    if (!effectEnum_) effectEnum_ = ParseEffect(effect);
    return *effectEnum_;
}

float BoostersData::GetBonus(const Booster& booster, BoosterEffectType effect) const {
    for (const auto& level : booster.effects) {
        if (level.effectEnum() != effect) continue;
        for (const auto& data : boosterEffects) {
            if (data.effectEnum() != effect) continue;
            // Levels count from zero: level 2 with bonuses {0.1, 0.2, 0.3} gives 0.3, and level 3
            // gives 0.
            if (level.level < 0 || static_cast<std::size_t>(level.level) >= data.bonuses.size()) return 0.0f;
            return data.bonuses[static_cast<std::size_t>(level.level)];
        }
        return 0.0f;
    }
    return 0.0f;
}

void SpecialPackRemote::ParseTriggers() {
    triggers.clear();
    std::string_view rest = trigger_type;
    while (true) {
        auto comma = rest.find(',');
        auto entry = Trim(rest.substr(0, comma));
        int n = 0;
        auto [end, ec] = std::from_chars(entry.data(), entry.data() + entry.size(), n);
        if (!entry.empty() && ec == std::errc() && end == entry.data() + entry.size() && n >= 0 && n <= 4) {
            triggers.push_back(static_cast<SpecialPackTriggerType>(n));
        }
        if (comma == std::string_view::npos) break;
        // After a trailing comma `rest` is empty, so one more pass drops an empty entry and ends
        // the loop.
        rest.remove_prefix(comma + 1);
    }
}

void SpecialPacksConfig::Init() {
    // Holding a copy of the pointer keeps this table alive through the loop, even if the slot is
    // changed meanwhile.
    auto table = TableSlot();
    for (std::size_t i = 0; i < special_packs.size(); ++i) {
        special_packs[i].ParseTriggers();
        if (table) table->InitRemote(special_packs[i], static_cast<int>(i));
    }
}

void SpecialPacksConfig::SetTable(std::shared_ptr<SpecialPackTable> table) { TableSlot() = std::move(table); }
std::shared_ptr<SpecialPackTable> SpecialPacksConfig::table() { return TableSlot(); }
