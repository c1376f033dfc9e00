#pragma once

// What the meta-game's rules share: reading a payload, answering, refusing, and the
// profile's crate slots.

#include <cstdint>
#include <optional>
#include <string>

#include "engine/format/DateTime.h"
#include "engine/format/NumberFormat.h"
#include "engine/json/Json.h"
#include "game/core/data/PrefsData.h"
#include "game/core/data/Records.h"
#include "sdk/localbackend/LocalBackend.h"

namespace server::meta {

using sdk::backend::LocalAnswer;

// A call the profile's state does not allow.
inline LocalAnswer Refuse(const std::string& why) {
    return LocalAnswer::Fault("FAILED_PRECONDITION: " + why);
}
// A payload that does not say what the call needs.
inline LocalAnswer Invalid(const std::string& why) { return LocalAnswer::Fault("INVALID_ARGUMENT: " + why); }
inline LocalAnswer NotFound(const std::string& why) { return LocalAnswer::Fault("NOT_FOUND: " + why); }

template <class Record>
std::optional<Record> ReadRecord(const std::optional<std::string>& payload) {
    if (!payload) return std::nullopt;
    auto record = engine::JsonMapper::Deserialize<Record>(*payload);
    if (!record) return std::nullopt;
    return record.take();
}

inline std::optional<std::int32_t> ReadNumber(const std::optional<std::string>& payload) {
    if (!payload) return std::nullopt;
    return engine::NumberParse::Int(*payload);
}

template <class Record>
LocalAnswer ReplyWith(const Record& record) {
    return LocalAnswer::Reply(engine::JsonUtility::ToJson(record));
}

inline std::int64_t NowTicks() { return engine::DateTime::UtcNow().ticks(); }

// The crate in slot `index`; null when the slot holds none.
inline Lootbox* SlotAt(PrefsData& profile, std::int32_t index) {
    if (!profile.lootboxes) return nullptr;
    for (Lootbox& box : *profile.lootboxes) {
        if (box.lootboxIndex == index && box.lootBoxId >= 0) return &box;
    }
    return nullptr;
}

// A crate whose timer runs and has not finished.
inline bool IsOpening(const Lootbox& box, std::int64_t now) { return box.isActive && box.openDate > now; }

// The new totals; the bought jump-event attempts stay 0 (unchanged) unless a purchase sets them.
inline Currency CurrencyOf(const PrefsData& profile) { return Currency{profile.hard, profile.soft, 0}; }

}  // namespace server::meta
