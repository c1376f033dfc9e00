/*
 * Downloads text from a local server and checks how the result reaches the callbacks, first
 * through the download manager alone and then through the rater controller. Get starts a transfer
 * whose callbacks fill the success and failure members, and StepUntil runs frames until one of
 * them is set. The controller tests set their overrides before Init, because Init decides whether
 * to download at all. They then follow the received flag, which is empty while the answer is
 * pending and afterwards true or false.
 */
#include <gtest/gtest.h>

#include <optional>
#include <string>

#include "engine/core/Application.h"
#include "engine/core/Find.h"
#include "engine/core/GameObject.h"
#include "engine/core/Time.h"
#include "engine/net/WebRequest.h"
#include "game/services/rater/AppRaterController.h"
#include "game/services/rater/DownloadManager.h"
#include "tests/game/services/rater/RaterTestConfig.h"
#include "tests/support/EngineTest.h"
#include "tests/support/HeldHttpServer.h"

namespace {

using QEL::Rater::AppRaterController;
using QEL::Rater::DownloadManager;

// A configuration host on 127.0.0.1: one body for every request, each answer held until
// the test releases it.
struct ConfigServer : testing_support::HeldHttpServer {
    ConfigServer() : HeldHttpServer("/rater.json", "application/json") {}
    std::string url() const { return Url("/rater.json"); }
};

class DownloadManagerTest : public testing_support::EngineTest {
protected:
    // Steps frames, letting each finished transfer reach the frame that follows it.
    void StepUntil(const std::function<bool()>& done, int maxFrames = 600) {
        // The frame limit turns a callback that never comes into a failed expectation instead of
        // an endless loop. The condition is tested before each frame, so nothing is stepped once
        // it holds.
        for (int i = 0; i < maxFrames && !done(); ++i) {
            engine::WebRequest::WaitForAllTransfers(2.0);
            Step();
        }
    }

    ConfigServer server;
    // Empty means the callback never ran, which an ordinary string could not tell from an empty
    // text.
    std::optional<std::string> success;
    std::optional<std::string> failure;

