#include "game/menus/divisions/RankTables.h"

#include "engine/core/GameObject.h"
#include "engine/ui/Canvas.h"

namespace rank_tables {

void PlaceAfter(engine::Transform& separator, const engine::Transform& row) {
    if (separator.parent() != row.parent()) return;
    const int rowIndex = row.GetSiblingIndex();
    // Taken out first, the separator shifts the rows after it up by one.
    const int target = separator.GetSiblingIndex() < rowIndex ? rowIndex : rowIndex + 1;
    separator.SetSiblingIndex(target);
}

engine::Routine SnapTo(engine::Handle<engine::RectTransform> container,
                       engine::Handle<engine::RectTransform> target) {
    co_await engine::EndOfFrame{};
    if (!target || !container) co_return;
    engine::Canvas::ForceUpdateCanvases();
    // The view's space differs from the canvas's by an offset, which drops out of yC − yT.
    const float yCminusT = container->canvasPosition().y - target->canvasPosition().y;
    const float h = target->rect().height;
    const engine::Vector2 at = container->anchoredPosition();
    container->SetAnchoredPosition({at.x, yCminusT - 3.0f * h});
}

}  // namespace rank_tables
