#pragma once

#include <cstddef>
#include <optional>
#include <vector>

#include "game/core/data/RideRecords.h"

// Which input change of a recording is in effect at a replay time: the first entry from
// the start until the second entry's time, each later entry from its own time on.
// Formally, going through the entries from the second on, the first whose time is
// greater than t decides: the entry before it is in effect; when none is greater, the
// last one. On a list in time order (every recording the recorder writes) a cursor finds
// it in constant time per step while the time only grows; other lists are scanned.
class InputEntryCursor {
public:
    InputEntryCursor() = default;
    explicit InputEntryCursor(const std::vector<PlayerInputDataTime>& entries);

    // The index of the entry in effect at `t`; none for an empty list.
    std::optional<std::size_t> EntryAt(float t);

    bool ordered() const { return ordered_; }

private:
    std::size_t Scan(float t) const;

    std::vector<float> times_;
    bool ordered_ = true;
    std::size_t cursor_ = 0;
    float lastTime_ = 0.0f;
};
