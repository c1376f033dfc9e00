/*
 * Finds the recorded entry in effect at a replay time. The constructor copies the times and checks
 * their order, and EntryAt then moves a cursor forward or falls back to a scan.
 */
#include "game/duel/InputEntryCursor.h"

InputEntryCursor::InputEntryCursor(const std::vector<PlayerInputDataTime>& entries) {
    times_.reserve(entries.size());
    for (const PlayerInputDataTime& entry : entries) {
        const float t = entry.GetTime();
        // Equal times still count as ordered.
        if (!times_.empty() && t < times_.back()) ordered_ = false;
        times_.push_back(t);
    }
}

std::optional<std::size_t> InputEntryCursor::EntryAt(float t) {
    if (times_.empty()) return std::nullopt;
    if (!ordered_) return Scan(t);
    // A time earlier than the last one asked starts over from the first entry.
    if (t < lastTime_) cursor_ = 0;
    lastTime_ = t;
    while (cursor_ + 1 < times_.size() && !(times_[cursor_ + 1] > t)) ++cursor_;
    // With times 0, 2 and 5, t = 2 moves on to index 1, t = 4.9 stays there, and t = 1 starts over
    // and gives 0.
    return cursor_;
}

std::size_t InputEntryCursor::Scan(float t) const {
    for (std::size_t i = 1; i < times_.size(); ++i)
        if (times_[i] > t) return i - 1;
    return times_.size() - 1;
}
