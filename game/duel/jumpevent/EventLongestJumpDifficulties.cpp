/*
 * Turns the configured difficulties into menu items. Each refresh first destroys the objects it
 * built before, then copies the template once per entry and hands the entry to the copy together
 * with its position. That position serves as the difficulty's id and is also part of the object's
 * name, so the configuration's order fixes both.
 */
#include "game/duel/jumpevent/EventLongestJumpDifficulties.h"

#include <string>

#include "engine/core/GameObject.h"
#include "engine/core/Log.h"
#include "engine/core/Transform.h"
#include "engine/format/NumberFormat.h"
#include "engine/ui/UiFactory.h"
#include "game/core/remote/FbRemoteConfig.h"
#include "game/duel/jumpevent/JumpEventDifficultyMenuItem.h"

namespace {
constexpr const char* kLog = "[EventLongestJumpDifficulties] ";
}

void EventLongestJumpDifficulties::RefreshDifficulties() {
    // A handle whose item is already gone yields null and is skipped; the list is cleared
    // afterwards either way.
    for (const auto& handle : items)
        if (JumpEventDifficultyMenuItem* item = handle.Get()) engine::Destroy(&item->gameObject());
    items.clear();
    if (!difficultyMenuItemTemplate) {
        engine::Debug::LogError(std::string(kLog) + "no item template: the list shows no difficulty");
        return;
    }
    const auto& difficulties = FbRemoteConfig::longestJumpDifficultiesConfig.difficulties;
    for (std::size_t i = 0; i < difficulties.size(); ++i) {
        const int id = static_cast<int>(i);
        engine::Prefab held = *difficultyMenuItemTemplate;
        // Set on a local copy, so the template keeps its own flag. The object starts inactive and
        // is named and initialised in that state.
        held.active = false;
        engine::Transform* parent = difficultyMenuContent.Get();
        engine::GameObject& object =
            parent ? engine::ui::InstantiateRect(held, *parent) : engine::Instantiate(held);
        // Named by index, so that a path reaches the item's button ("…/Difficulty0").
        object.SetName("Difficulty" + engine::NumberFormat::ToString(id));
        auto* item = object.GetComponent<JumpEventDifficultyMenuItem>();
        if (!item) {
            engine::Debug::LogError(std::string(kLog) + "the item template has no item component");
            engine::Destroy(&object);
            // Further copies of the same template would lack the component too, so the loop ends
            // here.
            return;
        }
        items.emplace_back(item);
        item->Init(difficulties[i], id);
    }
}
