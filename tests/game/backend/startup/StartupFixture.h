#pragma once

#include <functional>
#include <memory>
#include <string>
#include <vector>

#include "content/scenes/Scenes.h"
#include "engine/core/Engine.h"
#include "engine/core/SceneManager.h"
#include "game/backend/loader/Loader.h"
#include "game/core/base/ParameterManager.h"
#include "sdk/adhost/AdHost.h"
#include "sdk/auth/Scripted.h"
#include "sdk/backend/Functions.h"
#include "sdk/localbackend/LocalBackend.h"
#include "tests/game/ads/AdsTestSupport.h"
#include "tests/support/EngineTest.h"

namespace startup_test {

// A fresh engine with the game's scenes and a local backend whose answers complete on a
// worker thread in step with the frames, so that every run of a test is the same. The ad
// library's configuration host serves on this machine, as the runner's does.
class StartupTest : public testing_support::EngineTest {
protected:
    void SetUp() override {
        EngineTest::SetUp();
        Prepare();
    }

    void TearDown() override {
        // Calls still in flight end first: a task that never ends keeps its continuation.
        if (backend_) {
            backend_->ClearRules();
            backend_->ReleaseAll();
        }
        Step(5);
        EngineTest::TearDown();
    }

    // Also after Restart(): a new engine needs its backend again.
    void Prepare() {
        content::RegisterScenes();
        backend_ = std::make_shared<sdk::backend::LocalBackend>();
        backend_->Attach(engine());
        sdk::backend::Functions::SetDefaultInstance(
            std::make_shared<sdk::backend::FunctionsClient>(backend_, std::make_shared<sdk::WorkerThread>()));
        // A host per engine: a test that restarts gets the fixtures again.
        adHost_ = std::make_unique<sdk::adhost::AdHost>();
        using QEL::ProjectPluginParameters::ParameterManager;
        ParameterManager::SetOverride("url_ad_tag_config", adHost_->Url(sdk::adhost::AdHost::kAgeConfigPath));
        ParameterManager::SetOverride("ad_config", adHost_->Url(sdk::adhost::AdHost::kAdConfigPath));
        progress_.clear();
        progressSubscription_ = Loader::Progress().Subscribe([this](const std::string& line) {
            progress_.push_back({engine::Engine::Current().time().realtimeSinceStartup, line});
        });
    }

    void Boot() { engine::SceneManager::LoadScene("Loader_Online"); }

    bool StepUntil(const std::function<bool()>& done, int maxFrames = 60 * 60) {
        // Paced: the ad library's downloads from the host answer on the next frame, however
        // fast the frames run.
        for (int i = 0; i < maxFrames; ++i) {
            if (done()) return true;
            ads_test::PacedStep(engine(), adHost_.get());
        }
        return done();
    }

    bool Said(const std::string& line) const {
        for (const auto& p : progress_)
            if (p.line == line) return true;
        return false;
    }
    // Real times at which a line was raised.
    std::vector<double> TimesOf(const std::string& line) const {
        std::vector<double> out;
        for (const auto& p : progress_)
            if (p.line == line) out.push_back(p.time);
        return out;
    }
    std::vector<std::string> CallNames() const {
        std::vector<std::string> names;
        for (const auto& c : backend_->Calls()) names.push_back(c.name);
        return names;
    }

    struct ProgressLine {
        double time;
        std::string line;
    };
    std::shared_ptr<sdk::backend::LocalBackend> backend_;
    std::unique_ptr<sdk::adhost::AdHost> adHost_;
    std::vector<ProgressLine> progress_;
    engine::Subscription progressSubscription_;
};

}  // namespace startup_test
