#pragma once

// The steps the ranked tables share (the divisions tab, last week's table, the table after a
// duel and the global list): where a separator stands among the rows, the wait for the rows'
// avatars, and the scroll that brings the player's row into view.

#include <algorithm>
#include <vector>

#include "engine/core/GameObject.h"
#include "engine/core/Object.h"
#include "engine/core/Routine.h"
#include "engine/core/Transform.h"
#include "engine/ui/RectTransform.h"

namespace rank_tables {

// At most this many rows of a reply are shown; the rest is not read.
inline constexpr std::size_t kMaxRows = 200;

// Moves `separator` among its siblings so that it stands directly after `row`.
void PlaceAfter(engine::Transform& separator, const engine::Transform& row);

// Shows `separator` directly after the first `count` of `rows` when `show`, else hides it.
template <class Row>
void PlaceSeparator(engine::Transform* separator, const std::vector<engine::Handle<Row>>& rows, int count,
                    bool show) {
    if (!separator) return;
    const bool placed = show && count > 0 && static_cast<std::size_t>(count) <= rows.size() &&
                        rows[static_cast<std::size_t>(count - 1)];
    if (placed) PlaceAfter(*separator, rows[static_cast<std::size_t>(count - 1)]->transform());
    separator->gameObject().SetActive(placed);
}

// Every row's avatar is settled (the first `count` rows).
template <class Row>
bool AvatarsReady(const std::vector<engine::Handle<Row>>& rows, std::size_t count) {
    return std::all_of(rows.begin(), rows.begin() + static_cast<std::ptrdiff_t>(std::min(count, rows.size())),
                       [](const engine::Handle<Row>& row) { return !row || row->avatarReady; });
}

// At the end of the frame, after a layout pass: the container's anchored y becomes
// yC − yT − 3h (yC, yT the container's and the target's y in the view's space, h the
// target's height), so the target shows with three rows of the table above it. Without a
// target nothing moves.
engine::Routine SnapTo(engine::Handle<engine::RectTransform> container,
                       engine::Handle<engine::RectTransform> target);

}  // namespace rank_tables
