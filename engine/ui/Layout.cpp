/*
 * Measures UI elements and places the children of layout groups. Arrange collects the
 * participating children, works out their sizes and hands each position to Place, while
 * PreferredSize answers how large a group would like to be. PreferredSizeOf joins the two levels:
 * it asks an object's group, which asks its children in turn, so nested groups are measured
 * recursively. Positions are worked out from the top-left corner with y growing downwards, and
 * Place alone converts them to anchored positions with y growing upwards.
 */
#include "engine/ui/Layout.h"

#include <algorithm>
#include <cmath>

#include "engine/core/GameObject.h"
#include "engine/ui/EventSystem.h"
#include "engine/ui/RectTransform.h"

namespace engine {

namespace {

// Fractions of the free space that go before a child, per axis, for an alignment.
Vector2 AlignmentFactors(TextAnchor a) {
    // Relies on TextAnchor listing its values row by row, left to right. MiddleRight is 5, so x is
    // 2 * 0.5 = 1 and y is 1 * 0.5 = 0.5.
    int i = static_cast<int>(a);
    float x = static_cast<float>(i % 3) * 0.5f;
    float y = static_cast<float>(i / 3) * 0.5f;  // 0 upper, 0.5 middle, 1 lower
    return {x, y};
}

// Puts `child` with its top-left corner at `topLeft` (from the parent's top-left,
// y growing downwards) and the given size, anchored to the parent's top-left.
void Place(RectTransform& child, Vector2 topLeft, Vector2 size) {
    // With both anchors on the same point the size delta is the size itself. The anchored position
    // then locates the pivot: a 100 by 40 child with a centred pivot and top-left (10, 20) goes to
    // (60, -40).
    child.SetAnchors({0.0f, 1.0f}, {0.0f, 1.0f});
    child.SetSizeDelta(size);
    Vector2 pivot = child.pivot();
    child.SetAnchoredPosition({topLeft.x + pivot.x * size.x, -(topLeft.y + (1.0f - pivot.y) * size.y)});
}

}  // namespace

// An enabled layout group answers alone. Otherwise the current size is the starting point, the
// first enabled graphic with a positive preferred size replaces it, and layout elements have the
// last word on each axis.
Vector2 PreferredSizeOf(const RectTransform& rect) {
    const GameObject& o = rect.gameObject();
    for (LayoutGroup* g : o.GetComponents<LayoutGroup>())
        if (g->isActiveAndEnabled()) return g->PreferredSize();
    Vector2 size = rect.rect().size();
    bool fromGraphic = false;
    for (Graphic* g : o.GetComponents<Graphic>()) {
        if (!g->isActiveAndEnabled()) continue;
        Vector2 p = g->preferredSize();
        if (p.x > 0.0f || p.y > 0.0f) {
            size = p;
            fromGraphic = true;
            break;
        }
    }
    (void)fromGraphic;
    for (LayoutElement* e : o.GetComponents<LayoutElement>()) {
        if (!e->isActiveAndEnabled()) continue;
        // A negative value leaves the axis alone. A minimum is looked at only without a preferred
        // value and can only enlarge: a width of 50 with a minimum of 80 becomes 80.
        if (e->preferredWidth >= 0.0f) size.x = e->preferredWidth;
        else if (e->minWidth >= 0.0f) size.x = std::max(size.x, e->minWidth);
        if (e->preferredHeight >= 0.0f) size.y = e->preferredHeight;
        else if (e->minHeight >= 0.0f) size.y = std::max(size.y, e->minHeight);
    }
    return size;
}

// The cast is unchecked, so callers must first make sure that the transform is a RectTransform, as
// the PreferredSize and Arrange methods here do.
RectTransform& LayoutGroup::rect() const { return static_cast<RectTransform&>(transform()); }

// Inactive children take up no space. An ignoring LayoutElement removes its child from the layout
// only while that element is enabled.
std::vector<RectTransform*> LayoutGroup::LayoutChildren() const {
    std::vector<RectTransform*> out;
    for (Transform* t : transform().children()) {
        auto* r = dynamic_cast<RectTransform*>(t);
        if (!r || !r->gameObject().activeInHierarchy()) continue;
        bool ignored = false;
        for (LayoutElement* e : r->gameObject().GetComponents<LayoutElement>())
            if (e->isActiveAndEnabled() && e->ignoreLayout) ignored = true;
        if (!ignored) out.push_back(r);
    }
    return out;
}

// An axis the group does not control keeps the child's current size, so that size feeds back into
// the group's own measurements.
Vector2 HorizontalOrVerticalLayoutGroup::ChildSize(RectTransform& child) const {
    Vector2 own = child.rect().size();
    Vector2 preferred = PreferredSizeOf(child);
    return {childControlWidth ? preferred.x : own.x, childControlHeight ? preferred.y : own.y};
}

Vector2 HorizontalOrVerticalLayoutGroup::PreferredSize() const {
    if (!dynamic_cast<RectTransform*>(&transform())) return {};
    auto children = LayoutChildren();
    float main = 0.0f, cross = 0.0f;
    int axis = vertical_ ? 1 : 0;
    for (std::size_t i = 0; i < children.size(); ++i) {
        Vector2 s = ChildSize(*children[i]);
        // Spacing goes between children only: widths 30 and 50 with spacing 10 give 90 before
        // padding.
        main += s[axis] + (i > 0 ? spacing : 0.0f);
        cross = std::max(cross, s[1 - axis]);
    }
    Vector2 out;
    out[axis] = main;
    out[1 - axis] = cross;
    return out + Vector2(static_cast<float>(padding.horizontal()), static_cast<float>(padding.vertical()));
}

void HorizontalOrVerticalLayoutGroup::Arrange() {
    if (!dynamic_cast<RectTransform*>(&transform())) return;
    auto children = LayoutChildren();
    if (reverseArrangement) std::reverse(children.begin(), children.end());
    // Must come before the spacing sum, where size() - 1 is unsigned and would wrap around for an
    // empty list.
    if (children.empty()) return;
    const int axis = vertical_ ? 1 : 0;
    Vector2 area = rect().rect().size() -
                   Vector2(static_cast<float>(padding.horizontal()), static_cast<float>(padding.vertical()));
    Vector2 align = AlignmentFactors(childAlignment);
    std::vector<Vector2> sizes;
    float total = 0.0f;
    for (RectTransform* c : children) {
        sizes.push_back(ChildSize(*c));
        total += sizes.back()[axis];
    }
    total += spacing * static_cast<float>(children.size() - 1);
    bool expandMain = axis == 0 ? childForceExpandWidth : childForceExpandHeight;
    bool controlMain = axis == 0 ? childControlWidth : childControlHeight;
    bool expandCross = axis == 0 ? childForceExpandHeight : childForceExpandWidth;
    bool controlCross = axis == 0 ? childControlHeight : childControlWidth;
    float free = area[axis] - total;
    // Expansion shares out only positive free space. In an area of 300, two children of 100 with
    // spacing 20 leave 80, so each slot grows by 40 to 140 and the slots start at 0 and 160.
    float extraEach = expandMain && free > 0.0f ? free / static_cast<float>(children.size()) : 0.0f;
    // Without expansion the children move as one block: 80 free units centred start it at 40. When
    // the children do not fit, `free` is negative and a centred block sticks out equally on both
    // sides.
    float start = extraEach > 0.0f ? 0.0f : free * align[axis];
    float cursor = start;
    for (std::size_t i = 0; i < children.size(); ++i) {
        Vector2 size = sizes[i];
        float slot = size[axis] + extraEach;
        float offsetInSlot = 0.0f;
        if (extraEach > 0.0f) {
            // A controlled child fills its slot; an uncontrolled one keeps its size and is aligned
            // inside it, so 100 in a slot of 140 is offset by 20 when centred.
            if (controlMain) size[axis] = slot;
            else offsetInSlot = (slot - size[axis]) * align[axis];
        }
        // Stretching across needs both flags; otherwise the child keeps its measured size and is
        // aligned in the area.
        if (expandCross && controlCross) size[1 - axis] = area[1 - axis];
        float crossOffset = (area[1 - axis] - size[1 - axis]) * align[1 - axis];
        Vector2 topLeft;
        topLeft[axis] = cursor + offsetInSlot;
        topLeft[1 - axis] = crossOffset;
        topLeft += Vector2(static_cast<float>(padding.left), static_cast<float>(padding.top));
        Place(*children[i], topLeft, size);
        cursor += slot + spacing;
    }
}

void GridLayoutGroup::Grid(int count, int& columns, int& rows) const {
    // At least 1, since the count is used as a divisor below. The divisions round up: 7 children
    // in 3 columns need (7 + 2) / 3 = 3 rows.
    int n = std::max(1, constraintCount);
    if (constraint == Constraint::FixedColumnCount) {
        columns = n;
        rows = (count + n - 1) / n;
    } else if (constraint == Constraint::FixedRowCount) {
        rows = n;
        columns = (count + n - 1) / n;
    } else {
        float width = dynamic_cast<RectTransform*>(&transform())
                          ? rect().rect().width - static_cast<float>(padding.horizontal())
                          : cellSize.x;
        float step = cellSize.x + spacing.x;
        // The last column has no gap after it, so one spacing is added to the width first: 320
        // wide with cells of 100 and spacing 10 gives 330 / 110 = 3 columns. The small extra keeps
        // rounding error from losing a column that fits exactly.
        columns = step > 0.0f ? std::max(1, static_cast<int>(std::floor((width + spacing.x + 1e-3f) / step))) : 1;
        rows = (count + columns - 1) / columns;
    }
}

Vector2 GridLayoutGroup::PreferredSize() const {
    int count = static_cast<int>(LayoutChildren().size());
    int columns = 0, rows = 0;
    Grid(count, columns, rows);
    // A fixed count is reported by Grid even without children, so both are zeroed to leave only
    // the padding.
    if (count == 0) rows = columns = 0;
    float w = static_cast<float>(columns) * cellSize.x + static_cast<float>(std::max(0, columns - 1)) * spacing.x;
    float h = static_cast<float>(rows) * cellSize.y + static_cast<float>(std::max(0, rows - 1)) * spacing.y;
    return {w + static_cast<float>(padding.horizontal()), h + static_cast<float>(padding.vertical())};
}

void GridLayoutGroup::Arrange() {
    if (!dynamic_cast<RectTransform*>(&transform())) return;
    auto children = LayoutChildren();
    int count = static_cast<int>(children.size());
    if (count == 0) return;
    int columns = 0, rows = 0;
    Grid(count, columns, rows);
    // Fewer children than columns are aligned by the cells they fill: 3 children in a 5-column
    // grid are centred as a block of 3.
    int usedColumns = std::min(columns, count);
    Vector2 used(static_cast<float>(usedColumns) * cellSize.x + static_cast<float>(usedColumns - 1) * spacing.x,
                 static_cast<float>(rows) * cellSize.y + static_cast<float>(rows - 1) * spacing.y);
    Vector2 area = rect().rect().size() -
                   Vector2(static_cast<float>(padding.horizontal()), static_cast<float>(padding.vertical()));
    Vector2 align = AlignmentFactors(childAlignment);
    Vector2 origin(static_cast<float>(padding.left) + (area.x - used.x) * align.x,
                   static_cast<float>(padding.top) + (area.y - used.y) * align.y);
    for (int i = 0; i < count; ++i) {
        // Fills row by row; with 3 columns, child 4 lands in column 1 of row 1.
        int col = i % columns, row = i / columns;
        Vector2 topLeft = origin + Vector2(static_cast<float>(col) * (cellSize.x + spacing.x),
                                           static_cast<float>(row) * (cellSize.y + spacing.y));
        Place(*children[static_cast<std::size_t>(i)], topLeft, cellSize);
    }
}

void ContentSizeFitter::Fit() {
    auto* r = dynamic_cast<RectTransform*>(&transform());
    if (!r) return;
    if (horizontalFit == FitMode::Unconstrained && verticalFit == FitMode::Unconstrained) return;
    // Measured once, before either axis is changed, so setting the width cannot affect the height
    // applied after it.
    Vector2 preferred = PreferredSizeOf(*r);
    // A group's own size does not feed its preferred size, so reading it here is stable.
    if (horizontalFit != FitMode::Unconstrained) r->SetSizeWithCurrentAnchors(RectTransform::Axis::Horizontal, preferred.x);
    if (verticalFit != FitMode::Unconstrained) r->SetSizeWithCurrentAnchors(RectTransform::Axis::Vertical, preferred.y);
}

// The argument is not used: the layout pass runs for the whole UI, and it has finished when this
// returns.
void LayoutRebuilder::ForceRebuildLayoutImmediate(RectTransform&) { Engine::Current().GetSystem<UiSystem>().RunLayout(); }

}  // namespace engine
