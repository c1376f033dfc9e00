/*
 * A fixture for screen tests that puts a recording component where the screens expect the duel
 * flow. When a screen enters a championship, the recorder appends the pair to a list, updates the
 * data it hands back, and writes the championship into the profile. Setup fills the static profile
 * and content first, then registers the scenes and creates the menu controller and the recorder.
 * Tests read the recorder through a plain pointer, which the fixture does not own.
 */
#pragma once

#include <memory>
#include <string>
#include <utility>
#include <vector>

#include "content/scenes/MenuScenes.h"
#include "content/scenes/Scenes.h"
#include "engine/core/GameObject.h"
#include "engine/core/SceneManager.h"
#include "engine/render/Texture.h"
#include "game/core/data/Prefs.h"
#include "game/core/data/content/Content.h"
#include "game/core/data/content/ContentData.h"
#include "game/duel/DuelFlowLink.h"
#include "tests/game/backend/BackendTestSupport.h"
#include "tests/support/StockProfile.h"

namespace screens_test {

// Stands in for the duel flow's controller: remembers what the screens asked of it.
class RecordingDuelFlow : public engine::Behaviour, public DuelFlowLink {
public:
    // The list grows with each call, so a repeated entry can be counted, while the data keeps just
    // the latest pair.
    void SetChampionshipId(int championshipId, int mapId) override {
        entered.emplace_back(championshipId, mapId);
        data.championshipId = championshipId;
        data.mapId = mapId;
        // The profile may be absent, for instance when the recorder is used without the fixture's
        // setup.
        if (QEL::Firebase::Prefs::data) QEL::Firebase::Prefs::data->currentChampionship = championshipId;
    }
    ChampionshipEnterData GetChampionshipData() const override { return data; }
    void SetOpponentLook(const std::string& name, std::shared_ptr<engine::Sprite> avatar) override {
        looks.emplace_back(name, std::move(avatar));
    }
    // One object is both the component and the link, so it passes itself for both arguments.
    void Awake() override { Install(*this, *this); }

    ChampionshipEnterData data;
    std::vector<std::pair<int, int>> entered;
    std::vector<std::pair<std::string, std::shared_ptr<engine::Sprite>>> looks;
};

// Three championships: fees 100, 250, 500; maps {3, 5}, {1}, {2, 4}.
inline std::shared_ptr<ContentData> ThreeChampionships() {
    auto content = std::make_shared<ContentData>();
    auto tables = std::make_shared<ChampionshipData>();
    // The columns are parallel: index 1 in each describes championship 1, with fee 250, win 450
    // and points from 300 to 800. A new championship needs an entry in each column.
    tables->championshipID = {0, 1, 2};
    tables->betValue = {100, 250, 500};
    tables->softWin = {180, 450, 900};
    tables->rankPointsWin = {20, 25, 30};
    tables->rankPointsLose = {-10, -12, -15};
    tables->rankPointsUnlock = {0, 300, 800};
    // Each limit equals the next championship's unlock value, 300 and then 800, so the point
    // ranges join without a gap.
    tables->rankPointsLimit = {300, 800, 1500};
    tables->tracksID = {TrackId{{3, 5}}, TrackId{{1}}, TrackId{{2, 4}}};
    content->championshipData = tables;
    return content;
}

// A fresh engine with the local backend, the stock profile, three championships, the
// run's menu controller and a recording duel flow.
class ScreenTest : public testing_support::BackendTest {
protected:
    void SetUp() override {
        BackendTest::SetUp();
        QEL::Firebase::Prefs::data = testing_support::StockProfile();
        Content::data = ThreeChampionships();
        content::RegisterScenes();
        content::CreateMenuController();
        flow = engine::GameObject::Create("DuelFlow").AddComponent<RecordingDuelFlow>();
        // The recorder has to outlive scene changes, or the pointer in the fixture would dangle
        // after a screen loads another scene.
        engine::DontDestroyOnLoad(&flow->gameObject());
    }
    void TearDown() override {
        // The content is static, so it would otherwise carry over into the next test.
        Content::data.reset();
        BackendTest::TearDown();
    }

    // Steps `seconds` of real time (60 frames a second), whatever the time scale.
    void StepSeconds(double seconds) { Step(static_cast<int>(seconds * 60.0 + 0.5)); }

    RecordingDuelFlow* flow = nullptr;
};

}  // namespace screens_test
