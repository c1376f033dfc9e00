// The consent step: its errors only reach the engine's log, and the ad library's module
// starts only once the step has ended (answered, failed, or 10 s of real time), so that no
// ad is asked for before consent. On a development host the module is the mock, whose
// loads then reach the manager's events.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "engine/core/Find.h"
#include "engine/core/GameObject.h"
#include "engine/core/Log.h"
#include "engine/core/Time.h"
#include "game/ads/game/CMPManager.h"
#include "game/ads/game/MyAdManager.h"
#include "game/ads/mediation/MockAdLoader.h"
#include "game/ads/mediation/MockAdSetter.h"
#include "game/ads/mediation/ModuleManager.h"
#include "game/core/base/ParameterManager.h"
#include "sdk/consent/Consent.h"
#include "tests/game/ads/AdsTestSupport.h"
#include "tests/game/ads/FakeAdModules.h"
#include "tests/support/CaseNames.h"
#include "tests/support/EngineTest.h"

namespace {

using QEL::Ads::Internal::ModuleManager;
using QEL::ProjectPluginParameters::ParameterManager;
using sdk::ScriptStep;
using sdk::adhost::AdHost;
using sdk::consent::Consent;
using sdk::consent::ConsentStatus;
using Stage = QEL::Ads::AdManagerCore::Stage;

// update and form script how the two requests end. The form's script goes unused when no form is
// due, as in the cases whose update fails.
struct ConsentCase {
    const char* name;
    ConsentStatus found;
    ScriptStep update;
    ScriptStep form;
    const char* errorLogged;  // "" for none
    int formsShown;
};
void PrintTo(const ConsentCase& c, std::ostream* os) { *os << c.name; }

class ConsentAnswers : public testing_support::EngineTest,
                       public ::testing::WithParamInterface<ConsentCase> {};

TEST_P(ConsentAnswers, EndTheStepAndOnlyErrorsAreLogged) {
    const ConsentCase& c = GetParam();
    // Scripted before Init, which starts the step that uses these answers.
    Consent::Instance().SetStatusFound(c.found);
    Consent::Instance().update().Push(c.update);
    Consent::Instance().form().Push(c.form);
    engine::LogCapture log;
    CMPManager::Init();
    EXPECT_FALSE(CMPManager::ConsentStepEnded()) << "the answer comes on a later frame";
    Step(3);
    EXPECT_TRUE(CMPManager::ConsentStepEnded());
    EXPECT_EQ(Consent::Instance().updateCalls(), 1);
    // A failed update stops the step before the form, so 0 is expected even with consent required;
    // a refused form isn't counted as shown either.
    EXPECT_EQ(Consent::Instance().formsShown(), c.formsShown);
    const std::string expected = c.errorLogged;
    // A case without a text allows no error line and the others exactly one, so a second error
    // fails even if the right text is there.
    EXPECT_EQ(log.Count(engine::LogLevel::Error), expected.empty() ? 0u : 1u);
    if (!expected.empty()) {
        EXPECT_TRUE(log.Contains(engine::LogLevel::Error, expected));
    }
    EXPECT_EQ(log.Count(engine::LogLevel::Warning), 0u);
}

INSTANTIATE_TEST_SUITE_P(
    Table, ConsentAnswers,
    ::testing::Values(
        ConsentCase{"not required", ConsentStatus::NotRequired, ScriptStep::Succeed(), ScriptStep::Succeed(),
                    "", 0},
        ConsentCase{"required and answered", ConsentStatus::Required, ScriptStep::Succeed(),
                    ScriptStep::Succeed(), "", 1},
        ConsentCase{"update failed", ConsentStatus::Required, ScriptStep::Refuse(), ScriptStep::Succeed(),
                    "[CMPManager] consent information update failed: error 1: the consent service failed", 0},
        ConsentCase{"update canceled", ConsentStatus::Required, ScriptStep::Cancel(), ScriptStep::Succeed(),
                    "[CMPManager] consent information update failed: error 2", 0},
        ConsentCase{"form failed", ConsentStatus::Required, ScriptStep::Succeed(), ScriptStep::Refuse(),
                    "[CMPManager] consent form failed: error 1: the consent service failed", 0}),
    testing_support::CaseName{});

TEST(ConsentBeforeInit, ARunWithoutTheStepHasNothingToWaitFor) {
    // Declared before the engine, so it is destroyed after it and the directory outlasts its user.
    testing_support::TempDir data;
    engine::EngineConfig config;
    config.persistentDataPath = data.path();
    engine::Engine engine(config, std::make_shared<engine::TestClock>());
    // CMPManager::Init was never called in this run. Were this false, a manager started without
    // the step would be held back for an answer nobody asked for.
    EXPECT_TRUE(CMPManager::ConsentStepEnded());
}

// The manager's start with the consent answer held back.
class ConsentGate : public testing_support::EngineTest {
protected:
    // Running as the editor makes this a development host, which is what selects the mock module.
    void Configure(engine::EngineConfig& config) override { config.isEditor = true; }
    void SetUp() override {
        EngineTest::SetUp();
        // Both config addresses lead to the local host and must be set before Started() lets the
        // manager ask for them.
        ParameterManager::SetOverride("url_ad_tag_config", host.Url(AdHost::kAgeConfigPath));
        ParameterManager::SetOverride("ad_config", host.Url(AdHost::kAdConfigPath));
        host.ServeText(AdHost::kAdConfigPath, R"({"id": "t", "countryGroups": [{"countries": ["all"]}]})");
        // The first network's listener, which the hub binds on a development host as well.
        listener.Register("QEL.Ads.Internal.AdMobAdsListener");
    }
    // The consent step starts before the manager, because a step that was never begun counts as
    // ended and the manager could find nothing to wait for.
    MyAdManager& Started() {
        CMPManager::Init();
        MyAdManager* ads = MyAdManager::Instance();
        ads->Init();
        return *ads;
    }
    // Gives false when the frames run out first, which a test can also use to show that something
    // did not happen. The default is 1200 frames.
    bool StepUntil(const std::function<bool()>& done, int frames = 60 * 20) {
        return ads_test::StepUntil(engine(), &host, done, frames);
    }

