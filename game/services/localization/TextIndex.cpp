/*
 * A hash index from text id to entry. Fill copies the entries into one array and records their
 * positions in the slot table; Find follows the same probe sequence, so both must use the same
 * hash, mask and step.
 */
#include "game/services/localization/TextIndex.h"

#include <bit>
#include <cstring>

namespace QEL::Localization {

// Eight bytes at a time: an id of up to 24 characters is three multiplications.
std::uint64_t TextIndex::Hash(std::string_view id) {
    constexpr std::uint64_t kMul = 0x9E3779B97F4A7C15ull;
    // The length seeds the hash because the tail is padded with zero bytes, which alone would not
    // tell "a" from "a" followed by a null character.
    std::uint64_t h = id.size() * kMul;
    std::size_t at = 0;
    for (; at + 8 <= id.size(); at += 8) {
        std::uint64_t word;
        std::memcpy(&word, id.data() + at, 8);
        h = (h ^ word) * kMul;
        // The mask keeps only low bits, so the well-mixed high half is folded down into them.
        h ^= h >> 32;
    }
    if (at < id.size()) {
        std::uint64_t word = 0;
        for (std::size_t i = at; i < id.size(); ++i)
            word |= static_cast<std::uint64_t>(static_cast<unsigned char>(id[i])) << (8 * (i - at));
        h = (h ^ word) * kMul;
        h ^= h >> 32;
    }
    return h;
}

void TextIndex::Clear() {
    entries_.clear();
    slots_.clear();
    mask_ = 0;
}

void TextIndex::Fill(const std::vector<LocalizedText>& entries) {
    Clear();
    // At most half full, so that probe runs stay short.
    const std::size_t capacity = std::bit_ceil(std::max<std::size_t>(8, entries.size() * 2));
    // Five entries ask for 10 slots and get 16, with mask 15; an empty list still gets 8.
    slots_.assign(capacity, 0);
    mask_ = capacity - 1;
    entries_.reserve(entries.size());
    for (const auto& entry : entries) {
        for (std::uint64_t at = Hash(entry.id) & mask_;; at = (at + 1) & mask_) {
            std::uint32_t& slot = slots_[at];
            if (slot == 0) {
                entries_.push_back(entry);
                slot = static_cast<std::uint32_t>(entries_.size());
                break;
            }
            // A repeated id overwrites its entry in place, so size() counts distinct ids.
            if (entries_[slot - 1].id == entry.id) {
                entries_[slot - 1] = entry;
                break;
            }
        }
    }
}

const LocalizedText* TextIndex::Find(std::string_view id) const {
    if (slots_.empty()) return nullptr;
    // Ends because at least half the slots are empty; entries are never removed singly, so an
    // empty slot proves the id absent.
    for (std::uint64_t at = Hash(id) & mask_;; at = (at + 1) & mask_) {
        const std::uint32_t slot = slots_[at];
        if (slot == 0) return nullptr;
        if (entries_[slot - 1].id == id) return &entries_[slot - 1];
    }
}

}  // namespace QEL::Localization
