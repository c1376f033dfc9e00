/*
 * Shows and clears a counted mark. Show works the new count into currentCount, writes the text and
 * activates the visual, while DisableIndicator zeroes the count and hides the visual. Awake starts
 * hidden and hooks DisableIndicator to the linked screen's show event, and OnDestroy unhooks it.
 */
#include "game/menus/framework/Indicator.h"

#include <algorithm>
#include <cstdint>
#include <limits>

#include "engine/core/GameObject.h"
#include "engine/format/NumberFormat.h"
#include "engine/ui/Graphic.h"
#include "game/menus/framework/MenuBase.h"

void Indicator::Show(int count) {
    // Counts that add up stop at the largest int instead of wrapping round.
    std::int64_t shown = addIndicatorsCount ? std::int64_t{currentCount} + count : count;
    // The sum is made in 64 bits, so 2147483647 plus 1 arrives here as 2147483648 and is cut back
    // to 2147483647.
    shown = std::clamp<std::int64_t>(shown, std::numeric_limits<int>::min(), std::numeric_limits<int>::max());
    currentCount = static_cast<int>(shown);
    if (engine::Text* text = textCount.Get())
        text->SetText(currentCount == 0 ? std::string("!") : engine::NumberFormat::ToString(currentCount));
    if (engine::GameObject* visual = indicatorGo.Get()) visual->SetActive(true);
}

void Indicator::DisableIndicator() {
    currentCount = 0;
    if (engine::GameObject* visual = indicatorGo.Get()) visual->SetActive(false);
}

void Indicator::Awake() {
    if (engine::GameObject* visual = indicatorGo.Get()) visual->SetActive(false);
    if (MenuBase* screen = menuResetingIndicators.Get())
        showListener_ = screen->actionOnShow.AddListener(*this, [this] { DisableIndicator(); });
}

void Indicator::OnDestroy() {
    // An id of 0 means that no listener was added, and a screen that went first leaves nothing to
    // unhook.
    if (MenuBase* screen = menuResetingIndicators.Get(); screen && showListener_ != 0)
        screen->actionOnShow.RemoveListener(showListener_);
    showListener_ = 0;
}