    void Get() {
        DownloadManager::GetText(
            engine::WebRequest::Get(server.url()), [this](const std::string& text) { success = text; },
            [this](const std::string& error) { failure = error; });
    }
};

TEST_F(DownloadManagerTest, HandsOverTheTextAndRemovesItsObject) {
    server.Answer("{\"a\":\"b\"}");
    Get();
    EXPECT_NE(engine::GameObject::Find("DownloadManagerInstance"), nullptr);
    StepUntil([&] { return success || failure; });
    EXPECT_EQ(success, std::optional<std::string>("{\"a\":\"b\"}"));
    EXPECT_FALSE(failure);
    // The object may outlive the callback by a frame, so its absence is checked only after one
    // more step.
    Step();
    EXPECT_EQ(engine::GameObject::Find("DownloadManagerInstance"), nullptr);
}

TEST_F(DownloadManagerTest, AnErrorReplyFailsWithTheRequestsError) {
    server.Answer("gone", 404);
    Get();
    StepUntil([&] { return success || failure; });
    ASSERT_TRUE(failure);
    EXPECT_NE(failure->find("404"), std::string::npos) << *failure;
    EXPECT_FALSE(success);
}

TEST_F(DownloadManagerTest, FiveSecondsOfRealTimeWhileTheGameStandsStillTimeOut) {
    server.Hold();
    // At scale zero the game's scaled time no longer advances, so a time-out counted in it would
    // never fire. Only real time can end this wait.
    engine::Time::SetTimeScale(0.0f);
    Get();
    const double start = engine::Time::realtimeSinceStartup();
    // StepUntil would wait for the transfer before each frame, and that transfer is held here, so
    // the frames are stepped directly.
    for (int i = 0; i < 600 && !failure; ++i) Step();
    ASSERT_EQ(failure, std::optional<std::string>("Timed out"));
    const double waited = engine::Time::realtimeSinceStartup() - start;
    EXPECT_GE(waited, 5.0);
    EXPECT_LT(waited, 5.3);
    // The answer arrives only after the failure was reported; the three frames give it the chance
    // to reach the success callback by mistake.
    server.Release();
    engine::WebRequest::WaitForAllTransfers(2.0);
    Step(3);
    EXPECT_FALSE(success) << "no success after the time-out";
}

TEST_F(DownloadManagerTest, OfflineFailsAtOnceWithoutARequest) {
    engine::Application::SetInternetReachability(engine::NetworkReachability::NotReachable);
    Get();
    // No frame has been stepped yet, so the failure must have been reported inside the GetText
    // call itself.
    EXPECT_EQ(failure, std::optional<std::string>("No internet"));
    EXPECT_EQ(engine::GameObject::Find("DownloadManagerInstance"), nullptr);
    Step(3);
    EXPECT_EQ(server.requests(), 0);
}

TEST_F(DownloadManagerTest, TheControllerAppliesADownloadedConfiguration) {
    server.Answer(rater_test::ConfigText({{"apprater_config_id", "downloaded"}}));
    AppRaterController::SetConfigUrlOverride(server.url());
    AppRaterController::Init();
    EXPECT_EQ(AppRaterController::CurrentConfigName(), "default") << "the build's values first";
    EXPECT_TRUE(AppRaterController::DebugConfigDownloadAttempted());
    EXPECT_FALSE(AppRaterController::ConfigReceived()) << "pending";
    EXPECT_EQ(AppRaterController::CanShowRaterForTrigger("show_apprater_1"),
              QEL::Rater::RaterShowResult::ConfigBeingDownloaded);
    StepUntil([] { return AppRaterController::ConfigReceived().has_value(); });
    EXPECT_EQ(AppRaterController::ConfigReceived(), std::optional<bool>(true));
    EXPECT_EQ(AppRaterController::CurrentConfigName(), "downloaded");
}

TEST_F(DownloadManagerTest, AFailedOrUnreadableDownloadKeepsTheValuesInForce) {
    server.Answer("not json at all");
    AppRaterController::SetConfigUrlOverride(server.url());
    AppRaterController::Init();
    StepUntil([] { return AppRaterController::ConfigReceived().has_value(); });
    EXPECT_EQ(AppRaterController::ConfigReceived(), std::optional<bool>(false)) << "no configuration came";
    EXPECT_EQ(AppRaterController::CurrentConfigName(), "default");
    // The configured trigger is a different one, so InactiveTrigger shows that the check got past
    // the download state, which would have answered ConfigBeingDownloaded.
    EXPECT_EQ(AppRaterController::CanShowRaterForTrigger("another"),
              QEL::Rater::RaterShowResult::InactiveTrigger)
        << "a failed download does not block the prompt";

    engine::Application::SetInternetReachability(engine::NetworkReachability::NotReachable);
    // The flag is already false from the first attempt, so the request count carries the proof: it
    // stays at the 1 made by Init.
    AppRaterController::DownloadConfig();
    EXPECT_EQ(AppRaterController::ConfigReceived(), std::optional<bool>(false)) << "offline counts as failed";
    EXPECT_EQ(AppRaterController::CurrentConfigName(), "default");
    EXPECT_EQ(server.requests(), 1);
}

TEST_F(DownloadManagerTest, AHandedOverTextDownloadsNothing) {
    // The address is set as well, so a download would have somewhere to go. The missing request
    // therefore shows that the handed-over text takes precedence.
    AppRaterController::SetConfigUrlOverride(server.url());
    AppRaterController::SetConfigOverride(rater_test::ConfigText(), "firebase_remote");
    AppRaterController::Init();
    EXPECT_FALSE(AppRaterController::DebugConfigDownloadAttempted());
    EXPECT_EQ(AppRaterController::CurrentConfigName(), "test_config") << "no project parameters over it";
    Step(3);
    EXPECT_EQ(server.requests(), 0);
}

}  // namespace
