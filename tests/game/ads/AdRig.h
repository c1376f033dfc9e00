#pragma once

#include <functional>
#include <string>

#include "game/ads/game/MyAdManager.h"
#include "game/core/base/ParameterManager.h"
#include "sdk/adhost/AdHost.h"
#include "tests/game/ads/AdsTestSupport.h"
#include "tests/support/EngineTest.h"

namespace ads_test {

// The game's ad manager started against the configuration host, which serves one
// sub-configuration (`subConfig`, JSON) to every country, with the gate off.
class AdRig : public testing_support::EngineTest {
protected:
    void SetUp() override {
        EngineTest::SetUp();
        using QEL::ProjectPluginParameters::ParameterManager;
        using sdk::adhost::AdHost;
        ParameterManager::SetOverride("url_ad_tag_config", host.Url(AdHost::kAgeConfigPath));
        ParameterManager::SetOverride("ad_config", host.Url(AdHost::kAdConfigPath));
    }
    // Serves the configuration, starts the manager and steps until its module is up.
    MyAdManager& Settle() {
        host.ServeText(
            sdk::adhost::AdHost::kAdConfigPath,
            R"({"id": "rig", "countryGroups": [{"countries": ["all"], "subconfigs": [], "defaultConfig": )" +
                subConfig + "}]}");
        MyAdManager* ads = MyAdManager::Instance();
        ads->Init();
        EXPECT_TRUE(StepUntil([&] { return ads->stage() == QEL::Ads::AdManagerCore::Stage::ModuleReady; }))
            << ads->GetDebugString();
        return *ads;
    }
    bool StepUntil(const std::function<bool()>& done, int frames = 60 * 20) {
        return ads_test::StepUntil(engine(), &host, done, frames);
    }
    void Steps(int frames) {
        for (int i = 0; i < frames; ++i) ads_test::PacedStep(engine(), &host);
    }
    // Game time to real time: steps until `seconds` of game time have passed.
    void Seconds(double seconds) { Steps(static_cast<int>(seconds * 60.0 + 0.5)); }

    std::string subConfig =
        R"({"entryEnabled": false, "showTriggers": ["trigger_interstitial"], "counters": []})";
    sdk::adhost::AdHost host;
};

}  // namespace ads_test
