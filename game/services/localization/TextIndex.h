#pragma once

#include <cstdint>
#include <string>
#include <string_view>
#include <vector>

#include "game/services/localization/LanguageResource.h"

namespace QEL::Localization {

// The loaded table's texts by id: one hash and, mostly, one compare per lookup. Open
// addressing over a power-of-two table (no division on the hot path), rebuilt whole on
// every load; a later entry with the same id replaces the earlier one.
class TextIndex {
public:
    void Fill(const std::vector<LocalizedText>& entries);
    void Clear();
    const LocalizedText* Find(std::string_view id) const;
    std::size_t size() const { return entries_.size(); }

private:
    static std::uint64_t Hash(std::string_view id);
    std::vector<LocalizedText> entries_;
    // Index + 1 into entries_, 0 for an empty slot.
    std::vector<std::uint32_t> slots_;
    std::uint64_t mask_ = 0;
};

}  // namespace QEL::Localization
