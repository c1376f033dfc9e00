/*
 * Looks a value up in the rating list, then spawns the template, fills its QteText and schedules
 * its removal.
 */
#include "game/duel/jumpevent/QteTexts.h"

#include "engine/core/Engine.h"
#include "engine/core/GameObject.h"
#include "engine/core/Log.h"
#include "engine/core/Prefab.h"
#include "game/duel/jumpevent/QteText.h"

const QteTextData* QteTexts::Find(float value, const std::vector<QteTextData>& texts) {
    // List order decides on a shared edge: with ranges 0..0.5 and 0.5..1, a value of 0.5 gets the
    // first entry.
    for (const QteTextData& entry : texts)
        if (entry.valuesRange.x <= value && value <= entry.valuesRange.y) return &entry;
    return nullptr;
}

void QteTexts::ShowText(float value, const std::vector<QteTextData>& texts, const std::string& textTemplate,
                        float lifetime) {
    const QteTextData* entry = Find(value, texts);
    if (!entry) return;
    const engine::Prefab* prefab = engine::FindPrefabResource(textTemplate);
    if (!prefab) {
        engine::Debug::LogError("[QteTexts] no rating text template \"" + textTemplate + "\"");
        return;
    }
    engine::GameObject& shown = engine::Instantiate(*prefab, &transform());
    if (auto* text = shown.GetComponentInChildren<QteText>(true)) text->Initialize(*entry);
    // Scheduled even when the template holds no QteText, so the spawned object does not stay
    // behind.
    engine::Destroy(&shown, lifetime);
}