    AdHost host;
    // Its events are registered by address, so it has to live as long as the manager may use them.
    ads_test::FakeListener listener;
};

TEST_F(ConsentGate, NoModuleAndNoRequestBeforeTheConsentAnswerThenTheMock) {
    Consent::Instance().SetStatusFound(ConsentStatus::Required);
    // Held keeps the form's answer back until ReleaseHeld, so until then only the time limit could
    // end the step.
    Consent::Instance().form().Push(ScriptStep::Succeed().Held());
    MyAdManager& ads = Started();
    ASSERT_TRUE(StepUntil([&] { return ads.stage() == Stage::WaitingForConsent; }));
    const double waitingFrom = engine::Time::realtimeSinceStartup();
    // Passes when 300 frames go by with no change of stage. That is about 5 s, well short of the
    // 10 s at which the gate opens without an answer.
    ASSERT_FALSE(StepUntil([&] { return ads.stage() != Stage::WaitingForConsent; }, 60 * 5));
    EXPECT_EQ(ModuleManager::adSetter(), nullptr) << "nothing made, nothing asked for";
    EXPECT_EQ(engine::FindObjectOfType<QEL::Ads::MockAdLoader>(), nullptr);
    EXPECT_FALSE(ads.IsRewardedVideoReady(1));
    EXPECT_GT(engine::Time::realtimeSinceStartup() - waitingFrom, 4.9);

    std::vector<std::string> heard;
    engine::SubscriptionBag bag;
    bag += MyAdManager::Events().RewardedVideoReceivedEvent.Subscribe(
        [&](const std::string& id) { heard.push_back("received " + id); });
    sdk::StandInPump::ReleaseHeld();
    // Ten frames are far fewer than what is left of the 10 s limit, so it is the answer that opens
    // the gate.
    ASSERT_TRUE(StepUntil([&] { return ads.stage() == Stage::ModuleReady; }, 10));
    auto mock = std::dynamic_pointer_cast<QEL::Ads::MockAdSetter>(ModuleManager::adSetter());
    ASSERT_TRUE(mock) << "the development host's module";
    ASSERT_TRUE(mock->adLoader);
    EXPECT_EQ(mock->adLoader->transform().parent(), &ads.transform()) << "loads on the manager's object";
    EXPECT_EQ(Consent::Instance().formsShown(), 1);

    // The mock's events reach the manager's own.
    mock->FetchRewardedVideo(1);
    ASSERT_TRUE(StepUntil([&] { return !heard.empty(); }, 60 * 4));
    EXPECT_EQ(heard, std::vector<std::string>{"received kordavin-standin-rewarded-01"});
    // Only slot 1 was fetched, yet slot 4 must be ready too.
    EXPECT_TRUE(ads.IsRewardedVideoReady(4)) << "every slot";
}

TEST_F(ConsentGate, AConsentServiceThatNeverAnswersHoldsTheAdsTenSecondsAtMost) {
    // Never released in this test, so nothing but the time limit can end the step.
    Consent::Instance().update().Push(ScriptStep::Succeed().Held());
    engine::LogCapture log;
    const double start = engine::Time::realtimeSinceStartup();
    MyAdManager& ads = Started();
    ASSERT_TRUE(StepUntil([&] { return ads.stage() == Stage::ModuleReady; }, 60 * 15));
    const double waited = engine::Time::realtimeSinceStartup() - start;
    EXPECT_GE(waited, CMPManager::kConsentWaitSeconds);
    // The gate may open less than 0.1 s late, about six frames at 60 a second.
    EXPECT_LT(waited, CMPManager::kConsentWaitSeconds + 0.1);
    EXPECT_TRUE(log.Contains(engine::LogLevel::Warning, "[CMPManager] no consent answer within 10 s"));
    EXPECT_EQ(log.Count(engine::LogLevel::Warning), 1u) << "said once";
}

TEST_F(ConsentGate, AFailedConsentStepLetsTheModuleStartAtOnce) {
    Consent::Instance().update().Push(ScriptStep::Refuse());
    MyAdManager& ads = Started();
    ASSERT_TRUE(StepUntil([&] { return ads.stage() == Stage::ModuleReady; }, 60 * 5));
    // Half of the 10 s limit, so the failure itself must have ended the step.
    EXPECT_LT(engine::Time::realtimeSinceStartup(), 5.0);
}

}  // namespace
