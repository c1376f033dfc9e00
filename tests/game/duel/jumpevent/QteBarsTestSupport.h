#pragma once

#include <memory>
#include <string>

#include "engine/core/Engine.h"
#include "engine/core/GameObject.h"
#include "engine/core/Prefab.h"
#include "engine/ui/Canvas.h"
#include "engine/ui/Graphic.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/Selectable.h"
#include "engine/ui/UiFactory.h"
#include "game/core/config/AssetLoader.h"
#include "game/core/config/JumpAssets.h"
#include "game/duel/jumpevent/ClickQteBar.h"
#include "game/duel/jumpevent/QteText.h"
#include "game/duel/jumpevent/QteTexts.h"
#include "game/duel/jumpevent/SweetSpotBar.h"

namespace jump_test {

// The rating text template the bars spawn in these tests.
inline constexpr const char* kTextTemplate = "Tests/JumpEvent/QteText";

// The shipped event tuning, its rating texts spawned from the tests' template.
inline std::shared_ptr<JumpEventSO> ShippedTuning() {
    engine::RegisterPrefabResource(
        kTextTemplate,
        engine::Prefab{"QteText", [](engine::GameObject& root) { root.AddComponent<QteText>(); }, false});
    auto tuning = std::make_shared<JumpEventSO>(*AssetLoader::Load<JumpEventSO>("Tuning/JumpEvent"));
    tuning->qteTextTemplate = kTextTemplate;
    tuning->qteTextAnimationClip.clear();
    return tuning;
}

// The ride screen's tap bar as a scene holds it: hidden, its fill image, its perfect-moment
// marker 200 units wide and the place for its texts.
inline ClickQteBar& MakeTapBar(engine::Engine& engine, std::shared_ptr<JumpEventSO> tuning) {
    engine::Engine::ConstructionScope scope(engine);
    engine::Canvas& canvas = engine::ui::CreateCanvas("RideScreen");
    engine::RectTransform& root = engine::ui::CreateRect("LandQte", canvas.transform());
    auto* bar = root.gameObject().AddComponent<ClickQteBar>();
    bar->jumpEventSO = std::move(tuning);
    bar->qteBar = engine::Handle<engine::Image>(&engine::ui::CreateImage("QteBar", root));
    bar->bar = engine::Handle<engine::RectTransform>(&engine::ui::CreateRect("Bar", root, {200.0f, 20.0f}));
    engine::RectTransform& texts = engine::ui::CreateRect("QteTexts", root);
    bar->qteTexts = engine::Handle<QteTexts>(texts.gameObject().AddComponent<QteTexts>());
    root.gameObject().SetActive(false);
    return *bar;
}

// The run-up slider (range 0..1) with its progress image and text place, hidden.
inline SweetSpotBar& MakeSweetSpot(engine::Engine& engine, std::shared_ptr<JumpEventSO> tuning) {
    engine::Engine::ConstructionScope scope(engine);
    engine::Canvas& canvas = engine::ui::CreateCanvas("RideScreen");
    engine::RectTransform& root = engine::ui::CreateRect("RideSweetSpotBar", canvas.transform());
    auto* bar = root.gameObject().AddComponent<SweetSpotBar>();
    bar->jumpEventSO = std::move(tuning);
    engine::RectTransform& handle = engine::ui::CreateRect("Slider", root);
    bar->slider = engine::Handle<engine::Slider>(handle.gameObject().AddComponent<engine::Slider>());
    bar->progressBar = engine::Handle<engine::Image>(&engine::ui::CreateImage("ProgressBar", root));
    engine::RectTransform& texts = engine::ui::CreateRect("QteTexts", root);
    bar->qteTexts = engine::Handle<QteTexts>(texts.gameObject().AddComponent<QteTexts>());
    root.gameObject().SetActive(false);
    return *bar;
}

// The number of rating texts showing under a bar.
inline int ShownTexts(const QteTexts& texts) {
    int n = 0;
    for (int i = 0; i < texts.transform().childCount(); ++i)
        if (texts.transform().GetChild(i)->gameObject().activeSelf()) ++n;
    return n;
}

}  // namespace jump_test
