#include "game/menus/framework/FxSpawner.h"

#include <cmath>
#include <string>

#include "engine/core/Engine.h"
#include "engine/core/GameObject.h"
#include "engine/core/Time.h"
#include "engine/render/Assets.h"
#include "game/menus/framework/FxItem.h"

void FxSpawner::Spawn(engine::Transform* newStartPos, int customCount) {
    if (newStartPos) startPos = engine::Handle<engine::Transform>(newStartPos);
    if (!gameObject().activeSelf()) gameObject().SetActive(true);
    const int count = customCount > 0 ? customCount : numberOfObjects;
    if (count <= 0) return;
    if (!fxItem || !startPos || !endPos) {
        engine::Assets::WarnOnce(
            "fx spawner:" + std::to_string(GetInstanceID()),
            "[FxSpawner] '" + gameObject().name() + "' lacks its item template, start or end; no burst");
        return;
    }
    StartCoroutine(Burst(count));
}

FxItem* FxSpawner::FreeItem() {
    for (const auto& pooled : fxItems)
        if (FxItem* item = pooled.Get(); item && !item->isActive) return item;
    engine::GameObject& made = engine::Instantiate(*fxItem, &transform());
    FxItem* item = made.GetComponent<FxItem>();
    if (!item) {
        engine::Assets::WarnOnce(
            "fx spawner item:" + std::to_string(GetInstanceID()),
            "[FxSpawner] the item template of '" + gameObject().name() + "' has no FxItem");
        engine::Destroy(&made);
        return nullptr;
    }
    fxItems.push_back(engine::Handle<FxItem>(item));
    return item;
}

engine::Routine FxSpawner::Burst(int count) {
    // A release time that is no time to wait releases the items at once.
    double interval = static_cast<double>(timeOfSpawning) / count;
    if (!std::isfinite(interval) || interval < 0.0) interval = 0.0;
    // Item i leaves at i intervals of game time after the first, counted from the burst's
    // start so that a frame's rounding never adds up over the burst; a release due within a
    // microsecond counts as due.
    const double start = engine::Time::time();
    for (int i = 0; i < count; ++i) {
        while (engine::Time::time() - start < interval * i - 1e-6) co_await engine::NextFrame{};
        const engine::Transform* from = startPos.Get();
        const engine::Transform* to = endPos.Get();
        if (!from || !to || !fxItem) co_return;
        FxItem* item = FreeItem();
        if (!item) co_return;
        item->Spawn(from->position(), to->position(), burstXDecrease, burstYDecrease, rotDecrease, speedRand,
                    burstXrand, burstYrand, velocityRand, randomMaxScale, scaleSpeed, rotSpeedRand);
    }
}
